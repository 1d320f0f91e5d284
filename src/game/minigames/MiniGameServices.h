// What the two mini-games ask of the game script beyond the screen services, and the countdown and donation widgets they drive.
#ifndef GAME_MINIGAMES_MINIGAMESERVICES_H
#define GAME_MINIGAMES_MINIGAMESERVICES_H

class CastMember;
class CGameDonations;
class CMDorsaScreen;
class ConfigFile;

// The countdown of a mini-game: a widget in the game script's cast that
// counts its remaining time down while counting is enabled, it is not
// stopped and time is left, and cues its owner screen (Cue with type 2)
// when the time reaches 0. Made by MiniGameServices::NewClock; the screen
// owns it and gives it back with Release. Main thread only.
class MiniGameClock {
 public:
  virtual ~MiniGameClock() = default;
  // remaining = seconds x 1000, not stopped; the count starts from the next frame.
  virtual void SetSeconds(int seconds) = 0;
  // remaining = 0, not stopped.
  virtual void Reset() = 0;
  // The shown value runs from the remaining time to the next value set.
  virtual void StartChangeAnimation() = 0;
  // Reset, and the widget shows nothing more.
  virtual void Detach() = 0;
  // In milliseconds, never below 0.
  virtual int GetRemaining() = 0;
  virtual bool IsStopped() = 0;
  virtual void SetStopped(bool stopped) = 0;
  virtual bool IsCountingEnabled() = 0;
  virtual void SetCountingEnabled(bool on) = 0;
  // The next frame takes its time as the reference, without counting the gap.
  virtual void Rebase() = 0;
  virtual void ShowWidget(bool on) = 0;
  // True when the member is the one that sends this clock's cues (the
  // clock itself or the widget that draws it).
  virtual bool SendsCuesAs(const CastMember* member) = 0;
  // Leaves the cast (deleted by it at the end of the frame, or at once
  // without a cast); the pointer must not be used afterwards.
  virtual void Release() = 0;
};

// The screen's view of the game state's donations: what it adds and
// deducts is pending and counts in the displayed value at once; only
// CommitPending moves it into the counter. Made by
// MiniGameServices::NewDonationBox; the screen owns it and gives it back
// with Release. Main thread only.
class MiniGameDonations {
 public:
  virtual ~MiniGameDonations() = default;
  virtual void AddDonations(int n) = 0;
  virtual void DeductDonations(int n) = 0;
  // The counter takes the pending amount (clamped at 0); pending = 0.
  virtual void CommitPending() = 0;
  virtual int GetPending() = 0;
  virtual void SetPending(int n) = 0;
  // The counter's value with every view's pending amount; 0 when detached.
  virtual int GetDisplayedDonations() = 0;
  virtual void UpdateText() = 0;
  // Off the counter (the pending amount is dropped); shows nothing more.
  virtual void Detach() = 0;
  virtual void ShowWidget(bool on) = 0;
  virtual void Release() = 0;
};

// The game script implements this next to GameScreenServices; a screen
// whose owner does not takes the defaults below. Nothing returned is owned
// by the caller unless said. Main thread only.
class MiniGameServices {
 public:
  virtual ~MiniGameServices() = default;
  // The script's pop-up dialog configuration ("cfg/popup.cfg"); null when
  // it has none (the screen then opens that file itself).
  virtual ConfigFile* GetPopupConfig() { return nullptr; }
  // Stops the screen music.
  virtual void StopMusic();
  // The heads-up journal button (101) takes clicks or not.
  virtual void EnableJournalButton(bool /*on*/) {}
  // A new countdown for the screen, in the game script's cast (the
  // screen's GetScript()->GetCast()); owned by the caller.
  virtual MiniGameClock* NewClock(CMDorsaScreen* screen);
  // A new donation view for the screen on the counter (none when null), in
  // the game script's cast; owned by the caller.
  virtual MiniGameDonations* NewDonationBox(CMDorsaScreen* screen, CGameDonations* counter);
};

// The owner's services, or a shared instance of the defaults.
MiniGameServices* MiniGameServicesOf(CMDorsaScreen* screen);

// A mini-game screen's widgets as it becomes active or not: shown, the
// clock counting from the next frame (the gap not counted) and the
// donations redrawn; or hidden with the clock not counting. Either may be
// null.
void ShowMiniGameWidgets(MiniGameClock* clock, MiniGameDonations* donations, bool active);

#endif  // GAME_MINIGAMES_MINIGAMESERVICES_H
