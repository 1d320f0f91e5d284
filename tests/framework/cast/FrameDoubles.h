// Test doubles of the frame engine: application services, a plain-colour member, a cue recorder and surfaces.
#ifndef TESTS_FRAMEWORK_CAST_FRAMEDOUBLES_H
#define TESTS_FRAMEWORK_CAST_FRAMEDOUBLES_H

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/cast/CastMember.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/Listeners.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/media/Canvas.h"

// Application services with settable answers and a settings file that does
// not exist (every setting at its default, "windowsdelay" set to 0).
class FakeFramework : public FrameworkServices {
 public:
  FakeFramework() : game(std::make_unique<ConfigFileGame>(u"no-such-game.cfg")) {
    game->windowsdelay = 0;
  }
  bool GetHighDetail() override { return highDetail; }
  bool AllowFadesWhenPaused() override { return fadesWhenPaused; }
  ConfigFileGame* GetGameConfig() override { return game.get(); }
  void SetFPS(int fps) override { reported.push_back(fps); }

  std::unique_ptr<ConfigFileGame> game;
  bool highDetail = true;
  bool fadesWhenPaused = false;
  std::vector<int> reported;
};

// A member that fills its rectangle with one colour, clipped to the area it
// is given, and notes each paint in a shared log.
class ColorMember : public CastMember {
 public:
  ColorMember(Cast* cast, int x, int y, int w, int h, int priority, Color color,
              std::vector<int>* log = nullptr, int tag = 0)
      : CastMember(cast, x, y, priority), color(color), log_(log), tag_(tag) {
    AllowNegativePriority(true);
    SetPriority(priority, true);
    SetDimensions(w, h);
    Show();
  }
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override {
    if (log_) log_->push_back(tag_);
    ++paints;
    const Fr::Rectangle saved = canvas->GetClipRect();
    if (clip) canvas->SetClipRect(*clip);
    canvas->FillRect(GetRect(), color);
    canvas->SetClipRect(saved);
  }
  Color color;
  int paints = 0;

 private:
  std::vector<int>* log_;
  int tag_;
};

// Notes every cue and transition notice as text ("cue8", "begun", "ended").
class CueRecorder : public CueListener {
 public:
  void Cue(CastMember* /*member*/, int type, int /*data*/) override {
    events.push_back("cue" + std::to_string(type));
  }
  void ScreenTransitionBegun() override { events.push_back("begun"); }
  void ScreenTransitionEnded() override { events.push_back("ended"); }
  std::vector<std::string> events;
};

// A 32-bit software surface filled with one colour; the caller owns it.
inline SDL_Surface* MakeSurface(int w, int h, Uint8 r = 0, Uint8 g = 0, Uint8 b = 0) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  if (s) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  return s;
}

inline std::string Rgb(const Color& c) {
  return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," + std::to_string(c.GetB());
}

#endif  // TESTS_FRAMEWORK_CAST_FRAMEDOUBLES_H
