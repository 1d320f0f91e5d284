// The distributor configuration: defaults, links and the logo loader hook.
#include "framework/core/ConfigFileVendor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ConfigFixture.h"

namespace {

// Checks how ConfigFileVendor turns "cfg/vendor.cfg" into a name, a connect flag and two links,
// how it reports a missing name, and how logos are loaded and released. Most tests write the file,
// build the object and compare its fields, with Debug's error sink catching the lines logged on
// the way. Images come only from a separate LoadLogos call with a loader passed in, and go back
// through the static ImageDeleter when the object ends. Sink and deleter outlive the object and
// are reset by hand.
class ConfigFileVendorTest : public ConfigFixture {};

TEST_F(ConfigFileVendorTest, OnlyTheNameGivesEveryOtherDefault) {
  WriteProgramFile("cfg/vendor.cfg", "[vendor]\nname=Distributor\n");
  ConfigFileVendor v;
  EXPECT_EQ(WString(u"Distributor"), v.name);
  EXPECT_TRUE(v.canConnect);
  // Both links must show the same defaults, since neither has a section in the file. The image
  // stays null because LoadLogos has not been called.
  for (const ConfigFileVendor::Link* link : {&v.hostLink, &v.distLink}) {
    EXPECT_TRUE(link->url.empty());
    EXPECT_EQ(WString(u"0"), link->relpos);
    EXPECT_EQ(0, link->shadow.x);
    EXPECT_TRUE(link->useColorKey);
    EXPECT_EQ(nullptr, link->image);
    EXPECT_FALSE(link->perPixel);
    EXPECT_TRUE(link->perPixelAccuracy);
  }
  EXPECT_EQ(0, v.NumErrors());
  EXPECT_TRUE(UserFileExists("cfg/vendor.cfge")) << "read through its enciphered twin";
}

TEST_F(ConfigFileVendorTest, MissingFileIsCountedAndLeavesTheNameEmpty) {
  ConfigFileVendor v;
  // The missing file itself is the one error counted; the other fields still get their defaults.
  EXPECT_EQ(1, v.NumErrors());
  EXPECT_TRUE(v.name.empty());
  EXPECT_TRUE(v.canConnect);
}

// Without a distributor name the game does not start; the error line says
// which file and key, and which line is to blame when one was damaged.
TEST_F(ConfigFileVendorTest, AMissingNameIsReportedWithTheFileAndTheLine) {
  // An enciphered twin whose second line holds what the cipher never writes.
  std::string damaged;
  for (char16_t c : ConfigFile::EncryptLine(u"[vendor]", 0)) damaged += static_cast<char>(c);
  damaged += "\r\n\x01\x02\x03\r\n";
  const struct {
    const char* what;
    const char* plain;  // the program folder's file; null: none
    std::string twin;   // the per-user twin; empty: none
    const char* why;
  } cases[] = {
      {"no file", nullptr, "", "it could not be read"},
      {"no name line", "[vendor]\ncanConnect=0\n", "", "it has no such line"},
      {"an empty name", "[vendor]\nname=\n", "", "the name is empty"},
      {"the name in another section", "[vendoq]\nname=D\n", "", "it has no such line"},
      {"a damaged line", nullptr, damaged, "its line 2 is damaged"},
  };
  for (const auto& c : cases) {
    // Both folders are emptied, because reading a plain file leaves an enciphered twin behind, and
    // the next row would read that twin instead of its own file.
    std::filesystem::remove_all(program_ / "cfg");
    std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
    if (c.plain != nullptr) WriteProgramFile("cfg/vendor.cfg", c.plain);
    if (!c.twin.empty()) WriteUserFile("cfg/vendor.cfge", c.twin);
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ConfigFileVendor v;
    Debug::SetErrorSink(nullptr);
    EXPECT_TRUE(v.name.empty()) << c.what;
    const std::string expected =
        std::string("cfg/vendor.cfg gives no distributor name ([vendor] name): ") + c.why;
    // The line is searched for among all that were logged, since a missing or damaged file may
    // bring lines of its own.
    bool found = false;
    std::string all;
    for (const std::string& line : errors) {
      found = found || line.find(expected) != std::string::npos;
      all += line + "\n";
    }
    EXPECT_TRUE(found) << c.what << ": expected \"" << expected << "\" in\n" << all;
  }
  // A name: no such line.
  WriteProgramFile("cfg/vendor.cfg", "[vendor]\nname=D\n");
  // The last row left a damaged twin, which would be read in place of the new file.
  std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  { ConfigFileVendor v; }
  Debug::SetErrorSink(nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// An address that is only compared and handed on, never followed: the deleter below counts and
// frees nothing. The callbacks capture nothing, so they report through these globals.
Image* g_fakeImage = reinterpret_cast<Image*>(0x1000);
int g_deleted = 0;
bool g_perPixelAsked = false;

TEST_F(ConfigFileVendorTest, LinksAndLogos) {
  WriteProgramFile("cfg/vendor.cfg",
                   "[vendor]\nname=D\ncanConnect=0\n[hostlink]\nurl=http://host\nrelpos=hostpos\n"
                   "shadow=3,4\nimg=logo.png\nimgusecolorkey=0\nimgperpixel=1\n"
                   "imgperpixelaccuracy=0\n[distlink]\nurl=http://dist\n");
  {
    ConfigFileVendor v;
    EXPECT_FALSE(v.canConnect);
    EXPECT_EQ(WString(u"http://host"), v.hostLink.url);
    EXPECT_EQ(WString(u"hostpos"), v.hostLink.relpos);
    EXPECT_EQ(3, v.hostLink.shadow.x);
    EXPECT_EQ(4, v.hostLink.shadow.y);
    EXPECT_FALSE(v.hostLink.useColorKey);
    EXPECT_TRUE(v.hostLink.perPixel);
    EXPECT_FALSE(v.hostLink.perPixelAccuracy);
    EXPECT_EQ(WString(u"http://dist"), v.distLink.url);

    // Has to be set before v ends, because the image is handed back then.
    ConfigFileVendor::ImageDeleter = [](Image*) { ++g_deleted; };
    // Stands in for the real loader: it gets the section and key of the logo and reads the file
    // name from the configuration itself. Only [hostlink] has an "img".
    v.LoadLogos([](ConfigFileVendor& cfg, const WString& section, const WString& key, bool perPixel,
                   int columns, int rows) -> Image* {
      EXPECT_EQ(WString(u"logo.png"), cfg.Value(section, key, WString()).GetText());
      EXPECT_EQ(4, columns);
      EXPECT_EQ(1, rows);
      g_perPixelAsked = perPixel;
      return g_fakeImage;
    });
    EXPECT_EQ(g_fakeImage, v.hostLink.image);
    EXPECT_EQ(nullptr, v.distLink.image) << "no \"img\": no image";
    EXPECT_TRUE(g_perPixelAsked) << "imgusecolorkey 0 asks for per-pixel alpha";
  }
  // One call for two links: only the image that was loaded is handed back.
  EXPECT_EQ(1, g_deleted);
  ConfigFileVendor::ImageDeleter = nullptr;
}

}  // namespace
