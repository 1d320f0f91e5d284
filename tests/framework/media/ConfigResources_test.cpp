// Tests of what a configuration prepares from its keys: sounds by name, images, sheets, fonts and the font registry.
#include "framework/media/ConfigResources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>

#include "SoundGen.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/TickSource.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"
#include "support/ConfigFixture.h"
#include "support/ErrorLines.h"
#include "support/PngWriter.h"
#include "support/TestFonts.h"
#include "support/AudioReset.h"

namespace {

// Checks what a configuration file turns into media objects: sounds prepared while the ConfigFile
// is constructed, and images, sheets and fonts made on request from a section and key. Each test
// writes its media files first and the configuration after them, since construction already looks
// the sounds up and loads the undelayed ones. Prepared sounds live in a global table by name and
// leave it with their configuration, while fonts may also sit in a registry that owns them under
// one or more names. The fixture opens audio, video and the font system around each test and
// clears those global tables afterwards.
const std::string kSans = TestFontPath();

class ConfigResourcesTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // Configurations prepare their sounds through the hooks the sound layer installs.
    configresources::InstallHooks();
    // Audio must be open before a test builds a configuration, because a plain sound entry is
    // decoded during construction.
    ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_TRUE(Audio::Open(1024));
    Channel::Allocate(16);
    ASSERT_EQ(0, TTF_Init());
  }
  void TearDown() override {
    // Tables and registered fonts go first, while their libraries still run: SDL_ttf fonts have to
    // be closed before TTF_Quit, and mixer sounds freed before the audio closes.
    ResetAudioTables();
    configresources::DestroyRegisteredFonts();
    TTF_Quit();
    Audio::Close();
    SDL_Quit();
    ConfigFixture::TearDown();
  }
  void MakeOgg(const std::string& rel) {
    std::filesystem::create_directories((program_ / rel).parent_path());
    soundgen::ToneSpec spec;
    spec.durationMs = 100;
    ASSERT_TRUE(soundgen::WriteTone((program_ / rel).string(), spec));
  }
  // A plain configuration of the program folder.
  std::unique_ptr<ConfigFile> Plain(const std::string& rel, const std::string& text) {
    // The constructor reads the file and prepares its sounds at once, so the text, and the sound
    // files it names, must be on disk by now.
    WriteProgramFile(rel, text);
    return std::make_unique<ConfigFile>(wstr::FromUtf8(rel), ConfigFile::Options().Plain());
  }
};

