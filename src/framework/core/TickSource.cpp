// SDL-backed default tick source and the switch between sources.
#include "framework/core/TickSource.h"

#include <SDL.h>

namespace {

class SdlTickSource : public TickSource {
 public:
  uint32_t Now() override { return SDL_GetTicks(); }
  void Delay(uint32_t ms) override { SDL_Delay(ms); }
};

SdlTickSource g_sdl_source;
std::atomic<TickSource*> g_source{&g_sdl_source};

}  // namespace

namespace ticks {

uint32_t Now() { return g_source.load()->Now(); }

void Delay(uint32_t ms) { g_source.load()->Delay(ms); }

void SetSource(TickSource* source) { g_source.store(source ? source : &g_sdl_source); }

}  // namespace ticks
