// Converts a PNG picture to a JPEG 2000 file: "pngtoj2k IN.png OUT.jp2|OUT.j2k [options]".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "J2kConvert.h"

namespace {

// Converts one PNG named on the command line: main fills Options, has ReadPng and Encode do the
// work in memory, then writes the result in one go. The output file is opened only after encoding
// succeeds, so an unreadable picture or a failed encoding leaves an existing file untouched. The
// exit status is 2 for a bad command line and 1 for a failure to read, encode or write.
void Usage() {
  std::fprintf(stderr,
               "usage: pngtoj2k IN.png OUT [--grey] [--opaque] [--16] [--sycc420] [--rate R]\n"
               "       [--tile N]\n"
               "OUT ending in .j2k or .j2c is a bare codestream, anything else a JP2 file.\n"
               "  --grey     one grey component (with alpha unless --opaque)\n"
               "  --opaque   no alpha component\n"
               "  --16       16-bit samples\n"
               "  --sycc420  luma and half-size chroma (sYCC), no alpha\n"
               "  --rate R   compression ratio R (lossy); lossless without it\n"
               "  --tile N   tiles of N x N pixels (16 to 4096), which the game decodes one\n"
               "             at a time; one tile without it\n");
}

// The length test comes first because s.size() - n would wrap for a shorter s. Case counts, so
// ".J2K" selects a JP2 file.
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Usage();
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  j2kconvert::Options options;
  options.codestream = EndsWith(out, ".j2k") || EndsWith(out, ".j2c");
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--grey") {
      options.grey = true;
    } else if (a == "--opaque") {
      options.opaque = true;
    } else if (a == "--16") {
      options.wide = true;
    } else if (a == "--sycc420") {
      options.sycc420 = true;
    } else if (a == "--rate" && i + 1 < argc && std::atof(argv[i + 1]) > 0) {
      // The condition has already checked the value, and ++i now consumes it. A missing, zero or
      // non-numeric rate falls through to the usage message.
      options.rate = static_cast<float>(std::atof(argv[++i]));
    } else if (a == "--tile" && i + 1 < argc && std::atoi(argv[i + 1]) >= 16 &&
               std::atoi(argv[i + 1]) <= 4096) {
      // Both limits are inclusive: 16 and 4096 pass, 15 and 4097 end in the usage message.
      options.tile = std::atoi(argv[++i]);
    } else {
      Usage();
      return 2;
    }
  }
  std::string error;
  j2kconvert::Raster picture;
  if (!j2kconvert::ReadPng(in, &picture, &error)) {
    std::fprintf(stderr, "pngtoj2k: cannot read %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = j2kconvert::Encode(picture, options, &error);
  // An empty result is how Encode signals failure.
  if (bytes.empty()) {
    std::fprintf(stderr, "pngtoj2k: %s: %s\n", in.c_str(), error.c_str());
    return 1;
  }
  std::FILE* f = std::fopen(out.c_str(), "wb");
  const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show up only here.
  if (f && std::fclose(f) != 0) return 1;
  if (!written) {
    std::fprintf(stderr, "pngtoj2k: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
