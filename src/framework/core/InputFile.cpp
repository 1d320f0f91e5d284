// Whole-file text reader with encoding detection and carriage-return removal.
#include "framework/core/InputFile.h"

#include <algorithm>
#include <climits>

#include "framework/core/File.h"

// Open loads a whole file into buffer_, unscrambles it if asked, finds the byte-order mark and, in
// text mode, squeezes out the carriage returns. It then sets the sizes and the read position that
// the other methods rely on. Read and both ReadLine overloads advance the one shared readPos_, so
// mixing them continues where the last one stopped, while GetData and GetWData ignore it. Since
// reads work from memory, they stay possible after Close.
InputFile::InputFile(const WString& fileName, Encryption encryption, OpenMode mode)
    : fileName_(fileName), mode_(mode), encryption_(encryption) {}

InputFile::InputFile(const FileLocation& location, Encryption encryption, OpenMode mode)
    : fileName_(location.name),
      location_(location),
      placed_(true),
      mode_(mode),
      encryption_(encryption) {}

InputFile::~InputFile() { Close(); }

// A failed first Open leaves state_ at kNeverOpened, so the settings can still be changed before
// another try; a successful one locks them.
void InputFile::SetEncryption(Encryption encryption) {
  if (state_ == kNeverOpened) encryption_ = encryption;
}

void InputFile::SetMode(OpenMode mode) {
  if (state_ == kNeverOpened) mode_ = mode;
}

WString InputFile::GetDefaultWorkingDirectory() { return File::GetProgramFolder(); }

// Text without a mark counts as ANSI, whatever its bytes hold. FF FE 41 00 gives UCS-2 with
// markSize_ 2 and two bytes of text.
void InputFile::DetermineEncoding() {
  const size_t n = buffer_.size();
  if (n >= 2 && buffer_[0] == 0xFF && buffer_[1] == 0xFE) {
    encoding_ = kEncodingUcs2;
    markSize_ = 2;
  } else if (n >= 3 && buffer_[0] == 0xEF && buffer_[1] == 0xBB && buffer_[2] == 0xBF) {
    encoding_ = kEncodingUtf8;
    markSize_ = 3;
  } else {
    encoding_ = kEncodingAnsi;
    markSize_ = 0;
  }
}

bool InputFile::Open() {
  if (!placed_) location_ = File::Place(fileName_, File::kForReading);
  std::vector<uint8_t> data;
  // Sizes and positions are kept as int, so longer data is refused before anything is cast.
  if (!File::ReadWholeFile(location_, data) || data.size() > static_cast<size_t>(INT_MAX)) {
    buffer_.clear();
    opened_ = false;
    return false;
  }
  state_ = kOpened;
  buffer_ = std::move(data);
  // Must come before DetermineEncoding, because the mark is scrambled along with the text.
  if (encryption_ == kEncryptionScrambled) File::DecryptData(buffer_.data(), buffer_.size());
  DetermineEncoding();
  endsInLineFeed_ = false;
  if (buffer_.size() > static_cast<size_t>(markSize_)) {
    const size_t n = buffer_.size();
    // A UCS-2 line feed must be the last whole unit, so an odd text length gives false. FF FE 0A
    // 00 has n = 4, an even text of 2 bytes and the ending 0A 00: true.
    endsInLineFeed_ = encoding_ == kEncodingUcs2
                          ? (n - markSize_) % 2 == 0 && buffer_[n - 2] == 0x0A && buffer_[n - 1] == 0
                          : buffer_[n - 1] == 0x0A;
  }
  // Compacts in place: out does not overtake i, so no unread byte is overwritten.
  if (mode_ == kModeText && buffer_.size() > static_cast<size_t>(markSize_)) {
    size_t out = static_cast<size_t>(markSize_);
    if (encoding_ == kEncodingUcs2) {
      size_t i = out;
      for (; i + 1 < buffer_.size(); i += 2) {
        // Compares whole units, since 0x0D may be half of another character: 0D 01 (U+010D) is
        // kept.
        if (buffer_[i] == 0x0D && buffer_[i + 1] == 0x00) continue;
        buffer_[out++] = buffer_[i];
        buffer_[out++] = buffer_[i + 1];
      }
      if (i < buffer_.size()) buffer_[out++] = buffer_[i];  // a trailing odd byte
    } else {
      for (size_t i = out; i < buffer_.size(); ++i) {
        if (buffer_[i] != 0x0D) buffer_[out++] = buffer_[i];
      }
    }
    buffer_.resize(out);
  }
  // Measured after the removal: EF BB BF 61 0D 0A leaves file size 5, text size 2 and read
  // position 3.
  fileSize_ = static_cast<int>(buffer_.size());
  textSize_ = fileSize_ - markSize_;
  readPos_ = markSize_;
  opened_ = true;
  state_ = kClosed;  // the file itself is closed once read
  return true;
}

