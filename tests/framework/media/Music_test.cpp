// Tests of the music stream: play counts, fades, pause, the finished mark and the music-off switch.
#include "framework/media/Music.h"

#include <memory>

#include "AudioFixture.h"

namespace {

TEST(MusicLoops, PlayCountsBecomeMixerLoops) {
  const int cases[][2] = {{1, 0}, {3, 2}, {0, 0}, {-1, -1}, {2, 1}};
  for (const auto& c : cases) EXPECT_EQ(c[1], Music::MixerLoops(c[0])) << "times " << c[0];
}

class MusicTest : public AudioTest {};

TEST_F(MusicTest, PlaysFadesPausesAndStops) {
  std::unique_ptr<Music> m(Music::LoadMusic(MakeOgg("song.ogg", 3000)));
  ASSERT_TRUE(m->IsValid()) << Mix_GetError();
  EXPECT_EQ(MUS_OGG, m->GetType());

  ASSERT_TRUE(Music::Play(m.get(), 1));
  EXPECT_TRUE(Music::IsPlaying());
  EXPECT_FALSE(Music::IsFading());
  ASSERT_TRUE(Music::FadeIn(m.get(), 1000, 2, 0.5)) << "the same object again";
  EXPECT_TRUE(Music::IsFadingIn());
  EXPECT_FALSE(Music::IsFadingOut());
  Music::FadeOut(1000);
  EXPECT_TRUE(Music::IsFadingOut());
  Music::Pause();
  EXPECT_TRUE(Music::IsPaused());
  Music::Resume();
  EXPECT_FALSE(Music::IsPaused());
  Music::SetVolume(50);
  EXPECT_EQ(50, Music::GetVolume());
  Music::Stop();
  EXPECT_FALSE(Music::IsPlaying());

  std::unique_ptr<Music> bad(Music::LoadMusic(u"no/such.ogg"));
  EXPECT_FALSE(bad->IsValid());
  EXPECT_EQ(MUS_NONE, bad->GetType());
  EXPECT_FALSE(Music::Play(bad.get(), 1));
  EXPECT_FALSE(Music::Play(nullptr, 1));
}

TEST_F(MusicTest, PreventFlagPausesNewMusic) {
  std::unique_ptr<Music> m(Music::LoadMusic(MakeOgg("song.ogg", 2000)));
  Sound::UsePreventNewSoundsFromPlaying(true);
  Sound::Pause();
  ASSERT_TRUE(Music::Play(m.get(), -1));
  EXPECT_TRUE(Music::IsPaused());
  Sound::Resume();
}

TEST_F(MusicTest, FinishedMarkIsTakenOnce) {
  Music::HookFinished();
  EXPECT_FALSE(Music::TakeFinished());
  Music::OnMusicFinished();
  EXPECT_TRUE(Music::TakeFinished());
  EXPECT_FALSE(Music::TakeFinished());
  Music::UnhookFinished();
}

TEST_F(MusicTest, MusicOffSilencesEverything) {
  std::unique_ptr<Music> m(Music::LoadMusic(MakeOgg("song.ogg", 2000)));
  ASSERT_TRUE(Music::Play(m.get(), -1));
  Music::SetVolume(77);
  Music::MusicOff();
  EXPECT_FALSE(Music::IsMusicOn());
  EXPECT_FALSE(Music::IsPlaying()) << "whatever the mixer holds";
  EXPECT_FALSE(Music::IsPaused());
  EXPECT_FALSE(Music::IsFading());
  EXPECT_EQ(0, Music::GetVolume());
  Music::Stop();
  Music::SetVolume(10);
  EXPECT_EQ(1, Mix_PlayingMusic()) << "operations are skipped while music is off";
  EXPECT_EQ(77, Mix_VolumeMusic(-1));
  std::unique_ptr<Music> later(Music::LoadMusic(MakeOgg("song2.ogg", 200)));
  EXPECT_FALSE(later->IsValid()) << "objects made afterwards hold nothing";
  EXPECT_FALSE(Music::Play(m.get(), 1));
  Music::SetMusicOnForTesting();
}

}  // namespace
