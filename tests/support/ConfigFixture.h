// A fixture for configuration tests: a private program folder and per-user data folder per test.
#ifndef TESTS_SUPPORT_CONFIGFIXTURE_H
#define TESTS_SUPPORT_CONFIGFIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "support/TestEnv.h"

// Each test gets its own program folder below the test home and its own
// program name, so its per-user data folder is fresh too. The cipher is on
// and no global configuration is loaded at the start of every test.
class ConfigFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    File::ResetForTesting();
    program_ = TestHome() / "programs" / name;
    std::filesystem::create_directories(program_);
    File::SetProgramFolder(wstr::FromUtf8(program_.string()));
    File::SetVendor(u"TestVendor");
    File::SetAppNameForTesting(wstr::FromUtf8(name));
    user_ = wstr::ToUtf8(File::GetAppDataFolder());
    ConfigFile::TurnEncryption(true);
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::_fastFailure = false;
  }

  void TearDown() override {
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::_fastFailure = false;
    ConfigFile::TurnEncryption(true);
    Debug::UseDebugVar(false);
    File::ResetForTesting();
  }

  // Writes raw bytes to a file of the program folder (folders created).
  void WriteProgramFile(const std::string& rel, const std::string& bytes) {
    WriteAt(program_ / rel, bytes);
  }
  void WriteUserFile(const std::string& rel, const std::string& bytes) {
    WriteAt(std::filesystem::path(user_) / rel, bytes);
  }
  static void WriteAt(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // The bytes of a per-user file; empty when it is missing.
  std::string ReadUserFile(const std::string& rel) const {
    return ReadAt(std::filesystem::path(user_) / rel);
  }
  bool UserFileExists(const std::string& rel) const {
    return std::filesystem::exists(std::filesystem::path(user_) / rel);
  }
  static std::string ReadAt(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path program_;
  std::string user_;  // per-user data folder, with a trailing '/'
};

#endif  // TESTS_SUPPORT_CONFIGFIXTURE_H
