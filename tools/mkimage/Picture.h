// The picture tool's RGBA picture: pixels, PNG writing, scaling and drawing one picture onto another.
#ifndef TOOLS_MKIMAGE_PICTURE_H
#define TOOLS_MKIMAGE_PICTURE_H

#include <string>
#include <vector>

namespace mkimage {

// Straight (not premultiplied) RGBA, row by row, top row first. A sheet
// of looks side by side (or in rows) says how many it holds: columns x rows
// of equal frames, written into the PNG as its "Frames" text ("4x1"), so
// that a picture list can be checked against what was made.
struct Picture {
  int w, h;
  std::vector<unsigned char> rgba;
  int columns = 1, rows = 1;
  // Where the picture's lines of text stand, "x,y,w,h" boxes joined by ";"
  // (empty: none), written into the PNG as its "Texts" text, so that what
  // is laid over the picture can be checked against them.
  std::string texts;
  Picture(int width, int height)
      : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}
  void Set(int x, int y, int r, int g, int b, int a = 255);
  // The pixel at (x, y); null outside the picture.
  unsigned char* At(int x, int y);
  const unsigned char* At(int x, int y) const;
  // Lays the colour over the pixel with the given coverage (0..1) of its alpha.
  void Blend(int x, int y, double r, double g, double b, double a);
};

int Clamp(double v);

// Writes an RGBA PNG with its "Frames" text (and "Texts", when it has
// any); false when the file cannot
// be written.
bool WritePng(const std::string& path, const Picture& pic);

// The picture scaled to w x h: each target pixel the area average of the
// source pixels under it (weighted by alpha, so transparent edges do not
// darken), bilinear where it is enlarged.
Picture Resized(const Picture& src, int w, int h);

// How a picture is laid onto another by DrawPicture.
struct Placement {
  double cx = 0, cy = 0;     // where the source's pivot lands
  double pivotX = 0.5;       // the pivot as a fraction of the source's size
  double pivotY = 0.5;
  double angle = 0;          // degrees, clockwise
  bool flip = false;         // mirrored left to right
  double opacity = 1;        // 0..1
  // Tint: the colour mixed into every pixel by the amount (0..1), keeping its
  // light and dark (a grey source turns into shades of the colour).
  double tintR = 0, tintG = 0, tintB = 0, tint = 0;
  double shade = 0;          // -1..1: darker or lighter
};

// Lays src over dst (source-over), turned about its pivot; samples
// bilinearly, so src should already be about its drawn size (Resized).
void DrawPicture(Picture& dst, const Picture& src, const Placement& at);

}  // namespace mkimage

#endif  // TOOLS_MKIMAGE_PICTURE_H
