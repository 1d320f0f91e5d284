// The named steps of the image member's long operations, for its two source files only.
#ifndef FRAMEWORK_CAST_CASTMEMBERIMAGESTEPS_H
#define FRAMEWORK_CAST_CASTMEMBERIMAGESTEPS_H

#include <memory>

#include "framework/cast/CastMemberImage.h"

// Each step works on the member it is given (main thread only, as the member).
struct CastMemberImage::Steps {
  // --- the picture (CastMemberImage.cpp) -------------------------------------------
  // Shows the view in place of the member's (with keep, the member's own
  // view stays) and updates the size, the scaled picture and the name.
  static void ShowImage(CastMemberImage& self, std::unique_ptr<Image> view, bool keep);
  // The frame loop's part of a frame: once its wait has passed, the next
  // frame (of the sequence, when there is one); the loop stops when its
  // count runs out.
  static void LoopStep(CastMemberImage& self);
  // The picture with its rows narrowed by the skew, centred (bold: each
  // row twice), cut to the manager's width.
  static void PaintSkewed(CastMemberImage& self, SDL_Surface* src, const SDL_Rect& srcRect,
                          SDL_Surface* dst, const SDL_Rect& dstRect);

  // --- the value readers (CastMemberImageAnimation.cpp) ----------------------------
  // The section the value readers take key from: section when it holds the
  // key, else the fallback; null without a configuration or when the chosen
  // section is empty. Points at one of the two arguments.
  static const WString* KeySection(CastMemberImage& self, const WString& section,
                                   const WString& fallbackSection, const WString& key);
  // "ShadowDist" of the initial section: each offset within
  // kMaxShadowDistance either way; one beyond is brought to it, with an
  // error line naming the file, the section and both values.
  static FrPoint ReadShadowDistance(CastMemberImage& self, const WString& section,
                                    const WString& fallbackSection);
  // The reader's trace line for a found value, written out as text.
  static void TraceValue(CastMemberImage& self, const WString& section, const WString& key,
                         const WString& value);

  // --- the steps of InitAnimation, in the order it takes them ----------------------
  // Each reads its keys from the initial section first, else from fb ("Init"
  // for a variant, empty for none); the order of the reads is the trace's order.

  // "Frame" and "Row" of a member with an image; the sheet layout of an
  // "ImageFile" too.
  struct InitSheet {
    int frame = 0, row = 0;
    int frames = 1, rows = 1, perPixel = 0, transparency = 1;  // "ImageFile" only
  };
  // "Move", "MoveRel", "Alpha", the scale ("Scale" overrides "ScaleX" and
  // "ScaleY"), "Rotation" and "Priority", as read; applied once the image is set.
  struct InitPlacement {
    FrPoint move, moveRel;
    int alpha = 255;
    double scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
    int priority = 1;
  };
  // "Break", "BreakAllStates", "Trace"; then the defines of "Init".
  static void ReadInitDebugging(CastMemberImage& self, const WString& first, const WString& fb);
  // "Name", "Number", "FirstState", "Show" (shown or hidden at once).
  static void ReadInitIdentity(CastMemberImage& self, const WString& first, const WString& fb);
  // "Image", else "ImageFile" (then _imageIsFile); empty for a text member.
  static WString ReadInitImageName(CastMemberImage& self, const WString& first, const WString& fb);
  // The font registered for the section, else for the fallback; null for none.
  static void ReadInitRegisteredFont(CastMemberImage& self, const WString& first,
                                     const WString& fb);
  // A member without an image: its text, font, colours, shadow and
  // justification, made its picture at once.
  static void ReadInitText(CastMemberImage& self, const WString& first, const WString& fb);
  static InitSheet ReadInitSheet(CastMemberImage& self, const WString& first, const WString& fb);
  static InitPlacement ReadInitPlacement(CastMemberImage& self, const WString& first,
                                         const WString& fb);
  // The image of a member with one: a cached image by key, or a sheet file
  // of the member's own that replaces the one it held.
  static void SetInitImage(CastMemberImage& self, const WString& image, const InitSheet& sheet);
  static void ApplyInitPlacement(CastMemberImage& self, const InitPlacement& placement);
};

#endif  // FRAMEWORK_CAST_CASTMEMBERIMAGESTEPS_H
