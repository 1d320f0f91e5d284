// Choice of the game-pad back end in use.
#include "platform/GamePad.h"

namespace platform {

namespace {
GamePadBackend* g_backend = nullptr;
}  // namespace

GamePadBackend* GamePads() { return g_backend != nullptr ? g_backend : SdlGamePads(); }

void SetGamePads(GamePadBackend* backend) { g_backend = backend; }

}  // namespace platform
