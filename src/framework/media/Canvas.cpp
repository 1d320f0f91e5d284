// The drawing surface of the system: one SDL surface with dirty rectangles, key, alpha, shadow and blits.
#include "framework/media/Canvas.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cstring>

#include "framework/core/Application.h"
#include "framework/core/Rand15.h"
#include "framework/core/SDL_VideoWrapper.h"


namespace {

// Borrowed: SetDefaultPixelFormat stores the pointer as given, so the format must stay alive while
// surfaces are made from it. Null until one is set.
SDL_PixelFormat* defaultFormat = nullptr;
SDL_PixelFormat format32;
bool have32 = false;

SDL_mutex* SurfaceMutex() {
  static SDL_mutex* mutex = SDL_CreateMutex();
  return mutex;
}

// The 32-bit pixel at (x, y) of a 32-bit surface, by its own pitch.
inline Uint32* Pixel32(SDL_Surface* s, int x, int y) {
  // The pitch counts bytes, so the row offset is added before the cast and x, which counts pixels,
  // after it: with a pitch of 64, (2, 1) lies 64 + 8 = 72 bytes in. Callers keep x and y inside
  // the surface.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}

// 32 bits of alpha, red, green and blue, a byte each, in that order from the
// top: the layout of PerPixelFormat().
bool IsArgb32(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
         f->Amask == 0xFF000000;
}

SDL_Surface* NewSurface(int w, int h, SDL_PixelFormat* format) {
  if (format == Canvas::PerPixelFormat())
    return SDL_VideoWrapper::SDL_CreateRGBSurface(0, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  if (!format) format = Canvas::GetDefaultPixelFormat();
  if (!format) return SDL_VideoWrapper::SDL_CreateRGBSurface(0, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  return SDL_VideoWrapper::SDL_CreateRGBSurface(0, w, h, format->BitsPerPixel, format->Rmask,
                                                format->Gmask, format->Bmask, format->Amask);
}

}  // namespace

// --- construction -------------------------------------------------------------

Canvas::Canvas(SDL_Surface* surface) { Init(surface); }

Canvas::Canvas(int w, int h, SDL_PixelFormat* format) { Init(NewSurface(w, h, format)); }

// An empty name, or a loader that returns null, leaves the canvas without a surface, a state the
// other methods test for. With no format given and no default set, the picture keeps its decoded
// format; with another format or a default it is loaded to match that one.
Canvas::Canvas(const WString& file, SDL_PixelFormat* format) {
  SDL_Surface* s = nullptr;
  if (!file.empty()) {
    if (format == PerPixelFormat() || (!format && !defaultFormat)) {
      s = LoadImgToSurface(file);
      // A per-pixel image that decodes to anything but 32-bit ARGB is
      // converted: the 32-bit pixel loops never walk narrower pixels, and
      // SDL blends ARGB onto the screen with its fast blitter, where another
      // channel order (a PNG's RGBA bytes) takes the generic pixel-by-pixel
      // one at several times the cost.
      if (s && format == PerPixelFormat() && !IsArgb32(s->format)) {
        SDL_Surface* wide = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        SDL_Surface* converted = wide ? ::SDL_ConvertSurface(s, wide->format, 0) : nullptr;
        if (wide) ::SDL_FreeSurface(wide);
        // A 32-bit picture that could not be converted is kept as decoded
        // (it blends all the same, only slower).
        if (converted || s->format->BytesPerPixel != 4) {
          // If the conversion failed and the pixels are not 4 bytes wide, s becomes null here: the
          // canvas then has no surface rather than pixels the 32-bit loops would misread.
          SDL_VideoWrapper::SDL_FreeSurface(s);
          s = converted;
        }
      }
    } else {
      s = LoadImgCompatibleToSurface(file, format ? format : defaultFormat);
    }
  }
  Init(s);
}

// Puts alpha, key and shadow state back to those of a plain opaque canvas. The surface and the
// dirty list are left to TakeSurface, which Init calls next.
void Canvas::Reset() {
  alpha_ = 255;
  perPixelAlpha_ = 255;
  rleWanted_ = false;
  colorKeySet_ = false;
  shadowClear_ = 0;
  dropShadow_.reset();
  dropShadowSource_ = nullptr;
  copy32_.reset();
}

void Canvas::Init(SDL_Surface* surface) {
  Reset();
  TakeSurface(SurfacePtr(surface));
  holdsSurface_ = surface != nullptr;
  SetName(u"Canvas");
}

// The surface is borrowed: the caller must keep it alive while the canvas shows it. The dirty
// rectangles go because they describe the former picture.
void Canvas::SetSurface(SDL_Surface* surface) {
  // Its own surface shown again stays its own.
  if (surface != ownSurface_.get()) ownSurface_.reset();
  surface_ = surface;
  dirty_.clear();
}

void Canvas::TakeSurface(SurfacePtr surface) {
  ownSurface_ = std::move(surface);
  surface_ = ownSurface_.get();
  dirty_.clear();
}

Canvas::~Canvas() = default;

void Canvas::DeleteDropShadow() {
  dropShadow_.reset();
}

// Borrowed as well: it must live until CreateDropShadow has read it. Null selects the canvas's own
// surface again.
void Canvas::SetDropShadowSourceSurface(SDL_Surface* surface) { dropShadowSource_ = surface; }

// --- formats and factories -------------------------------------------------------

void Canvas::SetDefaultPixelFormat(SDL_PixelFormat* format) {
  defaultFormat = format;
  // The static copy is filled once, here or in Get32PixelFormat, whichever comes first; later
  // calls change the default alone.
  if (format && !have32) {
    format32 = *format;
    format32.palette = nullptr;
    have32 = true;
  }
}

SDL_PixelFormat* Canvas::GetDefaultPixelFormat() { return defaultFormat; }

SDL_PixelFormat* Canvas::Get32PixelFormat() {
  if (!have32) {
    SDL_Surface* s = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (s) {
      format32 = *s->format;
      format32.palette = nullptr;
      have32 = true;
      ::SDL_FreeSurface(s);
    }
  }
  return &format32;
}

void Canvas::LockAll() { SDL_mutexP(SurfaceMutex()); }
void Canvas::UnlockAll() { SDL_mutexV(SurfaceMutex()); }

// The caller owns the returned canvas. If SDL fails to create the surface, the canvas still exists
// but holds none.
Canvas* Canvas::CreateRGB(Uint32 flags, int w, int h, int bpp, Uint32 r, Uint32 g, Uint32 b,
                          Uint32 a) {
  Canvas* c = new Canvas(SDL_VideoWrapper::SDL_CreateRGBSurface(flags, w, h, bpp, r, g, b, a));
  c->SetName(u"Canvas::CreateRGB");
  return c;
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h) {
  LockAll();
  // The format is chosen in order: the default one, the screen's, then 32-bit RGB without alpha.
  // The mutex is held from the choice to the creation, so a thread that also uses LockAll cannot
  // come between.
  SDL_PixelFormat* f = defaultFormat;
  if (!f) {
    SDL_Surface* screen = SDL_VideoWrapper::IsHostMode() ? SDL_VideoWrapper::_stored_LastVideoSurface
                                                         : ::SDL_GetVideoSurface();
    if (screen) f = screen->format;
  }
  SDL_Surface* s = f ? SDL_VideoWrapper::SDL_CreateRGBSurface(flags, w, h, f->BitsPerPixel, f->Rmask,
                                                              f->Gmask, f->Bmask, f->Amask)
                     : SDL_VideoWrapper::SDL_CreateRGBSurface(flags, w, h, 32, 0xFF0000, 0xFF00,
                                                              0xFF, 0);
  UnlockAll();
  return new Canvas(s);
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format) {
  if (!format) return CreateRGBCompatible(flags, w, h);
  LockAll();
  SDL_Surface* s = SDL_VideoWrapper::SDL_CreateRGBSurface(
      flags, w, h, format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask, format->Amask);
  UnlockAll();
  return new Canvas(s);
}

// --- pixels -------------------------------------------------------------------------

bool Canvas::MustLock(SDL_Surface* s) { return s && SDL_MUSTLOCK(s); }

// True means that a lock was taken. False covers both a surface that needs none and a failed lock,
// so the result tells whether to unlock, not whether the pixels can be read.
bool Canvas::Lock(SDL_Surface* s) { return MustLock(s) && ::SDL_LockSurface(s) == 0; }

void Canvas::Unlock(SDL_Surface* s) {
  if (MustLock(s)) ::SDL_UnlockSurface(s);
}

bool Canvas::Lock() { return Lock(surface_); }
void Canvas::Unlock() { Unlock(surface_); }

Color Canvas::GetPixel(SDL_Surface* s, int x, int y) {
  // Outside the surface: transparent black, nothing read.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color(0, 0, 0, 0);
  Lock(s);
  int bpp = s->format->BytesPerPixel;
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
  Uint32 v = 0;
  switch (bpp) {
    case 1: v = *p; break;
    case 2: v = *reinterpret_cast<Uint16*>(p); break;
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
      v = (p[0] << 16) | (p[1] << 8) | p[2];
#else
      // There is no 3-byte integer to read, so the value is put together in the machine's byte
      // order: bytes 10, 20, 30 (hex) give 302010 here and 102030 on a big-endian machine.
      v = p[0] | (p[1] << 8) | (p[2] << 16);
#endif
      break;
    default: v = *reinterpret_cast<Uint32*>(p); break;
  }
  Unlock(s);
  Uint8 r, g, b, a;
  ::SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
  return Color(r, g, b, a);
}

// A point outside the surface is ignored, which DrawRect relies on for its columns. The clip
// rectangle is not consulted, as the pixel is written directly.
void Canvas::SetPixel(SDL_Surface* s, int x, int y, Color& color) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
  Uint32 v = ::SDL_MapRGBA(s->format, color.GetR(), color.GetG(), color.GetB(), color.GetA());
  Lock(s);
  int bpp = s->format->BytesPerPixel;
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
  switch (bpp) {
    case 1: *p = static_cast<Uint8>(v); break;
    case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(v); break;
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
      p[0] = (v >> 16) & 0xFF; p[1] = (v >> 8) & 0xFF; p[2] = v & 0xFF;
#else
      p[0] = v & 0xFF; p[1] = (v >> 8) & 0xFF; p[2] = (v >> 16) & 0xFF;
#endif
      break;
    default: *reinterpret_cast<Uint32*>(p) = v; break;
  }
  Unlock(s);
}

Color Canvas::GetPixel(int x, int y) { return GetPixel(surface_, x, y); }
void Canvas::SetPixel(int x, int y, Color& color) { SetPixel(surface_, x, y, color); }

Color& Canvas::MatchColor(Color& color) {
  if (!surface_) return color;
  // The trip to the surface's format and back rounds each channel to a level the surface can
  // store. The caller's colour is changed in place, its alpha left as it was.
  Uint32 v = ::SDL_MapRGB(surface_->format, color.GetR(), color.GetG(), color.GetB());
  Uint8 r, g, b;
  ::SDL_GetRGB(v, surface_->format, &r, &g, &b);
  color.SetR(r);
  color.SetG(g);
  color.SetB(b);
  return color;
}

void Canvas::SetClipRect(const Fr::Rectangle& rect) {
  if (!surface_) return;
  // A negative size becomes 0 before the cast, since -1 would turn into 65535 as a Uint16 and open
  // the clip instead of closing it.
  SDL_Rect r{static_cast<Sint16>(rect.GetX()), static_cast<Sint16>(rect.GetY()),
             static_cast<Uint16>(rect.GetW() > 0 ? rect.GetW() : 0),
             static_cast<Uint16>(rect.GetH() > 0 ? rect.GetH() : 0)};
  ::SDL_SetClipRect(surface_, &r);
}

void Canvas::SetClipRect(Fr::Rectangle* rect) {
  if (!surface_) return;
  if (!rect) {
    ::SDL_SetClipRect(surface_, nullptr);
    return;
  }
  SetClipRect(*rect);
}

Fr::Rectangle Canvas::GetClipRect() {
  if (!surface_) return Fr::Rectangle();
  SDL_Rect r;
  ::SDL_GetClipRect(surface_, &r);
  return Fr::Rectangle(r);
}

// --- dirty rectangles ---------------------------------------------------------------

namespace {

// The rule of AddDirtyRect on r, in place: false when r is refused.
bool ClipDirty(Fr::Rectangle& r, bool force, bool offscreen, int width, int height) {
  if (!force && !offscreen && !r.OnScreen()) return false;
  int x = r.x, y = r.y, w = r.w, h = r.h;
  // Cutting at the left or top moves the edge to 0 and takes the same amount off the size; the
  // right and bottom then lose what lies beyond. At width 800, x = -5 with w = 20 becomes 0 and
  // 15, and x = 790 with w = 20 keeps w = 10.
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > width) w = width - x;
  if (y + h > height) h = height - y;
  if (w < 1 || h < 1) return false;
  r.Set(x, y, w, h);
  return true;
}

// The whole-surface entry of the dirty list.
bool IsWholeSurfaceEntry(const Fr::Rectangle& r) { return r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0; }

}  // namespace

// True means that a new entry was listed. False stands for a refused rectangle as well as for one
// merged into the last entry, whose area is still updated.
bool Canvas::AddDirtyRect(const Fr::Rectangle& rect, bool force) {
  Fr::Rectangle r = rect;
  if (!ClipDirty(r, force, offscreenDirty_, GetW(), GetH())) return false;
  // Only the latest entry is tried for a merge, so an addition costs the same however long the
  // list is; overlaps with earlier entries stay.
  if (!dirty_.empty() && dirty_.back().QuickIntersects(r)) {
    dirty_.back() += r;
    return false;
  }
  dirty_.push_back(r);
  return true;
}

void Canvas::AddOnScreenDirtyRects(const std::vector<Fr::Rectangle>& rects) {
  dirty_.reserve(dirty_.size() + rects.size());
  const int width = GetW(), height = GetH();
  for (const Fr::Rectangle& rect : rects) {
    // Unlike in AddDirtyRect, offscreenDirty_ does not let a rectangle skip the screen test here.
    if (!rect.OnScreen()) continue;
    Fr::Rectangle r = rect;
    // On the screen already: the rule's own screen test passes.
    if (!ClipDirty(r, true, offscreenDirty_, width, height)) continue;
    if (!dirty_.empty() && dirty_.back().QuickIntersects(r)) {
      dirty_.back() += r;
      continue;
    }
    dirty_.push_back(r);
  }
}

bool Canvas::AddDirtyRect(short x, short y, short w, short h, bool force) {
  return AddDirtyRect(Fr::Rectangle(x, y, w, h), force);
}

void Canvas::ClearDirtyRects() { dirty_.clear(); }

void Canvas::ClearDirtyRect(const Fr::Rectangle* r) {
  if (!r) return;
  // If r points into the list, that very entry goes, even when an equal one stands before it. A
  // pointer from elsewhere is matched by value and the first equal entry goes. Either erase shifts
  // the later entries, so pointers to them no longer name the same rectangle.
  const bool listed = !dirty_.empty() && r >= dirty_.data() && r < dirty_.data() + dirty_.size();
  if (listed) {
    dirty_.erase(dirty_.begin() + (r - dirty_.data()));
    return;
  }
  auto it = std::find(dirty_.begin(), dirty_.end(), *r);
  if (it == dirty_.end()) return;
  dirty_.erase(it);
}

void Canvas::UpdateRects() {
  if (surface_) {
    const int width = surface_->w, height = surface_->h;
    updateRects_.clear();
    bool whole = false;
    for (const Fr::Rectangle& r : dirty_) {
      if (IsWholeSurfaceEntry(r)) {
        // The whole surface covers whatever else is listed, so the scan ends; rectangles collected
        // before this entry stay in the batch.
        whole = true;
        break;
      }
      int x = r.x, y = r.y, w = r.w, h = r.h;
      // SDL_UpdateRects does no clipping of its own, so the rectangles must lie inside the
      // surface. At width 800, x = 790 with w = 20 reaches 810 and is cut to w = 10.
      if (x < 0) x = 0;
      if (x > width - 1) x = width - 1;
      if (y < 0) y = 0;
      if (y > height - 1) y = height - 1;
      if (x + w >= width) w = width - x;
      if (y + h >= height) h = height - y;
      // Inside the surface: an SDL rectangle holds the values as they are
      // (the list is cleared below, so its entries are not clipped in place).
      if (w > 0 && h > 0)
        updateRects_.push_back(SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y),
                                        static_cast<Uint16>(w), static_cast<Uint16>(h)});
    }
    if (whole) updateRects_.push_back(SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)});
    // One update for all: each rectangle still counts as one screen update.
    if (!updateRects_.empty()) {
      SDL_VideoWrapper::SDL_UpdateRects(surface_, static_cast<int>(updateRects_.size()),
                                        updateRects_.data());
    }
  }
  ClearDirtyRects();
}

