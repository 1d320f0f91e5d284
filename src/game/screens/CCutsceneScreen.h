// The cut-scene screen: plays the story's list of Flash movies and case-file pages between the levels and hands control back to the story when the list is done.
#ifndef GAME_SCREENS_CCUTSCENESCREEN_H
#define GAME_SCREENS_CCUTSCENESCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/CastMemberFlash.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

class CastMemberButton;
class CastMemberImage;
class CCutsceneScreen;
class ConfigFile;

// The movie player of the cut-scene screen, 800 x 600 in the screen's cast.
// The movie asks for the page buttons, dialogue texts, music and sounds
// through ExternalInterface calls; every call hides the page buttons first,
// so they show only while the movie waits at the end of a page. The screen
// is borrowed and outlives the member (the screen's cast owns it). Main
// thread only.
class CSimpleFlashCutScene : public CastMemberFlash, public InputCatcher {
 public:
  CSimpleFlashCutScene(CCutsceneScreen* screen, Cast* cast);
  ~CSimpleFlashCutScene() override;

  // Final page flag cleared, the movie loaded and the member shown.
  void LoadMovie(const WString& file);
  // Tell the movie that the player turned the page ("AcceptedNextPage",
  // "AcceptedPrevPage"); the screen's page count follows.
  void AcceptNextPage();
  void AcceptPrevPage();
  // The reply to one request of the movie (its ExternalInterface XML): empty
  // except for "GetDialogText", whose reply is "<string>text</string>" with
  // the text XML-escaped.
  WString OnFlashExternalInterfaceCall(const WString& request) override;

  bool IsFinalPage() const { return finalPage_; }
  void SetFinalPage(bool on) { finalPage_ = on; }

 private:
  CCutsceneScreen* screen_;
  bool finalPage_ = false;
};

// The states of the cut-scene screen.
enum CutsceneScreenState {
  // The switch to the screen: the loading picture away, then the wait.
  CutsceneStateEntry = ScreenStateEntry,
  // An item plays: the movie or the case-file page waits for its buttons.
  CutsceneStateWait = 2,
  // The item is done: the next one plays, or the list hands control back.
  CutsceneStateNextItem = 3,
  // The list is done: the story takes its next step.
  CutsceneStateBackToStory = 4,
};
inline constexpr statenames::Entry kCutsceneStateNames[] = {
    {CutsceneStateEntry, "Entry"},
    {CutsceneStateWait, "Wait"},
    {CutsceneStateNextItem, "NextItem"},
    {CutsceneStateBackToStory, "BackToStory"},
};

// Between the levels the story hands this screen a play list: items
// separated by "|", each a movie file ("name.swf" or "swf=name.swf"), or a
// case-file page ("case_opened=<pet id>", "case_closed=<pet id>"); other
// kinds are skipped. The items play in order; when the list is done the
// screen hands control back to the story (CutsceneStateBackToStory).
//
// A movie that cannot be opened is skipped, and so is every movie while
// there is no Flash player (one log line each), so the story never stalls
// on a movie. A case-file page slides in a header, the pet's flyer (every
// frame of its picture side by side), a footer and four pins; when the last
// pin lands the continue button (403) shows. A click on the page while it
// arrives lands it at once: everything at its place, the continue button
// shown, so a reader who has seen the flyer need not wait for the pins. A closed case also gets its
// stamp animation. The movie's pages are turned with the buttons 401
// (back) and 402 (forward; after the final page, the next item).
//
// Holding a Ctrl key when an item ends plays the numbered developer movies
// instead, but only in cheat mode or with "cutscene_debugging" of the game
// settings on.
//
// Ownership: the screen owns its two configuration files and the stamp
// animation; its own cast owns the movie (made only where a Flash player
// is), the page buttons and the page's members. The owner is borrowed. Main thread only.
class CCutsceneScreen : public CMDorsaScreen, public GameScreenEntry {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"cutscenescreen";
  // The button ids; kCasePage is the case-file page's background, whose
  // click lands a page still arriving.
  enum { kPrevButton = 401, kNextButton = 402, kContinueButton = 403, kCasePage = 404 };
  // The state of the stamp's script ("cfg/animations/CutsceneScreen/
  // stamp.cfg") that presses it on, after its wait in state 0.
  static constexpr int kStampPressState = 1;

  explicit CCutsceneScreen(GameScreenServices* owner);
  ~CCutsceneScreen() override;

