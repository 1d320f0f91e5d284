// Reading, lookups, macros and write-back of configuration files.
#include "framework/core/ConfigFile.h"

#include "framework/core/ConfigFileHooks.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/ConfigCipher.h"
#include "framework/core/File.h"
#include "framework/core/Format.h"
#include "framework/core/InputFile.h"
#include "framework/core/Rand15.h"
#include "framework/core/StringUtils.h"
#include "framework/core/TextEncoding.h"
#include "platform/FileSystem.h"

const WString ConfigFile::kDoesNotExist = u"DoesNotExist";
const WString ConfigFile::kNoDefault = u"NoDefault";

bool ConfigFile::_fastFailure = false;
ConfigFile* ConfigFile::_globalCfg = nullptr;
ConfigFile* ConfigFile::_stringsCfg = nullptr;
ConfigFile* ConfigFile::_oldStringsCfg = nullptr;
bool ConfigFile::_disableCfgBackupGeneration = true;
int ConfigFile::_cfgRestoreFromBackupIfSmallerThan = 8;

namespace {

bool g_encryption = true;

// Macro expansion is bounded: lookups nest at most kMaxDepth deep (defines
// that refer to each other, parents that name each other), and one top-level
// lookup performs at most kMacroBudget substitutions in all. Past either
// bound the text is returned as it stands.
constexpr int kMaxDepth = 24;
constexpr int kMacroBudget = 512;
thread_local int t_depth = 0;
thread_local int t_budget = 0;

struct DepthGuard {
  DepthGuard() {
    if (t_depth == 0) t_budget = kMacroBudget;
    ++t_depth;
  }
  ~DepthGuard() { --t_depth; }
  bool TooDeep() const { return t_depth > kMaxDepth; }
};

bool TakeBudget() {
  if (t_budget <= 0) return false;
  --t_budget;
  return true;
}

// The C library's atoi on the low bytes of the text, saturated at the int
// limits instead of overflowing.
int AtoiW(const WString& text, size_t from = 0, size_t to = WString::npos) {
  if (to > text.size()) to = text.size();
  size_t i = from;
  auto isSpace = [](char16_t c) { return c == u' ' || (c >= 9 && c <= 13); };
  while (i < to && isSpace(static_cast<char16_t>(text[i] & 0xFF))) ++i;
  bool negative = false;
  if (i < to && ((text[i] & 0xFF) == '+' || (text[i] & 0xFF) == '-')) {
    negative = (text[i] & 0xFF) == '-';
    ++i;
  }
  int64_t v = 0;
  for (; i < to; ++i) {
    int c = text[i] & 0xFF;
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return static_cast<int>(v);
}

double AtofW(const WString& text) { return MultiType(text).ToDouble(); }

// Reads a text file whole by the reading rule, without the scrambler.
bool ReadLines(const WString& name, std::vector<WString>* lines, int* encoding) {
  InputFile in(name, kEncryptionNone, kModeText);
  if (!in.Open()) return false;
  *encoding = in.GetEncoding();
  WString line;
  while (in.ReadLine(line)) lines->push_back(line);
  return true;
}

void AppendUtf8(std::vector<uint8_t>* out, char16_t u) {
  if (u < 0x80) {
    out->push_back(static_cast<uint8_t>(u));
  } else if (u < 0x800) {
    out->push_back(static_cast<uint8_t>(0xC0 | (u >> 6)));
    out->push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
  } else {
    out->push_back(static_cast<uint8_t>(0xE0 | (u >> 12)));
    out->push_back(static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
  }
}

// The bytes of a text in one of the three encodings, with its byte-order
// mark (surrogate halves are encoded one by one, as the reader decodes them).
std::vector<uint8_t> EncodeText(const WString& text, int encoding) {
  std::vector<uint8_t> out;
  if (encoding == kEncodingUcs2) {
    out.reserve(text.size() * 2 + 2);
    out.push_back(0xFF);
    out.push_back(0xFE);
    for (char16_t u : text) {
      out.push_back(static_cast<uint8_t>(u & 0xFF));
      out.push_back(static_cast<uint8_t>(u >> 8));
    }
  } else if (encoding == kEncodingUtf8) {
    out.reserve(text.size() + 3);
    out.push_back(0xEF);
    out.push_back(0xBB);
    out.push_back(0xBF);
    for (char16_t u : text) AppendUtf8(&out, u);
  } else {
    out.reserve(text.size());
    for (char16_t u : text) out.push_back(static_cast<uint8_t>(u & 0xFF));
  }
  return out;
}

// Whether 8-bit text reads back as written: every unit fits a byte, and the
// bytes do not begin like a byte-order mark (which a reader would take for
// one).
bool FitsAnsi(const WString& text) {
  for (char16_t u : text) {
    if (u > 0xFF) return false;
  }
  if (text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE) return false;
  if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF) return false;
  return true;
}

// The system's reason for the errno of a failed write or read.
WString Reason(int error) {
  return error != 0 ? wstr::FromUtf8(std::strerror(error)) : WString(u"the name was refused");
}

// Writes the text by the writing rule. 8-bit text that would not read back
// is written in UTF-8 with its mark instead. False with errno saying why.
bool WriteText(const WString& name, const WString& text, int encoding) {
  if ((encoding != kEncodingUcs2 && encoding != kEncodingUtf8) && !FitsAnsi(text)) {
    encoding = kEncodingUtf8;
  }
  std::vector<uint8_t> bytes = EncodeText(text, encoding);
  return File::ReplaceFile(name, bytes.data(), bytes.size());
}

// A control character other than tab.
bool HoldsControlCharacter(const WString& text) {
  for (char16_t c : text) {
    if (c < 0x20 && c != u'\t') return true;
  }
  return false;
}

// The number (from 0) of the last line of the text read when the file does
// not end in a line feed (a carriage return at its end counts as none); -1
// when the text is empty or ends in one.
int UnendedLine(const InputFile& in) {
  const uint8_t* data = in.GetData();
  const int size = in.GetDataSize();
  if (data == nullptr || size <= 0 || in.EndsInLineFeed()) return -1;
  int feeds = 0;
  if (in.GetEncoding() == kEncodingUcs2) {
    for (int i = 0; i + 1 < size; i += 2) feeds += data[i] == '\n' && data[i + 1] == 0;
    return feeds;
  }
  for (int i = 0; i < size; ++i) feeds += data[i] == '\n';
  return feeds;
}

enum class EncryptResult { kOk, kNoPlainFile, kWriteFailed };

EncryptResult EncryptFile(const WString& plainName, const WString& twinName) {
  std::vector<WString> lines;
  int encoding = 0;
  if (!ReadLines(plainName, &lines, &encoding)) return EncryptResult::kNoPlainFile;
  WString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += configcipher::EncryptLine(lines[i], static_cast<int>(i));
    text += u"\r\n";
  }
  return WriteText(twinName, text, encoding) ? EncryptResult::kOk : EncryptResult::kWriteFailed;
}

}  // namespace

