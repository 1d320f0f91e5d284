// The game as the scripted player sees it: the named state of the menu, the screens and their dialogs, and where each clickable target is.
#ifndef GAME_PLAY_PLAYWORLD_H
#define GAME_PLAY_PLAYWORLD_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "framework/core/TickSource.h"
#include "game/flow/TheGame.h"
#include "game/play/PlayScript.h"

class Cast;
class CastMember;

// Named states: "start" (splash and loading), "menu", "menu/<dialog>",
// "switching" (between the menu and a game), and in a game
// "<screen>/<level>" with "/<dialog>" while a dialog is up. Screens:
// "case" (a case-file page waiting for its continue button), "cutscene"
// (a movie or a page still arriving), "map", "search", "journal", "match",
// "unshred", "loading" (between two screens). Dialogs: "playas",
// "entername", "result:<kind>" (search and mini-game results), "dialog".
//
// Targets, each clicked at the centre of where it is drawn: "menu.play",
// "menu.quit", "menu.<button id>", "playas.ok", "dialog.<item id>",
// "case.continue", "map.next" (the next open search, or the tab of a page
// that holds one), "search.item" (a clue still to find), "match.cage" (the
// cage of the pet on the flyer drawn on top of the open pile, as a player
// reads it), "unshred.strip" (the next strip of a swap
// that puts the flyer in order), "hud.<button id>".
//
// The game's clock while the scripted player jitters: time moves by the
// frame times the player draws, not by the wall clock. A wait still sleeps
// (the workers get on meanwhile), and a wait on the main thread moves the
// clock on by its length, so that nothing waiting for time to pass waits
// for ever. Now and Delay: any thread; NextFrame: the main thread.
class FrameClock : public TickSource {
 public:
  explicit FrameClock(uint32_t start);
  uint32_t Now() override { return now_.load(); }
  void Delay(uint32_t ms) override;
  // The next frame begins ms after the last one began, or when the last
  // one's own waits ended, whichever is later.
  void NextFrame(uint32_t ms);

 private:
  std::atomic<uint32_t> now_;
  uint32_t frameStart_;
  std::thread::id main_;
};

// Borrows the game object, which outlives it. Main thread.
class GamePlayWorld : public PlayWorld {
 public:
  explicit GamePlayWorld(TheGame* game) : game_(game) {}
  ~GamePlayWorld() override;

  std::string State() override;
  bool Locate(const std::string& target, int* x, int* y, const void** identity) override;
  bool Screenshot(const std::string& path) override;
  void Fail(const std::string& message) override;
  void Quit() override;
  // With jitter the game runs on a FrameClock from the first call on (the
  // tick source until the world goes).
  void NextFrameTime(int ms) override;
  // Search: a point of a thing of the scene that takes clicks, or any point
  // of the scene (a miss), or the hint button; match the flyer: any cage;
  // unshred the flyer: any strip; a cut-scene: a point that is on no
  // button. Nothing while a dialog is up, nor on the menus and the map.
  bool ExtraClickPoint(uint32_t pick, int* x, int* y) override;
  std::string LayoutFaults() override;
  // A loading thread of the script started and still loading, or a
  // scenery picture queued or decoding.
  bool WorkUnderWay() override;

  // The quit code of a failed script.
  static constexpr int kScriptFailedCode = TheGame::kPlayScriptFailedCode;

  // A point of the member that takes a click there: inside it, on one of
  // its pixels, and under no other member of its cast that would take the
  // click first. In the member's cast's coordinates; false when none.
  static bool ClickPoint(CastMember* member, Cast* cast, int* x, int* y);

 private:
  std::string DialogName(CastMember* dialog);
  TheGame* game_;
  std::unique_ptr<FrameClock> clock_;
};

// The scripted player as the game's frame driver: the script and the world
// it plays in. Owned by the game object; main thread.
class ScriptedPlayer : public FrameDriver {
 public:
  // Null (with an error logged) when the file cannot be read or understood.
  // A number in FW_PLAY_JITTER plays the script with jitter from that seed
  // (see PlayScript). Fits TheGame::SetDriverMaker.
  static std::unique_ptr<FrameDriver> FromFile(TheGame* game, const std::string& path);

  // A line of the script; with FW_FRAME_COUNTS set, the main manager's
  // frame counts (AnimationManager::FrameCounts) are written to that file
  // about once a second of real time, as one line: the monotonic clock in
  // ms, then frames, painted frames, rectangles and pixels, shown frames,
  // rectangles and pixels. The file is replaced whole (a reader never sees
  // half a line); one that cannot be written is given up with an error.
  void Frame() override;
  PlayScript* GetScript() const { return script_.get(); }

 private:
  explicit ScriptedPlayer(TheGame* game) : game_(game), world_(game) {}
  void WriteFrameCounts();

  TheGame* game_;
  GamePlayWorld world_;
  std::unique_ptr<PlayScript> script_;
  std::string countsFile_;
  std::chrono::steady_clock::time_point countsWritten_{};
};

#endif  // GAME_PLAY_PLAYWORLD_H
