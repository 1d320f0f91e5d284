// Shared set-up of the fuzz targets: a private program folder and per-user data folder, headless SDL, input helpers.
#ifndef FUZZ_FUZZSUPPORT_H
#define FUZZ_FUZZSUPPORT_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/WString.h"

namespace fuzz {

// The private folder of this run: "prog" is the program folder, "data" the
// XDG data root (the per-user folder is data/Tarvel/fuzz-<name>/). Removed
// when the run ends normally; a crash leaves it for a look.
inline std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}
inline std::filesystem::path Program() { return Root() / "prog"; }
inline std::filesystem::path User() { return std::filesystem::path(File::GetAppDataFolderAsString()); }

// Once, from LLVMFuzzerInitialize.
inline void SetUp(const char* name) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::random_device rd;
  // A memory file system where there is one: the atomic replace syncs every
  // file it writes, which a disk makes slow.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  Root() = base /
           ("fwfuzz-" + std::string(name) + "-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(Program());
  std::filesystem::create_directories(Root() / "data");
  std::filesystem::create_directories(Root() / "config");
  setenv("HOME", Root().c_str(), 1);
  setenv("XDG_DATA_HOME", (Root() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (Root() / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", Root().c_str(), 1);
  // Bad inputs are expected: their error lines would only flood the output.
  Debug::SetErrorSink([](const std::string&) {});
  File::ResetForTesting();
  File::SetProgramFolder(wstr::FromUtf8(Program().string()));
  File::SetAppNameForTesting(wstr::FromUtf8(std::string("fuzz-") + name));
  File::SetVendor(u"Tarvel");
  File::GetAppDataFolder();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Root(), ec);
  });
}

// Writes bytes to a file of the program folder, creating its folders.
inline void PutProgramFile(const std::string& rel, const std::string& bytes) {
  std::filesystem::path p = Program() / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Empties the per-user folder, so that every input starts from the program
// folder's files alone.
inline void ClearUser() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(User(), ec)) {
    std::filesystem::remove_all(e.path(), ec);
  }
}

// A 16-bit text from the input: one byte per unit while the first byte is
// even, else two bytes per unit (so both 8-bit and wide texts come up).
inline WString ConsumeText(FuzzedDataProvider& in, size_t maxUnits) {
  std::string bytes = in.ConsumeRandomLengthString(maxUnits * 2);
  WString out;
  if (bytes.empty()) return out;
  const bool wide = (static_cast<unsigned char>(bytes[0]) & 1) != 0;
  if (!wide) {
    for (size_t i = 1; i < bytes.size(); ++i) out.push_back(static_cast<unsigned char>(bytes[i]));
  } else {
    for (size_t i = 1; i + 1 < bytes.size(); i += 2) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
  }
  return out;
}

// Ends the run with a message when an expectation of a target fails; the
// fuzzer reports it like a crash and keeps the input.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz

#endif  // FUZZ_FUZZSUPPORT_H