bool Canvas::Flip() { return surface_ && SDL_VideoWrapper::SDL_Flip(surface_) == 0; }

// --- colour key, alpha, RLE -------------------------------------------------------------

bool Canvas::HasColorKey() const { return surface_ && (surface_->flags & SDL_SRCCOLORKEY); }

namespace {

// The stored value of a colour in the surface. A 32-bit surface without an
// alpha mask has eight unused bits, and converters differ in what they leave
// there (classic SDL 0, sdl12-compat 255); the colour-key test compares all
// 32 bits, so the key takes the unused bits the surface's own pixels carry
// (those of its top-left pixel).
Uint32 KeyValue(SDL_Surface* s, const Color& c) {
  Uint32 key = ::SDL_MapRGB(s->format, c.GetR(), c.GetG(), c.GetB());
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Amask != 0 || s->w < 1 || s->h < 1) return key;
  const Uint32 unused = ~(f->Rmask | f->Gmask | f->Bmask);
  Canvas::Lock(s);
  const Uint32 corner = s->pixels ? *static_cast<const Uint32*>(s->pixels) : key;
  Canvas::Unlock(s);
  // With the colours in the lower 24 bits the unused ones are FF000000: a mapped key of 00FF00FF
  // and a corner of FF123456 give FFFF00FF.
  return (key & ~unused) | (corner & unused);
}

}  // namespace

