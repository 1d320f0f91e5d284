// The one road from an image name to a surface, with its hooks and the image-decoding lock.
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageLoadHooks.h"

namespace {

ImageURILoader defaultLoader;
ImageURILoader* uriLoader = nullptr;
imagehooks::SWFRenderer swfRenderer = nullptr;

// One process-wide lock around decoding; made at first use (the first load
// happens on the main thread before any loading thread starts, and the
// local static is thread-safe besides).
SDL_mutex* DecodeLock() {
  static SDL_mutex* mutex = SDL_CreateMutex();
  return mutex;
}

struct DecodeGuard {
  DecodeGuard() { SDL_mutexP(DecodeLock()); }
  ~DecodeGuard() { SDL_mutexV(DecodeLock()); }
};

// The reason of a decoder that failed without one.
const char* const kNoReason = "the decoder gave no reason";

// SDL_image's reason for the decode that just failed on this thread (read
// under the decoding lock, before another decode can set it).
std::string DecoderReason() {
  const char* error = IMG_GetError();
  return error != nullptr ? std::string(error) : std::string();
}

// The load this thread is in, the innermost: a URI loader may load a picture
// of its own (the missing-file picture) while the load of its name runs.
// Whether the load's failure has had its line.
struct LoadRecord {
  bool reported = false;
  LoadRecord* outer = nullptr;
};
thread_local LoadRecord* t_load = nullptr;

struct LoadScope {
  LoadRecord record;
  LoadScope() {
    record.outer = t_load;
    t_load = &record;
  }
  ~LoadScope() { t_load = record.outer; }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
  bool Reported() const { return record.reported; }
};

// The image type of a twin: the text after the last "." ("" when none).
std::string TypeOf(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  return name.substr(dot + 1);
}

// --- conversion to a wanted format ---------------------------------------------------

// Flags under which a blit does more than copy or convert pixel by pixel.
constexpr Uint32 kNotPlain = SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_RLEACCELOK | SDL_HWSURFACE |
                             SDL_PREALLOC | SDL_ASYNCBLIT;

// Red, green and blue of 8 bits each, and no palette.
bool ByteChannels(const SDL_PixelFormat* f) {
  auto eight = [](Uint32 mask, Uint8 shift, Uint8 loss) {
    return loss == 0 && (mask >> shift) == 0xFF;
  };
  return !f->palette && eight(f->Rmask, f->Rshift, f->Rloss) &&
         eight(f->Gmask, f->Gshift, f->Gloss) && eight(f->Bmask, f->Bshift, f->Bloss);
}

// A loaded surface that a new surface of the format, blitted from it, would
// only copy: the same layout, no key, no blending, nothing but pixels. It can
// stand for the converted copy itself.
bool AlreadyInFormat(const SDL_Surface* s, const SDL_PixelFormat* f) {
  const SDL_PixelFormat* sf = s->format;
  return sf->BitsPerPixel > 8 && sf->BitsPerPixel == f->BitsPerPixel &&
         sf->BytesPerPixel == f->BytesPerPixel && sf->Rmask == f->Rmask &&
         sf->Gmask == f->Gmask && sf->Bmask == f->Bmask && sf->Amask == f->Amask &&
         (s->flags & (kNotPlain | SDL_SRCALPHA)) == 0 && sf->alpha == SDL_ALPHA_OPAQUE &&
         sf->colorkey == 0 && !SDL_MUSTLOCK(s) &&
         s->pitch == ((s->w * sf->BytesPerPixel + 3) & ~3);
}

// A 24- or 32-bit picture whose pixels a blit into a 32-bit format without
// alpha only reorders: no key, and no blending (a picture with per-pixel
// alpha qualifies while every pixel is opaque, checked as it is converted).
bool DirectConvertible(const SDL_Surface* s, const SDL_PixelFormat* f) {
  const SDL_PixelFormat* sf = s->format;
  if ((sf->BytesPerPixel != 3 && sf->BytesPerPixel != 4) || f->BytesPerPixel != 4 ||
      f->Amask != 0 || !ByteChannels(sf) || !ByteChannels(f) || (s->flags & kNotPlain) ||
      SDL_MUSTLOCK(s)) {
    return false;
  }
  // Surface alpha without per-pixel alpha blends every pixel.
  return !(s->flags & SDL_SRCALPHA) || sf->Amask != 0;
}

inline Uint32 Load24(const Uint8* p) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
  return (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
#else
  return p[0] | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
#endif
}

inline Uint32 Load32(const Uint8* p) {
  Uint32 v;
  std::memcpy(&v, p, 4);
  return v;
}

// What SDL's own blit writes for one opaque pixel of the source's kind,
// pixel value v, into a 32-bit surface of the format; false when it fails.
bool BlitOnePixel(const SDL_Surface* src, const SDL_PixelFormat* f, Uint32 v, Uint32* got) {
  const SDL_PixelFormat* sf = src->format;
  SDL_Surface* one = ::SDL_CreateRGBSurface(0, 1, 1, sf->BitsPerPixel, sf->Rmask, sf->Gmask,
                                            sf->Bmask, sf->Amask);
  SDL_Surface* out = ::SDL_CreateRGBSurface(0, 1, 1, 32, f->Rmask, f->Gmask, f->Bmask, 0);
  bool ok = false;
  if (one && out) {
    ::SDL_SetAlpha(one, src->flags & SDL_SRCALPHA, sf->alpha);
    Uint8* p = static_cast<Uint8*>(one->pixels);
    if (sf->BytesPerPixel == 4) {
      std::memcpy(p, &v, 4);
    } else {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
      p[0] = Uint8(v >> 16), p[1] = Uint8(v >> 8), p[2] = Uint8(v);
#else
      p[0] = Uint8(v), p[1] = Uint8(v >> 8), p[2] = Uint8(v >> 16);
#endif
    }
    ok = ::SDL_UpperBlit(one, nullptr, out, nullptr) == 0;
    if (ok) *got = Load32(static_cast<Uint8*>(out->pixels));
  }
  if (one) ::SDL_FreeSurface(one);
  if (out) ::SDL_FreeSurface(out);
  return ok;
}

// What SDL's own blit writes into the bits of the format that hold no
// colour (implementations differ there: 0, or 255 as an alpha nobody
// reads), found by converting one opaque pixel of the source's kind. False
// when SDL would write another colour than the direct loop, would carry
// bits of the source that hold nothing, or the probe fails.
bool ProbeFill(const SDL_Surface* src, const SDL_PixelFormat* f, Uint32* fill) {
  const SDL_PixelFormat* sf = src->format;
  const Uint32 v = (0x12u << sf->Rshift) | (0x34u << sf->Gshift) | (0x56u << sf->Bshift) | sf->Amask;
  const Uint32 rgb = f->Rmask | f->Gmask | f->Bmask;
  const Uint32 want = (0x12u << f->Rshift) | (0x34u << f->Gshift) | (0x56u << f->Bshift);
  Uint32 got = 0;
  if (!BlitOnePixel(src, f, v, &got) || (got & rgb) != want) return false;
  const Uint32 unused =
      sf->BytesPerPixel == 4 ? ~(sf->Rmask | sf->Gmask | sf->Bmask | sf->Amask) : 0;
  Uint32 again = got;
  if (unused && (!BlitOnePixel(src, f, v | unused, &again) || again != got)) return false;
  *fill = got & ~rgb;
  return true;
}

// The pixels of src reordered into dst (same size, 32 bits, no alpha), with
// fill in the other bits. False, with dst all zero again as it was made, at
// the first pixel that is not opaque when opaqueOnly is set.
template <int kBytes>
bool ConvertPixels(const SDL_Surface* src, SDL_Surface* dst, Uint32 fill, bool opaqueOnly) {
  const SDL_PixelFormat* sf = src->format;
  const SDL_PixelFormat* df = dst->format;
  const unsigned rs = sf->Rshift, gs = sf->Gshift, bs = sf->Bshift;
  const unsigned rd = df->Rshift, gd = df->Gshift, bd = df->Bshift;
  const Uint32 amask = sf->Amask;
  for (int y = 0; y < src->h; ++y) {
    const Uint8* p = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
    Uint32* q = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    Uint32 opaque = amask;
    for (int x = 0; x < src->w; ++x, p += kBytes) {
      const Uint32 v = kBytes == 4 ? Load32(p) : Load24(p);
      opaque &= v;
      q[x] = (((v >> rs) & 0xFF) << rd) | (((v >> gs) & 0xFF) << gd) | (((v >> bs) & 0xFF) << bd) |
             fill;
    }
    if (opaqueOnly && opaque != amask) {
      for (int r = 0; r <= y; ++r) {
        std::memset(static_cast<Uint8*>(dst->pixels) + r * dst->pitch, 0,
                    static_cast<size_t>(dst->w) * 4);
      }
      return false;
    }
  }
  return true;
}

// Converts src into the new surface dst as SDL's blit would, with a direct
// loop where the result is the same; false when SDL must do it.
bool ConvertDirect(const SDL_Surface* src, SDL_Surface* dst) {
  if (!DirectConvertible(src, dst->format) || src->w != dst->w || src->h != dst->h) return false;
  Uint32 fill = 0;
  if (!ProbeFill(src, dst->format, &fill)) return false;
  const bool opaqueOnly = (src->flags & SDL_SRCALPHA) && src->format->Amask;
  return src->format->BytesPerPixel == 3 ? ConvertPixels<3>(src, dst, fill, false)
                                         : ConvertPixels<4>(src, dst, fill, opaqueOnly);
}

thread_local const SDL_PixelFormat* t_wanted = nullptr;

// The innermost stand-in scope of this thread; null when none.
thread_local const imagehooks::StandInScope* t_standIn = nullptr;

// Set during start-up only; read by every loading thread afterwards.
WString& MissingFileName() {
  static WString* name = new WString();  // lives for the process
  return *name;
}

// The missing-file picture repeated over the grid (see StandInScope); null
// when nothing can stand in. Its own load stands in for nothing.
SDL_Surface* StandInSurface(int columns, int rows) {
  const WString& name = MissingFileName();
  if (name.empty()) return nullptr;
  const imagehooks::StandInScope* scope = t_standIn;
  t_standIn = nullptr;
  SDL_Surface* tile = Canvas::LoadImgToSurface(name);
  t_standIn = scope;
  if (tile == nullptr || (columns == 1 && rows == 1)) return tile;
  const long long w = static_cast<long long>(tile->w) * columns;
  const long long h = static_cast<long long>(tile->h) * rows;
  SDL_Surface* out = nullptr;
  if (w <= imagehooks::StandInScope::kMaxStandInSide &&
      h <= imagehooks::StandInScope::kMaxStandInSide) {
    const SDL_PixelFormat* f = tile->format;
    out = ::SDL_CreateRGBSurface(0, static_cast<int>(w), static_cast<int>(h), f->BitsPerPixel,
                                 f->Rmask, f->Gmask, f->Bmask, f->Amask);
  }
  if (out != nullptr) {
    if (tile->format->palette != nullptr)
      ::SDL_SetColors(out, tile->format->palette->colors, 0, tile->format->palette->ncolors);
    // Copied as it is, alpha and key included.
    const Uint32 key = tile->format->colorkey;
    const bool keyed = (tile->flags & SDL_SRCCOLORKEY) != 0;
    ::SDL_SetAlpha(tile, 0, SDL_ALPHA_OPAQUE);
    ::SDL_SetColorKey(tile, 0, 0);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        SDL_Rect at{static_cast<Sint16>(c * tile->w), static_cast<Sint16>(r * tile->h), 0, 0};
        ::SDL_UpperBlit(tile, nullptr, out, &at);
      }
    }
    if (keyed) ::SDL_SetColorKey(out, SDL_SRCCOLORKEY, key);
  }
  ::SDL_FreeSurface(tile);
  return out;
}

