// The rich saved-game file: its header, the game id and the saved-games folder.
#ifndef FRAMEWORK_APP_RICHSAVEDGAME_H
#define FRAMEWORK_APP_RICHSAVEDGAME_H

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/core/WString.h"

// A rich saved game is one file in "<profile>/Saved Games/Tarvel/<folder>":
// an 8232-byte header ("RGMH", version 1, the header size, the thumbnail's
// offset and size, the 16 game-id bytes, the game's name and the file's own
// path in 1024 UTF-16 units each), the application's own bytes, then the
// thumbnail picture. Any thread.
class RichSavedGame {
 public:
  static constexpr int kHeaderSize = 8232;

  // The saved-games folder for folderName, created with its parents. False
  // when the name is unsafe, the profile is unknown or the folder cannot be made.
  static bool SavedGamesPath(WString* path, const WString& folderName);
  // The header bytes.
  static std::vector<uint8_t> Header(int64_t thumbnailOffset, uint32_t thumbnailSize,
                                     const WString& gameId, const WString& gameName,
                                     const WString& savePath);
  // The 16 GUID bytes of "{8-4-4-2 2-2 2 2 2 2 2}" hexadecimal fields; all
  // zero unless all 11 fields are present.
  static void ParseGameId(const WString& text, uint8_t out[16]);
  // Writes "<folder>/<title>.<extension>" atomically: header, what appData
  // appends to the buffer (may be empty), the thumbnail file's bytes. False
  // when a name is unsafe, the folder cannot be made or the file not written.
  static bool Write(const WString& title, const WString& extension, const WString& folderName,
                    int thumbnailOffset, const WString& gameId, const WString& thumbnailFile,
                    const WString& gameName,
                    const std::function<void(std::vector<uint8_t>*)>& appData);
};

#endif  // FRAMEWORK_APP_RICHSAVEDGAME_H