bool Canvas::SetColorKey(Color& c, bool rle) {
  if (!surface_) return false;
  colorKey_ = KeyValue(surface_, c);
  colorKeySet_ = true;
  // SDL_SetColorKey replaces the RLE request along with the key, so the canvas's own wish in
  // rleWanted_ is added to the caller's.
  Uint32 flags = SDL_SRCCOLORKEY | ((rle || rleWanted_) ? SDL_RLEACCEL : 0);
  return ::SDL_SetColorKey(surface_, flags, colorKey_) == 0;
}

bool Canvas::ClearColorKey() {
  colorKeySet_ = false;
  if (!surface_) return false;
  return ::SDL_SetColorKey(surface_, 0, 0) == 0;
}

Color Canvas::GetColorKey() {
  if (colorKeySet_)
    return Color((colorKey_ >> 16) & 0xFF, (colorKey_ >> 8) & 0xFF, colorKey_ & 0xFF, 255);
  if (!surface_) return Color(0, 0, 0, 255);
  Uint8 r, g, b;
  ::SDL_GetRGB(surface_->format->colorkey, surface_->format, &r, &g, &b);
  return Color(r, g, b, 255);
}

bool Canvas::UseTransparency(bool transparent, bool useRLE) {
  if (!transparent) return ClearColorKey();
  if (!surface_) return false;
  Lock();
  Color c = GetPixel(0, 0);
  bool ok = SetColorKey(c, useRLE);
  Unlock();
  return ok;
}

