// The drawing surface of the system: one SDL surface with dirty rectangles, key, alpha, shadow and blits.
#ifndef FRAMEWORK_MEDIA_CANVAS_H
#define FRAMEWORK_MEDIA_CANVAS_H

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/core/SurfacePtr.h"

// A canvas owns its surface (freed through SDL_VideoWrapper::SDL_FreeSurface),
// its drop shadow, its 32-bit copy and the rectangles of its dirty list.
// Nothing throws: SDL failures give false or null. Canvases are drawn on the
// main thread; loading threads may build them (the screen-compatible
// factories hold the surface mutex, decoding holds the image-decoding lock).
class Canvas : public Debug {
 public:
  // The format marker for 32 bits with per-pixel alpha (masks R 0xFF0000,
  // G 0xFF00, B 0xFF, A 0xFF000000).
  static SDL_PixelFormat* PerPixelFormat() {
    return reinterpret_cast<SDL_PixelFormat*>(static_cast<intptr_t>(-1));
  }

  // Wraps and owns the surface (null: a canvas without surface).
  explicit Canvas(SDL_Surface* surface = nullptr);
  // New software surface; null format: the default pixel format (32-bit RGB
  // when none is set); PerPixelFormat(): 32-bit ARGB.
  Canvas(int w, int h, SDL_PixelFormat* format);
  // Loads a file: empty name gives no surface; PerPixelFormat() converts it
  // to 32-bit ARGB with its alpha (a 32-bit picture that cannot be converted
  // is kept as decoded); null while no default is set keeps the file's own
  // format; otherwise the file is converted to the given or the default
  // format.
  Canvas(const WString& file, SDL_PixelFormat* format);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  virtual void Init(SDL_Surface* surface);
  virtual void DeleteDropShadow();
  // The drop shadow is built from this surface (not owned) when set.
  virtual void SetDropShadowSourceSurface(SDL_Surface* surface);
  virtual SDL_Surface* GetSurface() { return surface_; }
  // The surface unless it has 16 bits per pixel; then a 32-bit copy that the
  // canvas keeps.
  virtual SDL_Surface* Get32Surface();
  // Shows a surface another object owns and frees (the screen, a sub-scene's
  // surface, a rendered line): the canvas never frees it. A surface the
  // canvas owned until now is freed. Empties the dirty list.
  virtual void SetSurface(SDL_Surface* surface);
  // Shows a surface the canvas owns from now on (freed with the canvas or by
  // the next SetSurface or TakeSurface); frees the one it owned. Empties the
  // dirty list.
  void TakeSurface(SurfacePtr surface);
  virtual bool Lock();
  virtual void Unlock();
  // Pixel access; coordinates outside the surface read transparent black and
  // write nothing.
  virtual Color GetPixel(int x, int y);
  virtual void SetPixel(int x, int y, Color& color);
  virtual Color& MatchColor(Color& color);
  virtual int GetW() const { return surface_ ? surface_->w : 0; }
  virtual int GetH() const { return surface_ ? surface_->h : 0; }

  // The dirty list holds its rectangles as values, one contiguous array
  // whose storage is kept from frame to frame. True when r (clipped to the
  // canvas) was appended; false when refused or merged into the last one.
  virtual bool AddDirtyRect(const Fr::Rectangle& r, bool force = false);
  bool AddDirtyRect(short x, short y, short w, short h, bool force = false);
  // Canvas::AddDirtyRect(r, false) for each of the rectangles that lies on
  // the screen (Fr::Rectangle::OnScreen), in order, in one pass: a frame's
  // list of hundreds of areas without a call for each.
  void AddOnScreenDirtyRects(const std::vector<Fr::Rectangle>& rects);
  virtual void ClearDirtyRects();
  // Removes the listed rectangle r points at (or, for one not in the list,
  // the first entry equal to it).
  virtual void ClearDirtyRect(const Fr::Rectangle* r);
  virtual int DirtyRectCount() const { return static_cast<int>(dirty_.size()); }
  // Pushes the dirty rectangles to the screen in one update (an entry of
  // (0, 0, 0, 0), which AddDirtyRect never lists, means the whole surface
  // and ends the walk), then clears them.
  virtual void UpdateRects();
  virtual bool Flip();

