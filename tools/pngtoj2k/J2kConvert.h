// Converts PNG pictures to JPEG 2000 (a JP2 file or a bare codestream) with OpenJPEG's encoder, for the game's search pictures and the fuzz seeds.
#ifndef TOOLS_PNGTOJ2K_J2KCONVERT_H
#define TOOLS_PNGTOJ2K_J2KCONVERT_H

#include <cstdint>
#include <string>
#include <vector>

namespace j2kconvert {

// A picture of 8-bit red, green, blue and alpha bytes, row by row.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// What the encoded picture holds.
struct Options {
  bool codestream = false;  // a bare codestream instead of a JP2 file
  bool grey = false;        // one grey component (the luma) instead of three colours
  bool opaque = false;      // no alpha component
  bool wide = false;        // 16-bit samples (each 8-bit value times 257)
  bool sycc420 = false;     // luma and half-size chroma in the sYCC colour space; no alpha
  float rate = 0.0f;        // a compression ratio (irreversible); 0 is lossless
  int tile = 0;             // tiles of tile x tile pixels; 0 is one tile
};

// Any PNG file, converted to 8-bit RGBA; false (with a reason) when it cannot be read.
bool ReadPng(const std::string& path, Raster* out, std::string* error);

// The encoded picture; empty (with a reason) on failure or for a picture of
// no pixels. sycc420 does not go with grey.
std::vector<uint8_t> Encode(const Raster& picture, const Options& options, std::string* error);

}  // namespace j2kconvert

#endif  // TOOLS_PNGTOJ2K_J2KCONVERT_H