bool Canvas::UseTransparency(Color& color, bool useRLE) { return SetColorKey(color, useRLE); }

// SDL_RLEACCELOK says that encoding was asked for; SDL sets SDL_RLEACCEL only once the pixels are
// encoded.
bool Canvas::HasRLE() const { return surface_ && (surface_->flags & SDL_RLEACCELOK); }

void Canvas::SetRLE(bool on, SDL_Surface* s) {
  if (!s) s = surface_;
  if (!s) return;
  // SDL 1.2 takes the RLE request only together with a key or an alpha, so the present value is
  // handed over again. A surface without a key goes the alpha way, which also turns blending on.
  if (s->flags & SDL_SRCCOLORKEY)
    ::SDL_SetColorKey(s, SDL_SRCCOLORKEY | (on ? SDL_RLEACCEL : 0), s->format->colorkey);
  else
    ::SDL_SetAlpha(s, SDL_SRCALPHA | (on ? SDL_RLEACCEL : 0), s->format->alpha);
}

// Returns 0, a plain copy, for a surface without an alpha channel at full alpha, with RLE neither
// set before nor asked for now. An alpha of 254, an alpha mask or a null surface leads to
// SDL_SRCALPHA.
Uint32 Canvas::AlphaFlags(const SDL_Surface* s, int alpha, Uint32 rle) {
  const bool plainCopy = s != nullptr && s->format->Amask == 0 && alpha >= 255 &&
                         (s->flags & SDL_RLEACCELOK) == 0 && (rle & SDL_RLEACCEL) == 0;
  return plainCopy ? 0 : (SDL_SRCALPHA | rle);
}

void Canvas::SetAlpha(int alpha) {
  if (!surface_) return;
  alpha_ = alpha;
  const Uint32 rle = HasRLE() ? SDL_RLEACCEL : 0;
  ::SDL_SetAlpha(surface_, AlphaFlags(surface_, alpha, rle), static_cast<Uint8>(alpha));
  if (!dropShadow_) return;
  const Uint32 flags = SDL_SRCALPHA | rle;
  // The shadow fades along with the picture: a canvas alpha of 128 and a shadow alpha of 100 give
  // 12800 / 255 = 50.
  int shadowAlpha = alpha * dropShadowAlpha_ / 255;
  // A 16-bit shadow has one alpha for the whole surface; a 32-bit one carries it in its pixels, so
  // these are rewritten.
  if (surface_->format->BitsPerPixel == 16) {
    ::SDL_SetAlpha(dropShadow_.get(), flags, static_cast<Uint8>(shadowAlpha));
  } else if (dropShadow_->format->BytesPerPixel == 4) {
    SDL_PixelFormat* f = dropShadow_->format;
    Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
    Uint32 amask = f->Amask ? f->Amask : 0xFF000000u;
    Lock(dropShadow_.get());
    for (int y = 0; y < dropShadow_->h; ++y) {
      for (int x = 0; x < dropShadow_->w; ++x) {
        Uint32* p = Pixel32(dropShadow_.get(), x, y);
        // Fully transparent pixels stay transparent.
        if ((*p & rgb) != (shadowClear_ & rgb) && (*p & amask) != 0)
          *p = (*p & ~amask) | ((static_cast<Uint32>(shadowAlpha) << f->Ashift) & amask);
      }
    }
    Unlock(dropShadow_.get());
  }
}

// --- drawing -----------------------------------------------------------------------------

bool Canvas::FillRect(const Fr::Rectangle& rect, const Color& color) {
  if (!surface_) return false;
  Fr::Rectangle copy(rect);
  Uint32 v = ::SDL_MapRGB(surface_->format, color.GetR(), color.GetG(), color.GetB());
  return SDL_VideoWrapper::SDL_FillRectWrapper(surface_, copy.SdlRect(), v) == 0;
}

bool Canvas::Clear(const Color& color) {
  if (!surface_) return false;
  Uint32 v = ::SDL_MapRGB(surface_->format, color.GetR(), color.GetG(), color.GetB());
  // With no rectangle SDL fills the surface's clip area, so a clip set before also limits Clear.
  return ::SDL_FillRect(surface_, nullptr, v) == 0;
}

bool Canvas::DrawRect(const Fr::Rectangle& rect, const Color& color) {
  if (!surface_) return false;
  Color c = color;
  int x0 = rect.GetX(), y0 = rect.GetY(), w = rect.GetW(), h = rect.GetH();
  if (w <= 0 || h <= 0) return false;
  Lock();
  for (int y = y0; y < y0 + h; ++y) {
    if (y < 0 || y >= surface_->h) continue;
    // The first and last rows are drawn across, the rows between only at both ends. For x = 2, y =
    // 3, w = 4, h = 3, rows 3 and 5 fill columns 2 to 5 and row 4 sets columns 2 and 5.
    if (y == y0 || y == y0 + h - 1) {
      for (int x = x0; x < x0 + w; ++x) SetPixel(surface_, x, y, c);
    } else {
      SetPixel(surface_, x0, y, c);
      SetPixel(surface_, x0 + w - 1, y, c);
    }
  }
  Unlock();
  return true;
}

