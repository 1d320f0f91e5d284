// One XInput-shaped game pad read through the platform's pad back end.
#ifndef FRAMEWORK_CORE_JOYSTICKXINPUT_H
#define FRAMEWORK_CORE_JOYSTICKXINPUT_H

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/GamePad.h"

// Pad event records: SDL 1.2 event records whose type is one of these. The
// pad index sits in button.which, the button (or control code) in
// button.button, the pressed state in button.state, x and y (always 0) in
// button.x and button.y, the first and second value in motion.xrel and
// motion.yrel.
enum JoystickEventType {
  JOYEVENT_TRIGGER = 200,
  JOYEVENT_BUTTONDOWN = 201,
  JOYEVENT_BUTTONUP = 202,
  JOYEVENT_LEFTSTICK = 203,
  JOYEVENT_RIGHTSTICK = 204,
  JOYEVENT_MOUSEBUTTONUP = 206,
  JOYEVENT_MOUSEBUTTONDOWN = 207,
  JOYEVENT_MOUSEMOTION = 208,
};

// The pad's control codes, the button number of its events. Where a control
// has two codes the release code comes first and the press code is one more
// (kJoyDpadUp + 1: the D-pad pressed up); a D-pad diagonal has only a press
// code. The codes of the sticks and of the D-pad as pointer double as event
// types when they are not mapped to one.
enum JoystickControlCode {
  kJoyStickUp = 101,
  kJoyStickUpLeft = 102,
  kJoyStickLeft = 103,
  kJoyStickDownLeft = 104,
  kJoyStickDown = 105,
  kJoyStickDownRight = 106,
  kJoyStickRight = 107,
  kJoyStickUpRight = 108,
  kJoyStickCentred = 109,
  kJoyDpadUp = 110,
  kJoyDpadUpLeftPressed = 113,
  kJoyDpadLeft = 114,
  kJoyDpadDownLeftPressed = 117,
  kJoyDpadDown = 118,
  kJoyDpadDownRightPressed = 121,
  kJoyDpadRight = 122,
  kJoyDpadUpRightPressed = 125,
  kJoyStart = 126,  // the first of the buttons, in code order
  kJoyBack = 128,
  kJoyLeftThumb = 130,
  kJoyRightThumb = 132,
  kJoyLeftShoulder = 134,
  kJoyRightShoulder = 136,
  kJoyA = 138,
  kJoyB = 140,
  kJoyX = 142,
  kJoyY = 144,
  kJoyLeftTrigger = 146,   // a trigger as a button
  kJoyRightTrigger = 148,  // the last of the buttons
  kJoyTriggers = 200,      // both triggers as values
  kJoyLeftStick = 203,
  kJoyRightStick = 204,
  kJoyDpadPointer = 205,  // the D-pad as pointer motion
};

// The records one poll produces; whoever dispatches them releases them.
using JoystickEventList = std::vector<std::unique_ptr<SDL_Event>>;

// Fills a new pad event record.
std::unique_ptr<SDL_Event> MakeJoystickEvent(int type, int pad, int button, int state, int value1,
                                             int value2);

// One pad. Main thread only. Without a bound back end the pad stays
// disconnected and produces no events.
class JoystickXInput {
 public:
  static constexpr int kFirstCode = 100;
  static constexpr int kCodeCount = 150;
  // The pressed-flag aliases of the codes (GetStateAlias): the D-pad's four
  // directions, then one per button from kJoyStart on; every other code
  // (the four diagonals among them) shares kAliasShared.
  static constexpr int kAliasCount = 17;
  static constexpr int kAliasShared = 0;
  static constexpr int kAliasDpadUp = 1;
  static constexpr int kAliasDpadDown = 2;
  static constexpr int kAliasDpadLeft = 3;
  static constexpr int kAliasDpadRight = 4;
  static constexpr int kAliasFirstButton = 5;

  struct Mapping {
    int type = 0;    // 0: not mapped
    int button = 0;  // 0: the code itself
    int alias = 0;
  };

  JoystickXInput();

  // Binds the back end; when bound enables it and records the pad clock's
  // start. The argument is not used.
  static void Initialize(bool unused = false);
  static void Shutdown();
  static void Enable(bool on);
  static bool IsBound();
  static void UnMapControlButton(int pad, int code);

