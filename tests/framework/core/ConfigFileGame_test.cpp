// The game settings of "game.cfg": defaults, clamps, the debug switch and the setters' write-back.
#include "framework/core/ConfigFileGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/SDL_VideoWrapper.h"
#include "support/ConfigFixture.h"
#include "support/ErrorLines.h"

namespace {

// Feeds small "game.cfg" texts to ConfigFileGame and checks the fields it fills, the error lines
// it logs and the file it writes back. A test writes the file through the fixture, builds a
// ConfigFileGame, which reads the file while it is constructed, and then compares public fields;
// the larger tables pair a line of text with a lambda that picks the field to compare. Debug's
// error sink and debug switch and the video wrapper's settings outlive the object, so the tests
// that change them put them back. Deferred setters reach the disk when the object ends, which is
// why those tests close a scope before they read the file.
class ConfigFileGameTest : public ConfigFixture {};

TEST_F(ConfigFileGameTest, MissingFileGivesEveryDefault) {
  ConfigFileGame g;
  EXPECT_FALSE(g.HasContent());
  // The fields are copied into the table as it is built, so each row holds the value as it stood
  // right after construction; the key only labels a failure.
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
      {"windowsdelay", g.windowsdelay, 1}, {"framerate", g.framerate, 60},
      {"usenewsetframe", g.usenewsetframe, 0},
      {"usecastanimatetrycatch", g.usecastanimatetrycatch, 1},
      {"stretchwidescreen", g.stretchwidescreen, 1}, {"splashbypass", g.splashbypass, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual) << c.key;
  // The debug switch is state of Debug and no field of g, hence a check of its own outside the
  // table.
  EXPECT_FALSE(Debug::GetUseDebugVar());
}

// One setting written alone under [game], and the number it must lead to. The field is picked by a
// function rather than copied, because the object does not exist yet when the table is built; it
// can also look elsewhere, as the usedebugvar rows do when they ask Debug.
struct GameCase {
  const char* line;
  std::function<int(const ConfigFileGame&)> field;
  int expected;
};

TEST_F(ConfigFileGameTest, ValuesAreClampedAndConverted) {
  // The rows differ in how they convert. 99.9 loses its fraction and gives 99; 1023 goes down to
  // 1020, the next multiple of four; 100 and 5000 move to the ends 256 and 4096. A flag such as
  // fps is on for 0.5, while splashbypass needs the 1 and stays off. "appwidth =1024" sets a key
  // that ends in a blank, so appwidth itself keeps 800. A framerate of 0 is accepted, although the
  // other usable rates run from 20 to 1000.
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
      {"appwidth =1024", [](const ConfigFileGame& g) { return g.appwidth; }, 800},
      {"framerate=0", [](const ConfigFileGame& g) { return g.framerate; }, 0},
      {"framerate=20", [](const ConfigFileGame& g) { return g.framerate; }, 20},
      {"framerate=1000", [](const ConfigFileGame& g) { return g.framerate; }, 1000},
      {"usedebugvar=2", [](const ConfigFileGame&) { return Debug::GetUseDebugVar() ? 1 : 0; }, 0},
      {"usedebugvar=1", [](const ConfigFileGame&) { return Debug::GetUseDebugVar() ? 1 : 0; }, 1},
  };
  for (const GameCase& c : cases) {
    // The file is replaced for each row, so a row sees its own setting and the defaults of all
    // others.
    WriteUserFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    ConfigFileGame g;
    EXPECT_EQ(c.expected, c.field(g)) << c.line;
    // The usedebugvar=1 row turns on a switch that outlives g; left on, it would carry over into
    // whatever test runs next in the same process.
    Debug::UseDebugVar(false);
  }
  // A twin would carry the file's name plus an "e" in the per-user folder; none of the reads above
  // may have made one.
  EXPECT_FALSE(UserFileExists("game.cfge")) << "game.cfg is never enciphered";
}

