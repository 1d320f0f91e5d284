// Game-pad back end with no pads: nothing binds, every pad is disconnected.
#include "platform/GamePad.h"

namespace platform {

namespace {

class NullGamePadBackend : public GamePadBackend {
 public:
  bool Bind() override { return false; }
  void Enable(bool) override {}
  long GetState(int, GamePadState*) override { return kGamePadNotConnected; }
  long SetVibration(int, uint16_t, uint16_t) override { return kGamePadNotConnected; }
};

}  // namespace

GamePadBackend* NullGamePads() {
  static NullGamePadBackend backend;
  return &backend;
}

}  // namespace platform
