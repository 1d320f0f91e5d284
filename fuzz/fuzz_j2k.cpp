// Fuzz target of the "j2k://" picture loader: JPEG 2000 data made into a surface from memory, and now and then from a file by a name with parameters.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "framework/core/ConfigFile.h"
#include "game/flow/J2KImageLoader.h"
#include "platform/J2kCodec.h"

namespace {

// What every surface of the loader must be, against the decoder's own
// description of the same data.
void CheckSurface(SDL_Surface* s, const uint8_t* data, size_t size) {
  namespace j2k = platform::j2k;
  fuzz::Check(s->format->BitsPerPixel == 32 && s->format->Amask == 0xFF000000u,
              "a 32-bit surface with alpha");
  fuzz::Check(s->w > 0 && s->h > 0 && s->w <= j2k::kMaxSide && s->h <= j2k::kMaxSide &&
                  int64_t{s->w} * s->h <= j2k::kMaxPixels,
              "a size within the limits");
  j2k::ImagePtr image(j2k::OpenMemory(data, size));
  j2k::Info info;
  fuzz::Check(image && j2k::GetInfo(image.get(), &info) == j2k::kOk, "the decoder opens it too");
  fuzz::Check(info.width == s->w && info.height == s->h, "the decoder's size");
  // Every pixel is read: a row beyond the surface would show here.
  const bool grey = info.components == 1, opaque = info.components == 3;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if (grey) fuzz::Check((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu, "grey is white");
      if (opaque) fuzz::Check((row[x] >> 24) == 0xFFu, "three components are opaque");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("j2k");
  ConfigFile::TurnEncryption(false);
  fuzz::PutProgramFile("cfg/vars.cfg", "[variables]\nlevel=3\nmood=calm\n[other]\nx=1\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDL_Surface* s = nullptr;
  if (size % 8 != 7) {
    s = DecodeJ2KToSDLSurface(data, size);
  } else {
    // The whole road: a file (its twin removed, so the new bytes are read),
    // a name with or without parameters.
    static const char16_t* const names[] = {
        u"j2k://images/f.jp2", u"j2k://images/f.jp2?cfg=cfg/vars.cfg",
        u"j2k://images/f.jp2?cfg=cfg/vars.cfg&section=other", u"j2k://images/f.jp2?x=&&cfg=",
    };
    fuzz::PutProgramFile("images/f.jp2", std::string(reinterpret_cast<const char*>(data), size));
    std::error_code ec;
    std::filesystem::remove(fuzz::Program() / "images/f.jp2e", ec);
    s = LoadJ2KAsSDLSurface(names[(size / 8) % 4]);
  }
  if (s) {
    CheckSurface(s, data, size);
    SDL_FreeSurface(s);
  }
  return 0;
}
