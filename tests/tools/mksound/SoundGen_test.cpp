// Tests of the Ogg Vorbis sound generator: what it writes decodes back to the asked-for sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SoundGen.h"
#include "support/TestEnv.h"

namespace {

std::string PathIn(const char* name) { return (TestHome() / name).string(); }

TEST(SoundGen, ToneRoundTripsThroughTheDecoder) {
  struct Case {
    soundgen::Wave wave;
    int ms, rate, channels;
  } cases[] = {
      {soundgen::Wave::Sine, 200, 22050, 2},
      {soundgen::Wave::Square, 50, 44100, 1},
      {soundgen::Wave::Noise, 120, 22050, 1},
      {soundgen::Wave::Triangle, 1000, 22050, 2},
  };
  for (const Case& c : cases) {
    soundgen::ToneSpec spec;
    spec.wave = c.wave;
    spec.durationMs = c.ms;
    spec.rate = c.rate;
    spec.channels = c.channels;
    // Every case writes to this same path, so from the second case on the writer must also replace
    // a finished file.
    const std::string path = PathIn("tone.ogg");
    std::string error;
    ASSERT_TRUE(soundgen::WriteTone(path, spec, &error)) << error;
    soundgen::OggInfo info;
    ASSERT_TRUE(soundgen::ReadInfo(path, &info));
    EXPECT_EQ(c.rate, info.rate);
    EXPECT_EQ(c.channels, info.channels);
    // The frame count must be exact, though Vorbis codes in blocks: 200 ms at 22050 Hz gives 4410
    // frames, 50 ms at 44100 Hz gives 2205. Frames count once per channel pair, so channels stay
    // out of the sum.
    EXPECT_EQ(static_cast<long long>(c.ms) * c.rate / 1000, info.frames) << "ms " << c.ms;
    EXPECT_GT(info.peak, 0.2) << "the signal is audible";
    // The codec is lossy and can shift peaks, so the peak is held to a range, not to an exact
    // value.
    EXPECT_LT(info.peak, 1.0) << "amplitude 0.5 does not clip";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  }
}

TEST(SoundGen, BadSpecsAndUnwritablePathsFailWithoutTouchingAGoodFile) {
  const std::string path = PathIn("keep.ogg");
  ASSERT_TRUE(soundgen::WriteTone(path, soundgen::ToneSpec()));
  const auto size = std::filesystem::file_size(path);

  soundgen::ToneSpec bad;
  bad.channels = 3;
  std::string error;
  EXPECT_FALSE(soundgen::WriteTone(path, bad, &error));
  EXPECT_FALSE(error.empty());
  // Starting again from the defaults leaves the zero duration as the one fault; with three
  // channels kept, the call would fail for the earlier reason.
  bad = soundgen::ToneSpec();
  bad.durationMs = 0;
  EXPECT_FALSE(soundgen::WriteTone(path, bad));
  EXPECT_EQ(size, std::filesystem::file_size(path));

  // The folders do not exist and the writer is expected to fail, not to create them.
  EXPECT_FALSE(soundgen::WriteTone(PathIn("no/such/folder/x.ogg"), soundgen::ToneSpec()));
}

TEST(SoundGen, ReadInfoRefusesWhatIsNotVorbis) {
  const std::string path = PathIn("junk.ogg");
  std::ofstream(path) << "not an ogg file";
  EXPECT_FALSE(soundgen::ReadInfo(path, nullptr));
  EXPECT_FALSE(soundgen::ReadInfo(PathIn("missing.ogg"), nullptr));
}

}  // namespace
