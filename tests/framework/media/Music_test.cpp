// Tests of the music stream: play counts, fades, pause, the finished mark and the music-off switch.
#include "framework/media/Music.h"
#include "framework/media/Audio.h"
#include "framework/media/Mixer.h"

#include <memory>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "support/ErrorLines.h"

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

// Music whose file cannot be loaded says so once a load, naming the file
// and SDL_mixer's reason; it plays nothing and the stream goes on.
TEST_F(MusicTest, AFileThatCannotBeLoadedSaysWhyOnceALoadAndStaysSilent) {
  ErrorLines errors;
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.name);
    const WString file = MakeBroken(std::string(c.name) + ".ogg", c.kind);
    for (int load = 1; load <= 2; ++load) {
      std::unique_ptr<Music> m(Music::LoadMusic(file));
      EXPECT_FALSE(m->IsValid());
      EXPECT_FALSE(Music::Play(m.get(), 1));
      EXPECT_EQ(MUS_NONE, m->GetType());
      const std::vector<std::string> lines = errors.TakeTexts();
      ASSERT_EQ(1u, lines.size()) << "load " << load << "\n" << ErrorLines::Join(lines);
      EXPECT_TRUE(IsSilentLine(lines[0], file, "music")) << lines[0];
    }
  }
  // A file first missed while the device waits is said when it opens.
  Audio::Close();
  Audio::Defer([] { ASSERT_TRUE(Audio::Open(1024)); });
  const WString late = MakeBroken("late.ogg", Broken::kMissing);
  std::unique_ptr<Music> waiting(Music::LoadMusic(late));
  EXPECT_EQ(ErrorLines::Join({}), ErrorLines::Join(errors.Take())) << "not yet";
  Audio::OpenNow();
  EXPECT_EQ(MUS_NONE, waiting->GetType());
  const std::vector<std::string> lines = errors.TakeTexts();
  ASSERT_EQ(1u, lines.size()) << ErrorLines::Join(lines);
  EXPECT_TRUE(IsSilentLine(lines[0], late, "music")) << lines[0];
  // Nothing is said for music without a file name.
  std::unique_ptr<Music> none(Music::LoadMusic(u""));
  EXPECT_EQ(ErrorLines::Join({}), ErrorLines::Join(errors.Take()));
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
  EXPECT_EQ(1, mixer::PlayingMusic()) << "operations are skipped while music is off";
  EXPECT_EQ(77, mixer::VolumeMusic(-1));
  std::unique_ptr<Music> later(Music::LoadMusic(MakeOgg("song2.ogg", 200)));
  EXPECT_FALSE(later->IsValid()) << "objects made afterwards hold nothing";
  EXPECT_FALSE(Music::Play(m.get(), 1));
  Music::SetMusicOnForTesting();
}

// While the device waits to open (the framework opens it after its first
// frames) the music layer keeps the last play asked for, with its volume,
// pause and finished hook, and answers for it; the play starts when the
// device opens. Sounds are not loaded meanwhile; the first sound played
// opens the device.
TEST_F(MusicTest, APlayAskedForBeforeTheDeviceOpensStartsWhenItOpens) {
  ResetAudioTables();
  Audio::Close();
  int opened = 0;
  const auto opener = [&opened] {
    ++opened;
    ASSERT_TRUE(Audio::Open(1024));
    Channel::Allocate(16);
    Music::StartPending();
  };
  Audio::Defer(opener);
  const WString song = MakeOgg("waiting.ogg", 2000);
  std::unique_ptr<Music> m(Music::LoadMusic(song));
  std::unique_ptr<Music> missing(Music::LoadMusic(u"no/such.ogg"));
  EXPECT_TRUE(m->IsValid()) << "its file is there";
  EXPECT_FALSE(missing->IsValid());
  Music::SetVolume(40);
  Music::HookFinished();
  ASSERT_TRUE(Music::FadeIn(m.get(), 300, -1));
  EXPECT_TRUE(Music::IsPlaying());
  Music::Pause();
  EXPECT_TRUE(Music::IsPaused());
  EXPECT_FALSE(Music::IsPlaying());
  Music::Resume();
  EXPECT_EQ(40, Music::GetVolume());
  EXPECT_EQ(0, mixer::PlayingMusic()) << "nothing reaches the device yet";
  Sound early(MakeOgg("early.ogg", 100), false);
  EXPECT_FALSE(early.IsValid()) << "not loaded while the device waits";

  Audio::OpenNow();
  EXPECT_EQ(1, opened);
  EXPECT_EQ(1, mixer::PlayingMusic()) << "the kept fade-in started";
  EXPECT_TRUE(Music::IsFadingIn());
  EXPECT_EQ(40, mixer::VolumeMusic(-1));
  EXPECT_EQ(MUS_OGG, m->GetType()) << "decoded at its first use";
  EXPECT_GE(early.Play(), 0) << "loaded at its first play";
  Audio::OpenNow();
  EXPECT_EQ(1, opened) << "once";

  // A play stopped before the opening does not start; a sound opens it.
  ResetAudioTables();
  Audio::Close();
  Audio::Defer(opener);
  ASSERT_TRUE(Music::Play(m.get(), 1));
  Music::Stop();
  EXPECT_FALSE(Music::IsPlaying());
  EXPECT_GE(early.Play(), 0) << "the sound opened the device";
  EXPECT_EQ(2, opened);
  EXPECT_EQ(0, mixer::PlayingMusic());
  Music::UnhookFinished();
}

}  // namespace
