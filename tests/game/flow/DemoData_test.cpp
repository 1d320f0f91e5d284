// Tests of the assembled demo game folder as the game reads it: every picture, sound, music track, font, animation script and configuration file its configuration names exists, every sound and picture key it names is declared, every screen has its music, and the pets' portraits show what their words say.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/StringUtils.h"
#include "game/flow/J2KImageLoader.h"
#include "game/search/CPenalizer.h"
#include "game/search/CSearchScreen.h"
#include "support/ConfigFixture.h"
#include "support/PngNotes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = FW_GAME_DIR;

// The files read plain; every other configuration file ships as its
// enciphered twin (the name + "e") only.
const std::set<std::string> kPlain = {"game.cfg", "cfg/fonts.cfg", "cfg/skin.cfg"};

// Extensions of the files a configuration value can name. Flash movies
// (".swf") are left out: no Flash player exists, and a movie item is
// skipped like a missing file.
const std::set<std::string> kFileKinds = {".png", ".jpg", ".jpeg", ".gif", ".bmp",
                                          ".ogg", ".wav", ".ttf",  ".cfg", ".jp2"};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Extension(const std::string& token) {
  const size_t dot = token.rfind('.');
  return dot == std::string::npos ? std::string() : Lower(token.substr(dot));
}

// The parts of a value or key that may be names: cut at the separators the
// configuration files use between names ("a.png,8,1,perpixel",
// "swf=x|case_opened=y", "0,2,4").
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == ',' || c == '|' || c == '=' || c == ';' || c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// One configuration file of the game folder, read as the game reads it.
struct Config {
  std::string name;  // as the game names it, e.g. "cfg/map.cfg"
  std::unique_ptr<ConfigFile> file;
  // The location whose data file it is ("cfg/animations/Search/<location>/..."),
  // or "".
  std::string location;
  std::string Text(const std::string& section, const std::string& key) const {
    return wstr::ToUtf8(file->Value(wstr::FromUtf8(section), wstr::FromUtf8(key), u"").GetText());
  }
  // Each section once (the configuration lists one per key).
  std::set<std::string> Sections() const {
    std::set<std::string> out;
    for (const WString& s : file->GetSectionsThatStartWith(u"")) out.insert(wstr::ToUtf8(s));
    return out;
  }
  std::vector<std::string> Keys(const std::string& section) const {
    std::vector<std::string> out;
    for (const WString& k : file->GetKeysInSection(wstr::FromUtf8(section)))
      out.push_back(wstr::ToUtf8(k));
    return out;
  }
};

class DemoDataTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_TRUE(fs::exists(kGame / "cfg/globals.cfge")) << kGame;
    File::SetProgramFolder(wstr::FromUtf8(kGame.string()));
    ConfigFile::TurnEncryption(true);
    ConfigFile::LoadGlobals();
    for (const std::string& plain : kPlain) Open(plain, true);
    for (const auto& entry : fs::recursive_directory_iterator(kGame / "cfg")) {
      const std::string rel = fs::relative(entry.path(), kGame).generic_string();
      if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".cfge") == 0)
        Open(rel.substr(0, rel.size() - 1), false);
    }
    std::sort(configs_.begin(), configs_.end(),
              [](const Config& a, const Config& b) { return a.name < b.name; });
    searchFolder_ = Find("cfg/globals.cfg")->Text("Defines", "searchscreen");
  }
  void TearDown() override {
    configs_.clear();
    ConfigFile::DeleteGlobalConfigs();
    ConfigFixture::TearDown();
  }
  void Open(const std::string& name, bool plain) {
    Config c;
    c.name = name;
    static const std::regex kLocation("cfg/animations/[^/]+/([^/]+)/[^/]+\\.cfg");
    std::smatch m;
    const bool data =
        std::regex_match(name, m, kLocation) &&
        (fs::exists(kGame / (m.str(0).substr(0, m.position(1) + m.length(1)) + "/layout.cfge")));
    if (data) c.location = m.str(1);
    // The four data files of a location keep their lines without "=".
    c.file = std::make_unique<ConfigFile>(
        wstr::FromUtf8(name), ConfigFile::Options().Plain(plain).KeepLinesWithoutEquals(data));
    configs_.push_back(std::move(c));
  }
  const Config* Find(const std::string& name) const {
    for (const Config& c : configs_)
      if (c.name == name) return &c;
    return nullptr;
  }
  // Where the game looks for a file a value names: a search layout's picture
  // in the location's picture folder, a ".png" one as its ".jp2" (the search
  // screen's rule); a configuration file as its enciphered twin unless it is
  // read plain; anything else as named, below the game folder.
  std::string GameFile(const Config& c, const std::string& key, const std::string& token) const {
    std::string path = token;
    const bool layout = !c.location.empty() && fs::path(c.name).filename() == "layout.cfg";
    if (layout && key == "img") {
      path = "images/" + searchFolder_ + "/" + c.location + "/" + token;
      path = wstr::ToUtf8(
          SplitJ2KImageName(CSearchScreen::SceneryPictureName(wstr::FromUtf8(path))).path);
    } else if (Extension(token) == ".cfg" && kPlain.count(token) == 0) {
      path += "e";
    }
    return path;
  }
  // The sound names declared in the "sounds" sections ("GROUP_x" declares
  // the family x1, x2 ... of the files found; "DELAY_" is no part of the
  // name), with the file each one plays.
  std::map<std::string, std::string> DeclaredSounds() const {
    std::map<std::string, std::string> out;
    for (const Config& c : configs_) {
      for (const std::string& key : c.Keys("sounds")) {
        const std::string value = c.Text("sounds", key);
        const std::string file = value.substr(0, value.find(','));
        if (key.rfind("GROUP_", 0) == 0) {
          for (int n = 1; n <= 9; ++n) {
            const std::string member = file + std::to_string(n) + ".ogg";
            if (fs::exists(kGame / member)) out[key.substr(6) + std::to_string(n)] = member;
          }
        } else {
          out[key.rfind("DELAY_", 0) == 0 ? key.substr(6) : key] = file;
        }
      }
    }
    return out;
  }
  std::set<std::string> DeclaredImageKeys() const {
    std::set<std::string> out;
    const Config* images = Find("cfg/images.cfg");
    if (images == nullptr) return out;
    for (const std::string& section : images->Sections())
      for (const std::string& key : images->Keys(section)) out.insert(key);
    return out;
  }

  std::vector<Config> configs_;
  std::string searchFolder_;
};

