// Rendered text: the two renderings, alpha scaling from the base and the drop shadow.
#include "framework/media/TextSurface.h"

#include "framework/core/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/TextRender.h"

namespace {

// Pixels of a 32-bit surface as one packed block; the renderer's output and
// the shadow have pitch = 4 * width.
bool Packed(const SDL_Surface* s) {
  // The pixel loops step through w * h values without using the pitch, so rows must have no
  // padding: a width of 10 needs a pitch of exactly 40.
  return s && s->format->BytesPerPixel == 4 && s->pitch == s->w * 4;
}

}  // namespace

// Renders the text twice from the same arguments: base_ keeps the full coverage as the source for
// alpha changes, surface_ is the copy that is scaled and drawn. Empty text or a failed rendering
// leaves both null, and Blit then returns false.
TextSurface::TextSurface(const WString& text, Font* font, const Color& colour, int alpha, int spacing)
    : Debug(u"Text Surface"), srcRect_(0, 0, 0, 0), dstRect_(0, 0, 0, 0) {
  if (text.empty()) {
    if (GetDebugFlag()) DebugVar2(LogInfo, u"TextSurface called with empty wstring.");
    return;
  }
  SDL_Color c;
  c.r = colour.GetR();
  c.g = colour.GetG();
  c.b = colour.GetB();
  c.unused = 0;
  TTF_Font* handle = font ? font->GetFont() : nullptr;
  base_.reset(textrender::RenderBlended(handle, text, c, spacing));
  surface_.reset(textrender::RenderBlended(handle, text, c, spacing));
  if (base_ && surface_ && Packed(base_.get()) && Packed(surface_.get())) {
    srcRect_.Set(0, 0, surface_->w, surface_->h);
    dstRect_ = srcRect_;
    // A new rendering already has full coverage, so 255 needs no pass over the pixels.
    if (alpha < 255) SetAlpha(alpha);
    return;
  }
  if (GetDebugFlag()) {
    DebugVar2(LogError, u"The text \"%s\" could not be drawn (%S); it is not shown", text,
              TTF_GetError());
  }
  Debug::DebugFlush();
  // Both go together, since SetAlpha needs the pair.
  surface_.reset();
  base_.reset();
}

TextSurface::~TextSurface() {
  surface_.reset();
  base_.reset();
  dropShadow_.reset();
}

bool TextSurface::Blit(Canvas* canvas, int x, int y) {
  if (!canvas || !surface_) return false;
  // The stored position acts as an offset and is put back after drawing: at (5, 0), a call with
  // (100, 20) draws at (105, 20), and repeated calls do not drift.
  const Fr::Rectangle kept = dstRect_;
  dstRect_.SetPoint(kept.GetX() + x, kept.GetY() + y);
  const bool ok = canvas->Blit(dstRect_, surface_.get(), srcRect_);
  dstRect_.SetPoint(kept.GetX(), kept.GetY());
  return ok;
}

