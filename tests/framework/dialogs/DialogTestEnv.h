// Shared set-up of the dialog tests: SDL video, a font, a main animation manager on a software screen, fake application services and picture strips.
#ifndef TESTS_FRAMEWORK_DIALOGS_DIALOGTESTENV_H
#define TESTS_FRAMEWORK_DIALOGS_DIALOGTESTENV_H

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "support/PngWriter.h"
#include "support/RecordingListener.h"
#include "support/TestEnv.h"
#include "support/TestMouse.h"

// Application services with settable answers; settings at their defaults
// but without the frame delay.
class FakeDialogApp : public DialogFrameworkServices {
 public:
  FakeDialogApp() : game(std::make_unique<ConfigFileGame>(u"no-such-game.cfg")) {
    game->windowsdelay = 0;
  }
  ConfigFileGame* GetGameConfig() override { return game.get(); }
  uint32_t GetMainManagerTime() override { return mainTime; }
  ConfigFile* GetThemeConfig() override { return theme; }
  Font* GetFrameworkFont(int number) const override { return number == 1 ? firstFont : nullptr; }
  int GetMultilineSplit() override { return split; }
  WString GetMultilineEnd() override { return end; }

  std::unique_ptr<ConfigFileGame> game;
  // Not owned.
  ConfigFile* theme = nullptr;
  Font* firstFont = nullptr;
  uint32_t mainTime = 0;
  int split = 0;
  WString end;
};

// A configuration held in memory: no file is read or written; keys not
// found are looked up in the parent.
inline std::unique_ptr<ConfigFile> MemoryConfig(ConfigFile* parent = nullptr) {
  auto cfg = std::make_unique<ConfigFile>(u"no-such-dialog-file.cfg", parent,
                                          ConfigFile::Options().Plain().Quiet());
  cfg->AllowFlushes(false);
  return cfg;
}

// Writes an RGB picture file into the test home and returns its path as
// configuration text. keyed: the file declares the colour of its first
// pixel transparent (a colour key once loaded).
inline WString PictureFile(const std::string& name, int w, int h,
                           const std::function<Color(int, int)>& pixel, bool keyed = false) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color c = pixel(x, y);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.GetR();
      p[1] = c.GetG();
      p[2] = c.GetB();
      p[3] = 255;
    }
  }
  const std::filesystem::path path = TestHome() / name;
  EXPECT_TRUE(testpng::Write(path.string(), w, h, rgba, false));
  if (keyed) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    in.close();
    // A tRNS chunk right after the header: the 16-bit red, green and blue
    // of the transparent colour.
    std::vector<uint8_t> trns = {0, rgba[0], 0, rgba[1], 0, rgba[2]};
    std::vector<uint8_t> chunk;
    testpng::Chunk(chunk, "tRNS", trns);
    bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  return wstr::FromUtf8(path.string());
}

// A picture of columns x rows frames of fw x fh, frame (c, r) filled with
// colors[r * columns + c] (cycled).
inline WString SheetFile(const std::string& name, int columns, int rows, int fw, int fh,
                         const std::vector<Color>& colors, bool keyed = false) {
  return PictureFile(
      name, columns * fw, rows * fh,
      [&](int x, int y) {
        const size_t i = static_cast<size_t>((y / fh) * columns + x / fw);
        return colors[i % colors.size()];
      },
      keyed);
}

inline std::string Rgb(const Color& c) {
  return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
         std::to_string(c.GetB());
}

class DialogTest : public ::testing::Test {
 protected:
  static constexpr int kW = 800;
  static constexpr int kH = 600;
  static constexpr const char16_t* kFontFile = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The key colour laid round every frame of a strip.
  static Color Key() { return Color(254, 0, 254); }

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(TTF_Init(), 0);
    Fr::Rectangle::SetScreenWH(kW, kH);
    FrameworkServices::SetApp(&app);
    font = std::make_unique<Font>(kFontFile, 16);
    ASSERT_TRUE(font->IsValid());
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    manager = std::make_unique<AnimationManager>(&app, SurfacePtr(screen), false, true);
    cast = manager->GetCast();
  }

  void TearDown() override {
    manager.reset();
    FrameworkServices::SetApp(nullptr);
    images.clear();
    font.reset();
    TTF_Quit();
    SDL_VideoWrapper::SDL_Quit();
  }

  void Frame(uint32_t ms = 16) {
    clock.Advance(ms);
    manager->DoIt();
    manager->Render();
  }
  // Frames of ms each until at least total ms have passed.
  void Frames(uint32_t total, uint32_t ms = 10) {
    for (uint32_t t = 0; t < total; t += ms) Frame(ms);
  }
  // Mouse events through the manager's queue, handled in one frame each.
  testmouse::Mouse ManagerMouse() { return testmouse::Mouse(testmouse::Calls(manager.get())); }
  void MoveTo(int x, int y) {
    ManagerMouse().MoveTo(x, y);
    Frame();
  }
  // A move and a press.
  void Press(int x, int y, int button = 1) {
    testmouse::Mouse mouse = ManagerMouse();
    mouse.MoveTo(x, y);
    mouse.Press(x, y, button);
    Frame();
  }
  void DragTo(int x, int y) {
    manager->MouseDrag(x, y);
    Frame();
  }
  void ReleaseAt(int x, int y, int button = 1) {
    ManagerMouse().Release(x, y, button);
    Frame();
  }
  void Click(int x, int y, int button = 1) {
    Press(x, y, button);
    ReleaseAt(x, y, button);
  }
  // The centre of where an item is drawn on the screen.
  static int CentreX(DialogItem* item) { return testmouse::ItemCentre(item).x; }
  static int CentreY(DialogItem* item) { return testmouse::ItemCentre(item).y; }
  void ClickItem(DialogItem* item, int button = 1) { Click(CentreX(item), CentreY(item), button); }

  // A strip of columns x rows frames of fw x fh, frame (c, r) filled with
  // colors[r * columns + c] inside a one-pixel border of the key colour.
  // Kept by the fixture unless released.
  Image* Strip(int columns, int rows, int fw, int fh, const std::vector<Color>& colors) {
    auto canvas = std::make_unique<Canvas>(columns * fw, rows * fh, nullptr);
    canvas->Clear(Key());
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const size_t i = static_cast<size_t>(r * columns + c);
        canvas->FillRect(Fr::Rectangle(c * fw + 1, r * fh + 1, fw - 2, fh - 2),
                         colors[i % colors.size()]);
      }
    }
    images.push_back(std::make_unique<Image>(std::move(canvas)));
    return images.back().get();
  }
  // A plain picture without key border.
  Image* Solid(int w, int h, const Color& color) {
    auto canvas = std::make_unique<Canvas>(w, h, nullptr);
    canvas->Clear(color);
    images.push_back(std::make_unique<Image>(std::move(canvas)));
    return images.back().get();
  }
  // Hands a strip over to a new owner.
  std::unique_ptr<Image> Release(Image* image) {
    for (auto& held : images) {
      if (held.get() == image) return std::move(held);
    }
    return nullptr;
  }

  // The screen's pixel.
  Color Screen(int x, int y) { return manager->GetPixel(x, y); }
  int TextW(const WString& s) { return font->TextDim(s).GetW(); }

  ScopedFakeTicks clock;
  FakeDialogApp app;
  std::vector<std::unique_ptr<Image>> images;
  std::unique_ptr<Font> font;
  std::unique_ptr<AnimationManager> manager;
  Cast* cast = nullptr;
};

#endif  // TESTS_FRAMEWORK_DIALOGS_DIALOGTESTENV_H