  // Stores the index (0..3), then the default mappings, a first read and
  // the unmapped codes.
  void SetID(int index);
  int GetID() const { return index_; }

  // Reads the pad; the back end's result (0 when connected).
  long UpdateJoystickState();
  bool IsConnected() const { return connected_; }

  // Appends this pad's events to list; always 0.
  int Joystick_PollEvent(JoystickEventList& list, int index);

  void MapControlButton(int code, int type, int button);
  void SetDefaultRemaps();
  void UpdateDefaults();
  const Mapping* GetMapping(int code) const;
  static int GetStateAlias(int code);

  // True when a control mapped to this button is held.
  bool IsMouseButtonDown(int button) const;

  // Appends the release (press) event of one control with the poll's rules;
  // nothing for code -1.
  void AddJoystickUpEvent(JoystickEventList& list, int index, int code, int alias);
  void AddJoystickDownEvent(JoystickEventList& list, int index, int code, int alias, int x, int y);

  // Motor speeds in per cent (clamped to 0..100); a duration other than
  // kNoDuration stops them that many ms later on the pad clock. Only while
  // the back end is enabled (on Linux the motors do not move).
  static constexpr unsigned long kNoDuration = 4294967295ul;
  void SetVibrationPercent(float left, float right, unsigned long duration);
  uint16_t GetVibrationLeft() const { return vibrationLeft_; }
  uint16_t GetVibrationRight() const { return vibrationRight_; }
  unsigned long GetVibrationEnd() const { return vibrationEnd_; }

  // The direction code (kJoyStickUp..kJoyStickUpRight) of a stick at (x, y)
  // with zone z.
  static int StickDirection(int x, int y, int zone);

  void SetButtonRepeat(unsigned long ms) { buttonRepeat_ = ms; }
  void SetAxisRepeat(unsigned long ms) { axisRepeat_ = ms; }
  void SetAnalogTriggers(bool on) { analogTriggers_ = on; }
  void Set4DirectionDeadZone(int zone) { fourDirectionZone_ = zone; }
  void SetDeadZone(bool on) { deadZone_ = on; }

  static unsigned long _startTime;
  static unsigned long _elapsedTime;
  static bool _updateMappings;
  static bool _btnUnMap[4][kCodeCount];

 private:
  bool deadZone_ = true;
  int fourDirectionZone_ = 0;
  int index_ = -1;
  platform::GamePadState previous_;
  platform::GamePadState current_;
  bool connected_ = false;
  long lastResult_ = 0;
  unsigned long buttonRepeat_ = 50;
  unsigned long axisRepeat_ = 0;
  unsigned long nextButtonRepeat_ = 50;
  unsigned long nextAxisRepeat_ = 0;
  uint16_t vibrationLeft_ = 0;
  uint16_t vibrationRight_ = 0;
  unsigned long vibrationEnd_ = 0;
  int diagonalCode_ = 0;  // the diagonal press last reported, 0: none
  Mapping mappings_[kCodeCount];
  bool pressed_[kAliasCount] = {};
  bool analogTriggers_ = false;
  bool leftStickActive_ = false;
  bool rightStickActive_ = false;

  bool IsMapped(int code) const;
  int TypeOf(int code, int fallback) const;
  int ButtonOf(int code) const;
  void Send(JoystickEventList& list, int index, int type, int button, int state, int v1, int v2);
  void Release(JoystickEventList& list, int index, int code);
  void Press(JoystickEventList& list, int index, int code);
  void SendStick(JoystickEventList& list, int index, int code, int16_t x, int16_t y, bool* active);

  // Where the D-pad points: its press code (0: nowhere, or three ways) and
  // the pointer motion it makes as pointer.
  struct DpadReading {
    int code = 0;
    int dx = 0, dy = 0;
  };
  static DpadReading ReadDpad(uint16_t buttons);
  // The steps of a poll: the controls let go since the last read (the D-pad
  // as pointer only forgets its directions), the presses of the controls
  // held (each alias once until it is let go; the D-pad as pointer moves
  // the pointer instead), and the sticks' and triggers' values (the dead
  // zone applied first).
  void SendReleases(JoystickEventList& list, int index, bool pointerMode);
  void SendPresses(JoystickEventList& list, int index, bool pointerMode, const DpadReading& dpad);
  void SendValues(JoystickEventList& list, int index);
};

#endif  // FRAMEWORK_CORE_JOYSTICKXINPUT_H
