// Error lines of sound and music files that cannot be loaded.
#include "framework/media/SoundFailure.h"

#include <SDL_mixer.h>

#include "framework/core/Debug.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/Mixer.h"
#include "platform/FileSystem.h"

namespace media {

std::string LoadFailureReason(const std::string& path) {
  if (path.empty() || !platform::fs::IsRegularFile(path)) return imagehooks::kNoSuchFile;
  const char* error = Mix_GetError();
  return error != nullptr && error[0] != '\0' ? std::string(error)
                                              : std::string("the decoder gave no reason");
}

bool ReportSoundFailure(SoundKind kind, const WString& file, const std::string& reason) {
  if (!mixer::DeviceOpen()) return false;
  const bool music = kind == SoundKind::kMusic;
  Debug log(music ? u"Music" : u"Sound");
  // SDL_mixer's texts are UTF-8 (they may quote the path).
  log.DebugVar2(LogError, u"%s: the %s cannot be loaded (%s); it stays silent", file,
                WString(music ? u"music" : u"sound"), wstr::FromUtf8(reason));
  return true;
}

}  // namespace media
