// What the shared test entry sets up for every test executable.
#ifndef TESTS_SUPPORT_TESTENV_H
#define TESTS_SUPPORT_TESTENV_H

#include <filesystem>

// The private temporary home of this run: HOME, with XDG_DATA_HOME at
// "data", XDG_CONFIG_HOME at "config" and XDG_RUNTIME_DIR at "run" below it.
// Removed when the run ends.
const std::filesystem::path& TestHome();

#endif  // TESTS_SUPPORT_TESTENV_H
