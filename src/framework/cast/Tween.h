// One timed change of a value: where it starts and ends, when it began, how long it lasts and how it eases.
#ifndef FRAMEWORK_CAST_TWEEN_H
#define FRAMEWORK_CAST_TWEEN_H

#include <cstdint>

#include "framework/cast/TimeTransform.h"

class CueListener;

// The state of a timed move, scale, rotation or fade. Values have two
// components (x and y); one-dimensional changes use x only. The listener is
// borrowed (told of the end by the owner of the tween). A plain value, main
// thread only.
struct Tween {
  float fromX = 0.0f;
  float fromY = 0.0f;
  float toX = 0.0f;
  float toY = 0.0f;
  uint32_t start = 0;
  // Milliseconds; 0 or less ends the change at its first step.
  int64_t duration = 0;
  TimeTransform easing = TimeTransformLinear;
  const double* table = nullptr;
  double multiplier = 1.0;
  int length = 100;
  CueListener* listener = nullptr;
  bool active = false;

  // Starts a linear change from (fx, fy) to (tx, ty) at now, lasting ms.
  void Begin(float fx, float fy, float tx, float ty, uint32_t now, int64_t ms,
             CueListener* cueListener) {
    fromX = fx;
    fromY = fy;
    toX = tx;
    toY = ty;
    start = now;
    duration = ms;
    easing = TimeTransformLinear;
    listener = cueListener;
    active = true;
  }
  // Eases with a built-in kind (its table and length), keeping the multiplier.
  void Ease(TimeTransform kind, double mult) {
    multiplier = mult;
    easing = kind;
    length = 100;
    table = TimeTransformTable(kind, &length);
  }
  // Eases with a caller's table of length entries (not owned).
  void Ease(const double* custom, double mult, int entries) {
    Ease(TimeTransformCustom, mult);
    table = custom;
    length = entries;
  }
  // The part of the time gone at now, limited to [0, 1]; 1 without a duration.
  double Progress(uint32_t now) const {
    if (duration <= 0) return 1.0;
    const double f = static_cast<double>(static_cast<int32_t>(now - start)) /
                     static_cast<double>(duration);
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
  }
  // The eased part of the way for the part of the time f.
  double Eased(double f) const { return TimeTransformValue(f, easing, table, multiplier, length); }
  // The value after the eased part of the way v.
  double X(double v) const { return fromX + v * (toX - fromX); }
  double Y(double v) const { return fromY + v * (toY - fromY); }
  // A pause of ms has ended: a running change counts from ms later.
  void Shift(uint32_t ms) {
    if (active) start += ms;
  }
};

#endif  // FRAMEWORK_CAST_TWEEN_H