TEST_F(ConfigResourcesTest, SoundsArePreparedRegisteredAndFreedWithTheirConfiguration) {
  MakeOgg("sfx/beep.ogg");
  // There is no hit3, so the group has a gap in the middle.
  for (const char* n : {"sfx/hit1.ogg", "sfx/hit2.ogg", "sfx/hit4.ogg"}) MakeOgg(n);
  auto cfg = Plain("cfg/s.cfg",
                   "[base]\nsoundvolume=90\n"
                   "[sounds]\n"
                   "beep=sfx/beep.ogg\n"
                   "loud=sfx\\beep.ogg,30\n"
                   "DELAY_later=sfx/beep.ogg,50\n"
                   "GROUP_hit=sfx/hit\n"
                   "GROUP_none=sfx/none\n"
                   "gone=sfx/missing.ogg\n"
                   "DELAY_dup=sfx/beep.ogg\n"
                   "dup=sfx/beep.ogg,10\n");
  const Sound::Group prepared = configresources::PreparedSounds(*cfg);
  std::vector<WString> names;
  for (const auto& entry : prepared) names.push_back(entry.first);
  // Names come back sorted and without their prefixes. The missing file and the empty group leave
  // no entry, the two dup lines share one, and hit4 is found although hit3 is absent, so the
  // search does not end at the first gap.
  EXPECT_EQ((std::vector<WString>{u"beep", u"dup", u"hit1", u"hit2", u"hit4", u"later", u"loud"}), names);

  Sound* beep = Sound::GetSound(u"beep");
  ASSERT_NE(nullptr, beep);
  EXPECT_TRUE(beep->IsValid()) << "a plain declaration loads at once";
  EXPECT_EQ(90, beep->GetVolume()) << "the default volume is base/soundvolume";
  // The number after the comma overrides the section-wide 90, and the backslash in the path is
  // accepted as a separator.
  EXPECT_EQ(30, Sound::GetSound(u"loud")->GetVolume());
  Sound* later = Sound::GetSound(u"later");
  EXPECT_FALSE(later->IsValid()) << "DELAY_ loads when first played";
  // GetMyVolume gives the volume kept for a sound that is not loaded yet; GetVolume is checked
  // below, once the first play has loaded it.
  EXPECT_EQ(50, later->GetMyVolume());
  Sound* hit4 = Sound::GetSound(u"hit4");
  ASSERT_NE(nullptr, hit4);
  EXPECT_FALSE(hit4->IsValid());
  EXPECT_EQ(90, hit4->GetMyVolume());
  EXPECT_EQ(nullptr, Sound::GetSound(u"hit3"));
  Sound* dup = Sound::GetSound(u"dup");
  EXPECT_TRUE(dup->IsValid()) << "the plain declaration, later in map order, stays";
  // Capital D sorts before small d, so DELAY_dup is handled first and dup second. The delayed
  // entry has no volume and would have given 90; 10 shows which one won.
  EXPECT_EQ(10, dup->GetVolume());

  ScopedFakeTicks clock;
  EXPECT_GE(Sound::Play(u"later", nullptr), 0);
  EXPECT_TRUE(later->IsValid());
  EXPECT_EQ(50, later->GetVolume());
  EXPECT_GE(Sound::PlayInOrder(u"hit"), 0);

  // The configuration frees its sounds, so nothing may still be playing them when it goes.
  Channel::StopAll();
  cfg.reset();
  EXPECT_EQ(nullptr, Sound::GetSound(u"beep")) << "unregistered with the configuration";
  // With the members unregistered, choosing one of the group gives an empty name.
  EXPECT_EQ(u"", Sound::GetOneOf(u"hit", true, false, true));
}

// A configuration's sound is looked up once, when it is prepared: the file
// found there is the one its load reads, at once or when a delayed sound is
// first played (a group probes each of its members once).
TEST_F(ConfigResourcesTest, EachSoundIsPlacedOnceForItsCheckAndItsLoads) {
  MakeOgg("sfx/beep.ogg");
  MakeOgg("sfx/hit2.ogg");
  WriteProgramFile("cfg/once.cfg",
                   "[sounds]\nbeep=sfx/beep.ogg\nDELAY_later=sfx/beep.ogg\nGROUP_hit=sfx/hit\n");
  const unsigned long before = File::PlacementsOnThisThread();
  ConfigFile cfg(u"cfg/once.cfg", ConfigFile::Options().Plain());
  // The configuration itself, its two sounds and each member of the group.
  EXPECT_EQ(1u + 2u + Sound::kFamilySize, File::PlacementsOnThisThread() - before);
  ASSERT_TRUE(Sound::GetSound(u"beep")->IsValid());
  Sound* later = Sound::GetSound(u"later");
  Sound* hit = Sound::GetSound(u"hit2");
  ASSERT_NE(nullptr, later);
  ASSERT_NE(nullptr, hit);
  const unsigned long prepared = File::PlacementsOnThisThread();
  // Init is what a first play would trigger. It must open the file already found, so the counter
  // stays where it was.
  EXPECT_TRUE(later->Init());
  EXPECT_TRUE(hit->Init());
  EXPECT_EQ(0u, File::PlacementsOnThisThread() - prepared) << "a delayed load looked its name up";
}

