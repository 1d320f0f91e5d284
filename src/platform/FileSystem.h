// File-system services the framework needs: tests on paths, folders, renames, listing, copies and the atomic file replace.
#ifndef PLATFORM_FILESYSTEM_H
#define PLATFORM_FILESYSTEM_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// All paths are UTF-8 with '/' separators; relative paths resolve against the
// current working folder, which nothing here changes. Any thread may call.
namespace platform {
namespace fs {

// True for an existing regular file (following links); folders, devices and
// sockets do not count.
bool IsRegularFile(const std::string& path);
// True for an existing folder (following links).
bool IsFolder(const std::string& path);
// True when the path names anything but a folder: a file, a device, or a link
// itself (links are not followed, so a dangling link counts too).
bool ExistsNotFolder(const std::string& path);
// Why something at the path cannot be read as a file: EISDIR for a folder,
// the error of following a link that loops (ELOOP) or leads nowhere
// (ENOENT), EINVAL for anything else that is no regular file (a device, a
// pipe). 0 when nothing is there or it is a regular file.
int WhyNotAFile(const std::string& path);
// True when the path itself is a symbolic link (dangling or not).
bool IsLink(const std::string& path);
// Size in bytes of a regular file; -1 when it is none.
int64_t FileSize(const std::string& path);
// Creates one folder; true when it exists afterwards.
bool MakeFolder(const std::string& path);
// Creates every missing folder of the path ("mkdir -p"); true when the whole
// chain exists afterwards.
bool MakeFolders(const std::string& path);
// Whether this user may make, replace and remove files in the folder; false
// with errno set when not. Says nothing of the free space.
bool CanMakeFilesIn(const std::string& folder);
// Removes one file (not a folder); true when it was removed.
bool RemoveFile(const std::string& path);
// Renames, failing when the target already exists.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Renames over an existing target (atomic on one file system).
bool RenameReplace(const std::string& from, const std::string& to);
// Names in a folder without "." and ".."; empty when it cannot be read.
std::vector<std::string> ListFolder(const std::string& path);
// When the path exists as written it is returned unchanged. Otherwise it is
// looked up one component at a time, each matched without regard to ASCII
// case; the path with the names found on disk is returned, or empty when a
// component has no match. "" and "." components are kept as they are.
std::string ResolveCase(const std::string& path);
// Opens a file with a stdio mode ("rb", "wb", "ab", "r+b"); null on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Replaces a file atomically: the new contents go into a temporary file in
// the same folder, which Commit flushes to disk and renames over the target.
// Until Commit succeeds the old file is untouched, so a failed or interrupted
// write leaves the old file or the new one, never half a file. Abort (and the
// destructor without Commit) removes the temporary file. One thread per object.
//
// The temporary file is named "." + target name + ".tmp-" + process id + "-"
// + six unique characters. A process killed between creating and renaming
// it leaves it behind; Open removes such leftovers from the folder: files of
// that pattern whose process no longer runs, or whose id is this process's
// own but which no AtomicFile of this process has open.
bool IsTemporaryName(const std::string& name);
// Removes the leftovers of that pattern from the folder, as Open does in
// its target's folder (for a folder read at start before anything is
// written there).
void RemoveStaleTemporaries(const std::string& folder);

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside target (the folder must exist). False
  // when it cannot be created.
  bool Open(const std::string& target);
  // The stream to write to while open; null otherwise. Owned by this object.
  std::FILE* Stream() const { return stream_; }
  bool IsOpen() const { return stream_ != nullptr; }
  // Writes bytes; false (and the object remembers the failure) on a short write.
  bool Write(const void* data, size_t size);
  // Flushes, syncs and renames over the target. False, with the old file
  // kept and the temporary removed, when anything failed (including an
  // earlier Write).
  bool Commit();
  void Abort();
  // Marks the contents as failed, so that Commit keeps the old file.
  void MarkFailed() { failed_ = true; }
  // The errno of the first step that failed since Open; 0 when none did
  // (or MarkFailed alone failed it).
  int Error() const { return error_; }

 private:
  void Fail();
  std::FILE* stream_ = nullptr;
  std::string target_;
  std::string temp_;
  bool failed_ = false;
  int error_ = 0;
};

// Writes the whole of data to path through an AtomicFile. False, with errno
// saying why, when it could not.
bool ReplaceFile(const std::string& path, const void* data, size_t size);

// Copies the regular file from over to through an AtomicFile (a temporary
// file beside to, renamed over it). A link at from is not followed (false); a
// link at to is replaced by the copy, never written through. False, with to
// untouched and errno saying why, when from cannot be read or the copy
// cannot be written.
bool CopyFile(const std::string& from, const std::string& to);

}  // namespace fs
}  // namespace platform

#endif  // PLATFORM_FILESYSTEM_H
