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

}  // namespace

namespace {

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

}  // namespace

SDL_Surface* DecodeJ2KToSDLSurface(const void* data, size_t size, const SDL_PixelFormat* wanted,
                                   std::string* reason) {
  if (data == nullptr || size == 0) return Refuse(reason, "it is empty");
  j2k::ImagePtr image(j2k::OpenMemory(data, size));
  if (!image) return Refuse(reason, CodecReason());
  j2k::Info info;
  if (j2k::GetInfo(image.get(), &info) != j2k::kOk) return Refuse(reason, CodecReason());
  // Only these layouts become pictures; any other gives none rather than an
  // invisible one.
  if (info.depth != 8) {
    return Refuse(reason, "its samples decode to " + std::to_string(info.depth) + " bits, not 8");
  }
  if (info.components != 1 && info.components != 3 && info.components != 4) {
    return Refuse(reason,
                  "it has " + std::to_string(info.components) + " components; 1, 3 or 4 are shown");
  }
  int width = 0, height = 0;
  const int sized = j2k::GetResolutionDimensions(image.get(), std::string(), &width, &height);
  if (sized != j2k::kOk && sized != j2k::kResolutionClamped) return Refuse(reason, CodecReason());
  if (width <= 0 || height <= 0) return Refuse(reason, "it has no pixels");
  const std::string noSurface =
      "no surface of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";

  Uint32 fill = 0;
  const bool direct = info.components != 1 && DirectFormat(wanted, &fill);
  SurfacePtr out(NewSurface(width, height, direct ? 0 : 0xFF000000));
  SDL_Surface* s = out.get();
  if (s == nullptr) return Refuse(reason, noSurface);
  const bool lock = SDL_MUSTLOCK(s);
  if (lock && SDL_VideoWrapper::SDL_LockSurface(s) != 0) return Refuse(reason, noSurface);
  // The decoder writes into the surface itself: no second picture-sized
  // buffer. Its blue, green, red, alpha bytes are this format's pixels in
  // memory on a little-endian machine (three components come opaque); a
  // grey sample is widened in place, each row from its end, into white as
  // opaque as the sample is bright.
  uint8_t* base = static_cast<uint8_t*>(s->pixels);
  const size_t room = static_cast<size_t>(s->pitch) * static_cast<size_t>(height);
  bool ok = j2k::DecodeInto(image.get(), std::string(), base, room, s->pitch) == j2k::kOk;
  if (!ok && reason != nullptr) *reason = CodecReason();
  // Straight into the wanted format only when the picture is opaque all
  // over; else it comes as decoded, and the caller converts it with its
  // blending.
  bool opaque = true;
  for (int y = 0; ok && direct && opaque && y < height; ++y) {
    const uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    for (int x = 0; x < width; ++x) opaque = opaque && row[static_cast<size_t>(x) * 4 + 3] == 0xFF;
  }
  if (ok && direct && !opaque) {
    SDL_Surface* argb = NewSurface(width, height, 0xFF000000);
    const bool argbLock = argb != nullptr && SDL_MUSTLOCK(argb);
    if (argb == nullptr || (argbLock && SDL_VideoWrapper::SDL_LockSurface(argb) != 0)) {
      if (argb != nullptr) SDL_VideoWrapper::SDL_FreeSurface(argb);
      if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
      return Refuse(reason, noSurface);
    }
    for (int y = 0; y < height; ++y) {
      std::memcpy(static_cast<uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                  base + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                  static_cast<size_t>(width) * 4);
    }
    if (argbLock) SDL_VideoWrapper::SDL_UnlockSurface(argb);
    if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
    return argb;
  }
  for (int y = 0; ok && y < height; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    if (info.components == 1) {
      for (int x = width - 1; x >= 0; --x) {
        const Uint32 pixel = (Uint32{row[x]} << 24) | 0x00FFFFFFu;
        std::memcpy(row + static_cast<size_t>(x) * 4, &pixel, 4);
      }
    } else if (direct) {
      // The alpha byte becomes the format's fill, as the conversion of an
      // opaque picture writes it.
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
  if (lock) SDL_VideoWrapper::SDL_UnlockSurface(s);
  if (!ok) return nullptr;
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
