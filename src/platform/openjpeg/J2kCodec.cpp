// The JPEG 2000 decoder over OpenJPEG: memory streams, header checks, and the conversion to 8-bit grey or BGRA pixels.
#include "platform/J2kCodec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {
namespace j2k {

// What the headers said; the bytes are kept for Decode, which reads them
// again with a decoder of its own.
struct Image {
  std::vector<uint8_t> bytes;
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  Info info;
  // The picture's area on the reference grid.
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Tiles of the codestream: a file of several is decoded one tile at a
  // time, so OpenJPEG's working memory is that of a tile, not the picture's.
  uint32_t tiles = 1;
  // Decode's own buffer (not cleared first: every byte is decoded over).
  std::unique_ptr<uint8_t[]> pixels;
  size_t pixelBytes = 0;
};

namespace {

thread_local int t_error = kOk;
thread_local std::string t_text;

int Set(int code, std::string text = std::string()) {
  t_error = code;
  t_text = std::move(text);
  return code;
}

uint64_t CeilDivPow2(uint64_t v, int shift) { return (v + (uint64_t{1} << shift) - 1) >> shift; }
uint64_t CeilDiv(uint64_t v, uint64_t d) { return (v + d - 1) / d; }

// ---- Reading from memory -------------------------------------------------

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  const size_t left = r->size - r->pos;
  if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
  const size_t take = std::min<size_t>(count, left);
  std::memcpy(buffer, r->data + r->pos, take);
  r->pos += take;
  return take;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  if (count < 0) {
    if (static_cast<uint64_t>(-count) > r->pos) return -1;
    r->pos -= static_cast<size_t>(-count);
    return count;
  }
  if (static_cast<uint64_t>(count) > r->size - r->pos) {
    r->pos = r->size;
    return -1;
  }
  r->pos += static_cast<size_t>(count);
  return count;
}

OPJ_BOOL SeekTo(OPJ_OFF_T pos, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  if (pos < 0 || static_cast<uint64_t>(pos) > r->size) return OPJ_FALSE;
  r->pos = static_cast<size_t>(pos);
  return OPJ_TRUE;
}

void KeepMessage(const char* message, void* user) {
  auto* text = static_cast<std::string*>(user);
  *text = message ? message : "";
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
}

// One decoder with its stream and the image it reads; released together.
struct Decoder {
  MemoryReader reader{nullptr, 0, 0};
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  std::string message;

  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
  }

  // Reads the headers of bytes; a result code.
  int ReadHeader(const std::vector<uint8_t>& bytes, OPJ_CODEC_FORMAT format) {
    reader = MemoryReader{bytes.data(), bytes.size(), 0};
    codec = opj_create_decompress(format);
    if (!codec) return kNoMemory;
    opj_set_error_handler(codec, KeepMessage, &message);
    opj_set_warning_handler(codec, nullptr, nullptr);
    opj_set_info_handler(codec, nullptr, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec, &parameters)) return kBadHeader;
    // Truncated picture data is an error, not a partly grey picture.
    opj_decoder_set_strict_mode(codec, OPJ_TRUE);
    const size_t chunk = std::min<size_t>(bytes.size(), OPJ_J2K_STREAM_CHUNK_SIZE);
    stream = opj_stream_create(chunk, OPJ_TRUE);
    if (!stream) return kNoMemory;
    opj_stream_set_user_data(stream, &reader, nullptr);
    opj_stream_set_user_data_length(stream, bytes.size());
    opj_stream_set_read_function(stream, ReadBytes);
    opj_stream_set_skip_function(stream, SkipBytes);
    opj_stream_set_seek_function(stream, SeekTo);
    if (!opj_read_header(stream, codec, &image) || !image) return kBadHeader;
    return kOk;
  }
};

OPJ_CODEC_FORMAT FormatOf(const uint8_t* data, size_t size) {
  static const uint8_t kJp2Signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  if (size >= 12 && std::memcmp(data, kJp2Signature, 12) == 0) return OPJ_CODEC_JP2;
  if (size >= 4 && data[0] == 0xFF && data[1] == 0x4F && data[2] == 0xFF && data[3] == 0x51)
    return OPJ_CODEC_J2K;
  return OPJ_CODEC_UNKNOWN;
}

