// A test fixture with a private program folder and a private per-user data folder.
#ifndef TESTS_SUPPORT_FILEFIXTURE_H
#define TESTS_SUPPORT_FILEFIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/File.h"
#include "support/TestEnv.h"

// Each test gets TestHome()/prog-N as the program folder and, with the
// company folder "Tarvel" and the program name "app-N", its own per-user
// folder under XDG_DATA_HOME.
class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    int n = serial++;
    std::string app = "app-" + std::to_string(n) + "-" + ::testing::UnitTest::GetInstance()
                                                           ->current_test_info()
                                                           ->name();
    for (char& c : app) {
      if (c == '/') c = '_';
    }
    prog_ = TestHome() / ("prog-" + std::to_string(n) + "-" + app);
    std::filesystem::create_directories(prog_);
    File::ResetForTesting();
    File::SetProgramFolder(wstr::FromUtf8(prog_.string()));
    File::SetAppNameForTesting(wstr::FromUtf8(app));
    File::SetVendor(u"Tarvel");
    user_ = TestHome() / "data" / "Tarvel" / app;
  }
  void TearDown() override { File::ResetForTesting(); }

  static void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string Get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path prog_;
  std::filesystem::path user_;
};

#endif  // TESTS_SUPPORT_FILEFIXTURE_H
