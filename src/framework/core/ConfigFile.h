// Sectioned key=value configuration files, plain or enciphered, with lookups, macros and write-back.
#ifndef FRAMEWORK_CORE_CONFIGFILE_H
#define FRAMEWORK_CORE_CONFIGFILE_H

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/ConfigTable.h"
#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/MultiType.h"
#include "framework/core/WString.h"

class Font;
struct FileLocation;
class Image;
class ImageResource;
class InputFile;

// A configuration file read whole at construction into a table from section +
// "/" + key to value text (ConfigTable; names are case-sensitive; what lists
// keys, and the write-back, goes in the order of the keys' 16-bit code
// units). Lookups take a section, a key and a default and fall back to the
// file's "globals" section, the parent configuration and the
// global configuration "cfg/globals.cfg"; found values pass through the text,
// define and random-number macros. While the cipher is on (the default) a
// file is read from its enciphered twin, the name with "e" appended, which is
// made in the per-user data folder on first reading.
//
// Ownership: the parent is borrowed and must outlive this object. The global
// configurations belong to the class (LoadGlobals / DeleteGlobalConfigs).
// Nothing throws; a missing or broken file gives an empty configuration whose
// lookups yield their defaults. A damaged file loses only its damaged lines,
// each left out with one error line for the file: a line with a control
// character but tab, and the last line of a twin without a line end (cut
// short); in a twin also a line the cipher never writes. A twin's line
// whose CR LF does not hold (a byte made or lost a line end, which shifts
// the cipher of every later line), or that deciphers to no section (with
// its "]"), comment or key=value line (a bare line too, where such lines are
// kept), is damaged with every line after it. A per-user copy of a file
// the program folder holds too (a twin made there, or any copy that is read
// before the program folder's) that does not read back (it does not open,
// is empty, holds damaged lines or was cut short) does not hide the program
// folder's file when that one is sound: the copy is kept aside
// (KeepDamagedCopy, one error line naming it), the program folder's file is
// read, and the copy is made again from it (a twin) or removed, unless it is
// a link; when it could not be kept, it is never written over (no flushes).
// The player's own files (playersOwn) are left to their readers. Threads:
// one thread at a time per object; the class-wide state is set at start-up,
// before loading threads run.
class ConfigFile : public Debug {
 public:
  // The fixed texts: what a raw lookup yields for a value stored nowhere, and
  // the default that marks a value that must exist.
  static const WString kDoesNotExist;
  static const WString kNoDefault;

  // How a file is read: each switch is off unless named, e.g.
  // ConfigFile(name, ConfigFile::Options().Plain().Quiet()); a switch a
  // caller holds is passed on as Yield(threaded). Each setter returns a
  // changed copy.
  class Options {
   public:
    // (Set here rather than beside each switch: a default of the enclosing
    // class's constructors must be able to make one.)
    Options()
        : yield(false),
          plain(false),
          twinRequired(false),
          quiet(false),
          keepLinesWithoutEquals(false),
          playersOwn(false) {}
    // Preparing resources waits 1 ms per item (a loading thread builds it).
    Options Yield(bool on = true) const { return With(&Options::yield, on); }
    // Never enciphered: the file itself is read and written back.
    Options Plain(bool on = true) const { return With(&Options::plain, on); }
    // Read from its twin alone: no twin is an error, and the file stays empty.
    Options TwinRequired(bool on = true) const { return With(&Options::twinRequired, on); }
    // No "not found" error lines for a file that is not there.
    Options Quiet(bool on = true) const { return With(&Options::quiet, on); }
    // A line without "=" is stored as section + "/" + line with the line
    // as its value.
    Options KeepLinesWithoutEquals(bool on = true) const {
      return With(&Options::keepLinesWithoutEquals, on);
    }
    // The player's own file (settings, players, saved games, scores): a
    // per-user copy that does not read back is read as it is, never
    // replaced by the program folder's file; the reader keeps it aside itself.
    Options PlayersOwn(bool on = true) const { return With(&Options::playersOwn, on); }

