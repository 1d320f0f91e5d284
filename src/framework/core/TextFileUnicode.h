// The older line reader and writer of one text file, one byte or one UCS-2 unit per character.
#ifndef FRAMEWORK_CORE_TEXTFILEUNICODE_H
#define FRAMEWORK_CORE_TEXTFILEUNICODE_H

#include <memory>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

namespace platform {
namespace fs {
class AtomicFile;
}
}  // namespace platform

// Reads a whole file (placed by the reading rule of File) and hands out its
// lines, or writes lines to a file in the per-user data folder. Character
// mode 1 is one byte per character (low bytes), 2 is UCS-2 little endian with
// the FF FE mark. A written file replaces the old one atomically when it is
// closed (or the object is destroyed). One thread per object.
class TextFileUnicode : public Debug {
 public:
  enum State { kClosed = 0, kReading = 1, kWriting = 2 };

  explicit TextFileUnicode(const WString& fileName);
  ~TextFileUnicode() override;
  TextFileUnicode(const TextFileUnicode&) = delete;
  TextFileUnicode& operator=(const TextFileUnicode&) = delete;

  // False when already open or the file does not open (logged unless quiet).
  virtual bool OpenIn(bool quiet = false);
  // False when already open or the file cannot be created.
  virtual bool OpenOut(int characterMode);
  // The next line without its line feed; false at the end or when not reading.
  virtual bool GetLine(WString& line);
  // The text and CR LF; false unless writing or when the write failed.
  virtual bool WriteLine(const WString& text);
  // Closes (committing a written file); always true, as callers expect.
  virtual bool Close();
  virtual int Unicode() const { return mode_; }

  int GetState() const { return state_; }
  // False when a write or the final commit of a written file failed.
  bool WriteFailed() const { return writeFailed_; }
  int BytesWritten() const { return bytesWritten_; }

  // Forgets the one-time probe (tests).
  static void ResetProbeForTesting();

 private:
  WString fileName_;
  int mode_;
  int state_ = kClosed;
  std::unique_ptr<platform::fs::AtomicFile> out_;
  WString chars_;
  size_t position_ = 0;
  int bytesWritten_ = 0;
  bool writeFailed_ = false;
};

#endif  // FRAMEWORK_CORE_TEXTFILEUNICODE_H
