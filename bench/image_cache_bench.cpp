// Loading one section of 48 PNG images through the image cache, against plain IMG_Load of the same files.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/PngWriter.h"
#include "PrivateFolder.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageResources.h"

namespace fs = std::filesystem;

namespace {

const int kImages = 48;
fs::path g_dir;
std::vector<std::string> g_files;

void MakeImages() {
  g_dir = benchfolder::Make("image-cache-bench");
  if (g_dir.empty()) return;
  const int sizes[][2] = {{32, 32}, {64, 48}, {128, 128}, {256, 192}, {400, 300}, {800, 600}};
  std::ofstream cfg(g_dir / "images.cfg");
  cfg << "[bench]\n";
  for (int i = 0; i < kImages; ++i) {
    int w = sizes[i % 6][0], h = sizes[i % 6][1];
    bool alpha = i % 2 == 0;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t p = 0; p < rgba.size(); ++p) rgba[p] = static_cast<uint8_t>((p * 7 + i * 13) & 0xFF);
    char name[32];
    std::snprintf(name, sizeof name, "img%02d.png", i);
    std::string path = (g_dir / name).string();
    testpng::Write(path, w, h, rgba, alpha);
    g_files.push_back(path);
    cfg << "key" << i << "=" << path << (alpha ? ",1,1,perpixel" : "") << "\n";
  }
}

void BM_CacheLoadSection(benchmark::State& state) {
  std::string list = (g_dir / "images.cfg").string();
  for (auto _ : state) {
    ImageResources cache(wstr::FromUtf8(list), u"images", true);
    ImageResources::Load(u"bench");
    benchmark::DoNotOptimize(ImageResources::Get(u"key0"));
  }
}
BENCHMARK(BM_CacheLoadSection)->Unit(benchmark::kMillisecond);

void BM_PlainIMGLoad(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& f : g_files) {
      SDL_Surface* s = IMG_Load(f.c_str());
      benchmark::DoNotOptimize(s);
      SDL_FreeSurface(s);
    }
  }
}
BENCHMARK(BM_PlainIMGLoad)->Unit(benchmark::kMillisecond);

// The floor the cache keeps to: plain decoding and the 1 ms pause that
// loading a section makes after each image.
void BM_PlainIMGLoadWithPauses(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& f : g_files) {
      SDL_Surface* s = IMG_Load(f.c_str());
      benchmark::DoNotOptimize(s);
      SDL_FreeSurface(s);
      SDL_Delay(1);
    }
  }
}
BENCHMARK(BM_PlainIMGLoadWithPauses)->Unit(benchmark::kMillisecond);

// The like-for-like floor of the cache: the same decoding, the 1 ms pause
// after each image, and the pictures kept alive until the section is done
// (the cache holds its sheets, so their memory is fresh for every load).
void BM_PlainIMGLoadKeptWithPauses(benchmark::State& state) {
  std::vector<SDL_Surface*> kept;
  kept.reserve(g_files.size());
  for (auto _ : state) {
    for (const std::string& f : g_files) {
      kept.push_back(IMG_Load(f.c_str()));
      SDL_Delay(1);
    }
    for (SDL_Surface* s : kept) SDL_FreeSurface(s);
    kept.clear();
  }
}
BENCHMARK(BM_PlainIMGLoadKeptWithPauses)->Unit(benchmark::kMillisecond);

// Prints the usual table and then the two times and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, 0);
  if (screen) Canvas::SetDefaultPixelFormat(screen->format);
  ConfigFile::TurnEncryption(false);
  MakeImages();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double cache = reporter.times["BM_CacheLoadSection"];
  double plain = reporter.times["BM_PlainIMGLoad"];
  double paused = reporter.times["BM_PlainIMGLoadWithPauses"];
  double kept = reporter.times["BM_PlainIMGLoadKeptWithPauses"];
  if (cache > 0 && plain > 0 && paused > 0) {
    // The pauses as measured in this run (a 1 ms sleep takes a little more).
    const double pauses = paused - plain;
    std::printf("%d images: cache %.2f ms, IMG_Load %.2f ms, IMG_Load with the pauses %.2f ms\n",
                kImages, cache, plain, paused);
    std::printf("ratio cache / (IMG_Load + pauses) %.2f; without the pauses (cache - %.2f ms) / IMG_Load %.2f\n",
                cache / paused, pauses, (cache - pauses) / plain);
  }
  if (cache > 0 && kept > 0) {
    // The comparison of the target: the same decoding and pauses, the
    // pictures kept alive as the cache keeps its sheets.
    std::printf("ratio cache / (IMG_Load + pauses, pictures kept) %.2f (%.2f ms)\n", cache / kept,
                kept);
  }
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  Canvas::SetDefaultPixelFormat(nullptr);
  SDL_Quit();
  return 0;
}
