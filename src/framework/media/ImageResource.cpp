// A sprite sheet: a canvas cut into columns x rows frames of equal size.
#include "framework/media/ImageResource.h"

#include <optional>

#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"

namespace {
// Cuts one canvas into a grid of equal frames and shows them in other canvases. SetFrame copies a
// frame's pixels into the target, or on a pre-cut sheet selects a ready canvas from frames_;
// ShareFinishedFrame lets views of a per-pixel sheet hold one counted canvas in common. The
// constructors settle the format and the pre-cut choice before they call InitResource, which fixes
// the grid and fills frames_. A change of pixels or grid raises generation_, so that older shared
// frames are no longer matched; sharedMutex_ guards that number and the shared list.
bool useNewSetFrame = false;

// A leading integer ("3", " -2 "); anything else counts as 0.
int ParseCount(const WString& text) {
  WString t = StringUtils::Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  long value = 0;
  bool any = false;
  // The bound on value ends the reading after at most six significant digits, so the result fits
  // an int: "1234567" gives 123456, still far above what GridFits accepts. The first character
  // that is no digit ends it too, so "3x" gives 3.
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && value < 100000) {
    value = value * 10 + (t[i++] - u'0');
    any = true;
  }
  if (!any) return 0;
  return static_cast<int>(negative ? -value : value);
}
}  // namespace

void ImageResource::SetUseNewSetFrame(bool on) { useNewSetFrame = on; }
bool ImageResource::GetUseNewSetFrame() { return useNewSetFrame; }

ImageResource::ImageResource(const WString& file, int columns, int rows, SDL_PixelFormat* format,
                             bool transparency, bool rle)
    : Canvas(file, format), format_(format) {
  SetName(Format(u"%s-%s-%d-%d", u"ImageResource", file, columns, rows));
  if (GetVerbose()) DebugVar2(LogInfo, u"Constructor-1");
  // A per-pixel sheet carries its transparency in each pixel, so the caller's flag is overruled
  // for it.
  transparency_ = format == PerPixelFormat() ? false : transparency;
  SetRLEWanted(rle);
  SDL_Surface* s = GetSurface();
  // SDL takes the RLE flag only together with a colour key or an alpha setting, so whichever the
  // surface already uses is set again with its own value and the flag added.
  if (rle && s) {
    if (s->flags & SDL_SRCCOLORKEY)
      ::SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, s->format->colorkey);
    else
      ::SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, s->format->alpha);
  }
  // Must be set before InitResource, which reads it to decide whether to cut the frames.
  precut_ = useNewSetFrame;
  InitResource(columns, rows);
  if (GetVerbose()) DebugVar2(LogInfo, u"Leaving Constructor-1");
}

ImageResource::ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format,
                             bool allowPrecut)
    : Canvas(columns * frameW, rows * frameH, format), format_(format) {
  SetName(Format(u"%s-%d-%d", u"ImageResource-Blank", columns, rows));
  if (GetVerbose()) DebugVar2(LogInfo, u"Constructor-2");
  transparency_ = format != PerPixelFormat();
  // A caller can keep a blank sheet uncut with allowPrecut even when the setting is on.
  precut_ = useNewSetFrame && allowPrecut;
  InitResource(columns, rows);
  if (GetVerbose()) DebugVar2(LogInfo, u"Leaving Constructor-2");
}

ImageResource::ImageResource(ImageResource& other)
    : Canvas(other.GetW(), other.GetH(), nullptr), format_(nullptr) {
  SetName(Format(u"%s-%d-%d", u"ImageResource-Copied", other.columns_, other.rows_));
  transparency_ = other.transparency_;
  precut_ = useNewSetFrame;
  // The pixels have to arrive before InitResource, because pre-cut frames are copied from this
  // surface there.
  if (GetSurface() && other.GetSurface()) ::SDL_UpperBlit(other.GetSurface(), nullptr, GetSurface(), nullptr);
  InitResource(other.columns_, other.rows_);
}

ImageResource::~ImageResource() {
  if (GetVerbose()) DebugVar2(LogInfo, u"Destructor");
  DeleteFrames();
  shared_.clear();
}

void ImageResource::DeleteFrames() { frames_.clear(); }

// Both sides and the product are limited: 64 x 64 is 4096 frames and fits, 65 x 64 is 4160 and
// does not, though each side alone is allowed.
bool ImageResource::GridFits(int columns, int rows) {
  return columns >= 1 && rows >= 1 && columns <= kMaxGridSide && rows <= kMaxGridSide &&
         static_cast<long long>(columns) * rows <= kMaxFrames;
}