bool Canvas::Blit(SDL_Surface* src, int x, int y) {
  if (!src || !surface_) return false;
  SDL_Rect d{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  return ::SDL_UpperBlit(src, nullptr, surface_, &d) == 0;
}

bool Canvas::Blit(Canvas& src, int x, int y) { return Blit(src.GetSurface(), x, y); }

bool Canvas::Blit(const Fr::Rectangle& dst, SDL_Surface* src, const Fr::Rectangle& srcRect) {
  if (!src || !surface_) return false;
  Fr::Rectangle d(dst), s(srcRect);
  // SDL writes the clipped area back into the destination rectangle, so the blit gets copies and
  // the caller's rectangles stay as they were.
  SDL_Rect sr = *s.SdlRect();
  SDL_Rect dr = *d.SdlRect();
  return SDL_VideoWrapper::SDL_BlitSurfaceWrapper(src, &sr, surface_, &dr) == 0;
}

bool Canvas::Blit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect) {
  return Blit(static_cast<const Fr::Rectangle&>(dst), src.GetSurface(),
              static_cast<const Fr::Rectangle&>(srcRect));
}

bool Canvas::RawBlit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect) {
  return RawBlitClipped(surface_, dst.GetX(), dst.GetY(), src.GetSurface(), srcRect.GetX(),
                        srcRect.GetY(), srcRect.GetW(), srcRect.GetH());
}

bool Canvas::RawBlit(SDL_Surface* source, SDL_Surface* destination, int x, int y) {
  if (!source) return false;
  return RawBlitClipped(destination, x, y, source, 0, 0, source->w, source->h);
}

bool Canvas::RawBlitClipped(SDL_Surface* dst, int x, int y, SDL_Surface* src, int sx, int sy, int w,
                            int h) {
  if (!dst || !src) return false;
  SDL_Rect c;
  ::SDL_GetClipRect(dst, &c);
  // The part cut off at the left or top is skipped in the source too, so the remaining pixels keep
  // their place: with the clip starting at 10, x = 4, w = 20 and sx = 0 become x = 10, w = 14 and
  // sx = 6.
  if (x < c.x) { int d = c.x - x; w -= d; sx += d; x = c.x; }
  if (w <= 0) return false;
  if (y < c.y) { int d = c.y - y; h -= d; sy += d; y = c.y; }
  if (h <= 0) return false;
  if (x + w > c.x + c.w) w = c.x + c.w - x;
  if (w <= 0) return false;
  if (y + h > c.y + c.h) h = c.y + c.h - y;
  if (h <= 0) return false;
  // A clip rectangle can be larger than its surface, and the rows are written without SDL's own
  // checks, so the result is tested against the real size.
  if (x < 0 || x + w > dst->w || y < 0 || y + h > dst->h) return false;
  // The source is not clipped: a part that sticks out of it refuses the whole copy.
  if (sx < 0 || sy < 0 || sx + w > src->w || sy + h > src->h) return false;

  bool lockedDst = Lock(dst);
  bool lockedSrc = Lock(src);
  SDL_PixelFormat* df = dst->format;
  SDL_PixelFormat* sf = src->format;
  if (df->BytesPerPixel == 4 && sf->BytesPerPixel == 4) {
    // True when the formats differ just by red and blue changing places. The loop then exchanges
    // bits 0 to 7 with bits 16 to 23: FF112233 becomes FF332211.
    bool swap = df->Rmask == sf->Bmask && sf->Rmask == df->Bmask && df->Gmask == sf->Gmask &&
                df->Amask == sf->Amask && df->Rmask != df->Bmask;
    for (int row = 0; row < h; ++row) {
      Uint32* d = Pixel32(dst, x, y + row);
      Uint32* s = Pixel32(src, sx, sy + row);
      if (swap) {
        for (int i = 0; i < w; ++i) {
          Uint32 v = s[i];
          d[i] = ((v & 0xFF) << 16) | ((v >> 16) & 0xFF) | (v & 0xFF00FF00u);
        }
      } else {
        std::memcpy(d, s, static_cast<size_t>(w) * 4);
      }
    }
  } else {
    // Pixel sizes the row copy does not handle: the rectangle is marked with
    // a random colour.
    Uint32 mark = static_cast<Uint32>(rand15::Next()) * static_cast<Uint32>(rand15::Next());
    // The lock ends before SDL's own fill; clearing lockedDst afterwards keeps the end of the
    // method from releasing it a second time.
    if (lockedDst) ::SDL_UnlockSurface(dst);
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
    ::SDL_FillRect(dst, &r, mark);
    lockedDst = false;
  }
  SDL_VideoWrapper::SDL_UpdateRect(dst, x, y, w, h);
  if (lockedDst) ::SDL_UnlockSurface(dst);
  if (lockedSrc) ::SDL_UnlockSurface(src);
  return true;
}

// --- drop shadows ----------------------------------------------------------------------------

