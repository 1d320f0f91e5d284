// Tests of the object base: registry numbering, prefixes, level gating, forcing, error framing and the log's life.
#include "framework/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/LogFile.h"
#include "framework/core/TickSource.h"
#include "support/FileFixture.h"

namespace {

// A per-user folder with the log allowed; the log is closed after each test.
class DebugLog : public FileFixture {
 protected:
  // The base sets up first because Log() reads from user_, which comes from it. The permission is
  // given before a test body makes its first Debug, so that object can already open the log.
  void SetUp() override {
    FileFixture::SetUp();
    Debug::AllowDebugDotText(true);
  }
  // The steps run in the reverse order of SetUp: the log is closed before the base tears down its
  // folder. The permission is static and would otherwise carry over into tests that expect no log
  // file.
  void TearDown() override {
    Debug::CloseDebugFile();
    Debug::AllowDebugDotText(false);
    FileFixture::TearDown();
  }
  // The log is still open while it is read back through its path, so buffered lines are flushed
  // first; without that a test could miss lines just written.
  std::string Log() {
    Debug::DebugFlush();
    return Get(user_ / "debug.txt");
  }
  static bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

}  // namespace

// Objects made one after the other get consecutive numbers, which the registry maps to their
// names. An object with no name, or one renamed to an empty text, is registered as "noname", yet
// its prefix leaves the name part blank.
TEST(Debug, RegistryNumberingAndPrefixes) {
  Debug a;
  Debug b(u"Canvas");
  EXPECT_EQ(b.GetObjectNumber(), a.GetObjectNumber() + 1);
  EXPECT_EQ(Debug::GetRegistryEntry(a.GetObjectNumber()), u"noname");
  EXPECT_EQ(Debug::GetRegistryEntry(b.GetObjectNumber()), u"Canvas");
  EXPECT_EQ(a.GetFullName(), Format(u"(:::%d)", a.GetObjectNumber()));
  EXPECT_EQ(b.GetFullName(), Format(u"(Canvas:::%d)", b.GetObjectNumber()));
  // A short name replaces the whole prefix, the number and the position just set included, so the
  // result is (Cast) alone.
  b.SetPos(u"1,2");
  b.SetShortName(u"Cast");
  EXPECT_EQ(b.GetFullName(), u"(Cast)");
  b.SetName(u"");
  EXPECT_EQ(Debug::GetRegistryEntry(b.GetObjectNumber()), u"noname");

  // Declared outside the block because the registry entry is looked up after both the object and
  // its copy are gone.
  int n;
  {
    Debug c(u"Temp");
    n = c.GetObjectNumber();
    Debug copy(c);
    EXPECT_EQ(copy.GetObjectNumber(), n);
    EXPECT_EQ(Debug::GetObjectCounter(), n + 1) << "a copy takes no number";
  }
  EXPECT_EQ(Debug::GetRegistryEntry(n), u"");
}

// The counter starts two below the registry size. The first object takes 99998, and the second
// goes on at 999 instead of 99999, followed by 1000. The counter is shared, so objects of later
// tests are numbered on from here.
TEST(Debug, NumbersWrapTo999) {
  Debug::SetObjectCounterForTesting(Debug::kRegistrySize - 2);
  Debug last;
  Debug wrapped;
  Debug next;
  EXPECT_EQ(last.GetObjectNumber(), 99998);
  EXPECT_EQ(wrapped.GetObjectNumber(), 999);
  EXPECT_EQ(next.GetObjectNumber(), 1000);
}

// Narrow characters widen with their sign: 0xE9 is -23 as a signed byte and becomes 0xFFE9, and
// 0x80 becomes 0xFF80. The way back keeps the low byte, so 0xFFE9 gives 0xE9 again, while U+0141
// loses its high byte and becomes 0x41.
TEST(Debug, TextConversions) {
  Debug d;
  const char16_t* w = d.C2W("\xE9" "a");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w[0], 0xFFE9);
  EXPECT_EQ(w[1], u'a');
  EXPECT_STREQ(d.W2C(w), "\xE9" "a");
  EXPECT_EQ(d.C2W(nullptr), nullptr);
  EXPECT_EQ(d.W2C(static_cast<const char16_t*>(nullptr)), nullptr);
  EXPECT_EQ(Debug::S2WS("\x80"), WString(1, char16_t(0xFF80)));
  EXPECT_EQ(Debug::WS2S(u"\u0141x"), "\x41x");
}

