// JPEG 2000 fixtures for tests and benchmarks: pictures we make, encoded in memory with OpenJPEG's encoder.
#ifndef TESTS_SUPPORT_J2KWRITER_H
#define TESTS_SUPPORT_J2KWRITER_H

#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testj2k {

struct Component {
  int dx = 1, dy = 1;  // subsampling
  int prec = 8;
  bool sgnd = false;
  bool alpha = false;  // marked as opacity (JP2 only)
};

// A picture of width x height on the reference grid; samples[c] holds
// component c row by row, ceil(width / dx) x ceil(height / dy) values.
struct Picture {
  int width = 0, height = 0;
  OPJ_COLOR_SPACE space = OPJ_CLRSPC_SRGB;
  std::vector<Component> comps;
  std::vector<std::vector<int32_t>> samples;

  int W(size_t c) const { return (width + comps[c].dx - 1) / comps[c].dx; }
  int H(size_t c) const { return (height + comps[c].dy - 1) / comps[c].dy; }
  // Fills every component from f(component, x, y).
  template <typename F>
  void Fill(F f) {
    samples.assign(comps.size(), {});
    for (size_t c = 0; c < comps.size(); ++c)
      for (int y = 0; y < H(c); ++y)
        for (int x = 0; x < W(c); ++x) samples[c].push_back(f(static_cast<int>(c), x, y));
  }
};

struct Sink {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
};

inline OPJ_SIZE_T SinkWrite(void* buffer, OPJ_SIZE_T n, void* user) {
  Sink* s = static_cast<Sink*>(user);
  if (s->bytes.size() < s->pos + n) s->bytes.resize(s->pos + n);
  std::memcpy(s->bytes.data() + s->pos, buffer, n);
  s->pos += n;
  return n;
}
inline OPJ_OFF_T SinkSkip(OPJ_OFF_T n, void* user) {
  Sink* s = static_cast<Sink*>(user);
  s->pos += static_cast<size_t>(n);
  if (s->bytes.size() < s->pos) s->bytes.resize(s->pos);
  return n;
}
inline OPJ_BOOL SinkSeek(OPJ_OFF_T n, void* user) {
  static_cast<Sink*>(user)->pos = static_cast<size_t>(n);
  return OPJ_TRUE;
}

// Encodes as a JP2 file (jp2) or a bare codestream: lossless unless rate > 0
// (a compression ratio, irreversible wavelet); in tiles of tile x tile
// pixels when tile > 0 (the halvings then fit the tile). Empty on failure.
inline std::vector<uint8_t> Encode(const Picture& pic, bool jp2, float rate = 0,
                                   int resolutions = 6, int tile = 0) {
  std::vector<opj_image_cmptparm_t> parms(pic.comps.size());
  int smallest = std::min(pic.width, pic.height);
  for (size_t c = 0; c < pic.comps.size(); ++c) {
    opj_image_cmptparm_t& p = parms[c];
    std::memset(&p, 0, sizeof p);
    p.dx = static_cast<OPJ_UINT32>(pic.comps[c].dx);
    p.dy = static_cast<OPJ_UINT32>(pic.comps[c].dy);
    p.w = static_cast<OPJ_UINT32>(pic.W(c));
    p.h = static_cast<OPJ_UINT32>(pic.H(c));
    p.prec = static_cast<OPJ_UINT32>(pic.comps[c].prec);
    p.sgnd = pic.comps[c].sgnd ? 1 : 0;
    smallest = std::min({smallest, pic.W(c), pic.H(c)});
  }
  opj_image_t* image =
      opj_image_create(static_cast<OPJ_UINT32>(parms.size()), parms.data(), pic.space);
  if (!image) return {};
  image->x0 = 0;
  image->y0 = 0;
  image->x1 = static_cast<OPJ_UINT32>(pic.width);
  image->y1 = static_cast<OPJ_UINT32>(pic.height);
  bool sameSize = true;
  for (size_t c = 0; c < pic.comps.size(); ++c) {
    std::copy(pic.samples[c].begin(), pic.samples[c].end(), image->comps[c].data);
    image->comps[c].alpha = pic.comps[c].alpha ? 1 : 0;
    sameSize = sameSize && pic.comps[c].dx == 1 && pic.comps[c].dy == 1;
  }

  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = rate;
  params.cp_disto_alloc = 1;
  params.irreversible = rate > 0 ? 1 : 0;
  if (tile > 0) {
    params.tile_size_on = OPJ_TRUE;
    params.cp_tdx = params.cp_tdy = tile;
    for (const Component& k : pic.comps) smallest = std::min({smallest, tile / k.dx, tile / k.dy});
  }
  int levels = 1;
  while (levels < resolutions && (smallest >> levels) > 0) ++levels;
  params.numresolution = levels;
  params.tcp_mct = pic.comps.size() >= 3 && sameSize && pic.space == OPJ_CLRSPC_SRGB ? 1 : 0;

  std::vector<uint8_t> out;
  opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  Sink sink;
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
  opj_stream_set_user_data(stream, &sink, nullptr);
  opj_stream_set_write_function(stream, SinkWrite);
  opj_stream_set_skip_function(stream, SinkSkip);
  opj_stream_set_seek_function(stream, SinkSeek);
  if (codec && stream && opj_setup_encoder(codec, &params, image) &&
      opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
      opj_end_compress(codec, stream)) {
    out = sink.bytes;
  }
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(image);
  return out;
}

}  // namespace testj2k

#endif  // TESTS_SUPPORT_J2KWRITER_H
