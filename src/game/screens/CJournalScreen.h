// The journal screen: the case notes of the game state as an open book, two records a spread with their page numbers, leafed with two buttons, and its layout "cfg/journal.cfg".
#ifndef GAME_SCREENS_CJOURNALSCREEN_H
#define GAME_SCREENS_CJOURNALSCREEN_H

#include <memory>

#include "framework/cast/StateNames.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

class CastMemberButton;
class CastMemberImage;
class CastMemberTextImage;
class Font;

// Section "Main" of "cfg/journal.cfg" and its three fonts (sections
// "TextFont", "CaptionFont", "RecordNumbersFont"), read at construction. The
// fonts belong to this object and are released with it. Main thread.
class CJournalConfigFile : public ConfigFile {
 public:
  explicit CJournalConfigFile(const WString& fileName = u"cfg/journal.cfg");
  ~CJournalConfigFile() override;

  int recordsWidth = 250;                 // "RecordsWidth": both record texts
  FrPoint leftCaptionPos;                 // "LeftCaptionPos": the left caption's point
  // "LeftCaptionJustify": how the left caption stands on its point, 3 (the
  // default) ending there, 1 starting there, 2 centred on it; another value
  // gives 3 with an error line.
  int leftCaptionJustify = 3;
  FrPoint rightCaptionPos;                // "RightCaptionPos"
  FrPoint leftRecordPos, rightRecordPos;  // "LeftRecordPos", "RightRecordPos"
  FrPoint leftNumberPos, rightNumberPos;  // "LeftRecordNumberPos", "RightRecordNumberPos": centres
  Color textColor{0, 0, 0, 255};          // "TextColor": all six texts
  Font* textFont = nullptr;
  Font* captionFont = nullptr;
  Font* numbersFont = nullptr;
};

// The states of the journal screen.
enum JournalScreenState {
  // The switch to the journal: the last spread, the loading picture away.
  JournalStateEntry = ScreenStateEntry,
  // The journal is open and waits for its buttons.
  JournalStateOpen = 2,
  // The close button was pressed: the map is shown.
  JournalStateToMap = 3,
};
inline constexpr statenames::Entry kJournalStateNames[] = {
    {JournalStateEntry, "Entry"},
    {JournalStateOpen, "Open"},
    {JournalStateToMap, "ToMap"},
};

// The journal, made by the game script on first use. It opens at the last
// spread (the newest record); spreads start at even records (0-1, 2-3, ...).
//
// Ownership: every member is in the screen's own cast and released by
// DestroyObjects; the layout is owned while built. Main thread only.
class CJournalScreen : public CMDorsaScreen, public GameScreenEntry {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"journalscreen";
  static constexpr int kPrevId = 402;
  static constexpr int kNextId = 403;
  static constexpr int kCloseId = 404;

  explicit CJournalScreen(GameScreenServices* owner,
                          const WString& layoutFile = u"cfg/journal.cfg");
  ~CJournalScreen() override;

  void CreateObjects() override;
  void DestroyObjects() override;
  void OnActivate(bool active) override;
  void DoState(int state) override;
  // Integer cues are ignored.
  void Cue(CastMember* /*member*/, int /*type*/, int /*data*/) override {}
  using CMDorsaScreen::Cue;
  void ButtonClicked(int id, int data) override;

  // GameScreenEntry: the journal opens at its last spread.
  void PrepareEntry() override { ShowLastSpread(); }

  // The spread whose left page is record first (out of range: 0; none when
  // the journal is empty), its page numbers and the paging buttons.
  void ShowSpread(int first);
  void ShowLastSpread();

  bool IsBuilt() const { return built_; }
  int GetFirstRecord() const { return first_; }
  CastMemberButton* GetPrevButton() const { return prev_; }
  CastMemberButton* GetNextButton() const { return next_; }
  CastMemberButton* GetCloseButton() const { return close_; }
  CastMemberTextImage* GetCaption(int side) const {
    return side == 0 ? leftCaption_ : rightCaption_;
  }
  CastMemberTextImage* GetText(int side) const { return side == 0 ? leftText_ : rightText_; }
  CastMemberTextImage* GetNumber(int side) const { return side == 0 ? leftNumber_ : rightNumber_; }
  CJournalConfigFile* GetLayout() const { return layout_.get(); }

 private:
  int RecordCount();

  WString layoutFile_;
  std::unique_ptr<CJournalConfigFile> layout_;
  CastMemberImage* background_ = nullptr;
  CastMemberButton* prev_ = nullptr;
  CastMemberButton* next_ = nullptr;
  CastMemberButton* close_ = nullptr;
  CastMemberTextImage* leftCaption_ = nullptr;
  CastMemberTextImage* rightCaption_ = nullptr;
  CastMemberTextImage* leftText_ = nullptr;
  CastMemberTextImage* rightText_ = nullptr;
  CastMemberTextImage* leftNumber_ = nullptr;
  CastMemberTextImage* rightNumber_ = nullptr;
  int first_ = -1;
  bool built_ = false;
};

#endif  // GAME_SCREENS_CJOURNALSCREEN_H
