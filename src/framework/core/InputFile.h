// Whole-file text reader: unscrambling, byte-order-mark detection, carriage-return removal and lines.
#ifndef FRAMEWORK_CORE_INPUTFILE_H
#define FRAMEWORK_CORE_INPUTFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/TextEncoding.h"
#include "framework/core/WString.h"

// Reads one file into memory at Open: a name is placed by the reading rule
// of File at each Open (the per-user copy when it exists, else the program
// folder's file); a location already placed is read where it was found,
// without looking its name up again. Before a successful Open every read
// returns 0 or false. One thread per object.
class InputFile {
 public:
  enum State { kNeverOpened = 0, kClosed = 1, kOpened = 2 };

  InputFile(const WString& fileName, Encryption encryption = kEncryptionNone,
            OpenMode mode = kModeText);
  explicit InputFile(const FileLocation& location, Encryption encryption = kEncryptionNone,
                     OpenMode mode = kModeText);
  virtual ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Take effect only before the first Open.
  virtual void SetEncryption(Encryption encryption);
  virtual void SetMode(OpenMode mode);
  // Reads the whole file; false when it does not open or cannot be read.
  virtual bool Open();
  virtual Encoding GetEncoding() const { return encoding_; }
  // The text bytes after the mark (null when the text is empty).
  virtual const uint8_t* GetData() const;
  virtual int GetDataSize() const { return textSize_; }
  // The text as 16-bit units for UCS-2 (a trailing odd byte is left out);
  // empty for the other encodings.
  virtual WString GetWData() const;
  virtual int GetWDataSize() const { return textSize_ / 2; }
  // Bytes: 0 for a null buffer, n 0, UCS-2, no data or at the end; else
  // copies up to n bytes from the read position and returns the count.
  virtual int Read(uint8_t* buffer, int n);
  // 16-bit reads are not offered: reads nothing and returns 0.
  virtual int Read(char16_t* buffer, int n);
  // The next line (without its line feed) decoded by the file's encoding;
  // false at the end, and for UTF-8 when the line ends in a cut sequence.
  virtual bool ReadLine(WString& out, int* length = nullptr);
  // The next line's bytes; false for UCS-2 or at the end.
  virtual bool ReadLine(std::string& out, int* length = nullptr);
  // The rest of the text from the read position; returns the text size.
  virtual int LoadData(std::vector<uint8_t>& out);
  virtual void Close();
  virtual WString GetFileName() const { return fileName_; }
  // Where the file was read from (or looked for): the location given, or the
  // last Open's placement of the name; kNowhere before the first Open.
  const FileLocation& GetLocation() const { return location_; }
  // Bytes of the file less removed carriage returns.
  virtual int GetFileSize() const { return fileSize_; }
  virtual bool IsOpened() const { return opened_; }
  // Whether the file's text, as stored (carriage returns included), ends in
  // a line feed; false for an empty text.
  bool EndsInLineFeed() const { return opened_ && endsInLineFeed_; }
  int GetState() const { return state_; }

  // The program folder relative names are read from (File::GetProgramFolder,
  // the working folder when empty).
  static WString GetDefaultWorkingDirectory();

  // One character from UTF-8 bytes: the unit, and in length the bytes used
  // (0 with the value 0 when fewer bytes are available than the sequence).
  static char16_t DecodeUTF8(const uint8_t* bytes, size_t available, int& length);
  // The little-endian unit; 0 when fewer than 2 bytes are available.
  static char16_t DecodeUCS2(const uint8_t* bytes, size_t available);

 protected:
  void DetermineEncoding();

 private:
  WString fileName_;
  FileLocation location_;
  bool placed_ = false;  // location_ was given: Open does not place the name
  int state_ = kNeverOpened;
  int fileSize_ = 0;
  OpenMode mode_;
  Encoding encoding_ = kEncodingUnknown;
  Encryption encryption_;
  std::vector<uint8_t> buffer_;
  bool opened_ = false;
  bool endsInLineFeed_ = false;
  int markSize_ = 0;
  int textSize_ = 0;
  int readPos_ = 0;
};

#endif  // FRAMEWORK_CORE_INPUTFILE_H
