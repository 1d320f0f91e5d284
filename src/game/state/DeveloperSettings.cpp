// Reading the game's developer settings.
#include "game/state/DeveloperSettings.h"

#include "framework/core/ConfigFileGame.h"

namespace developer {

int QuibHack(ConfigFileGame* settings) {
  if (settings == nullptr) return kQuibNone;
  const MultiType value = settings->Value(u"game", u"quib_hack", 0);
  if (ConfigFileGame::IsNumber(value.GetText())) return value.ToInt();
  // Read often (every search, every mini-game's end): said once.
  static bool said = false;
  static WString told;
  if (!said || told != value.GetText()) {
    said = true;
    told = value.GetText();
    settings->DebugVar2(LogError, u"game.cfg: [game]quib_hack=%s is not a number - 0 used",
                        value.GetText());
  }
  return kQuibNone;
}

}  // namespace developer