// A listed file that opens but does not decode is made (its name plays
// nothing) and says why once: a sound loaded at once when the list is
// read, a delayed one or a group's member at its first play.
TEST_F(ConfigResourcesTest, AListedFileThatDoesNotDecodeSaysWhyOnceWhenItIsLoaded) {
  for (const char* rel : {"sfx/junk.ogg", "sfx/later.ogg", "sfx/hit1.ogg"}) {
    WriteProgramFile(rel, "not a sound");
  }
  WriteProgramFile("sfx/empty.ogg", "");
  // Must exist before the configuration is built, because the lines for the undelayed sounds are
  // written during construction.
  ErrorLines errors;
  auto cfg = Plain("cfg/bad.cfg",
                   "[sounds]\njunk=sfx/junk.ogg\nempty=sfx/empty.ogg\n"
                   "DELAY_later=sfx/later.ogg\nGROUP_hit=sfx/hit\n");
  const auto silent = [](const std::string& file) {
    return file + ": the sound cannot be loaded";
  };
  const auto holds = [](const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    // Adds 1 for each line that holds the text, so the result is a number of lines, not of
    // occurrences.
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  };
  std::vector<std::string> lines = errors.Take();
  // Just junk and empty are loaded at this point; the delayed sound and the group member have not
  // been read and so have nothing to report.
  EXPECT_EQ(2u, lines.size()) << ErrorLines::Join(lines);
  EXPECT_EQ(1, holds(lines, silent("sfx/junk.ogg"))) << ErrorLines::Join(lines);
  EXPECT_EQ(1, holds(lines, silent("sfx/empty.ogg"))) << ErrorLines::Join(lines);
  // Unlike a missing file, a file that exists but cannot be decoded still gets its name
  // registered.
  ASSERT_NE(nullptr, Sound::GetSound(u"junk"));
  ASSERT_NE(nullptr, Sound::GetSound(u"later"));
  ASSERT_NE(nullptr, Sound::GetSound(u"hit1"));
  ScopedFakeTicks clock;
  // Two rounds show that a failed load is reported at the first play and not again. The fake clock
  // moves only through Advance, so without it both rounds would start on the same tick.
  for (int play = 0; play < 2; ++play) {
    Sound::Play(u"junk", nullptr);
    Sound::Play(u"later", nullptr);
    Sound::PlayInOrder(u"hit");
    clock.Advance(Sound::kDoubleStartMs);
  }
  lines = errors.Take();
  // Six plays give two lines, one for later and one for hit1; junk already had its line when the
  // list was read.
  EXPECT_EQ(2u, lines.size()) << ErrorLines::Join(lines);
  EXPECT_EQ(1, holds(lines, silent("sfx/later.ogg"))) << ErrorLines::Join(lines);
  EXPECT_EQ(1, holds(lines, silent("sfx/hit1.ogg"))) << ErrorLines::Join(lines);
  for (const char16_t* name : {u"junk", u"empty", u"later", u"hit1"})
    EXPECT_FALSE(Sound::GetSound(name)->IsValid()) << wstr::ToUtf8(name) << " plays nothing";
}

TEST_F(ConfigResourcesTest, WithoutASoundVolumeSoundsGetFullVolumeAndEmptySectionsRegisterNothing) {
  MakeOgg("a.ogg");
  auto cfg = Plain("cfg/a.cfg", "[sounds]\nquiet=a.ogg\n");
  ASSERT_NE(nullptr, Sound::GetSound(u"quiet"));
  // 128 is SDL_mixer's full volume, MIX_MAX_VOLUME.
  EXPECT_EQ(128, Sound::GetSound(u"quiet")->GetVolume());
  auto none = Plain("cfg/b.cfg", "[other]\nx=1\n");
  EXPECT_TRUE(configresources::PreparedSounds(*none).empty());
  // Here the section exists but neither entry finds a file, which must give the same empty result
  // as having no section.
  auto missing = Plain("cfg/c.cfg", "[sounds]\nlost=nowhere.ogg\nGROUP_lost=nowhere\n");
  EXPECT_TRUE(configresources::PreparedSounds(*missing).empty());
}

