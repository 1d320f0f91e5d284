// Encoded text writer: ANSI, UCS-2 or UTF-8 with a byte-order mark and optional scrambling.
#ifndef FRAMEWORK_CORE_OUTPUTFILE_H
#define FRAMEWORK_CORE_OUTPUTFILE_H

#include <cstdio>
#include <memory>
#include <string>

#include "framework/core/TextEncoding.h"
#include "framework/core/WString.h"

namespace platform {
namespace fs {
class AtomicFile;
}
}  // namespace platform

// Writes one file placed by the writing rule of File (always the per-user
// copy). OpenW replaces the file atomically: the text goes to a temporary
// file that Close (or Flush, or the destructor) renames over the old one, so
// the old file survives a failed or interrupted write. OpenA appends in
// place, first copying the program folder's file when only it exists.
// Writes return 0 (WriteLine false) when nothing is open or a write fails;
// after a failed write in OpenW mode Close keeps the old file and returns
// false. One thread per object.
class OutputFile {
 public:
  enum State { kNeverOpened = 0, kClosed = 1, kOpen = 2, kOpenFailed = 3 };

  OutputFile(const WString& fileName, Encryption encryption = kEncryptionNone,
             Encoding encoding = kEncodingAnsi, OpenMode mode = kModeText);
  virtual ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Take effect only before the first open.
  virtual void SetEncoding(Encoding encoding);
  virtual void SetEncryption(Encryption encryption);
  virtual void SetMode(OpenMode mode) { mode_ = mode; }

  virtual bool OpenW();
  virtual bool OpenA();

  // count < 0: the whole text. Returns bytes written (units for UCS-2);
  // 0 when nothing is open, count is 0 or the write failed.
  virtual int Write(const WString& text, int count = -1);
  // 8-bit text: bytes as they are for ANSI, read as UTF-8 for the others.
  virtual int Write(const std::string& text, int count = -1);
  // The text (when not empty) and, with newline, CR LF; false when a write fails.
  virtual bool WriteLine(const WString& text, bool newline = true);
  virtual bool WriteLine(const std::string& text, bool newline = true);
  // Closes and opens again for appending; the mark is not written again.
  virtual bool Flush();
  // Closes; true when everything written reached the file.
  virtual bool Close();
  virtual WString GetFileName() const { return fileName_; }
  virtual bool IsOpened() const { return state_ == kOpen; }
  int GetState() const { return state_; }
  Encoding GetEncoding() const { return encoding_; }
  // The UTF-8 path the file went to ("" before the first open).
  std::string GetPath() const { return path_; }

  // One 16-bit unit as 1 to 3 UTF-8 bytes (surrogate halves one by one);
  // returns the byte count.
  static int EncodeUTF8(char16_t unit, unsigned char out[3]);

 protected:
  virtual bool Open(const char* mode);
  virtual long Tell();
  virtual long Seek(long offset, int origin);
  virtual bool WriteBOM();
  // Scrambles when asked and writes; false on a short write.
  bool WriteBytes(std::string bytes);

 private:
  std::FILE* Stream() const;

  WString fileName_;
  int state_ = kNeverOpened;
  bool bomWritten_ = false;
  OpenMode mode_;
  Encoding encoding_;
  Encryption encryption_;
  std::FILE* stream_ = nullptr;                        // append mode
  std::unique_ptr<platform::fs::AtomicFile> replace_;  // write mode
  std::string path_;
  bool failed_ = false;
};

#endif  // FRAMEWORK_CORE_OUTPUTFILE_H
