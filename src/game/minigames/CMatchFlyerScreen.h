// The match-the-flyer mini-game: a stack of missing-pet flyers and a grid of cages, where the player picks the cage of the pet on the open flyer before the clock runs out.
#ifndef GAME_MINIGAMES_CMATCHFLYERSCREEN_H
#define GAME_MINIGAMES_CMATCHFLYERSCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/StateNames.h"
#include "game/minigames/CMiniGameScreen.h"

class CCage;
class CFlyer;
class CMtfConfigFile;
class CPetsInfo;
class ConfigFile;
class MTF_GameStateData;

// The screen's states. The running game lives in the game state's match
// record, so the screen can be left and entered again (StoreGameState,
// BuildFromGameState).
enum MatchFlyerScreenState {
  MatchStateEntry = 1,      // built from the match record; a new game shows the intro
  MatchStateNextFlyer = 2,  // the next flyer comes up
  MatchStateWaitPick = 3,   // waiting for the player to pick a cage
  MatchStateCageOpens = 4,  // the picked cage opens
  MatchStateRightPick = 5,  // the cage holds the open flyer's pet
  MatchStateWrongPick = 6,  // it holds another pet
  MatchStateWon = 7,        // every flyer matched
  MatchStateLost = 8,       // the time is up
  MatchStateWonOk = ResultStateMatchWonOk,  // the won dialog's OK
  // The lost dialog's OK, after a win, or without pets to deal: the matched
  // pets go home and the story goes on.
  MatchStateEnd = ResultStateMatchLostOk,
};
inline constexpr statenames::Entry kMatchFlyerScreenStateNames[] = {
    {MatchStateEntry, "Entry"},
    {MatchStateNextFlyer, "NextFlyer"},
    {MatchStateWaitPick, "WaitPick"},
    {MatchStateCageOpens, "CageOpens"},
    {MatchStateRightPick, "RightPick"},
    {MatchStateWrongPick, "WrongPick"},
    {MatchStateWon, "Won"},
    {MatchStateLost, "Lost"},
    {MatchStateWonOk, "WonOk"},
    {MatchStateEnd, "End"}};

// Ownership: the screen owns its configurations and, through its own cast
// and the script's cast, every member it made (see CMiniGameScreen for the
// rest). Main thread only.
class CMatchFlyerScreen : public CMiniGameScreen {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"FlyerMatch";
  // The cage ids: cage i has kFirstCageId + i.
  static constexpr int kFirstCageId = 800;
  // The variants of the matching result animation (ShowMatchingResult),
  // and none.
  static constexpr int kNoPickResult = -1;
  static constexpr int kRightPickResult = 0;
  static constexpr int kWrongPickResult = 1;
  // The donations a wrong pick costs, and each flyer still unmatched when
  // the clock runs out (the loss dialog of "cfg/dmini2fail.cfg" says so).
  static constexpr int kMissCost = 50;

  explicit CMatchFlyerScreen(GameScreenServices* owner);
  ~CMatchFlyerScreen() override;

  void DoState(int state) override;

  // --- heard events ----------------------------------------------------------------------
  // Animation ends (kCueAnimationDone) of flyers, caged animals and the
  // result animation, and the clock at zero (kCueTimeCue). Nothing else
  // moves the screen.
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
  CMtfConfigFile* GetConfig() const { return config_; }
  CPetsInfo* GetPets();
  ConfigFile* GetFlyerAnimation() const { return flyerAnim_.get(); }
  ConfigFile* GetCageAnimation() const { return cageAnim_.get(); }
  ConfigFile* GetAnimalAnimation() const { return animalAnim_.get(); }
  const std::vector<CFlyer*>& GetFlyers() const { return flyers_; }
  const std::vector<CCage*>& GetCages() const { return cages_; }
  int GetSelectedCage() const { return selectedCage_; }
  int GetCurrentFlyer() const { return currentFlyer_; }
  // The two pins of the open flyer (0 left, 1 right); null before the build.
  CastMemberImage* GetPin(int i) const { return i == 0 || i == 1 ? pins_[i] : nullptr; }
  CastMemberImage* GetResultMember() const { return resultMember_; }

 protected:
  // --- CMiniGameScreen ------------------------------------------------------------------------
  // The configuration, the animations and the pins.
  void BuildBoard() override;
  // The pins, the result animation, the flyers, the cages and the animations.
  void ReleaseBoard() override;
  // Centred where the configuration says.
  void PlaceMessageBox(CastMemberDialogResizable* box) override;

 private:
  MTF_GameStateData* Record();
  void ReleaseFlyersAndCages();
  // The flyer's index in the stack; -1 when it is not in it.
  int IndexOf(CastMember* flyer) const;
  // The flyer being matched and the picked cage; null when there is none.
  CFlyer* CurrentFlyer() const;
  CCage* SelectedCage() const;

  // The states that do more than one call, one step each (DoState runs
  // them after the base's own).
  void DoStateEntry();
  void DoStateCageOpens();
  void DoStateRightPick();
  void DoStateWrongPick();
  void DoStateWon();
  void DoStateLost();
  void DoStateEnd();

  // Read by the base, which owns it; null while nothing is built.
  CMtfConfigFile* config_ = nullptr;
  std::unique_ptr<ConfigFile> flyerAnim_, cageAnim_, animalAnim_, resultAnim_;
  // No pet could be dealt: MatchStateEntry ends the mini-game at once.
  bool skipGame_ = false;
  CastMemberImage* resultMember_ = nullptr;
  CastMemberImage* pins_[2] = {};
  std::vector<CFlyer*> flyers_;
  std::vector<CCage*> cages_;
  int selectedCage_ = -1;
  int currentFlyer_ = 0;
};

#endif  // GAME_MINIGAMES_CMATCHFLYERSCREEN_H
