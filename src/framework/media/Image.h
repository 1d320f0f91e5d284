// A frame view: one frame of a sprite sheet, or a whole plain canvas, with mirroring and alpha.
#ifndef FRAMEWORK_MEDIA_IMAGE_H
#define FRAMEWORK_MEDIA_IMAGE_H

#include <SDL.h>

#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Canvas;
class ImageResource;

// Ownership: the view owns what it holds in its unique pointers: the canvas
// it cut or copied for itself (a frame, a mirrored or alpha-scaled copy) or
// was handed (Image(std::unique_ptr<Canvas>)), and the sheet it loaded for
// itself from a file or was handed (Image(std::unique_ptr<ImageResource>,
// ...)). Everything else it shows is borrowed: a caller's canvas or sheet
// (the image cache's included), the sheet itself, a pre-cut frame of it, or a
// finished frame the sheet shares between its views (ShareFinishedFrames),
// which the view gives back. A view that loaded a one-frame per-pixel
// picture for itself shows that sheet as its canvas and copies it only when
// its alpha or mirroring first changes it. A view without canvas draws
// nothing and its frame operations return false. Built on any thread; drawn
// on the main thread.
class Image : public Debug {
 public:
  // A private one-frame sheet from a file (deleted with the view).
  Image(const WString& file, SDL_PixelFormat* format);
  // The image cache's sheet for key (borrowed; null when none is cached).
  explicit Image(const WString& key);
  // A view on a caller's sheet (borrowed), at (column, row).
  Image(ImageResource* sheet, int column, int row, bool noPrecut = false);
  // A view that owns its sheet: deleted with the view.
  Image(std::unique_ptr<ImageResource> sheet, int column, int row, bool noPrecut = false);
  // A second view on the other's sheet at its frame (the sheet stays the
  // other's).
  explicit Image(Image* other);
  // A view over a caller's canvas (borrowed).
  explicit Image(Canvas* canvas);
  Image(Canvas* canvas, const Fr::Rectangle& rect);
  // A view over a canvas of its own (deleted with the view).
  explicit Image(std::unique_ptr<Canvas> canvas);
  ~Image() override;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  virtual void Init(ImageResource* sheet, int column, int row);

  bool SetFrame(int column, int row);
  bool ResetFrame() { return SetFrame(column_, row_); }
  bool NextFrame();
  bool PrevFrame();
  void MirrorHorizontal(bool on);
  void MirrorVertical(bool on);
  bool IsMirroredHorizontal() const { return mirrorH_; }
  bool IsMirroredVertical() const { return mirrorV_; }
  bool IsCurrentFrame(int column, int row) const { return column == column_ && row == row_; }
  int GetFrame() const { return column_; }
  int GetRow() const { return row_; }
  int GetNumFrames() const;
  int GetNumRows() const;
  int GetFrameW() const;
  int GetFrameH() const;
  void SetFrames(int columns, int rows);
  void FinalizeCanvas();

  bool Blit(Canvas* target, int x, int y);
  bool RawBlit(Canvas* target, int x, int y);
  bool Blit(SDL_Surface* target, int x, int y);
  bool RawBlit(SDL_Surface* target, int x, int y);
  bool BlitInto(Image* source, int x, int y);

  void UseTransparency(bool transparent, bool rle);
  void UseTransparency(Color& color, bool rle);
  void SetAlpha(int alpha);
  int GetAlpha() const { return alpha_; }
  bool GetUseRLE() const { return useRLE_; }

  // On: the view of a per-pixel sheet shows the finished frames (mirrored,
  // alpha-scaled, or plain copies) that the sheet shares between its views
  // (ImageResource::ShareFinishedFrame) instead of cutting its own, so views
  // showing the same frame at the same alpha make it once; the pixels are
  // the same. Only for a view whose canvas nobody draws into or hangs a drop
  // shadow on: a shared frame is every sharer's. BlitInto and a colour key
  // give the view its own copy again, as turning it off does.
  void ShareFinishedFrames(bool on);
  bool SharesFinishedFrame() const { return shared_; }

  Canvas* GetCanvas() const { return canvas_; }
  // Shows a caller's canvas (borrowed); a canvas the view owns stays with it
  // until the view goes or shows a new frame of its own.
  void SetCanvas(Canvas* canvas);
  Fr::Rectangle& SrcRect() { return srcRect_; }
  Fr::Rectangle* GetSrcRect() { return &srcRect_; }
  int GetW() const { return srcRect_.GetW(); }
  int GetH() const { return srcRect_.GetH(); }
  int GetSurfaceW() const;
  int GetSurfaceH() const;
  ImageResource* GetImageResource() const { return sheet_; }
  bool IsPrecut() const { return precut_; }
  // A pre-cut view shows its own finished (mirrored or alpha-scaled) copy.
  bool HoldsOwnCopy() const { return precut_ && sheet_ != nullptr && ownCanvas_ != nullptr; }

 private:
  // The canvas is the view's own one-frame per-pixel sheet, uncopied.
  bool SharesOwnSheet() const;
  // Gives the view a copy of that sheet as its canvas; false when none is made.
  bool Unshare();
  // Sharing is on and the sheet shares frames.
  bool CanShare() const;
  // Shows the current frame, mirrors and alpha from the sheet's shared frames
  // (a pre-cut frame itself when it needs no finishing); false, the canvas
  // kept, when none is given.
  bool ShowShared();
  // Replaces a shared frame by an own finished copy; false when none is made.
  bool TakeOwnFrame();
  // Shows a frame the sheet cut for the view, which owns it unless it is
  // the sheet itself (what a one-frame sheet gives); the view's earlier own
  // canvas goes.
  void ShowCut(Canvas* frame);
  void ReleaseCanvas();

  // The canvas shown: ownCanvas_, or a borrowed one (see the class comment).
  Canvas* canvas_ = nullptr;
  std::unique_ptr<Canvas> ownCanvas_;
  Fr::Rectangle srcRect_;
  Fr::Rectangle dstRect_;
  // The sheet shown: ownSheet_, or a borrowed one.
  ImageResource* sheet_ = nullptr;
  std::unique_ptr<ImageResource> ownSheet_;
  // The one-frame sheet this view loaded for itself from a file (held in
  // ownSheet_): shown uncopied until the view changes it.
  ImageResource* privateSheet_ = nullptr;
  int column_ = 0;
  int row_ = 0;
  int alpha_ = 255;
  bool useRLE_ = false;
  bool mirrorH_ = false;
  bool mirrorV_ = false;
  bool precut_ = false;
  bool shareFinished_ = false;
  // The canvas is a finished frame borrowed from the sheet's shared ones.
  bool shared_ = false;
};

// A small owning list of views.
class ImageSet : public Debug {
 public:
  ImageSet() : Debug(u"Image Set") {}
  ~ImageSet() override;
  // The list keeps the view (deleted with the list); null is listed too.
  void AddImage(std::unique_ptr<Image> image);
  bool HasImage(Image* image) const { return FindImage(image) >= 0; }
  int FindImage(Image* image) const;
  // Takes the view out and hands it back (null when it is not listed).
  std::unique_ptr<Image> RemoveImage(Image* image);
  // Null for an index outside the list.
  Image* GetImage(int index) const;
  int Count() const { return static_cast<int>(images_.size()); }

 private:
  std::vector<std::unique_ptr<Image>> images_;
};

#endif  // FRAMEWORK_MEDIA_IMAGE_H
