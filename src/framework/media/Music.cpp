// The music stream: loading, play counts, fades, pause and the music-off switch.
#include "framework/media/Music.h"

#include <atomic>

#include "framework/media/MediaPath.h"
#include "framework/media/Sound.h"

namespace {

std::atomic<bool> g_musicOff{false};
std::atomic<bool> g_finished{false};

bool On() { return !g_musicOff.load(); }

}  // namespace

Music::Music(const WString& file) : Debug(u"Music" + file), fileName_(file) {
  if (!On()) return;
  const std::string path = media::FileSystemName(file);
  if (!path.empty()) music_ = Mix_LoadMUS(path.c_str());
}

Music::~Music() {
  if (music_) Mix_FreeMusic(music_);
}

Music* Music::LoadMusic(const WString& file) { return new Music(file); }

Mix_MusicType Music::GetType() const { return music_ ? Mix_GetMusicType(music_) : MUS_NONE; }

bool Music::Play(Music* music, int times) {
  if (!On()) return false;
  const bool started = Mix_PlayMusic(music ? music->music_ : nullptr, MixerLoops(times)) == 0;
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
  return started;
}

bool Music::FadeIn(Music* music, int ms, int times, double position) {
  Stop();
  if (!On()) return false;
  const bool started =
      Mix_FadeInMusicPos(music ? music->music_ : nullptr, MixerLoops(times), ms, position) == 0;
  if (Sound::PreventNewSoundsFromPlaying()) Pause();
  return started;
}

void Music::FadeOut(int ms) {
  if (On()) Mix_FadeOutMusic(ms);
}
void Music::Pause() {
  if (On()) Mix_PauseMusic();
}
void Music::Resume() {
  if (On()) Mix_ResumeMusic();
}
void Music::Rewind() {
  if (On()) Mix_RewindMusic();
}
void Music::Stop() {
  if (On()) Mix_HaltMusic();
}
void Music::SetVolume(int volume) {
  if (On()) Mix_VolumeMusic(volume);
}
int Music::GetVolume() { return On() ? Mix_VolumeMusic(-1) : 0; }
bool Music::IsPlaying() { return On() && Mix_PlayingMusic() == 1; }
bool Music::IsPaused() { return On() && Mix_PausedMusic() == 1; }
bool Music::IsFading() { return On() && Mix_FadingMusic() != MIX_NO_FADING; }
bool Music::IsFadingOut() { return On() && Mix_FadingMusic() == MIX_FADING_OUT; }
bool Music::IsFadingIn() { return On() && Mix_FadingMusic() == MIX_FADING_IN; }
void Music::MusicOff() { g_musicOff.store(true); }
bool Music::IsMusicOn() { return On(); }

void Music::HookFinished() { Mix_HookMusicFinished(&Music::OnMusicFinished); }
void Music::UnhookFinished() { Mix_HookMusicFinished(nullptr); }
bool Music::TakeFinished() { return g_finished.exchange(false); }
void Music::OnMusicFinished() { g_finished.store(true); }

void Music::SetMusicOnForTesting() { g_musicOff.store(false); }
