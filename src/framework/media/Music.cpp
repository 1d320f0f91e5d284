// The music stream: loading, play counts, fades, pause and the music-off switch.
#include "framework/media/Music.h"

#include <atomic>

#include "framework/media/Audio.h"
#include "framework/media/MediaPath.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "framework/media/SoundFailure.h"
#include "platform/FileSystem.h"

namespace {

std::atomic<bool> g_musicOff{false};
// Set on the mixer's thread and taken on the main thread, hence atomic.
std::atomic<bool> g_finished{false};

bool On() { return !g_musicOff.load(); }

// What was asked of the stream while the device waited to open.
struct Pending {
  // Not owned; the destructor of Music clears it when the object goes away before the device
  // opens.
  Music* music = nullptr;
  bool asked = false;  // a play or fade-in to start
  bool fade = false;
  int ms = 0, times = 0;
  double position = 0.0;
  bool paused = false;
  int volume = MIX_MAX_VOLUME;
  bool volumeSet = false;
  int hook = 0;  // 1 hook, -1 unhook, 0 nothing asked
};
Pending& Kept() {
  static Pending pending;
  return pending;
}

bool Waiting() { return Audio::WaitingToOpen(); }

}  // namespace

Music::Music(const WString& file) : Debug(u"Music" + file), fileName_(file) {
  // An object made while music is off gets no path and does not wait, so it stays empty even if
  // music is switched on later.
  if (!On()) return;
  path_ = media::FileSystemName(file);
  if (path_.empty()) return;
  if (Waiting()) {
    // Decoded once the device is there; until then the file's presence
    // stands for a good one.
    waiting_ = true;
    fileThere_ = platform::fs::IsRegularFile(path_);
    return;
  }
  Load();
}

void Music::Load() {
  music_.reset(mixer::LoadMUS(path_.c_str()));
  if (!music_)
    media::ReportSoundFailure(media::SoundKind::kMusic, fileName_,
                              media::LoadFailureReason(path_));
}

Music::~Music() {
  // Withdraws the kept play so that StartPending cannot start a deleted object. The kept volume
  // and hook stay, as they belong to the stream.
  if (Kept().music == this) {
    Kept().music = nullptr;
    Kept().asked = false;
  }
}

Music* Music::LoadMusic(const WString& file) { return new Music(file); }

Mix_Music* Music::GetMusic() {
  if (waiting_ && !Waiting()) {
    // Cleared before the load, so a file that fails to decode is tried and reported once, not on
    // each call.
    waiting_ = false;
    // Only a file with a path waits for the device.
    if (On()) Load();
  }
  return music_.get();
}

Mix_MusicType Music::GetType() {
  Mix_Music* music = GetMusic();
  return music ? mixer::GetMusicType(music) : MUS_NONE;
}

bool Music::Play(Music* music, int times) {
  if (!On()) return false;
  if (Waiting()) {
    // A new play replaces the earlier one and drops its pause, but carries the volume and hook
    // over. times is kept as given: 3 becomes 2 loops only when StartPending calls Play again.
    Kept() = Pending{music, true, false, 0, times, 0.0, false, Kept().volume, Kept().volumeSet,
                     Kept().hook};
    return music != nullptr && music->IsValid();
  }
  const bool started = mixer::PlayMusic(music ? music->GetMusic() : nullptr, MixerLoops(times)) == 0;
  // The pause can only follow the start, since there is no playing stream to pause before it.
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
  return started;
}

bool Music::FadeIn(Music* music, int ms, int times, double position) {
  // SDL_mixer would otherwise wait for a running fade-out to end before starting the new music.
  // While the device waits, this cancels the kept play instead.
  Stop();
  if (!On()) return false;
  if (Waiting()) {
    Kept() = Pending{music, true, true, ms, times, position, false, Kept().volume,
                     Kept().volumeSet, Kept().hook};
    return music != nullptr && music->IsValid();
  }
  const bool started =
      mixer::FadeInMusicPos(music ? music->GetMusic() : nullptr, MixerLoops(times), ms, position) == 0;
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
  return started;
}

void Music::StartPending() {
  // The request is taken out and cleared before the checks, so call this only once the device has
  // stopped waiting; an earlier call would drop it. Hook and volume are applied before the play,
  // so the track starts at the right loudness and even a very short one has its end marked.
  Pending kept = Kept();
  Kept() = Pending();
  if (!On() || Waiting()) return;
  if (kept.hook > 0) HookFinished();
  if (kept.hook < 0) UnhookFinished();
  if (kept.volumeSet) SetVolume(kept.volume);
  if (!kept.asked) return;
  if (kept.fade) {
    FadeIn(kept.music, kept.ms, kept.times, kept.position);
  } else {
    Play(kept.music, kept.times);
  }
  if (kept.paused) Pause();
}

void Music::FadeOut(int ms) {
  // Nothing sounds yet, so a fade-out while waiting simply cancels the kept play.
  if (Waiting()) Kept().asked = false;
  else if (On()) mixer::FadeOutMusic(ms);
}
void Music::Pause() {
  if (Waiting()) Kept().paused = true;
  else if (On()) mixer::PauseMusic();
}
void Music::Resume() {
  if (Waiting()) Kept().paused = false;
  else if (On()) mixer::ResumeMusic();
}
void Music::Rewind() {
  if (!Waiting() && On()) mixer::RewindMusic();
}
void Music::Stop() {
  if (Waiting()) Kept().asked = false;
  else if (On()) mixer::HaltMusic();
}
void Music::SetVolume(int volume) {
  if (Waiting()) {
    // Follows the mixer's rule for the kept value: a negative volume leaves it as it is, and 200
    // becomes MIX_MAX_VOLUME, 128.
    Kept().volume = volume < 0 ? Kept().volume : (volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
    Kept().volumeSet = true;
  } else if (On()) {
    mixer::VolumeMusic(volume);
  }
}
int Music::GetVolume() {
  if (Waiting()) return On() ? Kept().volume : 0;
  return On() ? mixer::VolumeMusic(-1) : 0;
}
bool Music::IsPlaying() {
  if (Waiting()) return On() && Kept().asked && !Kept().paused;
  return On() && mixer::PlayingMusic() == 1;
}
bool Music::IsPaused() {
  if (Waiting()) return On() && Kept().asked && Kept().paused;
  return On() && mixer::PausedMusic() == 1;
}
// False while the device waits, even when the kept play is a fade-in.
bool Music::IsFading() { return !Waiting() && On() && mixer::FadingMusic() != MIX_NO_FADING; }
bool Music::IsFadingOut() { return !Waiting() && On() && mixer::FadingMusic() == MIX_FADING_OUT; }
bool Music::IsFadingIn() { return !Waiting() && On() && mixer::FadingMusic() == MIX_FADING_IN; }
void Music::MusicOff() {
  g_musicOff.store(true);
  // Drops the kept play, volume and hook too, so a later StartPending finds nothing to start.
  Kept() = Pending();
}
bool Music::IsMusicOn() { return On(); }

void Music::HookFinished() {
  if (Waiting()) Kept().hook = 1;
  else mixer::HookMusicFinished(&Music::OnMusicFinished);
}
void Music::UnhookFinished() {
  if (Waiting()) Kept().hook = -1;
  else mixer::HookMusicFinished(nullptr);
}
// Reads and clears in one step, so an end marked at the same moment is not lost; two ends before
// one call are reported as one.
bool Music::TakeFinished() { return g_finished.exchange(false); }
void Music::OnMusicFinished() { g_finished.store(true); }

void Music::SetMusicOnForTesting() { g_musicOff.store(false); }
