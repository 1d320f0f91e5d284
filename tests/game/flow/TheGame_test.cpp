// Tests of the game's application object: start-up with the game script and the registry values, the cheat chord, the audio-buffer rule, the focus and audio-focus rules and the picture road with its decoder and fallbacks.
#include "game/flow/TheGame.h"

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "SoundGen.h"
#include "game/flow/TheScript.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/Registry.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "game/search/CSearchScreenLoadThread.h"
#include "platform/J2kCodec.h"
#include "platform/Paths.h"
#include "platform/RegistryStore.h"
#include "support/ConfigFixture.h"
#include "support/ErrorLines.h"
#include "support/MemoryRegistryStore.h"
#include "support/J2kWriter.h"
#include "support/PngWriter.h"
#include "support/RealWork.h"
#include "support/TestFonts.h"
#include "support/TestMouse.h"

namespace {

class GameTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    store_ = platform::NewMemoryRegistryStore();
    platform::SetRegistryStore(store_.get());
    WriteGame("");
    WriteProgramFile("cfg/vendor.cfg", "[vendor]\nname=Test\ncanConnect=0\n");
    WriteProgramFile("cfg/fonts.cfg", "[font]\nname=" + TestFontPath() +
                                          "\nsize=16\nsmallsize=12\ndialogsize=14\n");
    WriteProgramFile("cfg/splash.cfg", "[background]\nfadetime=50\n[arrowcursor]\n"
                                       "img=images/arrow.png\nframes=1\nhotspot=1,1\n");
    WritePicture("images/arrow.png", 32, 32);
    WriteProgramFile("cfg/globals.cfg", "[sounds]\nAU_CHEAT_SOUND=" + Tone("cheat.ogg") + "\n");
  }
  void TearDown() override {
    platform::SetRegistryStore(nullptr);
    ConfigFixture::TearDown();
  }
  void WriteGame(const std::string& extra) {
    WriteProgramFile("game.cfg", "[game]\nfullscreen=0\ncheckcpu=0\nwindowsdelay=0\n"
                                 "allowloadingthread=0\n" + extra);
  }
  std::string Tone(const std::string& name) {
    soundgen::ToneSpec spec;
    spec.durationMs = 400;
    const std::string path = (program_ / name).string();
    EXPECT_TRUE(soundgen::WriteTone(path, spec));
    return path;
  }
  void WritePicture(const std::string& rel, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w, h, rgba, true));
  }
  std::unique_ptr<platform::RegistryStore> store_;
};

TEST_F(GameTest, StartUpMakesTheScriptAndKeepsTheRegistryValuesOnce) {
  int seed = 0;
  {
    TheGame game;
    EXPECT_EQ(&game, TheGame::Instance());
    EXPECT_EQ(u"Dorsa Quell: Sleuthery", game.GetGameName());
    EXPECT_EQ(u"Dorsa Quell: Sleuthery", Debug::GetProductName());
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    ASSERT_NE(nullptr, caption);
    EXPECT_STREQ("Dorsa Quell: Sleuthery", caption) << "one name for the caption too";
    ASSERT_TRUE(game.OnInit(0, nullptr));
    ASSERT_NE(nullptr, game.GetGameScript());
    EXPECT_EQ(static_cast<Script*>(game.GetGameScript()), game.GetMainManager()->GetScript());
    EXPECT_EQ(nullptr, game.GetFrameworkFont(1)) << "the game makes no framework fonts";
    Registry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.SetKey(TheGame::kRegistryKey, false));
    EXPECT_EQ(platform::CurrentFolder(), registry.ReadString(u"InstallDir", u""));
    seed = registry.ReadInt(u"RandomSeed", 0);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 32768);
    EXPECT_EQ(seed, game.GetRandomSeed());
    registry.WriteString(u"InstallDir", u"/elsewhere");
    // A few frames: the splash begins on the menu cast.
    for (int i = 0; i < 5; ++i) game.DoIt();
    EXPECT_EQ(game.GetGameScript()->GetMenuCast(), game.GetMainManager()->GetCast());
    // The one cursor of the splash settings, shown on the splash's cast.
    CastMember* cursor = game.GetCursorMember();
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(u"cursor", cursor->GetName());
    EXPECT_EQ(game.GetMainManager()->GetCast(), cursor->GetCast());
    EXPECT_TRUE(cursor->IsVisible());
    EXPECT_EQ(32, cursor->GetW());
    // The picture is one colour, its own key: the cursor lets the scene show.
    AnimationManager* manager = game.GetMainManager();
    const Color before = manager->GetPixel(120, 120);
    testmouse::Mouse(testmouse::AppCalls(&game)).MoveTo(110, 110);
    for (int i = 0; i < 3; ++i) game.DoIt();
    const Color under = manager->GetPixel(120, 120);
    EXPECT_EQ(before.GetR(), under.GetR()) << "the key colour is not drawn";
    EXPECT_NE(200, under.GetG());
    game.OnExit();
  }
  EXPECT_EQ(nullptr, TheGame::Instance());
  TheGame again;
  ASSERT_TRUE(again.OnInit(0, nullptr));
  EXPECT_EQ(seed, again.GetRandomSeed()) << "written once per installation";
  Registry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.SetKey(TheGame::kRegistryKey, false);
  EXPECT_EQ("/elsewhere", registry.ReadString(u"InstallDir", u"")) << "never overwritten";
  again.OnExit();
}

