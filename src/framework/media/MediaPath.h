// The file-system name of a media file named by the system (sounds, music, fonts).
#ifndef FRAMEWORK_MEDIA_MEDIAPATH_H
#define FRAMEWORK_MEDIA_MEDIAPATH_H

#include <string>

#include "framework/core/File.h"
#include "framework/core/WString.h"

namespace media {

// The UTF-8 name to hand to SDL for a name from the system or its data: "\"
// becomes "/"; a relative name stays relative to the working folder (the
// program folder). When a relative name does not exist as written, it is
// looked up case-insensitively one component at a time (the file layer's
// program-folder rule). Empty for an empty name. Any thread.
std::string FileSystemName(const WString& name);
// The same lookup, done once, as a placement to hand on to what opens the
// file (its path is FileSystemName's); kNowhere with an empty path for an
// empty name. Any thread.
FileLocation PlaceMediaFile(const WString& name);

// True when the named or placed file opens for reading.
bool CanOpen(const WString& name);
bool CanOpen(const FileLocation& location);

}  // namespace media

#endif  // FRAMEWORK_MEDIA_MEDIAPATH_H