// --- construction -------------------------------------------------------------------

ConfigFile::ConfigFile(const WString& fileName, const Options& options) : Debug(fileName) {
  Construct(fileName, nullptr, options);
}

ConfigFile::ConfigFile(const WString& fileName, ConfigFile* parent, const Options& options)
    : Debug(fileName) {
  Construct(fileName, parent, options);
}

ConfigFile::~ConfigFile() {
  // The prepared sounds go first: they must not be played by name any more.
  configfilehooks::ReleaseSounds(*this);
  Flush();
}

bool ConfigFile::IsCipherActive() const { return g_encryption && !plain_; }

void ConfigFile::Construct(const WString& fileName, ConfigFile* parent, const Options& options) {
  SetName(fileName);
  flushesAllowed_ = true;
  reportMissing_ = _fastFailure;
  kind_ = u"Config File";
  yield_ = options.yield;
  plain_ = options.plain;
  fileName_ = fileName;
  parent_ = parent;
  changed_ = false;
  encoding_ = 0;

  bool decipher = IsCipherActive();
  // What is read, placed once by the reading rule: the twin is there when it
  // is a file in the per-user data folder or, by its relative name, in the
  // program folder. The same placement says where the file came from.
  FileLocation source;
  if (decipher) {
    const WString twin = fileName + u"e";
    source = File::Place(twin, File::kForReading);
    if (options.playersOwn && NotAFile(source)) return;
    if (!source.exists) {
      if (options.twinRequired) {
        ++errors_;
        if (!options.quiet)
          DebugVar2(LogError, u"%se: not found (%s is read from it alone); the defaults are used",
                    fileName, fileName);
        return;
      }
      if (GetVerbose()) DebugVar2(LogInfo, u"%s: not found; it is made from %s", twin, fileName);
      switch (EncryptFile(fileName, twin)) {
        case EncryptResult::kOk:
          source = File::Place(twin, File::kForReading);  // the twin just written
          break;
        case EncryptResult::kNoPlainFile:
          if (!options.quiet)
            DebugVar2(LogError, u"%s: not found; the defaults are used", fileName);
          ++errors_;
          return;
        case EncryptResult::kWriteFailed: {
          // The plain file is there but its twin cannot be written: read the
          // plain file rather than leave the configuration empty. The reason
          // is taken before the twin's place is looked up for the message.
          const int error = errno;
          DebugVar2(LogError, u"%S could not be written (%s); %s is read instead",
                    File::UserPath(twin), Reason(error), fileName);
          decipher = false;
          break;
        }
      }
    }
    if (decipher && GetVerbose()) DebugVar2(LogInfo, u"%s: read from %s", fileName, twin);
  }
  if (!decipher) {
    source = File::Place(fileName, File::kForReading);
    if (options.playersOwn && NotAFile(source)) return;
  }

  Reading reading = ReadSource(source, decipher, options.keepLinesWithoutEquals);
  // A per-user copy of a program folder's file that does not read back
  // must not hide the program folder's sound file.
  if (!options.playersOwn && source.folder == FileLocation::kUserFolder && !reading.Sound())
    ReadProgramFolderInstead(source, decipher, options.twinRequired, options.keepLinesWithoutEquals,
                             &reading);
  unreadable_ = source.exists && !reading.opened;
  Report(reading, options.quiet);
  if (reading.opened) HandleSounds(yield_);
}

