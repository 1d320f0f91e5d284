// The mixer device: open, close and the reported format.
#include "framework/media/Audio.h"

#include <atomic>
#include <utility>

#include "framework/media/Mixer.h"

namespace {

// A local static is built on the first call, so the slot is usable whatever order the program's
// static objects start in.
std::function<void()>& Opener() {
  static std::function<void()>* opener = new std::function<void()>();  // lives for the process
  return *opener;
}
std::atomic<bool> waiting{false};

}  // namespace

void Audio::Defer(std::function<void()> opener) {
  Opener() = std::move(opener);
  // An empty function converts to false, so Defer(nullptr) also ends the waiting.
  waiting.store(static_cast<bool>(Opener()));
}

bool Audio::WaitingToOpen() { return waiting.load(); }

void Audio::OpenNow() {
  // The exchange reads and clears the flag in one step, so the opener runs once even if it calls
  // OpenNow itself.
  if (!waiting.exchange(false)) return;
  // Moved out before the call: an opener that defers another one does not overwrite the function
  // still running.
  std::function<void()> opener = std::move(Opener());
  Opener() = nullptr;
  if (opener) opener();
}

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels) {
  // The sound library is bound here, on the first opening, and SDL's audio
  // starts with it.
  if (!mixer::Load()) return false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  Close();
  return mixer::OpenAudio(frequency, format, channels, chunkSize) == 0;
}

void Audio::Close() {
  // The count is read once, before the first close lowers it.
  for (int n = TimesOpened(); n > 0; --n) mixer::CloseAudio();
}

int Audio::TimesOpened() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixer::QuerySpec(&frequency, &format, &channels);
}

int Audio::GetFrequency() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixer::QuerySpec(&frequency, &format, &channels) ? frequency : 0;
}

Uint16 Audio::GetFormat() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixer::QuerySpec(&frequency, &format, &channels) ? format : 0;
}

int Audio::GetChannels() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixer::QuerySpec(&frequency, &format, &channels) ? channels : 0;
}
