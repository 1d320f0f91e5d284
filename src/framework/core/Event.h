// One queued mouse or game-pad input of an animation manager.
#ifndef FRAMEWORK_CORE_EVENT_H
#define FRAMEWORK_CORE_EVENT_H

#include <SDL.h>

#include "framework/core/Debug.h"

// Kinds (GetType): 1 mouse down, 2 mouse up, 3 mouse move, 4 mouse drag,
// 12 pad trigger, 13 pad button up, 14 pad button down, 15 pad stick.
// A field that a kind has no value for reads -1 (key: 0). A plain value; the
// queue that holds it owns it. Main thread.
class Event : public Debug {
 public:
  enum {
    kMouseDown = 1,
    kMouseUp = 2,
    kMouseMove = 3,
    kMouseDrag = 4,
    kPadTrigger = 12,
    kPadButtonUp = 13,
    kPadButtonDown = 14,
    kPadStick = 15,
  };

  // Pad events ("EVENT JOY").
  Event(int type, int x, int y, int joyData, int button);
  // Mouse events ("EVENT 1"); joy data -1.
  Event(int type, int x, int y, int button);
  // Key events ("EVENT 2").
  Event(int type, SDLKey& key);
  // Bare events ("EVENT 3").
  explicit Event(int type);
  Event(const Event& other) = default;
  Event& operator=(const Event& other) = default;
  ~Event() override;

  int GetType() const { return type_; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetButtonNum() const { return button_; }
  SDLKey& GetKey() { return key_; }
  int GetJoyData() const { return joyData_; }

 private:
  int type_ = 0;
  int x_ = -1;
  int y_ = -1;
  int button_ = -1;
  SDLKey key_ = SDLK_UNKNOWN;
  int joyData_ = -1;
};

#endif  // FRAMEWORK_CORE_EVENT_H
