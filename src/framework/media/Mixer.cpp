// SDL_mixer opened at run time and its functions bound by name; without it, the closed device's answers.
#include "framework/media/Mixer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/DynamicLibrary.h"

namespace mixer {
namespace {

// The library's run-time name (its soname) and the bound functions.
constexpr const char* kLibrary = "libSDL_mixer-1.2.so.0";

// Each slot takes its type from the SDL_mixer header through decltype, which does not evaluate its
// operand, so naming the functions here creates no link dependency on the library. A table is
// published only when every slot is filled, so a caller that has one may call through it without
// testing the slot.
struct Table {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_VolumeChunk) VolumeChunk = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&::Mix_GetChunk) GetChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_FadeInChannelTimed) FadeInChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
  decltype(&::Mix_FadeOutChannel) FadeOutChannel = nullptr;
  decltype(&::Mix_FadingChannel) FadingChannel = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_Paused) Paused = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_SetPanning) SetPanning = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_GetMusicType) GetMusicType = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_FadeInMusicPos) FadeInMusicPos = nullptr;
  decltype(&::Mix_FadeOutMusic) FadeOutMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&::Mix_RewindMusic) RewindMusic = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&::Mix_PausedMusic) PausedMusic = nullptr;
  decltype(&::Mix_FadingMusic) FadingMusic = nullptr;
  decltype(&::Mix_HookMusicFinished) HookMusicFinished = nullptr;
};

// Lets Bind run a single time for the process; a failed attempt is not repeated either.
std::once_flag once;
// Null until a complete table is published. Once published, the table is neither replaced nor
// freed, so a pointer read from here stays good.
std::atomic<const Table*> bound{nullptr};
std::string error;
platform::DynamicLibrary* library = nullptr;

// The acquire load pairs with the release store at the end of Bind: a thread that sees the pointer
// also sees the filled slots. Functions that use this gate work without an open device, such as
// loading and freeing.
const Table* Bound() { return bound.load(std::memory_order_acquire); }

// Openings of the device not closed yet. With none, the functions that
// reach the channels or the music player answer as a closed device here:
// SDL_mixer frees its channels when it closes but keeps their count, so
// its own answer would read freed storage.
std::atomic<int> opened{0};
// The stricter gate, for calls that reach channels or the music player: it needs both a bound
// library and at least one opening counted in opened.
const Table* Open() { return opened.load() > 0 ? Bound() : nullptr; }

// Ends in one of two states: a full table published, or library and table deleted, bound still
// null and error saying why.
void Bind() {
  // Kept open for the life of the process: the audio device's thread runs
  // in it until the very end.
  library = new platform::DynamicLibrary();
  if (!library->Open(kLibrary)) {
    // The text is copied before the library object that supplied it is deleted.
    error = library->Error();
    delete library;
    library = nullptr;
    return;
  }
  auto* table = new Table();
  bool all = true;
  // Fills one slot from the symbol of that name. decltype(slot) is a reference type, so the
  // reference is stripped to get the function pointer type for the cast. A missing symbol does not
  // stop the run, so error ends up naming the last one missing: without Mix_Pause and
  // Mix_FadingMusic it names Mix_FadingMusic.
  auto bind = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library->Symbol(name));
    if (slot == nullptr) {
      all = false;
      error = std::string(kLibrary) + " has no " + name;
    }
  };
  // The cast accepts any symbol for any slot, so the compiler cannot notice a wrong name: slot and
  // string must be kept in step by hand. A function added to Table needs its line here too, or its
  // slot stays null in a published table.
  bind(table->OpenAudio, "Mix_OpenAudio");
  bind(table->CloseAudio, "Mix_CloseAudio");
  bind(table->QuerySpec, "Mix_QuerySpec");
  bind(table->AllocateChannels, "Mix_AllocateChannels");
  bind(table->LoadWAV_RW, "Mix_LoadWAV_RW");
  bind(table->FreeChunk, "Mix_FreeChunk");
  bind(table->VolumeChunk, "Mix_VolumeChunk");
  bind(table->Volume, "Mix_Volume");
  bind(table->ChannelFinished, "Mix_ChannelFinished");
  bind(table->GetChunk, "Mix_GetChunk");
  bind(table->PlayChannelTimed, "Mix_PlayChannelTimed");
  bind(table->FadeInChannelTimed, "Mix_FadeInChannelTimed");
  bind(table->HaltChannel, "Mix_HaltChannel");
  bind(table->ExpireChannel, "Mix_ExpireChannel");
  bind(table->FadeOutChannel, "Mix_FadeOutChannel");
  bind(table->FadingChannel, "Mix_FadingChannel");
  bind(table->Pause, "Mix_Pause");
  bind(table->Resume, "Mix_Resume");
  bind(table->Paused, "Mix_Paused");
  bind(table->Playing, "Mix_Playing");
  bind(table->SetPanning, "Mix_SetPanning");
  bind(table->LoadMUS, "Mix_LoadMUS");
  bind(table->FreeMusic, "Mix_FreeMusic");
  bind(table->GetMusicType, "Mix_GetMusicType");
  bind(table->PlayMusic, "Mix_PlayMusic");
  bind(table->FadeInMusicPos, "Mix_FadeInMusicPos");
  bind(table->FadeOutMusic, "Mix_FadeOutMusic");
  bind(table->HaltMusic, "Mix_HaltMusic");
  bind(table->PauseMusic, "Mix_PauseMusic");
  bind(table->ResumeMusic, "Mix_ResumeMusic");
  bind(table->RewindMusic, "Mix_RewindMusic");
  bind(table->VolumeMusic, "Mix_VolumeMusic");
  bind(table->PlayingMusic, "Mix_PlayingMusic");
  bind(table->PausedMusic, "Mix_PausedMusic");
  bind(table->FadingMusic, "Mix_FadingMusic");
  bind(table->HookMusicFinished, "Mix_HookMusicFinished");
  // A single missing function rejects the whole library, which is what spares the callers a test
  // for each slot.
  if (!all) {
    delete table;
    delete library;
    library = nullptr;
    return;
  }
  // Published last, after all slots are written; stored earlier, another thread could call through
  // a null slot.
  bound.store(table, std::memory_order_release);
}

}  // namespace

