// Configuration files: the text format, encodings, the enciphered twin, lookups, macros and write-back.
#include "framework/core/ConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/core/ConfigCipher.h"
#include "framework/core/Debug.h"
#include "framework/core/LogFile.h"
#include "framework/core/Rand15.h"
#include "framework/core/TextEncoding.h"
#include "support/ConfigFixture.h"
#include "support/OrdinaryUser.h"

namespace {

std::string U8(const WString& s) { return wstr::ToUtf8(s); }

// The bytes of an enciphered twin of the lines, as the cipher writes them.
std::string TwinBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (size_t i = 0; i < lines.size(); ++i)
    bytes += U8(ConfigFile::EncryptLine(wstr::FromUtf8(lines[i]), static_cast<int>(i))) + "\r\n";
  return bytes;
}

class ConfigFileTest : public ConfigFixture {
 protected:
  // A plain configuration read without the cipher.
  std::unique_ptr<ConfigFile> Plain(const std::string& rel, const std::string& bytes,
                                    bool keepLines = false) {
    WriteProgramFile(rel, bytes);
    return std::make_unique<ConfigFile>(
        wstr::FromUtf8(rel), ConfigFile::Options().Plain().KeepLinesWithoutEquals(keepLines));
  }
  void LoadGlobals(const std::string& globals, const std::string& strings = std::string()) {
    WriteProgramFile("cfg/globals.cfg", globals);
    if (!strings.empty()) WriteProgramFile("cfg/strings.cfg", strings);
    ConfigFile::LoadGlobals();
    ASSERT_NE(nullptr, ConfigFile::_globalCfg);
  }
  static std::string Get(ConfigFile& cfg, const WString& section, const WString& key) {
    return U8(cfg.Find(section, key).GetText());
  }
};

// --- the text format ---------------------------------------------------------------

