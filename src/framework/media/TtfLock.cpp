// The SDL_ttf lock.
#include "framework/media/TtfLock.h"

namespace ttf {

std::recursive_mutex& Lock() {
  static std::recursive_mutex* lock = new std::recursive_mutex();  // lives for the process
  return *lock;
}

}  // namespace ttf
