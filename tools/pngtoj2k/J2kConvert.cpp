// Converts PNG pictures to JPEG 2000 with OpenJPEG's encoder.
#include "J2kConvert.h"

#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace j2kconvert {

namespace {

// Reads a PNG into RGBA bytes and encodes such bytes as JPEG 2000 in memory. Encode has Planes
// split the pixels into one sample list per component, copies the lists into an OpenJPEG image and
// runs the encoder on a stream whose callbacks fill a Sink. The callbacks share that growable
// buffer and its cursor through the stream's user pointer, so the Sink must outlive the encoding
// calls.
struct Sink {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
};

// Overwrites what lies at the cursor and grows the buffer only past its end, so the encoder can
// seek back and patch a length without losing later bytes. With 10 bytes and pos 4, writing 8
// gives 12 bytes.
OPJ_SIZE_T SinkWrite(void* buffer, OPJ_SIZE_T n, void* user) {
  Sink* s = static_cast<Sink*>(user);
  if (s->bytes.size() < s->pos + n) s->bytes.resize(s->pos + n);
  std::memcpy(s->bytes.data() + s->pos, buffer, n);
  s->pos += n;
  return n;
}

// Skipping past the end fills the gap with zeros, so the buffer always covers the skipped range.
OPJ_OFF_T SinkSkip(OPJ_OFF_T n, void* user) {
  Sink* s = static_cast<Sink*>(user);
  s->pos += static_cast<size_t>(n);
  if (s->bytes.size() < s->pos) s->bytes.resize(s->pos);
  return n;
}

// Moves the cursor only; a later write or skip grows the buffer if needed.
OPJ_BOOL SinkSeek(OPJ_OFF_T n, void* user) {
  static_cast<Sink*>(user)->pos = static_cast<size_t>(n);
  return OPJ_TRUE;
}

// The limit matters for chroma: pure blue gives 128 + 0.5 * 255 = 255.5, which would otherwise
// round to 256 and not fit 8 bits.
int Clamp255(double v) { return static_cast<int>(std::lround(std::max(0.0, std::min(255.0, v)))); }

// One component: its subsampling and its samples (8-bit values).
struct Plane {
  int step = 1;
  bool alpha = false;
  std::vector<int> samples;
};

// The components the options ask for.
std::vector<Plane> Planes(const Raster& p, const Options& o) {
  const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  auto at = [&p](size_t i, int c) { return static_cast<int>(p.rgba[i * 4 + static_cast<size_t>(c)]); };
  std::vector<Plane> planes;
  if (o.sycc420) {
    Plane y, cb, cr;
    cb.step = cr.step = 2;
    for (size_t i = 0; i < n; ++i) {
      y.samples.push_back(Clamp255(0.299 * at(i, 0) + 0.587 * at(i, 1) + 0.114 * at(i, 2)));
    }
    // Each chroma sample is the mean of the (up to) four pixels it covers.
    for (int cy = 0; cy < p.height; cy += 2)
      for (int cx = 0; cx < p.width; cx += 2) {
        double b = 0, r = 0;
        int count = 0;
        // The bounds tests cut the block at odd right and bottom edges, and count keeps the mean
        // right there. A 3 x 3 picture gives 2 x 2 chroma samples, the last one from a single
        // pixel.
        for (int dy = 0; dy < 2 && cy + dy < p.height; ++dy)
          for (int dx = 0; dx < 2 && cx + dx < p.width; ++dx) {
            const size_t i = static_cast<size_t>(cy + dy) * static_cast<size_t>(p.width) +
                             static_cast<size_t>(cx + dx);
            b += 128 - 0.168736 * at(i, 0) - 0.331264 * at(i, 1) + 0.5 * at(i, 2);
            r += 128 + 0.5 * at(i, 0) - 0.418688 * at(i, 1) - 0.081312 * at(i, 2);
            ++count;
          }
        cb.samples.push_back(Clamp255(b / count));
        cr.samples.push_back(Clamp255(r / count));
      }
    // Returns before alpha is considered, so opaque has no effect with sycc420.
    planes = {y, cb, cr};
    return planes;
  }
  const int colours = o.grey ? 1 : 3;
  // Alpha, when kept, is the last component, which is why planes.back() reaches it below.
  planes.resize(static_cast<size_t>(colours + (o.opaque ? 0 : 1)));
  for (size_t i = 0; i < n; ++i) {
    if (o.grey) {
      planes[0].samples.push_back(Clamp255(0.299 * at(i, 0) + 0.587 * at(i, 1) + 0.114 * at(i, 2)));
    } else {
      for (int c = 0; c < 3; ++c) planes[static_cast<size_t>(c)].samples.push_back(at(i, c));
    }
    if (!o.opaque) planes.back().samples.push_back(at(i, 3));
  }
  if (!o.opaque) planes.back().alpha = true;
  return planes;
}

}  // namespace