// The demo's source files as written: no configuration file declares a
// section twice or a key twice in one section (the reader keeps the last,
// so the first would be dead), and the assembly of the game folder writes
// no picture or sound twice (the second would replace the first).
TEST(DemoSourceData, NoSectionKeyOrGeneratedFileTwice) {
  const fs::path source = FW_SOURCE_DIR;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source / "data/demo")) {
    if (entry.path().extension() != ".cfg") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line, section;
    std::set<std::string> sections, keys;
    for (int number = 1; std::getline(in, line); ++number) {
      const size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == ';') continue;
      const size_t last = line.find_last_not_of(" \t\r");
      const std::string text = line.substr(first, last - first + 1);
      const std::string where =
          fs::relative(entry.path(), source).generic_string() + ":" + std::to_string(number);
      if (text.front() == '[' && text.back() == ']') {
        section = text.substr(1, text.size() - 2);
        EXPECT_TRUE(sections.insert(section).second) << where << ": [" << section << "] again";
        continue;
      }
      const std::string key = text.substr(0, text.find('='));
      EXPECT_TRUE(keys.insert(section + "/" + key).second)
          << where << ": " << key << " again in [" << section << "]";
    }
  }
  EXPECT_GE(files, 70u);

  std::ifstream in(source / "cmake/AssembleGame.cmake");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex made("run\\(\"\\$\\{(MKIMAGE|MKSOUND)\\}\" \"\\$\\{OUT\\}/([^\"]+)\"");
  std::map<std::string, int> outputs;
  for (std::sregex_iterator it(text.begin(), text.end(), made), end; it != end; ++it)
    ++outputs[(*it)[2].str()];
  const std::regex search("\n *search_picture\\((\\w+) (\\w+) ");
  for (std::sregex_iterator it(text.begin(), text.end(), search), end; it != end; ++it)
    ++outputs["images/Search/" + (*it)[1].str() + "/" + (*it)[2].str() + ".jp2"];
  EXPECT_GE(outputs.size(), 180u) << "pictures and sounds the assembly makes";
  for (const auto& [file, count] : outputs)
    EXPECT_EQ(1, count) << file << " is made " << count << " times";
}