bool ConfigFile::NotAFile(const FileLocation& source) {
  if (source.userCopyNotAFile == 0) return false;
  // What it holds is unknown: said like a file that does not open (also
  // when quiet), and never written over.
  unreadable_ = true;
  ++errors_;
  DebugVar2(LogError,
            u"%S could not be read (%s); the defaults are used, and it is not written over",
            File::UserPath(source.name), Reason(source.userCopyNotAFile));
  return true;
}

ConfigFile::Reading ConfigFile::ReadSource(const FileLocation& source, bool decipher,
                                           bool keepLines) {
  Reading r;
  // Read, deciphered and parsed line by line, each in storage kept for the
  // next. A twin's line ends are read as they stand: every one is CR LF.
  InputFile in(source, kEncryptionNone, decipher ? kModeBinary : kModeText);
  errno = 0;
  if (!in.Open()) {
    r.openError = errno;
    return r;
  }
  r.opened = true;
  encoding_ = in.GetEncoding();
  readPath_ = source.path;
  fromUser_ = source.folder == FileLocation::kUserFolder;
  r.empty = in.GetData() == nullptr || in.GetDataSize() <= 0;
  // Room for an entry a line and for the text, so that neither the table
  // nor the pool is rebuilt as it fills (bounded: a larger file grows them).
  if (const uint8_t* data = in.GetData()) {
    const size_t bytes = static_cast<size_t>(in.GetDataSize());
    size_t lines = 1;
    const uint8_t* const end = data + bytes;
    for (const uint8_t* at = data;
         (at = static_cast<const uint8_t*>(std::memchr(at, '\n', static_cast<size_t>(end - at))));
         ++at) {
      ++lines;
    }
    const size_t units = encoding_ == kEncodingUcs2 ? bytes / 2 : bytes;
    constexpr size_t kMostReserved = size_t{1} << 20;
    values_.Reserve(std::min(lines, kMostReserved), std::min(units + units / 4, 16 * kMostReserved));
  }
  // A twin ends every line with a line feed: without one at the end the file
  // was cut short, and its last line, cut too, is left out.
  // A plain file, which may have been written by hand, keeps such a line,
  // but its missing line end is reported all the same.
  const int unended = UnendedLine(in);
  if (decipher) {
    r.cutLine = unended;
  } else {
    r.unendedLine = unended;
  }
  ParseLines(in, decipher, keepLines, &r);
  return r;
}

void ConfigFile::ParseLines(InputFile& in, bool decipher, bool keepLines, Reading* reading) {
  Reading& r = *reading;
  WString section, line, deciphered;
  // Every line of a twin ends in CR LF. A line whose CR LF does not hold
  // (none before its LF, or a CR inside it) made or lost a line end, which
  // shifts the cipher of every line after it; a line that deciphers to no
  // section, comment or setting may have lost its header, which leaves the
  // keys after it in no known section: each is damaged with every line
  // after it, and nothing more is read.
  bool lost = false;
  for (int i = 0; in.ReadLine(line); ++i) {
    if (i == r.cutLine) break;
    if (lost) {
      ++r.damaged;
      continue;
    }
    const WString* text = &line;
    bool intact = true;
    if (decipher) {
      const bool ended = !line.empty() && line.back() == u'\r';
      if (ended) line.pop_back();
      lost = !ended || line.find(u'\r') != WString::npos;
      intact = !lost && configcipher::DecryptLine(line, i, &deciphered);
      text = &deciphered;
    }
    // No file this class writes holds a control character but tab
    // (CannotCarry): such a line, like one the cipher never writes, is
    // damaged. The same pass looks for a comment's "#".
    uint16_t control = 0, comment = 0;  // 16 bits, so that the loop runs on 16-bit lanes
    for (char16_t c : *text) {
      control |= static_cast<uint16_t>(c < 0x20) & static_cast<uint16_t>(c != u'\t');
      comment |= static_cast<uint16_t>(c == u'#');
    }
    std::u16string_view content(*text);
    if (comment != 0) content = content.substr(0, content.find(u'#'));
    const Parsed parsed = !intact || control != 0
                              ? Parsed::kNoSetting
                              : ParseLine(content, &section, keepLines, decipher);
    if (parsed == Parsed::kNoSetting) {
      if (r.damaged++ == 0) r.firstDamaged = i + 1;
      lost = lost || (intact && control == 0);
    } else if (parsed == Parsed::kRefused) {
      if (r.refused++ == 0) r.firstRefused = i + 1;
    } else if (parsed == Parsed::kRepeated && r.firstRepeated == 0) {
      r.firstRepeated = i + 1;
    }
  }
}

