// Synthesis and Vorbis encoding of the generated sounds.
#include "SoundGen.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <vector>

namespace soundgen {
namespace {

// Turns a ToneSpec into a mono signal, encodes it as Ogg Vorbis, and can decode such a file to
// measure it. WriteTone checks the spec, synthesises the whole signal in memory, then feeds it to
// the encoder in blocks, with packets gathered into pages on the way to a temporary file. That
// file takes the final name only once everything has been written and closed. ReadInfo works
// independently, decoding a file from start to end.
constexpr double kPi = 3.14159265358979323846;

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

// Small deterministic noise source, so that a noise sound is the same on every run.
class Noise {
 public:
  // Steps a 32-bit generator that relies on unsigned wraparound, then maps 16 of its middle bits
  // to -1..1: 0 gives -1 and 65535 gives 1.
  double Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<double>((state_ >> 8) & 0xFFFF) / 32767.5 - 1.0;
  }

 private:
  uint32_t state_ = 22222u;
};

// One mono signal, -1..1.
std::vector<float> Synthesise(const ToneSpec& spec) {
  // The product needs 64 bits: 600000 ms at 192000 Hz is 115200000000 before the division.
  const long long frames = static_cast<long long>(spec.durationMs) * spec.rate / 1000;
  const long long attack = static_cast<long long>(spec.attackMs) * spec.rate / 1000;
  const long long release = static_cast<long long>(spec.releaseMs) * spec.rate / 1000;
  std::vector<float> out(static_cast<size_t>(frames));
  Noise noise;
  double phase = 0.0;  // in cycles
  for (long long i = 0; i < frames; ++i) {
    const double t = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
    const double hz = spec.startHz + (spec.endHz - spec.startHz) * t;
    // Accumulating phase keeps the wave continuous while the frequency sweeps; wrapping it to 0..1
    // suits the half-cycle tests below.
    phase += hz / spec.rate;
    phase -= std::floor(phase);
    double v = 0.0;
    switch (spec.wave) {
      case Wave::Sine: v = std::sin(2.0 * kPi * phase); break;
      case Wave::Square: v = phase < 0.5 ? 1.0 : -1.0; break;
      case Wave::Triangle: v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
      case Wave::Noise: v = noise.Next(); break;
    }
    double env = 1.0;
    if (attack > 0 && i < attack) env = static_cast<double>(i) / attack;
    // The last frame has left == 0, so a release ends in silence. Where attack and release overlap
    // the lower gain wins: with 100 frames and both 80 long, frame 50 gets min(50/80, 49/80).
    const long long left = frames - 1 - i;
    if (release > 0 && left < release) env = std::min(env, static_cast<double>(left) / release);
    out[static_cast<size_t>(i)] = static_cast<float>(v * env * spec.amplitude);
  }
  return out;
}

// Without flush, libogg hands out a page only once enough data has gathered; with it, partly
// filled pages come out too.
bool WritePages(ogg_stream_state* os, FILE* f, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteTone(const std::string& path, const ToneSpec& spec, std::string* error) {
  if (spec.durationMs <= 0 || spec.durationMs > 10 * 60 * 1000) {
    SetError(error, "duration must be 1 ms to 10 minutes");
    return false;
  }
  if (spec.rate < 8000 || spec.rate > 192000) {
    SetError(error, "rate must be 8000 to 192000");
    return false;
  }
  if (spec.channels != 1 && spec.channels != 2) {
    SetError(error, "channels must be 1 or 2");
    return false;
  }
  // The negated test also rejects a NaN amplitude, since every comparison with NaN is false.
  if (!(spec.amplitude >= 0.0 && spec.amplitude <= 1.0) || spec.startHz < 0 || spec.endHz < 0 ||
      spec.attackMs < 0 || spec.releaseMs < 0) {
    SetError(error, "amplitude, frequencies and envelope must be in range");
    return false;
  }

  const std::string temp = path + ".tmp";
  std::unique_ptr<FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
  if (!file) {
    SetError(error, "cannot write " + temp);
    return false;
  }

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, spec.channels, spec.rate, spec.quality) != 0) {
    vorbis_info_clear(&vi);
    // Closed before removal because Windows won't delete a file that is open this way.
    file.reset();
    std::remove(temp.c_str());
    SetError(error, "the Vorbis encoder refuses these settings");
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "mksound");
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed stream serial number keeps it from varying between runs.
  ogg_stream_init(&os, 0x5eed);

  bool ok = true;
  {
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // Flushing here makes the audio start on a fresh page, as Vorbis in Ogg requires.
    ok = WritePages(&os, file.get(), true);
  }

  const std::vector<float> signal = Synthesise(spec);
  const size_t kBlock = 1024;
  size_t pos = 0;
  bool eos = false;
  while (ok && !eos) {
    const size_t n = std::min(kBlock, signal.size() - pos);
    if (n == 0) {
      // Declaring zero samples makes the encoder release its remaining blocks in the loop below.
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < spec.channels; ++c) buffer[c][i] = signal[pos + i];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        ok = WritePages(&os, file.get(), false);
        if (packet.e_o_s) eos = true;
      }
    }
    // Ends the loop after the drain even if no packet carried the end flag.
    if (n == 0) eos = true;
  }
  if (ok) ok = WritePages(&os, file.get(), true);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);

  if (std::fflush(file.get()) != 0) ok = false;
  // Buffered data may fail to reach the disk only at close, so the result counts. release() stops
  // the deleter closing the file again.
  if (std::fclose(file.release()) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    SetError(error, "cannot write " + path);
    return false;
  }
  return true;
}

bool ReadInfo(const std::string& path, OggInfo* info) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  if (!vi) {
    ov_clear(&vf);
    return false;
  }
  OggInfo result;
  result.rate = static_cast<int>(vi->rate);
  result.channels = vi->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    if (n < 0) {
      // A hole is a recoverable gap in the data, so decoding carries on; other negative codes
      // abort.
      if (n == OV_HOLE) continue;
      ov_clear(&vf);
      return false;
    }
    for (int c = 0; c < result.channels; ++c) {
      for (long i = 0; i < n; ++i) result.peak = std::max(result.peak, std::fabs(double(pcm[c][i])));
    }
    // n counts samples per channel, so stereo isn't counted twice.
    result.frames += n;
  }
  ov_clear(&vf);
  // Filled in only on success; a null info still checks that the file decodes.
  if (info) *info = result;
  return true;
}

}  // namespace soundgen