struct ParseCase {
  const char* name;
  const char* text;
  const char16_t* section;
  const char16_t* key;
  const char* expected;  // "DoesNotExist" when the key must not be stored
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ConfigParse : public ConfigFileTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ConfigParse, StoresWhatTheLineSays) {
  const ParseCase& c = GetParam();
  auto cfg = Plain("cfg/p.cfg", c.text);
  EXPECT_EQ(c.expected, Get(*cfg, c.section, c.key)) << c.name << ": " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigParse,
    ::testing::Values(
        ParseCase{"simple", "[s]\nk=v\n", u"s", u"k", "v"},
        ParseCase{"crlf", "[s]\r\nk=v\r\n", u"s", u"k", "v"},
        ParseCase{"comments", "# a=1\n;b=2\n[s]\n#k=x\nk=v", u"s", u"k", "v"},
        ParseCase{"hashComment", "[s]\nk=v # note", u"s", u"k", "v "},
        ParseCase{"headerComment", "[s] # note\nk=v", u"s", u"k", "v"},
        ParseCase{"headerUnclosed", "[open\nk=v", u"open", u"k", "v"},
        ParseCase{"headerBlanks", "[ s ]\nk=v", u" s ", u"k", "v"},
        ParseCase{"blankLines", "\n\n[s]\n\n\nk=v\n\n", u"s", u"k", "v"},
        ParseCase{"equalsInValue", "[s]\nk=a=b", u"s", u"k", "a=b"},
        ParseCase{"emptyValue", "[s]\nk=", u"s", u"k", ""},
        ParseCase{"secondWins", "[s]\nk=1\nk=2", u"s", u"k", "2"},
        ParseCase{"sectionAddsUp", "[s]\na=1\n[t]\nb=2\n[s]\nk=3", u"s", u"a", "1"},
        ParseCase{"beforeHeader", "k=top\n[s]\nk=in", u"", u"k", "top"},
        ParseCase{"keyBlankKept", "[s]\nk =v", u"s", u"k ", "v"},
        ParseCase{"keyBlankNotFound", "[s]\nk =v", u"s", u"k", "DoesNotExist"},
        ParseCase{"valueBlanksKept", "[s]\nk= v\t", u"s", u"k", " v\t"},
        ParseCase{"noEquals", "[s]\nplain line", u"s", u"plain line", "DoesNotExist"},
        ParseCase{"caseSensitive", "[S]\nK=v", u"s", u"k", "DoesNotExist"},
        ParseCase{"slashInKey", "[s]\na/b=v", u"s", u"a/b", "v"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, LinesWithoutEqualsAreKeptWhenAsked) {
  auto cfg = Plain("cfg/k.cfg", "[s]\nword one\n", true);
  EXPECT_EQ("word one", Get(*cfg, u"s", u"word one"));
}

TEST_F(ConfigFileTest, EachEncodingIsRead) {
  // é (U+00E9) in all three; U+0101 in the two that can hold it.
  const std::string ansi = "[s]\r\nk=caf\xE9\r\n";
  const std::string utf8 = "\xEF\xBB\xBF[s]\r\nk=caf\xC3\xA9\r\nw=\xC4\x81\r\n";
  std::string ucs2 = "\xFF\xFE";
  for (char16_t c : WString(u"[s]\r\nk=caf\u00e9\r\nw=\u0101\r\n")) {
    ucs2.push_back(static_cast<char>(c & 0xFF));
    ucs2.push_back(static_cast<char>(c >> 8));
  }
  struct Case { const char* file; std::string bytes; int encoding; bool wide; };
  for (const Case& c : {Case{"cfg/ansi.cfg", ansi, 1, false}, Case{"cfg/ucs2.cfg", ucs2, 2, true},
                        Case{"cfg/utf8.cfg", utf8, 3, true}}) {
    for (bool cipher : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (cipher ? " through the twin" : " plain"));
      ConfigFile::TurnEncryption(cipher);
      WriteProgramFile(c.file, c.bytes);
      ConfigFile cfg(wstr::FromUtf8(c.file));
      EXPECT_EQ(c.encoding, cfg.GetEncoding());
      EXPECT_EQ(WString(u"caf\u00e9"), cfg.Find(u"s", u"k").GetText());
      if (c.wide) {
        EXPECT_EQ(WString(u"\u0101"), cfg.Find(u"s", u"w").GetText());
      }
      EXPECT_EQ(0, cfg.NumErrors());
    }
  }
}

TEST_F(ConfigFileTest, TrimmingFollowsTheGlobalConfigurations) {
  WriteProgramFile("cfg/t.cfg", "[s]\nk = v\n");
  {
    ConfigFile before(u"cfg/t.cfg", ConfigFile::Options().Plain());
    EXPECT_EQ(" v", Get(before, u"s", u"k "));
  }
  LoadGlobals("[globals]\ng=1\n");
  {
    ConfigFile withGlobals(u"cfg/t.cfg", ConfigFile::Options().Plain());
    EXPECT_EQ(" v", Get(withGlobals, u"s", u"k"));  // key trimmed, value not
  }
  ConfigFile::DeleteGlobalConfigs();
  LoadGlobals("[globals]\ng=1\n", "[text]\nid = Hello [x] <y> \n");
  ConfigFile withStrings(u"cfg/t.cfg", ConfigFile::Options().Plain());
  EXPECT_EQ("v", Get(withStrings, u"s", u"k"));
  // The strings configuration itself keeps its texts, macros characters included.
  EXPECT_EQ(WString(u" Hello [x] <y> "), ConfigFile::GetString(u"id"));
}

// --- the enciphered twin ---------------------------------------------------------

TEST_F(ConfigFileTest, PlainFileIsEncipheredIntoThePerUserFolderAndReadFromThere) {
  WriteProgramFile("cfg/e.cfg", "[s]\nk=first\ttab \xE9\n");
  {
    ConfigFile cfg(u"cfg/e.cfg");
    EXPECT_EQ(WString(u"first\ttab \u00e9"), cfg.Find(u"s", u"k").GetText());
  }
  ASSERT_TRUE(UserFileExists("cfg/e.cfge"));
  std::string twin = ReadUserFile("cfg/e.cfge");
  EXPECT_EQ(std::string::npos, twin.find("first")) << "the twin holds enciphered text";
  EXPECT_EQ("\r\n", twin.substr(twin.size() - 2));
  // Later reads take the twin, not the plain file.
  WriteProgramFile("cfg/e.cfg", "[s]\nk=second\n");
  ConfigFile again(u"cfg/e.cfg");
  EXPECT_EQ(WString(u"first\ttab \u00e9"), again.Find(u"s", u"k").GetText());
}

// A configuration looks the file it reads up once: that one placement says
// whether the twin is there, is what is read, and says where it came from.
// Only a twin still to be made takes more (the twin, the plain file, the
// twin written and the twin read).
TEST_F(ConfigFileTest, TheFileReadIsPlacedOnce) {
  WriteProgramFile("cfg/p.cfg", "[s]\nk=plain\n");
  WriteProgramFile("cfg/u.cfg", "[s]\nk=plain\n");
  struct {
    const char16_t* name;
    bool plain;
    unsigned long placements;
    bool fromUser;
  } cases[] = {
      {u"cfg/u.cfg", false, 4, true},  // first read: the twin is made
      {u"cfg/u.cfg", false, 1, true},  // the twin in the per-user folder
      {u"cfg/p.cfg", true, 1, false},  // plain, from the program folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.name) + (c.plain ? " plain" : " enciphered"));
    const unsigned long before = File::PlacementsOnThisThread();
    ConfigFile cfg(c.name, ConfigFile::Options().Plain(c.plain));
    EXPECT_EQ(c.placements, File::PlacementsOnThisThread() - before);
    EXPECT_EQ("plain", Get(cfg, u"s", u"k"));
    EXPECT_EQ(c.fromUser, cfg.ReadFromUserFolder());
  }
  // A twin the game folder ships is read from there, and said to be its.
  std::filesystem::rename(std::filesystem::path(user_) / "cfg/u.cfge", program_ / "cfg/u.cfge");
  const unsigned long before = File::PlacementsOnThisThread();
  ConfigFile shipped(u"cfg/u.cfg");
  EXPECT_EQ(1u, File::PlacementsOnThisThread() - before);
  EXPECT_EQ("plain", Get(shipped, u"s", u"k"));
  EXPECT_FALSE(shipped.ReadFromUserFolder());
}

TEST_F(ConfigFileTest, MissingFilesAreCountedAndWriteNoTwin) {
  ConfigFile missing(u"cfg/none.cfg");
  EXPECT_EQ(1, missing.NumErrors());
  EXPECT_FALSE(missing.HasContent());
  EXPECT_FALSE(UserFileExists("cfg/none.cfge"));
  EXPECT_EQ("7", U8(missing.Value(u"s", u"k", u"7").GetText()));

  WriteProgramFile("cfg/req.cfg", "[s]\nk=v\n");
  ConfigFile required(u"cfg/req.cfg", ConfigFile::Options().TwinRequired().Quiet());
  EXPECT_EQ(1, required.NumErrors());
  EXPECT_FALSE(required.HasContent());
  EXPECT_FALSE(UserFileExists("cfg/req.cfge"));
}

// A damaged file keeps its whole lines and loses the damaged ones, with one
// error line that names the file: a twin cut short loses its last line, a
// line the cipher never writes and a line with a control character are left
// out, in a twin and in a plain file.
TEST_F(ConfigFileTest, DamagedLinesAreLeftOutWithAnErrorLineNamingTheFile) {
  const auto twin = TwinBytes;
  const std::string whole = twin({"[s]", "a=1", "b=2", "c=3"});
  std::string cut = whole.substr(0, whole.size() - 3);  // "c=" of the last line is left
  std::string broken = whole;
  broken.replace(whole.find("\r\n", whole.find("\r\n") + 2) + 2, 1, "\x01");  // in line 3
  // counted: whether the file counts an error (a plain file that merely
  // lacks its last line end keeps the line and counts none).
  struct Case {
    const char* name;
    bool plain;
    std::string bytes;
    const char* b;
    const char* c;
    const char* error;
    int counted;
  } cases[] = {
      {"a whole twin", false, whole, "2", "3", nullptr, 0},
      {"a twin cut short", false, cut, "2", "-",
       "cfg/d.cfg was cut short: its last line (4) has no line end", 1},
      {"a twin cut between the CR and LF of its last line", false,
       twin({"[s]", "a=1", "b=2", "c=3", ""}).substr(0, whole.size() + 1), "2", "3",
       "cfg/d.cfg was cut short: its last line (5) has no line end", 1},
      {"a twin line the cipher never writes", false, broken, "-", "3",
       "cfg/d.cfg is damaged: 1 lines from line 3 on are left out", 1},
      {"a plain line with a control character", true, "[s]\na=1\nb=\x02\nc=3\n", "-", "3",
       "cfg/d.cfg is damaged: 1 lines from line 3 on are left out", 1},
      {"a plain file without a last line end", true, "[s]\na=1\nb=2\nc=3", "2", "3",
       "cfg/d.cfg may have been cut short: its last line (4) has no line end", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
    if (c.plain) {
      WriteProgramFile("cfg/d.cfg", c.bytes);
    } else {
      WriteProgramFile("cfg/d.cfge", c.bytes);
    }
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ConfigFile cfg(u"cfg/d.cfg", ConfigFile::Options().Plain(c.plain));
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ("1", U8(cfg.Value(u"s", u"a", u"-").GetText()));
    EXPECT_EQ(c.b, U8(cfg.Value(u"s", u"b", u"-").GetText()));
    EXPECT_EQ(c.c, U8(cfg.Value(u"s", u"c", u"-").GetText()));
    EXPECT_EQ(c.counted, cfg.NumErrors());
    ASSERT_EQ(c.error == nullptr ? 0u : 1u, errors.size());
    if (c.error != nullptr) {
      EXPECT_NE(std::string::npos, errors[0].find(c.error)) << errors[0];
    }
  }
}

// A byte of a twin that made or lost a line end shifts the cipher of every
// line after it, which may then decipher to settings of its own: the line
// whose CR LF does not hold, or that deciphers to no section (with its
// "]"), comment or setting, is damaged with every line after it, and only
// the lines before it are read.
TEST_F(ConfigFileTest, ATwinLineThatDoesNotReadLeavesOutEveryLineAfterIt) {
  const std::vector<std::string> lines = {"[s]", "a=1", "b=2", "c=3", "d=4<5"};
  const std::string whole = TwinBytes(lines);
  // The offset of line n's first byte, and of its CR.
  auto lineAt = [&](int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = whole.find("\r\n", at) + 2;
    return at;
  };
  auto changed = [&](size_t at, char to) {
    std::string bytes = whole;
    bytes[at] = to;
    return bytes;
  };
  const size_t cr2 = whole.find('\r', lineAt(2));
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;  // what [s] holds
    int firstDamaged;
  } cases[] = {
      {"whole", whole, {"a", "b", "c", "d"}, 0},
      // "b=2" runs on into "c=3"; "d=4<5", read a line early, says "e>5=6".
      {"a lost line end", changed(cr2 + 1, '*'), {"a"}, 3},
      // "c=" ends early.
      {"a made line end", changed(lineAt(3) + 2, '\n'), {"a", "b"}, 4},
      // "b=2" gains a character where its CR was.
      {"a flipped CR", changed(cr2, 'M'), {"a"}, 3},
      // The keys after it would stand in [s].
      {"a header without its ]", TwinBytes({"[s]", "a=1", "[t#", "b=2"}), {"a"}, 3},
      {"a line that is no setting", TwinBytes({"[s]", "a=1", "b2", "c=3"}), {"a"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
    WriteProgramFile("cfg/t.cfge", c.bytes);
    ConfigFile cfg(u"cfg/t.cfg", ConfigFile::Options().Quiet());
    std::vector<std::string> keys;
    for (const WString& key : cfg.GetKeysInSection(u"s")) keys.push_back(U8(key));
    EXPECT_EQ(c.keys, keys);
    EXPECT_EQ(c.firstDamaged, cfg.FirstDamagedLine());
    EXPECT_EQ(c.firstDamaged > 0, cfg.IsDamaged());
  }
}

TEST_F(ConfigFileTest, TwinThatCannotBeWrittenLeavesNothingBehindAndThePlainFileIsRead) {
  WriteProgramFile("cfg/w.cfg", "[s]\nk=v\n");
  // A folder where the twin should go makes the write fail.
  std::filesystem::create_directories(std::filesystem::path(user_) / "cfg/w.cfge");
  EXPECT_FALSE(ConfigFile::Encrypt(u"cfg/w.cfg", u"cfg/w.cfge"));
  ConfigFile cfg(u"cfg/w.cfg");
  EXPECT_EQ("v", Get(cfg, u"s", u"k"));
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(user_) / "cfg")) {
    EXPECT_EQ("w.cfge", e.path().filename().string()) << "stray file " << e.path();
  }
  EXPECT_FALSE(ConfigFile::Encrypt(u"cfg/absent.cfg", u"cfg/absent.cfge"));
}

// --- lookups ---------------------------------------------------------------------------

TEST_F(ConfigFileTest, FallbackChain) {
  WriteProgramFile("cfg/parent.cfg", "[s]\np=parent\n[globals]\npg=parentglobals\n");
  WriteProgramFile("cfg/child.cfg", "[s]\nc=child\n[globals]\ncg=childglobals\n");
  {
    // Without the global configuration the "globals" section is no fallback.
    ConfigFile parent(u"cfg/parent.cfg");
    ConfigFile child(u"cfg/child.cfg", &parent);
    EXPECT_EQ("DoesNotExist", Get(child, u"s", u"cg"));
    EXPECT_EQ("parent", Get(child, u"s", u"p"));
  }
  LoadGlobals("[s]\ng=global\n[globals]\ngg=globalglobals\n");
  ConfigFile parent(u"cfg/parent.cfg");
  ConfigFile child(u"cfg/child.cfg", &parent);
  ConfigFile orphan(u"cfg/child.cfg");
  const struct { ConfigFile* cfg; const char16_t* key; const char* expected; } cases[] = {
      {&child, u"c", "child"},          {&child, u"cg", "childglobals"},
      {&child, u"p", "parent"},         {&child, u"pg", "parentglobals"},
      {&child, u"g", "global"},         {&child, u"gg", "globalglobals"},
      {&child, u"none", "DoesNotExist"}, {&orphan, u"p", "DoesNotExist"},
      {&orphan, u"g", "global"},        {&orphan, u"gg", "globalglobals"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, Get(*c.cfg, u"s", c.key)) << U8(c.key);
  }
  EXPECT_TRUE(child.ValueExists(u"s", u"c"));
  EXPECT_FALSE(child.ValueExists(u"s", u"cg"));
  EXPECT_FALSE(child.ValueExists(u"s", u"p"));
}

TEST_F(ConfigFileTest, ParentChainsAndSelfParentsEnd) {
  WriteProgramFile("cfg/a.cfg", "[s]\na=1\n");
  ConfigFile a(u"cfg/a.cfg");
  ConfigFile b(u"cfg/a.cfg", &a);
  ConfigFile c(u"cfg/a.cfg", &b);
  ConfigFile self(u"cfg/a.cfg", &self);
  EXPECT_EQ("DoesNotExist", Get(c, u"s", u"none"));
  EXPECT_EQ("DoesNotExist", Get(self, u"s", u"none"));
}

TEST_F(ConfigFileTest, KeysAndSectionsInMapOrder) {
  auto cfg = Plain("cfg/o.cfg",
                   "[s]\nb=1\na=2\nB=3\n\xE9=4\n_=5\n[one]\nx=1\ny=2\n[two]\nz=3\n[other]\nq=1\n");
  std::list<WString> keys = cfg->GetKeysInSection(u"s");
  std::vector<WString> got(keys.begin(), keys.end());
  std::vector<WString> expected = {u"B", u"_", u"a", u"b", u"\u00e9"};
  EXPECT_EQ(expected, got);
  EXPECT_TRUE(cfg->GetKeysInSection(u"missing").empty());
  std::list<WString> sections = cfg->GetSectionsThatStartWith(u"t");
  EXPECT_EQ((std::list<WString>{u"two"}), sections);
  sections = cfg->GetSectionsThatStartWith(u"o");
  // Each section once, however many keys it holds.
  EXPECT_EQ((std::list<WString>{u"one", u"other"}), sections);
}

TEST_F(ConfigFileTest, TypedReaders) {
  auto cfg = Plain("cfg/ty.cfg",
                   "[s]\np=10,20\np3=1,2,3\npl=a,b\npb= -5 ,+7x\nd=640,480\n"
                   "c=300,0,0\nc4=1,2,3,4\nc2=1,2\nn=12.5abc\nt=abc\n");
  const FrPoint def(-1, -1);
  struct PointCase { const char16_t* key; FrPoint expected; int errors; };
  int errors = cfg->NumErrors();
  for (const PointCase& c : {PointCase{u"p", FrPoint(10, 20), 0}, PointCase{u"p3", def, 1},
                             PointCase{u"pl", FrPoint(0, 0), 0}, PointCase{u"pb", FrPoint(-5, 7), 0},
                             PointCase{u"missing", def, 0}}) {
    FrPoint p = cfg->ValueAsPoint(u"s", c.key, def);
    EXPECT_EQ(c.expected.x, p.x) << U8(c.key);
    EXPECT_EQ(c.expected.y, p.y) << U8(c.key);
    errors += c.errors;
    EXPECT_EQ(errors, cfg->NumErrors()) << U8(c.key);
  }
  Dimension d = cfg->ValueAsDimension(u"s", u"d", Dimension(1, 1));
  EXPECT_EQ(640, d.width);
  EXPECT_EQ(480, d.height);

  Color c = cfg->ValueAsColor(u"s", u"c", Color());
  EXPECT_EQ(44, c.GetR());
  EXPECT_EQ(0, c.GetG());
  EXPECT_EQ(0, c.GetA());
  c = cfg->ValueAsColor(u"s", u"c4", Color());
  EXPECT_EQ(3, c.GetB());
  EXPECT_EQ(255, c.GetA());
  errors = cfg->NumErrors();
  c = cfg->ValueAsColor(u"s", u"c2", Color(9, 9, 9, 9));
  EXPECT_EQ(9, c.GetR());
  EXPECT_EQ(errors + 1, cfg->NumErrors());

  EXPECT_DOUBLE_EQ(12.5, cfg->Value(u"s", u"n", 0).ToDouble());
  EXPECT_DOUBLE_EQ(0.0, cfg->Value(u"s", u"t", 1).ToDouble());
  EXPECT_EQ("128.000000", U8(cfg->Value(u"s", u"missing", 128).GetText()));
  EXPECT_EQ(128, cfg->Value(u"s", u"missing", 128).ToInt());
  EXPECT_EQ("0", U8(cfg->Value(u"s", u"missing", ConfigFile::kNoDefault).GetText()));
}

TEST_F(ConfigFileTest, MissingValueWithNoDefaultIsReportedOnceGlobalsAreLoaded) {
  Debug::AllowDebugDotText(true);
  LoadGlobals("[globals]\ng=1\n");
  ConfigFile cfg(u"cfg/none.cfg", ConfigFile::Options().Plain().Quiet());
  EXPECT_EQ("0", U8(cfg.Value(u"sec", u"key", ConfigFile::kNoDefault).GetText()));
  ASSERT_NE(nullptr, Debug::GetLogFile());
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  std::string log = ReadUserFile("debug.txt");
  EXPECT_NE(std::string::npos, log.find("cfg/none.cfg: no value for [sec]key; 0 is used")) << log;
}

TEST_F(ConfigFileTest, GlobalConfigurationsComeFromTheProgramFolderOnly) {
  EXPECT_EQ(nullptr, ConfigFile::GetGlobalConfig(u"cfg/globals.cfg"));
  WriteUserFile("cfg/globals.cfg", "[globals]\ng=1\n");
  EXPECT_EQ(nullptr, ConfigFile::GetGlobalConfig(u"cfg/globals.cfg"))
      << "a per-user copy alone does not count";
  WriteProgramFile("cfg/oldstrings.cfg", "[text]\nOLD=old text\n");
  LoadGlobals("[globals]\ng=1\n");
  EXPECT_TRUE(ConfigFile::_fastFailure);
  EXPECT_EQ(nullptr, ConfigFile::_stringsCfg);
  ASSERT_NE(nullptr, ConfigFile::_oldStringsCfg);
  EXPECT_EQ(WString(u"old text"), ConfigFile::GetString(u"OLD"));
  ConfigFile::SetFastFailure(false);
  EXPECT_FALSE(ConfigFile::_fastFailure);
  ConfigFile::DeleteGlobalConfigs();
  EXPECT_EQ(nullptr, ConfigFile::_globalCfg);
  EXPECT_EQ(nullptr, ConfigFile::_oldStringsCfg);
  EXPECT_EQ(WString(), ConfigFile::GetString(u"OLD"));
}

// --- macros ----------------------------------------------------------------------------

TEST_F(ConfigFileTest, DefinesAndRandomNumbers) {
  LoadGlobals("[Defines]\nCOLOR=red\nNESTED=<COLOR>-x\n");
  auto cfg = Plain("cfg/m.cfg",
                   "[s]\nimg=img<COLOR>[1,3].png\nf=[0.5,1.5]\nrev=[5,2]\nn=<NESTED>\n"
                   "miss=<NOPE>\nwide=[-2147483648,2147483647]\n"
                   "[Defines]\nLOCAL=here\n[t]\nl=<LOCAL>\n");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string v = Get(*cfg, u"s", u"img");
    ASSERT_TRUE(v == "imgred1.png" || v == "imgred2.png" || v == "imgred3.png") << v;
    seen.insert(v);
    double f = cfg->Value(u"s", u"f", 0).ToDouble();
    ASSERT_GE(f, 0.5);
    ASSERT_LE(f, 1.5001);
    int r = cfg->Value(u"s", u"rev", 0).ToInt();
    ASSERT_GE(r, 2);
    ASSERT_LE(r, 5);
  }
  EXPECT_EQ(3u, seen.size()) << "every number of the range comes up";
  EXPECT_EQ("red-x", Get(*cfg, u"s", u"n"));
  EXPECT_EQ("here", Get(*cfg, u"t", u"l"));
  EXPECT_EQ("-92573.000000", Get(*cfg, u"s", u"miss"));
}