// A call made while Bind runs on another thread waits in call_once, so the answer is final when it
// returns.
bool Load() {
  std::call_once(once, Bind);
  return Bound() != nullptr;
}

// Only looks: unlike Load, it does not start the binding.
bool Loaded() { return Bound() != nullptr; }

// Points into the error string, which Bind may rewrite, so fetch it after Load has returned.
const char* LoadError() { return error.c_str(); }

bool DeviceOpen() { return opened.load() > 0; }

// Does not load the library itself: without an earlier successful Load it answers -1. Only
// successful openings are counted, and SDL_mixer wants one close for each: after two openings and
// one close, opened is 1 and the device still counts as open.
int OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  const Table* t = Bound();
  if (t == nullptr) return -1;
  const int result = t->OpenAudio(frequency, format, channels, chunksize);
  if (result == 0) ++opened;
  return result;
}

void CloseAudio() {
  const Table* t = Bound();
  if (t == nullptr) return;
  t->CloseAudio();
  // The test keeps a surplus close from taking the count below 0, which would make the next
  // opening look closed.
  if (opened.load() > 0) --opened;
}

// Without the library the three outputs are left unwritten, so read them only when the result is
// not 0.
int QuerySpec(int* frequency, Uint16* format, int* channels) {
  const Table* t = Bound();
  return t != nullptr ? t->QuerySpec(frequency, format, channels) : 0;
}

int AllocateChannels(int count) {
  const Table* t = Open();
  return t != nullptr ? t->AllocateChannels(count) : 0;
}

// With freesrc set the stream is consumed on both paths, so the caller must not close it again,
// even after a null result.
Mix_Chunk* LoadWAV_RW(SDL_RWops* src, int freesrc) {
  const Table* t = Bound();
  if (t != nullptr) return t->LoadWAV_RW(src, freesrc);
  // As SDL_mixer does with a stream it cannot use.
  if (src != nullptr && freesrc != 0) SDL_RWclose(src);
  return nullptr;
}

// Needs only the library, not the device, so a chunk can still be freed after the device has
// closed.
void FreeChunk(Mix_Chunk* chunk) {
  const Table* t = Bound();
  if (t != nullptr) t->FreeChunk(chunk);
}

// The volume belongs to the chunk and not to a channel, so this works with the device closed.
int VolumeChunk(Mix_Chunk* chunk, int volume) {
  const Table* t = Bound();
  return t != nullptr ? t->VolumeChunk(chunk, volume) : 0;
}

// While the device is closed the volume is dropped, not kept for a later opening.
int Volume(int channel, int volume) {
  const Table* t = Open();
  return t != nullptr ? t->Volume(channel, volume) : 0;
}

// A callback given before the library is bound is not remembered, so register it after Load.
// SDL_mixer may call it from the audio thread, where no SDL_mixer function may be called.
void ChannelFinished(void (*finished)(int channel)) {
  const Table* t = Bound();
  if (t != nullptr) t->ChannelFinished(finished);
}