    bool yield;
    bool plain;
    bool twinRequired;
    bool quiet;
    bool keepLinesWithoutEquals;
    bool playersOwn;

   private:
    Options With(bool Options::*option, bool on) const {
      Options changed = *this;
      changed.*option = on;
      return changed;
    }
  };

  explicit ConfigFile(const WString& fileName, const Options& options = Options());
  ConfigFile(const WString& fileName, ConfigFile* parent, const Options& options = Options());
  // Writes the file back when it was changed and flushes are allowed.
  ~ConfigFile() override;

  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // --- the file ---------------------------------------------------------------
  virtual bool HasContent() const { return !values_.Empty(); }
  int NumErrors() const { return errors_; }
  // The number (from 1) of the first line reading left out as damaged or cut
  // short; 0 when none was.
  int FirstDamagedLine() const { return firstDamagedLine_; }
  // The number (from 1) of the first line that gave a key stored before a
  // second value (the later one is kept); 0 when no line did.
  int FirstRepeatedKeyLine() const { return firstRepeatedLine_; }
  // Whether reading met damage: lines left out (FirstDamagedLine), a plain
  // file whose last line has no line end (cut short), or lines that are no
  // section, comment or key=value (unless such lines are kept). A file that
  // was not there is not damaged.
  bool IsDamaged() const { return firstDamagedLine_ > 0 || unended_ || badLines_ > 0; }
  // Whether the file was read from the per-user data folder (a copy there,
  // by a relative name), so that a write-back replaces what was read.
  bool ReadFromUserFolder() const { return fromUser_; }
  // Whether the file is there but could not be read (its permissions, an
  // input error): what it holds is unknown, so it is never written over
  // (Flush refuses, once said).
  bool IsUnreadable() const { return unreadable_; }
  // For a reader that found its file damaged: when the file read was the
  // per-user copy, its bytes are copied beside it as its path + ".damaged"
  // (replacing an older copy there), before anything writes over it. Logs
  // one error line: the path, damage (what is wrong, e.g. "does not read
  // back as a saved game"), the kept copy and outcome (what the game does
  // instead). True when the player's bytes are safe: kept, or nothing to
  // keep (an empty file; a link, whose file a write-back never touches; a
  // program folder's file, which the game never writes). False when the
  // copy could not be made (the reason logged): the caller must then not
  // write over the file.
  bool KeepDamagedCopy(const WString& damage, const WString& outcome);
  const WString& GetFileName() const { return fileName_; }
  // The encoding the file was read in (1 ANSI, 2 UCS-2, 3 UTF-8); 0 when
  // nothing was read.
  int GetEncoding() const { return encoding_; }
  bool IsChanged() const { return changed_; }
  bool IsCipherActive() const;

  // Reads the plain file and writes its enciphered twin (each line enciphered
  // by itself, CR LF line ends, the plain file's encoding) into the per-user
  // data folder. The twin is written to a temporary file and renamed into
  // place, so a failed write leaves no partial twin. False when the plain file
  // cannot be read or the twin cannot be written.
  static bool Encrypt(const WString& plainName, const WString& twinName);
  // Reads an enciphered twin and writes the deciphered plain file (tools).
  static bool Decrypt(const WString& twinName, const WString& plainName);
  static WString EncryptLine(const WString& line, int lineNumber);
  static WString DecryptLine(const WString& line, int lineNumber);

