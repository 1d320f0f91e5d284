// Reading the game's developer settings.
#include "game/state/DeveloperSettings.h"

#include "framework/core/ConfigFileGame.h"

namespace developer {

int QuibHack(ConfigFileGame* settings) {
  if (settings == nullptr) return kQuibNone;
  const int value = settings->Value(u"game", u"quib_hack", 0).ToInt();
  switch (value) {
    case kQuibNone:
    case kQuibDiagnostics:
    case kQuibMatchTheFlyer:
    case kQuibUnshredTheFlyer:
      return value;
    default:
      break;
  }
  // Read often (every search, every mini-game's end): said once.
  static int told = kQuibNone;
  if (told != value) {
    told = value;
    settings->DebugVar2(LogError,
                        u"quib_hack %d is not 0, 666, 777 or 888: the game runs as with 0", value);
  }
  return kQuibNone;
}

}  // namespace developer
