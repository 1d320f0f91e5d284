// The in-process clipboard: the text copied last, kept in memory.
#include "platform/Clipboard.h"

namespace platform {

namespace {

class MemoryClipboardImpl : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override {
    text_ = utf8;
    held_ = true;
    return true;
  }
  bool GetText(std::string* utf8) override {
    if (utf8) *utf8 = held_ ? text_ : std::string();
    return held_;
  }

 private:
  std::string text_;
  bool held_ = false;
};

}  // namespace

Clipboard* MemoryClipboard() {
  static MemoryClipboardImpl clipboard;
  return &clipboard;
}

}  // namespace platform