// Sets the grid and everything derived from it, dropping the frames of an earlier grid first. It
// can be called again on a finished sheet; pointers from GetThisFrame are then dead, while shared
// frames stay alive for their holders but are no longer matched.
void ImageResource::InitResource(int columns, int rows) {
  if (GetVerbose()) DebugVar2(LogInfo, u"InitResource");
  DeleteFrames();
  PixelsChanged();
  columns_ = columns;
  rows_ = rows;
  if (!GridFits(columns, rows)) {
    // No frames: a sheet of fewer than one or of too many frames fails.
    if (columns >= 1 && rows >= 1) {
      DebugVar2(LogError, u"ImageResource: a grid of %d x %d frames is refused", columns, rows);
    }
    // With no frames and no held surface, SetFrame, GetNewFrame and ShareFinishedFrame all refuse,
    // so the refused values left in columns_ and rows_ are not used for cutting.
    frameCount_ = 0;
    SetHoldsSurface(false);
    return;
  }
  frameCount_ = columns * rows;
  // Whole-number division: a sheet 100 pixels wide with 3 columns has frames of 33, and its last
  // pixel column belongs to no frame.
  frameW_ = GetW() / columns;
  frameH_ = GetH() / rows;
  frameDst_ = SDL_Rect{0, 0, static_cast<Uint16>(frameW_), static_cast<Uint16>(frameH_)};
  SetSize(Format(u"%d, %d", frameW_, frameH_));
  // For a single frame GetNewFrame may return the sheet itself, which frames_ would then own and
  // delete. This also stays off if the sheet is later given a larger grid.
  if (frameCount_ == 1) precut_ = false;
  if (precut_ && HoldsSurface()) {
    // More than one frame: each is a canvas of its own, never the sheet.
    frames_.resize(static_cast<size_t>(frameCount_));
    // Frames lie row by row, at column + row * columns. The cut goes through CopyFrameInto and not
    // SetFrame: frames_ already has its size, so IsPrecut is true here and SetFrame would select a
    // still empty entry instead of copying pixels.
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r)
        frames_[static_cast<size_t>(c + r * columns)].reset(
            GetNewFrame(c, r, kCutCopyInto, false, false, 255));
  }
}

// Leaves the frame's place on the sheet in frameSrc_: with frames of 32 x 16, column 2, row 1
// starts at 64, 16. The range is not checked, and the next call overwrites the result, so it is
// called right before each copy.
void ImageResource::FrameSource(int column, int row) {
  frameSrc_ = SDL_Rect{static_cast<Sint16>(column * frameW_), static_cast<Sint16>(row * frameH_),
                       static_cast<Uint16>(frameW_), static_cast<Uint16>(frameH_)};
}

Canvas* ImageResource::GetNewFrame(int column, int row, int mode, bool mirrorH, bool mirrorV,
                                   int perPixelAlpha) {
  if (GetVerbose()) DebugVar2(LogInfo, u"GetNewFrame column = %d, row = %d", column, row);
  if (!HoldsSurface() || !GetSurface()) return nullptr;
  if (frameCount_ == 1 && !IsPerPixelFormat()) return this;
  Canvas* frame;
  if (IsPerPixelFormat()) {
    // Uses the format of the loaded surface, since format_ is only a marker for a per-pixel sheet.
    frame = new Canvas(frameW_, frameH_, GetSurface()->format);
    frame->SetName(u"miniCanvas");
  } else {
    frame = Canvas::CreateRGBCompatible(0, frameW_, frameH_);
  }
  SDL_Surface* s = GetSurface();
  // A frame cut from an RLE-encoded sheet takes over the sheet's colour key, so the same colour
  // stays see-through in it.
  if (frame->GetSurface() && (s->flags & SDL_RLEACCELOK)) {
    Uint32 flags = SDL_RLEACCEL | ((s->flags & SDL_SRCCOLORKEY) ? SDL_SRCCOLORKEY : 0);
    ::SDL_SetColorKey(frame->GetSurface(), flags, s->format->colorkey);
  }
  switch (mode) {
    case kCutCopyInto:
      CopyFrameInto(frame, column, row);
      break;
    case kCutCopyMirror:
      FrameSource(column, row);
      // The alpha has to be set before the copy, because the copy is what scales the pixels by it.
      frame->SetPerPixelAlpha(perPixelAlpha);
      CopyFrame(&frameSrc_, frame, mirrorH, mirrorV);
      break;
    // The mirror flags and perPixelAlpha count only for kCutCopyMirror. On a pre-cut sheet this
    // way selects the ready frame in the new canvas and copies no pixels.
    default: SetFrame(frame, column, row, false, false); break;
  }
  return frame;
}

