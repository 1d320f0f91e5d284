// One string rendered once in a font and colour, with alpha fades and an optional drop shadow.
#ifndef FRAMEWORK_MEDIA_TEXTSURFACE_H
#define FRAMEWORK_MEDIA_TEXTSURFACE_H

#include <SDL.h>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/core/SurfacePtr.h"

class Canvas;
class Font;

// Keeps the rendering as the renderer produced it (the base surface) and a
// working copy whose per-pixel alpha is recomputed from the base on every
// SetAlpha, so repeated fades lose nothing. Owns the base, the working copy
// and the drop shadow. An empty text or a failed rendering leaves no working
// surface: width and height 0, Blit draws nothing, SetAlpha does nothing.
// Created by text members and dialog items, each deleting its own. Main
// thread (the font is rendered under the SDL_ttf lock).
class TextSurface : public Debug {
 public:
  // Renders the text in the font's colour (red, green, blue of colour) with
  // spacing extra pixels between characters; applies alpha when below 255.
  TextSurface(const WString& text, Font* font, const Color& colour, int alpha = 255, int spacing = 0);
  ~TextSurface() override;
  TextSurface(const TextSurface&) = delete;
  TextSurface& operator=(const TextSurface&) = delete;

  virtual SDL_Surface* GetSurface() { return surface_.get(); }
  virtual Fr::Rectangle& SrcRect() { return srcRect_; }
  virtual Fr::Rectangle& DstRect() { return dstRect_; }
  virtual int GetW() { return surface_ ? srcRect_.GetW() : 0; }
  virtual int GetH() { return surface_ ? srcRect_.GetH() : 0; }
  // Draws the working surface with its destination moved by (x, y). The
  // drop shadow is the owner's to draw.
  virtual bool Blit(Canvas* canvas, int x, int y);

  // Every text pixel's alpha g becomes alpha * g / 255 (and the shadow's
  // alpha alpha * shadow alpha / 255).
  void SetAlpha(int alpha);
  int GetAlpha() const { return alpha_; }
  // The colour key of the base surface's format (alpha 255).
  Color GetColorKey() const;

  // The text's silhouette in one colour at one alpha, owned by this object;
  // null without a base surface or while drop shadows are switched off (a
  // shadow made before is freed by the call either way).
  SDL_Surface* CreateDropShadow(const Color& colour, int alpha);
  SDL_Surface* GetDropShadow() const { return dropShadow_.get(); }
  int GetDropShadowAlpha() const { return dropShadowAlpha_; }
  SDL_Surface* GetBaseSurface() const { return base_.get(); }

 private:
  void FreeDropShadow();

  SurfacePtr base_;
  SurfacePtr surface_;
  Fr::Rectangle srcRect_;
  Fr::Rectangle dstRect_;
  int alpha_ = 255;
  SurfacePtr dropShadow_;
  int dropShadowAlpha_ = 0;
  Uint32 shadowClear_ = 0;
};

#endif  // FRAMEWORK_MEDIA_TEXTSURFACE_H
