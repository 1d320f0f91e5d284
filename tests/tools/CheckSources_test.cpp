// Tests of the source check (scripts/check-sources) on a small tree of its own: a game file with its states by name passes, a planted bare state number in a request or a case label fails with its file and line, a source in no build list fails, and a function over the 80-line ceiling fails with its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/ScriptTree.h"

namespace fs = std::filesystem;

namespace {

class CheckSourcesTest : public ScriptTree {
 protected:
  void SetUp() override {
    Start("check-sources");
    fs::create_directories(root / "scripts");
    fs::copy_file(CHECK_SOURCES, root / "scripts" / "check-sources");
    Write("tests/CMakeLists.txt", "");
    Write("src/game/search/CMakeLists.txt", "fw_library(x SOURCES Screen.cpp)\n");
  }
  // Runs the check on the tree, which it lists whole (not a checkout, in
  // whatever folder the test home is): its exit status, and what it said in
  // errors.
  int Check(std::string* said) {
    return RunScript("check-sources", {"GIT_DIR=" + (root / "no-checkout").string()}, said);
  }
};

constexpr const char* kNamed =
    "void Screen::DoState(int state) {\n"
    "  switch (state) {\n"
    "    case SearchStateEntry:\n"
    "      ChangeState(SearchStateWaitScenery);\n"
    "      break;\n"
    "  }\n"
    "}\n";

TEST_F(CheckSourcesTest, StatesByNamePassAndAPlantedNumberFailsWithItsPlace) {
  Write("src/game/search/Screen.cpp", kNamed);
  std::string said;
  ASSERT_EQ(0, Check(&said)) << said;

  struct Case {
    const char* planted;
    int line;
  } cases[] = {
      {"      ChangeState(16);\n", 4},
      {"      ChangeState( 6, 500);\n", 4},
      {"      script->ChangeScriptState(106, 500);\n", 4},
      {"      SameState(10);\n", 4},
      {"    case 16:\n", 3},
      {"    case -1:\n", 3},
  };
  for (const Case& c : cases) {
    std::istringstream lines(kNamed);
    std::string out, line;
    for (int n = 1; std::getline(lines, line); ++n) out += n == c.line ? c.planted : line + "\n";
    Write("src/game/search/Screen.cpp", out);
    EXPECT_EQ(1, Check(&said)) << "planted: " << c.planted;
    const std::string place = "src/game/search/Screen.cpp:" + std::to_string(c.line) + ":";
    EXPECT_NE(std::string::npos, said.find(place))
        << "planted: " << c.planted << "expected the place " << place << " in: " << said;
  }
}

TEST_F(CheckSourcesTest, ANumberOutsideTheGameAndANamedConstantPass) {
  Write("src/game/search/Screen.cpp", "  ChangeState(kFirst + 1);\n  int x = 16; // case 1: 2\n");
  Write("src/framework/core/CMakeLists.txt", "fw_library(y SOURCES Keys.cpp)\n");
  Write("src/framework/core/Keys.cpp", "switch (k) {\n  case 8: return 0x08;\n}\n");
  std::string said;
  EXPECT_EQ(0, Check(&said)) << said;
}

TEST_F(CheckSourcesTest, ASourceInNoBuildListFails) {
  Write("src/game/search/Screen.cpp", kNamed);
  Write("src/game/search/Forgotten.cpp", "\n");
  std::string said;
  EXPECT_EQ(1, Check(&said));
  EXPECT_NE(std::string::npos, said.find("src/game/search/Forgotten.cpp is in no CMakeLists.txt"))
      << said;
}

// A definition whose first line is head and whose last is "}", lines long
// in all; its body lines are filler statements.
std::string Function(const std::string& head, int lines) {
  std::string text = head + "\n";
  for (int i = 2; i < lines; ++i) text += "  Step(" + std::to_string(i) + ");\n";
  return text + "}\n";
}

TEST_F(CheckSourcesTest, AFunctionOverEightyLinesFailsWithItsFirstLine) {
  Write("src/framework/core/CMakeLists.txt", "fw_library(y SOURCES Long.cpp)\n");
  struct Case {
    const char* what;
    std::string text;
    int failsAt;  // the line named, 0 when the file passes
  } cases[] = {
      {"80 lines", Function("void Long::Run() {", 80), 0},
      {"81 lines", Function("void Long::Run() {", 81), 3},
      {"a signature over two lines", Function("int Long::Count(int a,\n    int b) const {", 80), 3},
      {"a constructor's braced initialisers", Function("Long::Long() : a_{1}, b_{2, 3} {", 81), 3},
      {"braces in strings, characters and comments",
       Function("void Long::Run() {\n  Say(\"}\"); Say(\047}\047); // }\n  /* }\n } */", 78), 3},
      {"a function in a class body", "class Long {\n" + Function(" void Run() {", 81) + "};\n", 4},
      {"a table's initialiser", Function("const int kTable[] = {", 200) + ";\n", 0},
      {"a namespace and an enum", "namespace {\nenum E {\n" + Function("  A,", 100) + ";\n}\n", 0},
  };
  for (const Case& c : cases) {
    Write("src/framework/core/Long.cpp", "// A file.\n\n" + c.text);
    std::string said;
    const int status = Check(&said);
    EXPECT_EQ(c.failsAt ? 1 : 0, status) << c.what << ": " << said;
    if (c.failsAt) {
      const std::string place = "src/framework/core/Long.cpp:" + std::to_string(c.failsAt) + ":";
      EXPECT_NE(std::string::npos, said.find(place + " a function of "))
          << c.what << ": expected the function's first line " << place << " in: " << said;
    }
  }
}

}  // namespace