TEST_F(GameTest, TheCheatChord) {
  // A sound is refused again within 10 ms: each row comes later on this clock.
  ScopedFakeTicks clock;
  TheGame game;
  ASSERT_TRUE(game.OnInit(0, nullptr));
  const SDLMod left = static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT | KMOD_LALT);
  const SDLMod right = static_cast<SDLMod>(KMOD_RCTRL | KMOD_RSHIFT | KMOD_RALT);
  struct Row {
    const char* name;
    SDLKey key;
    SDLMod mod;
    bool cheatAfter;
    bool sound;
  };
  const Row rows[] = {
      {"right-hand keys", TheGame::kCheatChordKey, right, false, false},
      {"no Alt", TheGame::kCheatChordKey, static_cast<SDLMod>(KMOD_LCTRL | KMOD_LSHIFT), false, false},
      {"another letter", SDLK_d, left, false, false},
      {"a digit before cheat mode", SDLK_1, KMOD_LCTRL, false, false},
      {"the chord", TheGame::kCheatChordKey, left, true, true},
      {"the chord again", TheGame::kCheatChordKey, left, true, false},
      {"1 with the right Ctrl", SDLK_1, KMOD_RCTRL, true, true},
      {"4 with the left Ctrl", SDLK_4, KMOD_LCTRL, true, true},
      {"5 with Ctrl", SDLK_5, KMOD_LCTRL, true, false},
      {"2 without Ctrl", SDLK_2, KMOD_NONE, true, false},
  };
  for (const Row& r : rows) {
    Channel::StopAll();
    clock.Advance(100);
    game.OnKeyDown(r.key, r.mod, 0);
    EXPECT_EQ(r.cheatAfter, game.CheatMode()) << r.name;
    EXPECT_EQ(r.sound, !Channel::AllStopped()) << r.name;
  }
  EXPECT_FALSE(game.LeftCtrlHeld());
  game.OnKeyDown(SDLK_LCTRL, KMOD_LCTRL, 0);
  EXPECT_TRUE(game.LeftCtrlHeld());
  game.OnKeyUp(SDLK_RCTRL, KMOD_NONE, 0);
  EXPECT_TRUE(game.LeftCtrlHeld());
  game.OnKeyUp(SDLK_LCTRL, KMOD_NONE, 0);
  EXPECT_FALSE(game.LeftCtrlHeld());
  game.OnExit();
}

