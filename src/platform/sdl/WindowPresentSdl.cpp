// The changed areas of the screen shown one by one on sdl12-compat, through SDL 2's window surface under its software renderer.
#include "platform/WindowPresent.h"

#include <cstdint>

#include "platform/DynamicLibrary.h"

namespace platform {
namespace {

// The few types of SDL 2 that the calls below take, as its stable binary
// interface lays them out (the program is built on SDL 1.2's headers).
struct Rect2 {
  int x, y, w, h;
};
struct RendererInfo2 {
  const char* name;
  uint32_t flags;
  uint32_t numTextureFormats;
  uint32_t textureFormats[16];
  int maxTextureWidth;
  int maxTextureHeight;
};
constexpr uint32_t kWindowFullscreen = 0x1;
constexpr uint32_t kWindowOpenGl = 0x2;
constexpr uint32_t kWindowShown = 0x4;
constexpr uint32_t kWindowVulkan = 0x10000000;
constexpr uint32_t kWindowMetal = 0x20000000;
constexpr uint32_t kRendererSoftware = 0x1;
constexpr int kBlendNone = 0;
// sdl12-compat reports SDL 1.2.50 and later; classic SDL 1.2 ends at 1.2.15.
constexpr int kFirstCompatPatch = 50;
// SDL 2 numbers its windows from 1; sdl12-compat keeps one.
constexpr uint32_t kWindowIdsTried = 64;

struct Sdl2 {
  DynamicLibrary library;
  void* (*GetWindowFromID)(uint32_t) = nullptr;
  uint32_t (*GetWindowFlags)(void*) = nullptr;
  void (*GetWindowSize)(void*, int*, int*) = nullptr;
  void* (*GetRenderer)(void*) = nullptr;
  int (*GetRendererInfo)(void*, RendererInfo2*) = nullptr;
  void* (*GetWindowSurface)(void*) = nullptr;
  int (*UpdateWindowSurfaceRects)(void*, const Rect2*, int) = nullptr;
  void* (*CreateRGBSurfaceFrom)(void*, int, int, int, int, uint32_t, uint32_t, uint32_t,
                                uint32_t) = nullptr;
  void (*FreeSurface)(void*) = nullptr;
  int (*UpperBlit)(void*, const Rect2*, void*, Rect2*) = nullptr;
  int (*SetSurfaceBlendMode)(void*, int) = nullptr;

  template <class Fn>
  bool Bind(Fn* fn, const char* name) {
    *fn = reinterpret_cast<Fn>(library.Symbol(name));
    return *fn != nullptr;
  }

  // SDL 2's calls, when this process runs on sdl12-compat (which has loaded
  // SDL 2 already: it is never loaded here).
  bool Load() {
    const SDL_version* linked = SDL_Linked_Version();
    if (linked == nullptr || linked->patch < kFirstCompatPatch) return false;
    if (!library.OpenLoaded("libSDL2-2.0.so.0")) return false;
    return Bind(&GetWindowFromID, "SDL_GetWindowFromID") &&
           Bind(&GetWindowFlags, "SDL_GetWindowFlags") &&
           Bind(&GetWindowSize, "SDL_GetWindowSize") && Bind(&GetRenderer, "SDL_GetRenderer") &&
           Bind(&GetRendererInfo, "SDL_GetRendererInfo") &&
           Bind(&GetWindowSurface, "SDL_GetWindowSurface") &&
           Bind(&UpdateWindowSurfaceRects, "SDL_UpdateWindowSurfaceRects") &&
           Bind(&CreateRGBSurfaceFrom, "SDL_CreateRGBSurfaceFrom") &&
           Bind(&FreeSurface, "SDL_FreeSurface") && Bind(&UpperBlit, "SDL_UpperBlit") &&
           Bind(&SetSurfaceBlendMode, "SDL_SetSurfaceBlendMode");
  }
};

// What was found for the current video mode.
struct Presenter {
  bool loaded = false;
  bool usable = false;
  Sdl2 sdl;
  // Looked up for this screen (its pixels and size); none: not yet.
  SDL_Surface* screen = nullptr;
  void* screenPixels = nullptr;
  void* window = nullptr;
  // An SDL 2 surface over the screen's own pixels, the source of the copies.
  void* source = nullptr;
  Rect2 rects[64];