TEST_F(ConfigResourcesTest, FontsFromSectionsAndTheRegistry) {
  // Four sections for four outcomes: a font with size and style, one with defaults, one that
  // refers to the registry, and one with a size but no file.
  const std::string text = std::string("[title]\nfont=") + kSans + "\nfontsize=20\nfontstyle=1\n" +
                           "[body]\nfont=" + kSans + "\n" + "[reg]\nRegisteredFont=big\n[none]\nfontsize=10\n";
  auto cfg = Plain("cfg/fonts.cfg", text);

  // A font made from a section's file belongs to the caller, hence the unique_ptr. A font that
  // comes from RegisteredFont stays with the registry and must not be wrapped like this.
  std::unique_ptr<Font> title(configresources::GetFont(*cfg, u"title"));
  ASSERT_NE(nullptr, title);
  ASSERT_TRUE(title->IsValid());
  EXPECT_EQ(1, title->GetStyle());
  // The size is checked through the height, by comparing with a font opened directly at 20.
  EXPECT_EQ(Font(wstr::FromUtf8(kSans), 20).GetH(), title->GetH());
  std::unique_ptr<Font> body(configresources::GetFont(*cfg, u"body"));
  EXPECT_EQ(Font(wstr::FromUtf8(kSans), 16).GetH(), body->GetH()) << "size 16 by default";
  EXPECT_EQ(0, body->GetStyle());
  EXPECT_EQ(nullptr, configresources::GetFont(*cfg, u"none")) << "no font file, no font";
  EXPECT_EQ(nullptr, configresources::GetFont(*cfg, u"reg")) << "nothing registered under the name yet";

  Font* big = new Font(wstr::FromUtf8(kSans), 30);
  configresources::RegisterFont(big, u"big");
  configresources::RegisterFont(big, u"alias");
  // The lookup happens on each call, so the section that gave null above works as soon as the name
  // is registered, with no need to reload the configuration.
  EXPECT_EQ(big, configresources::GetFont(*cfg, u"reg"));
  EXPECT_EQ(big, configresources::GetRegisteredFont(u"alias"));
  // Refuses and returns false while the registry holds the font, so callers can pass whatever
  // GetFont gave them without knowing who owns it.
  EXPECT_FALSE(configresources::SafeFontDelete(big)) << "a registered font is not deleted";
  EXPECT_TRUE(big->IsValid());
  // Takes away one name, not the font: big is still registered under its other name and is used
  // again below.
  configresources::RemoveRegisteredFont(u"alias");
  EXPECT_EQ(nullptr, configresources::GetRegisteredFont(u"alias"));
  // release() hands the font over, since SafeFontDelete deletes an unregistered one itself;
  // keeping it in the unique_ptr would delete it twice. A null pointer also counts as done.
  EXPECT_TRUE(configresources::SafeFontDelete(body.release()));
  EXPECT_TRUE(configresources::SafeFontDelete(nullptr));

  configresources::RegisterFont(big, u"again");  // two names, one font: deleted once
  configresources::DestroyRegisteredFonts();
  // The pointer big is dangling from here on, so the check goes through the name.
  EXPECT_EQ(nullptr, configresources::GetRegisteredFont(u"big"));
}

TEST_F(ConfigResourcesTest, ImagesAndSheetsFromValues) {
  std::vector<uint8_t> rgba(64 * 16 * 4, 200);
  std::filesystem::create_directories(program_ / "img");
  ASSERT_TRUE(testpng::Write((program_ / "img/strip.png").string(), 64, 16, rgba, true));
  // The values read as file, frames, rows, then option words. The flag entry leaves the numbers
  // out, so a word right after the file must not be taken for a frame count.
  auto cfg = Plain("cfg/i.cfg",
                   "[pics]\nstrip=img/strip.png\nsheet=img/strip.png,4,2,perpixel,rle\n"
                   "gone=DoesNotExist\nflag=img/strip.png,perpixel\ntransparent=1\n"
                   "keyed=img/strip.png,2\nopaque=img/strip.png,2,1,opaque\n");

  std::unique_ptr<Image> framed(configresources::NewImage(*cfg, u"pics", u"strip", false, 4, 1));
  ASSERT_NE(nullptr, framed);
  EXPECT_EQ(4, framed->GetNumFrames());
  // The strip is 64 pixels wide, and 64 / 4 frames gives 16.
  EXPECT_EQ(16, framed->GetW()) << "a view on the first frame";
  EXPECT_EQ(0, framed->GetFrame());
  framed.reset();  // frees the sheet with it (the leak check sees it)

  std::unique_ptr<Image> whole(configresources::NewImage(*cfg, u"pics", u"strip", true, 1, 1));
  ASSERT_NE(nullptr, whole);
  EXPECT_EQ(64, whole->GetW());
  EXPECT_EQ(nullptr, configresources::NewImage(*cfg, u"pics", u"missing"));

  std::unique_ptr<ImageResource> sheet(configresources::NewImageResource(*cfg, u"pics", u"sheet"));
  ASSERT_NE(nullptr, sheet);
  EXPECT_EQ(4, sheet->GetNumFrames());
  EXPECT_EQ(2, sheet->GetNumRows());
  EXPECT_TRUE(sheet->IsPerPixelFormat());
  EXPECT_EQ(nullptr, configresources::NewImageResource(*cfg, u"pics", u"gone"));
  std::unique_ptr<ImageResource> flag(configresources::NewImageResource(*cfg, u"pics", u"flag"));
  ASSERT_NE(nullptr, flag);
  EXPECT_TRUE(flag->IsPerPixelFormat());
  std::unique_ptr<ImageResource> keyed(configresources::NewImageResource(*cfg, u"pics", u"keyed"));
  std::unique_ptr<ImageResource> opaque(configresources::NewImageResource(*cfg, u"pics", u"opaque"));
  ASSERT_TRUE(keyed && opaque);
  EXPECT_TRUE(keyed->HasTransparency()) << "transparency is on by default";
  // The word opaque in the entry wins even though the section holds transparent=1.
  EXPECT_FALSE(opaque->HasTransparency());
  EXPECT_EQ(2, keyed->GetNumFrames());
  // With one number given it is the frame count, and the rows fall back to 1.
  EXPECT_EQ(1, keyed->GetNumRows());

  // The key nokey is absent, so the picture comes from the second key, strip. The next check
  // passes an empty second key and gets null.
  std::unique_ptr<Image> smart(configresources::SmartNewImage(*cfg, u"pics", u"nokey", u"strip", false, 1, 1));
  ASSERT_NE(nullptr, smart) << "taken from the file key";
  EXPECT_EQ(nullptr, configresources::SmartNewImage(*cfg, u"pics", u"nokey", u"", false, 1, 1))
      << "no file key and no image cache";
}

