// The file layer: where files live (program folder or per-user data folder), whole-file helpers and the data-file scrambler.
#ifndef FRAMEWORK_CORE_FILE_H
#define FRAMEWORK_CORE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/WString.h"

struct SDL_RWops;

// One name placed by the file layer (File::Place): the name as given, the
// folder it was placed in and the UTF-8 path found there. It is made once
// and handed on to whatever opens, reads, checks or logs the file, so that
// the name is not looked up again on the way; every step then works on the
// same file. A plain value, copied freely, any thread. It says what the
// placement found: a file made or removed after it is not seen (place the
// name again for that).
struct FileLocation {
  // Where the name was placed.
  enum Folder {
    kNowhere = 0,        // refused, or the folders to write in could not be made
    kProgramFolder = 1,  // also every relative name while there is no per-user folder
    kUserFolder = 2,     // the per-user data folder
    kAsGiven = 3,        // an absolute name, used as written
  };

  WString name;  // as given to File::Place
  Folder folder = kNowhere;
  std::string path;      // case-insensitive match applied; empty for kNowhere
  bool exists = false;   // a regular file was at path when the name was placed
  bool refused = false;  // the name broke a rule of the placement (logged by File)
  // kShippedFile only: path is the scrambled twin's (name + "e"), whose
  // bytes are read through File::DecryptData.
  bool twin = false;
  // kForReading only: the per-user copy is there but is no file, so path
  // is the program folder's; why the copy cannot be read (EISDIR a folder,
  // ELOOP a link that loops, ENOENT a link that leads nowhere). 0 when
  // there is no such copy.
  int userCopyNotAFile = 0;
};

// Names are 16-bit texts; a '\' in a name is read as '/'. A relative name
// that does not exist as written is looked up without regard to case, one
// component at a time. Only regular files count as existing.
//
// Placement of a relative name (Place): reading takes the per-user copy
// (per-user data folder + name) when it exists, else the program folder's file;
// writing always goes to the per-user copy, creating its folders; appending
// and updating first copy the program folder's file there when only it
// exists. The files the game ships and only reads (its pictures) are read
// from the program folder alone, their scrambled twin first. Before the
// company folder name is set the per-user data folder is empty and every
// name stays in the program folder.
//
// The program folder is the current working folder (the entry routine makes
// the program's folder current) unless SetProgramFolder names another one.
// The statics may be called from any thread once start-up has set the
// company folder; the per-user folder is computed once, on the first call
// after that. Nothing here changes the working folder.
class File {
 public:
  // --- company folder and folders --------------------------------------------
  static void SetVendor(const WString& name);
  static bool IsVendorSet();
  static WString GetVendor();
  // The program file's name without folder, cut at its first ".".
  static WString GetAppName();
  // The rule of GetAppName for a given file name ("game.full.exe" -> "game").
  static WString AppNameFromFileName(const WString& fileName);
  // XDG data root + "/" + company folder + "/" + program base name + "/",
  // created when missing; empty before the company folder is set or when it
  // cannot be built.
  static WString GetAppDataFolder();
  static std::string GetAppDataFolderAsString();  // UTF-8 form
  // Why the per-user data folder is no place for the player's files, in
  // words that name the folder: it cannot be made (a file in its place, no
  // home) or this user cannot write in it. Empty when it is there (made now
  // when missing) and writable. While there is no such folder after the
  // company folder is set, nothing is written by a relative name: the
  // writing and appending placements give kNowhere (never the program
  // folder). Any thread.
  static std::string UserFolderProblem();
  // The folder relative names are read from: empty for the working folder.
  static void SetProgramFolder(const WString& folder);
  static WString GetProgramFolder();
  // Test hook: forgets the company folder, the computed per-user folder, the
  // program folder and the program name override.
  static void ResetForTesting();
  // Test hook: the program name GetAppName reports (empty: the real one).
  static void SetAppNameForTesting(const WString& name);

  // --- names ------------------------------------------------------------------
  static WString Normalize(const WString& name);  // '\' -> '/'
  static bool IsAbsolute(const WString& name);
  // A name from outside (player, saved game, data value) that becomes one
  // component of a path: not empty, not "." or "..", no '/' or '\', no
  // control character. False means the caller must not use it.
  static bool IsSafeComponent(const WString& name);
  // A relative name that stays inside the folder it is placed in: after '\'
  // is read as '/', no ".." takes it above its start ("a/../b" stays, "../b"
  // and "a/../../b" climb out). False for absolute names.
  static bool StaysInside(const WString& name);

  // --- placing a name ---------------------------------------------------------
  enum Placing {
    // The reading rule: the per-user copy when it is a file, else the
    // program folder's file (placed even when missing; never refused).
    kForReading = 0,
    // The writing rule: the per-user copy, its folders created (kNowhere
    // when they cannot be).
    kForWriting = 1,
    // Appending and updating: the per-user copy, the program folder's file
    // first copied there when only it exists.
    kForAppending = 2,
    // The name as written against the program folder, no per-user copy.
    kInProgramFolder = 3,
    // Where the per-user copy is or would be; nothing is made (the program
    // folder before a per-user folder exists).
    kInPerUserFolder = 4,
    // A data file the game ships and reads as it is (its pictures), in the
    // program folder alone: a per-user copy is never read, since the game
    // never makes one and a stray or damaged one must not hide the shipped
    // file. Its scrambled twin (name + "e") when that is a file there
    // (FileLocation::twin set), else the name itself. One placement for
    // both names.
    kShippedFile = 5,
  };
  // Places the name once by the rule: the name read with '\' as '/' and
  // in UTF-8, joined to its folder, the case-insensitive fallback applied,
  // whether a file is there. An absolute name stays as written (kAsGiven).
  //
  // Every operation here that writes, copies, renames or removes by a given
  // name refuses (logged; refused and kNowhere, "" or false) a relative name
  // that climbs out of its folder, and writing, appending and Delete also an
  // absolute name once the per-user folder exists: such a name would leave
  // it. Before that (tools without a company folder) absolute names are used
  // as given. Any thread.
  static FileLocation Place(const WString& name, Placing how);
  // How many names this thread has placed so far. Every Place counts one;
  // the functions here that find a file by its name (the paths below,
  // Exists, FileSize, the whole-file helpers, an instance's Open) place it
  // with Place and so count too. Lets tests see that a load looks each name
  // up once.
  static unsigned long PlacementsOnThisThread();

