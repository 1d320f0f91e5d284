// The error lines the process writes while an object of this kind lives, caught from the log's error sink (any thread).
#ifndef TESTS_SUPPORT_ERRORLINES_H
#define TESTS_SUPPORT_ERRORLINES_H

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "framework/core/Debug.h"

// Takes over Debug's error sink (standard error) from construction to
// destruction; the lines of every thread are kept in order. One at a time.
class ErrorLines {
 public:
  ErrorLines() {
    Debug::SetErrorSink([this](const std::string& line) {
      std::lock_guard<std::mutex> g(lock_);
      lines_.push_back(line);
    });
  }
  ~ErrorLines() { Debug::SetErrorSink(nullptr); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  // The lines caught so far, and forgets them.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<std::string> taken;
    taken.swap(lines_);
    return taken;
  }
  // The same without the logging object's prefix ("(name:…): ").
  std::vector<std::string> TakeTexts() {
    std::vector<std::string> texts = Take();
    for (std::string& line : texts) {
      const size_t end = line.find("): ");
      if (!line.empty() && line[0] == '(' && end != std::string::npos) line.erase(0, end + 3);
    }
    return texts;
  }
  // The lines caught so far, one a line, for a failure message.
  static std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text.empty() ? "  (none)\n" : text;
  }
  // Whether the lines are none (said null) or exactly one that holds said;
  // the failure shows what was expected and the lines found.
  static ::testing::AssertionResult NoneOrOneHolding(const std::vector<std::string>& lines,
                                                     const char* said) {
    if (said == nullptr ? lines.empty()
                        : lines.size() == 1 && lines[0].find(said) != std::string::npos)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (said == nullptr ? std::string("expected no line")
                               : std::string("expected one line holding: ") + said)
           << "\n   found:\n"
           << Join(lines);
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
};

#endif  // TESTS_SUPPORT_ERRORLINES_H
