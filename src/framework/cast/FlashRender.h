// Flash content without a member: "renderswf://" images, the full-screen movie of a cast and Flash backgrounds.
#ifndef FRAMEWORK_CAST_FLASHRENDER_H
#define FRAMEWORK_CAST_FLASHRENDER_H

#include <SDL.h>

#include "framework/core/WString.h"
#include "platform/FlashHost.h"

class Image;

// Every service returns at once without Flash (null, false or nothing).
// Main thread only: a "renderswf://" name asked for on another thread is
// refused (null), so the image road falls back to its other steps.
namespace flashrender {

// Registers the renderer with the image-loading road and records the calling
// thread as the one that may talk to players. Called once at start-up.
void Install();
// Removes the renderer from the image-loading road.
void Uninstall();

// The largest picture a rendered strip may have on either side (16-bit
// rectangle fields); larger layouts are refused.
constexpr int kMaxStripSide = 32767;

// Renders frames of the movie named after "renderswf://" into one new 32-bit
// surface (frames side by side, or stacked when a row would be too wide),
// owned by the caller; null without Flash, window or surface.
SDL_Surface* SWFHelperLoadAsSDLSurface(const WString& name);

// The value of key in a query (searched, not parsed): text to the next "&" or
// the end; found is false when the key is absent.
WString QueryText(const WString& query, const WString& key, bool* found);
// The decimal number just after key (def when the key is absent).
int QueryNumber(const WString& query, const WString& key, int def);

// --- the full-screen movie (one per process) -----------------------------------
// Starts the movie (stopping a running one) in a window of appW x appH; false
// without Flash or window. Copies every 3 frames in high detail, else every 6.
bool StartFullScreenMovie(const WString& file, bool keepLastFrame, int startFrame, int stopFrame,
                          int appW, int appH, bool highDetail);
// One frame while the movie plays: stop at the stop frame, copy the picture
// on the first step and then every copy period.
void StepFullScreenMovie();
// Stops the movie and deletes its window and frame image.
void StopFullScreenMovie();
bool IsFullScreenMovieRunning();
// The player's playing query (false without the movie's window).
bool IsFullScreenMoviePlaying();
bool FullScreenMovieKeepsLastFrame();
// The frame image the cast paints in place of its background (owned here), or null.
Image* GetFlashFrameImage();

// --- Flash backgrounds -----------------------------------------------------------
// Renders one frame of the movie into the background image (appW x appH);
// false without Flash or window, or when its surface cannot be written.
bool RenderBackground(const WString& file, int frame, int appW, int appH);
// The rendered background (owned here), or null.
Image* GetBackgroundImage();
// Destroys the background window and deletes the background image.
void CloseBackground();

}  // namespace flashrender

#endif  // FRAMEWORK_CAST_FLASHRENDER_H
