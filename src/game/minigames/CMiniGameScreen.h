// The base of the two mini-game screens: the countdown and the donation view, the board's background, the intro's speech bubble and message box, the result dialog, and the way a mini-game is built, shown, paid and ended.
#ifndef GAME_MINIGAMES_CMINIGAMESCREEN_H
#define GAME_MINIGAMES_CMINIGAMESCREEN_H

#include <memory>
#include <vector>

#include "framework/cast/Listeners.h"
#include "framework/core/Geometry.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"
#include "game/screens/ResultOutcomes.h"

class CDQGameStateData;
class CastMemberDialog;
class CastMemberDialogResizable;
class CastMemberImage;
class ConfigFile;
class MiniGameClock;
class MiniGameDonations;
struct MiniGameSettings;

// A kind builds its board and keeps its own rules (its states, its events);
// the base builds and tears down what every mini-game has around the board
// (CreateObjects and DestroyObjects call the kind's hooks in between),
// shows the widgets with the screen and offers the steps both games take.
//
// Ownership: the screen owns its widgets (given back to the services that
// made them), its dialogs (the message box in its own cast, the result
// dialog in the script's cast) and, through its own cast, the background
// and the bubble. A kind's destructor calls DestroyObjects (the base's
// cannot reach the kind's hooks); the base's then disposes of the dialogs,
// so the screen may be deleted at any time. The owner script is borrowed
// and outlives the screen. Main thread only.
class CMiniGameScreen : public CMDorsaScreen, public DialogListener, public GameScreenEntry {
 public:
  // What tells one mini-game from the other to the base.
  struct Kind {
    // A result dialog: its file and its EndMatchDialog kind.
    struct Result {
      const char16_t* dialog;
      int kind;
    };
    // The intro's message box: its dialog id, its text's left edge and
    // vertical alignment.
    struct MessageBox {
      int id;
      int textX;
      int textVAlign;
    };
    // The developer setting ("quib_hack") that plays the game again at its
    // end, and the script's switch to the game.
    struct Replay {
      int quibHack;
      void (GameStateServices::*show)(bool newGame);
    };

    // The screen's member name.
    const char16_t* name;
    // The section of the image list that holds the game's pictures, let go
    // at the game's end.
    const char16_t* imageGroup;
    // The board's picture at (0, 0), under everything.
    const char16_t* background;
    Result won, lost;
    MessageBox messageBox;
    Replay replay;
  };

  // The OK of the message box (the pop-up configuration's button 1).
  static constexpr int kMessageBoxOkItem = 1;

  ~CMiniGameScreen() override;

  // Once until DestroyObjects: the background, the kind's board (BuildBoard),
  // the countdown and the donation view on the game state's donations.
  void CreateObjects() final;
  // What CreateObjects built, the kind's board (ReleaseBoard) and its
  // settings with it; nothing when nothing is built.
  void DestroyObjects() final;
  // The widgets shown and counting with the screen; the journal button
  // takes no clicks while a mini-game is up.
  void OnActivate(bool active) override;
  // The screen's own members go first (DestroyObjects), then whatever else
  // its cast holds: a screen let go this way leaves no pointer behind.
  void RemoveAllCastMembers() override;

  // The message box with the text in the screen's cast (the script's pop-up
  // configuration, or "cfg/popup.cfg" when it lends none), placed by the
  // kind; an earlier box goes.
  void ShowMessageBox(const WString& text);

  // --- what the members and tests read ----------------------------------------------------
  MiniGameClock* GetClock() const { return clock_; }
  MiniGameDonations* GetDonationBox() const { return donations_; }
  CastMemberDialog* GetMessageBox() const { return messageBox_; }
  CastMemberDialog* GetResultDialog() const { return resultDialog_; }
  CastMemberImage* GetBubble() const { return bubble_; }
  bool IsBuilt() const { return built_; }