  // Replaces the play list ("force_cutscene" of the game settings, when set,
  // replaces the whole list) and restarts.
  void SetPlayList(const WString& list) override;
  // Page count 0, members torn down and built again: plays the next item.
  virtual void Restart();
  // Plays the first item of the list (skipping those that cannot play);
  // false when the list is done.
  virtual bool PlayNextItem();
  // The final teardown: the page, the movie and the page buttons go.
  virtual void DestroyAll();

  void CreateObjects() override;
  void DestroyObjects() override;
  void OnActivate(bool active) override;
  void DoState(int state) override;
  void ButtonClicked(int id, int value) override;
  // The last pin's landing shows the continue button; other integer cues
  // are ignored.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberImage::Cue;

  // --- GameScreenEntry -------------------------------------------------------------
  void PrepareEntry() override { Restart(); }
  bool OwnTeardown() override {
    DestroyAll();
    return true;
  }

  // --- what the movie asks of the screen -------------------------------------------
  // The page buttons hidden at once (every call of the movie).
  void HidePageButtons();
  // The movie waits at the end of a page: the next page button fades in, and
  // the previous one when a page was turned forward.
  void OfferPageButtons();
  // The value of a dialogue id; empty when it has none. False while the
  // dialogue texts are not there.
  bool DialogText(const WString& id, WString* text);
  void PlayMusic(const WString& key);
  void PageTurned(int step) { page_ += step; }
  // The list's last page is being read (its pins landed, or the movie
  // offers its final page): the story prepares what it shows next.
  void PrepareWhatFollows();

  // --- what tests read ---------------------------------------------------------------
  CSimpleFlashCutScene* GetMovie() const { return movie_; }
  CastMemberButton* GetPrevButton() const { return prevButton_; }
  CastMemberButton* GetNextButton() const { return nextButton_; }
  CastMemberButton* GetContinueButton() const { return continueButton_; }
  // The members of the current case-file page (the continue button aside).
  const std::vector<CastMember*>& GetPageMembers() const { return pageMembers_; }
  const std::vector<CastMemberImage*>& GetFlyerMembers() const { return flyers_; }
  const std::vector<WString>& GetPlayList() const { return playList_; }
  int GetPage() const { return page_; }
  int GetFadeTime() const { return fadeTime_; }
  bool IsBuilt() const { return built_; }

  // The developer movies' number, read again from "start_at_cutscene" on its next use.
  static void ResetMovieNumber();

 private:
  // One item of a play list: its kind and its movie file or pet id.
  struct Item {
    enum Kind { kMovie, kCaseOpened, kCaseClosed, kUnknown } kind;
    WString value;
  };
  static Item ParseItem(const WString& text);
  Cast* OwnCast();
  FrPoint Pos(const WString& section, const FrPoint& def);
  CastMemberButton* MakeButton(int id, const WString& key, const WString& section,
                               const FrPoint& def);
  void EnableButton(CastMemberButton* button, bool on);
  void RemoveMember(CastMember* member);
  void RemovePage();
  void BuildCasePage(const WString& petId, bool closed);
  // Every member of the case-file page still sliding in ends its move at
  // its place; the last pin's landing shows the continue button, and a
  // stamp still waiting is pressed on.
  void LandCasePage();
  // A member of the page sliding from (x + dx, y + dy) to (x, y) in ms.
  CastMemberImage* Slide(const WString& key, FrPoint at, int dx, int dy, uint32_t ms, int priority);
  bool PlayMovieItem(const WString& file);
  bool DeveloperKeys();
  void PlayNumberedMovie();

  std::unique_ptr<ConfigFile> dialogTexts_;
  std::unique_ptr<ConfigFile> options_;
  std::unique_ptr<ConfigFile> stampAnimation_;
  int fadeTime_ = 250;
  CSimpleFlashCutScene* movie_ = nullptr;
  std::vector<WString> playList_;
  int page_ = 0;
  CastMemberButton* prevButton_ = nullptr;
  CastMemberButton* nextButton_ = nullptr;
  CastMemberButton* continueButton_ = nullptr;
  std::vector<CastMember*> pageMembers_;
  std::vector<CastMemberImage*> flyers_;
  // The closed-case stamp of the page on show (one of its page members), or
  // null.
  CastMemberImage* stamp_ = nullptr;
  bool built_ = false;
};

#endif  // GAME_SCREENS_CCUTSCENESCREEN_H