// Uses libpng's simplified API: the begin call reads the header, and the format set after it makes
// the finish call convert to RGBA. *out is already modified when the finish call fails, so use it
// only on true.
bool ReadPng(const std::string& path, Raster* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

std::vector<uint8_t> Encode(const Raster& picture, const Options& options, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return std::vector<uint8_t>();
  };
  // Planes indexes four bytes per pixel without checks and relies on this size test.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    return fail("no pixels");
  }
  // Planes tests sycc420 first, so grey would otherwise be silently ignored.
  if (options.sycc420 && options.grey) return fail("sYCC is a colour space of three components");
  const std::vector<Plane> planes = Planes(picture, options);
  const int precision = options.wide ? 16 : 8;
  std::vector<opj_image_cmptparm_t> parms(planes.size());
  int smallest = std::min(picture.width, picture.height);
  for (size_t c = 0; c < planes.size(); ++c) {
    opj_image_cmptparm_t& p = parms[c];
    std::memset(&p, 0, sizeof p);
    const int step = planes[c].step;
    p.dx = p.dy = static_cast<OPJ_UINT32>(step);
    // Rounds up to match the sample count from Planes: width 5 at step 2 gives 3.
    p.w = static_cast<OPJ_UINT32>((picture.width + step - 1) / step);
    p.h = static_cast<OPJ_UINT32>((picture.height + step - 1) / step);
    p.prec = static_cast<OPJ_UINT32>(precision);
    p.sgnd = 0;
    smallest = std::min({smallest, static_cast<int>(p.w), static_cast<int>(p.h)});
  }
  const OPJ_COLOR_SPACE space =
      options.sycc420 ? OPJ_CLRSPC_SYCC : (options.grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  opj_image_t* image =
      opj_image_create(static_cast<OPJ_UINT32>(parms.size()), parms.data(), space);
  if (!image) return fail("the encoder's picture cannot be made");
  image->x0 = image->y0 = 0;
  // The image area is in full-size pixels, even for subsampled components.
  image->x1 = static_cast<OPJ_UINT32>(picture.width);
  image->y1 = static_cast<OPJ_UINT32>(picture.height);
  for (size_t c = 0; c < planes.size(); ++c) {
    for (size_t i = 0; i < planes[c].samples.size(); ++i) {
      // 257 maps 0..255 exactly onto 0..65535, since 255 * 257 = 65535.
      image->comps[c].data[i] = options.wide ? planes[c].samples[i] * 257 : planes[c].samples[i];
    }
    image->comps[c].alpha = planes[c].alpha ? 1 : 0;
  }

  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  // A rate of 0 asks for no truncation; lossless output also needs the reversible transform chosen
  // below.
  params.tcp_rates[0] = options.rate > 0 ? options.rate : 0;
  params.cp_disto_alloc = 1;
  params.irreversible = options.rate > 0 ? 1 : 0;
  if (options.tile > 0) {
    // Each tile is halved as often as the picture, so the smallest tile
    // side bounds the halvings too.
    params.tile_size_on = OPJ_TRUE;
    params.cp_tdx = params.cp_tdy = options.tile;
    int step = 1;
    for (const Plane& plane : planes) step = std::max(step, plane.step);
    // Chroma tiles shrink by the step: tile 16 at step 2 leaves 8 samples a side.
    smallest = std::min(smallest, options.tile / step);
  }
  // Counts resolutions, one more than the halvings, and stops before the smallest side reaches 0.
  // A side of 5 halves to 2 and 1, giving 3; sides of 32 or more reach the cap of 6.
  int levels = 1;
  while (levels < 6 && (smallest >> levels) > 0) ++levels;
  params.numresolution = levels;
  // The colour transform needs three equally sized colour components; grey has one, and sYCC is
  // already converted.
  params.tcp_mct = !options.grey && !options.sycc420 ? 1 : 0;

  std::vector<uint8_t> out;
  opj_codec_t* codec = opj_create_compress(options.codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
  Sink sink;
  if (stream) {
    // No free callback, because the Sink is a local that OpenJPEG must not release.
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, SinkWrite);
    opj_stream_set_skip_function(stream, SinkSkip);
    opj_stream_set_seek_function(stream, SinkSeek);
  }
  // The steps must run in this order, and the bytes are taken only after the last succeeds, so a
  // failure midway leaves out empty.
  if (codec && stream && opj_setup_encoder(codec, &params, image) &&
      opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
      opj_end_compress(codec, stream)) {
    out = sink.bytes;
  }
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(image);
  if (out.empty()) return fail("the encoder failed");
  return out;
}

}  // namespace j2kconvert