// Sets this thread's wanted format for the length of one load.
struct WantedFormatScope {
  const SDL_PixelFormat* before;
  explicit WantedFormatScope(const SDL_PixelFormat* f) : before(t_wanted) { t_wanted = f; }
  ~WantedFormatScope() { t_wanted = before; }
};

}  // namespace

const char* const imagehooks::kNoSuchFile = "there is no such file";

const SDL_PixelFormat* imagehooks::WantedFormat() { return t_wanted; }

bool imagehooks::OpaqueArgbFill(const SDL_PixelFormat* format, Uint32* fill) {
  if (!format || !fill || format->BytesPerPixel != 4 || format->Amask != 0) return false;
  SDL_Surface* argb =
      ::SDL_CreateRGBSurface(0, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  if (!argb) return false;
  const bool ok = DirectConvertible(argb, format) && ProbeFill(argb, format, fill);
  ::SDL_FreeSurface(argb);
  return ok;
}

bool ImageURILoader::IsValidForLoadURI(const WString& name) {
  return name.find(u"://") != WString::npos;
}

SDL_Surface* ImageURILoader::LoadURIAsSDLSurface(const WString&) { return nullptr; }

void imagehooks::ReportPictureFailure(const PictureFailure& failure, const WString& shown) {
  Debug log(u"Canvas::LoadImgToSurface");
  // The decoders' texts are UTF-8 (they may quote the path).
  const WString reason = wstr::FromUtf8(failure.reason.empty() ? kNoReason : failure.reason);
  if (shown.empty()) {
    log.DebugVar2(LogError, u"%s: the picture cannot be loaded (%s); nothing is shown in its place",
                  failure.file, reason);
  } else {
    log.DebugVar2(LogError, u"%s: the picture cannot be loaded (%s); %s is shown in its place",
                  failure.file, reason, shown);
  }
  if (t_load != nullptr) t_load->reported = true;
}

void imagehooks::SetMissingFilePicture(const WString& name) { MissingFileName() = name; }
const WString& imagehooks::MissingFilePicture() { return MissingFileName(); }

imagehooks::StandInScope::StandInScope(int columns, int rows)
    : columns_(columns < 1 ? 1 : columns), rows_(rows < 1 ? 1 : rows), outer_(t_standIn) {
  t_standIn = this;
}
imagehooks::StandInScope::~StandInScope() { t_standIn = outer_; }

void imagehooks::SetURILoader(ImageURILoader* loader) { uriLoader = loader; }
ImageURILoader& imagehooks::URILoader() { return uriLoader ? *uriLoader : defaultLoader; }
void imagehooks::SetSWFRenderer(SWFRenderer renderer) { swfRenderer = renderer; }
SDL_Surface* imagehooks::SWFHelperLoadAsSDLSurface(const WString& name) {
  return swfRenderer ? swfRenderer(name) : nullptr;
}

SDL_Surface* Canvas::LoadImgToSurface(const WString& name) {
  LoadScope load;
  if (name.find(u"renderswf://") != WString::npos) {
    if (SDL_Surface* s = imagehooks::SWFHelperLoadAsSDLSurface(name)) return s;
  }
  ImageURILoader& loader = imagehooks::URILoader();
  if (loader.IsValidForLoadURI(name)) {
    if (SDL_Surface* s = loader.LoadURIAsSDLSurface(name)) return s;
  }
  const WString file = StringUtils::Trim(name);
  if (file.empty()) return nullptr;
  // The name placed once, as a file the game ships: its twin, else the
  // plain file, both in the program folder. What is checked is what is read.
  const FileLocation at = File::Place(file, File::kShippedFile);
  imagehooks::PictureFailure failure{at.twin ? file + u"e" : file, std::string()};
  SDL_Surface* s = nullptr;
  if (!at.exists) {
    failure.reason = imagehooks::kNoSuchFile;
  } else if (at.twin) {
    DecodeGuard guard;
    std::vector<uint8_t> data;
    if (!File::LoadEncryptedFile(at, data)) {
      failure.reason = "it cannot be read";
    } else if (data.empty()) {
      failure.reason = "it is empty";
    } else if (SDL_RWops* rw = SDL_RWFromMem(data.data(), static_cast<int>(data.size()))) {
      std::string type = TypeOf(wstr::Narrow(file));
      // The plain file is not consulted even when the twin does not decode.
      s = IMG_LoadTyped_RW(rw, 1, type.empty() ? nullptr : const_cast<char*>(type.c_str()));
      if (!s) failure.reason = DecoderReason();
    } else {
      failure.reason = DecoderReason();
    }
  } else {
    DecodeGuard guard;
    s = IMG_Load(at.path.c_str());
    if (!s) failure.reason = DecoderReason();
  }
  if (!s && !load.Reported()) {
    WString shown;
    if (t_standIn != nullptr) s = StandInSurface(t_standIn->Columns(), t_standIn->Rows());
    if (s) shown = u"the missing-file picture " + MissingFileName();
    imagehooks::ReportPictureFailure(failure, shown);
  }
  return s;
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const WString& name, SDL_PixelFormat* format) {
  SDL_Surface* loaded;
  {
    WantedFormatScope wanted(format);
    loaded = LoadImgToSurface(name);
  }
  // A failure was told by the load.
  if (!loaded) return nullptr;
  if (!format) return loaded;
  // A picture already in the format is not copied; one that converts without
  // blending is converted by a direct loop; the decoded picture is freed as
  // soon as its copy exists.
  if (AlreadyInFormat(loaded, format)) return loaded;
  SDL_Surface* s = SDL_VideoWrapper::SDL_CreateRGBSurface(0, loaded->w, loaded->h,
                                                          format->BitsPerPixel, format->Rmask,
                                                          format->Gmask, format->Bmask, format->Amask);
  if (s) {
    if (!ConvertDirect(loaded, s)) ::SDL_UpperBlit(loaded, nullptr, s, nullptr);
    SDL_VideoWrapper::SDL_UpdateRect(s, 0, 0, s->w, s->h);
  }
  SDL_VideoWrapper::SDL_FreeSurface(loaded);
  return s;
}