// Every file named by a value or a key of any configuration file, with the
// game's name mapping, exists in the game folder; so does at least one
// member of every sound family.
TEST_F(DemoDataTest, EveryFileTheConfigurationNamesExists) {
  ASSERT_GE(configs_.size(), 60u) << "the configuration files of the game folder";
  ASSERT_EQ("Search", searchFolder_);
  std::vector<std::string> missing;
  size_t checked = 0;
  for (const Config& c : configs_) {
    EXPECT_TRUE(c.file->HasContent()) << c.name << " deciphers to nothing";
    for (const std::string& section : c.Sections()) {
      for (const std::string& key : c.Keys(section)) {
        std::vector<std::string> tokens = Tokens(c.Text(section, key));
        for (const std::string& t : Tokens(key)) tokens.push_back(t);
        for (const std::string& token : tokens) {
          if (kFileKinds.count(Extension(token)) == 0) continue;
          const std::string path = GameFile(c, key, token);
          ++checked;
          if (!fs::is_regular_file(kGame / path))
            missing.push_back(c.name + " [" + section + "] " + key + " -> " + path);
        }
      }
    }
  }
  EXPECT_GE(checked, 250u) << "names of files found in the configuration";
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " named files are missing:" << list;

  const std::map<std::string, std::string> sounds = DeclaredSounds();
  for (const auto& [name, file] : sounds)
    EXPECT_TRUE(fs::is_regular_file(kGame / file)) << "sound " << name << " -> " << file;
}

// Every sound name the code plays ("AU_..." in the sources) and every sound
// a configuration plays by name (animation scripts, controls, buttons) is
// declared in a "sounds" section.
TEST_F(DemoDataTest, EverySoundTheGameAsksForIsDeclared) {
  const std::map<std::string, std::string> declared = DeclaredSounds();
  std::set<std::string> asked;
  const std::regex literal("u\"(AU_[A-Z0-9_]+)\"");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FW_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
      asked.insert((*it)[1].str());
  }
  EXPECT_GE(asked.size(), 10u) << "sound names of the code";
  const std::set<std::string> soundKeys = {"SoundPlay",      "MouseClickSound", "MouseOverSound",
                                           "MouseDownSound", "MouseUpSound",    "sound"};
  for (const Config& c : configs_) {
    for (const std::string& section : c.Sections()) {
      for (const std::string& key : c.Keys(section)) {
        const std::string value = c.Text(section, key);
        if (soundKeys.count(key) && !value.empty() && value != "0" &&
            value.find('.') == std::string::npos)
          asked.insert(value);
        if (key == "SoundPlayOneOf" && !value.empty() && value != "0") asked.insert(value + "1");
      }
    }
  }
  for (const std::string& name : asked)
    EXPECT_EQ(1u, declared.count(name)) << "the sound " << name << " is declared nowhere";
}

// Every picture key a configuration names (animation scripts' "Image", a
// control's "imgname", the pets' pictures, a search item's "img", and any
// "img_..." value) and every "img_..." key of the code is declared in
// "cfg/images.cfg".
TEST_F(DemoDataTest, EveryPictureKeyIsDeclaredInTheImageList) {
  const std::set<std::string> declared = DeclaredImageKeys();
  ASSERT_GE(declared.size(), 80u);
  size_t checked = 0;
  for (const Config& c : configs_) {
    if (c.name == "cfg/images.cfg") continue;
    const bool items = !c.location.empty() && fs::path(c.name).filename() == "items.cfg";
    for (const std::string& section : c.Sections()) {
      for (const std::string& key : c.Keys(section)) {
        const std::string value = c.Text(section, key);
        if (value.empty() || !Extension(value).empty()) continue;
        const bool named = key == "imgname" ||
                           (key.size() >= 5 && key.compare(key.size() - 5, 5, "Image") == 0) ||
                           (items && key == "img") || value.rfind("img_", 0) == 0;
        if (!named) continue;
        ++checked;
        EXPECT_EQ(1u, declared.count(value))
            << c.name << " [" << section << "] " << key << "=" << value << " is no picture key";
      }
    }
  }
  EXPECT_GE(checked, 50u);

  // The picture keys the code names as "img_...".
  std::set<std::string> named;
  const std::regex literal("u\"(img_[a-z0-9_]+)\"");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FW_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
      named.insert((*it)[1].str());
  }
  EXPECT_GE(named.size(), 10u) << "picture keys of the code";
  for (const std::string& key : named)
    EXPECT_EQ(1u, declared.count(key))
        << "the code's picture key " << key << " is declared nowhere";
}

