// Loading a large enciphered configuration and looking values up, beside merely reading and splitting its lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/InputFile.h"

namespace {

constexpr int kSections = 400;
constexpr int kKeysPerSection = 100;

// A plain configuration of about 2 MB and its enciphered twin, made once in a
// private folder that stands in for the program folder.
struct BenchFiles {
  std::filesystem::path folder;
  int64_t twinBytes = 0;

  BenchFiles() {
    folder = std::filesystem::temp_directory_path() /
             ("config_bench-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder / "cfg");
    File::SetProgramFolder(wstr::FromUtf8(folder.string()));
    ConfigFile::TurnEncryption(true);
    std::ofstream out(folder / "cfg/big.cfg", std::ios::binary);
    for (int s = 0; s < kSections; ++s) {
      out << "[section" << s << "]\r\n";
      for (int k = 0; k < kKeysPerSection; ++k) {
        out << "key" << k << "=value " << s * kKeysPerSection + k
            << ", with\ttabs and some longer text to fill the line\r\n";
      }
      out << "\r\n";
    }
    out.close();
    ConfigFile::Encrypt(u"cfg/big.cfg", u"cfg/big.cfge");
    twinBytes = static_cast<int64_t>(std::filesystem::file_size(folder / "cfg/big.cfge"));
  }
  ~BenchFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void BM_LoadEncipheredConfig(benchmark::State& state) {
  BenchFiles& f = Files();
  for (auto _ : state) {
    ConfigFile cfg(u"cfg/big.cfg");
    benchmark::DoNotOptimize(cfg.HasContent());
  }
  state.SetBytesProcessed(state.iterations() * f.twinBytes);
  state.counters["file_MB"] = static_cast<double>(f.twinBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadEncipheredConfig)->Unit(benchmark::kMillisecond);

// The floor: reading the same file and splitting it into lines, nothing more.
void BM_ReadAndSplitLines(benchmark::State& state) {
  BenchFiles& f = Files();
  for (auto _ : state) {
    InputFile in(u"cfg/big.cfge");
    in.Open();
    WString line;
    size_t lines = 0;
    while (in.ReadLine(line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * f.twinBytes);
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

void BM_Lookups(benchmark::State& state) {
  Files();
  ConfigFile cfg(u"cfg/big.cfg");
  int i = 0;
  for (auto _ : state) {
    int s = i % kSections, k = (i / kSections) % kKeysPerSection;
    WString section = u"section" + wstr::FromAscii(std::to_string(s).c_str());
    WString key = u"key" + wstr::FromAscii(std::to_string(k).c_str());
    benchmark::DoNotOptimize(cfg.Value(section, key, 0).ToDouble());
    i = (i + 1) % (kSections * kKeysPerSection);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lookups);

}  // namespace

BENCHMARK_MAIN();
