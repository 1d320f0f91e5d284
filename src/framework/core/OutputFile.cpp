// Encoded text writer with byte-order marks, scrambling and atomic replacement.
#include "framework/core/OutputFile.h"

#include "framework/core/File.h"
#include "platform/FileSystem.h"

// Turns text into bytes of the chosen encoding and writes them to one file. Both Write overloads
// and WriteLine end in WriteBytes, which scrambles on request and remembers failures for Close to
// report. Bytes go either to an atomic replacement (OpenW) or to a plain append stream (OpenA),
// and Stream picks whichever exists. Encoding and encryption must be set before the first open,
// and the byte-order mark goes out ahead of the first text.
OutputFile::OutputFile(const WString& fileName, Encryption encryption, Encoding encoding,
                       OpenMode mode)
    : fileName_(fileName), mode_(mode), encoding_(encoding), encryption_(encryption) {}

OutputFile::~OutputFile() { Close(); }

void OutputFile::SetEncoding(Encoding encoding) {
  // A failed open also leaves kNeverOpened, so the encoding is fixed from the first attempt on,
  // successful or not.
  if (state_ == kNeverOpened) encoding_ = encoding;
}

void OutputFile::SetEncryption(Encryption encryption) {
  if (state_ == kNeverOpened) encryption_ = encryption;
}

bool OutputFile::OpenW() { return Open("w"); }
bool OutputFile::OpenA() { return Open("a"); }

// At most one of replace_ and stream_ is set, because Open closes the previous one first.
std::FILE* OutputFile::Stream() const {
  if (replace_) return replace_->Stream();
  return stream_;
}

bool OutputFile::Open(const char* mode) {
  Close();
  failed_ = false;
  std::string m = mode ? mode : "";
  if (m == "w") {
    path_ = File::WritePath(fileName_);
    auto f = std::make_unique<platform::fs::AtomicFile>();
    // The replacement is kept only once it has opened, so a non-null replace_ means there is
    // something for Close to commit.
    if (!path_.empty() && !platform::fs::IsFolder(path_) && f->Open(path_)) replace_ = std::move(f);
  } else if (m == "a") {
    path_ = File::AppendPath(fileName_);
    if (!path_.empty() && !platform::fs::IsFolder(path_)) {
      // Appending to text already there: its mark, if any, is in place.
      if (platform::fs::FileSize(path_) > 0) bomWritten_ = true;
      stream_ = platform::fs::OpenFile(path_, "ab");
    }
  }
  // A mode other than "w" or "a", an empty path or a folder leaves no stream and ends here as
  // kOpenFailed.
  state_ = Stream() ? kOpen : kOpenFailed;
  return state_ == kOpen;
}

bool OutputFile::Close() {
  // An earlier short write makes the result false even if the final commit or fclose succeeds.
  bool ok = !failed_;
  if (replace_) {
    if (!replace_->Commit()) ok = false;
    replace_.reset();
    state_ = kClosed;
  } else if (stream_) {
    if (std::fclose(stream_) != 0) ok = false;
    stream_ = nullptr;
    state_ = kClosed;
  } else {
    return false;
  }
  failed_ = false;
  return ok;
}

// In write mode the Close commits the replacement, and text after the flush is appended in place
// to that file. OpenA runs even when Close reported a failure, so the writer can go on.
bool OutputFile::Flush() {
  if (!IsOpened()) return false;
  bool ok = Close();
  return OpenA() && ok;
}

long OutputFile::Tell() {
  std::FILE* f = Stream();
  if (!f) return -1;
  return std::ftell(f);
}

// Gives -1 without a stream, -2 when the position cannot be told, otherwise the result of fseek,
// where 0 is success.
long OutputFile::Seek(long offset, int origin) {
  std::FILE* f = Stream();
  if (!f) return -1;
  if (std::ftell(f) < 0) return -2;
  return std::fseek(f, offset, origin);
}