TEST_F(ConfigFileTest, RandomMacroCoversWideRangesWithoutOverflow) {
  LoadGlobals("[globals]\ng=1\n");
  auto cfg = Plain("cfg/r.cfg", "[s]\nwide=[-2147483648,2147483647]\n");
  rand15::Seed(7);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    std::string v = Get(*cfg, u"s", u"wide");
    long long n = std::stoll(v);
    ASSERT_GE(n, -2147483648LL) << v;
    ASSERT_LE(n, 2147483647LL) << v;
    negative |= n < -1000000;
    positive |= n > 1000000;
  }
  EXPECT_TRUE(negative && positive) << "draws spread over the whole range";
}

TEST_F(ConfigFileTest, EarlierMacroFormWithoutGlobals) {
  auto cfg = Plain("cfg/old.cfg",
                   "[Defines]\nCOLOR=blue\n[s]\nv=img>>COLOR.png\nr=x[[4/6]]y\nb=<COLOR>[1,2]\n");
  EXPECT_EQ("imgblue.png", Get(*cfg, u"s", u"v"));
  for (int i = 0; i < 50; ++i) {
    std::string r = Get(*cfg, u"s", u"r");
    ASSERT_TRUE(r == "x4y" || r == "x5y" || r == "x6y") << r;
  }
  EXPECT_EQ("<COLOR>[1,2]", Get(*cfg, u"s", u"b"));
}