// The width of a PNG picture of the game folder (its header), 0 when it is
// no PNG.
int PngWidth(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return 0;
  return (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
}

// A PNG's size and the "Frames" text the picture tool writes ("4x1": the
// looks of the sheet it made); ok false when the file is no PNG.
struct PngSheet {
  bool ok = false;
  int w = 0, h = 0;
  std::string frames;
};

PngSheet ReadPngSheet(const fs::path& file) {
  const testpng::Notes notes = testpng::ReadNotes(file.string());
  PngSheet sheet;
  sheet.ok = notes.ok;
  sheet.w = notes.w;
  sheet.h = notes.h;
  const auto frames = notes.texts.find("Frames");
  if (frames != notes.texts.end()) sheet.frames = frames->second;
  return sheet;
}

// Every picture of the image list is cut as it was made: a sheet of looks
// side by side is declared with as many columns (and rows) as the picture
// tool drew, so no cut look or second half of a strip shows; a single
// picture may be cut into equal strips (the flyers of unshred the flyer).
// Either way the declared frames divide its size.
TEST_F(DemoDataTest, EveryPictureOfTheImageListIsCutAsItsSheetWasMade) {
  const Config* images = Find("cfg/images.cfg");
  ASSERT_NE(nullptr, images);
  size_t sheets = 0;
  for (const std::string& section : images->Sections()) {
    for (const std::string& key : images->Keys(section)) {
      const std::vector<std::string> parts = Tokens(images->Text(section, key));
      ASSERT_GE(parts.size(), 3u) << key;
      const std::string what = key + " (" + parts[0] + ", declared " + parts[1] + "x" + parts[2] + ")";
      const PngSheet sheet = ReadPngSheet(kGame / parts[0]);
      ASSERT_TRUE(sheet.ok) << what << " is no PNG";
      ASSERT_NE("", sheet.frames) << what << " says no frames: made by no picture tool?";
      const int columns = std::stoi(parts[1]), rows = std::stoi(parts[2]);
      ASSERT_GT(columns, 0) << what;
      ASSERT_GT(rows, 0) << what;
      EXPECT_EQ(0, sheet.w % columns) << what << " is " << sheet.w << " wide";
      EXPECT_EQ(0, sheet.h % rows) << what << " is " << sheet.h << " high";
      const std::string declared = parts[1] + "x" + parts[2];
      EXPECT_TRUE(declared == sheet.frames || sheet.frames == "1x1")
          << what << " is a sheet of " << sheet.frames << " frames";
      if (sheet.frames != "1x1") ++sheets;
    }
  }
  EXPECT_GE(sheets, 25u) << "sheets of more than one look in the list";
}

// The heads-up left panel covers the left of a search scene and the clue
// list its right: every findable item of a location starts between them,
// where it can be seen and clicked.
TEST_F(DemoDataTest, EverySearchItemLiesBetweenTheLeftPanelAndTheClueList) {
  const Config* panel = Find("cfg/leftpanel.cfg");
  const Config* images = Find("cfg/images.cfg");
  const Config* search = Find("cfg/searchscreen.cfg");
  ASSERT_TRUE(panel && images && search);
  const std::string bg = images->Text("leftpanel", "searchui_bg");
  const int right = std::stoi("0" + panel->Text("UIElements", "bgpos")) +
                    PngWidth(kGame / bg.substr(0, bg.find(',')));
  ASSERT_GE(right, 100) << bg;
  const int clues = std::stoi("0" + search->Text("ClueList", "BasePos"));
  ASSERT_GT(clues, right);
  size_t items = 0;
  for (const Config& c : configs_) {
    if (c.location.empty() || fs::path(c.name).filename() != "layout.cfg") continue;
    for (const std::string& section : c.Sections()) {
      if (c.Text(section, "type") != "item") continue;
      ++items;
      const int x = std::stoi("0" + c.Text(section, "pos"));
      EXPECT_GE(x, right) << c.location << " " << c.Text(section, "id") << " at x " << x
                          << " lies under the left panel";
      EXPECT_LT(x, clues) << c.location << " " << c.Text(section, "id") << " at x " << x
                          << " lies under the clue list";
    }
  }
  EXPECT_EQ(18u, items) << "the items of the park, the harbour and the market";
}

// The pets' portraits show what their words in cfg/Pets.cfg say: the tabby
// has its darker stripes (the house cat none), the rabbit with one floppy
// ear has one ear hanging beside its head, the lop rabbit two; and no
// portrait is cut at its picture's edge (a rabbit's ears stand inside it,
// so its cage cuts none).
TEST_F(DemoDataTest, ThePetsPortraitsShowWhatTheirWordsSay) {
  const struct Case {
    const char* pet;
    const char* words;  // of its "Kind" or "Description"
    int r, g, b;        // its colour (cmake/AssembleGame.cmake)
    bool stripes, hangingLeft, hangingRight;
  } cases[] = {{"whiskers", "Tabby", 150, 150, 160, true, false, false},
               {"mittens", "House cat", 240, 240, 235, false, false, false},
               {"pepper", "One floppy ear", 90, 80, 80, false, true, false},
               {"clover", "Lop rabbit", 225, 215, 190, false, true, true},
               {"nugget", "Golden hamster", 230, 180, 90, false, false, false}};
  const Config* pets = Find("cfg/Pets.cfg");
  ASSERT_NE(nullptr, pets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pet);
    bool said = false;
    for (const std::string& section : pets->Sections())
      if (pets->Text(section, "Id") == c.pet)
        said = (pets->Text(section, "Kind") + " " + pets->Text(section, "Description"))
                   .find(c.words) != std::string::npos;
    EXPECT_TRUE(said) << "its words say \"" << c.words << "\"";
    const std::string file =
        (kGame / ("images/pet_" + std::string(c.pet) + "_normal.png")).string();
    SDL_Surface* pic = IMG_Load(file.c_str());
    ASSERT_NE(nullptr, pic) << file;
    ASSERT_EQ(4, pic->format->BytesPerPixel) << file;
    SDL_LockSurface(pic);
    auto at = [&](int x, int y) {
      const uint32_t raw = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch)[x];
      std::array<int, 4> rgba{};
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(raw, pic->format, &r, &g, &b, &a);
      rgba = {r, g, b, a};
      return rgba;
    };
    const int w = pic->w, h = pic->h;
    int edge = 0, stripe = 0, left = 0, right = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::array<int, 4> px = at(x, y);
        if (px[3] < 128) continue;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) ++edge;
        if (std::abs(px[0] - c.r * 55 / 100) < 8 && std::abs(px[1] - c.g * 55 / 100) < 8 &&
            std::abs(px[2] - c.b * 55 / 100) < 8)
          ++stripe;
        // Below the middle of the head and clear of it at its sides.
        if (y > h * 65 / 100 && x < w * 18 / 100) ++left;
        if (y > h * 65 / 100 && x >= w * 82 / 100) ++right;
      }
    SDL_UnlockSurface(pic);
    SDL_FreeSurface(pic);
    EXPECT_EQ(0, edge) << "opaque pixels on the picture's edge: cut";
    EXPECT_EQ(c.stripes, stripe > 40) << stripe << " pixels of its stripes' colour";
    EXPECT_EQ(c.hangingLeft, left > 20) << left << " pixels of an ear hanging on the left";
    EXPECT_EQ(c.hangingRight, right > 20) << right << " pixels of an ear hanging on the right";
  }
}

