// The unshred-the-flyer mini-game: a pet's flyer cut into strips dealt in a shuffled row, which the player swaps group by group until the flyer is whole.
#ifndef GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H
#define GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/Listeners.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

class CFlyerStripsGroup;
class CUtfConfigFile;
class CastMemberDialog;
class ConfigFile;
class MiniGameClock;
class MiniGameDonations;

// States: 1 entry (a new flyer dealt, the intro shown), 2 the deal glides
// in and play runs, 4 after a swap, 5 time is up (lost), 6 solved (won),
// 9 the lost dialog's OK (the first loss replays, the second ends the
// mini-game), 10 the won dialog's OK (the pet leaves the found pets), 11
// the mini-game ends and the story goes on. The game state keeps nothing of
// a running game; the loss count lives in the screen.
//
// Ownership: the screen owns its configurations, its widgets (given back
// to the services that made them), its dialogs, its groups and, through
// its own cast and the script's cast, every member it made; the destructor
// releases whatever is still built, so the screen may be deleted at any
// time. The owner script is borrowed and outlives the screen. Main thread
// only.
class CUnshredFlyerScreen : public CMDorsaScreen, public DialogListener, public GameScreenEntry {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"UnshredFlyer";

  explicit CUnshredFlyerScreen(GameScreenServices* owner);
  ~CUnshredFlyerScreen() override;

  void DoState(int state) override;
  void CreateObjects() override;
  void DestroyObjects() override;
  void OnActivate(bool active) override;
  // The screen's own members go first (DestroyObjects), then whatever else
  // its cast holds: a screen let go this way leaves no pointer behind.
  void RemoveAllCastMembers() override;

  // The clock at zero (type 2) ends the game as lost, in any state.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberImage::Cue;
  void DialogButtonClicked(int dialog, int item, int value) override;

  // --- GameScreenEntry -----------------------------------------------------------------------
  void PrepareEntry() override { ResetGame(); }

  // --- the game -----------------------------------------------------------------------------
  void ResetGame();
  void ReleaseStrips();
  void DealStrips();
  void LayoutStrips(bool immediate);
  // A click on strip id (600 + its index); other ids are ignored.
  void StripClicked(int id, int button);
  void CheckJoinsAndSolved();
  // The right group joins the left one when it continues it; true when it did.
  bool TryJoin(int right, int left);
  void ShowMessageBox(const WString& text);

  // --- what the strips and tests read -------------------------------------------------------
  bool IsSolved() const { return solved_; }
  // "FlyerWidth" / strip count; 0 without strips.
  int GetStripWidth() const;
  int GetStripCount() const { return stripCount_; }
  CUtfConfigFile* GetConfig() const { return config_.get(); }
  const std::vector<CFlyerStripsGroup*>& GetGroups() const { return groups_; }
  const WString& GetChosenPet() const { return chosenPet_; }
  int GetLosses() const { return losses_; }
  MiniGameClock* GetClock() const { return clock_; }
  MiniGameDonations* GetDonationBox() const { return donations_; }
  CastMemberDialog* GetMessageBox() const { return messageBox_; }
  CastMemberDialog* GetResultDialog() const { return resultDialog_; }
  CastMemberImage* GetBubble() const { return bubble_; }
  CastMemberImage* GetHeader() const { return header_; }
  CastMemberImage* GetFooter() const { return footer_; }
  bool IsBuilt() const { return created_; }
  bool IsDealt() const { return dealt_; }

 private:
  Cast* ScriptCast();
  void ReleaseGroups();
  void ReleaseBubble();
  void CloseMessageBox();
  void ShowResultDialog(int kind, ConfigFile* config);
  bool QuibHack();

  bool solved_ = false;
  std::unique_ptr<CUtfConfigFile> config_;
  // The screen's members exist (CreateObjects) and the strips are dealt:
  // kept apart, so a deal that found no strips still tears down whole.
  bool created_ = false;
  bool dealt_ = false;
  bool joinsPending_ = false;
  WString chosenPet_;
  // No strips could be dealt: state 1 counts the flyer as solved at once.
  bool skipGame_ = false;
  CastMemberDialog* messageBox_ = nullptr;
  MiniGameClock* clock_ = nullptr;
  MiniGameDonations* donations_ = nullptr;
  std::vector<CFlyerStripsGroup*> groups_;
  int losses_ = 0;
  int stripCount_ = 0;
  CastMemberImage* background_ = nullptr;
  CastMemberImage* bubble_ = nullptr;
  CastMemberImage* header_ = nullptr;
  CastMemberImage* footer_ = nullptr;
  std::unique_ptr<ConfigFile> wonConfig_, lostConfig_;
  std::unique_ptr<ConfigFile> ownPopupConfig_;
  CastMemberDialog* resultDialog_ = nullptr;
};

#endif  // GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H
