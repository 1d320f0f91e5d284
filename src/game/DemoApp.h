// The stand-in application object of the game program: an 800x600 window and the main loop.
#ifndef GAME_DEMOAPP_H
#define GAME_DEMOAPP_H

#include "framework/core/EventHandler.h"

// Opens the game window (window mode, black picture) in OnInit and shows it
// each frame. The entry routine creates and deletes it. Main thread only.
class DemoApp : public EventHandler {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  // Milliseconds each frame rests, as the render step does for a window.
  static constexpr unsigned kFrameDelay = 10;

  DemoApp();

  // False (start-up failed) when the video mode cannot be set.
  bool OnInit(int argc, char** argv) override;
  void DoIt() override;

  // The window surface (owned by SDL); null before OnInit.
  SDL_Surface* GetScreen() const { return screen_; }
  unsigned GetFrames() const { return frames_; }

 private:
  SDL_Surface* screen_ = nullptr;
  unsigned frames_ = 0;
};

#endif  // GAME_DEMOAPP_H