  // --- lookups ----------------------------------------------------------------
  // The raw lookup with fallbacks and macros; kDoesNotExist when nothing is found.
  MultiType Find(const WString& section, const WString& key);
  // The value, or the default. "NoDefault" reads as "0" and is reported
  // ("FILE: no value for [SECTION]KEY; 0 is used") once the global
  // configuration is loaded.
  MultiType Value(const WString& section, const WString& key, const WString& def);
  MultiType Value(const WString& section, const WString& key, const char16_t* def);
  // A number default is written with "%f".
  MultiType Value(const WString& section, const WString& key, double def);
  MultiType Value(const WString& section, const WString& key, int def) {
    return Value(section, key, static_cast<double>(def));
  }
  FrPoint ValueAsPoint(const WString& section, const WString& key, const FrPoint& def);
  Dimension ValueAsDimension(const WString& section, const WString& key, const Dimension& def);
  Color ValueAsColor(const WString& section, const WString& key, const Color& def);
  // True when this file itself stores the key (no fallback).
  virtual bool ValueExists(const WString& section, const WString& key);
  // The keys of one section of this file, in map order (by 16-bit code units).
  std::list<WString> GetKeysInSection(const WString& section);
  // The sections with a stored key (section + "/" + key) that begins with
  // prefix, each once, in map order.
  std::list<WString> GetSectionsThatStartWith(const WString& prefix);

  // --- changing and writing back ----------------------------------------------
  // Each stores the value as text and marks the file changed: int "%d",
  // float "%f", point and dimension "%d,%d", colour "%d,%d,%d". What the
  // file cannot hold so that it reads back the same is refused (logged,
  // false, nothing stored): a control character but tab (line breaks
  // among them) or "#" anywhere, "]" in the section, "=" in the key or a
  // key beginning with ";" or "[".
  bool Write(const WString& section, const WString& key, int value);
  bool Write(const WString& section, const WString& key, float value);
  bool Write(const WString& section, const WString& key, double value) {
    return Write(section, key, static_cast<float>(value));
  }
  bool Write(const WString& section, const WString& key, const FrPoint& value);
  bool Write(const WString& section, const WString& key, const Dimension& value);
  bool Write(const WString& section, const WString& key, const Color& value);
  bool Write(const WString& section, const WString& key, const WString& value);
  bool Write(const WString& section, const WString& key, const char16_t* value) {
    return Write(section, key, WString(value ? value : u""));
  }
  // Which part ("section", "key", "value") the file format cannot carry
  // so that it reads back the same; null when all can be stored.
  static const char16_t* CannotCarry(const WString& section, const WString& key,
                                     const WString& value);
  void DeleteKey(const WString& section, const WString& key);
  void DeleteSection(const WString& section);
  virtual void AllowFlushes(bool allow) { flushesAllowed_ = allow; }
  // Writes the whole file into the per-user data folder (enciphered while the
  // cipher is active), through a temporary file and a rename, in the
  // encoding it was read in; 8-bit text that would not read back (a unit
  // above U+00FF, or a start like a byte-order mark) goes out in UTF-8 with
  // its mark. Does nothing
  // unless the file was changed and flushes are allowed. True when written or
  // when there was nothing to write; false when the write failed, in which
  // case the file stays marked changed. A failure is logged with the path
  // and the system's reason, once until a write succeeds again.
  bool Flush();

  // --- preparing resources ------------------------------------------------------
  // Prepares the sounds of section "sounds"; the sound layer fills this in.
  virtual void HandleSounds(bool yield);
  // Whether building resources waits 1 ms per item (a loading thread builds it).
  bool GetYield() const { return yield_; }

  // --- class-wide ----------------------------------------------------------------
  static void TurnEncryption(bool on);
  static bool IsEncryptionOn();
  static void LoadGlobals();
  // A new configuration for the name when it (or, with the cipher on, its
  // twin) is in the working folder; null otherwise. Caller owns it.
  static ConfigFile* GetGlobalConfig(const WString& fileName);
  static WString GetString(const WString& id);
  static void SetFastFailure(bool on);
  static void DeleteGlobalConfigs();

  static bool _fastFailure;
  static ConfigFile* _globalCfg;
  static ConfigFile* _stringsCfg;
  static ConfigFile* _oldStringsCfg;
  // Backup copies of written files; present but switched off.
  static bool _disableCfgBackupGeneration;
  static int _cfgRestoreFromBackupIfSmallerThan;

