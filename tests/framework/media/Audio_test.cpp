// Tests of the audio device wrapper on the dummy driver.
#include "framework/media/Audio.h"

#include "framework/media/Mixer.h"

#include "AudioFixture.h"

namespace {

TEST_F(AudioTest, OpensAtTheAskedFormatAndClosesEveryOpening) {
  EXPECT_EQ(1, Audio::TimesOpened());
  EXPECT_EQ(22050, Audio::GetFrequency());
  EXPECT_EQ(AUDIO_S16SYS, Audio::GetFormat());
  EXPECT_EQ(2, Audio::GetChannels());
  ASSERT_EQ(0, mixer::OpenAudio(22050, AUDIO_S16SYS, 2, 1024));  // opened twice now
  EXPECT_EQ(2, Audio::TimesOpened());
  Audio::Close();
  EXPECT_EQ(0, Audio::TimesOpened());
  EXPECT_EQ(0, Audio::GetFrequency());
  ASSERT_TRUE(Audio::Open(512, 44100, AUDIO_S16SYS, 1));
  EXPECT_EQ(1, Audio::TimesOpened()) << "Open closes before opening";
  EXPECT_EQ(1, Audio::GetChannels());
}

// After the device closed (as before it opens, the start deferring it to
// the first frames), the channels and the music player answer as a closed
// device: SDL_mixer keeps the count of the channels it freed, so handing
// the calls on read freed storage.
TEST_F(AudioTest, AClosedDeviceAnswersAsClosedToEveryChannelCall) {
  Audio::Close();
  ASSERT_EQ(0, Audio::TimesOpened());
  Channel::StopAll();
  Channel::PauseAll();
  Channel::ResumeAll();
  EXPECT_EQ(0, mixer::Volume(-1, 64));
  EXPECT_EQ(0, mixer::Playing(-1));
  EXPECT_EQ(0, mixer::Paused(-1));
  EXPECT_EQ(nullptr, mixer::GetChunk(0));
  EXPECT_EQ(MIX_NO_FADING, mixer::FadingChannel(0));
  EXPECT_EQ(0, mixer::HaltMusic());
  EXPECT_EQ(0, mixer::PlayingMusic());
  // Opened again, the calls reach the device.
  ASSERT_TRUE(Audio::Open(1024));
  EXPECT_EQ(16, Channel::Allocate(16));
  mixer::Volume(0, 32);
  EXPECT_EQ(32, mixer::Volume(0, -1));
}

}  // namespace
