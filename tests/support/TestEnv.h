// What the shared test entry sets up for every test executable.
#ifndef TESTS_SUPPORT_TESTENV_H
#define TESTS_SUPPORT_TESTENV_H

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

// The private temporary home of this run: HOME, with XDG_DATA_HOME at
// "data", XDG_CONFIG_HOME at "config" and XDG_RUNTIME_DIR at "run" below it.
// Removed when the run ends.
const std::filesystem::path& TestHome();

// Restores the environment variables it was given (their values, or their
// absence) when it goes.
class SavedEnv {
 public:
  explicit SavedEnv(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
    }
  }
  ~SavedEnv() {
    for (const auto& s : saved_) {
      if (s.set) {
        setenv(s.name, s.value.c_str(), 1);
      } else {
        unsetenv(s.name);
      }
    }
  }
  SavedEnv(const SavedEnv&) = delete;
  SavedEnv& operator=(const SavedEnv&) = delete;

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
};

#endif  // TESTS_SUPPORT_TESTENV_H