uint64_t BigEndian(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// Finds the box of type within [begin, end); false when there is none or a
// box length runs past the end.
bool FindBox(const uint8_t* begin, const uint8_t* end, const char* type, const uint8_t** body,
             const uint8_t** bodyEnd) {
  const uint8_t* p = begin;
  while (end - p >= 8) {
    uint64_t length = BigEndian(p, 4);
    size_t header = 8;
    if (length == 1) {
      if (end - p < 16) return false;
      length = BigEndian(p + 8, 8);
      header = 16;
    } else if (length == 0) {
      length = static_cast<uint64_t>(end - p);  // the last box runs to the end
    }
    if (length < header || length > static_cast<uint64_t>(end - p)) return false;
    if (std::memcmp(p + 4, type, 4) == 0) {
      *body = p + header;
      *bodyEnd = p + length;
      return true;
    }
    p += length;
  }
  return false;
}

// The colour space a JP2 file declares in its colour box (an enumerated
// one; a colour profile counts as unspecified). OpenJPEG itself sets it only
// while decoding.
OPJ_COLOR_SPACE DeclaredColourSpace(const std::vector<uint8_t>& bytes) {
  const uint8_t *header, *headerEnd, *colr, *colrEnd;
  const uint8_t* end = bytes.data() + bytes.size();
  if (!FindBox(bytes.data(), end, "jp2h", &header, &headerEnd) ||
      !FindBox(header, headerEnd, "colr", &colr, &colrEnd) || colrEnd - colr < 7 || colr[0] != 1)
    return OPJ_CLRSPC_UNSPECIFIED;
  switch (BigEndian(colr + 3, 4)) {
    case 12: return OPJ_CLRSPC_CMYK;
    case 16: return OPJ_CLRSPC_SRGB;
    case 17: return OPJ_CLRSPC_GRAY;
    case 18: return OPJ_CLRSPC_SYCC;
    case 24: return OPJ_CLRSPC_EYCC;
    default: return OPJ_CLRSPC_UNSPECIFIED;
  }
}

// Components of the decoded pixels for a file's component count; 0 when
// that count is not converted.
int OutputComponents(uint32_t fileComponents) {
  switch (fileComponents) {
    case 1: return 1;
    case 2: return 4;  // grey and alpha
    case 3: return 3;
    case 4: return 4;
    default: return 0;
  }
}

// Colour components that are luma and chroma: declared so, or (in a bare
// codestream, which declares nothing) full-size luma with subsampled chroma.
bool IsYcc(const opj_image_t* image, OPJ_COLOR_SPACE space) {
  if (image->numcomps < 3) return false;
  if (space == OPJ_CLRSPC_SYCC) return true;
  const opj_image_comp_t* c = image->comps;
  return space == OPJ_CLRSPC_UNSPECIFIED && c[0].dx == 1 && c[0].dy == 1 &&
         (c[1].dx > 1 || c[1].dy > 1 || c[2].dx > 1 || c[2].dy > 1);
}

// Fills the image's description from a header; a result code. The size
// limits are checked here, before anything is decoded.
int Describe(opj_codec_t* codec, const opj_image_t* header, OPJ_COLOR_SPACE space, Image* out) {
  if (header->x1 <= header->x0 || header->y1 <= header->y0) return kBadHeader;
  const uint64_t width = header->x1 - header->x0;
  const uint64_t height = header->y1 - header->y0;
  if (width > static_cast<uint64_t>(kMaxSide) || height > static_cast<uint64_t>(kMaxSide) ||
      width * height > static_cast<uint64_t>(kMaxPixels))
    return kTooLarge;
  const int components = OutputComponents(header->numcomps);
  if (components == 0 || !header->comps) return kUnsupported;
  if (space == OPJ_CLRSPC_CMYK || space == OPJ_CLRSPC_EYCC) return kUnsupported;
  int precision = 0;
  for (uint32_t i = 0; i < header->numcomps; ++i) {
    const opj_image_comp_t& c = header->comps[i];
    if (c.prec < 1 || c.prec > 31 || c.dx < 1 || c.dy < 1) return kUnsupported;
    precision = std::max(precision, static_cast<int>(c.prec));
  }
  int resolutions = 1;
  uint64_t tiles = 1;
  if (opj_codestream_info_v2_t* cs = opj_get_cstr_info(codec)) {
    tiles = static_cast<uint64_t>(cs->tw) * cs->th;
    const opj_tccp_info_t* tccp = cs->m_default_tile_info.tccp_info;
    if (tccp && cs->nbcomps > 0) {
      uint32_t least = tccp[0].numresolutions;
      for (uint32_t i = 1; i < cs->nbcomps; ++i) least = std::min(least, tccp[i].numresolutions);
      resolutions = std::max<int>(1, static_cast<int>(least));
    }
    opj_destroy_cstr_info(&cs);
  }
  // The header's tile counts are checked against the picture: no more than
  // one a pixel.
  if (tiles < 1 || tiles > width * height) return kBadHeader;
  out->tiles = static_cast<uint32_t>(tiles);
  out->x0 = header->x0;
  out->y0 = header->y0;
  out->x1 = header->x1;
  out->y1 = header->y1;
  Info& info = out->info;
  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height);
  info.components = components;
  info.precision = precision;
  info.resolutions = resolutions;
  info.colourSpace = header->numcomps <= 2 ? kGrey : IsYcc(header, space) ? kYcc : kRgb;
  info.depth = 8;
  return kOk;
}

