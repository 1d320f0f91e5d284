// The cast member that plays a Flash movie in a hidden player window and shows its picture as an image member.
#ifndef FRAMEWORK_CAST_CASTMEMBERFLASH_H
#define FRAMEWORK_CAST_CASTMEMBERFLASH_H

#include <SDL.h>

#include <cstdint>
#include <list>
#include <vector>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "platform/FlashHost.h"

class ConfigFile;
class FrameworkServices;

// A Flash movie as a cast member. The member owns one player window of the
// Flash host (none without Flash, and then it is a plain image of its size
// whose player operations do nothing and whose queries answer -1 or false),
// its image (a 32-bit canvas "imgCanvas" wrapped in an Image) and its list of
// update rectangles. The player reports changed areas and painted pixels to
// the member; every few frames the member copies the changed areas into its
// image and hands them to its cast as dirty rectangles. Mouse and key input
// is forwarded to the player. The movie calls the game through
// OnFlashExternalInterfaceCall and OnFlashFSCommand (subclasses answer).
// Main thread only: the notifications arrive inside the messages it sends.
class CastMemberFlash : public CastMemberImage {
 public:
  CastMemberFlash(Cast* cast, int x, int y, int w, int h, int priority, SDL_PixelFormat* format);
  CastMemberFlash(Cast* cast, const WString& movie, int x, int y, int w, int h, int priority,
                  SDL_PixelFormat* format);
  ~CastMemberFlash() override;

  int GetClassMemberType() override { return kMemberFlash; }
  void Animate(uint32_t frameTime) override;
  void AdjustPauseTimes(uint32_t ms) override { CastMemberImage::AdjustPauseTimes(ms); }

  // --- input: forwarded to the player first (the position as the member gets it)
  bool MouseDown(int x, int y, int button) override;
  bool MouseUp(int x, int y, int button) override;
  bool MouseDrag(int x, int y) override;
  bool MouseMove(int x, int y, bool entering) override;
  // Never consume the key (false).
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alnum) override;
  bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alnum) override;

  // --- the movie calling the game (defaults: empty answer, nothing) ----------
  virtual WString OnFlashExternalInterfaceCall(const WString& request);
  virtual void OnFlashFSCommand(const WString& command, const WString& arguments);

  // --- life ------------------------------------------------------------------------
  // Destroys the player window; the member stays, every player call then does nothing.
  void FlashFree();
  platform::FlashWindow GetPlayerWindow() const { return _window; }

  // --- loading -------------------------------------------------------------------
  void FlashLoadMovie(const WString& file);
  // With a configuration, its section's keys become the movie's variables.
  void FlashLoadMovieEx(const WString& file, ConfigFile* config, const WString& section);
  void SetFlashVariablesFromCfgSection(ConfigFile* config, const WString& section);
  const WString& GetMoviePath() const { return _moviePath; }
  bool IsLoaded() const { return _loaded; }
  bool UsesFlashAlpha() const { return _useFlashAlpha; }
  bool IsAlphaTarget() const { return _alphaTarget; }

  // --- playback (nothing unless a movie is loaded and the window exists) -------
  void FlashPlay();
  void FlashStop();
  // -1 without movie or on a player failure.
  int FlashCurrentFrame();
  int FlashTotalFrames();
  void FlashGoForward();
  void FlashGoBackward();
  void FlashGotoFrame(int frame);
  bool FlashIsPlaying();
  void FlashRewind();
  bool FlashLoop();
  void FlashLoop(bool on);
  // Needs only the window.
  void FlashBackGroundColor(const Color& color);
  // Opaque black without window or on failure.
  Color FlashBackGroundColor();
  // The frame of the last Animate (-1 without movie or answer).
  int GetCurrentFrame() const { return _currentFrame; }

  // --- picture ---------------------------------------------------------------------
  void ImageUpdating(bool on) { _imageUpdatingOff = !on; }
  bool ImageUpdating() const { return !_imageUpdatingOff; }
  void SetImageUpdateFrequency(int frames, bool resetCountdown);
  int GetImageUpdateFrequency() const { return _updateFrequency; }
  int GetUpdateCountdown() const { return _updateCountdown; }
  // Merges r (image coordinates, clipped to the member) into the update list.
  void AddUpdateRect(const Fr::Rectangle& r);
  const std::list<Fr::Rectangle>& GetUpdateRects() const { return _updateRects; }
  void UpdateFrame();
  void CopyUpdatedRectFromFlashPlayer();
  // Copies the update rectangles from a bottom-up buffer of 32-bit pixels of
  // width x height (the window's size); the sizes of both buffers are checked.
  void CopyUpdatedRectsFromUpsideDownDIB(const void* bits, int width, int height);
  // Copies the whole picture now (also while automatic updating is off).
  void FlashUpdate();

  // --- calls into the movie ----------------------------------------------------------
  // Empty without movie or on failure. Names and arguments are XML-escaped.
  WString FlashCallFunctionEx(const WString& name, const std::vector<WString>& arguments);
  // Two arguments when a or b is not empty, else none.
  WString FlashCallFunction(const WString& name, const WString& a, const WString& b);

  // The Windows virtual key of an SDL key symbol; 0 when it has none.
  static int VirtualKey(int sdlKey);
  // The listener the host calls with this member as parameter.
  static void OnNotification(platform::FlashWindow window, void* member,
                             const platform::FlashNotifyHeader* notification);

 protected:
  FrameworkServices* Services();
  bool Ready() const { return _loaded && _window != 0; }

 private:
  void InitFlash(int x, int y, int w, int h, int priority, SDL_PixelFormat* format);
  void Notify(const platform::FlashNotifyHeader* notification);
  void SendMouse(uint32_t message, uintptr_t wParam, int x, int y);

  int _currentFrame = -1;
  int _updateCountdown = 0;
  int _updateFrequency = 1;
  bool _imageUpdatingOff = false;
  bool _loaded = false;
  platform::FlashWindow _window = 0;
  WString _moviePath;
  bool _useFlashAlpha = false;
  bool _alphaTarget = false;
  std::list<Fr::Rectangle> _updateRects;
  int _windowW = 0;
  int _windowH = 0;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERFLASH_H