// Each condition is tried without the other: first the permission without a vendor, then a vendor
// without the permission. A write with no log open must do no harm. The closing reset takes the
// vendor away again for later tests.
TEST(Debug, NoLogFileUnlessAllowedAndVendorSet) {
  File::ResetForTesting();
  Debug::AllowDebugDotText(true);
  Debug a;  // no company folder yet
  EXPECT_EQ(Debug::GetLogFile(), nullptr);
  Debug::AllowDebugDotText(false);
  File::SetVendor(u"Tarvel");
  Debug b;
  EXPECT_EQ(Debug::GetLogFile(), nullptr);
  b.DebugVar2(LogAlways, u"nothing happens %d", 1);
  File::ResetForTesting();
}

// Error lines reach the error sink (standard error by default) whether a log
// file exists or not, with the object's prefix; other lines never do.
TEST(Debug, ErrorLinesReachTheErrorSinkWithOrWithoutALog) {
  ASSERT_EQ(nullptr, Debug::GetLogFile());
  std::vector<std::string> lines;
  // The sink holds a reference to the local list, so it must be taken out before the list goes out
  // of scope.
  Debug::SetErrorSink([&lines](const std::string& line) { lines.push_back(line); });
  Debug font(u"Font");
  font.DebugVar2(LogError, u"%s: the font of size %d could not be made", WString(u"missing.ttf"),
                 16);
  // %S takes narrow text here, whereas the %s above is given a wide string.
  font.DebugVar2(LogCaught, u"caught %S", "it");
  font.DebugVar2(LogAlways, u"an ordinary line");
  font.DebugVar2(LogInfo, u"a detail line");
  Debug::SetErrorSink(nullptr);
  font.DebugVar2(LogError, u"to standard error, not to the list");
  ASSERT_EQ(2u, lines.size());
  const std::string prefix = wstr::ToUtf8(font.GetFullName()) + ": ";
  EXPECT_EQ(prefix + "missing.ttf: the font of size 16 could not be made", lines[0]);
  EXPECT_EQ(prefix + "caught it", lines[1]);
}

TEST_F(DebugLog, ErrorLinesGoToTheLogAndTheErrorSink) {
  std::vector<std::string> lines;
  Debug::SetErrorSink([&lines](const std::string& line) { lines.push_back(line); });
  Debug d(u"Cfg");
  d.DebugVar2(LogError, u"%s: not found; the defaults are used", WString(u"cfg/x.cfg"));
  Debug::SetErrorSink(nullptr);
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ(wstr::ToUtf8(d.GetFullName()) + ": cfg/x.cfg: not found; the defaults are used",
            lines[0]);
  EXPECT_TRUE(Has(Log(), "cfg/x.cfg: not found; the defaults are used"));
}

TEST_F(DebugLog, OpensTheLogAndWritesTheBanner) {
  // The fixed tick count makes the time stamp predictable. It is right-aligned in ten columns, so
  // 1234 follows six spaces.
  ScopedFakeTicks clock(1234);
  Debug::SetProductName(u"Pets");
  Debug::SetProductVersion(u"1.0");
  Debug d(u"App");
  ASSERT_NE(Debug::GetLogFile(), nullptr);
  d.DebugInit();
  std::string log = Log();
  EXPECT_TRUE(Has(log, wstr::Narrow(Format(u"      1234: (App:::%d): debug.txt opened.\r\n",
                                            d.GetObjectNumber()))))
      << log;
  EXPECT_TRUE(Has(log, "      1234: " + std::string(50, '-') + "\r\n")) << log;
  EXPECT_TRUE(Has(log, "Framework version: 1.7.5.0\r\n")) << log;
  EXPECT_TRUE(Has(log, "Pets Version: 1.0 (Tarvel)\r\n")) << log;
}