// A search layout's "elements=" is made when the game folder is assembled:
// the count of its element sections, all of which the scene then reads.
TEST_F(DemoDataTest, EverySearchLayoutCountsItsElements) {
  std::set<std::string> locations;
  for (const Config& c : configs_) {
    if (c.location.empty() || fs::path(c.name).filename() != "layout.cfg") continue;
    locations.insert(c.location);
    int elements = 0;
    for (const std::string& section : c.Sections())
      if (section.rfind("element_", 0) == 0) ++elements;
    EXPECT_EQ(std::to_string(elements), c.Text("elements", "elements")) << c.name;
  }
  EXPECT_EQ((std::set<std::string>{"Harbour", "Market", "Park"}), locations);
}

// Every set of item ids a section of a location's "searches.cfg" can ask
// for: a section asks for all its keys, "section:n" for any n of them, and a
// key that names a section for what that one asks for.
std::vector<std::set<std::string>> Listings(const Config& searches, const std::string& spec,
                                            int depth = 0) {
  const size_t colon = spec.find(':');
  const std::string section = spec.substr(0, colon);
  std::vector<std::vector<std::set<std::string>>> options;  // per key
  for (const std::string& key : searches.Keys(section)) {
    if (depth < 4 && searches.Sections().count(key.substr(0, key.find(':'))))
      options.push_back(Listings(searches, key, depth + 1));
    else
      options.push_back({{key}});
  }
  const size_t n = options.size();
  const size_t wanted = colon == std::string::npos ? n : std::min<size_t>(n, std::stoul(spec.substr(colon + 1)));
  std::vector<std::set<std::string>> out;
  // Every choice of `wanted` keys, and every listing of each chosen key.
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    if (static_cast<size_t>(__builtin_popcount(mask)) != wanted) continue;
    std::vector<std::set<std::string>> partial = {{}};
    for (size_t k = 0; k < n; ++k) {
      if ((mask & (1u << k)) == 0) continue;
      std::vector<std::set<std::string>> next;
      for (const std::set<std::string>& p : partial) {
        for (const std::set<std::string>& o : options[k]) {
          std::set<std::string> joined = p;
          joined.insert(o.begin(), o.end());
          next.push_back(joined);
        }
      }
      partial = next;
    }
    out.insert(out.end(), partial.begin(), partial.end());
  }
  return out;
}

