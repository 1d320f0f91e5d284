// Line reading and writing of TextFileUnicode.
#include "framework/core/TextFileUnicode.h"

#include <atomic>
#include <vector>

#include "framework/core/File.h"
#include "platform/FileSystem.h"

namespace {

// 0: not probed yet; 1: 8-bit paths; 2: wide (UTF-16 -> UTF-8) paths.
std::atomic<int> g_probe{0};

// The first call probes and stores the result, and later calls return it until
// ResetProbeForTesting puts 0 back.
int ProbeMode() {
  int mode = g_probe.load();
  if (mode != 0) return mode;
  // The probe file "existcheck" shows whether wide names reach the file
  // system; here names always go through UTF-8, so it only has to be creatable.
  std::string path = File::WritePath(u"existcheck");
  mode = 1;
  if (!path.empty()) {
    // Append mode creates a missing file and leaves the contents of an existing one alone.
    std::FILE* f = platform::fs::OpenFile(path, "ab");
    if (f) {
      std::fclose(f);
      mode = 2;
    }
  }
  g_probe.store(mode);
  return mode;
}

}  // namespace

void TextFileUnicode::ResetProbeForTesting() { g_probe.store(0); }

// The probed mode is only a starting value: OpenIn replaces it according to the file's mark,
// OpenOut with its argument.
TextFileUnicode::TextFileUnicode(const WString& fileName)
    : Debug(fileName), fileName_(fileName), mode_(ProbeMode()) {}

// In a destructor the virtual call resolves to this class's Close, not to an override in a
// subclass.
TextFileUnicode::~TextFileUnicode() { Close(); }

bool TextFileUnicode::OpenIn(bool quiet) {
  if (state_ != kClosed) {
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(LogError, u"%s: already open; it is not opened for reading", fileName_);
    }
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!File::ReadWholeFile(fileName_, bytes)) {
    if (!quiet) {
      DebugSet(__FILE__, __LINE__);
      DebugVar2(LogError, u"%s: not found or not readable; nothing is read", fileName_);
    }
    return false;
  }
  chars_.clear();
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    mode_ = 2;
    chars_.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {  // a last odd byte is ignored
      // Low byte first: 41 00 becomes 0x0041.
      char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
      // Dropping every carriage return lets GetLine split at line feeds alone, so CR LF and LF
      // files read the same.
      if (unit != 0x000D) chars_.push_back(unit);
    }
  } else {
    mode_ = 1;
    chars_.reserve(bytes.size());
    for (uint8_t b : bytes) {
      // Each byte is widened without decoding, so a multi-byte sequence becomes several
      // characters.
      if (b != 0x0D) chars_.push_back(static_cast<char16_t>(b));
    }
  }
  position_ = 0;
  state_ = kReading;
  return true;
}

bool TextFileUnicode::GetLine(WString& line) {
  if (GetVerbose()) DebugVar2(LogDetail, u"TextFileUnicode - GetLine");
  if (state_ != kReading || position_ >= chars_.size()) return false;
  size_t end = chars_.find(u'\n', position_);
  if (end == WString::npos) end = chars_.size();
  line.assign(chars_, position_, end - position_);
  // Stepping past the line feed means "a\n\nb\n" gives "a", an empty line and "b", then false; the
  // final line feed adds no empty line.
  position_ = end < chars_.size() ? end + 1 : end;
  return true;
}

bool TextFileUnicode::OpenOut(int characterMode) {
  mode_ = characterMode;
  if (state_ != kClosed) {
    DebugSet(__FILE__, __LINE__);
    DebugVar2(LogError, u"%s: already open; it is not opened for writing", fileName_);
    return false;
  }
  std::string path = File::WritePath(fileName_);
  if (path.empty()) return false;
  auto out = std::make_unique<platform::fs::AtomicFile>();
  if (!out->Open(path)) return false;
  // The member is set only after a successful open, so a failure leaves the object closed.
  out_ = std::move(out);
  state_ = kWriting;
  bytesWritten_ = 0;
  writeFailed_ = false;
  return true;
}

bool TextFileUnicode::WriteLine(const WString& text) {
  if (state_ != kWriting || !out_) return false;
  std::string bytes;
  if (mode_ == 2) {
    // The mark goes out with the first line: "A" then takes 8 bytes, FF FE 41 00 0D 00 0A 00. A
    // file closed without any line has no mark.
    if (bytesWritten_ == 0) bytes += "\xFF\xFE";
    for (char16_t c : text + u"\r\n") {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  } else {
    bytes = wstr::Narrow(text) + "\r\n";
  }
  if (!out_->Write(bytes.data(), bytes.size())) {
    writeFailed_ = true;
    return false;
  }
  bytesWritten_ += static_cast<int>(bytes.size());
  return true;
}

bool TextFileUnicode::Close() {
  if (out_) {
    // A failed commit shows only in WriteFailed, which keeps its value until the next successful
    // OpenOut.
    if (!out_->Commit()) writeFailed_ = true;
    out_.reset();
  }
  chars_.clear();
  // Clearing alone may keep the capacity, so this asks for the file's memory back.
  chars_.shrink_to_fit();
  position_ = 0;
  state_ = kClosed;
  return true;
}