TEST_F(ConfigFileTest, TextMacroReadsTheStringsConfiguration) {
  LoadGlobals("[globals]\ng=1\n", "[text]\nHELLO=Hello there\n");
  auto cfg = Plain("cfg/tx.cfg", "[s]\na=(HELLO)\nb==(HELLO)\nc=(MISSING)\nd=x(HELLO)\n");
  EXPECT_EQ("Hello there", Get(*cfg, u"s", u"a"));
  EXPECT_EQ("Hello there", Get(*cfg, u"s", u"b"));
  EXPECT_EQ("0", Get(*cfg, u"s", u"c"));
  EXPECT_EQ("x(HELLO)", Get(*cfg, u"s", u"d"));
  EXPECT_EQ(WString(u"Hello there"), ConfigFile::GetString(u"HELLO"));
  EXPECT_EQ(WString(), ConfigFile::GetString(u"MISSING"));
}

TEST_F(ConfigFileTest, SelfReferringAndUnclosedMacrosEnd) {
  LoadGlobals("[Defines]\nSELF=<SELF>\nA=<B>x\nB=<A>y\nGROW=<GROW><GROW>\n");
  auto cfg = Plain("cfg/loop.cfg",
                   "[s]\nself=<SELF>\nab=<A>\ngrow=<GROW>\nopen=a<b\nbracket=a[1,2\n"
                   "[Defines]\nOLD=>>OLD\n[t]\nold=>>OLD\n");
  // Each ends; what is left is the text where the expansion stopped.
  for (const char16_t* key : {u"self", u"ab", u"grow"}) {
    std::string v = Get(*cfg, u"s", key);
    EXPECT_FALSE(v.empty()) << U8(key);
    EXPECT_LT(v.size(), 100000u) << U8(key);
  }
  EXPECT_EQ("a<b", Get(*cfg, u"s", u"open"));
  EXPECT_EQ("a[1,2", Get(*cfg, u"s", u"bracket"));
  ConfigFile::DeleteGlobalConfigs();
  auto old = Plain("cfg/loop2.cfg", "[Defines]\nOLD=>>OLD\n[t]\nold=>>OLD\n");
  EXPECT_FALSE(Get(*old, u"t", u"old").empty());
}

