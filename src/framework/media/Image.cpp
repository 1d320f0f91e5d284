// A frame view: one frame of a sprite sheet, or a whole plain canvas, with mirroring and alpha.
#include "framework/media/Image.h"

#include "framework/core/Format.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"

Image::Image(const WString& file, SDL_PixelFormat* format) {
  SetName(u"Image-1-" + file);
  if (GetVerbose()) DebugVar2(LogInfo, u"Constructor");
  auto sheet = std::make_unique<ImageResource>(file, 1, 1, format, true, false);
  if (sheet->HoldsSurface()) {
    precut_ = ImageResource::GetUseNewSetFrame();
    privateSheet_ = sheet.get();
    ownSheet_ = std::move(sheet);
    Init(privateSheet_, 0, 0);
  } else if (GetVerbose()) {
    DebugVar2(LogError, u"%s: no picture; the image is empty", file);
  }
  if (GetVerbose()) DebugVar2(LogDetail, u"Leaving Constructor");
}

Image::Image(const WString& key) {
  ImageResource* sheet = ImageResources::Get(key);
  precut_ = ImageResource::GetUseNewSetFrame();
  Init(sheet, 0, 0);
  SetName(u"Image-IR-" + (sheet ? sheet->GetFullName() : WString()));
}

Image::Image(ImageResource* sheet, int column, int row, bool noPrecut) {
  precut_ = noPrecut ? false : ImageResource::GetUseNewSetFrame();
  Init(sheet, column, row);
  SetName(u"Image-IR-" + (sheet ? sheet->GetFullName() : WString()));
}

Image::Image(std::unique_ptr<ImageResource> sheet, int column, int row, bool noPrecut)
    : Image(sheet.get(), column, row, noPrecut) {
  ownSheet_ = std::move(sheet);
}

Image::Image(Image* other) {
  if (other && other->sheet_) {
    precut_ = ImageResource::GetUseNewSetFrame();
    Init(other->sheet_, other->column_, other->row_);
    SetName(u"Image-Copy-" + other->sheet_->GetFullName());
  } else if (other) {
    canvas_ = other->canvas_;
    precut_ = true;
    srcRect_ = other->srcRect_;
    SetName(u"Image-Copy-");
  }
}

Image::Image(Canvas* canvas) : canvas_(canvas), precut_(true) {
  SetName(u"Image-Canvas");
  if (canvas) srcRect_.Set(0, 0, canvas->GetW(), canvas->GetH());
}

Image::Image(Canvas* canvas, const Fr::Rectangle&) : Image(canvas) {}

Image::Image(std::unique_ptr<Canvas> canvas) : Image(canvas.get()) {
  ownCanvas_ = std::move(canvas);
}

Image::~Image() {
  if (GetVerbose()) DebugVar2(LogInfo, u"Destructor");
  // The canvas first: a frame cut from the sheet, or shared by it, goes
  // before the sheet.
  ReleaseCanvas();
  sheet_ = nullptr;
  privateSheet_ = nullptr;
  ownSheet_.reset();
}

void Image::ReleaseCanvas() {
  if (shared_) {
    sheet_->ReleaseFinishedFrame(canvas_);
    shared_ = false;
  }
  ownCanvas_.reset();
  canvas_ = nullptr;
}

void Image::ShowCut(Canvas* frame) {
  ownCanvas_.reset(frame != nullptr && frame != sheet_ ? frame : nullptr);
  canvas_ = frame;
}

