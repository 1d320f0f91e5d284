// Media file names: separators, UTF-8 and the case-insensitive fallback.
#include "framework/media/MediaPath.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace media {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Walks the relative name component by component, taking a component that
// exists as written and otherwise the first entry that matches ignoring case.
std::string FindIgnoringCase(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path done;
  std::error_code ec;
  for (const fs::path& part : fs::path(name)) {
    const fs::path direct = done / part;
    if (part == "." || part == ".." || fs::exists(direct, ec)) {
      done = direct;
      continue;
    }
    bool found = false;
    const fs::path folder = done.empty() ? fs::path(".") : done;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (SameIgnoringCase(it->path().filename().string(), part.string())) {
        done /= it->path().filename();
        found = true;
        break;
      }
    }
    if (!found) return name;
  }
  return done.string();
}

}  // namespace

std::string FileSystemName(const WString& name) {
  WString slashed = name;
  for (char16_t& c : slashed) {
    if (c == u'\\') c = u'/';
  }
  std::string utf8 = wstr::ToUtf8(slashed);
  if (utf8.empty() || utf8[0] == '/') return utf8;
  std::error_code ec;
  if (std::filesystem::exists(utf8, ec)) return utf8;
  return FindIgnoringCase(utf8);
}

bool CanOpen(const WString& name) {
  const std::string path = FileSystemName(name);
  if (path.empty()) return false;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

}  // namespace media
