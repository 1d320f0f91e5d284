// Tests of the log writer: tick prefix and the error frames.
#include "framework/core/LogFile.h"

#include <gtest/gtest.h>

#include "framework/core/TickSource.h"
#include "support/FileFixture.h"

using LogFileTest = FileFixture;

namespace {

// Counts complete "\r\n" pairs, moving two past each hit, so text after the last pair adds
// nothing: "a\r\n\r\nb" gives 2.
int CountLines(const std::string& s) {
  int n = 0;
  for (size_t p = 0; (p = s.find("\r\n", p)) != std::string::npos; p += 2) ++n;
  return n;
}

}  // namespace

TEST_F(LogFileTest, LinesCarryTheTickPrefix) {
  ScopedFakeTicks clock(1234);
  // The old text must be gone from the full comparison below, so opening the log has to replace
  // the file.
  Put(user_ / "log.txt", "left from before");
  {
    LogFile log(u"log.txt");
    ASSERT_TRUE(log.IsOpened());
    EXPECT_TRUE(log.OutLine(u"hello"));
  }
  // The tick is right-aligned in ten columns: six spaces and the four digits of 1234.
  EXPECT_EQ(Get(user_ / "log.txt"), "      1234: hello\r\n");
}

TEST_F(LogFileTest, ErrorFrames) {
  ScopedFakeTicks clock(5);
  struct {
    LogLevel level;
    int lines;
  } cases[] = {{LogError, 7}, {LogCaught, 13}};
  for (auto& c : cases) {
    {
      LogFile log(u"err.txt");
      EXPECT_TRUE(log.ErrLine(c.level, u"boom"));
      EXPECT_TRUE(log.IsOpened()) << "the flush reopens the log";
    }
    std::string text = Get(user_ / "err.txt");
    EXPECT_EQ(CountLines(text), c.lines) << text;
    EXPECT_NE(text.find("***ERROR***\r\n         5: boom\r\n\r\n***ERROR******\r\n\r\n"),
              std::string::npos)
        << text;
  }
}
