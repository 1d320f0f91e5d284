// A scratch folder of its own for each test of one of the project's check scripts: its files written and read, and the script run in it.
#ifndef TESTS_SUPPORT_SCRIPTTREE_H
#define TESTS_SUPPORT_SCRIPTTREE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/TestEnv.h"

class ScriptTree : public ::testing::Test {
 protected:
  // The running test's folder below the tool's in the test home, made
  // empty; root from then on.
  void Start(const std::string& tool) {
    root = TestHome() / tool / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  // A file of the tree, whole; empty when it cannot be read.
  std::string Read(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }
  // Runs the tree's scripts/<script> with bash in the tree, with more
  // "NAME=value" environment entries: its exit status, and what it said on
  // standard error in said.
  int RunScript(const std::string& script, const std::vector<std::string>& environment,
                std::string* said) {
    platform::RunOptions options;
    options.folder = root.string();
    options.errorFile = (root / "errors.txt").string();
    options.environment = environment;
    const int status =
        platform::RunAndWait("/bin/bash", {(root / "scripts" / script).string()}, options).exitCode;
    *said = Read("errors.txt");
    return status;
  }

  std::filesystem::path root;
};

#endif  // TESTS_SUPPORT_SCRIPTTREE_H