  void Forget() {
    if (source != nullptr) sdl.FreeSurface(source);
    source = nullptr;
    window = nullptr;
    screen = nullptr;
    screenPixels = nullptr;
  }

  // A window shown 1:1, not full screen, not drawn by OpenGL, Vulkan or
  // Metal, whose renderer is SDL 2's software one.
  bool Plain(void* w, const SDL_Surface* s) {
    const uint32_t flags = sdl.GetWindowFlags(w);
    if ((flags & kWindowShown) == 0 ||
        (flags & (kWindowFullscreen | kWindowOpenGl | kWindowVulkan | kWindowMetal)) != 0)
      return false;
    int width = 0, height = 0;
    sdl.GetWindowSize(w, &width, &height);
    if (width != s->w || height != s->h) return false;
    void* renderer = sdl.GetRenderer(w);
    RendererInfo2 info{};
    return renderer != nullptr && sdl.GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & kRendererSoftware) != 0;
  }

  bool Find(SDL_Surface* s) {
    Forget();
    screen = s;
    screenPixels = s->pixels;
    if (s->format == nullptr || s->format->BitsPerPixel < 15 || s->pixels == nullptr) return false;
    for (uint32_t id = 1; id <= kWindowIdsTried && window == nullptr; ++id) {
      void* w = sdl.GetWindowFromID(id);
      if (w != nullptr && Plain(w, s)) window = w;
    }
    if (window == nullptr) return false;
    const SDL_PixelFormat* f = s->format;
    source = sdl.CreateRGBSurfaceFrom(s->pixels, s->w, s->h, f->BitsPerPixel, s->pitch, f->Rmask,
                                      f->Gmask, f->Bmask, f->Amask);
    if (source == nullptr || sdl.SetSurfaceBlendMode(source, kBlendNone) != 0) {
      if (source != nullptr) sdl.FreeSurface(source);
      source = nullptr;
      window = nullptr;
      return false;
    }
    return true;
  }
};

Presenter& The() {
  static Presenter presenter;
  return presenter;
}

}  // namespace

bool ShowAreas(SDL_Surface* screen, int count, const SDL_Rect* rects) {
  Presenter& p = The();
  if (!p.loaded) {
    p.loaded = true;
    p.usable = p.sdl.Load();
  }
  if (!p.usable || screen == nullptr || count <= 0 || rects == nullptr) return false;
  if (screen != p.screen || screen->pixels != p.screenPixels) {
    if (!p.Find(screen)) return false;
  } else if (p.window == nullptr || !p.Plain(p.window, screen)) {
    return false;
  }
  void* target = p.sdl.GetWindowSurface(p.window);
  if (target == nullptr) return false;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    // Cut to the screen; what is left outside shows nothing.
    int x0 = rects[i].x, y0 = rects[i].y;
    int x1 = x0 + rects[i].w, y1 = y0 + rects[i].h;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > screen->w) x1 = screen->w;
    if (y1 > screen->h) y1 = screen->h;
    if (x1 <= x0 || y1 <= y0) continue;
    Rect2 area{x0, y0, x1 - x0, y1 - y0};
    Rect2 to = area;
    if (p.sdl.UpperBlit(p.source, &area, target, &to) != 0) return false;
    p.rects[shown++] = area;
    if (shown == static_cast<int>(sizeof p.rects / sizeof p.rects[0])) {
      if (p.sdl.UpdateWindowSurfaceRects(p.window, p.rects, shown) != 0) return false;
      shown = 0;
    }
  }
  return shown == 0 || p.sdl.UpdateWindowSurfaceRects(p.window, p.rects, shown) == 0;
}

void ForgetWindow() {
  Presenter& p = The();
  if (p.usable) p.Forget();
}

}  // namespace platform