// Copies one frame to the target's top left corner. Unlike SetFrame it neither corrects column and
// row nor looks at frames_, which is why InitResource can use it while filling them.
bool ImageResource::CopyFrameInto(Canvas* target, int& column, int& row) {
  if (!target || !target->GetSurface() || !GetSurface()) return false;
  FrameSource(column, row);
  if (IsPerPixelFormat()) return CopyFrame(&frameSrc_, target, false, false);
  // SDL writes the clipped rectangle back into the destination it is given, so a copy protects
  // frameDst_ for later blits.
  SDL_Rect dst = frameDst_;
  return ::SDL_UpperBlit(GetSurface(), &frameSrc_, target->GetSurface(), &dst) == 0;
}

// Corrects column and row in the caller's variables, then selects the pre-cut frame or copies the
// pixels. Plain frames go through an SDL blit; per-pixel or mirrored ones need CopyFrame.
bool ImageResource::SetFrame(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV) {
  if (GetVerbose())
    DebugVar2(LogInfo, u"SetFrame canvas = %d, column = %d, row = %d %d", target, column, row,
              IsPerPixelFormat() ? 1 : 0);
  // An unmirrored one-frame sheet is already the whole picture, so there is nothing to cut: the
  // target stays untouched and the position goes back to 0, 0.
  if (!HoldsSurface() || !GetSurface() || !target ||
      (frameCount_ == 1 && !IsPerPixelFormat() && !mirrorH && !mirrorV)) {
    column = row = 0;
    return false;
  }
  if (column < 0 || column >= columns_) {
    if (GetVerbose()) {
      DebugVar2(LogTrace, u"ImageResource::SetFrame Column Out of Range %d", column);
      DebugVar2(LogTrace, u"ImageResource::SetFrame MaxColumns");
    }
    column = 0;
  }
  if (row < 0 || row >= rows_) {
    if (GetVerbose()) {
      DebugVar2(LogTrace, u"ImageResource::SetFrame Row Out of Range %d", row);
      DebugVar2(LogTrace, u"ImageResource::SetFrame MaxRows %d", rows_);
    }
    row = 0;
  }
  if (IsPrecut()) {
    // The target only points at the frame, which the sheet goes on owning, so the sheet must
    // outlive that use.
    target->SetSelectedPrecutFrame(frames_[static_cast<size_t>(column + row * columns_)].get());
    return true;
  }
  if (target == this) return false;  // a sheet cannot be cut into itself
  FrameSource(column, row);
  if (IsPerPixelFormat() || mirrorH || mirrorV) {
    CopyFrame(&frameSrc_, target, mirrorH, mirrorV);
  } else if (target->GetSurface()) {
    SDL_Rect dst = frameDst_;
    ::SDL_UpperBlit(GetSurface(), &frameSrc_, target->GetSurface(), &dst);
  }
  return true;
}

// Walks row by row. In a grid of 4 x 2, forward from (3, 0) gives (0, 1) and from (3, 1) gives (0,
// 0); back from (0, 0) gives (3, 1).
bool ImageResource::StepFrame(int& column, int& row, bool forward) const {
  if (frameCount_ <= 1) return false;
  if (forward) {
    if (++column >= columns_) {
      column = 0;
      if (++row >= rows_) row = 0;
    }
  } else if (--column < 0) {
    column = columns_ - 1;
    if (--row < 0) row = rows_ - 1;
  }
  return true;
}

// A value out of range goes to 0, not to the nearest edge: column 7 of 4 becomes 0, not 3.
void ImageResource::ClampFrame(int& column, int& row) const {
  if (column < 0 || column >= columns_) column = 0;
  if (row < 0 || row >= rows_) row = 0;
}

// The new position is written to the caller's variables, so repeated calls run through the whole
// sheet. With one frame or none the target is not touched.
bool ImageResource::NextFrame(Canvas* target, int& column, int& row) {
  if (GetVerbose())
    DebugVar2(LogInfo, u"NextFrame canvas = %d, column = %d, row = %d", target, column, row);
  if (!StepFrame(column, row, true)) return false;
  return SetFrame(target, column, row, false, false);
}

bool ImageResource::PrevFrame(Canvas* target, int& column, int& row) {
  if (GetVerbose())
    DebugVar2(LogInfo, u"PrevFrame canvas = %d, column = %d, row = %d", target, column, row);
  if (!StepFrame(column, row, false)) return false;
  return SetFrame(target, column, row, false, false);
}