// Scales from base_ rather than from the current pixels, so repeated fades do not add up rounding
// losses and text faded to 0 can come back.
void TextSurface::SetAlpha(int alpha) {
  if (!surface_ || !base_) return;
  alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  if (alpha == alpha_) return;

  if (dropShadow_ && Packed(dropShadow_.get())) {
    const SDL_PixelFormat* f = dropShadow_->format;
    const Uint32 colourMask = f->Rmask | f->Gmask | f->Bmask;
    // Scales the shadow's own alpha by the text's: 128 with a shadow alpha of 100 gives 12800 /
    // 255 = 50.
    const Uint32 a = static_cast<Uint32>(alpha * dropShadowAlpha_ / 255);
    // The shadow is created with RLE acceleration, so its pixels may be held encoded until a lock
    // makes them directly accessible.
    if (SDL_MUSTLOCK(dropShadow_.get())) SDL_LockSurface(dropShadow_.get());
    Uint32* p = static_cast<Uint32*>(dropShadow_->pixels);
    const size_t n = static_cast<size_t>(dropShadow_->w) * static_cast<size_t>(dropShadow_->h);
    for (size_t i = 0; i < n; ++i) {
      const Uint32 colourPart = p[i] & colourMask;
      // Clear pixels are recognised by colour alone and keep their value, so the background does
      // not gain alpha.
      if (colourPart != (shadowClear_ & colourMask)) p[i] = (a << f->Ashift) | colourPart;
    }
    if (SDL_MUSTLOCK(dropShadow_.get())) SDL_UnlockSurface(dropShadow_.get());
  }

  const SDL_PixelFormat* f = base_->format;
  const Uint32 colourMask = f->Rmask | f->Gmask | f->Bmask;
  if (SDL_MUSTLOCK(base_.get())) SDL_LockSurface(base_.get());
  if (SDL_MUSTLOCK(surface_.get())) SDL_LockSurface(surface_.get());
  const Uint32* src = static_cast<const Uint32*>(base_->pixels);
  Uint32* dst = static_cast<Uint32*>(surface_->pixels);
  // One count serves both surfaces because they were rendered alike and have the same size.
  const size_t n = static_cast<size_t>(base_->w) * static_cast<size_t>(base_->h);
  for (size_t i = 0; i < n; ++i) {
    const Uint32 g = (src[i] & f->Amask) >> f->Ashift;
    // Coverage 200 at alpha 128 becomes 25600 / 255 = 100. Pixels without coverage are skipped, as
    // they are already transparent in surface_.
    if (g > 0) dst[i] = ((static_cast<Uint32>(alpha) * g / 255) << f->Ashift) | (src[i] & colourMask);
  }
  if (SDL_MUSTLOCK(surface_.get())) SDL_UnlockSurface(surface_.get());
  if (SDL_MUSTLOCK(base_.get())) SDL_UnlockSurface(base_.get());
  alpha_ = alpha;
}

Color TextSurface::GetColorKey() const {
  if (!base_) return Color(0, 0, 0, 255);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(base_->format->colorkey, base_->format, &r, &g, &b);
  return Color(r, g, b, 255);
}

void TextSurface::FreeDropShadow() { dropShadow_.reset(); }

// The returned surface stays owned by this object and lasts until the next CreateDropShadow,
// FreeDropShadow or destruction.
SDL_Surface* TextSurface::CreateDropShadow(const Color& colour, int alpha) {
  if (!base_) return nullptr;
  // Freed before the permission check, so no old shadow remains when shadows are not allowed.
  FreeDropShadow();
  if (!Application::DropShadowsAllowed()) return nullptr;
  alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  dropShadowAlpha_ = alpha;

  const SDL_PixelFormat* bf = base_->format;
  SDL_Surface* shadow = SDL_CreateRGBSurface(0, base_->w, base_->h, bf->BitsPerPixel, bf->Rmask,
                                             bf->Gmask, bf->Bmask, 0xFF000000);
  if (!shadow) return nullptr;
  if (!Packed(shadow)) {
    // Not yet held by dropShadow_, so it must be freed by hand on this path.
    SDL_FreeSurface(shadow);
    return nullptr;
  }
  if (SDL_MUSTLOCK(base_.get())) SDL_LockSurface(base_.get());
  if (SDL_MUSTLOCK(shadow)) SDL_LockSurface(shadow);
  const Uint32 shade = SDL_MapRGBA(shadow->format, colour.GetR(), colour.GetG(), colour.GetB(), 0) |
                       (static_cast<Uint32>(alpha) << 24);
  shadowClear_ = SDL_MapRGBA(shadow->format, 255, 255, 255, 0);
  const Uint32* src = static_cast<const Uint32*>(base_->pixels);
  Uint32* dst = static_cast<Uint32*>(shadow->pixels);
  const size_t n = static_cast<size_t>(base_->w) * static_cast<size_t>(base_->h);
  // A value above 0x00FFFFFF has a nonzero alpha byte, so even the faintest edge pixel, such as
  // 0x01FFFFFF, gets the full shade, and the shadow has hard edges.
  for (size_t i = 0; i < n; ++i) dst[i] = src[i] > 0x00FFFFFFu ? shade : shadowClear_;
  if (SDL_MUSTLOCK(shadow)) SDL_UnlockSurface(shadow);
  if (SDL_MUSTLOCK(base_.get())) SDL_UnlockSurface(base_.get());
  // Lets blits skip the background pixels.
  SDL_SetColorKey(shadow, SDL_SRCCOLORKEY | SDL_RLEACCEL, shadowClear_);
  dropShadow_.reset(shadow);
  return dropShadow_.get();
}