bool Canvas::CopySameFormat(SDL_Surface* source, const SDL_Rect& part, SDL_Surface* destination,
                            int x, int y) {
  // False means that nothing was copied and the caller must blit in another way. True includes the
  // case in which no pixel was visible, as nothing is left to do then.
  if (!source || !destination || !source->pixels || !destination->pixels) return false;
  const SDL_PixelFormat* sf = source->format;
  const SDL_PixelFormat* df = destination->format;
  if (sf->BitsPerPixel != df->BitsPerPixel || sf->BytesPerPixel != df->BytesPerPixel ||
      sf->BytesPerPixel < 2 || sf->Rmask != df->Rmask || sf->Gmask != df->Gmask ||
      sf->Bmask != df->Bmask || sf->Amask != df->Amask || sf->palette || df->palette)
    return false;
  // Blending, keying and RLE make a blit more than a copy of bytes, so a source with one of these
  // flags is refused.
  if ((source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY | SDL_RLEACCEL)) != 0) return false;
  if (MustLock(source) || MustLock(destination)) return false;
  // The part within the source, the place moved with it; then the place
  // within the destination's clip, the part moved with it.
  int sx = part.x, sy = part.y, w = part.w, h = part.h;
  // A part that starts 3 pixels left of the source moves its place 3 to the right: sx = -3, x = 10
  // and w = 8 become 0, 13 and 5.
  if (sx < 0) { x -= sx; w += sx; sx = 0; }
  if (sy < 0) { y -= sy; h += sy; sy = 0; }
  w = std::min(w, source->w - sx);
  h = std::min(h, source->h - sy);
  const SDL_Rect& c = destination->clip_rect;
  if (x < c.x) { sx += c.x - x; w -= c.x - x; x = c.x; }
  if (y < c.y) { sy += c.y - y; h -= c.y - y; y = c.y; }
  w = std::min(w, c.x + c.w - x);
  h = std::min(h, c.y + c.h - y);
  if (w <= 0 || h <= 0) return true;
  const size_t bpp = sf->BytesPerPixel;
  const size_t bytes = static_cast<size_t>(w) * bpp;
  const auto* from = static_cast<const Uint8*>(source->pixels) + static_cast<size_t>(sy) * source->pitch +
                     static_cast<size_t>(sx) * bpp;
  auto* to = static_cast<Uint8*>(destination->pixels) + static_cast<size_t>(y) * destination->pitch +
             static_cast<size_t>(x) * bpp;
  for (int row = 0; row < h; ++row) {
    // memcpy needs memory that does not overlap, so the part and its place must not share pixels
    // of one surface.
    std::memcpy(to, from, bytes);
    from += source->pitch;
    to += destination->pitch;
  }
  return true;
}

// The canvas owns the shadow it returns: the caller must not free it, and the next call or Reset
// ends its life. The former shadow goes first, so a null result leaves the canvas without one.
SDL_Surface* Canvas::CreateDropShadow(Color& colour, int alpha) {
  DeleteDropShadow();
  if (!Application::DropShadowsAllowed()) return nullptr;
  SDL_Surface* source = dropShadowSource_ ? dropShadowSource_ : surface_;
  if (!source) return nullptr;
  dropShadowAlpha_ = alpha;
  colour.SetA(static_cast<Uint8>(alpha));
  if (surface_ && surface_->format->BitsPerPixel == 16) return CreateDropShadow16(colour, alpha);

  // The pixel loops walk 32-bit pixels; any other source is widened first.
  SDL_Surface* wide = nullptr;
  if (source->format->BytesPerPixel != 4) {
    wide = ::SDL_ConvertSurface(source, Get32PixelFormat(), 0);
    if (!wide) return nullptr;
    source = wide;
  }
  SDL_PixelFormat* sf = source->format;
  Uint32 rgb = sf->Rmask | sf->Gmask | sf->Bmask;
  Uint32 s = ::SDL_MapRGB(sf, colour.GetR(), colour.GetG(), colour.GetB()) & rgb;
  SDL_Surface* shadow = nullptr;
  if (sf->Amask) {
    // Converting to the surface's own format yields a copy of the same size and layout, whose
    // alpha values give the shadow its shape.
    shadow = ::SDL_ConvertSurface(source, sf, 0);
    if (shadow) {
      SDL_PixelFormat* f = shadow->format;
      Lock(shadow);
      for (int y = 0; y < shadow->h; ++y)
        for (int x = 0; x < shadow->w; ++x) {
          Uint32* p = Pixel32(shadow, x, y);
          // Soft edges stay soft: with alpha 128 a pixel of alpha 255 gets 128 and one of alpha
          // 100 gets 12800 / 255 = 50.
          Uint32 a = (*p & f->Amask) >> f->Ashift;
          *p = s | ((static_cast<Uint32>(alpha) * a / 255) << f->Ashift);
        }
      Unlock(shadow);
    }
  } else {
    shadow = ::SDL_CreateRGBSurface(0, source->w, source->h, 32, sf->Rmask, sf->Gmask, sf->Bmask,
                                    0xFF000000u);
    if (shadow) {
      Lock(source);
      Lock(shadow);
      // Without an alpha channel the top-left pixel's colour stands for the background. Only
      // colour bits are compared, as the unused byte may differ between pixels. Matching pixels
      // become fully transparent, the others get the shadow colour and alpha.
      Uint32 key = *Pixel32(source, 0, 0) & rgb;
      for (int y = 0; y < shadow->h; ++y)
        for (int x = 0; x < shadow->w; ++x) {
          Uint32 v = *Pixel32(source, x, y) & rgb;
          *Pixel32(shadow, x, y) = v == key ? 0u : (s | (static_cast<Uint32>(alpha & 0xFF) << 24));
        }
      Unlock(shadow);
      Unlock(source);
    }
  }
  if (wide) ::SDL_FreeSurface(wide);
  dropShadow_.reset(shadow);
  return shadow;
}