TEST_F(GameTest, TheAudioBufferIsTheSettingOr4096) {
  struct Row {
    const char* line;
    int size;
  };
  for (const Row& r : {Row{"", 4096}, Row{"audiobuffersize=-1\n", 4096},
                       Row{"audiobuffersize=2048\n", 2048}, Row{"audiobuffersize=300\n", 300},
                       // Out of range: the settings' clamp, never the audio device's problem.
                       Row{"audiobuffersize=99999999\n", 4096}, Row{"audiobuffersize=-5\n", 256},
                       Row{"audiobuffersize=3\n", 256},
                       // A multiple of 4; a value not wholly a number is the default.
                       Row{"audiobuffersize=1023\n", 1020}, Row{"audiobuffersize=1j24\n", 1024},
                       Row{"audiobuffersize= 2048 \n", 2048}}) {
    WriteGame(r.line);
    TheGame game;
    EXPECT_EQ(r.size, game.GetAudioBufferSize()) << r.line;
  }
  TheGame game;
  EXPECT_EQ(800, game.GetCPUThreshold());
}

TEST_F(GameTest, FocusPausesAndResumesUnlessThePauseButtonHoldsTheGame) {
  TheGame game;
  ASSERT_TRUE(game.OnInit(0, nullptr));
  AnimationManager* manager = game.GetMainManager();
  ASSERT_NE(nullptr, manager);
  game.OnInputBlur();
  EXPECT_TRUE(manager->PauseMode());
  EXPECT_FALSE(manager->PauseButtonPressed());
  game.OnInputFocus();
  EXPECT_FALSE(manager->PauseMode());

  // Music playing, then the player's pause button.
  Music music(wstr::FromUtf8(Tone("tune.ogg")));
  ASSERT_TRUE(music.IsValid());
  ASSERT_TRUE(Music::Play(&music, -1));
  game.PauseGame(true, true);
  ASSERT_TRUE(manager->PauseButtonPressed());
  ASSERT_TRUE(Music::IsPaused());
  game.OnInputBlur();
  game.OnInputFocus();
  EXPECT_TRUE(manager->PauseMode()) << "regaining the focus does not unpause";
  EXPECT_TRUE(manager->PauseButtonPressed());
  EXPECT_TRUE(Music::IsPaused()) << "nor does it resume the music";
  game.UnPauseGame(true);
  EXPECT_FALSE(Music::IsPaused());
  Music::Stop();
  game.OnExit();
}

// A JPEG 2000 picture (JP2) as the game ships its scenery: grey x * 10 + y
// at (x, y).
std::string Jp2Bytes(int width, int height) {
  testj2k::Picture grey;
  grey.width = width;
  grey.height = height;
  grey.space = OPJ_CLRSPC_GRAY;
  grey.comps.resize(1);
  grey.Fill([](int, int x, int y) { return x * 10 + y; });
  const std::vector<uint8_t> jp2 = testj2k::Encode(grey, true);
  return std::string(jp2.begin(), jp2.end());
}

TEST_F(GameTest, PictureNamesWithASchemeTakeTheGamesRoad) {
  TheGame game;
  WritePicture("images/no_file_indicator.png", 12, 7);
  WritePicture("j2k:/there.png", 3, 3);
  WriteProgramFile("images/real.jp2", Jp2Bytes(21, 5));
  struct Row {
    const char* name;
    int width;  // 0: no surface
  };
  const Row rows[] = {
      {"j2k://images/real.jp2", 21},   // decoded
      {"j2k://images/real.jp2?cfg=cfg/vendor.cfg", 21},
      {"j2k://images/scene.jp2", 12},  // cannot be decoded: the missing-file picture
      {" j2k://images/scene.jp2 ", 12},
      {"j2k://there.png", 0},          // a file of that name exists: the framework loads it
      {"web://images/x.png", 0},       // another scheme: the framework's answer, none
  };
  for (const Row& r : rows) {
    SDL_Surface* s = game.LoadURIAsSDLSurface(wstr::FromUtf8(r.name));
    EXPECT_EQ(r.width, s != nullptr ? s->w : 0) << r.name;
    if (s != nullptr) SDL_FreeSurface(s);
  }
  // The whole road: a picture loaded by name is decoded, or gets the
  // missing-file picture.
  SDL_Surface* decoded = Canvas::LoadImgToSurface(u"j2k://images/real.jp2");
  ASSERT_NE(nullptr, decoded);
  EXPECT_EQ(21, decoded->w);
  EXPECT_EQ(0x0AFFFFFFu, static_cast<const Uint32*>(decoded->pixels)[1]) << "grey 10 at (1, 0)";
  SDL_FreeSurface(decoded);
  SDL_Surface* loaded = Canvas::LoadImgToSurface(u"j2k://images/scene.jp2");
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(12, loaded->w);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(program_ / "images/no_file_indicator.png");
  EXPECT_EQ(nullptr, game.LoadURIAsSDLSurface(u"j2k://images/scene.jp2"))
      << "null only when the missing-file picture itself is missing";
}

