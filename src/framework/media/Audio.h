// The static wrapper of the SDL_mixer audio device.
#ifndef FRAMEWORK_MEDIA_AUDIO_H
#define FRAMEWORK_MEDIA_AUDIO_H

#include <SDL.h>

#include <functional>

#include "framework/core/Debug.h"

// Opens and closes the one mixer device. All operations are static and run on
// the main thread. The framework opens it at 22050 Hz, signed 16-bit samples
// in the machine's byte order, stereo, with its configured chunk size.
class Audio : public Debug {
 public:
  static constexpr int kFrequency = 22050;
  static constexpr Uint16 kFormat = AUDIO_S16SYS;
  static constexpr int kChannels = 2;

  // Closes any open device, then opens it; true when the mixer accepted.
  static bool Open(int chunkSize, int frequency = kFrequency, Uint16 format = kFormat,
                   int channels = kChannels);
  // Closes the device as many times as the mixer reports it opened.
  static void Close();
  // How often the device is open (0 when closed).
  static int TimesOpened();
  // The values the mixer reports; 0 while the device is closed.
  static int GetFrequency();
  static Uint16 GetFormat();
  static int GetChannels();

  // Opening later: the framework opens the device after its first frames,
  // which need no sound. Defer keeps how (the opener; null forgets a
  // deferred one); while an opener waits, WaitingToOpen is true (any
  // thread may ask), music plays are kept for the opening (Music) and
  // sounds are not loaded. OpenNow runs a waiting opener once (main
  // thread): at the frame the framework chose, or at once when a sound is
  // played before it.
  static void Defer(std::function<void()> opener);
  static bool WaitingToOpen();
  static void OpenNow();
};

#endif  // FRAMEWORK_MEDIA_AUDIO_H