// The colour is not used: the shadow is black, and as its pixels have no alpha channel, its
// strength is one alpha for the whole surface. Background pixels keep the top-left pixel's value,
// which becomes the shadow's key, so blits skip them.
SDL_Surface* Canvas::CreateDropShadow16(Color&, int alpha) {
  if (!surface_ || surface_->format->BitsPerPixel != 16) return nullptr;
  SDL_PixelFormat* f = surface_->format;
  SDL_Surface* shadow =
      ::SDL_CreateRGBSurface(0, surface_->w, surface_->h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  if (!shadow) return nullptr;
  Lock(surface_);
  Lock(shadow);
  auto at = [](SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
  };
  Uint16 key = *at(surface_, 0, 0);
  for (int y = 0; y < shadow->h; ++y)
    for (int x = 0; x < shadow->w; ++x) {
      Uint16 v = *at(surface_, x, y);
      *at(shadow, x, y) = v == key ? key : 0;
    }
  Unlock(shadow);
  Unlock(surface_);
  Uint8 r, g, b;
  ::SDL_GetRGB(key, f, &r, &g, &b);
  ::SDL_SetColorKey(shadow, SDL_SRCCOLORKEY, ::SDL_MapRGB(shadow->format, r, g, b));
  ::SDL_SetAlpha(shadow, SDL_SRCALPHA, static_cast<Uint8>(alpha));
  shadowClear_ = ::SDL_MapRGB(shadow->format, 255, 255, 255);
  dropShadow_.reset(shadow);
  return shadow;
}

// --- frame copies ----------------------------------------------------------------------------

bool Canvas::FrameFits(const SDL_Rect* rect, Canvas* target) const {
  if (!rect || !target || !surface_ || !target->surface_) return false;
  SDL_Surface* t = target->surface_;
  if (surface_->format->BytesPerPixel != 4 || t->format->BytesPerPixel != 4) return false;
  // Frames are not clipped but must fit in full, which the raw row copies of the callers depend
  // on. In a sheet 100 pixels wide, a frame of width 10 passes at x = 90 and fails at x = 91.
  return rect->x >= 0 && rect->y >= 0 && rect->x + rect->w <= surface_->w &&
         rect->y + rect->h <= surface_->h && rect->h <= t->h && rect->w <= t->w;
}

// Works on the target in place, with the target's own perPixelAlpha_ as the scale, so the pixels
// must be freshly copied: a second call would fade them again. A scale of 255 would change nothing
// and is left out.
void Canvas::TransformPerPixelAlpha(Canvas* target) {
  if (!target || !target->surface_) return;
  int scale = target->perPixelAlpha_;
  SDL_Surface* t = target->surface_;
  if (scale < 0 || scale > 254 || t->format->BitsPerPixel != 32 || !t->format->Amask) return;
  SDL_PixelFormat* f = t->format;
  const Uint32 amask = f->Amask;
  const Uint8 ashift = f->Ashift;
  Lock(t);
  if ((amask >> ashift) == 0xFF) {
    // An alpha byte: each of its values scaled once, then looked up (a fade
    // step scales every pixel of a frame; alpha 0 stays 0).
    Uint32 scaled[256];
    // With a scale of 128 an alpha of 200 is mapped to 25600 / 255 = 100.
    for (Uint32 a = 0; a < 256; ++a)
      scaled[a] = ((static_cast<Uint32>(scale) * a / 255) << ashift) & amask;
    for (int y = 0; y < t->h; ++y) {
      Uint32* row = Pixel32(t, 0, y);
      for (int x = 0; x < t->w; ++x)
        row[x] = (row[x] & ~amask) | scaled[(row[x] & amask) >> ashift];
    }
  } else {
    for (int y = 0; y < t->h; ++y)
      for (int x = 0; x < t->w; ++x) {
        Uint32* p = Pixel32(t, x, y);
        Uint32 a = (*p & amask) >> ashift;
        if (a > 0)
          *p = (*p & ~amask) | (((static_cast<Uint32>(scale) * a / 255) << ashift) & amask);
      }
  }
  Unlock(t);
}

// The frame lands at the target's top-left corner, its alpha copied with it and nothing blended. A
// larger target is not cleared beyond the frame.
bool Canvas::CopyFrameNoMirror(SDL_Rect* rect, Canvas* target) {
  if (!FrameFits(rect, target)) return false;
  if (rect->w == 0 || rect->h == 0) return true;  // an empty frame: nothing to copy
  SDL_Surface* t = target->surface_;
  Lock(surface_);
  Lock(t);
  for (int row = 0; row < rect->h; ++row)
    std::memcpy(Pixel32(t, 0, row), Pixel32(surface_, rect->x, rect->y + row),
                static_cast<size_t>(rect->w) * 4);
  Unlock(t);
  Unlock(surface_);
  if (target->perPixelAlpha_ != 255) TransformPerPixelAlpha(target);
  return true;
}

bool Canvas::CopyFrame(SDL_Rect* rect, Canvas* target, bool mirrorHorizontal, bool mirrorVertical) {
  if (!mirrorHorizontal && !mirrorVertical) return CopyFrameNoMirror(rect, target);
  if (!FrameFits(rect, target)) return false;
  if (rect->w == 0 || rect->h == 0) return true;
  SDL_Surface* t = target->surface_;
  Lock(surface_);
  Lock(t);
  for (int row = 0; row < rect->h; ++row) {
    Uint32* s = Pixel32(surface_, rect->x, rect->y + row);
    Uint32* d = Pixel32(t, 0, mirrorVertical ? rect->h - 1 - row : row);
    if (mirrorHorizontal)
      for (int i = 0; i < rect->w; ++i) d[rect->w - 1 - i] = s[i];
    else
      std::memcpy(d, s, static_cast<size_t>(rect->w) * 4);
  }
  Unlock(t);
  Unlock(surface_);
  if (target->perPixelAlpha_ != 255) TransformPerPixelAlpha(target);
  return true;
}

bool Canvas::CopyFrameInto(SDL_Rect* rect, Canvas* target, int column, int line) {
  // Unlike CopyFrame, this clips: pixels that fall outside the target are skipped one by one, and
  // the result is true even if none landed.
  if (!rect || !target || !surface_ || !target->surface_) return false;
  SDL_Surface* t = target->surface_;
  if (surface_->format->BytesPerPixel != 4 || t->format->BytesPerPixel != 4) return false;
  // The source is read as one packed run of rect.w-wide rows.
  long total = static_cast<long>(surface_->pitch / 4) * surface_->h;
  Uint32* src = static_cast<Uint32*>(surface_->pixels);
  Lock(surface_);
  Lock(t);
  for (int row = 0; row < rect->h; ++row) {
    int ty = line + row;
    if (ty < 0 || ty >= t->h) continue;
    for (int c = 0; c < rect->w; ++c) {
      // rect.w is the step from row to row: with rect.x = 2 and w = 4, column 1 of row 2 is pixel
      // 2 + 8 + 1 = 11.
      long index = rect->x + static_cast<long>(row) * rect->w + c;
      int tx = column + c;
      if (index < 0 || index >= total || tx < 0 || tx >= t->w) continue;
      *Pixel32(t, tx, ty) = src[index];
    }
  }
  Unlock(t);
  Unlock(surface_);
  return true;
}

// --- zoom, 32-bit copy, diagnostics ------------------------------------------------------------

namespace {

// SDL_gfx allocates two guard rows below a zoomed picture and then lowers its
// height, leaving the clip rectangle two rows taller than the surface. SDL
// fills that clip rectangle when it decodes a run-length encoded surface for
// locking, so the rows are clipped back here before anyone keys or blits it.
SDL_Surface* ClipToSize(SDL_Surface* surface) {
  if (surface) {
    // Given in full: sdl12-compat would take a null rectangle as the
    // taller picture it keeps underneath.
    SDL_Rect all = {0, 0, static_cast<Uint16>(surface->w), static_cast<Uint16>(surface->h)};
    ::SDL_SetClipRect(surface, &all);
  }
  return surface;
}

// Whether a pixel of a 32-bit surface without an alpha channel is the key,
// as both SDL implementations compare it in a keyed blit: all 32 bits.
bool AnyPixelIsKey(const SDL_Surface* surface) {
  // Assumes 4-byte pixels and a surface that needs no lock; Zoomed tests both before it calls.
  const Uint32 key = surface->format->colorkey;
  const auto* row = static_cast<const Uint8*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y, row += surface->pitch) {
    const auto* pixels = reinterpret_cast<const Uint32*>(row);
    for (int x = 0; x < surface->w; ++x) {
      if (pixels[x] == key) return true;
    }
  }
  return false;
}

// SDL_gfx hands its 32-bit results over keyed (its corners) and blending at
// full alpha; one without an alpha channel is shown keyed alone, as an opaque
// picture at full alpha is (Canvas::AlphaFlags): the same pixels, where
// sdl12-compat blends a keyed surface pixel by pixel, some twenty times
// slower, and classic SDL 1.2 rounds a blend at full alpha a shade off. Its
// key is run-length encoded at the first blit, a pass over the whole picture
// in that frame; a result in which no pixel is the key (a zoom without a
// turn has no corners) paints the same without it, as a plain copy.
SDL_Surface* Zoomed(SDL_Surface* surface) {
  ClipToSize(surface);
  if (surface && surface->format->Amask == 0 && (surface->flags & SDL_SRCALPHA) &&
      surface->format->alpha == SDL_ALPHA_OPAQUE)
    ::SDL_SetAlpha(surface, (surface->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0, SDL_ALPHA_OPAQUE);
  // The walk over the pixels stands last, so the cheaper tests spare it where they can. Surfaces
  // that must be locked stay keyed, because the walk reads without a lock.
  if (surface && surface->format->Amask == 0 && surface->format->BytesPerPixel == 4 &&
      (surface->flags & SDL_SRCCOLORKEY) && !SDL_MUSTLOCK(surface) && !AnyPixelIsKey(surface))
    ::SDL_SetColorKey(surface, 0, 0);
  return surface;
}

}  // namespace

SDL_Surface* Canvas::SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth) {
  if (!surface_) return nullptr;
  int s = smooth ? SMOOTHING_ON : SMOOTHING_OFF;
  // The caller owns the surface returned. rotozoomSurface is given one factor for both axes, so
  // equal factors need one step, and unequal ones without a turn need only zoomSurface.
  if (zoomX == zoomY) return Zoomed(rotozoomSurface(surface_, angle, zoomX, s));
  if (angle == 0.0f) return Zoomed(zoomSurface(surface_, zoomX, zoomY, s));
  // Unequal factors with a turn take two steps: the picture is stretched along its own axes, then
  // turned at factor 1.0. The other order would skew it. The picture in between is clipped to its
  // size before it is read and freed afterwards.
  SDL_Surface* zoomed = zoomSurface(surface_, zoomX, zoomY, s);
  if (!zoomed) return nullptr;
  SDL_Surface* result = rotozoomSurface(ClipToSize(zoomed), angle, 1.0, s);
  ::SDL_FreeSurface(zoomed);
  return Zoomed(result);
}

