// Media file names: separators, UTF-8 and the case-insensitive fallback of the file layer.
#include "framework/media/MediaPath.h"

#include <SDL.h>

#include "framework/core/File.h"

namespace media {

std::string FileSystemName(const WString& name) { return PlaceMediaFile(name).path; }

FileLocation PlaceMediaFile(const WString& name) {
  if (name.empty()) return FileLocation();
  FileLocation at = File::Place(File::Normalize(name), File::kInProgramFolder);
  at.name = name;
  return at;
}

bool CanOpen(const WString& name) { return CanOpen(PlaceMediaFile(name)); }

bool CanOpen(const FileLocation& location) {
  const std::string& path = location.path;
  if (path.empty()) return false;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

}  // namespace media