// --- changing and writing back -----------------------------------------------------------

TEST_F(ConfigFileTest, PlainWriteBackFormatAndRoundTrip) {
  WriteProgramFile("cfg/wb.cfg", "top=1\n[b]\nx=1\n[-a]\ny=2\n");
  {
    ConfigFile cfg(u"cfg/wb.cfg", ConfigFile::Options().Plain());
    cfg.Write(u"b", u"n", 42);
    cfg.Write(u"b", u"f", 0.5f);
    cfg.Write(u"b", u"p", FrPoint(3, -4));
    cfg.Write(u"b", u"d", Dimension(640, 480));
    cfg.Write(u"b", u"c", Color(1, 2, 3, 4));
    cfg.Write(u"b", u"t", WString(u"text \u00e9"));
    EXPECT_TRUE(cfg.IsChanged());
    EXPECT_TRUE(cfg.Flush());
    EXPECT_FALSE(cfg.IsChanged());
  }
  // The key that stood before any header comes first even though "-a"
  // sorts before "/".
  EXPECT_EQ("top=1\r\n\n[-a]\r\ny=2\r\n\n[b]\r\nc=1,2,3\r\nd=640,480\r\nf=0.500000\r\n"
            "n=42\r\np=3,-4\r\nt=text \xE9\r\nx=1\r\n",
            ReadUserFile("cfg/wb.cfg"));
  ConfigFile again(u"cfg/wb.cfg", ConfigFile::Options().Plain());
  EXPECT_EQ("1", Get(again, u"", u"top"));
  EXPECT_EQ("3,-4", Get(again, u"b", u"p"));
  EXPECT_EQ(WString(u"text \u00e9"), again.Find(u"b", u"t").GetText());
  EXPECT_EQ("2", Get(again, u"-a", u"y"));
}

