// The one lock around SDL_ttf, which is not thread-safe.
#ifndef FRAMEWORK_MEDIA_TTFLOCK_H
#define FRAMEWORK_MEDIA_TTFLOCK_H

#include <mutex>

namespace ttf {

// Every SDL_ttf call holds this lock: the loading thread opens fonts while the
// main thread measures and renders. Recursive, so a locked caller may call
// another locked operation. Any thread.
std::recursive_mutex& Lock();

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace ttf

#endif  // FRAMEWORK_MEDIA_TTFLOCK_H
