// Loading a large enciphered configuration and looking values up, beside merely reading and splitting its lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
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

// One typed lookup, Value(section, key, 0).ToDouble(), over every stored key
// in turn; the names are made beforehand, as a caller holds them.
void BM_Lookups(benchmark::State& state) {
  Files();
  ConfigFile cfg(u"cfg/big.cfg");
  std::vector<std::pair<WString, WString>> names;
  for (int i = 0; i < kSections * kKeysPerSection; ++i) {
    const int s = i % kSections, k = (i / kSections) % kKeysPerSection;
    names.emplace_back(u"section" + wstr::FromAscii(std::to_string(s).c_str()),
                       u"key" + wstr::FromAscii(std::to_string(k).c_str()));
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfg.Value(names[i].first, names[i].second, 0).ToDouble());
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lookups);

// The same over the 100 keys of one section, as a screen reads its own
// section: the entries stay in the caches, so this is the lookup itself.
void BM_LookupsOneSection(benchmark::State& state) {
  Files();
  ConfigFile cfg(u"cfg/big.cfg");
  const WString section = u"section123";
  std::vector<WString> keys;
  for (int k = 0; k < kKeysPerSection; ++k) keys.push_back(u"key" + wstr::FromAscii(std::to_string(k).c_str()));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfg.Value(section, keys[i], 0).ToDouble());
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupsOneSection);

// A lookup of a key stored nowhere: the file, its "globals" and the default.
void BM_LookupsMissing(benchmark::State& state) {
  Files();
  ConfigFile cfg(u"cfg/big.cfg");
  const WString section = u"section7", key = u"nokey";
  for (auto _ : state) benchmark::DoNotOptimize(cfg.Value(section, key, 0).ToDouble());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupsMissing);

}  // namespace

BENCHMARK_MAIN();