// "" or "reduce=N": the halvings asked for, clamped to the file's; a
// result code (kResolutionClamped when clamped).
int ParseOptions(const Image& image, const std::string& options, int* reduce) {
  *reduce = 0;
  if (options.empty()) return kOk;
  static const char kReduce[] = "reduce=";
  const size_t prefix = sizeof kReduce - 1;
  if (options.compare(0, prefix, kReduce) != 0 || options.size() == prefix ||
      options.size() > prefix + 3)
    return kBadOption;
  int n = 0;
  for (size_t i = prefix; i < options.size(); ++i) {
    if (options[i] < '0' || options[i] > '9') return kBadOption;
    n = n * 10 + (options[i] - '0');
  }
  const int most = image.info.resolutions - 1;
  *reduce = std::min(n, most);
  return n > most ? kResolutionClamped : kOk;
}

void Dimensions(const Image& image, int reduce, int* width, int* height) {
  *width = static_cast<int>(CeilDivPow2(image.x1, reduce) - CeilDivPow2(image.x0, reduce));
  *height = static_cast<int>(CeilDivPow2(image.y1, reduce) - CeilDivPow2(image.y0, reduce));
}

// ---- Conversion ------------------------------------------------------------

// One decoded component as seen from the output picture: which sample each
// output column and row takes (subsampled components are upsampled by
// repeating samples) and how a sample becomes 8 bits.
struct Plane {
  const OPJ_INT32* data = nullptr;
  size_t stride = 0;
  std::vector<int> column;
  std::vector<int> row;
  int64_t add = 0;   // moves signed samples to 0 .. top
  int64_t top = 0;   // largest sample
  int shift = 0;     // precision above 8 bits: dropped
  bool widen = false;  // precision below 8 bits: scaled up to 0 .. 255

  uint8_t To8(OPJ_INT32 sample) const {
    int64_t v = static_cast<int64_t>(sample) + add;
    v = v < 0 ? 0 : v > top ? top : v;
    if (widen) return static_cast<uint8_t>((v * 255 + top / 2) / top);
    return static_cast<uint8_t>(v >> shift);
  }
  uint8_t At(const OPJ_INT32* line, int x) const { return To8(line[column[static_cast<size_t>(x)]]); }
  // Unsigned 8-bit samples at every pixel: copied with a clamp.
  bool Plain() const { return plain; }
  bool plain = false;
  const OPJ_INT32* Line(int y) const { return data + static_cast<size_t>(row[static_cast<size_t>(y)]) * stride; }
};

// Index of the sample that covers each output position along one axis.
std::vector<int> SampleIndex(int count, uint32_t gridStart, uint32_t separation, int reduce,
                             uint32_t samples) {
  std::vector<int> index(static_cast<size_t>(count));
  const uint64_t grid0 = CeilDivPow2(gridStart, reduce);
  const int64_t first = static_cast<int64_t>(CeilDivPow2(CeilDiv(gridStart, separation), reduce));
  const int64_t last = static_cast<int64_t>(samples) - 1;
  for (int i = 0; i < count; ++i) {
    int64_t s = static_cast<int64_t>((grid0 + static_cast<uint64_t>(i)) / separation) - first;
    index[static_cast<size_t>(i)] = static_cast<int>(s < 0 ? 0 : s > last ? last : s);
  }
  return index;
}