bool ConfigFile::ReadProgramFolderInstead(const FileLocation& copy, bool decipher,
                                          bool twinRequired, bool keepLines, Reading* reading) {
  // The program folder's twin, or the plain file the copy was made from
  // (which a file read from its twin alone has not).
  const WString twin = fileName_ + u"e";
  FileLocation own = File::Place(decipher ? twin : fileName_, File::kInProgramFolder);
  bool ownDeciphered = decipher;
  if (decipher && !own.exists && !twinRequired) {
    own = File::Place(fileName_, File::kInProgramFolder);
    ownDeciphered = false;
  }
  if (!own.exists) return false;

  // The copy's reading is put aside until the program folder's proves sound.
  ConfigTable copyValues = std::move(values_);
  values_ = ConfigTable();
  const int copyEncoding = encoding_, copyBadLines = badLines_;
  const std::string copyPath = readPath_;
  const bool copyFromUser = fromUser_;
  badLines_ = 0;
  const Reading ownReading = ReadSource(own, ownDeciphered, keepLines);
  if (!ownReading.Sound()) {
    values_ = std::move(copyValues);
    encoding_ = copyEncoding;
    badLines_ = copyBadLines;
    readPath_ = copyPath;
    fromUser_ = copyFromUser;
    return false;
  }

  WString why;
  if (!reading->opened) {
    why = u" (it does not open)";
  } else if (reading->cutLine >= 0) {
    why = Format(u" (it was cut short in line %d)", reading->cutLine + 1);
  } else if (reading->damaged > 0) {
    why =
        Format(u" (%d lines from line %d on are damaged)", reading->damaged, reading->firstDamaged);
  } else if (reading->unendedLine >= 0) {
    why = Format(u" (it was cut short: its last line, %d, has no line end)",
                 reading->unendedLine + 1);
  }
  const WString outcome = Format(u"the game folder's %s is read instead", own.name);
  if (!KeepCopyOf(copy.path, true, u"does not read back" + why, outcome)) {
    // Its bytes could not be kept: nothing may write over it.
    flushesAllowed_ = false;
  } else if (!platform::fs::IsLink(copy.path)) {
    // Kept: the copy no longer stands in the way. A twin made from the
    // plain file is made again; any other copy goes, so that the program
    // folder's file is read from now on.
    if (decipher && !ownDeciphered) {
      EncryptFile(wstr::FromUtf8(own.path), twin);
    } else {
      File::Delete(copy.name);
    }
  }
  *reading = ownReading;
  return true;
}

void ConfigFile::Report(const Reading& r, bool quiet) {
  const WString& fileName = fileName_;
  if (!r.opened) {
    ++errors_;
    if (unreadable_) {
      // Said also when quiet: the file is there, and its bytes are kept.
      DebugVar2(LogError,
                u"%s could not be read (%s); the defaults are used, and it is not written over",
                fileName, Reason(r.openError));
    } else if (!quiet) {
      DebugVar2(LogError, u"%s: not found; the defaults are used", fileName);
    }
    return;
  }
  firstRepeatedLine_ = r.firstRepeated;
  if (r.cutLine >= 0) {
    ++errors_;
    firstDamagedLine_ = r.cutLine + 1;
    DebugVar2(LogError, u"%s was cut short: its last line (%d) has no line end and is left out",
              fileName, r.cutLine + 1);
  } else if (r.unendedLine >= 0) {
    unended_ = true;
    DebugVar2(LogError, u"%s may have been cut short: its last line (%d) has no line end", fileName,
              r.unendedLine + 1);
  }
  if (r.refused > 0) {
    ++errors_;
    DebugVar2(LogError, u"%s is too large: %d lines from line %d on are left out", fileName,
              r.refused, r.firstRefused);
  }
  if (r.damaged > 0) {
    ++errors_;
    if (firstDamagedLine_ == 0 || r.firstDamaged < firstDamagedLine_)
      firstDamagedLine_ = r.firstDamaged;
    DebugVar2(LogError, u"%s is damaged: %d lines from line %d on are left out", fileName,
              r.damaged, r.firstDamaged);
  }
}

ConfigFile::Parsed ConfigFile::ParseLine(std::u16string_view line, WString* section, bool keepLines,
                                         bool strict) {
  if (line.empty() || line[0] == u';') return Parsed::kRead;
  if (line[0] == u'[') {
    const size_t close = line.find(u']', 1);
    if (strict && close == std::u16string_view::npos) return Parsed::kNoSetting;
    section->assign(line.substr(1, close == std::u16string_view::npos ? close : close - 1));
    return Parsed::kRead;
  }
  const size_t eq = line.find(u'=');
  std::u16string_view key = line, value = line;
  if (eq == std::u16string_view::npos && !keepLines) {
    if (StringUtils::TrimView(line).empty()) return Parsed::kRead;
    if (strict) return Parsed::kNoSetting;
    ++badLines_;
    if (GetVerbose())
      DebugVar2(LogError, u"%s: the line \"%s\" has no \"=\"; it is skipped", fileName_,
                WString(line));
    return Parsed::kRead;
  }
  if (eq != std::u16string_view::npos) {
    size_t keyLength = eq;
    if (_globalCfg) {
      while (keyLength > 0 && line[keyLength - 1] == u' ') --keyLength;
    }
    key = line.substr(0, keyLength);
    value = line.substr(eq + 1);
    if (_stringsCfg && !IsStringsConfig()) value = StringUtils::TrimView(value);
  }
  const size_t entries = values_.Size();
  if (!values_.Set(*section, key, value)) return Parsed::kRefused;
  return values_.Size() == entries ? Parsed::kRepeated : Parsed::kRead;
}

