// The loader of "j2k://" pictures.
#include "game/flow/J2KImageLoader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/SurfacePtr.h"
#include "framework/media/ImageLoadHooks.h"
#include "platform/J2kCodec.h"

namespace j2k = platform::j2k;

namespace {

const WString kScheme = u"j2k://";

// The value of key in "a=1&b=2"; empty when the key is not there.
WString ParameterValue(const WString& parameters, const WString& key, bool* found) {
  *found = false;
  size_t pos = 0;
  while (pos <= parameters.size()) {
    size_t end = parameters.find(u'&', pos);
    if (end == WString::npos) end = parameters.size();
    const WString pair = parameters.substr(pos, end - pos);
    const size_t eq = pair.find(u'=');
    if (eq != WString::npos && pair.compare(0, eq, key) == 0) {
      *found = true;
      return pair.substr(eq + 1);
    }
    pos = end + 1;
  }
  return WString();
}

}  // namespace

J2KImageName SplitJ2KImageName(const WString& name) {
  J2KImageName parts;
  const size_t scheme = name.find(kScheme);
  parts.scheme = scheme != WString::npos;
  const size_t start = parts.scheme ? scheme + kScheme.size() : 0;
  const size_t question = name.find(u'?', start);
  if (question == WString::npos) {
    parts.path = name.substr(start);
  } else {
    parts.path = name.substr(start, question - start);
    parts.parameters = name.substr(question + 1);
  }
  return parts;
}

WString J2KParameterText(const WString& parameters) {
  bool hasCfg = false;
  const WString cfgName = ParameterValue(parameters, u"cfg", &hasCfg);
  if (!hasCfg) return WString();
  bool hasSection = false;
  WString section = ParameterValue(parameters, u"section", &hasSection);
  if (!hasSection) section = u"variables";
  ConfigFile cfg(cfgName);
  WString text;
  for (const WString& key : cfg.GetKeysInSection(section)) {
    text += key + u"=" + cfg.Value(section, key, ConfigFile::kNoDefault).GetText() + u"&";
  }
  return text;
}

namespace {

// The wanted format's fill for the bits without colour, when an opaque
// picture can be decoded straight into it: 32 bits, no alpha, the colour
// bytes where the decoder puts them (a little-endian machine).
bool DirectFormat(const SDL_PixelFormat* wanted, Uint32* fill) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN && wanted != nullptr && wanted->BytesPerPixel == 4 &&
         wanted->Amask == 0 && wanted->Rmask == 0x00FF0000 && wanted->Gmask == 0x0000FF00 &&
         wanted->Bmask == 0x000000FF && imagehooks::OpaqueArgbFill(wanted, fill);
}

SDL_Surface* NewSurface(int width, int height, Uint32 alphaMask) {
  SDL_Surface* s = SDL_VideoWrapper::SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32,
                                                          0x00FF0000, 0x0000FF00, 0x000000FF,
                                                          alphaMask);
  if (s != nullptr && (s->pixels == nullptr || s->format->BytesPerPixel != 4 || s->pitch < width * 4)) {
    SDL_VideoWrapper::SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// The codec's reason for the call that just failed on this thread: its
// result, and OpenJPEG's own message where it gave one.
std::string CodecReason() {
  const std::string text = j2k::LastErrorText();
  const std::string what = j2k::ErrorText(j2k::LastError());
  return text.empty() ? what : what + ": " + text;
}

// Null, with the reason kept for the caller that asked for one.
SDL_Surface* Refuse(std::string* reason, const std::string& why) {
  if (reason != nullptr) *reason = why;
  return nullptr;
}

// What the headers say of a picture that can be shown.
struct J2KPicture {
  j2k::ImagePtr image;
  int components = 0;
  int width = 0;
  int height = 0;
};

// Opens size bytes at data and reads their headers. Only 8-bit samples in
// 1, 3 or 4 components and at least one pixel become pictures; any other
// gives none rather than an invisible one. False with why: the codec's
// reason, or the layout that is not shown.
bool ReadHeaders(const void* data, size_t size, J2KPicture* picture, std::string* why) {
  picture->image.reset(j2k::OpenMemory(data, size));
  if (!picture->image) {
    *why = CodecReason();
    return false;
  }
  j2k::Info info;
  if (j2k::GetInfo(picture->image.get(), &info) != j2k::kOk) {
    *why = CodecReason();
    return false;
  }
  if (info.depth != 8) {
    *why = "its samples decode to " + std::to_string(info.depth) + " bits, not 8";
    return false;
  }
  if (info.components != 1 && info.components != 3 && info.components != 4) {
    *why = "it has " + std::to_string(info.components) + " components; 1, 3 or 4 are shown";
    return false;
  }
  picture->components = info.components;
  const int sized = j2k::GetResolutionDimensions(picture->image.get(), std::string(),
                                                 &picture->width, &picture->height);
  if (sized != j2k::kOk && sized != j2k::kResolutionClamped) {
    *why = CodecReason();
    return false;
  }
  if (picture->width <= 0 || picture->height <= 0) {
    *why = "it has no pixels";
    return false;
  }
  return true;
}

// Row y of a locked surface.
uint8_t* Row(SDL_Surface* s, int y) {
  return static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
}

// The decoder writes into the locked surface itself: no second
// picture-sized buffer. Its blue, green, red, alpha bytes are the surface's
// pixels in memory on a little-endian machine (three components come
// opaque); a grey picture comes one byte a pixel at the start of each row.
// False with the codec's reason.
bool DecodeIntoSurface(const J2KPicture& picture, SDL_Surface* s, std::string* why) {
  const size_t room = static_cast<size_t>(s->pitch) * static_cast<size_t>(picture.height);
  if (j2k::DecodeInto(picture.image.get(), std::string(), Row(s, 0), room, s->pitch) == j2k::kOk) {
    return true;
  }
  *why = CodecReason();
  return false;
}

// Whether every decoded pixel of the locked surface has an alpha of 255.
bool OpaqueAllOver(SDL_Surface* s, int width, int height) {
  bool opaque = true;
  for (int y = 0; opaque && y < height; ++y) {
    const uint8_t* row = Row(s, y);
    for (int x = 0; x < width; ++x) opaque = opaque && row[static_cast<size_t>(x) * 4 + 3] == 0xFF;
  }
  return opaque;
}

// A new surface with alpha holding the decoded pixels of the locked surface
// s, owned by the caller; null when none can be made.
SDL_Surface* CopyWithAlpha(SDL_Surface* s, int width, int height) {
  SDL_Surface* argb = NewSurface(width, height, 0xFF000000);
  const bool argbLock = argb != nullptr && SDL_MUSTLOCK(argb);
  if (argb == nullptr || (argbLock && SDL_VideoWrapper::SDL_LockSurface(argb) != 0)) {
    if (argb != nullptr) SDL_VideoWrapper::SDL_FreeSurface(argb);
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    std::memcpy(Row(argb, y), Row(s, y), static_cast<size_t>(width) * 4);
  }
  if (argbLock) SDL_VideoWrapper::SDL_UnlockSurface(argb);
  return argb;
}

// The decoded rows of the locked surface made its pixels: a grey sample is
// widened in place, each row from its end, into white as opaque as the
// sample is bright; in the wanted format (direct) the alpha byte becomes
// its fill, as the conversion of an opaque picture writes it; on a
// big-endian machine the bytes of each pixel are turned round.
void ArrangePixels(SDL_Surface* s, const J2KPicture& picture, bool direct, Uint32 fill) {
  const int width = picture.width;
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* row = Row(s, y);
    if (picture.components == 1) {
      for (int x = width - 1; x >= 0; --x) {
        const Uint32 pixel = (Uint32{row[x]} << 24) | 0x00FFFFFFu;
        std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
      }
    } else if (direct) {
      for (int x = 0; x < width; ++x) {
        Uint32 pixel;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, 4);
        pixel = (pixel & 0x00FFFFFFu) | fill;
        std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
      }
    } else if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = row + static_cast<size_t>(x) * 4;
        const Uint32 pixel =
            (Uint32{p[3]} << 24) | (Uint32{p[2]} << 16) | (Uint32{p[1]} << 8) | p[0];
        std::memcpy(p, &pixel, 4);
      }
    }
  }
}

}  // namespace