Mix_Chunk* GetChunk(int channel) {
  const Table* t = Open();
  return t != nullptr ? t->GetChunk(channel) : nullptr;
}

// Success is the channel number, so 0 is a valid result and -1 the failure. loops counts repeats:
// 2 plays the chunk three times.
int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  const Table* t = Open();
  return t != nullptr ? t->PlayChannelTimed(channel, chunk, loops, ticks) : -1;
}

// Mind the order of the two times: ms is the length of the fade, ticks the limit on the playing
// time.
int FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks) {
  const Table* t = Open();
  return t != nullptr ? t->FadeInChannelTimed(channel, chunk, loops, ms, ticks) : -1;
}

int HaltChannel(int channel) {
  const Table* t = Open();
  return t != nullptr ? t->HaltChannel(channel) : 0;
}

int ExpireChannel(int channel, int ticks) {
  const Table* t = Open();
  return t != nullptr ? t->ExpireChannel(channel, ticks) : 0;
}

int FadeOutChannel(int channel, int ms) {
  const Table* t = Open();
  return t != nullptr ? t->FadeOutChannel(channel, ms) : 0;
}

Mix_Fading FadingChannel(int channel) {
  const Table* t = Open();
  return t != nullptr ? t->FadingChannel(channel) : MIX_NO_FADING;
}

void Pause(int channel) {
  const Table* t = Open();
  if (t != nullptr) t->Pause(channel);
}

void Resume(int channel) {
  const Table* t = Open();
  if (t != nullptr) t->Resume(channel);
}

// For channel -1 SDL_mixer answers with the number of paused channels, so the result can exceed 1;
// Playing counts in the same way.
int Paused(int channel) {
  const Table* t = Open();
  return t != nullptr ? t->Paused(channel) : 0;
}

int Playing(int channel) {
  const Table* t = Open();
  return t != nullptr ? t->Playing(channel) : 0;
}

// Here 0 means failure, the reverse of the music plays below.
int SetPanning(int channel, Uint8 left, Uint8 right) {
  const Table* t = Open();
  return t != nullptr ? t->SetPanning(channel, left, right) : 0;
}

Mix_Music* LoadMUS(const char* file) {
  const Table* t = Bound();
  return t != nullptr ? t->LoadMUS(file) : nullptr;
}

// Gated by the library alone, so a MusicPtr may be released after the device has closed.
void FreeMusic(Mix_Music* music) {
  const Table* t = Bound();
  if (t != nullptr) t->FreeMusic(music);
}

Mix_MusicType GetMusicType(const Mix_Music* music) {
  const Table* t = Bound();
  return t != nullptr ? t->GetMusicType(music) : MUS_NONE;
}

// Success is 0, unlike PlayChannelTimed, which returns a channel.
int PlayMusic(Mix_Music* music, int loops) {
  const Table* t = Open();
  return t != nullptr ? t->PlayMusic(music, loops) : -1;
}

int FadeInMusicPos(Mix_Music* music, int loops, int ms, double position) {
  const Table* t = Open();
  return t != nullptr ? t->FadeInMusicPos(music, loops, ms, position) : -1;
}

int FadeOutMusic(int ms) {
  const Table* t = Open();
  return t != nullptr ? t->FadeOutMusic(ms) : 0;
}

int HaltMusic() {
  const Table* t = Open();
  return t != nullptr ? t->HaltMusic() : 0;
}

void PauseMusic() {
  const Table* t = Open();
  if (t != nullptr) t->PauseMusic();
}

void ResumeMusic() {
  const Table* t = Open();
  if (t != nullptr) t->ResumeMusic();
}

void RewindMusic() {
  const Table* t = Open();
  if (t != nullptr) t->RewindMusic();
}

// Gated by the library alone, so a volume set while the device is closed still reaches SDL_mixer.
// A volume of -1 reads the value without changing it.
int VolumeMusic(int volume) {
  const Table* t = Bound();
  return t != nullptr ? t->VolumeMusic(volume) : 0;
}

int PlayingMusic() {
  const Table* t = Open();
  return t != nullptr ? t->PlayingMusic() : 0;
}

int PausedMusic() {
  const Table* t = Open();
  return t != nullptr ? t->PausedMusic() : 0;
}

Mix_Fading FadingMusic() {
  const Table* t = Open();
  return t != nullptr ? t->FadingMusic() : MIX_NO_FADING;
}

// Null removes the hook. Like ChannelFinished, it is lost when called before the library is bound.
void HookMusicFinished(void (*finished)()) {
  const Table* t = Bound();
  if (t != nullptr) t->HookMusicFinished(finished);
}

}  // namespace mixer