void ConfigFile::HandleSounds(bool yield) { configfilehooks::PrepareSounds(*this, yield); }

// --- lookups ------------------------------------------------------------------------

bool ConfigFile::IsStringsConfig() const {
  return (_stringsCfg && this == _stringsCfg) || (_oldStringsCfg && this == _oldStringsCfg);
}


MultiType ConfigFile::Find(const WString& section, const WString& key) {
  DepthGuard guard;
  if (guard.TooDeep()) return MultiType(kDoesNotExist);
  std::u16string_view v;
  if (IsStringsConfig()) {
    if (GetVerbose()) DebugVar2(LogAlways, u"Looking for Strings %s, %s", section, key);
    return MultiType(Stored(section, key, &v) ? WString(v) : kDoesNotExist);
  }
  bool found = Stored(section, key, &v);
  if (!found && _globalCfg) found = Stored(u"globals", key, &v);
  if (!found) {
    if (parent_ && parent_ != this) return parent_->Find(section, key);
    if (_globalCfg && _globalCfg != this) return _globalCfg->Find(section, key);
    v = kDoesNotExist;
  }
  return MultiType(Expand(v));
}

WString ConfigFile::Expand(std::u16string_view input) {
  // Each macro begins with one of these; a text with none stays as it is.
  // (16-bit flags and no early exit, so that the loop runs on 16-bit lanes.)
  // ("<" and ">" differ only in the bit of 2.)
  uint16_t macro = 0;
  for (char16_t c : input) {
    macro |= static_cast<uint16_t>(c == u'(') | static_cast<uint16_t>(c == u'[') |
             static_cast<uint16_t>((c | 2) == u'>');
  }
  WString value(input);
  if (macro == 0) return value;
  // The text macro: "(id)" at the start of a value without "=", or right
  // after the value's first "=".
  if (_stringsCfg) {
    size_t eq = value.find(u'=');
    size_t open = value.find(u'(');
    if (open != WString::npos &&
        ((eq == WString::npos && open == 0) || (eq != WString::npos && open == eq + 1))) {
      size_t close = value.find(u')', open + 1);
      WString id = value.substr(open + 1, close == WString::npos ? WString::npos : close - open - 1);
      return _stringsCfg->Value(u"text", id, kNoDefault);
    }
  }
  if (_globalCfg) {
    // Defines "<name>", then random numbers "[lo,hi]".
    for (;;) {
      size_t lt = value.find(u'<');
      if (lt == WString::npos) break;
      size_t gt = value.find(u'>', lt + 1);
      if (gt == WString::npos || !TakeBudget()) break;  // unclosed: left as it is
      WString name = value.substr(lt + 1, gt - lt - 1);
      value.replace(lt, gt - lt + 1, DefinedValue(name));
    }
    for (;;) {
      size_t lb = value.find(u'[');
      if (lb == WString::npos) break;
      size_t rb = value.find(u']', lb + 1);
      if (rb == WString::npos || !TakeBudget()) break;
      WString number = RandomNumber(value.substr(lb + 1));
      value.replace(lb, rb - lb + 1, number);
    }
  } else {
    // The earlier form: ">>name" and "[[lo/hi]]".
    for (;;) {
      size_t pos = value.find(u">>");
      if (pos == WString::npos || !TakeBudget()) break;
      size_t end = pos + 2;
      while (end < value.size()) {
        char16_t c = value[end];
        bool word = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                    (c >= u'0' && c <= u'9') || c == u'_';
        if (!word) break;
        ++end;
      }
      WString name = value.substr(pos + 2, end - pos - 2);
      value.replace(pos, end - pos, DefinedValue(name));
    }
    for (;;) {
      size_t lb = value.find(u"[[");
      if (lb == WString::npos) break;
      size_t rb = value.find(u"]]", lb + 2);
      if (rb == WString::npos || !TakeBudget()) break;
      WString number = RandomNumber(value.substr(lb + 2));
      value.replace(lb, rb - lb + 2, number);
    }
  }
  return value;
}

WString ConfigFile::DefinedValue(const WString& name) {
  MultiType v = Value(u"Defines", name, -92573.0);
  if (GetVerbose() && v.GetText() == Format(u"%f", -92573.0)) {
    DebugVar2(LogInfo, u"Defined Value: %s was not found in ConfigFile: %s", name, fileName_);
  }
  return v.GetText();
}