void Image::Init(ImageResource* sheet, int column, int row) {
  if (GetVerbose())
    DebugVar2(LogInfo, u"Init ImageResource = %d, column = %d, row = %d", sheet, column, row);
  // A canvas cut for an earlier initialisation is not leaked.
  ReleaseCanvas();
  sheet_ = sheet;
  if (sheet) {
    if (!sheet->IsPrecut()) precut_ = false;
    if (precut_) {
      canvas_ = sheet->GetThisFrame(column, row);
    } else if (sheet == privateSheet_ && sheet->IsPerPixelFormat() && sheet->GetFrameCount() == 1) {
      // The view's own one-frame picture is shown as it is: a copy of it
      // is made only once the view changes it (alpha, mirroring). It blends
      // by its alpha as that copy would (sdl12-compat leaves the flag off a
      // picture converted to 32 bits, and then copies it, unused byte and all).
      canvas_ = sheet;
      SDL_Surface* s = sheet->GetSurface();
      if (s->format->Amask != 0 && !(s->flags & SDL_SRCALPHA))
        ::SDL_SetAlpha(s, SDL_SRCALPHA | (s->flags & SDL_RLEACCELOK ? SDL_RLEACCEL : 0),
                       s->format->alpha);
    } else {
      ShowCut(sheet->GetNewFrame(column, row, ImageResource::kCutSetFrame, false, false, 255));
    }
  }
  column_ = column;
  row_ = row;
  mirrorH_ = mirrorV_ = false;
  if (canvas_)
    srcRect_.Set(0, 0, canvas_->GetW(), canvas_->GetH());
  else
    srcRect_.Set(0, 0, 0, 0);
  alpha_ = 255;
  useRLE_ = false;
  if (canvas_ && CanShare()) ShowShared();
  if (GetVerbose()) DebugVar2(LogDetail, u"Leaving Init");
}

bool Image::SharesOwnSheet() const {
  return canvas_ != nullptr && canvas_ == sheet_ && sheet_ == privateSheet_ &&
         sheet_->IsPerPixelFormat();
}

bool Image::Unshare() {
  Canvas* copy = sheet_->GetNewFrame(0, 0, ImageResource::kCutSetFrame, false, false, 255);
  if (copy == nullptr || copy == sheet_) return false;
  // The transparency set on the shared picture goes with the view.
  SDL_Surface* from = sheet_->GetSurface();
  if (copy->GetSurface() && (from->flags & SDL_SRCCOLORKEY)) {
    ::SDL_SetColorKey(copy->GetSurface(), from->flags & (SDL_SRCCOLORKEY | SDL_RLEACCELOK),
                      from->format->colorkey);
  }
  ShowCut(copy);
  return true;
}

bool Image::CanShare() const {
  return shareFinished_ && sheet_ != nullptr && sheet_ != privateSheet_ &&
         sheet_->IsPerPixelFormat() && sheet_->HoldsSurface();
}

bool Image::ShowShared() {
  sheet_->ClampFrame(column_, row_);
  if (precut_ && !mirrorH_ && !mirrorV_ && alpha_ == 255) {
    // The pre-cut frame is already every view's.
    Canvas* frame = sheet_->GetThisFrame(column_, row_);
    if (frame == nullptr) return false;
    ReleaseCanvas();
    canvas_ = frame;
    return true;
  }
  Canvas* held = shared_ ? canvas_ : nullptr;
  Canvas* frame = sheet_->ShareFinishedFrame(held, column_, row_, mirrorH_, mirrorV_, alpha_);
  if (frame == nullptr) return false;
  if (held == nullptr) ReleaseCanvas();
  canvas_ = frame;
  shared_ = true;
  return true;
}

bool Image::TakeOwnFrame() {
  if (!shared_) return true;
  Canvas* own =
      sheet_->GetNewFrame(column_, row_, ImageResource::kCutCopyMirror, mirrorH_, mirrorV_, alpha_);
  if (own == nullptr || own == sheet_) return false;
  // As SetAlpha leaves a view's own copy: the picture blends by its alpha.
  if (!precut_) own->SetAlpha(alpha_);
  ReleaseCanvas();
  ShowCut(own);
  return true;
}

void Image::ShareFinishedFrames(bool on) {
  shareFinished_ = on;
  if (!canvas_) return;
  if (on && CanShare()) {
    ShowShared();
  } else if (!on) {
    TakeOwnFrame();
  }
}

void Image::SetCanvas(Canvas* canvas) {
  // A caller's canvas replaces a borrowed shared frame, which goes back.
  if (shared_ && canvas != canvas_) {
    sheet_->ReleaseFinishedFrame(canvas_);
    shared_ = false;
  }
  canvas_ = canvas;
}

