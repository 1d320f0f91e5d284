// The software mouse cursor: arrow, hand, wait or a custom picture, each with its hot spot and frame loop.
#ifndef FRAMEWORK_CAST_CASTMEMBERCURSOR_H
#define FRAMEWORK_CAST_CASTMEMBERCURSOR_H

#include <SDL.h>

#include <memory>

#include "framework/cast/CastMemberImage.h"
#include "framework/core/Geometry.h"

// The cursor always has priority -99 (in front of every ordinary member),
// takes no input, and repaints itself every frame. Move takes the mouse
// position (where the hot spot belongs); the member's corner is that point
// minus the origin (the hot spot times the scale) and never goes above or
// left of 0; a cursor rectangle bounds the hot-spot point.
//
// Ownership: the arrow, hand and wait images are owned and deleted with the
// member; the custom image stays the caller's. The member shows its own
// copy of the chosen image. Main thread only.
class CastMemberCursor : public CastMemberImage {
 public:
  enum Kind { kArrow = 1, kHand = 2, kWait = 3, kCustom = 4 };

  CastMemberCursor(Cast* cast, std::unique_ptr<Image> arrow, FrPoint arrowHotSpot,
                   std::unique_ptr<Image> hand, FrPoint handHotSpot, std::unique_ptr<Image> wait,
                   FrPoint waitHotSpot, int arrowLoopDelay, int handLoopDelay, int waitLoopDelay,
                   int arrowLoopSpeed, int handLoopSpeed, int waitLoopSpeed);
  ~CastMemberCursor() override;

  int GetClassMemberType() override { return kMemberCursor; }
  void Move(int x, int y, bool notify) override;
  // Nothing: the cast marks the cursor dirty every frame itself.
  void SetDirtyRect() override {}
  // Always -99, whatever is asked.
  void SetPriority(int priority, bool force) override;
  using CastMember::SetPriority;
  void Animate(uint32_t frameTime) override;
  void UseTransparentBackground() override;
  using CastMember::UseTransparentBackground;
  int GetScaledX() override { return GetX() - _origin.x; }
  int GetScaledY() override { return GetY() - _origin.y; }

  // 2 hand, 3 wait, 4 custom (when set); anything else the arrow.
  virtual void SetCursor(int kind);
  virtual int GetCursor() { return _kind; }
  // The custom picture (not owned) and hot spot; shown by SetCursor(4).
  virtual void InitCustomCursor(Image* image, FrPoint hotSpot, int unused);
  // origin = scale times the hot spot, truncated.
  virtual void SetOriginToScale(FrPoint hotSpot);
  // Nothing: the cursor is never scaled this way.
  virtual void SetScale(float) {}
  using CastMember::SetScale;
  // Bounds of the hot-spot point (null removes them): left = r.x, top = r.y,
  // right = r.w - origin x, bottom = r.h - origin y at the time of the call.
  virtual void SetCursorRect(SDL_Rect* r);
  FrPoint GetOrigin() const { return _origin; }
  bool HasCursorRect() const { return _hasRect; }

 private:
  void ShowKind(int kind, Image* image, FrPoint hotSpot, int speed, int delay);
  FrPoint HotSpotOfKind() const;

  int _kind = kArrow;
  FrPoint _origin;
  std::unique_ptr<Image> _arrow, _hand, _wait;
  Image* _custom = nullptr;
  FrPoint _arrowHot, _handHot, _waitHot, _customHot;
  int _arrowDelay = 0, _handDelay = 0, _waitDelay = 0, _customDelay = 0;
  int _arrowSpeed = 0, _handSpeed = 0, _waitSpeed = 0, _customSpeed = 0;
  bool _hasRect = false;
  int16_t _left = 0, _top = 0, _right = 0, _bottom = 0;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERCURSOR_H