 protected:
  // The kind is copied; its texts are literals that outlive the screen.
  CMiniGameScreen(GameScreenServices* owner, const Kind& kind);

  // --- the kind's hooks ---------------------------------------------------------------------
  // The kind's settings (ReadSettings) and the rest of its board, after the
  // background.
  virtual void BuildBoard() = 0;
  // The kind's members go, after the widgets and before the bubble, the
  // background, the message box and the settings; the kind forgets the
  // settings it read.
  virtual void ReleaseBoard() = 0;
  // Puts the built message box where the kind shows it.
  virtual void PlaceMessageBox(CastMemberDialogResizable* box) = 0;

  // Reads the kind's configuration, which holds its settings: the screen
  // owns it until DestroyObjects lets it go, after the message box that
  // borrows its font. The kind keeps the pointer returned until ReleaseBoard.
  template <class Config>
  Config* ReadSettings(const char16_t* file) {
    auto config = std::make_unique<Config>(file);
    Config* read = config.get();
    settings_ = read;
    settingsFile_ = std::move(config);
    return read;
  }
  // What ReadSettings read; null while nothing is built.
  const MiniGameSettings* Settings() const { return settings_; }

  // --- the steps both games take ------------------------------------------------------------
  // The script's game state and cast; null without a script.
  CDQGameStateData* GameState() const;
  Cast* ScriptCast() const;
  // The seconds of a round: the settings' time, twice that in the second
  // game variant; 0 without settings.
  int RoundSeconds() const;
  // The clock set to seconds and standing (while time is left) until the
  // intro's OK starts it.
  void HoldClock(int seconds);
  // The clock runs on from the next frame, the gap not counted.
  void RunClock();
  // Whether the member sends the cues of the screen's clock.
  bool IsOwnClock(const CastMember* member) const;
  // The intro: the speech bubble (priority 7) at pos and the settings'
  // intro text in the message box.
  void ShowIntro(const char16_t* bubbleImage, const FrPoint& pos);
  void ReleaseBubble();
  // Whether the press is the OK of the screen's message box.
  bool IsMessageBoxOk(int dialog, int item) const;
  void CloseMessageBox();
  // A win pays every whole second left on the clock (settings permitting),
  // and the clock shows its change and stops at 0.
  void PayTimeLeft();
  // A loss takes the cost from the donations (no more than what is left of
  // them); returns what they fell by, 0 without a donation box.
  int DeductLoss(int cost);
  // The result dialog of a win or a loss in the script's cast, built from
  // the section of its file with the numbers in its text
  // (EndMatchDialog::SetTextNumbers); an earlier one goes first.
  void ShowResultDialog(bool won, std::vector<int> numbers = {},
                        const char16_t* section = u"dialog");
  void CloseResultDialog();
  // With the developer setting of the kind the game starts again (true):
  // its end does nothing more.
  bool PlayAgainForDeveloper();
  // The end of the game once its result is taken: the board and the
  // pictures nothing else holds go before the story builds what comes next.
  void EndGame();
  static void PlayEffect(const char16_t* sound);

  // Built with the board (null before and after); the kinds drive them.
  MiniGameClock* clock_ = nullptr;
  MiniGameDonations* donations_ = nullptr;

 private:
  const Kind kind_;
  bool built_ = false;
  std::unique_ptr<ConfigFile> settingsFile_;
  const MiniGameSettings* settings_ = nullptr;
  std::unique_ptr<ConfigFile> wonConfig_, lostConfig_;
  // The pop-up configuration when the script has none to lend.
  std::unique_ptr<ConfigFile> ownPopupConfig_;
  CastMemberImage* background_ = nullptr;
  CastMemberImage* bubble_ = nullptr;
  CastMemberDialog* messageBox_ = nullptr;
  CastMemberDialog* resultDialog_ = nullptr;
};

#endif  // GAME_MINIGAMES_CMINIGAMESCREEN_H