bool Image::SetFrame(int column, int row) {
  if (!canvas_ || !sheet_) return false;
  column_ = column;
  row_ = row;
  if (CanShare()) return ShowShared();
  if (SharesOwnSheet()) {
    // The one frame, unchanged, is the picture itself.
    if (!mirrorH_ && !mirrorV_ && canvas_->GetPerPixelAlpha() == 255) {
      column_ = row_ = 0;
      return true;
    }
    const int scale = canvas_->GetPerPixelAlpha();
    if (!Unshare()) return false;
    canvas_->SetPerPixelAlpha(scale);
  }
  bool ok = sheet_->SetFrame(canvas_, column_, row_, mirrorH_, mirrorV_);
  if (ok && precut_) FinalizeCanvas();
  return ok;
}

bool Image::NextFrame() {
  if (GetVerbose()) DebugVar2(LogDetail, u"NextFrame");
  if (!canvas_ || !sheet_) return false;
  if (CanShare()) return sheet_->StepFrame(column_, row_, true) && ShowShared();
  bool ok = sheet_->NextFrame(canvas_, column_, row_);
  if (ok && precut_) FinalizeCanvas();
  return ok;
}

bool Image::PrevFrame() {
  if (GetVerbose()) DebugVar2(LogDetail, u"PrevFrame");
  if (!canvas_ || !sheet_) return false;
  if (CanShare()) return sheet_->StepFrame(column_, row_, false) && ShowShared();
  bool ok = sheet_->PrevFrame(canvas_, column_, row_);
  if (ok && precut_) FinalizeCanvas();
  return ok;
}

void Image::FinalizeCanvas() {
  if (!canvas_ || !sheet_) return;
  Canvas* selected = canvas_->GetSelectedPrecutFrame();
  if (!selected) return;
  // An earlier finished copy goes; the pre-cut frame is the sheet's.
  ownCanvas_.reset();
  canvas_ = selected;
  if (mirrorH_ || mirrorV_ || (sheet_->IsPerPixelFormat() && alpha_ != 255)) {
    Canvas* copy = sheet_->GetNewFrame(column_, row_, ImageResource::kCutCopyMirror, mirrorH_,
                                       mirrorV_, alpha_);
    if (copy) ShowCut(copy);
  }
}

void Image::MirrorHorizontal(bool on) {
  if (on == mirrorH_) return;
  mirrorH_ = on;
  if (canvas_) ResetFrame();
}

void Image::MirrorVertical(bool on) {
  if (on == mirrorV_) return;
  mirrorV_ = on;
  if (canvas_) ResetFrame();
}

int Image::GetNumFrames() const { return canvas_ && sheet_ ? sheet_->GetNumFrames() : (canvas_ ? 1 : 0); }
int Image::GetNumRows() const { return canvas_ && sheet_ ? sheet_->GetNumRows() : (canvas_ ? 1 : 0); }

int Image::GetFrameW() const {
  int columns = sheet_ ? sheet_->GetNumFrames() : 1;
  return columns > 0 ? srcRect_.GetW() / columns : 0;
}

int Image::GetFrameH() const {
  int rows = sheet_ ? sheet_->GetNumRows() : 1;
  return rows > 0 ? srcRect_.GetH() / rows : 0;
}

void Image::SetFrames(int columns, int rows) {
  if (!sheet_) return;
  // Re-cutting frees the old pre-cut frames; the view lets go of them first.
  bool wasPrecut = precut_;
  ImageResource* sheet = sheet_;
  ReleaseCanvas();
  sheet->InitResource(columns, rows);
  precut_ = wasPrecut || ImageResource::GetUseNewSetFrame();
  Init(sheet, 0, 0);
}

int Image::GetSurfaceW() const { return canvas_ ? canvas_->GetW() : 0; }
int Image::GetSurfaceH() const { return canvas_ ? canvas_->GetH() : 0; }

bool Image::Blit(Canvas* target, int x, int y) {
  if (!canvas_ || !target) return false;
  dstRect_.Set(x, y, srcRect_.GetW(), srcRect_.GetH());
  return target->Blit(dstRect_, *canvas_, srcRect_);
}

