// Game-pad back end: the XInput-shaped state of up to four pads.
#ifndef PLATFORM_GAMEPAD_H
#define PLATFORM_GAMEPAD_H

#include <cstdint>

namespace platform {

// One reading of a pad, laid out as XInput reports it.
struct GamePadState {
  uint32_t packet = 0;        // changes whenever the state changes
  uint16_t buttons = 0;       // XInput button mask
  uint8_t leftTrigger = 0;    // 0..255
  uint8_t rightTrigger = 0;   // 0..255
  int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;
};

// The button mask of GamePadState, as XInput lays it out.
enum GamePadButton : uint16_t {
  kPadUp = 0x0001,
  kPadDown = 0x0002,
  kPadLeft = 0x0004,
  kPadRight = 0x0008,
  kPadStart = 0x0010,
  kPadBack = 0x0020,
  kPadLeftThumb = 0x0040,
  kPadRightThumb = 0x0080,
  kPadLeftShoulder = 0x0100,
  kPadRightShoulder = 0x0200,
  kPadA = 0x1000,
  kPadB = 0x2000,
  kPadX = 0x4000,
  kPadY = 0x8000,
};

// XInput's "device not connected" result.
constexpr long kGamePadNotConnected = 1167;

// A source of pad states. The pad class asks Bind() once; while it answers
// false every pad reads as disconnected. Main thread only.
class GamePadBackend {
 public:
  virtual ~GamePadBackend() = default;
  // True when pads can be read at all (the library is there).
  virtual bool Bind() = 0;
  // Switches reading on or off (XInputEnable).
  virtual void Enable(bool on) = 0;
  // Fills state for pad index 0..3; 0 when connected, else an error code
  // (kGamePadNotConnected) and state is left alone.
  virtual long GetState(int index, GamePadState* state) = 0;
  // Motor speeds 0..65535; 0 when sent, else an error code.
  virtual long SetVibration(int index, uint16_t left, uint16_t right) = 0;
};

// The back end in use; never null. The shipped one reads SDL 1.2's joystick
// API (with SDL's own joystick events off) and maps each joystick onto the
// XInput layout; vibration does nothing.
GamePadBackend* GamePads();

// Replaces the back end (tests); null restores the shipped one. The caller
// keeps ownership and restores the default before the object dies.
void SetGamePads(GamePadBackend* backend);

// The back end over SDL 1.2's joystick API.
GamePadBackend* SdlGamePads();

}  // namespace platform

#endif  // PLATFORM_GAMEPAD_H
