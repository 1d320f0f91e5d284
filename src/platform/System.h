// Small operating-system services of the application object: user identity, message boxes, the saved-games and media-center stand-ins.
#ifndef PLATFORM_SYSTEM_H
#define PLATFORM_SYSTEM_H

#include <string>

// UTF-8 texts throughout. Any thread unless noted.
namespace platform {

// The login name of the user running the process; empty when unknown.
std::string UserName();
// The user's domain: $USERDOMAIN when set, else the machine's host name;
// empty when neither is known.
std::string UserDomain();

// A message box: "caption: text" on standard error, and, when a display is
// there (MessageWindowAvailable), the same in a message window of our own
// until the player answers it. Main thread.
void MessageBox(const std::string& caption, const std::string& text);

// The user's profile folder (HomeFolder); empty when unknown.
std::string ProfileFolder();

// The media-center shell: there is none on this system; false.
bool StartMediaCenterShell();

// The processors this process may run on (its affinity, which a pinned run
// narrows), at least 1.
int UsableCores();

}  // namespace platform

#endif  // PLATFORM_SYSTEM_H
