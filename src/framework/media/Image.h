// A frame view: one frame of a sprite sheet, or a whole plain canvas, with mirroring and alpha.
#ifndef FRAMEWORK_MEDIA_IMAGE_H
#define FRAMEWORK_MEDIA_IMAGE_H

#include <SDL.h>

#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Canvas;
class ImageResource;

// Ownership: the view deletes its canvas when it owns it (cut for it, or
// ForceCanvasDelete), is not in pre-cut mode, or holds its own finished
// (mirrored or alpha-scaled) copy - never when the canvas is the sheet
// itself or a caller's canvas. A view that loaded a one-frame per-pixel
// picture for itself shows that sheet as its canvas and copies it only when
// its alpha or mirroring first changes it. A view that shares finished frames
// (ShareFinishedFrames) borrows them from its sheet and gives them back. It
// deletes its sheet only when the sheet allows image delete and the view is
// not a cast-member copy. A view without canvas draws nothing and its frame
// operations return false. Built on any thread; drawn on the main thread.
class Image : public Debug {
 public:
  // A private one-frame sheet from a file (deleted with the view).
  Image(const WString& file, SDL_PixelFormat* format);
  // The image cache's sheet for key; allowDelete lets the view delete it.
  Image(const WString& key, bool allowDelete);
  Image(ImageResource* sheet, int column, int row, bool allowDelete = false,
        bool noPrecut = false);
  // A second view on the other's sheet at its frame.
  explicit Image(Image* other);
  // A view over a caller's canvas (borrowed).
  explicit Image(Canvas* canvas);
  Image(Canvas* canvas, const Fr::Rectangle& rect);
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
  void SetCanvas(Canvas* canvas);
  Fr::Rectangle& SrcRect() { return srcRect_; }
  Fr::Rectangle* GetSrcRect() { return &srcRect_; }
  int GetW() const { return srcRect_.GetW(); }
  int GetH() const { return srcRect_.GetH(); }
  int GetSurfaceW() const;
  int GetSurfaceH() const;
  ImageResource* GetImageResource() const { return sheet_; }
  void ForceCanvasDelete() { ownsCanvas_ = true; }
  void MarkAsCastMemberCopy() { castMemberCopy_ = true; }
  bool IsPrecut() const { return precut_; }
  bool HoldsOwnCopy() const { return ownFinishedCopy_; }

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
  void ReleaseCanvas();
  bool CanvasIsDeletable() const;
  void SetCanvasFromSheet();

  Canvas* canvas_ = nullptr;
  Fr::Rectangle srcRect_;
  Fr::Rectangle dstRect_;
  ImageResource* sheet_ = nullptr;
  // The sheet this view loaded for itself from a file (deleted with it).
  ImageResource* ownSheet_ = nullptr;
  int column_ = 0;
  int row_ = 0;
  int alpha_ = 255;
  bool useRLE_ = false;
  bool castMemberCopy_ = false;
  bool mirrorH_ = false;
  bool mirrorV_ = false;
  bool precut_ = false;
  bool ownFinishedCopy_ = false;
  bool ownsCanvas_ = false;
  bool shareFinished_ = false;
  // The canvas is a finished frame borrowed from the sheet's shared ones.
  bool shared_ = false;
};

// A small owning list of views.
class ImageSet : public Debug {
 public:
  ImageSet() : Debug(u"Image Set") {}
  ~ImageSet() override;
  void AddImage(Image* image) { images_.push_back(image); }
  bool HasImage(Image* image) const { return FindImage(image) >= 0; }
  int FindImage(Image* image) const;
  // Takes the first occurrence out without deleting it.
  void RemoveImage(Image* image);
  // Null for an index outside the list.
  Image* GetImage(int index) const;
  int Count() const { return static_cast<int>(images_.size()); }

 private:
  std::vector<Image*> images_;
};

#endif  // FRAMEWORK_MEDIA_IMAGE_H