TEST_F(ConfigFileTest, EncipheredWriteBackRoundTripsInEachEncoding) {
  struct Case { const char* bom; int encoding; };
  for (const Case& c : {Case{"", 1}, Case{"\xEF\xBB\xBF", 3}}) {
    SCOPED_TRACE(c.encoding);
    std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
    WriteProgramFile("cfg/en.cfg", std::string(c.bom) + "lead=0\n[s]\nk=v\n[t]\nu=w\n");
    {
      ConfigFile cfg(u"cfg/en.cfg");
      cfg.Write(u"s", u"tab", WString(u"a\tb \u00e9"));
      cfg.DeleteKey(u"t", u"u");
      cfg.Write(u"z", u"n", 7);
    }  // written back by the destructor
    std::string twin = ReadUserFile("cfg/en.cfge");
    EXPECT_EQ(std::string(c.bom), twin.substr(0, std::string(c.bom).size()));
    EXPECT_EQ(std::string::npos, twin.find("tab="));
    ConfigFile again(u"cfg/en.cfg");
    EXPECT_EQ(c.encoding, again.GetEncoding());
    EXPECT_EQ("0", Get(again, u"", u"lead"));
    EXPECT_EQ("v", Get(again, u"s", u"k"));
    EXPECT_EQ(WString(u"a\tb \u00e9"), again.Find(u"s", u"tab").GetText());
    EXPECT_EQ("DoesNotExist", Get(again, u"t", u"u"));
    EXPECT_EQ("7", Get(again, u"z", u"n"));
    // Deciphering the twin gives the plain form, line by line.
    ASSERT_TRUE(ConfigFile::Decrypt(u"cfg/en.cfge", u"cfg/en.txt"));
    std::string plain = ReadUserFile("cfg/en.txt");
    EXPECT_NE(std::string::npos, plain.find("\r\n\r\n[s]\r\nk=v\r\n")) << plain;
  }
}

// What the file cannot carry is refused by Write (logged, nothing stored);
// everything taken reads back the same, plain and enciphered, and 8-bit
// text that would not survive 8 bits goes out in UTF-8 with its mark.
TEST_F(ConfigFileTest, WriteTakesOnlyWhatReadsBackTheSame) {
  struct Refused {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
  } refused[] = {
      {u"s", u"k", u"a#b"},        {u"s", u"k", u"line\nbreak"}, {u"s", u"k", u"cr\r"},
      {u"s", u"#k", u"v"},         {u"s", u";k", u"v"},           {u"s", u"[k", u"v"},
      {u"s", u"k=x", u"v"},        {u"s", u"k#", u"v"},           {u"s", u"k\n", u"v"},
      {u"s]x", u"k", u"v"},        {u"s#", u"k", u"v"},           {u"s\r", u"k", u"v"},
      // The reader takes a line with a control character for a damaged one.
      {u"s", u"k", u"bell\a"},    {u"s", u"k\x01", u"v"},       {u"s\x1b", u"k", u"v"},
  };
  struct Taken {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
  } taken[] = {
      {u"", u"\u00ff\u00fe", u"like a UCS-2 mark"},  // the file's first line
      {u"s", u"euro", u"\u20ac \u010d"},
      {u"s", u"k;[", u"a=b;[c]"},
      {u"s", u"", u"empty key"},
      {u"[s", u"k", u"v"},
      {u"a/b", u"c", u"slash"},
      {u"a/=b", u"k", u"slash, then what cannot begin a key"},
      {u"/x=y", u"k", u"a section that begins with a slash"},
      {u"s", u"tab", u"\t x\t"},
  };
  Debug::AllowDebugDotText(true);
  for (bool cipher : {false, true}) {
    SCOPED_TRACE(cipher ? "enciphered" : "plain");
    ConfigFile::TurnEncryption(cipher);
    std::filesystem::remove_all(std::filesystem::path(user_) / "cfg");
    {
      ConfigFile cfg(u"cfg/new.cfg", ConfigFile::Options().Quiet());
      for (const Refused& r : refused) {
        EXPECT_FALSE(cfg.Write(r.section, r.key, WString(r.value)))
            << "[" << U8(r.section) << "]" << U8(r.key) << "=" << U8(r.value);
        EXPECT_FALSE(cfg.ValueExists(r.section, r.key));
      }
      EXPECT_FALSE(cfg.IsChanged()) << "a refused write changes nothing";
      for (const Taken& t : taken) {
        EXPECT_TRUE(cfg.Write(t.section, t.key, WString(t.value))) << U8(t.key);
      }
      EXPECT_TRUE(cfg.Flush());
    }
    const std::string written = ReadUserFile(cipher ? "cfg/new.cfge" : "cfg/new.cfg");
    EXPECT_EQ("\xEF\xBB\xBF", written.substr(0, 3)) << "a new file needing more than 8 bits";
    ConfigFile again(u"cfg/new.cfg", ConfigFile::Options().Quiet());
    EXPECT_EQ(kEncodingUtf8, again.GetEncoding());
    for (const Taken& t : taken) {
      EXPECT_EQ(WString(t.value), again.Find(t.section, t.key).GetText())
          << "[" << U8(t.section) << "]" << U8(t.key);
    }
  }
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  const std::string log = ReadUserFile("debug.txt");
  EXPECT_NE(std::string::npos,
            log.find("Write refused in cfg/new.cfg: the value of [s]k cannot be stored in the file"))
      << log;
  EXPECT_NE(std::string::npos, log.find("the section of [s]x]k")) << log;
}

TEST_F(ConfigFileTest, EightBitTextThatFitsStaysEightBit) {
  {
    ConfigFile cfg(u"cfg/ansi.cfg", ConfigFile::Options().Plain().Quiet());
    EXPECT_TRUE(cfg.Write(u"s", u"k", WString(u"caf\u00e9")));
    EXPECT_TRUE(cfg.Flush());
  }
  EXPECT_EQ("\n[s]\r\nk=caf\xE9\r\n", ReadUserFile("cfg/ansi.cfg"));
  // A file that starts with the bytes of a UTF-8 mark as 8-bit text.
  {
    ConfigFile cfg(u"cfg/mark.cfg", ConfigFile::Options().Plain().Quiet());
    EXPECT_TRUE(cfg.Write(u"", u"\u00ef\u00bb\u00bf", WString(u"x")));
    EXPECT_TRUE(cfg.Flush());
  }
  ConfigFile mark(u"cfg/mark.cfg", ConfigFile::Options().Plain().Quiet());
  EXPECT_EQ(WString(u"x"), mark.Find(u"", u"\u00ef\u00bb\u00bf").GetText());
}

TEST_F(ConfigFileTest, DeletingAndFlushRules) {
  WriteProgramFile("cfg/d.cfg", "[s]\na=1\nb=2\n[t]\nc=3\n");
  {
    ConfigFile cfg(u"cfg/d.cfg", ConfigFile::Options().Plain());
    cfg.DeleteSection(u"s");
    EXPECT_TRUE(cfg.IsChanged());
    EXPECT_TRUE(cfg.GetKeysInSection(u"s").empty());
    cfg.AllowFlushes(false);
  }
  EXPECT_FALSE(UserFileExists("cfg/d.cfg")) << "flushes were disallowed";
  {
    ConfigFile empty(u"cfg/nothing.cfg", ConfigFile::Options().Plain().Quiet());
    empty.DeleteSection(u"s");
    EXPECT_FALSE(empty.IsChanged()) << "an empty file stays unchanged";
  }
  ConfigFile cfg(u"cfg/d.cfg", ConfigFile::Options().Plain());
  cfg.DeleteKey(u"t", u"c");
  EXPECT_TRUE(cfg.Flush());
  EXPECT_EQ("\n[s]\r\na=1\r\nb=2\r\n", ReadUserFile("cfg/d.cfg"));
}

