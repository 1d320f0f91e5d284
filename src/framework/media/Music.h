// Streamed music: one Mix_Music per object and the static control of the mixer's single music stream.
#ifndef FRAMEWORK_MEDIA_MUSIC_H
#define FRAMEWORK_MEDIA_MUSIC_H

#include <SDL_mixer.h>

#include <string>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"
#include "framework/media/Mixer.h"

// A Music holds one decoded music file (owned; freed with the object); a
// file that cannot be decoded has one error line when the object loads it
// (media::ReportSoundFailure) and the object stays silent. The statics
// drive the one stream. Once MusicOff is called (the audio device could
// not be opened) music stays off for the run: new objects hold nothing,
// every operation does nothing and the queries report stopped, not paused,
// not fading, volume 0. Main thread, except that SDL_mixer reports the end of
// a track on its own thread through the finished hook, which only sets a flag.
//
// While the device waits to be opened (Audio::WaitingToOpen) a new object
// only notes its file (valid when the file is there) and is decoded at its
// first use afterwards; the last play or fade-in asked for is kept, with the
// volume, the pause and the finished hook asked for, and the queries answer
// for it (playing unless paused or stopped); StartPending, right after the
// opening, starts it.
class Music : public Debug {
 public:
  explicit Music(const WString& file);
  ~Music() override;
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;
  // A new object owned by the caller.
  static Music* LoadMusic(const WString& file);

  bool IsValid() const { return music_ != nullptr || (waiting_ && fileThere_); }
  Mix_MusicType GetType();
  // Decoded on the first call once the sound library is there.
  Mix_Music* GetMusic();
  const WString& GetFileName() const { return fileName_; }

  // times: how often to play (1 once, 3 three times); 0 or less as the mixer
  // counts (0 once, -1 until stopped). Pauses at once while the sound layer
  // prevents new sounds. True when the mixer started it.
  static bool Play(Music* music, int times);
  // Stops the current music (even the same object), then fades in from a
  // position in seconds.
  static bool FadeIn(Music* music, int ms, int times, double position = 0.0);
  static void FadeOut(int ms);
  static void Pause();
  static void Resume();
  static void Rewind();
  static void Stop();
  static void SetVolume(int volume);
  static int GetVolume();
  static bool IsPlaying();
  static bool IsPaused();
  static bool IsFading();
  static bool IsFadingOut();
  static bool IsFadingIn();
  static void MusicOff();
  static bool IsMusicOn();

  // The loop count handed to the mixer for a play count.
  static int MixerLoops(int times) { return times > 0 ? times - 1 : times; }

  // The end of a track: HookFinished registers SDL_mixer's music-finished
  // notification, which marks the end (on the mixer's thread);
  // TakeFinished, on the main thread, reports and clears the mark.
  static void HookFinished();
  static void UnhookFinished();
  static bool TakeFinished();
  static void OnMusicFinished();

  // Starts the play kept while the device waited (see above); nothing when
  // none was asked for or it was stopped since.
  static void StartPending();

  // Test hook: switches music back on.
  static void SetMusicOnForTesting();

 private:
  // Decodes the file, saying why when it cannot.
  void Load();

  mixer::MusicPtr music_;
  WString fileName_;
  std::string path_;
  // Made while the device waited: decoded at the first use after it opened.
  bool waiting_ = false;
  bool fileThere_ = false;
};

#endif  // FRAMEWORK_MEDIA_MUSIC_H
