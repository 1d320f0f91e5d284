// The game settings of "game.cfg": defaults, clamps, the debug switch and the setters' write-back.
#include "framework/core/ConfigFileGame.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ConfigFixture.h"

namespace {

class ConfigFileGameTest : public ConfigFixture {};

TEST_F(ConfigFileGameTest, MissingFileGivesEveryDefault) {
  ConfigFileGame g;
  EXPECT_FALSE(g.HasContent());
  const struct { const char* key; int actual; int expected; } cases[] = {
      {"musicvol", g.musicvol, 64}, {"soundsvol", g.soundsvol, 64}, {"voicevol", g.voicevol, 64},
      {"highdetail", g.highdetail, 1}, {"fullscreen", g.fullscreen, 1},
      {"betatracker", g.betatracker, 0}, {"fps", g.fps, 0}, {"checkcpu", g.checkcpu, 1},
      {"cputhreshold", g.cputhreshold, 400}, {"cpusbthreshold", g.cpusbthreshold, 800},
      {"videomemthreshold", g.videomemthreshold, 4096},
      {"appbytesperpixel", g.appbytesperpixel, 32}, {"appwidth", g.appwidth, 800},
      {"appheight", g.appheight, 600}, {"testslow", g.testslow, 0},
      {"audiochannels", g.audiochannels, 0}, {"allowloadingthread", g.allowloadingthread, 1},
      {"allowdoublebuffered", g.allowdoublebuffered, 1},
      {"audiobuffersize", g.audiobuffersize, 1024}, {"allowwebupdater", g.allowwebupdater, 0},
      {"scrollbackground", g.scrollbackground, 0}, {"paintall", g.paintall, 0},
      {"windowsdelay", g.windowsdelay, 1}, {"usenewsetframe", g.usenewsetframe, 0},
      {"usecastanimatetrycatch", g.usecastanimatetrycatch, 1},
      {"stretchwidescreen", g.stretchwidescreen, 1}, {"splashbypass", g.splashbypass, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual) << c.key;
  EXPECT_EQ(1, ConfigFileGame::_forceStretch);
  EXPECT_FALSE(Debug::GetUseDebugVar());
}

struct GameCase {
  const char* line;
  std::function<int(const ConfigFileGame&)> field;
  int expected;
};

TEST_F(ConfigFileGameTest, ValuesAreClampedAndConverted) {
  const GameCase cases[] = {
      {"musicvol=200", [](const ConfigFileGame& g) { return g.musicvol; }, 127},
      {"soundsvol=-3", [](const ConfigFileGame& g) { return g.soundsvol; }, 0},
      {"voicevol=99.9", [](const ConfigFileGame& g) { return g.voicevol; }, 99},
      {"audiobuffersize=1023", [](const ConfigFileGame& g) { return g.audiobuffersize; }, 1020},
      {"audiobuffersize=100", [](const ConfigFileGame& g) { return g.audiobuffersize; }, 256},
      {"audiobuffersize=5000", [](const ConfigFileGame& g) { return g.audiobuffersize; }, 4096},
      {"scrollbackground=2", [](const ConfigFileGame& g) { return g.paintall; }, 0},
      {"scrollbackground=1", [](const ConfigFileGame& g) { return g.paintall; }, 1},
      {"splashbypass=0.5", [](const ConfigFileGame& g) { return g.splashbypass; }, 0},
      {"splashbypass=1", [](const ConfigFileGame& g) { return g.splashbypass; }, 1},
      {"fullscreen=0", [](const ConfigFileGame& g) { return g.fullscreen; }, 0},
      {"fps=0.5", [](const ConfigFileGame& g) { return g.fps; }, 1},
      {"appwidth=abc", [](const ConfigFileGame& g) { return g.appwidth; }, 0},
      {"appwidth =1024", [](const ConfigFileGame& g) { return g.appwidth; }, 800},
      {"stretchwidescreen=0", [](const ConfigFileGame&) { return ConfigFileGame::_forceStretch; }, 0},
      {"usedebugvar=2", [](const ConfigFileGame&) { return Debug::GetUseDebugVar() ? 1 : 0; }, 0},
      {"usedebugvar=1", [](const ConfigFileGame&) { return Debug::GetUseDebugVar() ? 1 : 0; }, 1},
  };
  for (const GameCase& c : cases) {
    WriteUserFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    ConfigFileGame g;
    EXPECT_EQ(c.expected, c.field(g)) << c.line;
    Debug::UseDebugVar(false);
  }
  EXPECT_FALSE(UserFileExists("game.cfge")) << "game.cfg is never enciphered";
}

TEST_F(ConfigFileGameTest, ClampedValueIsNotWrittenBackWithoutASetter) {
  WriteProgramFile("game.cfg", "[game]\nmusicvol=200\n");
  { ConfigFileGame g; EXPECT_EQ(127, g.musicvol); }
  EXPECT_FALSE(UserFileExists("game.cfg"));
}

TEST_F(ConfigFileGameTest, SettersWriteAtOnceOrAtTheEnd) {
  {
    ConfigFileGame g;
    g.SetMusicVolume(-5, true);
    EXPECT_EQ(0, g.musicvol);
    EXPECT_EQ("\n[game]\r\nmusicvol=0\r\n", ReadUserFile("game.cfg"));
    g.SetHighDetail(true, false);
    g.SetFullScreen(false, false);
    g.SetAllowDoubleBuffered(false, false);
    g.SetSoundsVolume(300, false);
    g.SetVoiceVolume(5, false);
    EXPECT_FALSE(g.checkcpu);
  }
  EXPECT_EQ("\n[game]\r\nallowdoublebuffered=0\r\ncheckcpu=0\r\nfullscreen=0\r\nhighdetail=1\r\n"
            "musicvol=0\r\nsoundsvol=127\r\nvoicevol=5\r\n",
            ReadUserFile("game.cfg"));
  ConfigFileGame again;
  EXPECT_FALSE(again.checkcpu);
  EXPECT_FALSE(again.fullscreen);
  EXPECT_EQ(127, again.soundsvol);
}

TEST_F(ConfigFileGameTest, Utf8FileIsWrittenBackAsAnsi) {
  WriteProgramFile("game.cfg", "\xEF\xBB\xBF[game]\r\nname=caf\xC3\xA9\r\nmusicvol=10\r\n");
  {
    ConfigFileGame g;
    EXPECT_EQ(10, g.musicvol);
    g.SetMusicVolume(11, true);
  }
  EXPECT_EQ("\n[game]\r\nmusicvol=11\r\nname=caf\xE9\r\n", ReadUserFile("game.cfg"));
}

}  // namespace
