// The map screen, the hub of a level: pages of the town map with a tab each, the location buttons with their remaining-clue numbers, the heads-up clue captions, and its layout file "cfg/map.cfg".
#ifndef GAME_SCREENS_CMAPSCREEN_H
#define GAME_SCREENS_CMAPSCREEN_H

#include <memory>
#include <utility>
#include <vector>

#include "framework/cast/CastMemberButton.h"
#include "framework/cast/StateNames.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class CCommonDonationBox;
class CCommonGameTimer;
class CMapScreen;
class Font;

// "cfg/map.cfg", the parts read at construction (the pages and buttons are
// read by the screen as it builds them). The two fonts belong to this
// object and are released with it; members made from it only borrow them.
// Main thread.
class CMapConfigFile : public ConfigFile {
 public:
  explicit CMapConfigFile(const WString& fileName = u"cfg/map.cfg");
  ~CMapConfigFile() override;

  FrPoint shelterPos;                 // [Map] "ShelterPos" (read, not used)
  bool debug = false;                 // [Map] "Debug": the debug line is built
  Font* font = nullptr;               // [Map] font: button numbers, debug line
  Color fontColor{0, 0, 0, 255};      // [Map] "FontColor"
  FrPoint cluesPos1, cluesPos2;       // [ClueList] "CluesPos1", "CluesPos2"
  WString cluesText1, cluesText2;     // [ClueList] "CluesText1", "CluesText2"
  FrPoint cluesRemainingPos;          // [ClueList] "CluesRemainingPos"
  WString cluesRemainingText;         // [ClueList] "CluesRemainingText"
  FrPoint cluesRemainingNumPos;       // [ClueList] "CluesRemainingNumPos"
  Color clueTextColor{0, 0, 0, 255};  // [ClueHeader] "TextColor"
  Font* clueFont = nullptr;           // [ClueHeader] font: the four clue-list texts
};

// One location button of a map page: the locations it stands for, each with
// an open flag per search number, and the number of clues still to find in
// its open searches beside it. Enabled exactly while a search is open. In
// the map's cast; the number text is in the same cast and in the button's
// group (the map releases both). Main thread.
class CMapLocationButton : public CastMemberButton {
 public:
  struct Location {
    WString name;
    std::vector<bool> open;  // index 0 = search 1
  };

  CMapLocationButton(CMapScreen* map, int page, int index, const WString& picture,
                     const FrPoint& pos);

  void Show() override;
  void Hide() override;
  using CastMemberButton::Show;

  // A record of count flags, each set to open (a negative count gives none).
  void AddLocation(const WString& name, int count, bool open);
  bool HasOpenSearch() const;
  // False when the name is not among the records, the index is out of range
  // or the flag is already set (Open) or clear (Close).
  bool OpenSearch(const WString& name, int index);
  bool CloseSearch(const WString& name, int index);
  // The first set flag in record order, then index order; ("", -1) when none.
  std::pair<WString, int> GetFirstOpenSearch() const;
  bool HoldsLocation(const WString& name) const;
  // The clues still to find in the open searches' cached search screens;
  // shown when above 0, otherwise the number is emptied.
  void RefreshRemainingClues();

  int GetPage() const { return page_; }
  CastMemberTextImage* GetNumberText() const { return number_; }
  const std::vector<Location>& GetLocations() const { return locations_; }

 private:
  Location* Find(const WString& name);

  CMapScreen* map_;
  int page_;
  CastMemberTextImage* number_ = nullptr;
  std::vector<Location> locations_;
};

// The states of the map screen.
enum MapScreenState {
  // The switch to the map: the open searches from the game state, the
  // loading picture away; a level whose searches are all done (while the
  // story is on the map) moves the story on.
  MapStateEntry = ScreenStateEntry,
  // The journal button was pressed: the journal is shown.
  MapStateToJournal = 2,
  // The developer's run through every search of the story goes on.
  MapStateDebugSearchOrder = 3,
};
inline constexpr statenames::Entry kMapStateNames[] = {
    {MapStateEntry, "Entry"},
    {MapStateToJournal, "ToJournal"},
    {MapStateDebugSearchOrder, "DebugSearchOrder"},
};

// The states of a tab's animation ("cfg/animations/Map/tabs.cfg").
enum MapTabState {
  // A tab whose page has an open search comes to full strength.
  MapTabStateBright = 0,
  // A tab whose page has none is dimmed.
  MapTabStateDimmed = 6,
};
inline constexpr statenames::Entry kMapTabStateNames[] = {
    {MapTabStateBright, "Bright"},
    {MapTabStateDimmed, "Dimmed"},
};

// The map. Created by the game script with the game state and kept until the
// game objects go; built once (CreateObjects) and kept across visits. Which
// searches are open comes from the game state's list of (location, number)
// pairs (UpdateFromState) and goes back to it when the map is left
// (StoreState).
//
// Ownership: the pages, tabs, masks, buttons, number texts and debug line
// are in the screen's own cast; the four clue-list texts and the heads-up
// widgets are in the script's cast (shown only while the map is active).
// DestroyObjects releases them all; the layout and the tab animation are
// owned while built. Main thread only.
class CMapScreen : public CMDorsaScreen, public GameScreenEntry, public MapLocations {
 public:
  // The ids of the map's buttons.
  static constexpr int kJournalId = 101;
  static constexpr int kTabIdBase = 500;
  static constexpr int kButtonIdBase = 600;
  // More pages would give tab ids that collide with the location buttons'.
  static constexpr int kMaxPages = kButtonIdBase - kTabIdBase - 1;
  // The tab frames; a tab in kTabNoSearch (its page has no open search)
  // ignores clicks.
  static constexpr int kTabNormal = 0;
  static constexpr int kTabSelected = 1;
  static constexpr int kTabNoSearch = 2;

