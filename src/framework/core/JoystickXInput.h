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
  static constexpr int kAliasCount = 17;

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

  void SetButtonRepeat(unsigned long ms) { buttonRepeat_ = ms; }
  void SetAxisRepeat(unsigned long ms) { axisRepeat_ = ms; }
  void SetAnalogTriggers(bool on) { analogTriggers_ = on; }
  void Set4DirectionDeadZone(int zone) { fourDirectionZone_ = zone; }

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
  Mapping mappings_[kCodeCount];
  bool pressed_[kAliasCount] = {};
  bool analogTriggers_ = false;
  bool leftStickActive_ = false;
  bool rightStickActive_ = false;
};

#endif  // FRAMEWORK_CORE_JOYSTICKXINPUT_H