bool OutputFile::WriteBytes(std::string bytes) {
  std::FILE* f = Stream();
  if (!f) return false;
  if (bytes.empty()) return true;
  // The bytes are scrambled in place; the by-value parameter keeps the caller's string unchanged.
  if (encryption_ == kEncryptionScrambled)
    File::DecryptData(reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size());
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    failed_ = true;
    if (replace_) replace_->MarkFailed();
    return false;
  }
  return true;
}

// The mark passes through WriteBytes like text, so it is scrambled too. ANSI has no mark and only
// sets the flag.
bool OutputFile::WriteBOM() {
  if (bomWritten_) return true;
  bomWritten_ = true;
  switch (encoding_) {
    case kEncodingUtf8:
      return WriteBytes("\xEF\xBB\xBF");
    case kEncodingUcs2:
      return WriteBytes("\xFF\xFE");
    default:
      return true;
  }
}

int OutputFile::EncodeUTF8(char16_t unit, unsigned char out[3]) {
  unsigned u = unit;
  if (u < 0x80) {
    out[0] = static_cast<unsigned char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    return 2;
  }
  // For example 0x20AC gives E2 82 AC: the top 4 bits, the middle 6 and the low 6.
  out[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
  out[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
  return 3;
}

int OutputFile::Write(const WString& text, int count) {
  if (!IsOpened() || count == 0) return 0;
  size_t n = (count < 0 || static_cast<size_t>(count) > text.size()) ? text.size()
                                                                     : static_cast<size_t>(count);
  if (!WriteBOM()) return 0;
  std::string bytes;
  switch (encoding_) {
    case kEncodingAnsi:
      bytes = wstr::Narrow(text.substr(0, n));
      return WriteBytes(bytes) ? static_cast<int>(bytes.size()) : 0;
    case kEncodingUtf8:
      for (size_t i = 0; i < n; ++i) {
        unsigned char b[3];
        int k = EncodeUTF8(text[i], b);
        bytes.append(reinterpret_cast<const char*>(b), static_cast<size_t>(k));
      }
      return WriteBytes(bytes) ? static_cast<int>(bytes.size()) : 0;
    case kEncodingUcs2:
      // Low byte first whatever the host's byte order, matching the FF FE mark; the result counts
      // units, not bytes.
      for (size_t i = 0; i < n; ++i) {
        bytes.push_back(static_cast<char>(text[i] & 0xFF));
        bytes.push_back(static_cast<char>(text[i] >> 8));
      }
      return WriteBytes(bytes) ? static_cast<int>(n) : 0;
    default:
      return 0;
  }
}

// The count is in bytes of the 8-bit text. For UTF-8 and UCS-2 output the text is widened and
// handed to the other overload, whose result is returned.
int OutputFile::Write(const std::string& text, int count) {
  if (!IsOpened()) return 0;
  size_t n = (count < 0 || static_cast<size_t>(count) > text.size()) ? text.size()
                                                                     : static_cast<size_t>(count);
  if (encoding_ == kEncodingAnsi) {
    if (!WriteBOM()) return 0;
    if (n == 0) return 0;
    return WriteBytes(text.substr(0, n)) ? static_cast<int>(n) : 0;
  }
  if (n == 0) return 0;
  return Write(wstr::FromUtf8(text.substr(0, n)));
}

bool OutputFile::WriteLine(const WString& text, bool newline) {
  if (!IsOpened()) return false;
  // Write returns 0 for empty text as well as for a failure, so empty text is skipped; otherwise a
  // blank line would count as an error.
  if (!text.empty() && Write(text) == 0) return false;
  if (newline && Write(WString(u"\r\n")) == 0) return false;
  return true;
}

bool OutputFile::WriteLine(const std::string& text, bool newline) {
  if (!IsOpened()) return false;
  if (!text.empty() && Write(text) == 0) return false;
  if (newline && Write(std::string("\r\n")) == 0) return false;
  return true;
}