// The distributor's logos load with its configuration, once this layer's
// hooks are installed: a sheet of the four button looks, with per-pixel alpha
// when "imgusecolorkey" is off; each record owns its logo (the leak check
// sees them freed with the configuration).
TEST_F(ConfigResourcesTest, TheDistributorsLogosLoadWithItsConfiguration) {
  // The configuration is written as plain text, so decryption is switched off for the test. The
  // setting is global, which is why the last line switches it back on.
  ConfigFile::TurnEncryption(false);
  std::filesystem::create_directories(program_ / "img");
  // A sheet of 32 x 8 pixels holds four looks of 8 pixels each, the width expected of the view
  // below.
  std::vector<uint8_t> rgba(32 * 8 * 4, 255);
  ASSERT_TRUE(testpng::Write((program_ / "img" / "host.png").string(), 32, 8, rgba, true));
  WriteProgramFile("cfg/vendor.cfg",
                   "[vendor]\nname=Test\n"
                   "[hostlink]\nurl=http://host.invalid/\nimg=img/host.png\n"
                   "[distlink]\nimg=img/host.png\nimgusecolorkey=0\n");
  {
    // Lives in its own block so that it and its logos are freed before the same file is rewritten
    // for the second half.
    ConfigFileVendor vendor(u"cfg/vendor.cfg");
    ASSERT_NE(nullptr, vendor.hostLink.image);
    ASSERT_NE(nullptr, vendor.hostLink.image->GetImageResource());
    EXPECT_EQ(4, vendor.hostLink.image->GetNumFrames());
    EXPECT_EQ(8, vendor.hostLink.image->GetW()) << "a view on the first look";
    // The hostlink section does not mention imgusecolorkey, so this checks the default; distlink
    // sets it to 0 and gets the per-pixel format from the same file.
    EXPECT_FALSE(vendor.hostLink.image->GetImageResource()->IsPerPixelFormat());
    ASSERT_NE(nullptr, vendor.distLink.image);
    EXPECT_TRUE(vendor.distLink.image->GetImageResource()->IsPerPixelFormat());
  }
  WriteProgramFile("cfg/vendor.cfg", "[vendor]\nname=Test\n[hostlink]\nimg=img/none.png\n");
  ConfigFileVendor missing(u"cfg/vendor.cfg");
  EXPECT_EQ(nullptr, missing.hostLink.image) << "a missing logo file gives no image";
  // The rewritten file has no distlink section at all, which gives a null image just as the
  // missing logo file does.
  EXPECT_EQ(nullptr, missing.distLink.image);
  ConfigFile::TurnEncryption(true);
}

}  // namespace
