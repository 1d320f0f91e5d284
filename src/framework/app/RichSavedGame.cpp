// The rich saved-game file: header bytes, game id, folder and the atomic write.
#include "framework/app/RichSavedGame.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "framework/core/File.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

// Builds a saved-game file in memory and puts it on disk in one replacement. Write gets the folder
// from SavedGamesPath, reads the thumbnail, lets Header lay out the fixed fields, then appends the
// application's bytes and the picture. Names are checked as single path components before they are
// joined into a path. The path result is set on success and left alone on failure.
bool RichSavedGame::SavedGamesPath(WString* path, const WString& folderName) {
  if (path == nullptr || !File::IsSafeComponent(folderName)) return false;
  const std::string profile = platform::ProfileFolder();
  if (profile.empty()) return false;
  const std::string folder = profile + "/Saved Games/Tarvel/" + wstr::ToUtf8(folderName);
  // MakeFolders may report failure for a folder that is there already, so an existing folder
  // counts as success.
  if (!platform::fs::MakeFolders(folder) && !platform::fs::IsFolder(folder)) return false;
  *path = wstr::FromUtf8(folder);
  return true;
}

namespace {

// Lowest byte first whatever the machine: 8232 (0x2028) is stored as 28 20 00 00. The buffer must
// already reach at + 4.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutText(std::vector<uint8_t>& b, size_t at, const WString& text) {
  // 1024 units, the last one always the terminating zero.
  const size_t n = text.size() < 1023 ? text.size() : 1023;
  // The closing zero is not written here; it comes from the zero-filled buffer that Header passes
  // in.
  for (size_t i = 0; i < n; ++i) {
    b[at + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    b[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads up to maxDigits hexadecimal digits (at least one) at pos.
bool ReadHex(const WString& t, size_t* pos, int maxDigits, uint32_t* out) {
  // Stops at maxDigits, so an overlong field leaves a digit behind that the caller's next Expect
  // refuses. Shorter fields are accepted.
  uint32_t v = 0;
  int n = 0;
  while (n < maxDigits && *pos < t.size() && HexDigit(t[*pos]) >= 0) {
    v = v * 16 + static_cast<uint32_t>(HexDigit(t[*pos]));
    ++*pos;
    ++n;
  }
  *out = v;
  return n > 0;
}

bool Expect(const WString& t, size_t* pos, char16_t c) {
  if (*pos >= t.size() || t[*pos] != c) return false;
  ++*pos;
  return true;
}

}  // namespace

void RichSavedGame::ParseGameId(const WString& text, uint8_t out[16]) {
  uint8_t id[16] = {};
  size_t pos = 0;
  uint32_t v = 0;
  bool ok = Expect(text, &pos, u'{') && ReadHex(text, &pos, 8, &v);
  // The first three fields are numbers stored lowest byte first, the last eight bytes keep their
  // written order: "{12345678-9ABC-DEF0-1234-..." gives 78 56 34 12 BC 9A F0 DE 12 34.
  if (ok) for (int i = 0; i < 4; ++i) id[i] = static_cast<uint8_t>(v >> (8 * i));
  for (int field = 0; ok && field < 2; ++field) {
    ok = Expect(text, &pos, u'-') && ReadHex(text, &pos, 4, &v);
    if (ok) {
      id[4 + 2 * field] = static_cast<uint8_t>(v);
      id[5 + 2 * field] = static_cast<uint8_t>(v >> 8);
    }
  }
  for (int i = 0; ok && i < 8; ++i) {
    // Hyphens stand before the first and the third of these bytes.
    if (i == 0 || i == 2) ok = Expect(text, &pos, u'-');
    ok = ok && ReadHex(text, &pos, 2, &v);
    if (ok) id[8 + i] = static_cast<uint8_t>(v);
  }
  ok = ok && Expect(text, &pos, u'}');
  std::memcpy(out, id, 16);
  if (!ok) std::memset(out, 0, 16);
}

std::vector<uint8_t> RichSavedGame::Header(int64_t thumbnailOffset, uint32_t thumbnailSize,
                                           const WString& gameId, const WString& gameName,
                                           const WString& savePath) {
  std::vector<uint8_t> b(kHeaderSize, 0);
  std::memcpy(b.data(), "RGMH", 4);
  PutU32(b, 4, 1);
  PutU32(b, 8, kHeaderSize);
  // Unsigned, so the shift that gets the upper half is a plain one.
  const uint64_t offset = static_cast<uint64_t>(thumbnailOffset);
  PutU32(b, 12, static_cast<uint32_t>(offset));
  PutU32(b, 16, static_cast<uint32_t>(offset >> 32));
  PutU32(b, 20, thumbnailSize);
  ParseGameId(gameId, b.data() + 24);
  PutText(b, 40, gameName);
  // 2088 is 40 plus the name's 2048 bytes. The path ends at 4136, and the rest of the header stays
  // zero.
  PutText(b, 2088, savePath);
  return b;
}

bool RichSavedGame::Write(const WString& title, const WString& extension,
                          const WString& folderName, int thumbnailOffset, const WString& gameId,
                          const WString& thumbnailFile, const WString& gameName,
                          const std::function<void(std::vector<uint8_t>*)>& appData) {
  WString folder;
  if (!SavedGamesPath(&folder, folderName)) return false;
  if (!File::IsSafeComponent(title) || !File::IsSafeComponent(extension)) return false;
  const WString path = folder + u"/" + title + u"." + extension;
  std::vector<uint8_t> thumbnail;
  if (!thumbnailFile.empty()) {
    std::ifstream in(File::ReadPath(thumbnailFile), std::ios::binary);
    if (in) {
      thumbnail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) thumbnail.clear();
    }
  }
  // The thumbnail is read before this because the header holds its size. A picture that cannot be
  // opened counts as 0 bytes and the game is still written.
  std::vector<uint8_t> bytes = Header(thumbnailOffset, static_cast<uint32_t>(thumbnail.size()),
                                      gameId, gameName, path);
  if (appData) appData(&bytes);
  bytes.insert(bytes.end(), thumbnail.begin(), thumbnail.end());
  return platform::fs::ReplaceFile(wstr::ToUtf8(path), bytes.data(), bytes.size());
}