WString ConfigFile::RandomNumber(const WString& text) {
  const char16_t sep = _globalCfg ? u',' : u'/';
  size_t s = text.find(sep);
  size_t close = text.find(u']', s == WString::npos ? 0 : s + 1);
  WString lo, hi;
  if (s == WString::npos) {
    lo = text.substr(0, close);
  } else {
    lo = text.substr(0, s);
    hi = text.substr(s + 1, close == WString::npos ? WString::npos : close - s - 1);
  }
  const int r = rand15::Next();
  if (lo.find(u'.') == WString::npos && hi.find(u'.') == WString::npos) {
    int64_t a = AtoiW(lo), b = AtoiW(hi);
    int64_t mn = a < b ? a : b, mx = a < b ? b : a;
    // In 64 bits: the range of two int bounds times 32767 does not fit 32.
    int64_t result = mn + (static_cast<int64_t>(r) * (mx - mn + 1)) / 32768;
    return wstr::FromAscii(std::to_string(result).c_str());
  }
  float a = static_cast<float>(AtofW(lo)), b = static_cast<float>(AtofW(hi));
  float mn = a < b ? a : b, mx = a < b ? b : a;
  float result = mn + (static_cast<float>(r) / 32767.0f) * (mx - mn + 0.000001f);
  return MultiType(static_cast<double>(result)).GetText();
}

MultiType ConfigFile::Value(const WString& section, const WString& key, const WString& def) {
  MultiType v = Find(section, key);
  if (v.GetText() != kDoesNotExist) return v;
  if (def == kNoDefault) {
    if (_fastFailure && reportMissing_) {
      DebugVar2(LogError, u"%s: no value for [%s]%s; 0 is used", fileName_, section, key);
    }
    return MultiType(u"0");
  }
  return MultiType(def);
}

MultiType ConfigFile::Value(const WString& section, const WString& key, const char16_t* def) {
  return Value(section, key, WString(def ? def : u""));
}

MultiType ConfigFile::Value(const WString& section, const WString& key, double def) {
  // A number default is never "NoDefault"; it is written out only when used.
  MultiType v = Find(section, key);
  if (v.GetText() != kDoesNotExist) return v;
  return MultiType(Format(u"%f", def));
}

FrPoint ConfigFile::ValueAsPoint(const WString& section, const WString& key, const FrPoint& def) {
  WString v = Find(section, key).GetText();
  if (v == kDoesNotExist) return def;
  size_t comma = v.find(u',');
  if (comma == WString::npos || v.find(u',', comma + 1) != WString::npos) {
    ++errors_;
    if (GetVerbose()) {
      DebugVar2(LogInfo, u"%s: [%s]%s \"%s\" is no point (x,y); the default is used", fileName_,
                section, key, v);
    }
    return def;
  }
  return FrPoint(AtoiW(v, 0, comma), AtoiW(v, comma + 1));
}

Dimension ConfigFile::ValueAsDimension(const WString& section, const WString& key,
                                       const Dimension& def) {
  FrPoint p = ValueAsPoint(section, key, FrPoint(def.width, def.height));
  return Dimension(p.x, p.y);
}

Color ConfigFile::ValueAsColor(const WString& section, const WString& key, const Color& def) {
  WString v = Find(section, key).GetText();
  if (v == kDoesNotExist) return def;
  size_t c1 = v.find(u',');
  size_t c2 = c1 == WString::npos ? c1 : v.find(u',', c1 + 1);
  if (c2 == WString::npos) {
    ++errors_;
    if (GetVerbose()) {
      DebugVar2(LogInfo, u"%s: [%s]%s \"%s\" is no colour (r,g,b); the default is used", fileName_,
                section, key, v);
    }
    return def;
  }
  int r = AtoiW(v, 0, c1), g = AtoiW(v, c1 + 1, c2), b = AtoiW(v, c2 + 1);
  bool inRange = r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255;
  return Color(static_cast<Uint8>(r & 0xFF), static_cast<Uint8>(g & 0xFF),
               static_cast<Uint8>(b & 0xFF), inRange ? 255 : 0);
}

bool ConfigFile::ValueExists(const WString& section, const WString& key) {
  std::u16string_view v;
  return Stored(section, key, &v);
}

std::list<WString> ConfigFile::GetKeysInSection(const WString& section) {
  std::list<WString> keys;
  const WString prefix = section + u"/";
  for (const ConfigTable::Item& kv : values_.SortedStartingWith(prefix)) {
    keys.emplace_back(kv.key.substr(prefix.size()));
  }
  return keys;
}

std::list<WString> ConfigFile::GetSectionsThatStartWith(const WString& prefix) {
  std::list<WString> sections;
  // The keys of a section lie next to each other in key order.
  for (const ConfigTable::Item& kv : values_.SortedStartingWith(prefix)) {
    const std::u16string_view section = kv.key.substr(0, kv.key.find(u'/'));
    if (sections.empty() || sections.back() != section) sections.emplace_back(section);
  }
  return sections;
}

