// Shared set-up of the sound tests: the dummy audio device, generated Ogg files and a recording cue listener.
#ifndef TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H
#define TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundGen.h"
#include "framework/media/CueListener.h"
#include "framework/core/WString.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "support/TestEnv.h"
#include "support/AudioReset.h"

// Records every cue it is given.
class RecordingListener : public CueListener {
 public:
  struct Call {
    bool textCue;  // Cue(member, type, text) rather than ChangeStateSound
    int type;
    WString text;
    int state;
    int delay;
  };
  void Cue(CastMember* member, int type, WString text) override {
    EXPECT_EQ(nullptr, member);
    calls.push_back({true, type, text, 0, 0});
  }
  void ChangeStateSound(int state, int delayMs) override {
    calls.push_back({false, 0, WString(), state, delayMs});
  }
  std::vector<Call> calls;
};

// Opens the device on the dummy driver and cleans every class-wide table up.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_TRUE(Audio::Open(1024)) << SDL_GetError();
    Channel::Allocate(16);
  }
  void TearDown() override {
    ResetAudioTables();
    Audio::Close();
    SDL_Quit();
  }

  // A generated tone in the test home; the UTF-8 and the 16-bit name.
  static WString MakeOgg(const std::string& name, int ms) {
    const std::string path = (TestHome() / name).string();
    soundgen::ToneSpec spec;
    spec.durationMs = ms;
    EXPECT_TRUE(soundgen::WriteTone(path, spec)) << path;
    return wstr::FromUtf8(path);
  }
};

#endif  // TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H
