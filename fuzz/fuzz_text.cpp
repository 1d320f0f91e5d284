// Fuzz target of text decoding: InputFile in the three encodings (plain and scrambled, text and binary), TextFileUnicode, and OutputFile round trips.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/core/InputFile.h"
#include "framework/core/OutputFile.h"
#include "framework/core/TextFileUnicode.h"

namespace {

std::vector<WString> WideLines(InputFile& in) {
  std::vector<WString> lines;
  WString line;
  int length = -1;
  while (in.ReadLine(line, &length)) {
    fuzz::Check(length == static_cast<int>(line.size()), "ReadLine reports the line's length");
    lines.push_back(line);
  }
  return lines;
}

bool Writable(const std::vector<WString>& lines, Encoding encoding) {
  for (const WString& l : lines) {
    for (char16_t c : l) {
      // Overlong UTF-8 can decode to a line break inside a line; 8-bit text
      // holds only units up to U+00FF.
      if (c == u'\n' || c == u'\r') return false;
      if (encoding == kEncodingAnsi && c > 0xFF) return false;
    }
  }
  if (encoding == kEncodingAnsi && !lines.empty()) {
    // 8-bit text that begins like a byte-order mark is read as that encoding.
    const WString& f = lines[0];
    if (f.size() >= 2 && f[0] == 0xFF && f[1] == 0xFE) return false;
    if (f.size() >= 3 && f[0] == 0xEF && f[1] == 0xBB && f[2] == 0xBF) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("text");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool scrambled = (data[0] & 1) != 0;
  const bool binary = (data[0] & 2) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  fuzz::ClearUser();
  fuzz::PutProgramFile("t.txt", bytes);

  const Encryption encryption = scrambled ? kEncryptionScrambled : kEncryptionNone;
  InputFile in(u"t.txt", encryption, binary ? kModeBinary : kModeText);
  fuzz::Check(in.Open(), "an existing file opens");
  const Encoding encoding = in.GetEncoding();
  in.GetData();
  in.GetWData();
  fuzz::Check(in.GetDataSize() >= 0 && in.GetDataSize() <= in.GetFileSize(), "text size in range");
  const std::vector<WString> lines = WideLines(in);

  InputFile narrow(u"t.txt", encryption, binary ? kModeBinary : kModeText);
  narrow.Open();
  std::string line8;
  while (narrow.ReadLine(line8)) {
  }
  InputFile whole(u"t.txt", encryption, binary ? kModeBinary : kModeText);
  whole.Open();
  std::vector<uint8_t> all;
  whole.LoadData(all);

  // The older line reader gives the same lines for plain 8-bit and UCS-2
  // text (it does not decode UTF-8).
  if (!scrambled && !binary && encoding != kEncodingUtf8) {
    TextFileUnicode old(u"t.txt");
    fuzz::Check(old.OpenIn(true), "the older reader opens the file");
    std::vector<WString> oldLines;
    WString l;
    while (old.GetLine(l)) oldLines.push_back(l);
    old.Close();
    if (oldLines != lines) {
      std::fprintf(stderr, "InputFile: %zu lines, TextFileUnicode: %zu lines\n", lines.size(),
                   oldLines.size());
      fuzz::Check(false, "InputFile and TextFileUnicode read the same lines");
    }
  }

  // Written again in the same encoding, the lines read back the same.
  if (!binary && Writable(lines, encoding)) {
    {
      OutputFile out(u"round.txt", encryption, encoding);
      fuzz::Check(out.OpenW(), "the round-trip file opens");
      for (const WString& l : lines) out.WriteLine(l, true);
      fuzz::Check(out.Close(), "the round-trip file is written");
    }
    InputFile back(u"round.txt", encryption, kModeText);
    fuzz::Check(back.Open(), "the round-trip file reads");
    const std::vector<WString> again = WideLines(back);
    fuzz::Check(again == lines, "lines written with OutputFile read back the same");
  }
  return 0;
}