// --- changing and writing back ---------------------------------------------------------

bool ConfigFile::Write(const WString& section, const WString& key, int value) {
  return Write(section, key, Format(u"%d", value));
}

bool ConfigFile::Write(const WString& section, const WString& key, float value) {
  return Write(section, key, Format(u"%f", static_cast<double>(value)));
}

bool ConfigFile::Write(const WString& section, const WString& key, const FrPoint& value) {
  return Write(section, key, Format(u"%d,%d", value.x, value.y));
}

bool ConfigFile::Write(const WString& section, const WString& key, const Dimension& value) {
  return Write(section, key, Format(u"%d,%d", value.width, value.height));
}

bool ConfigFile::Write(const WString& section, const WString& key, const Color& value) {
  return Write(section, key,
               Format(u"%d,%d,%d", static_cast<int>(value.GetR()), static_cast<int>(value.GetG()),
                      static_cast<int>(value.GetB())));
}

const char16_t* ConfigFile::CannotCarry(const WString& section, const WString& key,
                                        const WString& value) {
  auto has = [](const WString& text, const char16_t* chars) {
    return text.find_first_of(chars) != WString::npos;
  };
  // A line break ends the line; "#" starts a comment wherever it stands.
  // The reader takes a line with any other control character but tab for
  // a damaged one.
  if (has(section, u"]#") || HoldsControlCharacter(section)) return u"section";
  if (has(key, u"=#") || HoldsControlCharacter(key) ||
      (!key.empty() && (key[0] == u';' || key[0] == u'[')))
    return u"key";
  if (has(value, u"#") || HoldsControlCharacter(value)) return u"value";
  return nullptr;
}

bool ConfigFile::Write(const WString& section, const WString& key, const WString& value) {
  if (const char16_t* part = CannotCarry(section, key, value)) {
    DebugVar2(LogError, u"Write refused in %s: the %s of [%s]%s cannot be stored in the file",
              fileName_, WString(part), section, key);
    return false;
  }
  if (!values_.Set(section, key, value)) {
    DebugVar2(LogError, u"Write refused in %s: [%s]%s does not fit in the configuration", fileName_,
              section, key);
    return false;
  }
  changed_ = true;
  return true;
}

void ConfigFile::DeleteKey(const WString& section, const WString& key) {
  values_.Erase(section, key);
  changed_ = true;
}

void ConfigFile::DeleteSection(const WString& section) {
  if (!values_.Empty()) changed_ = true;
  values_.EraseStartingWith(section + u"/");
}

namespace {

// For each stored key, in order, the "/" that ends its section: the first
// that leaves both the section and the key in a form the file carries. A
// section may itself hold "/", and what follows such a "/" ("a/=b" + "k")
// may not begin a key line. The reader and Write store only pairs with
// such a split.
std::vector<size_t> SectionEnds(const std::vector<ConfigTable::Item>& sorted) {
  std::vector<size_t> split;
  split.reserve(sorted.size());
  for (const ConfigTable::Item& kv : sorted) {
    size_t at = kv.key.find(u'/');
    for (size_t pos = at; pos != WString::npos; pos = kv.key.find(u'/', pos + 1)) {
      if (!ConfigFile::CannotCarry(WString(kv.key.substr(0, pos)), WString(kv.key.substr(pos + 1)),
                                   WString())) {
        at = pos;
        break;
      }
    }
    split.push_back(at);
  }
  return split;
}

WString EntryLine(std::u16string_view key, std::u16string_view value) {
  WString text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key.data(), key.size());
  text.push_back(u'=');
  text.append(value.data(), value.size());
  return text;
}

// The text of the whole file, each line ended by CR LF and enciphered by its
// number while cipher is on. The keys that stood before any header come
// first, without a header, whatever the other section names sort like; each
// header follows an empty line.
WString FileText(const ConfigTable& values, bool cipher) {
  WString text;
  int lineNumber = 0;
  auto line = [&](const WString& content) {
    text += cipher ? configcipher::EncryptLine(content, lineNumber) : content;
    text += u"\r\n";
    ++lineNumber;
  };
  const std::vector<ConfigTable::Item> sorted = values.SortedStartingWith(std::u16string_view());
  const std::vector<size_t> split = SectionEnds(sorted);
  size_t i = 0;
  for (const ConfigTable::Item& kv : sorted) {
    if (split[i++] == 0) line(EntryLine(kv.key.substr(1), kv.value));
  }
  bool haveSection = false;
  WString current;
  i = 0;
  for (const ConfigTable::Item& kv : sorted) {
    const size_t slash = split[i++];
    if (slash == 0) continue;
    const std::u16string_view section = kv.key.substr(0, slash);
    if (!haveSection || section != current) {
      haveSection = true;
      current = section;
      if (cipher) {
        line(WString());
      } else {
        text += u"\n";
        ++lineNumber;
      }
      line(u"[" + current + u"]");
    }
    line(EntryLine(kv.key.substr(slash + 1), kv.value));
  }
  return text;
}

}  // namespace

