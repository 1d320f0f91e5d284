// The scripted player: a developer's list of clicks, keys, waits on named game states and screenshots, turned frame by frame into SDL input events.
#ifndef GAME_PLAY_PLAYSCRIPT_H
#define GAME_PLAY_PLAYSCRIPT_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/cast/StateNames.h"
#include "framework/core/Debug.h"

// What the player asks of the game it drives. Main thread.
class PlayWorld {
 public:
  virtual ~PlayWorld() = default;
  // The game's named state now, such as "menu", "menu/playas", "map/1" or
  // "search/2/result:1" (see the list in docs/scripted-player.md).
  virtual std::string State() = 0;
  // The screen position of a named target ("menu.play", "search.item", ...)
  // when it can take a click now; false otherwise (unknown names too).
  // `identity` tells two targets apart (the member behind it); a member
  // made later may have the address of one gone, so the player takes the
  // identity and the point together.
  virtual bool Locate(const std::string& target, int* x, int* y, const void** identity) = 0;
  // The screen into a BMP file; false when it could not be written.
  virtual bool Screenshot(const std::string& path) = 0;
  // Called once when the script gives up or ends in a failed expectation.
  virtual void Fail(const std::string& message) = 0;
  // Called once when the script asks for the game to end.
  virtual void Quit() = 0;
  // With jitter: the next frame is to take ms of the game's time.
  virtual void NextFrameTime(int /*ms*/) {}
  // With jitter: a point where the game takes a click now that no line of
  // the script waits for (a wrong pick, a miss, another item), chosen by
  // `pick`; false when there is none (menus, dialogs, the map).
  virtual bool ExtraClickPoint(uint32_t /*pick*/, int* /*x*/, int* /*y*/) { return false; }
  // What the screen shows wrong now (a text covered by a picture, or out of
  // the window or its dialog), one fault a line; empty when nothing is.
  virtual std::string LayoutFaults() { return ""; }
  // True while the game waits for work of its own threads (a loading
  // thread, the scenery's decoding workers): frames then pass without the
  // game getting on, so they do not count against a wait's limit.
  virtual bool WorkUnderWay() { return false; }
};

// The stages of a click of the script (and of an extra click), one a frame.
enum PlayClickState {
  // No click under way: the next one starts with its move.
  ClickStateIdle = 0,
  // The pointer is there: the press comes next.
  ClickStatePress = 1,
  // Pressed: the release comes next.
  ClickStateRelease = 2,
  // Released: the game gets kFramesAfterClick frames from here to react.
  ClickStateSettle = 3,
};
inline constexpr statenames::Entry kPlayClickStateNames[] = {
    {ClickStateIdle, "Idle"},
    {ClickStatePress, "Press"},
    {ClickStateRelease, "Release"},
    {ClickStateSettle, "Settle"},
};