// A plane of the decoded area (the picture, or one tile of it) whose origin
// on the reference grid is x0, y0.
int MakePlane(uint32_t x0, uint32_t y0, const opj_image_comp_t& c, int reduce, int width,
              int height, Plane* p) {
  if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31) return kDecodeFailed;
  p->data = c.data;
  p->stride = c.w;
  p->column = SampleIndex(width, x0, c.dx, reduce, c.w);
  p->row = SampleIndex(height, y0, c.dy, reduce, c.h);
  const int prec = static_cast<int>(c.prec);
  p->top = (int64_t{1} << prec) - 1;
  p->add = c.sgnd ? int64_t{1} << (prec - 1) : 0;
  p->shift = prec > 8 ? prec - 8 : 0;
  p->widen = prec < 8;
  p->plain = prec == 8 && !c.sgnd;
  for (size_t i = 0; p->plain && i < p->column.size(); ++i) p->plain = p->column[i] == static_cast<int>(i);
  return kOk;
}

uint32_t Byte(OPJ_INT32 v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Writes blue, green, red and alpha (the low byte of pixel first).
void StoreBgra(uint8_t* out, uint32_t pixel) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(out, &pixel, 4);
#else
  out[0] = static_cast<uint8_t>(pixel);
  out[1] = static_cast<uint8_t>(pixel >> 8);
  out[2] = static_cast<uint8_t>(pixel >> 16);
  out[3] = static_cast<uint8_t>(pixel >> 24);
#endif
}

uint8_t Clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// sYCC to RGB in 16.16 fixed point, rounded.
void YccToBgr(int y, int cb, int cr, uint8_t* out) {
  cb -= 128;
  cr -= 128;
  out[0] = Clamp8(y + ((116130 * cb + 32768) >> 16));
  out[1] = Clamp8(y - ((22554 * cb + 46802 * cr + 32768) >> 16));
  out[2] = Clamp8(y + ((91881 * cr + 32768) >> 16));
}

// Converts the decoded area (width x height output pixels from the area's
// origin) into pixels, rows pitch bytes apart.
int Convert(const Image& image, const opj_image_t* decoded, int reduce, int width, int height,
            uint8_t* pixels, int pitch) {
  const uint32_t n = decoded->numcomps;
  if (OutputComponents(n) != image.info.components) return kUnsupported;  // a palette, say
  // The alpha component: the one the file marks, else the last of 2 or 4.
  int alpha = -1;
  if (n == 2 || n == 4) {
    alpha = static_cast<int>(n) - 1;
    for (uint32_t i = 0; i < n; ++i) {
      if (decoded->comps[i].alpha) {
        alpha = static_cast<int>(i);
        break;
      }
    }
  }
  std::vector<Plane> colour;
  Plane opacity;
  for (uint32_t i = 0; i < n; ++i) {
    Plane p;
    if (int rc = MakePlane(decoded->x0, decoded->y0, decoded->comps[i], reduce, width, height, &p))
      return rc;
    if (static_cast<int>(i) == alpha) {
      opacity = std::move(p);
    } else {
      colour.push_back(std::move(p));
    }
  }
  const bool ycc = colour.size() == 3 && IsYcc(decoded, decoded->color_space);
  bool plain = alpha < 0 || opacity.Plain();
  for (const Plane& p : colour) plain = plain && p.Plain();
  for (int y = 0; y < height; ++y) {
    uint8_t* out = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    const OPJ_INT32* c0 = colour[0].Line(y);
    const OPJ_INT32* a = alpha >= 0 ? opacity.Line(y) : nullptr;
    if (colour.size() == 1 && !a) {
      for (int x = 0; x < width; ++x) out[x] = colour[0].At(c0, x);
      continue;
    }
    if (colour.size() == 1) {
      for (int x = 0; x < width; ++x, out += 4) {
        out[0] = out[1] = out[2] = colour[0].At(c0, x);
        out[3] = opacity.At(a, x);
      }
      continue;
    }
    const OPJ_INT32* c1 = colour[1].Line(y);
    const OPJ_INT32* c2 = colour[2].Line(y);
    if (plain && !ycc) {
      // One 32-bit word a pixel, which the compiler turns into vector code.
      for (int x = 0; x < width; ++x) {
        const uint32_t pixel = Byte(c2[x]) | Byte(c1[x]) << 8 | Byte(c0[x]) << 16 |
                               (a ? static_cast<uint32_t>(Byte(a[x])) << 24 : 0xFF000000u);
        StoreBgra(out + 4 * x, pixel);
      }
      continue;
    }
    for (int x = 0; x < width; ++x, out += 4) {
      const uint8_t s0 = colour[0].At(c0, x), s1 = colour[1].At(c1, x), s2 = colour[2].At(c2, x);
      if (ycc) {
        YccToBgr(s0, s1, s2, out);
      } else {
        out[0] = s2;
        out[1] = s1;
        out[2] = s0;
      }
      out[3] = a ? opacity.At(a, x) : 255;
    }
  }
  return kOk;
}

