// The demo game's application object: the framework with the demo's title, icon and background.
#ifndef GAME_DEMOGAME_H
#define GAME_DEMOGAME_H

#include "framework/core/Framework.h"

class Cast;

// Made by the entry routine, deleted by it after the loop. Main thread only.
class DemoGame : public Framework {
 public:
  DemoGame();

  // The framework's start-up, then the window title and icon, the main
  // cast's background (image key "background" of "cfg/images.cfg") and the
  // demo scene: the title text and the scripted sparkles of
  // "cfg/animations/Demo/".
  bool OnInit(int argc, char** argv) override;
  WString GetGameName() override { return u"Demo"; }

  // Frames run so far (counted by DoIt).
  unsigned GetFrames() const { return frames_; }
  void DoIt() override;

 private:
  void AddScene(Cast* cast, const WString& title);
  unsigned frames_ = 0;
};

#endif  // GAME_DEMOGAME_H