// A failed write-back is said once, with the path and the system's reason,
// however often it is tried again (the destructor tries once more), until a
// write succeeds.
TEST_F(ConfigFileTest, FailedFlushKeepsTheChangedFlagAndTheOldFile) {
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  const std::string path = user_ + "cfg/f.cfg";
  auto said = [&] {
    size_t n = 0;
    for (const std::string& line : errors) {
      if (line.find("could not be written") == std::string::npos) continue;
      ++n;
      EXPECT_NE(std::string::npos, line.find(path + " could not be written (Is a directory)"))
          << line;
    }
    return n;
  };
  WriteProgramFile("cfg/f.cfg", "[s]\na=1\n");
  {
    ConfigFile cfg(u"cfg/f.cfg", ConfigFile::Options().Plain());
    cfg.Write(u"s", u"a", 2);
    std::filesystem::create_directories(path);
    EXPECT_FALSE(cfg.Flush());
    EXPECT_TRUE(cfg.IsChanged());
    EXPECT_FALSE(cfg.Flush());
    EXPECT_EQ(1u, said());
    std::filesystem::remove_all(path);
    EXPECT_TRUE(cfg.Flush());
    EXPECT_FALSE(cfg.IsChanged());
    EXPECT_EQ("\n[s]\r\na=2\r\n", ReadUserFile("cfg/f.cfg"));
    // After a write that succeeded, the next failure is said again; the
    // destructor's write-back fails alike and says nothing more.
    cfg.Write(u"s", u"a", 3);
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_FALSE(cfg.Flush());
  }
  EXPECT_EQ(2u, said());
  Debug::SetErrorSink(nullptr);
}

// A reader that finds its file damaged keeps the player's bytes before
// anything writes over them: the per-user copy beside itself (the newest
// damaged copy), with one error line naming both. Nothing needs keeping
// for an empty file, a link (a write-back replaces the link, never what it
// points to) or the program folder's file (never written); a copy that
// cannot be made says so, and the reader must not write over the file.
TEST_F(ConfigFileTest, ADamagedFileIsKeptBesideItself) {
  namespace fs = std::filesystem;
  const fs::path user(user_);
  const fs::path elsewhere = TestHome() / "KeptBesideItself-target.cfg";
  const struct {
    const char* name;
    bool userCopy;  // the file read is the per-user copy
    const char* bytes;
    bool link;     // the per-user copy is a link to elsewhere
    bool blocked;  // a folder stands where the copy goes
    bool safe;
    const char* kept;  // what the kept copy holds afterwards
    const char* said;
  } cases[] = {
      {"a per-user copy", true, "[s]\na\n", false, false, true, "[s]\na\n",
       "k.cfg is damaged: kept as "},
      {"an empty per-user copy", true, "", false, false, true, "older", "(it is empty)"},
      {"a link", true, "[s]\na\n", true, false, true, "older", "(a link: what it points to"},
      {"the program folder's file", false, "[s]\na\n", false, false, true, nullptr,
       "k.cfg is damaged; the outcome"},
      {"a copy that cannot be made", true, "[s]\na\n", false, true, false, nullptr,
       "could not be kept as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(user / "k.cfg.damaged");
    fs::remove(user / "k.cfg");
    fs::remove(program_ / "k.cfg");
    if (c.blocked) {
      fs::create_directories(user / "k.cfg.damaged");
    } else if (c.userCopy) {
      WriteUserFile("k.cfg.damaged", "older");
    }
    if (c.link) {
      WriteAt(elsewhere, c.bytes);
      fs::create_symlink(elsewhere, user / "k.cfg");
    } else if (c.userCopy) {
      WriteUserFile("k.cfg", c.bytes);
    } else {
      WriteProgramFile("k.cfg", c.bytes);
    }
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    ConfigFile cfg(u"k.cfg", ConfigFile::Options().Plain());
    EXPECT_EQ(c.userCopy, cfg.ReadFromUserFolder());
    EXPECT_EQ(*c.bytes != '\0', cfg.IsDamaged()) << "a line that is no setting";
    errors.clear();
    EXPECT_EQ(c.safe, cfg.KeepDamagedCopy(u"is damaged", u"the outcome"));
    Debug::SetErrorSink(nullptr);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find(c.said)) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("the outcome")) << errors[0];
    if (c.kept != nullptr) {
      EXPECT_EQ(c.kept, ReadUserFile("k.cfg.damaged"));
    } else if (!c.blocked) {
      EXPECT_FALSE(fs::exists(user / "k.cfg.damaged"));
    }
    if (c.link) {
      EXPECT_EQ(c.bytes, ReadAt(elsewhere)) << "what the link points to stays";
    }
  }
}