// The colour glyphs a search picture is made of (its "emoji" lines in the
// location's picture source), each as its look: glyphs of one kind (two
// balls, two shells, two keys) look alike in a scene.
std::set<std::string> Looks(const fs::path& art, const std::string& picture) {
  static const std::map<std::string, std::string> kKinds = {
      {"26BD", "ball"},  {"1F3C0", "ball"}, {"26BE", "ball"},  {"1F3BE", "ball"},
      {"1F3D0", "ball"}, {"1F3C8", "ball"}, {"1F94E", "ball"}, {"1F41A", "shell"},
      {"1F9AA", "shell"}, {"1F511", "key"}, {"1F5DD", "key"},  {"2B50", "star"},
      {"1F31F", "star"}, {"1F514", "bell"}, {"1F6CE", "bell"}, {"1F34E", "apple"},
      {"1F34F", "apple"}, {"2615", "cup"},  {"1F375", "cup"},  {"1FA99", "coin"}};
  std::ifstream in(art);
  std::string line, section;
  std::set<std::string> out;
  while (std::getline(in, line)) {
    if (!line.empty() && line.front() == '[') section = line.substr(1, line.find(']') - 1);
    if (section != picture || line.rfind("emoji ", 0) != 0) continue;
    const std::string glyph = line.substr(6, line.find(' ', 6) - 6);
    const auto kind = kKinds.find(glyph);
    out.insert(kind != kKinds.end() ? kind->second : glyph);
  }
  return out;
}

// A listed name matches what counts: in every search of every location,
// with every pick its searches can make and in its replay, no thing left in
// the scene as scenery is called by the name of a listed thing, and no
// picture of the scenery (the background, the scenery's pictures, the
// items the search does not ask for) shows a thing that looks like a listed
// one. A player who clicks what the list names is never told it is wrong.
TEST_F(DemoDataTest, NoSceneryOfASearchLooksLikeAThingItLists) {
  const fs::path source = FW_SOURCE_DIR;
  std::ifstream in(source / "cmake/AssembleGame.cmake");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Location and picture name -> the picture source and its section.
  std::map<std::pair<std::string, std::string>, std::pair<fs::path, std::string>> pictures;
  const std::regex made("search_picture\\((\\w+) (\\w+) compose \"\\$\\{ART\\}/([\\w.]+)\" (\\w+)\\)");
  for (std::sregex_iterator it(text.begin(), text.end(), made), end; it != end; ++it)
    pictures[{(*it)[1].str(), (*it)[2].str()}] = {source / "data/demo/art" / (*it)[3].str(),
                                                  (*it)[4].str()};
  size_t searched = 0;
  for (const Config& layout : configs_) {
    if (layout.location.empty() || fs::path(layout.name).filename() != "layout.cfg") continue;
    const std::string& where = layout.location;
    const std::string folder = "cfg/animations/" + searchFolder_ + "/" + where + "/";
    const Config* names = Find(folder + "names.cfg");
    const Config* items = Find(folder + "items.cfg");
    const Config* searches = Find(folder + "searches.cfg");
    ASSERT_TRUE(names && items && searches) << where;
    // Each element's id ("" for the background), type and picture's looks.
    struct Element {
      std::string id, type, img;
      std::set<std::string> looks;
    };
    std::vector<Element> elements;
    for (const std::string& section : layout.Sections()) {
      if (section.rfind("element_", 0) != 0) continue;
      Element e{layout.Text(section, "id"), layout.Text(section, "type"),
                layout.Text(section, "img"), {}};
      const auto picture = pictures.find({where, e.img.substr(0, e.img.rfind('.'))});
      ASSERT_NE(pictures.end(), picture) << where << " " << e.img << " is made by no search_picture";
      e.looks = Looks(picture->second.first, picture->second.second);
      elements.push_back(e);
    }
    const int count = std::stoi("0" + searches->Text("searches", "searches"));
    for (int n = 1; n <= count; ++n) {
      const std::string number = std::to_string(n);
      auto nameOf = [&](const std::string& id) {
        std::string name = names->Text("names", id + "_" + number);
        if (name.empty()) name = names->Text("names", id);
        return name.empty() ? id : name;
      };
      std::set<std::string> excluded;
      for (const auto& listing : Listings(*searches, "search_" + number + "_exclusions"))
        excluded.insert(listing.begin(), listing.end());
      std::vector<std::set<std::string>> asked = Listings(*searches, "search_" + number + "_required");
      if (searches->Sections().count("search_" + number + "_replay")) {
        for (const auto& replay : Listings(*searches, "search_" + number + "_replay"))
          asked.push_back(replay);
      }
      for (const std::set<std::string>& required : asked) {
        ++searched;
        std::string what = where + " search " + number + " asking for";
        for (const std::string& id : required) what += " " + id;
        for (const Element& listed : elements) {
          if (listed.type != "item" || required.count(listed.id) == 0) continue;
          if (std::stoi("0" + items->Text(listed.id, "clue")) == 0 &&
              !items->Text(listed.id, "clue").empty())
            continue;  // no clue: the list does not name it
          for (const Element& scenery : elements) {
            if (required.count(scenery.id) || (scenery.type == "item" && excluded.count(scenery.id)))
              continue;
            if (scenery.type == "item") {
              EXPECT_NE(nameOf(listed.id), nameOf(scenery.id))
                  << what << ": the scenery " << scenery.id << " (" << scenery.img
                  << ") is called as the listed " << listed.id;
            }
            for (const std::string& look : scenery.looks) {
              EXPECT_EQ(0u, listed.looks.count(look))
                  << what << ": the scenery " << (scenery.id.empty() ? "background" : scenery.id)
                  << " (" << scenery.img << ") shows a " << look << " like the listed "
                  << listed.id << " \"" << nameOf(listed.id) << "\"";
            }
          }
        }
      }
    }
  }
  EXPECT_GE(searched, 6u) << "the searches, their picks and replays";
}

