// A sprite sheet: a canvas cut into columns x rows frames of equal size.
#ifndef FRAMEWORK_MEDIA_IMAGERESOURCE_H
#define FRAMEWORK_MEDIA_IMAGERESOURCE_H

#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "framework/media/Canvas.h"

class Image;

// The sheet owns its pre-cut frame canvases (pre-cut mode, the
// "usenewsetframe" setting), the finished frames it shares between views
// (below) and, as a canvas, its surface; whoever made it owns the sheet (a
// view it is handed to, the image cache, a member). A sheet that
// loaded nothing, or has fewer than 1 column or row, holds no surface
// (HoldsSurface false) and refuses to cut frames. Built on any thread, drawn
// on the main thread after its loader handed it over.
class ImageResource : public Canvas {
 public:
  ImageResource(const WString& file, int columns, int rows, SDL_PixelFormat* format,
                bool transparency, bool rle);
  // A blank sheet of columns * frameW by rows * frameH.
  ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format,
                bool allowPrecut);
  // A copy in the default pixel format with the other's grid.
  explicit ImageResource(ImageResource& other);
  ~ImageResource() override;

  void InitResource(int columns, int rows);
  // How GetNewFrame cuts a frame.
  enum FrameCut {
    kCutSetFrame = 0,    // through SetFrame
    kCutCopyInto = 1,    // through CopyFrameInto
    kCutCopyMirror = 2,  // through a possibly mirrored, alpha-scaled CopyFrame
  };
  // A new frame canvas that the caller owns, or null; for a one-frame sheet
  // that is not per-pixel the sheet itself (never delete it). mode is a
  // FrameCut.
  Canvas* GetNewFrame(int column, int row, int mode, bool mirrorH, bool mirrorV,
                      int perPixelAlpha);
  // Shows (column, row) in target; out-of-range values become 0.
  bool SetFrame(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV);
  bool NextFrame(Canvas* target, int& column, int& row);
  bool PrevFrame(Canvas* target, int& column, int& row);
  bool CopyFrameInto(Canvas* target, int& column, int& row);

  bool HasTransparency() const { return transparency_; }
  bool IsPerPixelFormat() const { return format_ == PerPixelFormat(); }
  bool IsPrecut() const { return precut_ && !frames_.empty(); }
  int GetMyW() const { return frameW_; }
  int GetMyH() const { return frameH_; }
  int GetNumFrames() const { return columns_; }
  int GetNumRows() const { return rows_; }
  int GetFrameCount() const { return frameCount_; }
  // The pre-cut canvas of a frame (out-of-range values become 0); null
  // without pre-cut frames.
  Canvas* GetThisFrame(int& column, int& row);
  // Moves (column, row) one frame on (forward) or back through the grid,
  // wrapping at its ends; false, unchanged, for a sheet of one frame or none.
  bool StepFrame(int& column, int& row, bool forward) const;
  // Out-of-range values become 0.
  void ClampFrame(int& column, int& row) const;

  // Finished frames shared by the views of a per-pixel sheet: the frame
  // (column, row), mirrored as asked, its pixels' alpha scaled by alpha
  // (what a view's own copy would hold), made once for every view that shows
  // the same at the same time. held is the shared frame the caller holds (or
  // null); it is given up for the one returned, which the caller holds until
  // it asks again or calls ReleaseFinishedFrame. A frame held by the caller
  // alone is finished again in place. A sheet that holds no surface or is not
  // per-pixel gives null; when no new frame can be made, held (still held) or
  // null. The sheet deletes what is still held when it goes: a view never
  // outlives its sheet. Frames finished before the sheet's own pixels or grid
  // changed (InitResource, CopyIntoGrid, BlitInto) are not handed to others
  // again. Any thread.
  Canvas* ShareFinishedFrame(Canvas* held, int column, int row, bool mirrorH, bool mirrorV,
                             int alpha);
  void ReleaseFinishedFrame(Canvas* held);
  // Finished frames in existence (held by some view); for tests.
  int SharedFrameCount() const;
  void SetAllTransparency(bool transparent, bool rle);
  void SetAllTransparency(Color& color, bool rle);
  void CopyIntoGrid(int column, int row, Image* image, int x, int y);
  void BlitInto(Image* image, int x, int y);

  // The "usenewsetframe" game setting: sheets made afterwards pre-cut their
  // frames. Set at start-up.
  static void SetUseNewSetFrame(bool on);
  static bool GetUseNewSetFrame();

  // The largest grid a sheet may be cut into: at most kMaxGridSide columns
  // and rows and kMaxFrames frames in all. A larger one is refused (logged,
  // no frames, no surface) before any frame is made.
  static constexpr int kMaxGridSide = 4096;
  static constexpr int kMaxFrames = 4096;
  static bool GridFits(int columns, int rows);

  // A sheet from one declaration of the image list: file [, columns [, rows]]
  // followed by any of "perpixel", "opaque", "rle". "DoesNotExist", an empty
  // value and a grid above the limits (logged, the picture not read) give
  // null. With standIn a picture that cannot be loaded is the missing-file
  // picture in each frame (imagehooks::StandInScope of the grid).
  static std::unique_ptr<ImageResource> FromDeclaration(const WString& value,
                                                        bool standIn = false);

 private:
  void FrameSource(int column, int row);
  void DeleteFrames();
  // The shared frames finished so far are not handed out again.
  void PixelsChanged();
  // Finishes frame anew as (column, row, mirrors, alpha) from the sheet.
  void Finish(Canvas* frame, int column, int row, bool mirrorH, bool mirrorV, int alpha);

  struct Shared {
    std::unique_ptr<Canvas> frame;
    int column, row, alpha;
    bool mirrorH, mirrorV;
    unsigned generation;
    int holders;
  };
  std::vector<Shared> shared_;
  // The sheet's pixels and grid as the shared frames were finished from.
  unsigned generation_ = 0;
  mutable std::mutex sharedMutex_;

  int frameCount_ = 0;
  bool transparency_ = true;
  bool precut_ = false;
  int frameW_ = 0;
  int frameH_ = 0;
  // The format asked for (PerPixelFormat() is a marker, not a format).
  SDL_PixelFormat* format_ = nullptr;
  SDL_Rect frameDst_{0, 0, 0, 0};
  SDL_Rect frameSrc_{0, 0, 0, 0};
  std::vector<std::unique_ptr<Canvas>> frames_;
  int rows_ = 0;
  int columns_ = 0;
};

#endif  // FRAMEWORK_MEDIA_IMAGERESOURCE_H
