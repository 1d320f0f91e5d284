// One reset of every class-wide sound table after a test that played sounds.
#ifndef TESTS_SUPPORT_AUDIORESET_H
#define TESTS_SUPPORT_AUDIORESET_H

#include "framework/media/Channel.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

// Stops every channel and the music, frees the channels and the sound and
// channel tables, and turns music back on. The audio device stays open.
inline void ResetAudioTables() {
  Channel::StopAll();
  Music::Stop();
  Channel::Allocate(0);
  Channel::DeleteGlobals();
  Sound::ResetForTesting();
  Music::SetMusicOnForTesting();
}

#endif  // TESTS_SUPPORT_AUDIORESET_H