// The rules say what a wrong click costs, as the search screen counts it:
// every n-th click beside the items takes its seconds (the screen's
// constants), a quick run of them the penalty of "cfg/penalty.cfg" (said in
// seconds, or as a minute), and since both count the same clicks, one click
// can cost the two together. They also say that a thing may lie under a
// cover that lifts.
TEST_F(DemoDataTest, TheRulesTellWhatWrongClicksCostAndThatCoversLift) {
  const Config* rules = Find("cfg/drules.cfg");
  const Config* penalty = Find("cfg/penalty.cfg");
  ASSERT_TRUE(rules && penalty);
  const int run = std::stoi("0" + penalty->Text("Main", "PenaltyTimeValue"));
  ASSERT_GT(run, 0);
  const std::string runText = run == 60 ? "a whole minute" : std::to_string(run) + " seconds";
  const int both = CPenalizerCfgFile::kEveryNthWrongClickSeconds + run;
  const std::string bothText =
      both == 90 ? "a minute and a half" : std::to_string(both) + " seconds";
  std::string said, covers;
  const int pages = std::stoi("0" + rules->Text("background", "pages"));
  for (int page = 1; page <= pages; ++page) {
    const std::string rule = Lower(rules->Text("page" + std::to_string(page), "rule"));
    if (rule.find("wrong click") != std::string::npos) said = rule;
    if (rule.find("cover") != std::string::npos) covers = rule;
  }
  ASSERT_NE("", said) << "a page speaks of wrong clicks";
  const char* const kOrdinals[] = {"", "", "second", "third", "fourth", "fifth",
                                   "sixth", "seventh", "eighth", "ninth", "tenth"};
  const int nth = CPenalizerCfgFile::kEveryNthWrongClick;
  ASSERT_TRUE(nth >= 2 && nth <= 10) << nth;
  EXPECT_NE(std::string::npos, said.find(std::string("every ") + kOrdinals[nth])) << said;
  EXPECT_NE(std::string::npos,
            said.find(std::to_string(CPenalizerCfgFile::kEveryNthWrongClickSeconds) + " seconds"))
      << said;
  EXPECT_NE(std::string::npos, said.find(runText)) << said;
  EXPECT_NE(std::string::npos, said.find("both")) << said;
  EXPECT_NE(std::string::npos, said.find(bothText)) << said;
  EXPECT_EQ(std::string::npos, said.find("pointer")) << "the pointer never waits: " << said;
  ASSERT_NE("", covers) << "a page speaks of covers";
  EXPECT_NE(std::string::npos, covers.find("lift")) << covers;
}

