// Tests of the start-up decisions read from the settings: web updater, window mode, volumes with Flash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/app/Framework.h"
#include "framework/core/Thread.h"
#include "framework/core/WebUpdater.h"
#include "framework/media/Audio.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Mixer.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "framework/app/FrameworkDoubles.h"
#include "platform/FlashHost.h"
#include "support/FlashFakeHost.h"
#include "support/TestEnv.h"
#include "support/TestFonts.h"

namespace {

std::vector<std::string> managerLog;
int updatersMade = 0;

class IdleUpdater : public Thread {};

Thread* MakeUpdater(Framework*, int mode, const WString&, const WString&) {
  EXPECT_EQ(0, mode);
  ++updatersMade;
  return new IdleUpdater();
}

// Records the window mode asked for and hands out a recording manager.
class ModeRecorder : public Framework {
 public:
  int fullScreenAsked = -1;
  AnimationManagerApi* CreateAnimationManager(bool fullScreen) override {
    fullScreenAsked = fullScreen ? 1 : 0;
    return new FakeManager("main", &managerLog);
  }
};

class FrameworkSettingsInit : public testing::Test {
 protected:
  void SetUp() override {
    folder = TestHome() / "initgame";
    std::filesystem::create_directories(folder / "cfg");
    File::SetProgramFolder(wstr::FromUtf8(folder.string()));
    ConfigFile::TurnEncryption(false);
    Framework::SetWebUpdaterFactory(&MakeUpdater);
    updatersMade = 0;
    managerLog.clear();
  }
  void TearDown() override {
    Framework::SetWebUpdaterFactory(nullptr);
    ConfigFile::TurnEncryption(true);
    File::SetProgramFolder(u"");
    std::filesystem::remove_all(folder);
  }
  void Write(bool webUpdater, int canConnect, bool fullScreen) {
    std::ofstream(folder / "game.cfg") << "[game]\nallowwebupdater=" << webUpdater
                                       << "\nfullscreen=" << fullScreen << "\n";
    std::ofstream(folder / "cfg" / "vendor.cfg") << "[vendor]\nname=Test\ncanConnect="
                                                 << canConnect << "\n";
    std::ofstream(folder / "cfg" / "fonts.cfg")
        << "[font]\nname=" << TestFontPath() << "\nsize=16\nsmallsize=12\n"
           "dialogsize=14\n";
  }
  std::filesystem::path folder;
};

TEST_F(FrameworkSettingsInit, WebUpdaterAndWindowModeTable) {
  struct Row {
    bool webUpdater;
    int canConnect;
    bool fullScreen;
    int updaters;
    int fullScreenAsked;
  };
  const Row rows[] = {{false, 1, true, 0, 1},
                      {false, 1, false, 0, 0},
                      {true, 1, true, 1, 0},   // the updater forces the window
                      {true, 0, true, 0, 0}};  // no network: no updater, still windowed
  for (const Row& r : rows) {
    Write(r.webUpdater, r.canConnect, r.fullScreen);
    updatersMade = 0;
    ModeRecorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_EQ(r.updaters, updatersMade) << r.webUpdater << r.canConnect;
    EXPECT_EQ(r.fullScreenAsked, app.fullScreenAsked) << r.webUpdater << r.canConnect;
    EXPECT_EQ(14, app.GetDefaultDialogSize());
    ASSERT_NE(nullptr, app.GetFrameworkFont(9));
    EXPECT_EQ("main.InputOff", managerLog.back());
    app.OnExit();
  }
}

// The system pointer stays shown but blank (the game draws its own cursor):
// hiding it would switch sdl12-compat to relative motion in full screen.
TEST_F(FrameworkSettingsInit, TheSystemPointerIsShownButBlank) {
  Write(false, 1, false);
  ModeRecorder app;
  ASSERT_TRUE(app.OnInit(0, nullptr));
  SDL_Cursor* cursor = SDL_GetCursor();
  if (cursor == nullptr) {
    app.OnExit();
    GTEST_SKIP() << "this video driver has no pointer (sdl12-compat's dummy driver)";
  }
  EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
  const int bytes = cursor->area.w / 8 * cursor->area.h;
  ASSERT_GT(bytes, 0);
  for (int i = 0; i < bytes; ++i) {
    ASSERT_EQ(0, cursor->mask[i]) << "byte " << i << ": the pointer shows nothing";
    ASSERT_EQ(0, cursor->data[i]) << "byte " << i;
  }
  app.OnExit();
}

TEST_F(FrameworkSettingsInit, ABoundFlashPlayerGetsTheSoundVolume) {
  Write(false, 1, false);
  FlashFakeHost host;
  host.version = 0x0A000000;
  platform::SetFlashHost(&host);
  {
    ModeRecorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_TRUE(app.IsFlashAvailable());
    app.SetVolumeSounds(64);
    EXPECT_EQ(static_cast<int64_t>(64 * 655.35f), host.volume);
    app.OnExit();
  }
  // The framework's destructor released the binding.
  EXPECT_FALSE(flashbinding::IsBound());
  platform::SetFlashHost(nullptr);
}

// Section "webupdater" of the distributor's file decides where the web
// requests go; what it leaves out keeps its value.
TEST_F(FrameworkSettingsInit, TheDistributorsFileNamesTheWebEndpoints) {
  const WebEndpoints before = WebUpdater::GetEndpoints();
  std::ofstream(folder / "cfg" / "vendor.cfg")
      << "[vendor]\nname=Test\n[webupdater]\nupdatehost=127.0.0.1\nupdateport=8123\n"
         "trackhost=track.example.invalid\nreceivetimeout=2500\n";
  {
    Framework app;
    const WebEndpoints e = WebUpdater::GetEndpoints();
    EXPECT_EQ(u"127.0.0.1", e.updateHost);
    EXPECT_EQ(8123, e.updatePort);
    EXPECT_EQ(u"track.example.invalid", e.trackHost);
    EXPECT_EQ(before.trackPort, e.trackPort);
    EXPECT_EQ(2500u, e.receiveTimeoutMs);
    EXPECT_EQ(before.connectTimeoutMs, e.connectTimeoutMs);
    EXPECT_NE(std::string::npos,
              WebUpdater::BuildRequest(0, u"", u"", e).find("Host: 127.0.0.1"));
  }
  WebUpdater::SetEndpoints(before);
}

// The audio device (and the sound library) opens at the end of the second
// frame, not in OnInit: the first frames need no sound. The volumes set
// meanwhile reach it; a sound played before that frame opens it at once.
TEST_F(FrameworkSettingsInit, TheAudioDeviceOpensAfterTheFirstFramesOrAtAnEarlierSound) {
  Write(false, 1, false);
  {
    ModeRecorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_EQ(0, Audio::TimesOpened()) << "not opened by OnInit";
    EXPECT_TRUE(Audio::WaitingToOpen());
    app.SetVolumeMusic(40);
    app.SetVolumeSounds(50);
    app.DoIt();
    EXPECT_EQ(0, Audio::TimesOpened()) << "after the first frame";
    app.DoIt();
    EXPECT_EQ(1, Audio::TimesOpened()) << "after the second frame";
    EXPECT_FALSE(Audio::WaitingToOpen());
    EXPECT_EQ(16, Channel::ChannelCount());
    EXPECT_EQ(40, Music::GetVolume());
    EXPECT_EQ(50, mixer::Volume(0, -1));
    app.DoIt();
    EXPECT_EQ(1, Audio::TimesOpened()) << "opened once";
    app.OnExit();
  }
  EXPECT_EQ(0, Audio::TimesOpened()) << "closed with the application object";
  {
    ModeRecorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_EQ(0, Audio::TimesOpened());
    Sound::Play(u"no such sound");
    EXPECT_EQ(1, Audio::TimesOpened()) << "a sound before the second frame opens it";
    app.OnExit();
  }
  {
    ModeRecorder app;
    ASSERT_TRUE(app.OnInit(0, nullptr));
  }
  EXPECT_FALSE(Audio::WaitingToOpen()) << "an application object gone before its frames";
}

// "usenewsetframe" of game.cfg decides, from the application object's
// construction on, whether views of a sprite sheet share pre-cut frames
// (one canvas per frame for all views) or copy their frame each.
TEST_F(FrameworkSettingsInit, UseNewSetFrameDecidesWhetherViewsShareCutFrames) {
  for (int precut : {1, 0}) {
    std::ofstream(folder / "game.cfg") << "[game]\nusenewsetframe=" << precut << "\n";
    Framework app;
    ImageResource sheet(2, 1, 4, 4, nullptr, true);
    Image first(&sheet, 1, 0);
    Image second(&sheet, 1, 0);
    ASSERT_NE(nullptr, first.GetCanvas());
    EXPECT_EQ(precut == 1, first.GetCanvas() == second.GetCanvas()) << "usenewsetframe=" << precut;
    EXPECT_EQ(4, first.GetCanvas()->GetW());
  }
}

}  // namespace