// The pointer leads into buffer_, so it is good until the next Open or the object's end.
const uint8_t* InputFile::GetData() const {
  if (!opened_ || textSize_ <= 0) return nullptr;
  return buffer_.data() + markSize_;
}

WString InputFile::GetWData() const {
  WString out;
  if (!opened_ || encoding_ != kEncodingUcs2) return out;
  for (int i = markSize_; i + 1 < fileSize_; i += 2)
    out.push_back(static_cast<char16_t>(buffer_[i] | (buffer_[i + 1] << 8)));
  return out;
}

int InputFile::Read(uint8_t* buffer, int n) {
  if (!buffer || n <= 0 || encoding_ == kEncodingUcs2 || !opened_ || readPos_ >= fileSize_) return 0;
  int count = std::min(n, fileSize_ - readPos_);
  std::copy(buffer_.begin() + readPos_, buffer_.begin() + readPos_ + count, buffer);
  readPos_ += count;
  return count;
}

int InputFile::Read(char16_t*, int) { return 0; }

bool InputFile::ReadLine(std::string& out, int* length) {
  out.clear();
  if (!opened_ || encoding_ == kEncodingUcs2 || readPos_ >= fileSize_) return false;
  int i = readPos_;
  while (i < fileSize_ && buffer_[i] != '\n') ++i;
  out.assign(buffer_.begin() + readPos_, buffer_.begin() + i);
  // Skips the line feed if there is one. "a\nb" gives "a" and "b", while "a\n" gives just "a",
  // with no empty last line.
  readPos_ = i < fileSize_ ? i + 1 : i;
  if (length) *length = static_cast<int>(out.size());
  return true;
}

bool InputFile::ReadLine(WString& out, int* length) {
  out.clear();
  if (!opened_ || readPos_ >= fileSize_) return false;
  if (encoding_ == kEncodingUtf8) {
    while (readPos_ < fileSize_) {
      int len = 0;
      char16_t c = DecodeUTF8(buffer_.data() + readPos_,
                              static_cast<size_t>(fileSize_ - readPos_), len);
      if (len == 0) {
        // A sequence cut off by the end of the data.
        readPos_ = fileSize_;
        // The characters decoded before the cut stay in out, and length is not written.
        return false;
      }
      readPos_ += len;
      if (c == u'\n') break;
      out.push_back(c);
    }
  } else if (encoding_ == kEncodingUcs2) {
    if (fileSize_ - readPos_ < 2) {
      // Only a trailing odd byte is left: no character, so no line.
      readPos_ = fileSize_;
      return false;
    }
    while (readPos_ < fileSize_) {
      if (fileSize_ - readPos_ < 2) {
        // A trailing odd byte is no character: it ends the data.
        readPos_ = fileSize_;
        break;
      }
      char16_t c = DecodeUCS2(buffer_.data() + readPos_, 2);
      readPos_ += 2;
      if (c == u'\n') break;
      out.push_back(c);
    }
  } else {
    std::string bytes;
    if (!ReadLine(bytes, nullptr)) return false;
    out = wstr::WidenZero(bytes);
  }
  if (length) *length = static_cast<int>(out.size());
  return true;
}

// Sizes out for the whole text, then shrinks it to what Read delivered. After 3 of 10 bytes were
// read, out holds 7 while the result is 10, so use out.size() for the count copied.
int InputFile::LoadData(std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(std::max(textSize_, 0)), 0);
  if (!out.empty()) {
    int got = Read(out.data(), textSize_);
    out.resize(static_cast<size_t>(got));
  }
  return textSize_;
}

void InputFile::Close() {
  if (state_ == kOpened) state_ = kClosed;
}

char16_t InputFile::DecodeUTF8(const uint8_t* b, size_t available, int& length) {
  length = 0;
  if (!b || available == 0) return 0;
  unsigned c = b[0];
  int need = 1;
  if (c >= 0xC2 && c <= 0xDF) need = 2;
  else if (c >= 0xE0 && c <= 0xEF) need = 3;
  else if (c >= 0xF0 && c <= 0xF4) need = 4;
  // Leaving length at 0 tells the caller that the sequence is cut off, as opposed to a real zero
  // character, which has length 1.
  if (available < static_cast<size_t>(need)) return 0;
  length = need;
  switch (need) {
    case 1:
      return static_cast<char16_t>(c);
    case 2:
      return static_cast<char16_t>(((c & 0x1F) << 6) | (b[1] & 0x3F));
    case 3:
      // E2 82 AC gives 2000 | 80 | 2C (hex), which is U+20AC.
      return static_cast<char16_t>(((c & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
    default: {
      unsigned cp = ((c & 0x07) << 18) | ((b[1] & 0x3F) << 12) | ((b[2] & 0x3F) << 6) | (b[3] & 0x3F);
      return static_cast<char16_t>(cp & 0xFFFF);
    }
  }
}

char16_t InputFile::DecodeUCS2(const uint8_t* b, size_t available) {
  if (!b || available < 2) return 0;
  return static_cast<char16_t>(b[0] | (b[1] << 8));
}
