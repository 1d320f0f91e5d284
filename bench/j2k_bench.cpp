// Decoding one JPEG 2000 file with our decoder (open, describe, decode to BGRA) and with the picture loader (into a surface), against OpenJPEG's bare decode of the same bytes.
#include <benchmark/benchmark.h>

#include <openjpeg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/J2kWriter.h"
#include "game/flow/J2KImageLoader.h"
#include "platform/J2kCodec.h"

namespace j2k = platform::j2k;

namespace {

// The name is kept as a bare pointer, so it has to outlive the entry; main passes string literals.
struct File {
  const char* name;
  std::vector<uint8_t> bytes;
};
// Filled by main before any benchmark runs. The position of a file is also the first argument of
// each benchmark and the number in its run name, so adding or reordering files means changing the
// registered arguments too.
std::vector<File> g_files;

// A scenery-like picture: soft gradients, a few shapes and some grain.
testj2k::Picture Scenery(int w, int h, bool alpha) {
  testj2k::Picture p;
  p.width = w;
  p.height = h;
  testj2k::Component c;
  p.comps.assign(alpha ? 4 : 3, c);
  if (alpha) p.comps[3].alpha = true;
  // A fixed seed, advanced once for each sample Fill asks for, makes the grain depend on nothing
  // but the order of those calls.
  unsigned seed = 1;
  p.Fill([&](int comp, int x, int y) {
    seed = seed * 1103515245u + 12345u;
    // The remainder is 0 to 8, so the grain runs from -4 to 4.
    const int grain = static_cast<int>((seed >> 16) % 9) - 4;
    double v;
    if (comp == 3) {
      const double dx = x - w / 2.0, dy = y - h / 2.0;
      // The alpha plane is a hard-edged disc around the centre: at a height of 768 its radius is
      // 307.2 pixels, opaque inside and fully transparent outside.
      v = std::sqrt(dx * dx + dy * dy) < h * 0.4 ? 255 : 0;
    } else {
      v = 60 + 120.0 * y / h + 40 * std::sin(x / (30.0 + comp * 7)) * std::cos(y / 45.0);
      // Tiles of 64 by 64 pixels, numbered along the diagonals modulo 5: at x = 64, y = 0 the
      // number is 1, so only component 1 is raised. Tiles numbered 3 or 4 leave the three colours
      // alone.
      if ((x / 64 + y / 64) % 5 == comp) v += 50;
      v += grain;
    }
    // Colour terms stay under 60 + 120 + 40 + 50 + 4 = 274 and above 60 - 40 - 4 = 16, so it is
    // the upper limit that matters here.
    return static_cast<int32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  });
  return p;
}

// A borrowed view of a file's bytes with a read position, shared by the three stream callbacks
// through their user pointer.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  const size_t left = r->size - r->pos;
  // OpenJPEG takes -1, not 0, as the end of the stream.
  if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
  // The last read may be shorter than asked; the returned count tells OpenJPEG how much of the
  // buffer is filled.
  if (n > left) n = left;
  std::memcpy(buffer, r->data + r->pos, n);
  r->pos += n;
  return n;
}
OPJ_OFF_T SkipBytes(OPJ_OFF_T n, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  r->pos += static_cast<size_t>(n);
  return n;
}
OPJ_BOOL SeekTo(OPJ_OFF_T n, void* user) {
  static_cast<MemoryReader*>(user)->pos = static_cast<size_t>(n);
  return OPJ_TRUE;
}

