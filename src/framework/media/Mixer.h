// SDL_mixer bound at run time: the sound library and the decoders it brings are loaded only when the audio device is opened.
#ifndef FRAMEWORK_MEDIA_MIXER_H
#define FRAMEWORK_MEDIA_MIXER_H

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

// The program does not link SDL_mixer: its MIDI and module decoders bring
// some forty shared libraries that no frame before the first sound needs.
// Load() opens the library and binds the functions below, once for the
// process; until it has, and when it cannot, each of them does nothing and
// answers as SDL_mixer does with the audio device closed (no channels,
// nothing playing, -1 for a play, null for a load; a load's stream is
// freed as asked). The functions that reach the channels or the music
// player (the channels' count and volume, plays, halts, fades, pauses and
// what plays) answer so too while the device is not open. The functions keep SDL_mixer's meaning and threads: the
// chunk and music loads may run on loading threads, the rest on the main
// thread.
namespace mixer {

// Opens and binds the library; true when it is bound (now or before). Any
// thread; a second caller waits for the first.
bool Load();
bool Loaded();
// Why the library could not be bound (empty while it is or was not tried).
const char* LoadError();

// Whether the audio device is open (an opening not closed yet). Any thread.
bool DeviceOpen();

int OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void CloseAudio();
int QuerySpec(int* frequency, Uint16* format, int* channels);
int AllocateChannels(int count);
Mix_Chunk* LoadWAV_RW(SDL_RWops* src, int freesrc);
void FreeChunk(Mix_Chunk* chunk);
int VolumeChunk(Mix_Chunk* chunk, int volume);
int Volume(int channel, int volume);
void ChannelFinished(void (*finished)(int channel));
// The chunk a channel plays or played last (null for none).
Mix_Chunk* GetChunk(int channel);
int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
int FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks);
int HaltChannel(int channel);
int ExpireChannel(int channel, int ticks);
int FadeOutChannel(int channel, int ms);
Mix_Fading FadingChannel(int channel);
void Pause(int channel);
void Resume(int channel);
int Paused(int channel);
int Playing(int channel);
int SetPanning(int channel, Uint8 left, Uint8 right);
Mix_Music* LoadMUS(const char* file);
void FreeMusic(Mix_Music* music);
Mix_MusicType GetMusicType(const Mix_Music* music);
int PlayMusic(Mix_Music* music, int loops);
int FadeInMusicPos(Mix_Music* music, int loops, int ms, double position);
int FadeOutMusic(int ms);
int HaltMusic();
void PauseMusic();
void ResumeMusic();
void RewindMusic();
int VolumeMusic(int volume);
int PlayingMusic();
int PausedMusic();
Mix_Fading FadingMusic();
void HookMusicFinished(void (*finished)());

// The owners of a loaded chunk and a loaded music: freed once, through the
// functions above.
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { FreeChunk(chunk); }
};
struct MusicDeleter {
  void operator()(Mix_Music* music) const { FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

}  // namespace mixer

#endif  // FRAMEWORK_MEDIA_MIXER_H