// A resizable dialog reads the file's [dialog] section before its own, and
// "controls" and "text" without a default: so every dialog file (one whose
// sections name their "controls") gives both in [dialog].
TEST_F(DemoDataTest, EveryDialogFileGivesTheKeysItsDialogsReadFirst) {
  size_t files = 0;
  for (const Config& c : configs_) {
    const std::set<std::string> sections = c.Sections();
    if (sections.count("dialog") == 0) continue;
    const bool dialogs = std::any_of(sections.begin(), sections.end(), [&](const std::string& s) {
      return c.file->ValueExists(wstr::FromUtf8(s), u"controls");
    });
    if (!dialogs) continue;
    ++files;
    for (const char* key : {"controls", "text"})
      EXPECT_TRUE(c.file->ValueExists(u"dialog", wstr::FromUtf8(key)))
          << c.name << " [dialog] has no " << key;
  }
  EXPECT_GE(files, 15u) << "the dialog files";
}

// The dialogs the main menu opens for the web version check (an optional
// and a required update offer, a promotion, the two network dialogs) read
// "controls" and "text" of their own section without a default: each gives
// both, so an offer shows its question and logs no missing value.
TEST_F(DemoDataTest, TheWebOfferDialogsGiveTheirControlsAndTexts) {
  const Config* menu = Find("cfg/menu.cfg");
  ASSERT_NE(nullptr, menu);
  for (const char* section :
       {"updatedialog", "updaterequireddialog", "connectdialog", "connectproblemdialog"}) {
    for (const char* key : {"controls", "text"}) {
      EXPECT_TRUE(menu->file->ValueExists(wstr::FromUtf8(section), wstr::FromUtf8(key)))
          << "cfg/menu.cfg [" << section << "] has no " << key;
    }
    const std::string controls = menu->Text(section, "controls");
    EXPECT_FALSE(menu->Keys(controls).empty()) << section << " names no control list: " << controls;
  }
}

// The music of every screen: the menu, the map, the journal, both
// mini-games, every search of the story (its location's define and its
// number) and every cut-scene movie of the story have a section with a track
// or a playlist, whose files exist.
TEST_F(DemoDataTest, EveryScreenHasItsMusic) {
  const Config* music = Find("cfg/music.cfg");
  const Config* story = Find("cfg/storyline.cfg");
  const Config* game = Find("cfg/thegame.cfg");
  ASSERT_TRUE(music && story && game);
  std::set<std::string> keys = {"map", "journal", "match_the_flyer", "unshred_the_flyer"};
  const int levels = std::stoi("0" + story->Text("Main", "LevelsCount"));
  ASSERT_EQ(2, levels);
  for (int level = 1; level <= levels; ++level) {
    const std::string section = "Level" + std::to_string(level);
    const int count = std::stoi("0" + story->Text(section, "SearchLocations"));
    ASSERT_GE(count, 1) << section;
    for (int i = 0; i < count; ++i) {
      const std::string entry = story->Text(section, "SearchLocation" + std::to_string(i));
      const size_t comma = entry.find(',');
      ASSERT_NE(std::string::npos, comma) << entry;
      const std::string location = entry.substr(0, comma);
      std::string define = game->Text("Defines", location);
      if (define.empty()) define = location;
      keys.insert(define + ":" + entry.substr(comma + 1));
    }
  }
  // The cut-scene movies of the story: "cutscene_NNN" plays that key.
  const std::regex movie("(cutscene_[^/|=]*)\\.swf");
  for (const std::string section : {"Main", "Level1", "Level2"}) {
    for (const char* list : {"IntroCutscene", "FinalCutscene"}) {
      const std::string items = story->Text(section, list);
      for (std::sregex_iterator it(items.begin(), items.end(), movie), end; it != end; ++it)
        keys.insert((*it)[1].str());
    }
  }
  EXPECT_EQ(11u, keys.size()) << "four screens, the story's four searches and three movies";
  for (const std::string& key : keys) {
    std::vector<std::string> tracks;
    if (!music->Text(key, "music").empty()) tracks.push_back(music->Text(key, "music"));
    for (int i = 1; !music->Text(key, "music" + std::to_string(i)).empty(); ++i)
      tracks.push_back(music->Text(key, "music" + std::to_string(i)));
    EXPECT_FALSE(tracks.empty()) << "no music for the screen " << key;
    for (const std::string& track : tracks)
      EXPECT_TRUE(fs::is_regular_file(kGame / track)) << key << " -> " << track;
  }
  for (const char* screen : {"cfg/menu.cfg", "cfg/splash.cfg"}) {
    const Config* c = Find(screen);
    ASSERT_NE(nullptr, c) << screen;
    const std::string track = c->Text("background", "music");
    EXPECT_FALSE(track.empty()) << screen;
    EXPECT_TRUE(fs::is_regular_file(kGame / track)) << screen << " -> " << track;
  }
}

}  // namespace