// OpenJPEG alone: header and decode into its own component planes, nothing converted.
void BM_OpenJpegDecode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = g_files[static_cast<size_t>(state.range(0))].bytes;
  for (auto _ : state) {
    // Decoding moves the position, so each pass starts with a new reader at 0.
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    // The stream's buffer is as large as the whole file, which keeps the number of read callbacks
    // low.
    opj_stream_t* stream = opj_stream_create(bytes.size(), OPJ_TRUE);
    // No free function is given, because the reader lives on the stack and the stream must not
    // release it.
    opj_stream_set_user_data(stream, &reader, nullptr);
    opj_stream_set_user_data_length(stream, bytes.size());
    opj_stream_set_read_function(stream, ReadBytes);
    opj_stream_set_skip_function(stream, SkipBytes);
    opj_stream_set_seek_function(stream, SeekTo);
    opj_image_t* image = nullptr;
    bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
              opj_end_decompress(codec, stream);
    if (!ok) state.SkipWithError("OpenJPEG could not decode the file");
    benchmark::DoNotOptimize(image->comps[0].data);
    opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
  }
  state.SetLabel(g_files[static_cast<size_t>(state.range(0))].name);
}
// The arguments are indices into g_files. The seven repetitions and the real-time clock become
// part of the run name, which main spells out to find the medians.
BENCHMARK(BM_OpenJpegDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(7)->ReportAggregatesOnly(true);

// Ours, as the picture loader calls it: open, describe, size, decode to 8-bit BGRA, close.
void BM_OurDecode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = g_files[static_cast<size_t>(state.range(0))].bytes;
  for (auto _ : state) {
    // The handle lives for one pass of the loop, so closing the image is part of the measured
    // time.
    j2k::ImagePtr image(j2k::OpenMemory(bytes.data(), bytes.size()));
    j2k::Info info;
    int w = 0, h = 0, pitch = 0;
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    // The checks stop at the first failing step. The info and dimensions are not used afterwards;
    // they are fetched so that their cost is counted.
    if (!image || j2k::GetInfo(image.get(), &info) != j2k::kOk ||
        j2k::GetResolutionDimensions(image.get(), "", &w, &h) != j2k::kOk ||
        j2k::Decode(image.get(), "", &pixels, &size, &pitch) != j2k::kOk)
      state.SkipWithError("the decoder could not decode the file");
    benchmark::DoNotOptimize(pixels);
  }
  state.SetLabel(g_files[static_cast<size_t>(state.range(0))].name);
}
BENCHMARK(BM_OurDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(7)->ReportAggregatesOnly(true);

// The picture loader's decode into a new surface: as decoded (0), or into the
// screen's 32-bit format without alpha (1), which an opaque picture takes
// straight and a picture with alpha is copied out of.
void BM_LoaderDecode(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = g_files[static_cast<size_t>(state.range(0))].bytes;
  // Only the format of this one-pixel surface is used. Its alpha mask is 0, and it must stay alive
  // while the loop runs because wanted points into it.
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00FF0000, 0x0000FF00,
                                             0x000000FF, 0);
  const SDL_PixelFormat* wanted = state.range(1) != 0 ? screen->format : nullptr;
  for (auto _ : state) {
    SDL_Surface* s = DecodeJ2KToSDLSurface(bytes.data(), bytes.size(), wanted);
    if (s == nullptr) state.SkipWithError("the loader could not decode the file");
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
  SDL_FreeSurface(screen);
  state.SetLabel(std::string(g_files[static_cast<size_t>(state.range(0))].name) +
                 (wanted != nullptr ? ", into the screen's format" : ", as decoded"));
}
// Every file is paired with both formats, giving four runs named by file and then format, such as
// /1/0 for the second file as decoded.
BENCHMARK(BM_LoaderDecode)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// Prints the usual table and then, per file, both median times and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Times are keyed by the full run name, in the unit the benchmark was registered with, here
    // milliseconds. Aggregates arrive as runs of their own, with a suffix such as _median.
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  g_files.push_back({"1024x768 RGB, ratio 20", testj2k::Encode(Scenery(1024, 768, false), true, 20)});
  g_files.push_back({"1024x768 RGBA, lossless", testj2k::Encode(Scenery(1024, 768, true), true)});
  for (const File& f : g_files) {
    // An empty result means the encoder failed, so the program ends before anything is timed.
    if (f.bytes.empty()) {
      std::fprintf(stderr, "could not encode %s\n", f.name);
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (size_t i = 0; i < g_files.size(); ++i) {
    // For the first file this gives BM_OurDecode/0/repeats:7/real_time_median. It has to follow
    // any change to the registrations, or the lookup finds nothing.
    const std::string run = "/" + std::to_string(i) + "/repeats:7/real_time_median";
    const double ours = reporter.times["BM_OurDecode" + run];
    const double bare = reporter.times["BM_OpenJpegDecode" + run];
    // Looking up a missing name yields 0, for instance when a filter left the benchmark out; the
    // line is then dropped, which also avoids dividing by zero.
    if (ours > 0 && bare > 0)
      std::printf("%s (%zu bytes): medians ours %.2f ms, OpenJPEG alone %.2f ms, ratio %.3f\n",
                  g_files[i].name, g_files[i].bytes.size(), ours, bare, ours / bare);
    // The loader's names carry a second number, the format: 0 as decoded, 1 for the screen's
    // format.
    const std::string loader = "BM_LoaderDecode/" + std::to_string(i);
    const double decoded = reporter.times[loader + "/0/repeats:7/real_time_median"];
    const double screen = reporter.times[loader + "/1/repeats:7/real_time_median"];
    if (decoded > 0 && screen > 0)
      std::printf("%s: the loader's medians %.2f ms as decoded, %.2f ms into the screen's format\n",
                  g_files[i].name, decoded, screen);
  }
  return 0;
}