// Outdated entries stay in shared_ because views still show their canvases; they leave as their
// holders do. The mutex is not recursive, so this must not be called while it is held.
void ImageResource::PixelsChanged() {
  std::lock_guard<std::mutex> lock(sharedMutex_);
  ++generation_;
}

// Runs with sharedMutex_ held by ShareFinishedFrame. It must give the same picture as GetNewFrame
// with kCutCopyMirror followed by SetAlpha, since both kinds of entry are matched alike.
void ImageResource::Finish(Canvas* frame, int column, int row, bool mirrorH, bool mirrorV,
                           int alpha) {
  // As a view's own copy is finished: the scale reaches the pixels through
  // the copy, and the picture blends by the same alpha.
  FrameSource(column, row);
  frame->SetPerPixelAlpha(alpha);
  CopyFrame(&frameSrc_, frame, mirrorH, mirrorV);
  frame->SetAlpha(alpha);
}

// Looks for the caller's entry and for one that matches the request, then keeps, joins, reworks or
// adds. Say two views hold one frame at alpha 255. The first asks for 128: a new entry is added
// and the old count falls to 1. The second asks for 128 too: it joins the new entry, and the old
// one reaches 0 and is erased.
Canvas* ImageResource::ShareFinishedFrame(Canvas* held, int column, int row, bool mirrorH,
                                          bool mirrorV, int alpha) {
  if (!HoldsSurface() || !GetSurface() || !IsPerPixelFormat()) return nullptr;
  // Corrected before the search, so that an out-of-range request matches the entry of the frame it
  // really shows.
  ClampFrame(column, row);
  std::lock_guard<std::mutex> lock(sharedMutex_);
  Shared* mine = nullptr;
  Shared* same = nullptr;
  for (Shared& s : shared_) {
    if (held != nullptr && s.frame.get() == held) mine = &s;
    if (s.generation == generation_ && s.column == column && s.row == row && s.alpha == alpha &&
        s.mirrorH == mirrorH && s.mirrorV == mirrorV)
      same = &s;
  }
  if (same != nullptr && same == mine) return held;
  if (same != nullptr) {
    ++same->holders;
    // Read before the erase below, which shifts later entries and may leave same pointing at the
    // wrong one. The canvas itself does not move.
    Canvas* frame = same->frame.get();
    if (mine != nullptr && --mine->holders == 0)
      shared_.erase(shared_.begin() + (mine - shared_.data()));
    return frame;
  }
  if (mine != nullptr && mine->holders == 1) {
    // Nobody else shows it: the caller's frame becomes the new one.
    Finish(mine->frame.get(), column, row, mirrorH, mirrorV, alpha);
    mine->column = column;
    mine->row = row;
    mine->alpha = alpha;
    mine->mirrorH = mirrorH;
    mine->mirrorV = mirrorV;
    // The reworked frame shows the current pixels, so other views may match it again.
    mine->generation = generation_;
    return held;
  }
  // A per-pixel sheet's frame is always a canvas of its own.
  std::unique_ptr<Canvas> frame(GetNewFrame(column, row, kCutCopyMirror, mirrorH, mirrorV, alpha));
  // The caller's count has not been touched yet, so on failure it still rightly holds its old
  // frame.
  if (frame == nullptr || !frame->GetSurface()) return mine != nullptr ? held : nullptr;
  frame->SetAlpha(alpha);
  // At least one other holder remains, as a count of 1 was handled above, so nothing is erased.
  // This has to come before push_back, which may move the entries and leave mine dangling.
  if (mine != nullptr) --mine->holders;
  Canvas* shown = frame.get();
  shared_.push_back(Shared{std::move(frame), column, row, alpha, mirrorH, mirrorV, generation_, 1});
  return shown;
}