namespace {

std::string Scrambled(std::string bytes) {
  File::DecryptData(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// The surface of a scenery worker's load (the road of a search's props).
SDL_Surface* LoadOnAWorker(const WString& name, std::unique_ptr<Image>& image) {
  CSearchScreenLoadThread::TLoadDesc desc;
  desc.type = CSearchScreenLoadThread::kPictureLoad;
  desc.path = name;
  desc.elementName = u"element_1";
  CSearchScreenLoadThread worker(nullptr, desc, true);
  EXPECT_TRUE(worker.WaitFinished(realwork::kLimitMs));
  image.reset(worker.TakeImage());
  return image && image->GetCanvas() ? image->GetCanvas()->GetSurface() : nullptr;
}

}  // namespace

// A picture of any format that cannot be loaded says so in one error line
// per load, on the main thread and on a scenery worker alike: the file
// looked for or read, the reason (the file layer's, SDL_image's or the JPEG
// 2000 codec's) and what is shown in its place. A picture that was there
// and is removed, as a data author would, is the first case.
TEST_F(GameTest, APictureThatCannotBeLoadedSaysWhyAndWhatIsShown) {
  TheGame game;
  WritePicture("images/no_file_indicator.png", 12, 7);
  const std::string jp2 = Jp2Bytes(9, 4);
  const std::string garbage(64, '\x5A');
  namespace j2k = platform::j2k;
  const std::string none = "; nothing is shown in its place";
  const std::string cross =
      "; the missing-file picture images/no_file_indicator.png is shown in its place";
  const std::string gone = "there is no such file";
  struct Row {
    const char* what;
    const char* name;
    const char* file;   // written first (empty: none)
    std::string bytes;  // its bytes; empty: a picture written as PNG
    bool removed;       // loaded once, then removed
    bool noIndicator;   // the missing-file picture removed too
    // The lines of one load; "DECODER" stands for SDL_image's reason.
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {"png removed", "images/p.png", "images/p.png", "", true, false,
       {"images/p.png: the picture cannot be loaded (" + gone + ")" + none}},
      {"png damaged", "images/d.png", "images/d.png", garbage, false, false,
       {"images/d.png: the picture cannot be loaded (DECODER)" + none}},
      {"png twin damaged", "images/t.png", "images/t.pnge", Scrambled(garbage), false, false,
       {"images/t.pnge: the picture cannot be loaded (DECODER)" + none}},
      {"jp2 removed", "j2k://images/Search/s.jp2", "images/Search/s.jp2", jp2, true, false,
       {"images/Search/s.jp2: the picture cannot be loaded (" + gone + ")" + cross}},
      {"jp2 damaged", "j2k://images/d.jp2", "images/d.jp2", garbage, false, false,
       {"images/d.jp2: the picture cannot be loaded (" +
        std::string(j2k::ErrorText(j2k::kUnknownFormat)) + ")" + cross}},
      {"jp2 cut short", "j2k://images/c.jp2", "images/c.jp2", jp2.substr(0, jp2.size() / 2), false,
       false, {"images/c.jp2: the picture cannot be loaded (CODEC)" + cross}},
      {"jp2 twin removed", "j2k://images/w.jp2", "images/w.jp2e", Scrambled(jp2), true, false,
       {"images/w.jp2: the picture cannot be loaded (" + gone + ")" + cross}},
      {"jp2 twin damaged", "j2k://images/v.jp2", "images/v.jp2e", Scrambled(garbage), false, false,
       {"images/v.jp2e: the picture cannot be loaded (" +
        std::string(j2k::ErrorText(j2k::kUnknownFormat)) + ")" + cross}},
      {"jp2 and the missing-file picture removed", "j2k://images/s.jp2", "", "", false, true,
       {"images/no_file_indicator.png: the picture cannot be loaded (" + gone + ")" + none,
        "images/s.jp2: the picture cannot be loaded (" + gone + ")" + none}},
  };
  SDL_Surface* screen = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ErrorLines errors;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const WString name = wstr::FromUtf8(r.name);
    if (*r.file != '\0') {
      if (r.bytes.empty()) {
        WritePicture(r.file, 5, 5);
      } else {
        WriteProgramFile(r.file, r.bytes);
      }
    }
    if (r.removed) {
      SDL_Surface* there = Canvas::LoadImgToSurface(name);
      ASSERT_NE(nullptr, there);
      EXPECT_NE(12, there->w) << "the picture itself, not the missing-file picture";
      SDL_FreeSurface(there);
      EXPECT_EQ(0u, errors.Take().size());
      std::filesystem::remove(program_ / r.file);
    }
    if (r.noIndicator) std::filesystem::remove(program_ / "images/no_file_indicator.png");
    const int shownWidth = r.lines.back().find(cross) != std::string::npos ? 12 : 0;
    // The main thread, in the screen's format.
    SDL_Surface* s = Canvas::LoadImgCompatibleToSurface(name, screen->format);
    const std::string decoder = IMG_GetError();
    const std::string codec =
        std::string(j2k::ErrorText(j2k::LastError())) + ": " + j2k::LastErrorText();
    EXPECT_EQ(shownWidth, s != nullptr ? s->w : 0);
    if (s != nullptr) SDL_FreeSurface(s);
    std::vector<std::string> want = r.lines;
    for (std::string& line : want) {
      for (const auto& [mark, text] :
           {std::pair<std::string, std::string>{"DECODER", decoder}, {"CODEC", codec}}) {
        const size_t at = line.find(mark);
        if (at != std::string::npos) line.replace(at, mark.size(), text);
      }
    }
    EXPECT_EQ(ErrorLines::Join(want), ErrorLines::Join(errors.TakeTexts()));
    // A scenery worker: the same lines from its thread.
    std::unique_ptr<Image> image;
    EXPECT_EQ(shownWidth, LoadOnAWorker(name, image) != nullptr ? image->GetW() : 0);
    EXPECT_EQ(ErrorLines::Join(want), ErrorLines::Join(errors.TakeTexts()))
        << "on a scenery worker";
  }
  SDL_FreeSurface(screen);
}

// A picture that is there enters the file layer once, whatever its format:
// its name is placed once and the place is what is read. One that is not
// there costs its own look, the look for a file of the name as written and
// the missing-file picture's.
TEST_F(GameTest, APictureIsLookedUpOnce) {
  TheGame game;
  WritePicture("images/no_file_indicator.png", 12, 7);
  WritePicture("images/p.png", 5, 5);
  WriteProgramFile("images/t.pnge", Scrambled(ReadAt(program_ / "images/p.png")));
  const std::string jp2 = Jp2Bytes(9, 4);
  WriteProgramFile("images/Search/Park/s.jp2", jp2);
  WriteProgramFile("images/w.jp2e", Scrambled(jp2));
  struct {
    const char16_t* name;
    int width;
    unsigned long placements;
  } cases[] = {
      {u"images/p.png", 5, 1},
      {u"images/t.png", 5, 1},  // its twin
      {u"j2k://images/Search/Park/s.jp2", 9, 1},
      {u"j2k://images/w.jp2", 9, 1},  // its twin
      {u"j2k://images/gone.jp2", 12, 3},
  };
  SDL_Surface* screen = SDL_CreateRGBSurface(0, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ErrorLines errors;
  for (const auto& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.name));
    const unsigned long before = File::PlacementsOnThisThread();
    Canvas canvas(c.name, screen->format);
    EXPECT_EQ(c.placements, File::PlacementsOnThisThread() - before);
    EXPECT_EQ(c.width, canvas.GetW());
  }
  errors.Take();
  SDL_FreeSurface(screen);
}

}  // namespace
