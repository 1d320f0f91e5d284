// A PNG's size and its texts (the tEXt chunks before its pixels), such as the "Frames" and "Texts" the picture tool writes into what it makes.
#ifndef TESTS_SUPPORT_PNGNOTES_H
#define TESTS_SUPPORT_PNGNOTES_H

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testpng {

struct Notes {
  bool ok = false;  // false when the file is no PNG
  int w = 0, h = 0;
  std::map<std::string, std::string> texts;
};

inline Notes ReadNotes(const std::string& path) {
  Notes notes;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 33 || bytes.compare(1, 3, "PNG") != 0) return notes;
  auto number = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  notes.ok = true;
  notes.w = static_cast<int>(number(16));
  notes.h = static_cast<int>(number(20));
  // The chunks: length, type, data, check sum; the texts come before the pixels.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const size_t length = number(at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IDAT" || at + 12 + length > bytes.size()) break;
    if (type == "tEXt") {
      const std::string data = bytes.substr(at + 8, length);
      const size_t nul = data.find('\0');
      if (nul != std::string::npos) notes.texts[data.substr(0, nul)] = data.substr(nul + 1);
    }
    at += 12 + length;
  }
  return notes;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// The boxes of a "Texts" note: "x,y,w,h" joined by ";" (a malformed box is
// left out).
inline std::vector<Box> Boxes(const std::string& text) {
  std::vector<Box> boxes;
  std::istringstream all(text);
  for (std::string one; std::getline(all, one, ';');) {
    Box b;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream parts(one);
    if (parts >> b.x >> c1 >> b.y >> c2 >> b.w >> c3 >> b.h && c1 == ',' && c2 == ',' && c3 == ',')
      boxes.push_back(b);
  }
  return boxes;
}

}  // namespace testpng

#endif  // TESTS_SUPPORT_PNGNOTES_H
