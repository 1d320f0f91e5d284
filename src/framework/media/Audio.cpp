// The mixer device: open, close and the reported format.
#include "framework/media/Audio.h"

#include <SDL_mixer.h>

bool Audio::Open(int chunkSize, int frequency, Uint16 format, int channels) {
  Close();
  return Mix_OpenAudio(frequency, format, channels, chunkSize) == 0;
}

void Audio::Close() {
  for (int n = TimesOpened(); n > 0; --n) Mix_CloseAudio();
}

int Audio::TimesOpened() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&frequency, &format, &channels);
}

int Audio::GetFrequency() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) ? frequency : 0;
}

Uint16 Audio::GetFormat() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) ? format : 0;
}

int Audio::GetChannels() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) ? channels : 0;
}