SDL_Surface* Canvas::Get32Surface() {
  // Other depths get the canvas's present surface back. The result is not the caller's to free,
  // and a converted one lasts until the next conversion or Reset.
  if (!surface_ || surface_->format->BitsPerPixel != 16) return surface_;
  copy32_ = std::make_unique<Canvas>(surface_->w, surface_->h, Get32PixelFormat());
  copy32_->SetName(u"_rotoTemp");
  // With the key off, background pixels are copied as well, so the copy's corner holds the colour
  // that UseTransparency looks for below.
  ClearColorKey();
  // Saved first, because SetAlpha overwrites alpha_. At full alpha the blit carries the colours
  // over unmixed; then the alpha is put back and given to the copy too.
  int alpha = alpha_;
  if (alpha != 255) SetAlpha(255);
  copy32_->Blit(*this, 0, 0);
  if (alpha != 255) {
    SetAlpha(alpha);
    copy32_->SetAlpha(alpha);
  }
  copy32_->UseTransparency(true, false);
  return copy32_->GetSurface();
}

void Canvas::DumpSurface(SDL_Rect* rect, SDL_Surface* s) {
  if (!GetVerbose() || !s) return;
  SDL_PixelFormat* f = s->format;
  DebugVar2(LogAlways, u"Rmask = %d", f->Rmask);
  DebugVar2(LogAlways, u"Gmask = %d", f->Gmask);
  DebugVar2(LogAlways, u"Bmask = %d", f->Bmask);
  DebugVar2(LogAlways, u"Amask = %d", f->Amask);
  DebugVar2(LogAlways, u"Rshift = %d", f->Rshift);
  DebugVar2(LogAlways, u"Gshift = %d", f->Gshift);
  DebugVar2(LogAlways, u"Bshift = %d", f->Bshift);
  DebugVar2(LogAlways, u"Ashift = %d", f->Ashift);
  DebugVar2(LogAlways, u"Rloss = %d", f->Rloss);
  DebugVar2(LogAlways, u"Gloss = %d", f->Gloss);
  DebugVar2(LogAlways, u"Bloss = %d", f->Bloss);
  DebugVar2(LogAlways, u"Aloss = %d", f->Aloss);
  DebugVar2(LogAlways, u"colorkey = %d", f->colorkey);
  DebugVar2(LogAlways, u"alpha = %d", f->alpha);
  if (!rect || f->BytesPerPixel != 4) return;
  for (int row = 0; row < rect->h; ++row)
    for (int col = 0; col < rect->w; ++col) {
      int x = rect->x + col, y = rect->y + row;
      if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
      // The bytes are shown in memory order: on a little-endian machine FF112233 is printed as 51,
      // 34, 17, 255.
      Uint8* p = reinterpret_cast<Uint8*>(Pixel32(s, x, y));
      DebugVar2(LogAlways, u"Pixel = %d, %d, %d, %d, %d, %d", row, col, p[0], p[1], p[2], p[3]);
    }
}