  virtual bool HasColorKey() const;
  virtual bool SetColorKey(Color& color, bool rle = false);
  virtual Color GetColorKey();
  virtual bool ClearColorKey();
  bool UseTransparency(bool transparent, bool useRLE = false);
  bool UseTransparency(Color& color, bool useRLE = false);

  virtual void SetClipRect(const Fr::Rectangle& rect);
  virtual void SetClipRect(Fr::Rectangle* rect);
  virtual Fr::Rectangle GetClipRect();

  virtual bool FillRect(const Fr::Rectangle& rect, const Color& color);
  virtual bool DrawRect(const Fr::Rectangle& rect, const Color& color);
  virtual bool Clear(const Color& color);
  virtual bool Blit(SDL_Surface* src, int x, int y);
  virtual bool Blit(Canvas& src, int x, int y);
  virtual bool Blit(const Fr::Rectangle& dst, SDL_Surface* src, const Fr::Rectangle& srcRect);
  virtual bool Blit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect);
  virtual bool RawBlit(SDL_Surface* source, SDL_Surface* destination, int x, int y);
  virtual bool RawBlit(Fr::Rectangle& dst, Canvas& src, Fr::Rectangle& srcRect);
  // Row copy without blending, clipped at the destination's clip rectangle;
  // false when nothing was drawn.
  static bool RawBlitClipped(SDL_Surface* destination, int x, int y, SDL_Surface* source, int sx,
                             int sy, int w, int h);
  // The part of source (cut to it) copied to (x, y) of destination (cut to
  // its clip rectangle), as SDL blits a picture that neither keys nor
  // blends into a surface of its own pixel format: byte for byte, row by
  // row, with stores that leave the rows in the caches for what paints over
  // them next (classic SDL 1.2's own copy bypasses them). False, with nothing
  // done, when the formats differ, the source keys or blends, or either
  // surface must be locked: the caller blits instead. True also when nothing
  // was left to copy. Main thread, like every paint.
  static bool CopySameFormat(SDL_Surface* source, const SDL_Rect& part, SDL_Surface* destination,
                             int x, int y);

  // The drop shadow in colour at alpha; null while drop shadows are off.
  virtual SDL_Surface* CreateDropShadow(Color& color, int alpha);
  virtual SDL_Surface* CreateDropShadow16(Color& color, int alpha);
  virtual SDL_Surface* GetDropShadow() { return dropShadow_.get(); }
  virtual int GetDropShadowAlpha() const { return dropShadowAlpha_; }
  virtual void SetAlpha(int alpha);
  // The flags for SDL_SetAlpha of the surface at alpha, rle holding
  // SDL_RLEACCEL or 0: SDL_SRCALPHA with rle, except for a surface without
  // an alpha channel and without RLE at full alpha, which then gets none and
  // blits as a plain copy. The pixels are the same either way; sdl12-compat
  // blends such a surface many times slower than it copies it.
  static Uint32 AlphaFlags(const SDL_Surface* s, int alpha, Uint32 rle);
  int GetAlpha() const { return alpha_; }
  void SetPerPixelAlpha(int scale) { perPixelAlpha_ = scale; }
  int GetPerPixelAlpha() const { return perPixelAlpha_; }

  // 32-bit frame copies; the target must be exactly the frame's width. The
  // rectangle is checked against this surface and the target: a copy that
  // would leave either does nothing and returns false.
  virtual bool CopyFrame(SDL_Rect* rect, Canvas* target, bool mirrorHorizontal,
                         bool mirrorVertical);
  bool CopyFrameInto(SDL_Rect* rect, Canvas* target, int column, int line);
  void TransformPerPixelAlpha(Canvas* target);

  // The list itself; the storage moves when the list grows, so hold no
  // pointer into it across an AddDirtyRect.
  virtual std::vector<Fr::Rectangle>& GetDirtyRects() { return dirty_; }
  // A new surface that the caller owns (rotozoom / zoom through SDL_gfx).
  virtual SDL_Surface* SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth);
  virtual bool HasRLE() const;
  virtual void SetRLE(bool on, SDL_Surface* s = nullptr);
  void SetRLEWanted(bool on) { rleWanted_ = on; }
  bool GetRLEWanted() const { return rleWanted_; }
  virtual bool OffscreenDirtyRectsEnabled() const { return offscreenDirty_; }
  virtual void EnableOffscreenDirtyRects(bool on) { offscreenDirty_ = on; }

  bool HoldsSurface() const { return holdsSurface_; }
  void SetHoldsSurface(bool on) { holdsSurface_ = on; }
  Canvas* GetSelectedPrecutFrame() const { return selectedPrecut_; }
  void SetSelectedPrecutFrame(Canvas* frame) { selectedPrecut_ = frame; }

  void DumpSurface(SDL_Rect* rect, SDL_Surface* s);
  static void DumpSurfaceInfo(SDL_Surface*, const WString&) {}

  // Static pixel access with the same rules as the members.
  static bool Lock(SDL_Surface* s);
  static void Unlock(SDL_Surface* s);
  static bool MustLock(SDL_Surface* s);
  static Color GetPixel(SDL_Surface* s, int x, int y);
  static void SetPixel(SDL_Surface* s, int x, int y, Color& color);

  // Factories; the caller owns the result (null on failure).
  static Canvas* CreateRGB(Uint32 flags, int w, int h, int bpp, Uint32 r, Uint32 g, Uint32 b,
                           Uint32 a);
  static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h);
  Canvas* CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format);
  static void LockAll();
  static void UnlockAll();

  // The image-loading road (any thread). The caller owns what is returned.
  // "renderswf://" names go to the Flash frame renderer, names the
  // application claims to its URI loader, others (and those the two leave)
  // to the file: the name trimmed and placed once as a file the game ships
  // (File::kShippedFile: the enciphered twin, the name + "e", when it
  // exists, else the plain file, in the program folder). Null when nothing
  // loaded; a picture that fails on the file steps gets one error line
  // (imagehooks::ReportPictureFailure) unless its URI loader told it.
  static SDL_Surface* LoadImgToSurface(const WString& name);
  // Loaded as above and converted to format; null when the load failed.
  static SDL_Surface* LoadImgCompatibleToSurface(const WString& name, SDL_PixelFormat* format);

  // The default pixel format (the video surface's), set with each video mode;
  // null clears it. The first non-null one is copied once as the 32-bit format.
  static void SetDefaultPixelFormat(SDL_PixelFormat* format);
  static SDL_PixelFormat* GetDefaultPixelFormat();
  static SDL_PixelFormat* Get32PixelFormat();

 protected:
  virtual bool CopyFrameNoMirror(SDL_Rect* rect, Canvas* target);

 private:
  void Reset();
  bool FrameFits(const SDL_Rect* rect, Canvas* target) const;

  std::vector<Fr::Rectangle> dirty_;
  // The screen update's rectangles, kept for the next frame.
  std::vector<SDL_Rect> updateRects_;
  // The surface shown: ownSurface_, or one another object owns (SetSurface).
  SDL_Surface* surface_ = nullptr;
  SurfacePtr ownSurface_;
  // The shadow's source when set (not owned: the caller's picture).
  SDL_Surface* dropShadowSource_ = nullptr;
  std::unique_ptr<Canvas> copy32_;
  SurfacePtr dropShadow_;
  int dropShadowAlpha_ = 0;
  Uint32 shadowClear_ = 0;
  int perPixelAlpha_ = 255;
  int alpha_ = 255;
  bool rleWanted_ = false;
  bool offscreenDirty_ = false;
  Uint32 colorKey_ = 0;
  bool colorKeySet_ = false;
  bool holdsSurface_ = false;
  // The sheet's pre-cut frame shown here (not owned: the sheet's).
  Canvas* selectedPrecut_ = nullptr;
};

// Sets a canvas's clip rectangle for a scope and puts the one it had back
// when the scope ends. The canvas is borrowed and must outlive the guard.
class ClipGuard {
 public:
  ClipGuard(Canvas* canvas, const Fr::Rectangle& clip)
      : canvas_(canvas), saved_(canvas->GetClipRect()) {
    canvas_->SetClipRect(clip);
  }
  ~ClipGuard() { canvas_->SetClipRect(saved_); }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  Canvas* canvas_;
  Fr::Rectangle saved_;
};

#endif  // FRAMEWORK_MEDIA_CANVAS_H