// A new object drops LogInfo. Raised to LogTrace it writes LogInfo and LogDetail but not LogTrace
// itself, so a line's level must lie below that of the object.
TEST_F(DebugLog, LevelGatingAndSwitches) {
  Debug d(u"Obj");
  d.DebugVar2(LogInfo, u"level1-before");
  d.DebugVar2(LogAlways, u"level0");
  d.SetLogLevel(LogTrace);
  d.DebugVar2(LogInfo, u"level1");
  d.DebugVar2(LogDetail, u"level2");
  d.DebugVar2(LogTrace, u"level3");
  d.DebugOff();
  d.DebugVar2(LogAlways, u"flag-off");
  d.DebugOn();
  // With true the call turns off a switch shared by all objects rather than the flag of d, which
  // is why another object falls silent. It is turned on again below, or later tests would log
  // nothing.
  d.DebugOff(true);
  Debug other(u"Other");
  other.DebugVar2(LogAlways, u"switch-off");
  d.DebugOn(true);
  d.DebugOut(u"out", 5);
  std::string log = Log();
  for (const char* yes : {"level0", "level1", "level2", "out 5"}) EXPECT_TRUE(Has(log, yes)) << yes;
  for (const char* no : {"level1-before", "level3", "flag-off", "switch-off"})
    EXPECT_FALSE(Has(log, no)) << no;
}

TEST_F(DebugLog, ForcedObjectIgnoresFlagAndSwitch) {
  // The request is used up by the next object made, so forced has to be constructed before plain.
  Debug::ForceDebugOn();
  Debug forced(u"Forced");
  Debug plain(u"Plain");
  EXPECT_TRUE(forced.IsForced());
  EXPECT_FALSE(plain.IsForced());
  forced.DebugOff(true);
  forced.DebugVar2(LogTrace, u"forced-line");
  plain.DebugVar2(LogAlways, u"plain-line");
  forced.DebugOn(true);
  std::string log = Log();
  EXPECT_TRUE(Has(log, "forced-line")) << log;
  EXPECT_FALSE(Has(log, "plain-line")) << log;
}

TEST_F(DebugLog, DebugSetPrefixesOnlyTheNextErrorLine) {
  ScopedFakeTicks clock(7);
  Debug d(u"E");
  d.SetShortName(u"E");
  // The file and line are kept for one error line. The first error gets the frame around it, and
  // the second is back to the plain prefix.
  d.DebugSet("x", 42);
  d.DebugVar2(LogError, u"first %s", u"error");
  d.DebugVar2(LogError, u"second");
  std::string log = Log();
  EXPECT_TRUE(Has(log, "***ERROR******\r\n\r\n***ERROR***\r\n         7: (E): \n\n----> Code: -1   "
                       "File: x   Line: 42\n\n***Error***      first error\r\n\r\n***ERROR******\r\n"))
      << log;
  EXPECT_TRUE(Has(log, "         7: (E): second\r\n")) << log;
  Debug::DebugCatch(u"caught");
  log = Log();
  EXPECT_TRUE(Has(log, "***CATCH-ERROR***\r\n***CATCH-ERROR***\r\n")) << log;
  EXPECT_TRUE(Has(log, "caught")) << log;
}

TEST_F(DebugLog, ExitReportListsObjectsNotCleanedUp) {
  // Numbers 0 to 3 are never reported.
  if (Debug::GetObjectCounter() < 10) Debug::SetObjectCounterForTesting(10);
  Debug first;  // opens the log
  // Made with new so that it is still registered when closing the log writes the report. It is
  // deleted only after the file has been read.
  auto* leaked = new Debug(u"Leaky");
  int n = leaked->GetObjectNumber();
  Debug::CloseDebugFile();
  EXPECT_EQ(Debug::GetLogFile(), nullptr);
  std::string log = Get(user_ / "debug.txt");
  EXPECT_TRUE(Has(log, wstr::Narrow(Format(u"Object %d-Leaky was not destroyed", n)))) << log;
  EXPECT_TRUE(Has(log, " objects used were not destroyed")) << log;
  delete leaked;
}

// The file is written under a bare name into the per-user folder, but FileExists takes its path as
// given, so the bare name alone is not found.
TEST_F(DebugLog, SemaphoreFileHoldsOne) {
  EXPECT_TRUE(Debug::WriteSemaphoreFile(u"running.sem"));
  EXPECT_EQ(Get(user_ / "running.sem"), "1");
  EXPECT_TRUE(Debug::FileExists(wstr::FromUtf8((user_ / "running.sem").string())));
  EXPECT_FALSE(Debug::FileExists(u"running.sem"));
}