// A per-user copy of a program folder's file that does not read back gives
// way to the program folder's sound file: one error line names the copy,
// its bytes are kept beside it, and the copy is made again from the plain
// file or removed, so that the next start reads what the game ships. A
// link, a copy that cannot be kept, the player's own files and a program
// folder's file that is no better are left as they are.
TEST_F(ConfigFileTest, ADamagedPerUserCopyGivesWayToTheProgramFoldersFile) {
  namespace fs = std::filesystem;
  const std::vector<std::string> game = {"[s]", "k=game"};
  const std::string mine = TwinBytes({"[s]", "k=mine", "x=1"});
  std::string controlled = mine;
  controlled[controlled.find("\r\n") + 3] = '\x01';  // in line 2, "k=mine"
  const std::string cut = mine.substr(0, mine.size() - 3);
  const fs::path elsewhere = TestHome() / "GivesWay-target.cfge";
  enum Ships { kTwin, kPlain, kDamagedTwin };
  enum After { kRemoved, kMadeAgain, kUnchanged };
  const struct {
    const char* name;
    Ships ships;
    std::string copy;
    const char* value;  // what [s] k reads
    bool kept;          // the copy's bytes are kept as its name + ".damaged"
    After after;
    const char* said;  // in the one error line that names the copy; null: no such line
    bool link = false, blocked = false, playersOwn = false, plain = false;
  } cases[] = {
      {"an empty copy, a shipped twin", kTwin, "", "game", false, kRemoved,
       "does not read back (it is empty); the game folder's cfg/v.cfge is read instead"},
      {"a copy cut short, a shipped twin", kTwin, cut, "game", true, kRemoved,
       "does not read back (it was cut short in line 3): kept as "},
      {"a damaged line, the plain file shipped", kPlain, controlled, "game", true, kMadeAgain,
       "does not read back (1 lines from line 2 on are damaged): kept as "},
      {"an empty copy, the plain file shipped", kPlain, "", "game", false, kMadeAgain,
       "(it is empty); the game folder's cfg/v.cfg is read instead"},
      {"a plain copy without its last line end", kPlain, "[s]\nk=mine", "game", true, kRemoved,
       "its last line, 2, has no line end): kept as ", false, false, false, true},
      {"a link", kTwin, "\x01\x02\r\n", "game", false, kUnchanged, "(a link: what it points to",
       true},
      {"a copy that cannot be kept", kTwin, cut, "game", false, kUnchanged, "could not be kept as ",
       false, true},
      {"the player's own file", kTwin, controlled, "-", false, kUnchanged, nullptr, false, false,
       true},
      {"a shipped twin no better", kDamagedTwin, controlled, "-", false, kUnchanged, nullptr},
      {"a sound copy", kTwin, mine, "mine", false, kUnchanged, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.plain ? "cfg/v.cfg" : "cfg/v.cfge";
    const fs::path copy = fs::path(user_) / name;
    fs::remove_all(fs::path(user_) / "cfg");
    fs::remove_all(program_ / "cfg");
    fs::remove(elsewhere);
    if (c.ships == kPlain) {
      WriteProgramFile("cfg/v.cfg", "[s]\nk=game\n");
    } else {
      WriteProgramFile("cfg/v.cfge", c.ships == kTwin ? TwinBytes(game) : controlled);
    }
    if (c.link) {
      WriteAt(elsewhere, c.copy);
      fs::create_directories(copy.parent_path());
      fs::create_symlink(elsewhere, copy);
    } else {
      WriteUserFile(name, c.copy);
    }
    if (c.blocked) fs::create_directories(copy.string() + ".damaged");
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    {
      ConfigFile cfg(u"cfg/v.cfg", ConfigFile::Options().Plain(c.plain).PlayersOwn(c.playersOwn));
      EXPECT_EQ(c.value, U8(cfg.Value(u"s", u"k", u"-").GetText()));
      // A copy whose bytes could not be kept is never written over.
      if (c.blocked) cfg.Write(u"s", u"k", u"changed");
    }
    Debug::SetErrorSink(nullptr);
    size_t naming = 0;
    for (const std::string& line : errors) {
      if (line.find(copy.string() + " does not read back") == std::string::npos) continue;
      ++naming;
      EXPECT_NE(std::string::npos, line.find(c.said)) << line;
    }
    EXPECT_EQ(c.said != nullptr ? 1u : 0u, naming) << ::testing::PrintToString(errors);
    if (c.kept) {
      EXPECT_EQ(c.copy, ReadAt(copy.string() + ".damaged"));
    } else if (!c.blocked) {
      EXPECT_FALSE(fs::exists(copy.string() + ".damaged"));
    }
    switch (c.after) {
      case kRemoved:
        EXPECT_FALSE(fs::exists(copy));
        break;
      case kMadeAgain:
        EXPECT_EQ(TwinBytes(game), ReadAt(copy));
        break;
      case kUnchanged:
        EXPECT_EQ(c.copy, ReadAt(copy));
        if (c.link) {
          EXPECT_TRUE(fs::is_symlink(copy));
        }
        break;
    }
    // The next reading takes what the game folder ships, without a word.
    if (c.after != kUnchanged) {
      errors.clear();
      Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
      ConfigFile again(u"cfg/v.cfg", ConfigFile::Options().Plain(c.plain));
      Debug::SetErrorSink(nullptr);
      EXPECT_EQ("game", U8(again.Value(u"s", u"k", u"-").GetText()));
      EXPECT_EQ(std::vector<std::string>{}, errors);
    }
  }
}

// A file that is there but cannot be read holds bytes nobody has seen: the
// defaults are used, one line says why, and no write-back replaces it, even
// where the folder would let it. (Root reads every file, so the reading is
// done by an ordinary user in a child process.)
TEST_F(ConfigFileTest, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
  namespace fs = std::filesystem;
  const std::string bytes = TwinBytes({"[s]", "k=mine"});
  WriteUserFile("saved.cfge", bytes);
  const fs::path file = fs::path(user_) / "saved.cfge";
  fs::permissions(file, fs::perms::owner_write);
  // The way to the folder open to that user, and the folder writable by it.
  std::vector<std::pair<fs::path, fs::perms>> opened;
  for (fs::path p = fs::path(user_).parent_path(); p.has_relative_path() && p != TestHome().parent_path();
       p = p.parent_path()) {
    opened.emplace_back(p, fs::status(p).permissions());
    fs::permissions(p, fs::perms::others_exec | fs::perms::others_write, fs::perm_options::add);
  }
  // What the child reads, writes and says, as its exit status and a line.
  auto readAndWrite = [] {
    if (!testsupport::BecomeOrdinaryUser()) std::_Exit(2);
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    bool unreadable = false, flushed = true;
    WString value;
    {
      ConfigFile cfg(u"saved.cfg", ConfigFile::Options().Quiet().PlayersOwn());
      value = cfg.Value(u"s", u"k", u"-").GetText();
      unreadable = cfg.IsUnreadable();
      cfg.Write(u"s", u"k", u"changed");
      flushed = cfg.Flush();
    }
    Debug::SetErrorSink(nullptr);
    int said = 0;
    for (const std::string& line : errors) {
      if (line.find("saved.cfg could not be read (Permission denied); the defaults are used, "
                    "and it is not written over") != std::string::npos)
        said |= 1;
      if (line.find("saved.cfg is not written: it is there but could not be read") !=
          std::string::npos)
        said |= 2;
    }
    std::fprintf(stderr, "value %s unreadable %d flushed %d said %d\n", U8(value).c_str(),
                 unreadable, flushed, said);
    std::_Exit(value == u"-" && unreadable && !flushed && said == 3 ? 0 : 1);
  };
  EXPECT_EXIT(readAndWrite(),
      ::testing::ExitedWithCode(0), "value - unreadable 1 flushed 0 said 3");
  for (const auto& [path, perms] : opened) fs::permissions(path, perms);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(bytes, ReadAt(file));
}

}  // namespace