  explicit CMapScreen(GameScreenServices* owner, const WString& layoutFile = u"cfg/map.cfg",
                      const WString& tabAnimationFile = u"cfg/animations/Map/tabs.cfg");
  ~CMapScreen() override;

  void CreateObjects() override;
  void DestroyObjects() override;
  void OnActivate(bool active) override;
  void DoState(int state) override;
  // Integer cues are ignored.
  void Cue(CastMember* /*member*/, int /*type*/, int /*data*/) override {}
  using CMDorsaScreen::Cue;
  void ButtonClicked(int id, int data) override;

  // GameScreenEntry: the map is rebuilt from the game state before it is
  // shown and stores its open searches when it is left.
  void PrepareEntry() override { UpdateFromState(); }
  void StoreProgress() override { StoreState(); }

  // MapLocations.
  int FindButton(const WString& location) override;
  bool IsSearchClosed(const WString& location, int number) override;
  void DisableAllSearches() override;

  // Opens search number (from 1) of the first button that holds the
  // location; false when none holds it, the number is out of range or the
  // search was open.
  bool EnableSearch(const WString& location, int number);
  void EnableAllSearches();
  // The open searches from the game state's list (every pair that no button
  // takes is dropped from it), the captions, the tabs and the page to show.
  void UpdateFromState();
  // The game state's list becomes exactly the open searches, by button
  // (with a damaged layout, also the listed searches no button holds).
  void StoreState();
  // Whether the first button of the location holds a search of the number.
  bool HoldsSearch(const WString& location, int number);
  bool PageHasOpenSearch(int page);
  // Shows the page with its tab selected and the other tabs normal; then
  // every tab whose page has no open search, the shown one too, is greyed
  // and plays MapTabStateDimmed.
  void SwitchPage(int page);

  bool IsBuilt() const { return built_; }
  int GetSelectedButton() const { return selected_; }
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  // The page shown last by UpdateFromState or SwitchPage; -1 before.
  int GetShownPage() const { return shownPage_; }
  const std::vector<CMapLocationButton*>& GetButtons() const { return buttons_; }
  const std::vector<CastMemberImage*>& GetTabs() const { return tabs_; }
  const std::vector<CastMemberImage*>& GetTabMasks() const { return masks_; }
  const std::vector<CastMemberImage*>& GetPages() const { return pages_; }
  CastMemberTextImage* GetDebugLine() const { return debugLine_; }
  CastMemberTextImage* GetCaption(int i) const { return i == 0 ? caption1_ : caption2_; }
  CastMemberText* GetRemainingCaption() const { return remainingCaption_; }
  CastMemberText* GetRemainingNumber() const { return remainingNumber_; }
  CMapConfigFile* GetLayout() const { return layout_.get(); }
  CCommonDonationBox* GetDonationBox() const { return donationBox_; }
  CCommonGameTimer* GetClockView() const { return clockView_; }

 private:
  // The steps of CreateObjects, in its order, each reading the layout.
  // [Pages] "Count", cut to kMaxPages (with a log line).
  int PageCount();
  // Page i's tab, tab mask and page picture in the screen's cast, then its
  // location buttons.
  void CreatePage(Cast* cast, int i, const FrPoint& pagePos);
  // The button of [Page<page>_Loc<index>] with its locations; its id follows
  // the buttons made before it.
  void CreateLocationButton(int page, int index);
  // The two clue-list captions and the remaining-clue caption and number,
  // hidden, in the heads-up cast.
  void CreateClueCaptions(Cast* hud);
  // The donation box and the clock view on the game state's counters, hidden.
  void CreateHudWidgets();
  int RemainingClues();
  void ShowPage(int page);

  WString layoutFile_;
  WString tabAnimationFile_;
  std::unique_ptr<CMapConfigFile> layout_;
  std::unique_ptr<ConfigFile> tabAnimation_;
  std::vector<CastMemberImage*> tabs_;
  std::vector<CastMemberImage*> masks_;
  std::vector<CastMemberImage*> pages_;
  std::vector<CMapLocationButton*> buttons_;
  int selected_ = -1;
  int shownPage_ = -1;
  CastMemberTextImage* debugLine_ = nullptr;
  CastMemberTextImage* caption1_ = nullptr;
  CastMemberTextImage* caption2_ = nullptr;
  CastMemberText* remainingCaption_ = nullptr;
  CastMemberText* remainingNumber_ = nullptr;
  CCommonDonationBox* donationBox_ = nullptr;
  CCommonGameTimer* clockView_ = nullptr;
  bool built_ = false;
};

#endif  // GAME_SCREENS_CMAPSCREEN_H