// Decodes a picture of several tiles one tile at a time, each with a
// decoder of its own (freed before the next tile), converted straight into
// its place in pixels; the caller has checked the buffer. A result code.
int DecodeTiles(const Image& image, int reduce, uint8_t* pixels, int pitch) {
  const int bpp = image.info.components == 1 ? 1 : 4;
  const uint64_t left = CeilDivPow2(image.x0, reduce), top = CeilDivPow2(image.y0, reduce);
  int width = 0, height = 0;
  Dimensions(image, reduce, &width, &height);
  for (uint32_t tile = 0; tile < image.tiles; ++tile) {
    Decoder decoder;
    int rc = decoder.ReadHeader(image.bytes, image.format);
    if (rc == kOk && reduce > 0 && !opj_set_decoded_resolution_factor(decoder.codec, reduce))
      rc = kBadOption;
    if (rc == kOk && !opj_get_decoded_tile(decoder.codec, decoder.stream, decoder.image, tile))
      rc = kDecodeFailed;
    if (rc != kOk) return Set(rc, decoder.message);
    // The tile's place in the picture, at the decoded resolution.
    const opj_image_t* area = decoder.image;
    const uint64_t x = CeilDivPow2(area->x0, reduce) - left;
    const uint64_t y = CeilDivPow2(area->y0, reduce) - top;
    const uint64_t w = CeilDivPow2(area->x1, reduce) - CeilDivPow2(area->x0, reduce);
    const uint64_t h = CeilDivPow2(area->y1, reduce) - CeilDivPow2(area->y0, reduce);
    if (area->x0 < image.x0 || area->y0 < image.y0 || w == 0 || h == 0 ||
        x + w > static_cast<uint64_t>(width) || y + h > static_cast<uint64_t>(height))
      return Set(kDecodeFailed);
    uint8_t* at = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                  static_cast<size_t>(x) * static_cast<size_t>(bpp);
    rc = Convert(image, area, reduce, static_cast<int>(w), static_cast<int>(h), at, pitch);
    if (rc != kOk) return Set(rc, decoder.message);
  }
  return Set(kOk);
}

}  // namespace