// Settings that would break the window or mean nothing: each is logged as an
// error and read as its default (a frame rate outside its range as the
// nearer end: a broken value never turns the pacing off).
TEST_F(ConfigFileGameTest, UnusableValuesAreLoggedAndReadAsTheirDefaults) {
  // Sizes and rates part ways here: a width of 10 or 100000 falls back to the default 800 and not
  // to a nearest bound, while a framerate of 19 or -5 becomes 20 and 1001 becomes 1000. Only a
  // framerate that is no number at all, "fast", gives the default 60.
  const GameCase cases[] = {
      {"appwidth=abc", [](const ConfigFileGame& g) { return g.appwidth; }, 800},
      {"appwidth=100000", [](const ConfigFileGame& g) { return g.appwidth; }, 800},
      {"appwidth=10", [](const ConfigFileGame& g) { return g.appwidth; }, 800},
      {"appheight=-600", [](const ConfigFileGame& g) { return g.appheight; }, 600},
      {"appheight=", [](const ConfigFileGame& g) { return g.appheight; }, 600},
      {"appbytesperpixel=24", [](const ConfigFileGame& g) { return g.appbytesperpixel; }, 32},
      {"fullscreen=yes", [](const ConfigFileGame& g) { return g.fullscreen; }, 1},
      {"windowsdelay=x5", [](const ConfigFileGame& g) { return g.windowsdelay; }, 1},
      {"framerate=19", [](const ConfigFileGame& g) { return g.framerate; }, 20},
      {"framerate=1001", [](const ConfigFileGame& g) { return g.framerate; }, 1000},
      {"framerate=-5", [](const ConfigFileGame& g) { return g.framerate; }, 20},
      {"framerate=fast", [](const ConfigFileGame& g) { return g.framerate; }, 60},
  };
  for (const GameCase& c : cases) {
    WriteUserFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    std::vector<std::string> errors;
    // The sink has to be in place before g is built, since the lines are logged during
    // construction. It holds a reference to the local vector, so it must be taken out again before
    // that vector goes out of scope at the end of the round.
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ConfigFileGame g;
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ(c.expected, c.field(g)) << c.line;
    // An assertion that stops the test, because errors[0] is read below; it also rules out one bad
    // value being reported twice.
    ASSERT_EQ(1u, errors.size()) << c.line;
    // The key is what stands before the "=": "appheight=-600" gives "appheight".
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
    EXPECT_NE(std::string::npos, errors[0].find(key)) << errors[0];
  }
  // Usable values are taken as they are, silently.
  WriteUserFile("game.cfg", "[game]\r\nappwidth=1024\r\nappheight=768\r\nappbytesperpixel=16\r\n");
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  ConfigFileGame g;
  Debug::SetErrorSink(nullptr);
  EXPECT_EQ(1024, g.appwidth);
  EXPECT_EQ(768, g.appheight);
  EXPECT_EQ(16, g.appbytesperpixel);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A value is a number only when it is wholly one, the blanks around it
// aside: leading digits followed by more ("1j24", "3O") are no number, so
// the key reads as its default with one line that names the file, the key,
// the text and the default (before, "1j24" read as 1 and was bounded to 256,
// "6x4" read as 6 without a word).
TEST_F(ConfigFileGameTest, AValueThatIsNotWhollyANumberReadsAsItsDefault) {
  using G = ConfigFileGame;
  // A sign, a fraction and an exponent are all part of a number: "+1.5e1" is 15, and ".5" switches
  // fps on. Hexadecimal, an exponent without digits and a lone "-" are not. "1e9" is a number, so
  // it gets the range message instead, written out as 1000000000 and bounded to 127. The rejected
  // text is quoted as it stands in the file, blanks included, as the row with two blanks after
  // "musicvol=" shows.
  const struct {
    const char* line;
    std::function<int(const ConfigFileGame&)> field;
    int expected;
    const char* said;  // the error line's text, or null for none
  } cases[] = {
      {"audiobuffersize=2048", [](const G& g) { return g.audiobuffersize; }, 2048, nullptr},
      {"audiobuffersize=1j24", [](const G& g) { return g.audiobuffersize; }, 1024,
       "game.cfg: [game]audiobuffersize=1j24 is not a number - 1024 used"},
      {"framerate=3O", [](const G& g) { return g.framerate; }, 60,
       "game.cfg: [game]framerate=3O is not a number - 60 used"},
      {"musicvol=6x4", [](const G& g) { return g.musicvol; }, 64,
       "game.cfg: [game]musicvol=6x4 is not a number - 64 used"},
      {"windowsdelay=7q", [](const G& g) { return g.windowsdelay; }, 1,
       "game.cfg: [game]windowsdelay=7q is not a number - 1 used"},
      {"appwidth=0x400", [](const G& g) { return g.appwidth; }, 800,
       "game.cfg: [game]appwidth=0x400 is not a number - 800 used"},
      {"fullscreen=0 1", [](const G& g) { return g.fullscreen; }, 1,
       "game.cfg: [game]fullscreen=0 1 is not a number - 1 used"},
      {"soundsvol= 	100	 ", [](const G& g) { return g.soundsvol; }, 100, nullptr},
      {"voicevol=+1.5e1", [](const G& g) { return g.voicevol; }, 15, nullptr},
      {"fps=.5", [](const G& g) { return g.fps; }, 1, nullptr},
      {"musicvol=", [](const G& g) { return g.musicvol; }, 64,
       "game.cfg: [game]musicvol= is not a number - 64 used"},
      {"musicvol=  ", [](const G& g) { return g.musicvol; }, 64,
       "game.cfg: [game]musicvol=   is not a number - 64 used"},
      {"testslow=1e", [](const G& g) { return g.testslow; }, 0,
       "game.cfg: [game]testslow=1e is not a number - 0 used"},
      {"musicvol=1e9", [](const G& g) { return g.musicvol; }, 127,
       "game.cfg: [game]musicvol=1000000000 lies outside 0 to 127 - 127 used"},
      {"framerate=-", [](const G& g) { return g.framerate; }, 60,
       "game.cfg: [game]framerate=- is not a number - 60 used"},
  };
  for (const auto& c : cases) {
    WriteUserFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    // Stands before g so that it is already collecting when the constructor logs.
    ErrorLines errors;
    ConfigFileGame g;
    EXPECT_EQ(c.expected, c.field(g)) << c.line;
    // A null text means that no line at all may have been logged, so the rows with usable values
    // also prove silence.
    EXPECT_TRUE(ErrorLines::NoneOrOneHolding(errors.Take(), c.said)) << c.line;
  }
}

// Every number that sizes or times something has a range: a value outside
// it is read as the nearer end, with one error line that names the key; a
// value inside it is taken silently. (A sleep of 99999999 ms a frame would
// hang the game and keep SIGTERM from ending it.)
TEST_F(ConfigFileGameTest, OutOfRangeNumbersAreClampedWithAnErrorLine) {
  using G = ConfigFileGame;
  // The flag separates bounding from rounding: audiobuffersize=100 is raised to 256 and logged,
  // while 1023 lies in range and is rounded to 1020 without a word. A value exactly on a bound,
  // such as windowsdelay=100 or voicevol=127, counts as inside.
  const struct {
    const char* line;
    std::function<int(const ConfigFileGame&)> field;
    int expected;
    bool logged;
  } cases[] = {
      {"windowsdelay=99999999", [](const G& g) { return g.windowsdelay; }, 100, true},
      {"windowsdelay=-5", [](const G& g) { return g.windowsdelay; }, 0, true},
      {"windowsdelay=100", [](const G& g) { return g.windowsdelay; }, 100, false},
      {"testslow=99999999", [](const G& g) { return g.testslow; }, 10, true},
      {"testslow=3", [](const G& g) { return g.testslow; }, 3, false},
      {"musicvol=200", [](const G& g) { return g.musicvol; }, 127, true},
      {"soundsvol=-3", [](const G& g) { return g.soundsvol; }, 0, true},
      {"voicevol=127", [](const G& g) { return g.voicevol; }, 127, false},
      {"audiobuffersize=100", [](const G& g) { return g.audiobuffersize; }, 256, true},
      {"audiobuffersize=99999999", [](const G& g) { return g.audiobuffersize; }, 4096, true},
      {"audiobuffersize=1023", [](const G& g) { return g.audiobuffersize; }, 1020, false},
      {"audiochannels=100000", [](const G& g) { return g.audiochannels; }, 256, true},
      {"audiochannels=-1", [](const G& g) { return g.audiochannels; }, 0, true},
      {"audiochannels=32", [](const G& g) { return g.audiochannels; }, 32, false},
      {"cputhreshold=-400", [](const G& g) { return g.cputhreshold; }, 0, true},
      {"cpusbthreshold=999999999", [](const G& g) { return g.cpusbthreshold; }, 100000, true},
      {"videomemthreshold=-1", [](const G& g) { return g.videomemthreshold; }, 0, true},
  };
  for (const auto& c : cases) {
    WriteUserFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ConfigFileGame g;
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ(c.expected, c.field(g)) << c.line;
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
    if (!c.logged) {
      // The message picks errors[0] only when there is one, and the silent rows end here because
      // the checks below need a line.
      EXPECT_TRUE(errors.empty()) << c.line << ": " << (errors.empty() ? "" : errors[0]);
      continue;
    }
    ASSERT_EQ(1u, errors.size()) << c.line;
    // Searching for "[game]", the key and "=" together ties the line to this very setting and not
    // to one whose name merely contains the key.
    EXPECT_NE(std::string::npos, errors[0].find("[game]" + key + "=")) << errors[0];
    // The line must also name the value put in place: windowsdelay=99999999 has to say "100 used".
    EXPECT_NE(std::string::npos, errors[0].find(std::to_string(c.expected) + " used")) << errors[0];
  }
}

// "stretchwidescreen" reaches the video wrapper: with the default (1) full
// screen on a 16:9 desktop is a mode of the picture's own size; with 0 the
// desktop keeps its size and the picture is centred.
TEST_F(ConfigFileGameTest, StretchWideScreenDecidesTheFullScreenMode) {
  // The offsets are half of what the 800x600 picture leaves free on the desktop: (1920 - 800) / 2
  // = 560 and (1080 - 600) / 2 = 240. A mode of the picture's own size leaves nothing, so both are
  // 0.
  struct Case {
    const char* file;
    int w, h, xo, yo;
  } cases[] = {
      {"[game]\r\n", 800, 600, 0, 0},
      {"[game]\r\nstretchwidescreen=1\r\n", 800, 600, 0, 0},
      {"[game]\r\nstretchwidescreen=0\r\n", 1920, 1080, 560, 240},
  };
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  // A fixed 1920x1080 desktop makes the result independent of the screen the test runs on.
  SDL_VideoWrapper::SetScreenSizeSource([](int* w, int* h) {
    *w = 1920;
    *h = 1080;
  });
  for (const Case& c : cases) {
    WriteUserFile("game.cfg", c.file);
    // Building g is what hands the stretch setting to the wrapper, so it has to come before the
    // mode is set; the call below passes only the size, which is the default 800x600 in every row.
    ConfigFileGame g;
    SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(
        true, g.appwidth, g.appheight, 32, SDL_FULLSCREEN);
    ASSERT_NE(nullptr, screen) << SDL_GetError();
    EXPECT_EQ(c.w, screen->w) << c.file;
    EXPECT_EQ(c.h, screen->h) << c.file;
    EXPECT_EQ(c.xo, SDL_VideoWrapper::GetOffsetX()) << c.file;
    EXPECT_EQ(c.yo, SDL_VideoWrapper::GetOffsetY()) << c.file;
  }
  // The size source and the stretch setting belong to the wrapper and not to g; the last row would
  // otherwise leave its values to later tests.
  SDL_VideoWrapper::SetScreenSizeSource(nullptr);
  SDL_VideoWrapper::ForceStretch(0);
  SDL_VideoWrapper::SDL_Quit();
}

TEST_F(ConfigFileGameTest, ClampedValueIsNotWrittenBackWithoutASetter) {
  // The file goes into the program folder, so a copy in the per-user folder could only come from a
  // write-back.
  WriteProgramFile("game.cfg", "[game]\nmusicvol=200\n");
  { ConfigFileGame g; EXPECT_EQ(127, g.musicvol); }
  // g has already been destroyed here, so a write-back at its end would show too. Clamping changes
  // the field and not the stored setting.
  EXPECT_FALSE(UserFileExists("game.cfg"));
}

TEST_F(ConfigFileGameTest, SettersWriteAtOnceOrAtTheEnd) {
  {
    ConfigFileGame g;
    // With true the change is on disk before the call returns, as the read below shows while g is
    // still alive. The value is bounded first, so -5 is stored as 0.
    g.SetMusicVolume(-5, true);
    EXPECT_EQ(0, g.musicvol);
    EXPECT_EQ("\n[game]\r\nmusicvol=0\r\n", ReadUserFile("game.cfg"));
    // With false the calls change only the object; the file is written once g goes out of scope.
    g.SetHighDetail(true, false);
    g.SetFullScreen(false, false);
    g.SetAllowDoubleBuffered(false, false);
    g.SetSoundsVolume(300, false);
    g.SetVoiceVolume(5, false);
    // checkcpu starts as 1 and nothing here sets it by name: one of the setter calls above turns
    // it off as a side effect, and the change is saved with the rest.
    EXPECT_FALSE(g.checkcpu);
  }
  // The keys come out sorted and not in the order of the calls. highdetail=1 is written although
  // it equals the default, and 300 was stored as 127.
  EXPECT_EQ("\n[game]\r\nallowdoublebuffered=0\r\ncheckcpu=0\r\nfullscreen=0\r\nhighdetail=1\r\n"
            "musicvol=0\r\nsoundsvol=127\r\nvoicevol=5\r\n",
            ReadUserFile("game.cfg"));
  ConfigFileGame again;
  EXPECT_FALSE(again.checkcpu);
  EXPECT_FALSE(again.fullscreen);
  EXPECT_EQ(127, again.soundsvol);
}

TEST_F(ConfigFileGameTest, Utf8FileIsWrittenBackAsAnsi) {
  // The text starts with the UTF-8 mark and holds U+00E9 as the two bytes C3 A9. The key "name"
  // has no field in ConfigFileGame and is there to show that unknown keys survive a write-back.
  WriteProgramFile("game.cfg", "\xEF\xBB\xBF[game]\r\nname=caf\xC3\xA9\r\nmusicvol=10\r\n");
  {
    ConfigFileGame g;
    EXPECT_EQ(10, g.musicvol);
    g.SetMusicVolume(11, true);
  }
  // The mark is gone and U+00E9 is the single byte E9. The keys are sorted, so musicvol now stands
  // before name.
  EXPECT_EQ("\n[game]\r\nmusicvol=11\r\nname=caf\xE9\r\n", ReadUserFile("game.cfg"));
}

}  // namespace
