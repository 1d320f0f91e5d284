// Tests of the screens' music on a fake music layer and a real cast: playlists in order and round again, looped tracks, the track already playing, location defines, stale end-of-track marks, music off and tracks that fail to load.
#include "game/flow/ScreenMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "game/flow/TheConfigFile.h"
#include "support/GameFixture.h"

namespace {

// The mixer as the screen music sees it: halting a track marks its end,
// as SDL_mixer's finished hook does.
class FakeLayer : public MusicLayer {
 public:
  bool IsOn() override { return on; }
  bool Start(const WString& track, int loops) override {
    const std::string name = wstr::ToUtf8(track);
    starts.push_back(name);
    if (broken.count(name) != 0) return false;
    Halt();
    current = name;
    this->loops = loops;
    playing = true;
    return true;
  }
  void Stop() override { Halt(); current.clear(); }
  bool HasTrack() override { return !current.empty(); }
  bool IsPlaying() override { return playing; }
  void HookFinished() override { hooked = true; }
  bool TakeFinished() override {
    const bool was = finished;
    finished = false;
    return was;
  }
  // The current track comes to its end on the mixer's thread.
  void End() {
    playing = false;
    if (hooked) finished = true;
  }
  void Halt() {
    if (playing && hooked) finished = true;
    playing = false;
  }

  bool on = true;
  bool playing = false;
  bool finished = false;
  bool hooked = false;
  int loops = 0;
  std::string current;
  std::vector<std::string> starts;
  std::set<std::string> broken;
};

class ScreenMusicTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteProgramFile("cfg/music.cfg",
                     "[map]\nmusic1=music/a.ogg\nmusic2=music/b.ogg\nmusic3=music/c.ogg\n"
                     "[journal]\nmusic=music/journal.ogg\n"
                     "[harbour:2]\nmusic=music/harbour.ogg\n"
                     "[broken]\nmusic1=music/x.ogg\nmusic2=music/b.ogg\n"
                     "[allbroken]\nmusic1=music/x.ogg\nmusic2=music/y.ogg\n");
    WriteProgramFile("cfg/thegame.cfg", "[Defines]\nHarbour=harbour\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    config = std::make_unique<ConfigFile>(u"cfg/music.cfg");
    game = std::make_unique<TheConfigFile>(u"cfg/thegame.cfg");
    auto owned = std::make_unique<FakeLayer>();
    layer = owned.get();
    music = std::make_unique<ScreenMusic>(std::move(owned));
  }
  void TearDown() override {
    music.reset();
    Frames(1);
    game.reset();
    config.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  void Play(const char16_t* key) {
    music->PlayScreenMusic(key, config.get(), game.get(), fw->GetMainManager()->GetCast());
  }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<ConfigFile> config;
  std::unique_ptr<TheConfigFile> game;
  std::unique_ptr<ScreenMusic> music;
  FakeLayer* layer = nullptr;
};

using Tracks = std::vector<std::string>;

TEST_F(ScreenMusicTest, APlaylistPlaysInOrderAndStartsAgainAtTheFirstTrack) {
  Play(u"map");
  ASSERT_EQ(3u, music->GetPlaylist().size());
  ASSERT_NE(nullptr, music->GetController());
  EXPECT_TRUE(fw->GetMainManager()->GetCast()->Contains(music->GetController()));
  Frames(3);
  EXPECT_EQ((Tracks{"music/a.ogg"}), layer->starts);
  EXPECT_EQ(0, layer->loops) << "each track once";
  EXPECT_TRUE(layer->hooked);
  Frames(20);
  EXPECT_EQ(1u, layer->starts.size()) << "a playing track is left alone";
  for (int i = 0; i < 3; ++i) {
    layer->End();
    Frames(3);
  }
  EXPECT_EQ((Tracks{"music/a.ogg", "music/b.ogg", "music/c.ogg", "music/a.ogg"}), layer->starts);
  EXPECT_EQ("music/a.ogg", wstr::ToUtf8(music->GetCurrentName()));

  // A track that stops without the mark (the poll) advances the list too.
  layer->playing = false;
  Frames(3);
  EXPECT_EQ("music/b.ogg", layer->starts.back());
}

TEST_F(ScreenMusicTest, OneTrackLoopsAndTheTrackPlayingIsNotRestarted) {
  Play(u"journal");
  EXPECT_TRUE(music->GetPlaylist().empty());
  EXPECT_EQ(nullptr, music->GetController()) << "made on first use by a playlist";
  EXPECT_EQ((Tracks{"music/journal.ogg"}), layer->starts);
  EXPECT_EQ(-1, layer->loops) << "endless";
  Play(u"journal");
  music->PlayMusic(u"music/journal.ogg", -1);
  EXPECT_EQ(1u, layer->starts.size()) << "asking for the track playing changes nothing";
  Frames(10);
  EXPECT_EQ(1u, layer->starts.size());

  Play(u"Harbour:2");  // through the location's define
  EXPECT_EQ("music/harbour.ogg", layer->current);
  music->StopScreenMusic();
  EXPECT_TRUE(music->GetCurrentName().empty());
  EXPECT_FALSE(layer->HasTrack());
}

TEST_F(ScreenMusicTest, StoppingOneScreensMusicNeverStopsTheNextScreensTrack) {
  Play(u"map");
  Frames(3);
  ASSERT_EQ("music/a.ogg", layer->current);
  // The screen is left (the halt marks the end of its track) and the next
  // screen's looped track starts before the next frame.
  music->StopScreenMusic();
  Play(u"journal");
  Frames(10);
  EXPECT_EQ("music/journal.ogg", layer->current);
  EXPECT_TRUE(layer->playing) << "the stale mark stopped the new track";
  EXPECT_EQ("music/journal.ogg", wstr::ToUtf8(music->GetCurrentName()));

  // The old track ends just as the next playlist starts: its mark is not
  // the new track's.
  Play(u"map");
  Frames(3);
  layer->End();
  Play(u"map");
  Frames(3);
  EXPECT_TRUE(layer->playing);
  EXPECT_EQ("music/a.ogg", layer->current);
}

TEST_F(ScreenMusicTest, WithMusicOffNothingIsLoadedAndFailingTracksCountAsDoneOnce) {
  layer->on = false;
  Play(u"map");
  Frames(50);
  EXPECT_TRUE(layer->starts.empty()) << "no music object made and freed every frame";
  Play(u"journal");
  Frames(5);
  EXPECT_TRUE(layer->starts.empty());

  layer->on = true;
  layer->broken = {"music/x.ogg", "music/y.ogg"};
  Play(u"broken");
  Frames(10);
  EXPECT_EQ((Tracks{"music/x.ogg", "music/b.ogg"}), layer->starts)
      << "the failing track is passed once";
  EXPECT_TRUE(layer->playing);

  layer->starts.clear();
  music->StopScreenMusic();
  Play(u"allbroken");
  Frames(50);
  EXPECT_EQ((Tracks{"music/x.ogg", "music/y.ogg"}), layer->starts)
      << "a list that fails throughout is tried once round, not every frame";
}

}  // namespace