  // The path of one placement alone ("" for kNowhere).
  static std::string ProgramPath(const WString& name);  // kInProgramFolder
  static std::string UserPath(const WString& name);     // kInPerUserFolder
  static std::string ReadPath(const WString& name);     // kForReading
  static std::string WritePath(const WString& name);    // kForWriting
  static std::string AppendPath(const WString& name);   // kForAppending

  // --- whole-file helpers (true on success) ----------------------------------
  // The path, unchanged (no per-user redirection), is an existing regular file.
  static bool Exists(const WString& path);
  // Size in bytes; 0 when the file is missing.
  static int64_t FileSize(const WString& path);
  // Reads the whole source (by the reading rule) and writes it to the
  // target by the writing rule (the per-user copy, replaced atomically), so
  // the program folder is never written. True when every byte was written.
  static bool Copy(const WString& source, const WString& target);
  // Removes the per-user copy only; the program folder's file is never
  // removed (false while no per-user folder exists, and for absolute names
  // and names that climb out).
  static bool Delete(const WString& name);
  // Moves or renames the per-user copy of oldName to newName's per-user
  // place (folders created); a program folder's file never moves. Fails
  // when the target exists. Before the per-user folder exists both names
  // are used as given.
  static bool Rename(const WString& oldName, const WString& newName);
  static bool CreateFolder(const WString& path);
  // Creates every missing folder of the path; relative paths start at the
  // program folder, a leading '/' at the root.
  static bool CreateFolderChain(const WString& path);
  // Everything up to and including the last '\' or '/'; empty when there is
  // none or it is the first character.
  static WString SplitPath(const WString& path);
  // Copies the program folder's file to the same relative place in the
  // per-user folder, creating folders, never overwriting a copy there.
  static bool CopyToAppData(const WString& name);

  // The one way to replace a file: writes data to a temporary file in the
  // same folder and renames it over the target, so a failed write leaves the
  // old file. ReplaceFile places a relative name by the writing rule;
  // ReplaceFileAt takes a UTF-8 path as it is. On failure errno says why
  // when the system said (0 when the name itself was refused).
  static bool ReplaceFile(const WString& name, const void* data, size_t size);
  static bool ReplaceFileAt(const std::string& path, const void* data, size_t size);
  // Reads a whole file by the reading rule (or an absolute path). False when
  // it does not open or reads short.
  static bool ReadWholeFile(const WString& name, std::vector<uint8_t>& out);
  // Reads the whole file a placement found, without placing its name again.
  static bool ReadWholeFile(const FileLocation& location, std::vector<uint8_t>& out);

  // --- scrambler ----------------------------------------------------------------
  // Scrambles or unscrambles in place (the same routine both ways); pieces
  // give the same bytes as the whole.
  static void DecryptData(uint8_t* data, size_t length);
  // Loads name + "e" unscrambled (a twin the game folder ships), else the
  // plain name as it is: the name placed as a kShippedFile, so in the
  // program folder alone; nothing is written. False when neither is there or
  // a read is short; out is then empty.
  static bool LoadEncryptedFile(const WString& name, std::vector<uint8_t>& out);
  // The same for a kShippedFile placement already made: the twin it found
  // unscrambled, else its plain file; the name is not placed again.
  static bool LoadEncryptedFile(const FileLocation& location, std::vector<uint8_t>& out);

  // --- one file over an SDL stream -------------------------------------------
  enum State { kNeverOpened = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

  explicit File(const WString& fileName);
  virtual ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens by the placement rule. Modes "r", "w", "a" and "rw" (update: read
  // and write an existing file, created when missing). True when open.
  virtual bool Open(const char* mode);
  virtual bool OpenR() { return Open("r"); }
  virtual bool OpenW() { return Open("w"); }
  virtual bool OpenA() { return Open("a"); }
  virtual bool OpenRW() { return Open("rw"); }
  // 1 when all n bytes were read, else 0.
  virtual int Read(void* buffer, size_t n);
  // Writes the low byte of each unit (count -1 or out of range: all); 1 on
  // success, 0 when not open, empty or short.
  virtual int Write(const WString& text, int count = -1);
  // -1 not open, -2 position unreadable, else the stream's seek result.
  virtual long Seek(long offset, int origin);
  virtual long Tell();
  virtual void Flush();
  virtual void Close();
  virtual bool LoadData(std::vector<uint8_t>& out);
  virtual bool LoadData(WString& out);  // bytes widened by sign extension
  // Replaces the file atomically with the bytes.
  virtual bool SaveData(const void* data, size_t n);
  // The low bytes of the text and one zero byte.
  virtual bool SaveData(const WString& text);
  virtual WString GetFileName() const { return fileName_; }
  virtual int GetState() const { return state_; }

 protected:
  virtual int Write(const void* data, size_t n);
  const char* MyW2C(const WString& text);

 private:
  WString fileName_;
  std::string narrow_;
  SDL_RWops* stream_ = nullptr;
  int state_ = kNeverOpened;
};

#endif  // FRAMEWORK_CORE_FILE_H
