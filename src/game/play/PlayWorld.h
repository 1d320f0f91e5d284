// The game as the scripted player sees it: the named state of the menu, the screens and their dialogs, and where each clickable target is.
#ifndef GAME_PLAY_PLAYWORLD_H
#define GAME_PLAY_PLAYWORLD_H

#include <memory>
#include <string>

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
// cage of the open flyer's pet), "unshred.strip" (the next strip of a swap
// that puts the flyer in order), "hud.<button id>".
//
// Borrows the game object, which outlives it. Main thread.
class GamePlayWorld : public PlayWorld {
 public:
  explicit GamePlayWorld(TheGame* game) : game_(game) {}

  std::string State() override;
  bool Locate(const std::string& target, int* x, int* y, const void** identity) override;
  bool Screenshot(const std::string& path) override;
  void Fail(const std::string& message) override;
  void Quit() override;
  std::string LayoutFaults() override;

  // The quit code of a failed script.
  static constexpr int kScriptFailedCode = TheGame::kPlayScriptFailedCode;

  // A point of the member that takes a click there: inside it, on one of
  // its pixels, and under no other member of its cast that would take the
  // click first. In the member's cast's coordinates; false when none.
  static bool ClickPoint(CastMember* member, Cast* cast, int* x, int* y);

 private:
  std::string DialogName(CastMember* dialog);
  TheGame* game_;
};

// The scripted player as the game's frame driver: the script and the world
// it plays in. Owned by the game object; main thread.
class ScriptedPlayer : public FrameDriver {
 public:
  // Null (with an error logged) when the file cannot be read or understood.
  // Fits TheGame::SetDriverMaker.
  static std::unique_ptr<FrameDriver> FromFile(TheGame* game, const std::string& path);

  void Frame() override { script_->Frame(); }
  PlayScript* GetScript() const { return script_.get(); }

 private:
  explicit ScriptedPlayer(TheGame* game) : world_(game) {}

  GamePlayWorld world_;
  std::unique_ptr<PlayScript> script_;
};

#endif  // GAME_PLAY_PLAYWORLD_H
