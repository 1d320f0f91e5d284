// A folder of one benchmark run's own below the system's temporary folder (mkdtemp), so that two runs side by side never share or delete each other's files.
#ifndef BENCH_PRIVATEFOLDER_H
#define BENCH_PRIVATEFOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace benchfolder {

// A new empty folder "prefix-XXXXXX" (made by mkdtemp, the caller's alone);
// empty when it cannot be made. The caller removes it.
inline std::filesystem::path Make(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace benchfolder

#endif  // BENCH_PRIVATEFOLDER_H
