// Stand-in application object: window set-up and the per-frame show.
#include "game/DemoApp.h"

#include "framework/core/TickSource.h"

// Opens a software-surface window, paints it black once, then on each DoIt pushes the surface to
// the window and rests.
DemoApp::DemoApp() : EventHandler() { SetName(u"DemoApp"); }

bool DemoApp::OnInit(int argc, char** argv) {
  if (!EventHandler::OnInit(argc, argv)) return false;
  SDL_WM_SetCaption("DorsaQuell", "DorsaQuell");
  screen_ = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
  if (screen_ == nullptr) {
    DebugVar2(-1, u"Could not set the video mode: %S", SDL_GetError());
    return false;
  }
  SDL_FillRect(screen_, nullptr, SDL_MapRGB(screen_->format, 0, 0, 0));
  SDL_Flip(screen_);
  return true;
}

void DemoApp::DoIt() {
  ++frames_;
  // With position and size all zero, SDL updates the whole surface, not an empty area.
  if (screen_ != nullptr) SDL_UpdateRect(screen_, 0, 0, 0, 0);
  ticks::Delay(kFrameDelay);
}
