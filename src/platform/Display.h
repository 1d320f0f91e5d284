// Whether the process has a graphical display to open windows on, which video driver was chosen, and the environment the video library reads.
#ifndef PLATFORM_DISPLAY_H
#define PLATFORM_DISPLAY_H

#include <string>

// Read from the environment; any thread unless noted.
namespace platform {

// The video driver the user chose for SDL ($SDL_VIDEODRIVER); empty when none.
std::string ChosenVideoDriver();

// True when a graphical display is named ($DISPLAY or $WAYLAND_DISPLAY not empty).
bool DisplayNamed();

// True for the names of SDL video drivers that show windows on a desktop
// ("x11", "wayland", "dga"); a driver SDL falls back to on its own (text
// mode, frame buffer, off screen, dummy) is not one.
bool IsDesktopVideoDriver(const std::string& name);

// Whether the environment holds the variable (empty or not); its value into
// value (empty when absent).
bool EnvironmentValue(const std::string& name, std::string* value);

// Gives the X library a cache of the compose table it parses for the input
// method at the video library's start (about a third of a start's work on
// an X display), as $XCOMPOSECACHE: the folder "x11-compose" in a folder
// named after the program under UserCacheRoot(), made when missing. Nothing
// is set when the user set the variable (even empty), without a cache root,
// or when the folder cannot be made or is not private (IsPrivateFolder).
// Returns the folder now set, or empty. Main thread, before the video
// library starts.
std::string UseComposeCache();

// Sets a variable of the environment that the video library reads when it
// opens a window; an empty value removes it (the library's default holds).
// Main thread, while no other thread reads the environment.
void SetVideoEnvironment(const std::string& name, const std::string& value);

}  // namespace platform

#endif  // PLATFORM_DISPLAY_H
