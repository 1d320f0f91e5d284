// The one error line of a sound or music file that cannot be loaded, and the reason it gives.
#ifndef FRAMEWORK_MEDIA_SOUNDFAILURE_H
#define FRAMEWORK_MEDIA_SOUNDFAILURE_H

#include <string>

#include "framework/core/WString.h"

namespace media {

// What is loaded: a sound effect or the music.
enum class SoundKind { kSound, kMusic };

// Why the file at path (as handed to SDL) gave nothing: "there is no such
// file" when no file is there, else SDL_mixer's text of the failure that
// just happened on this thread (read before another call can replace it).
// Any thread.
std::string LoadFailureReason(const std::string& path);

// "<file>: the sound cannot be loaded (<reason>); it stays silent" (the
// music for kMusic), with file as the data names it. The caller says it
// once a load: a sound that is tried again at its next play has had its
// line. Nothing is said while the audio device is not open (its failure to
// open has its own line, and every load fails then). True when the line
// was said. Any thread.
bool ReportSoundFailure(SoundKind kind, const WString& file, const std::string& reason);

}  // namespace media

#endif  // FRAMEWORK_MEDIA_SOUNDFAILURE_H
