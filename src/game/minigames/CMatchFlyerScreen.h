// The match-the-flyer mini-game: a stack of missing-pet flyers and a grid of cages, where the player picks the cage of the pet on the open flyer before the clock runs out.
#ifndef GAME_MINIGAMES_CMATCHFLYERSCREEN_H
#define GAME_MINIGAMES_CMATCHFLYERSCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/Listeners.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

class CCage;
class CFlyer;
class CMtfConfigFile;
class CPetsInfo;
class CastMemberDialog;
class ConfigFile;
class MTF_GameStateData;
class MiniGameClock;
class MiniGameDonations;

// States: 1 entry (build from the match record), 2 next flyer, 3 waiting
// for a cage, 4 a cage opens, 5 right pick, 6 wrong pick, 7 every flyer
// matched (won), 8 time is up (lost), 9 and 10 the result dialog's OK,
// which returns the matched pets and lets the story go on. The running
// game lives in the game state's match record, so the screen can be left
// and entered again (StoreGameState, BuildFromGameState).
//
// Ownership: the screen owns its configurations, its widgets (given back
// to the services that made them), its dialogs and, through its own cast
// and the script's cast, every member it made; the destructor releases
// whatever is still built, so the screen may be deleted at any time. The
// owner script is borrowed and outlives the screen. Main thread only.
class CMatchFlyerScreen : public CMDorsaScreen, public DialogListener, public GameScreenEntry {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"FlyerMatch";

  explicit CMatchFlyerScreen(GameScreenServices* owner);
  ~CMatchFlyerScreen() override;

  void DoState(int state) override;
  void CreateObjects() override;
  void DestroyObjects() override;
  void OnActivate(bool active) override;
  // The screen's own members go first (DestroyObjects), then whatever else
  // its cast holds: a screen let go this way leaves no pointer behind.
  void RemoveAllCastMembers() override;

  // --- heard events ----------------------------------------------------------------------
  // Animation ends (type 13) of flyers, caged animals and the result
  // animation, and the clock at zero (type 2). Nothing else moves the screen.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberImage::Cue;
  void ButtonClicked(int id, int button) override;
  void DialogButtonClicked(int dialog, int item, int value) override;

  // --- GameScreenEntry -----------------------------------------------------------------------
  void PrepareEntry() override { SetupGame(); }
  void StoreProgress() override { StoreGameState(); }

  // --- the game -----------------------------------------------------------------------------
  // A new game into the match record, then built from it.
  void SetupGame();
  void BuildFromGameState();
  void StoreGameState();
  void ShowMessageBox(const WString& text);
  // n >= 0 starts result animation n; any n takes the previous one away.
  void ShowMatchingResult(int n);
  // Closed flyers on the closed pile, open ones on the open pile (the first
  // open one on top, and the current flyer).
  void ArrangeFlyers();
  // The highest closed flyer opens and glides onto the top of the open pile
  // as the current flyer; with every flyer open, all close first and flyer
  // 0 comes up; without flyers the game is won.
  void NextFlyer();
  bool IsMatch();
  void ReturnMatchedPets();

  // --- what the flyers, the cages and tests read ------------------------------------------
  CMtfConfigFile* GetConfig() const { return config_.get(); }
  CPetsInfo* GetPets();
  ConfigFile* GetFlyerAnimation() const { return flyerAnim_.get(); }
  ConfigFile* GetCageAnimation() const { return cageAnim_.get(); }
  ConfigFile* GetAnimalAnimation() const { return animalAnim_.get(); }
  const std::vector<CFlyer*>& GetFlyers() const { return flyers_; }
  const std::vector<CCage*>& GetCages() const { return cages_; }
  int GetSelectedCage() const { return selectedCage_; }
  int GetCurrentFlyer() const { return currentFlyer_; }
  MiniGameClock* GetClock() const { return clock_; }
  MiniGameDonations* GetDonationBox() const { return donations_; }
  CastMemberDialog* GetMessageBox() const { return messageBox_; }
  CastMemberDialog* GetResultDialog() const { return resultDialog_; }
  // The two pins of the open flyer (0 left, 1 right); null before the build.
  CastMemberImage* GetPin(int i) const { return i == 0 || i == 1 ? pins_[i] : nullptr; }
  CastMemberImage* GetBubble() const { return bubble_; }
  CastMemberImage* GetResultMember() const { return resultMember_; }
  bool IsBuilt() const { return built_; }

 private:
  MTF_GameStateData* Record();
  // The game script's cast, which holds the result animation and dialogs.
  Cast* ScriptCast();
  void ReleaseFlyersAndCages();
  void ReleaseBubble();
  void CloseMessageBox();
  void ShowResultDialog(int kind, ConfigFile* config);
  // The flyer's index in the stack; -1 when it is not in it.
  int IndexOf(CastMember* flyer) const;
  bool QuibHack();

  std::unique_ptr<CMtfConfigFile> config_;
  std::unique_ptr<ConfigFile> flyerAnim_, cageAnim_, animalAnim_, resultAnim_;
  std::unique_ptr<ConfigFile> wonConfig_, lostConfig_;
  // The script's pop-up configuration when it has none to lend.
  std::unique_ptr<ConfigFile> ownPopupConfig_;
  CastMemberDialog* resultDialog_ = nullptr;
  bool built_ = false;
  // No pet could be dealt: state 1 ends the mini-game at once.
  bool skipGame_ = false;
  CastMemberDialog* messageBox_ = nullptr;
  MiniGameClock* clock_ = nullptr;
  MiniGameDonations* donations_ = nullptr;
  CastMemberImage* background_ = nullptr;
  CastMemberImage* bubble_ = nullptr;
  CastMemberImage* resultMember_ = nullptr;
  CastMemberImage* pins_[2] = {};
  std::vector<CFlyer*> flyers_;
  std::vector<CCage*> cages_;
  int selectedCage_ = -1;
  int currentFlyer_ = 0;
};

#endif  // GAME_MINIGAMES_CMATCHFLYERSCREEN_H
