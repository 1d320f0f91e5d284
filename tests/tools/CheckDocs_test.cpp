// Tests of the documentation check (scripts/check-docs) on a scratch copy of the sources and documents: the copy passes, a key of "game.cfg" read around its readers fails with its file and key, and a key the reader gains without a row in the settings' tables fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ScriptTree.h"

namespace fs = std::filesystem;

namespace {

class CheckDocsTest : public ScriptTree {
 protected:
  void SetUp() override {
    Start("check-docs");
    const fs::path source = FW_SOURCE_DIR;
    for (const char* part : {"src", "docs", "scripts/check-docs", "bench/CMakeLists.txt",
                             "data/demo/cfg/penalty.cfg"}) {
      fs::create_directories((root / part).parent_path());
      fs::copy(source / part, root / part, fs::copy_options::recursive);
    }
  }
  // Runs the check on the copy: its exit status, and what it said in errors.
  int Check(std::string* said) { return RunScript("check-docs", {}, said); }
};

TEST_F(CheckDocsTest, AKeyReadAroundTheReadersFailsWithItsFileAndKey) {
  std::string said;
  ASSERT_EQ(0, Check(&said)) << said;

  const std::string file = "src/game/screens/CCutsceneScreen.cpp";
  const std::string kept = Read(file);
  const struct {
    const char* what;
    const char* planted;
    const char* key;
  } cases[] = {
      {"a lookup of section game", "int Planted(ConfigFile* c) {\n"
                                   "  return c->Value(u\"game\", u\"map_debugging\", 0).ToInt();\n}\n",
       "game/map_debugging"},
      {"a reader of the settings object held in a variable",
       "int Planted(Framework* f) {\n  ConfigFileGame* g = f->GetGameConfig();\n"
       "  return g->IntValue(u\"start_at_cutscene\", 2);\n}\n",
       "game/start_at_cutscene"},
      {"a lookup of another section on the settings object",
       "WString Planted(AppScript* s) {\n"
       "  return s->GameConfig()->Value(u\"Defines\", u\"searchscreen\", u\"\").GetText();\n}\n",
       "Defines/searchscreen"},
  };
  for (const auto& c : cases) {
    Write(file, kept + c.planted);
    EXPECT_EQ(1, Check(&said)) << c.what;
    const std::string expected = file + " reads \"" + c.key + "\" of game.cfg around its readers";
    EXPECT_NE(std::string::npos, said.find(expected))
        << c.what << "\n expected: " << expected << "\n   actual: " << said;
  }
}

TEST_F(CheckDocsTest, AKeyOfTheReaderThatTheTablesDoNotListFails) {
  const std::string file = "src/game/state/GameSettings.cpp";
  Write(file, Read(file) + "int Planted(ConfigFileGame* f) { return f->IntValue(u\"new_key\", 0); }\n");
  std::string said;
  EXPECT_EQ(1, Check(&said));
  EXPECT_NE(std::string::npos,
            said.find(file + " reads \"game/new_key\" of game.cfg, which docs/running.md#settings "
                             "does not list"))
      << said;
}

}  // namespace