// Gives up one hold; the last one deletes the canvas. A canvas that is not in the list is ignored.
void ImageResource::ReleaseFinishedFrame(Canvas* held) {
  if (held == nullptr) return;
  std::lock_guard<std::mutex> lock(sharedMutex_);
  for (size_t i = 0; i < shared_.size(); ++i) {
    if (shared_[i].frame.get() != held) continue;
    if (--shared_[i].holders == 0) shared_.erase(shared_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

int ImageResource::SharedFrameCount() const {
  std::lock_guard<std::mutex> lock(sharedMutex_);
  return static_cast<int>(shared_.size());
}

Canvas* ImageResource::GetThisFrame(int& column, int& row) {
  if (!IsPrecut()) return nullptr;
  ClampFrame(column, row);
  return frames_[static_cast<size_t>(column + row * columns_)].get();
}

// Reaches the pre-cut frames only; on a sheet without them it does nothing.
void ImageResource::SetAllTransparency(bool transparent, bool rle) {
  for (const std::unique_ptr<Canvas>& c : frames_)
    if (c) c->UseTransparency(transparent, rle);
}

void ImageResource::SetAllTransparency(Color& color, bool rle) {
  for (const std::unique_ptr<Canvas>& c : frames_)
    if (c) c->SetColorKey(color, rle);
}

void ImageResource::CopyIntoGrid(int column, int row, Image* image, int x, int y) {
  if (!image || !image->GetCanvas() || column < 0 || column >= columns_ || row < 0 || row >= rows_)
    return;
  PixelsChanged();
  Fr::Rectangle& src = image->SrcRect();
  // A picture that would run over the right or bottom edge of its cell is dropped whole, not
  // clipped: at x 4 in a frame 32 wide, a source 30 wide exceeds the 28 left.
  if (frameW_ - x < src.GetW() || frameH_ - y < src.GetH()) return;
  if (IsPrecut()) {
    Canvas* frame = frames_[static_cast<size_t>(column + row * columns_)].get();
    if (!frame) return;
    Fr::Rectangle dst(x, y, src.GetW(), src.GetH());
    frame->Blit(dst, *image->GetCanvas(), src);
  } else {
    // Without pre-cut frames the place is counted from the sheet's corner: cell (2, 1) of 32 x 16
    // frames with x 4, y 2 is 68, 18.
    Fr::Rectangle dst(column * frameW_ + x, row * frameH_ + y, src.GetW(), src.GetH());
    Blit(dst, *image->GetCanvas(), src);
  }
}

// Places the picture in sheet coordinates without regard to the grid, so it may span several
// frames.
void ImageResource::BlitInto(Image* image, int x, int y) {
  if (!image || !image->GetCanvas()) return;
  PixelsChanged();
  int w = image->GetCanvas()->GetW(), h = image->GetCanvas()->GetH();
  if (GetVerbose()) {
    if (x + w > GetW())
      DebugVar2(LogError,
                u"BlitInto: the picture reaches x %d, past the sheet's width %d; it is cut there",
                x + w, GetW());
    if (y + h > GetH())
      DebugVar2(LogError,
                u"BlitInto: the picture reaches y %d, past the sheet's height %d; it is cut there",
                y + h, GetH());
  }
  Blit(*image->GetCanvas(), x, y);
}

// Splits at the commas, checks the grid, then reads the option words: "a.bmp, 4, 2, rle" gives 4
// columns, 2 rows and RLE. Missing counts are 1.
std::unique_ptr<ImageResource> ImageResource::FromDeclaration(const WString& value,
                                                              bool standIn) {
  if (value.empty() || value == u"DoesNotExist") return nullptr;
  std::vector<WString> parts;
  size_t start = 0;
  while (true) {
    size_t comma = value.find(u',', start);
    parts.push_back(value.substr(start, comma == WString::npos ? WString::npos : comma - start));
    if (comma == WString::npos) break;
    start = comma + 1;
  }
  WString file = parts[0];
  int columns = parts.size() > 1 ? ParseCount(parts[1]) : 1;
  int rows = parts.size() > 2 ? ParseCount(parts[2]) : 1;
  // Only grids that are too large stop here. A count below 1 goes on to the constructor, where
  // InitResource leaves the sheet without frames or surface.
  if ((columns >= 1 && rows >= 1) && !GridFits(columns, rows)) {
    // Refused before the picture is even read.
    Debug log(u"ImageResource");
    log.DebugVar2(LogError, u"ImageResource: the declaration %s asks for %d x %d frames - refused",
                  value, columns, rows);
    return nullptr;
  }
  SDL_PixelFormat* format = nullptr;
  bool transparency = true, rle = false;
  // Counts and unknown words match nothing here and are passed over.
  for (size_t i = 1; i < parts.size(); ++i) {
    WString word = StringUtils::Trim(parts[i]);
    if (word == u"perpixel") format = PerPixelFormat();
    if (word == u"opaque") transparency = false;
    if (word == u"rle") rle = true;
  }
  // The constructor loads the picture, so the scope has to live until the sheet is built; it ends
  // as the function returns.
  std::optional<imagehooks::StandInScope> scope;
  if (standIn) scope.emplace(columns, rows);
  return std::make_unique<ImageResource>(file, columns, rows, format, transparency, rle);
}