bool Image::RawBlit(Canvas* target, int x, int y) {
  if (!canvas_ || !target) return false;
  dstRect_.Set(x, y, srcRect_.GetW(), srcRect_.GetH());
  return target->RawBlit(dstRect_, *canvas_, srcRect_);
}

bool Image::Blit(SDL_Surface* target, int x, int y) {
  if (!canvas_ || !target || !canvas_->GetSurface()) return false;
  SDL_Rect src = *srcRect_.SdlRect();
  SDL_Rect dst{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  return ::SDL_UpperBlit(canvas_->GetSurface(), &src, target, &dst) == 0;
}

bool Image::RawBlit(SDL_Surface* target, int x, int y) {
  if (!canvas_ || !target) return false;
  return canvas_->RawBlit(canvas_->GetSurface(), target, x, y);
}

bool Image::BlitInto(Image* source, int x, int y) {
  if (!canvas_ || !source || !source->canvas_) return false;
  // Drawn into: the frame becomes the view's own.
  if (shared_) {
    shareFinished_ = false;
    if (!TakeOwnFrame()) return false;
  }
  return canvas_->Blit(*source->canvas_, x, y);
}

void Image::UseTransparency(bool transparent, bool rle) {
  if (GetVerbose())
    DebugVar2(LogTrace, u"UseTransparency - transparent = %d, useRLE = %d", transparent, rle);
  useRLE_ = rle;
  // A colour key is the view's own: it goes on an own copy.
  if (transparent && shared_) {
    shareFinished_ = false;
    if (!TakeOwnFrame()) return;
  }
  if (canvas_) canvas_->UseTransparency(transparent, rle);
  if (precut_ && sheet_) sheet_->SetAllTransparency(transparent, rle);
}

void Image::UseTransparency(Color& color, bool rle) {
  if (GetVerbose()) DebugVar2(LogTrace, u"UseTransparency - color, useRLE = %d", rle);
  useRLE_ = rle;
  if (shared_) {
    shareFinished_ = false;
    if (!TakeOwnFrame()) return;
  }
  if (canvas_) canvas_->SetColorKey(color, rle);
  if (precut_ && sheet_) sheet_->SetAllTransparency(color, rle);
}

void Image::SetAlpha(int alpha) {
  alpha_ = alpha;
  if (!canvas_) return;
  if (CanShare()) {
    ShowShared();
    return;
  }
  // Alpha is scaled into a copy: the view's own picture stays as loaded.
  if (alpha != 255 && SharesOwnSheet() && !Unshare()) return;
  SDL_Surface* s = canvas_->GetSurface();
  if (precut_ && ownCanvas_ == nullptr && sheet_ && sheet_->IsPerPixelFormat()) {
    // The borrowed pre-cut frame is shared by every view of the sheet: it is
    // left alone, and the frame is finished into an own alpha-scaled copy.
    SetFrame(column_, row_);
  } else if (s && (s->flags & SDL_SRCALPHA)) {
    canvas_->SetPerPixelAlpha(alpha);
    canvas_->SetAlpha(alpha);
    if (sheet_ && sheet_->IsPerPixelFormat()) SetFrame(column_, row_);
  } else {
    canvas_->SetAlpha(alpha);
  }
}

ImageSet::~ImageSet() {
  // First to last.
  for (std::unique_ptr<Image>& image : images_) image.reset();
}

void ImageSet::AddImage(std::unique_ptr<Image> image) { images_.push_back(std::move(image)); }

int ImageSet::FindImage(Image* image) const {
  for (size_t i = 0; i < images_.size(); ++i)
    if (images_[i].get() == image) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<Image> ImageSet::RemoveImage(Image* image) {
  const int index = FindImage(image);
  if (index < 0) return nullptr;
  std::unique_ptr<Image> taken = std::move(images_[static_cast<size_t>(index)]);
  images_.erase(images_.begin() + index);
  return taken;
}

Image* ImageSet::GetImage(int index) const {
  if (index < 0 || index >= static_cast<int>(images_.size())) return nullptr;
  return images_[static_cast<size_t>(index)].get();
}