SDL_Surface* DecodeJ2KToSDLSurface(const void* data, size_t size, const SDL_PixelFormat* wanted,
                                   std::string* reason) {
  if (data == nullptr || size == 0) return Refuse(reason, "it is empty");
  J2KPicture picture;
  std::string why;
  if (!ReadHeaders(data, size, &picture, &why)) return Refuse(reason, why);
  const int width = picture.width, height = picture.height;
  const std::string noSurface =
      "no surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";

  Uint32 fill = 0;
  const bool direct = picture.components != 1 && DirectFormat(wanted, &fill);
  SurfacePtr out(NewSurface(width, height, direct ? 0 : 0xFF000000));
  SDL_Surface* s = out.get();
  if (s == nullptr) return Refuse(reason, noSurface);
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_VideoWrapper::SDL_LockSurface(s) != 0) return Refuse(reason, noSurface);
  const bool ok = DecodeIntoSurface(picture, s, &why);
  // Straight into the wanted format only when the picture is opaque all
  // over; else it comes as decoded, and the caller converts it with its
  // blending.
  const bool copied = ok && direct && !OpaqueAllOver(s, width, height);
  SDL_Surface* copy = copied ? CopyWithAlpha(s, width, height) : nullptr;
  if (ok && !copied) ArrangePixels(s, picture, direct, fill);
  if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
  if (!ok) return Refuse(reason, why);
  if (copied) return copy != nullptr ? copy : Refuse(reason, noSurface);
  return out.release();
}

SDL_Surface* LoadJ2KAsSDLSurface(const J2KImageName& name, imagehooks::PictureFailure* failure) {
  imagehooks::PictureFailure why{name.path, std::string()};
  SDL_Surface* s = nullptr;
  if (name.path.empty()) {
    why.reason = "the name holds no file";
  } else {
    // Built as the parameters ask; the decoder takes every picture whole.
    if (!name.parameters.empty()) J2KParameterText(name.parameters);
    // The path placed once; the placement is what is read.
    const FileLocation at = File::Place(name.path, File::kShippedFile);
    if (at.twin) why.file += u"e";
    std::vector<uint8_t> bytes;
    if (!at.exists) {
      why.reason = imagehooks::kNoSuchFile;
    } else if (!File::LoadEncryptedFile(at, bytes)) {
      why.reason = "it cannot be read";
    } else {
      s = DecodeJ2KToSDLSurface(bytes.data(), bytes.size(), imagehooks::WantedFormat(),
                                &why.reason);
    }
  }
  if (s == nullptr && failure != nullptr) *failure = why;
  return s;
}

SDL_Surface* LoadJ2KAsSDLSurface(const WString& name) {
  return LoadJ2KAsSDLSurface(SplitJ2KImageName(name));
}