// One script, read whole when it is made. Frame runs the current step once
// per frame and pushes the events it needs onto SDL's queue, where the
// game's own loop reads them like the player's. Named states are matched as
// prefixes ("map" matches "map/2"). Owned by the game object; main thread.
//
// Script lines ("#" starts a comment; blank lines are skipped):
//   wait STATE [FRAMES]        until the state starts with STATE (default
//                              limit 20000 frames; frames in which the game
//                              waits for its threads' work do not count, and
//                              that work is given kMostWorkWaitMs of real
//                              time a line)
//   waitfor @TARGET [FRAMES]   until the target can take a click
//   click X Y | click @TARGET  a move, a press and a release of the left
//                              button; a target is waited for like a state
//   clickwhile STATE @TARGET   clicks the target whenever it is there (a
//                              new one each time) while the state starts
//                              with STATE
//   clickuntil STATE @TARGET   the same until the state starts with STATE
//   type TEXT                  a key press and release per character
//   key return|escape|space|tab|backspace
//   frames N                   lets N frames go by
//   shot FILE                  the screen as a BMP file
//   expect STATE               fails unless the state starts with STATE now
//   checktexts                 fails when a text shown now is covered by a
//                              picture, reaches out of the window or its
//                              dialog, or leaves a word alone on a
//                              paragraph's last line (PlayWorld::LayoutFaults)
//   quit                       closes the window
//
// With jitter (SetJitter) the same script plays at another pace, drawn from
// one seed: each frame takes 1 to 120 ms of the game's time, each click
// waits 0 to kMostClickWait frames before it is aimed (a clickwhile's or
// clickuntil's press waits a further 0 to 3 frames after its move, so the
// target may have gone), and between the script's clicks an extra click
// lands on whatever the game takes clicks on, one frame in kExtraClickOdds
// (dropped when the state changes before it is done).
// A run with the same seed makes the same draws; every failure names it.
// A failure is logged as an error and printed on standard output as
// "play: failed: " and the message (which names the line, what went wrong
// and the state).
class PlayScript : public Debug {
 public:
  struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string text;  // the whole line, for messages
  };

  // Null (with an error logged) when the file cannot be read or a line is
  // not understood.
  static std::unique_ptr<PlayScript> FromFile(const std::string& path, PlayWorld* world);
  // The same from text; `error` says what is wrong when null is returned.
  static std::unique_ptr<PlayScript> FromText(const std::string& text, PlayWorld* world,
                                              std::string* error);

  void Frame();
  // Jitter from the seed, from the next frame on.
  void SetJitter(uint32_t seed);
  bool Jittered() const { return jitter_; }
  uint32_t GetSeed() const { return seed_; }
  bool Finished() const { return next_ >= steps_.size() && phase_ == ClickStateIdle; }
  // Tests shorten the real-time bound of a wait on the game's threads.
  void SetMostWorkWaitMs(uint32_t ms) { mostWorkWaitMs_ = ms; }
  bool Failed() const { return failed_; }
  // The steps read, in order.
  const std::vector<Step>& GetSteps() const { return steps_; }

  static constexpr int kDefaultWaitFrames = 20000;
  // The real time one line may spend waiting for the game's threads before
  // the script calls the game hung.
  static constexpr uint32_t kMostWorkWaitMs = 120 * 1000;
  static constexpr int kMostFrameMs = 120;
  static constexpr int kMostClickWait = 8;
  static constexpr int kMostPressWait = 3;
  static constexpr int kExtraClickOdds = 30;

 private:
  PlayScript(std::vector<Step> steps, PlayWorld* world);
  // Runs the current step; true when it is done.
  bool RunStep(const Step& step);
  // A verb of the script: the number of its arguments and its step.
  struct Verb {
    const char* name;
    size_t least, most;
    bool (PlayScript::*run)(const Step& step);
  };
  static const Verb kVerbs[];
  // Null for a name that is no verb.
  static const Verb* VerbNamed(const std::string& name);
  // The steps of the verbs, each true when its line is done; "clickwhile"
  // and "clickuntil" share one.
  bool RunWait(const Step& step);
  bool RunWaitFor(const Step& step);
  bool RunClick(const Step& step);
  bool RunClickWhile(const Step& step);
  bool RunType(const Step& step);
  bool RunKey(const Step& step);
  bool RunFrames(const Step& step);
  bool RunShot(const Step& step);
  bool RunExpect(const Step& step);
  bool RunCheckTexts(const Step& step);
  bool RunQuit(const Step& step);
  bool Click(int x, int y);
  // Jitter: true while a click of the script is still to wait.
  bool ClickWaits();
  // Jitter: runs an extra click that is under way; true while one is.
  bool ExtraClick();
  uint32_t Draw(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
  void PushKey(int sym, unsigned short unicode);
  void GiveUp(const Step& step, const std::string& why);
  // Gives up (and says so) when the current step has waited more than
  // `limit` frames that count, or longer than the real-time bound for the
  // game's threads; `what` ends the message.
  bool WaitOver(const Step& step, int limit, const std::string& what);
  void Report(const std::string& line);

  std::vector<Step> steps_;
  PlayWorld* world_;
  size_t next_ = 0;
  int frames_ = 0;     // frames spent on the current step
  int counted_ = 0;    // of those, the frames that count against a limit
  // Real time the current step has spent waiting for the game's threads.
  std::chrono::steady_clock::duration workWait_{};
  std::chrono::steady_clock::time_point workSince_{};
  bool working_ = false;
  uint32_t mostWorkWaitMs_ = kMostWorkWaitMs;
  int phase_ = ClickStateIdle;  // the stage of a click in progress (PlayClickState)
  int clickX_ = 0, clickY_ = 0;
  int settle_ = 0;     // frames to let pass before the next click of a clickwhile
  const void* lastTarget_ = nullptr;
  int lastX_ = 0, lastY_ = 0;  // where the last target was clicked
  int sameTargetFrames_ = 0;
  bool failed_ = false;
  std::string lastState_;

  bool jitter_ = false;
  uint32_t seed_ = 0;
  std::mt19937 random_;
  int clickWait_ = -1;   // frames before the next click is aimed; -1: not drawn
  int pressWait_ = 0;    // frames between a move and its press
  int extraPhase_ = ClickStateIdle;  // the stage of an extra click (PlayClickState)
  int extraX_ = 0, extraY_ = 0;
  std::string extraState_;  // the state the extra click was aimed in
};

#endif  // GAME_PLAY_PLAYSCRIPT_H
