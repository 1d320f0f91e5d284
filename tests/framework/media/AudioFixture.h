// Shared set-up of the sound tests: the dummy audio device, generated Ogg files and a recording cue listener.
#ifndef TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H
#define TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

  // A sound file that cannot be loaded: none at all, an empty one, or one of
  // bytes no decoder takes.
  enum class Broken { kMissing, kEmpty, kJunk };
  struct BrokenCase {
    Broken kind;
    const char* name;
  };
  static constexpr BrokenCase kBrokenCases[] = {
      {Broken::kMissing, "missing"}, {Broken::kEmpty, "empty"}, {Broken::kJunk, "junk"}};
  // The file of the kind in the test home; the UTF-8 and the 16-bit name.
  static WString MakeBroken(const std::string& name, Broken kind) {
    const std::string path = (TestHome() / name).string();
    std::remove(path.c_str());
    if (kind != Broken::kMissing) {
      std::ofstream out(path, std::ios::binary);
      if (kind == Broken::kJunk) out << "OggS? no: these bytes are no sound of any kind\n";
    }
    return wstr::FromUtf8(path);
  }
  // The one line a sound or music file that cannot be loaded gives.
  static bool IsSilentLine(const std::string& line, const WString& file, const char* what) {
    const std::string head = wstr::ToUtf8(file) + ": the " + what + " cannot be loaded (";
    const std::string tail = "); it stays silent";
    return line.rfind(head, 0) == 0 && line.size() > head.size() + tail.size() + 1 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
  }
};

#endif  // TESTS_FRAMEWORK_MEDIA_AUDIOFIXTURE_H
