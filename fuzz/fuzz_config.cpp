// Fuzz target of the configuration reader: lookups, typed readers, macros, writes and the write-back round trip, plain and enciphered.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Rand15.h"
#include "framework/core/StringUtils.h"

namespace {

using Snapshot = std::map<WString, WString>;

// Every stored key of the file with its looked-up value (macros expanded with
// the same random numbers each time).
Snapshot Take(ConfigFile& cfg) {
  Snapshot out;
  std::set<WString> sections;
  for (const WString& s : cfg.GetSectionsThatStartWith(WString())) sections.insert(s);
  for (const WString& s : sections) {
    for (const WString& k : cfg.GetKeysInSection(s)) {
      rand15::Seed(7);
      out[s + u"/" + k] = cfg.Find(s, k).GetText();
    }
  }
  return out;
}

// The text with every unit outside printable ASCII as \\uXXXX.
std::string Show(const WString& text) {
  std::string out;
  char buf[8];
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\\') {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

void Report(const Snapshot& a, const Snapshot& b) {
  for (const auto& kv : a) {
    auto it = b.find(kv.first);
    if (it == b.end()) {
      std::fprintf(stderr, "lost: %s\n", Show(kv.first).c_str());
    } else if (it->second != kv.second) {
      std::fprintf(stderr, "changed: %s: '%s' -> '%s'\n", Show(kv.first).c_str(),
                   Show(kv.second).c_str(), Show(it->second).c_str());
    }
  }
  for (const auto& kv : b) {
    if (!a.count(kv.first)) std::fprintf(stderr, "added: %s\n", Show(kv.first).c_str());
  }
}

void Lookups(ConfigFile& cfg, FuzzedDataProvider& in) {
  for (int i = 0; i < 4 && in.remaining_bytes() > 0; ++i) {
    WString section = fuzz::ConsumeText(in, 16);
    WString key = fuzz::ConsumeText(in, 16);
    cfg.Find(section, key);
    cfg.Value(section, key, ConfigFile::kNoDefault).ToInt();
    cfg.Value(section, key, 128).ToDouble();
    cfg.ValueAsPoint(section, key, FrPoint(1, 2));
    cfg.ValueAsDimension(section, key, Dimension(3, 4));
    cfg.ValueAsColor(section, key, Color(5, 6, 7, 8));
    cfg.ValueExists(section, key);
    cfg.GetKeysInSection(section);
    cfg.GetSectionsThatStartWith(section);
  }
  ConfigFile::GetString(fuzz::ConsumeText(in, 16));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("config");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const bool cipher = in.ConsumeBool();
  const bool globals = in.ConsumeBool();
  const bool strings = globals && in.ConsumeBool();
  const bool keepLines = in.ConsumeBool();
  fuzz::ClearUser();
  ConfigFile::TurnEncryption(cipher);
  ConfigFile::DeleteGlobalConfigs();
  ConfigFile::_fastFailure = false;
  std::filesystem::remove(fuzz::Program() / "cfg" / "globals.cfg");
  std::filesystem::remove(fuzz::Program() / "cfg" / "strings.cfg");
  std::filesystem::remove(fuzz::Program() / "cfg" / "globals.cfge");
  std::filesystem::remove(fuzz::Program() / "cfg" / "strings.cfge");
  if (globals) fuzz::PutProgramFile("cfg/globals.cfg", in.ConsumeRandomLengthString(256));
  if (strings) fuzz::PutProgramFile("cfg/strings.cfg", in.ConsumeRandomLengthString(256));
  if (globals) ConfigFile::LoadGlobals();
  fuzz::PutProgramFile("cfg/f.cfg", in.ConsumeRandomLengthString(4096));

  // Read as it comes, with the lines without "=" kept when asked.
  {
    ConfigFile any(u"cfg/f.cfg", ConfigFile::Options().Quiet().KeepLinesWithoutEquals(keepLines));
    any.AllowFlushes(false);
    Lookups(any, in);
  }
  fuzz::ClearUser();

  // The enciphered twin reads as the plain file does. Where the plain file
  // holds a line that is no section, comment or setting, the twin stops
  // there (a deciphered line that reads as nothing may have shifted every
  // later line), so it holds only keys of the plain file (the values may
  // differ where a later line of the plain file set a key again).
  std::unique_ptr<ConfigFile> cfg(new ConfigFile(u"cfg/f.cfg", ConfigFile::Options().Quiet()));
  if (cipher) {
    ConfigFile plain(u"cfg/f.cfg", ConfigFile::Options().Plain().Quiet());
    const Snapshot plainKeys = Take(plain), twinKeys = Take(*cfg);
    bool same = plainKeys == twinKeys;
    if (!same && plain.IsDamaged()) {
      same = true;
      for (const auto& kv : twinKeys) same = same && plainKeys.count(kv.first) > 0;
    }
    if (!same) {
      Report(plainKeys, twinKeys);
      fuzz::Check(false, "the enciphered twin reads differently from its plain file");
    }
  }

  // Changes: what Write takes must read back; what it refuses is what the
  // format cannot carry.
  while (in.remaining_bytes() > 0) {
    const int op = in.ConsumeIntegralInRange(0, 7);
    WString section = fuzz::ConsumeText(in, 12);
    WString key = fuzz::ConsumeText(in, 12);
    if (op == 6) {
      cfg->DeleteKey(section, key);
      continue;
    }
    if (op == 7) {
      cfg->DeleteSection(section);
      continue;
    }
    WString value = fuzz::ConsumeText(in, 24);
    // Trailing blanks of keys go while the global configuration is loaded,
    // blanks around values while the strings configuration is: the reader's
    // documented trimming, not a fault of the writer.
    if (globals && !key.empty() && key.back() == u' ') continue;
    if (strings && (value != StringUtils::Trim(value))) continue;
    bool taken = false;
    switch (op) {
      case 0: taken = cfg->Write(section, key, value); break;
      case 1: taken = cfg->Write(section, key, static_cast<int>(value.size()) - 7); break;
      case 2: taken = cfg->Write(section, key, static_cast<float>(value.size()) / 3.0f); break;
      case 3: taken = cfg->Write(section, key, FrPoint(-3, static_cast<int>(value.size()))); break;
      case 4: taken = cfg->Write(section, key, Dimension(640, 480)); break;
      default: taken = cfg->Write(section, key, Color(1, 2, 3, 4)); break;
    }
    const WString stored = op == 0 ? value : WString(u"0");
    fuzz::Check(taken == (ConfigFile::CannotCarry(section, key, stored) == nullptr),
                "Write takes exactly what the format can carry");
  }
  const Snapshot before = Take(*cfg);
  fuzz::Check(cfg->Flush(), "Flush of a writable file succeeds");
  cfg.reset();
  ConfigFile again(u"cfg/f.cfg", ConfigFile::Options().Quiet());
  const Snapshot after = Take(again);
  if (before != after) {
    Report(before, after);
    fuzz::Check(false, "the written file reads back with the same values");
  }
  return 0;
}