 protected:
  void SetKindLabel(const WString& label) { kind_ = label; }
  // Replaces the fallback configuration (borrowed; it must outlive this
  // object's lookups).
  void SetParent(ConfigFile* parent) { parent_ = parent; }
  const WString& GetKindLabel() const { return kind_; }
  void SetEncoding(int encoding) { encoding_ = encoding; }

 private:
  // What one reading of a file met; Report logs it and counts its errors.
  struct Reading {
    bool opened = false;
    int openError = 0;     // errno of a file that is there but did not open
    bool empty = false;    // no bytes at all
    int cutLine = -1;      // a twin's last line, without a line end, left out (from 0)
    int unendedLine = -1;  // a plain file's last line, without a line end, kept (from 0)
    int damaged = 0, firstDamaged = 0;  // lines left out (first from 1)
    int refused = 0, firstRefused = 0;  // lines the table could not hold
    int firstRepeated = 0;              // the first line that set a key again (from 1)
    bool Sound() const {
      return opened && !empty && cutLine < 0 && unendedLine < 0 && damaged == 0;
    }
  };
  void Construct(const WString& fileName, ConfigFile* parent, const Options& options);
  // Reads the placed file into the values (and the encoding and where it
  // was read from, when it opens).
  // A player's own file whose per-user copy is there but is no file (a
  // folder, a link that loops): said, and marked unreadable. False when the
  // placement found no such copy.
  bool NotAFile(const FileLocation& source);
  Reading ReadSource(const FileLocation& source, bool decipher, bool keepLines);
  // The lines of the opened file into the values, what they met into
  // reading (its cutLine already set).
  void ParseLines(InputFile& in, bool decipher, bool keepLines, Reading* reading);
  // For a per-user copy that did not read back: when the program folder's
  // file (its twin, or the plain file) reads sound, it replaces the copy's
  // values and reading and the copy is kept aside; true then. Otherwise
  // the copy's reading stays and nothing is logged.
  bool ReadProgramFolderInstead(const FileLocation& copy, bool decipher, bool twinRequired,
                                bool keepLines, Reading* reading);
  void Report(const Reading& reading, bool quiet);
  // KeepDamagedCopy for the file read at readPath (UTF-8).
  bool KeepCopyOf(const std::string& readPath, bool fromUser, const WString& damage,
                  const WString& outcome);
  // What ParseLine made of a line.
  enum class Parsed {
    kRead,       // stored, a section taken, or nothing to store (blank, comment)
    kRepeated,   // a key stored before took the line's value
    kRefused,    // the table cannot hold the line's entry
    kNoSetting,  // (strict) no section with its "]", comment or setting: nothing stored
  };
  // Stores what the line (without its comment) holds, or takes its section
  // header into section. strict: a deciphered line, which is a section,
  // a comment or a setting, or else damaged.
  Parsed ParseLine(std::u16string_view line, WString* section, bool keepLines, bool strict);
  WString Expand(std::u16string_view value);
  WString DefinedValue(const WString& name);
  WString RandomNumber(const WString& text);
  bool Stored(std::u16string_view section, std::u16string_view key,
              std::u16string_view* value) const {
    return values_.Find(section, key, value);
  }
  bool IsStringsConfig() const;

  WString kind_;
  int errors_ = 0;
  int firstDamagedLine_ = 0;
  int firstRepeatedLine_ = 0;
  bool unended_ = false;
  int badLines_ = 0;
  std::string readPath_;  // what was read (UTF-8); empty when nothing was
  bool fromUser_ = false;
  bool unreadable_ = false;   // the file is there but could not be read
  bool writeFailed_ = false;  // the last write-back failed (and said so)
  WString fileName_;
  ConfigTable values_;
  bool changed_ = false;
  bool yield_ = false;
  bool reportMissing_ = false;
  int encoding_ = 0;
  bool plain_ = false;
  ConfigFile* parent_ = nullptr;
  bool flushesAllowed_ = true;
};

#endif  // FRAMEWORK_CORE_CONFIGFILE_H