bool ConfigFile::Flush() {
  if (!changed_ || !flushesAllowed_) return true;
  if (unreadable_) {
    // What the file holds was never read: a write-back would replace it.
    if (!writeFailed_)
      DebugVar2(LogError, u"%s is not written: it is there but could not be read", fileName_);
    writeFailed_ = true;
    return false;
  }
  const bool cipher = IsCipherActive();
  const WString target = cipher ? fileName_ + u"e" : fileName_;
  const int encoding = encoding_ != 0 ? encoding_ : static_cast<int>(kEncodingAnsi);
  if (!WriteText(target, FileText(values_, cipher), encoding)) {
    const int error = errno;
    // Said once: a caller's retry and the destructor's write-back fail alike.
    if (!writeFailed_)
      DebugVar2(LogError, u"%S could not be written (%s); the changes stay unsaved",
                File::UserPath(target), Reason(error));
    writeFailed_ = true;
    return false;
  }
  writeFailed_ = false;
  changed_ = false;
  return true;
}

bool ConfigFile::KeepDamagedCopy(const WString& damage, const WString& outcome) {
  return KeepCopyOf(readPath_, fromUser_, damage, outcome);
}

bool ConfigFile::KeepCopyOf(const std::string& readPath, bool fromUser, const WString& damage,
                            const WString& outcome) {
  const WString path = wstr::FromUtf8(readPath);
  if (!fromUser) {
    DebugVar2(LogError, u"%s %s; %s", path, damage, outcome);
    return true;
  }
  if (platform::fs::IsLink(readPath)) {
    DebugVar2(LogError, u"%s %s (a link: what it points to is never written); %s", path, damage,
              outcome);
    return true;
  }
  if (platform::fs::FileSize(readPath) <= 0) {
    DebugVar2(LogError, u"%s %s (it is empty); %s", path, damage, outcome);
    return true;
  }
  const std::string kept = readPath + ".damaged";
  if (!platform::fs::CopyFile(readPath, kept)) {
    const int error = errno;
    DebugVar2(LogError, u"%s %s and could not be kept as %S (%s): it is not written over; %s", path,
              damage, kept, Reason(error), outcome);
    return false;
  }
  DebugVar2(LogError, u"%s %s: kept as %S; %s", path, damage, kept, outcome);
  return true;
}

// --- class-wide ----------------------------------------------------------------------

void ConfigFile::TurnEncryption(bool on) { g_encryption = on; }
bool ConfigFile::IsEncryptionOn() { return g_encryption; }

WString ConfigFile::EncryptLine(const WString& line, int lineNumber) {
  return configcipher::EncryptLine(line, lineNumber);
}

WString ConfigFile::DecryptLine(const WString& line, int lineNumber) {
  return configcipher::DecryptLine(line, lineNumber);
}

bool ConfigFile::Encrypt(const WString& plainName, const WString& twinName) {
  return EncryptFile(plainName, twinName) == EncryptResult::kOk;
}

bool ConfigFile::Decrypt(const WString& twinName, const WString& plainName) {
  std::vector<WString> lines;
  int encoding = 0;
  if (!ReadLines(twinName, &lines, &encoding)) return false;
  WString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += configcipher::DecryptLine(lines[i], static_cast<int>(i));
    text += u"\r\n";
  }
  return WriteText(plainName, text, encoding);
}

ConfigFile* ConfigFile::GetGlobalConfig(const WString& fileName) {
  auto inProgramFolder = [](const WString& name) {
    return File::Place(name, File::kInProgramFolder).exists;
  };
  if (g_encryption) {
    if (inProgramFolder(fileName + u"e") || inProgramFolder(fileName)) {
      return new ConfigFile(fileName);
    }
    return nullptr;
  }
  return inProgramFolder(fileName) ? new ConfigFile(fileName) : nullptr;
}

void ConfigFile::LoadGlobals() {
  _globalCfg = GetGlobalConfig(u"cfg/globals.cfg");
  if (_globalCfg) {
    _fastFailure = true;
    _globalCfg->reportMissing_ = true;
    Debug::ShowFastFailure(true);
  }
  _stringsCfg = GetGlobalConfig(u"cfg/strings.cfg");
  if (!_stringsCfg) _oldStringsCfg = GetGlobalConfig(u"cfg/oldstrings.cfg");
}

WString ConfigFile::GetString(const WString& id) {
  if (_stringsCfg) return _stringsCfg->Value(u"text", id, WString()).GetText();
  if (_oldStringsCfg) return _oldStringsCfg->Value(u"text", id, WString()).GetText();
  return WString();
}

void ConfigFile::SetFastFailure(bool on) {
  _fastFailure = on;
  Debug::ShowFastFailure(false);
}

void ConfigFile::DeleteGlobalConfigs() {
  delete _oldStringsCfg;
  _oldStringsCfg = nullptr;
  delete _stringsCfg;
  _stringsCfg = nullptr;
  delete _globalCfg;
  _globalCfg = nullptr;
}
