// Media file names: separators, UTF-8 and the case-insensitive fallback of the file layer.
#include "framework/media/MediaPath.h"

#include <SDL.h>

#include "framework/core/File.h"

namespace media {

std::string FileSystemName(const WString& name) {
  if (name.empty()) return std::string();
  return File::ProgramPath(File::Normalize(name));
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
