// A fixture for the game's tests: a program folder with the framework's own settings files, plain configuration files and a fake clock.
#ifndef TESTS_SUPPORT_GAMEFIXTURE_H
#define TESTS_SUPPORT_GAMEFIXTURE_H

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Application.h"
#include "framework/core/TickSource.h"
#include "support/ConfigFixture.h"
#include "support/PngWriter.h"
#include "support/TestFonts.h"

// The files every application object reads at start-up, written before it
// is made; configuration files are read plain (a test may write one again).
class GameFixture : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ConfigFile::TurnEncryption(false);
    WriteGame("");
    WriteProgramFile("cfg/vendor.cfg", "[vendor]\nname=Test\ncanConnect=0\n");
    WriteProgramFile("cfg/fonts.cfg", "[font]\nname=" + TestFontPath() +
                                          "\nsize=16\nsmallsize=12\ndialogsize=14\n");
    WriteProgramFile("cfg/splash.cfg", "[background]\nfadetime=50\n");
    Application::quit = false;
    Application::quitCode = 0;
  }
  void TearDown() override {
    Application::quit = false;
    ConfigFixture::TearDown();
  }
  void WriteGame(const std::string& extra) {
    WriteProgramFile("game.cfg", "[game]\nfullscreen=0\ncheckcpu=0\nwindowsdelay=0\n"
                                 "allowloadingthread=0\nallowwebupdater=0\n" + extra);
  }
  // A one-colour PNG in the program folder.
  void WritePicture(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w, h, rgba, true));
  }

  ScopedFakeTicks clock;
};

#endif  // TESTS_SUPPORT_GAMEFIXTURE_H
