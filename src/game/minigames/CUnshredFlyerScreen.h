// The unshred-the-flyer mini-game: a pet's flyer cut into strips dealt in a shuffled row, which the player swaps group by group until the flyer is whole.
#ifndef GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H
#define GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/StateNames.h"
#include "game/minigames/CMiniGameScreen.h"

class CFlyerStripsGroup;
class CUtfConfigFile;

// The screen's states. The game state keeps nothing of a running game; the
// loss count lives in the screen.
enum UnshredFlyerScreenState {
  UnshredStateEntry = 1,    // a new flyer dealt, the intro shown
  UnshredStatePlay = 2,     // the deal glides in and play runs
  UnshredStateSwapped = 4,  // two groups changed places; play runs on
  UnshredStateLost = 5,     // the time is up
  UnshredStateWon = 6,      // the flyer is whole
  // The lost dialog's OK: the first loss replays, the second ends the game.
  UnshredStateLostOk = ResultStateUnshredLostOk,
  // The won dialog's OK, the second loss or a flyer without strips: the pet
  // leaves the found pets, then as UnshredStateEnd.
  UnshredStatePetHome = ResultStateUnshredWonOk,
  // The mini-game ends and the story goes on (also the lost dialog's Next).
  UnshredStateEnd = ResultStateUnshredLostNext,
};
inline constexpr statenames::Entry kUnshredFlyerScreenStateNames[] = {
    {UnshredStateEntry, "Entry"},     {UnshredStatePlay, "Play"}, {UnshredStateSwapped, "Swapped"},
    {UnshredStateLost, "Lost"},       {UnshredStateWon, "Won"},   {UnshredStateLostOk, "LostOk"},
    {UnshredStatePetHome, "PetHome"}, {UnshredStateEnd, "End"}};

// Ownership: the screen owns its configuration, its groups and, through
// its own cast, every strip it made (see CMiniGameScreen for the rest).
// Main thread only.
class CUnshredFlyerScreen : public CMiniGameScreen {
 public:
  // The section of the image list that holds the screen's pictures.
  static constexpr const char16_t* kImageGroup = u"UnshredFlyer";
  // What a round lost on the clock takes off the donations (never below 0).
  static constexpr int kLossCost = 50;
  // Lost rounds before the game ends: the first loss plays the flyer again.
  static constexpr int kTries = 2;
  // The lost dialog's section for the last try (its OK goes on, as Next
  // does); the others take "dialog".
  static constexpr const char16_t* kLastTrySection = u"lasttry";

  explicit CUnshredFlyerScreen(GameScreenServices* owner);
  ~CUnshredFlyerScreen() override;

  void DoState(int state) override;

  // The clock at zero (kCueTimeCue) ends the round as lost while it is
  // played (see the source for a win still to come).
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
  // A click on strip id (CFlyerStrip::kFirstId + its index); other ids are ignored.
  void StripClicked(int id, int button);
  void CheckJoinsAndSolved();
  // The right group joins the left one when it continues it; true when it did.
  bool TryJoin(int right, int left);

  // --- what the strips and tests read -------------------------------------------------------
  bool IsSolved() const { return solved_; }
  // "FlyerWidth" / strip count; 0 without strips.
  int GetStripWidth() const;
  int GetStripCount() const { return stripCount_; }
  CUtfConfigFile* GetConfig() const { return config_; }
  // The groups left to right, as they are now.
  std::vector<CFlyerStripsGroup*> GetGroups() const;
  const WString& GetChosenPet() const { return chosenPet_; }
  int GetLosses() const { return losses_; }
  CastMemberImage* GetHeader() const { return header_; }
  CastMemberImage* GetFooter() const { return footer_; }
  bool IsDealt() const { return dealt_; }

 protected:
  // --- CMiniGameScreen ------------------------------------------------------------------------
  // The configuration and the solved flyer's header and footer (hidden).
  void BuildBoard() override;
  // The header, the footer and the strips.
  void ReleaseBoard() override;
  // At the configuration's place.
  void PlaceMessageBox(CastMemberDialogResizable* box) override;

 private:
  void ReleaseGroups();
  // The pet whose flyer the deal cuts: the lost round's again, else one of
  // the found pets, else a catalogue pet that is no story pet.
  void ChoosePet();
  // Time is up: the sound, the cost and the lost dialog (its last try's
  // text for the round that ends the game).
  void LoseRound();

  bool solved_ = false;
  // Read by the base, which owns it; null while nothing is built.
  CUtfConfigFile* config_ = nullptr;
  // The strips are dealt: kept apart from the screen's being built, so a
  // deal that found no strips still tears down whole.
  bool dealt_ = false;
  bool joinsPending_ = false;
  WString chosenPet_;
  // The pet of a lost round that is played again: the next deal shows its
  // flyer again while it is still among the found pets.
  WString retryPet_;
  // No strips could be dealt: UnshredStateEntry counts the flyer as solved at once.
  bool skipGame_ = false;
  std::vector<std::unique_ptr<CFlyerStripsGroup>> groups_;
  int losses_ = 0;
  int stripCount_ = 0;
  CastMemberImage* header_ = nullptr;
  CastMemberImage* footer_ = nullptr;
};

#endif  // GAME_MINIGAMES_CUNSHREDFLYERSCREEN_H
