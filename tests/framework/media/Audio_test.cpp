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

}  // namespace