Image* OpenMemory(const void* data, size_t size) {
  if (!data || size == 0) {
    Set(kNoData);
    return nullptr;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  const OPJ_CODEC_FORMAT format = FormatOf(bytes, size);
  if (format == OPJ_CODEC_UNKNOWN) {
    Set(kUnknownFormat);
    return nullptr;
  }
  try {
    ImagePtr image(new Image);
    image->bytes.assign(bytes, bytes + size);
    image->format = format;
    Decoder decoder;
    int rc = decoder.ReadHeader(image->bytes, format);
    const OPJ_COLOR_SPACE space = format == OPJ_CODEC_JP2 ? DeclaredColourSpace(image->bytes)
                                                         : decoder.image ? decoder.image->color_space
                                                                         : OPJ_CLRSPC_UNSPECIFIED;
    if (rc == kOk) rc = Describe(decoder.codec, decoder.image, space, image.get());
    if (rc != kOk) {
      Set(rc, decoder.message);
      return nullptr;
    }
    Set(kOk);
    return image.release();
  } catch (const std::bad_alloc&) {
    Set(kNoMemory);
    return nullptr;
  }
}

void Close(Image* image) { delete image; }

int GetInfo(const Image* image, Info* info) {
  if (!image || !info) return Set(kBadArgument);
  *info = image->info;
  return Set(kOk);
}

int GetResolutionDimensions(const Image* image, const std::string& options, int* width,
                            int* height) {
  if (!image || !width || !height) return Set(kBadArgument);
  int reduce = 0;
  const int rc = ParseOptions(*image, options, &reduce);
  if (rc == kBadOption) return Set(rc);
  Dimensions(*image, reduce, width, height);
  return Set(rc);
}

int BytesPerPixel(int components) { return components == 1 ? 1 : 4; }

int DecodeInto(Image* image, const std::string& options, uint8_t* pixels, size_t size, int pitch) {
  if (!image || !pixels || pitch < 0) return Set(kBadArgument);
  int reduce = 0;
  if (ParseOptions(*image, options, &reduce) == kBadOption) return Set(kBadOption);
  int width = 0, height = 0;
  Dimensions(*image, reduce, &width, &height);
  if (width <= 0 || height <= 0) return Set(kBadOption);  // halved away (an odd origin)
  const uint64_t rowBytes =
      static_cast<uint64_t>(width) * static_cast<uint64_t>(BytesPerPixel(image->info.components));
  if (static_cast<uint64_t>(pitch) < rowBytes ||
      static_cast<uint64_t>(size) <
          static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height - 1) + rowBytes)
    return Set(kBufferTooSmall);
  try {
    if (image->tiles > 1) return DecodeTiles(*image, reduce, pixels, pitch);
    Decoder decoder;
    // The bytes are our own copy of those whose headers passed the checks
    // at opening.
    int rc = decoder.ReadHeader(image->bytes, image->format);
    if (rc == kOk && reduce > 0 && !opj_set_decoded_resolution_factor(decoder.codec, reduce))
      rc = kBadOption;
    if (rc == kOk && !(opj_decode(decoder.codec, decoder.stream, decoder.image) &&
                       opj_end_decompress(decoder.codec, decoder.stream)))
      rc = kDecodeFailed;
    if (rc == kOk) rc = Convert(*image, decoder.image, reduce, width, height, pixels, pitch);
    return Set(rc, rc == kOk ? std::string() : decoder.message);
  } catch (const std::bad_alloc&) {
    return Set(kNoMemory);
  }
}

int Decode(Image* image, const std::string& options, const uint8_t** pixels, size_t* size,
           int* pitch) {
  if (!image || !pixels || !size || !pitch) return Set(kBadArgument);
  int width = 0, height = 0;
  if (GetResolutionDimensions(image, options, &width, &height) == kBadOption) return kBadOption;
  const int rowBytes = width * BytesPerPixel(image->info.components);
  image->pixels.reset();
  image->pixelBytes = 0;
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
  if (!buffer) return Set(kNoMemory);
  const int rc = DecodeInto(image, options, buffer.get(), bytes, rowBytes);
  if (rc != kOk) return rc;
  image->pixels = std::move(buffer);
  image->pixelBytes = bytes;
  *pixels = image->pixels.get();
  *size = bytes;
  *pitch = rowBytes;
  return kOk;
}

int LastError() { return t_error; }

std::string LastErrorText() { return t_text; }

const char* ErrorText(int code) {
  switch (code) {
    case kOk: return "no error";
    case kBadArgument: return "invalid argument";
    case kNoData: return "no data";
    case kUnknownFormat: return "not a JPEG 2000 file";
    case kBadHeader: return "the JPEG 2000 headers cannot be read";
    case kUnsupported: return "unsupported component layout or precision";
    case kTooLarge: return "picture too large";
    case kDecodeFailed: return "the picture data is truncated or damaged";
    case kNoMemory: return "out of memory";
    case kBadOption: return "unknown option";
    case kResolutionClamped: return "resolution reduced to the smallest the file has";
    case kBufferTooSmall: return "buffer too small for the picture";
    default: return "unknown error";
  }
}

}  // namespace j2k
}  // namespace platform
