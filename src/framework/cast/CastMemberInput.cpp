// How a cast member takes presses, drags, releases (the click rule), hover, tooltips, mouse sounds, pads, groups.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberTooltip.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/TooltipServices.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/TickSource.h"
#include "framework/media/Sound.h"

namespace {
// While this is null, OnMouseHover builds a CastMemberTooltip itself.
TooltipFactory g_tooltipFactory = nullptr;
}  // namespace

// Returns the factory that was set before, so a caller can put it back later; null brings back the
// built-in tooltip.
TooltipFactory SetTooltipFactory(TooltipFactory factory) {
  TooltipFactory previous = g_tooltipFactory;
  g_tooltipFactory = factory;
  return previous;
}

TooltipFactory GetTooltipFactory() { return g_tooltipFactory; }

// The kind is checked before the cast, so a member of another kind gives null even when it
// implements the interface.
TooltipServices* TooltipServicesOf(CastMember* member) {
  if (!member || member->GetClassMemberType() != kMemberTooltip) return nullptr;
  return dynamic_cast<TooltipServices*>(member);
}

// --- settings and sounds -----------------------------------------------------------

bool CastMember::PreventInput() {
  // One true condition is enough to refuse. Presses, releases, pad buttons and triggers ask this
  // first; MouseMove and JoystickMove do not.
  return !IsVisible() || !AllowInput() || _move.active || CheckInputOverride();
}

void CastMember::PlayMouseSound(const WString& name) {
  if (name.empty() || !GetEnabled()) return;
  Sound::Play(name, nullptr, -1, 1);
}

// --- press, drag and release ---------------------------------------------------------

void CastMember::CancelDragging() {
  // Passing kCancelledX as x makes MouseUp treat the release as neither a click nor a drop, while
  // the usual end of a drag still runs.
  if (_dragging) MouseUp(kCancelledX, 0, 1);
  // A member whose input is refused right now still leaves the drag.
  _dragging = false;
  // Another member may hold the cast's drag by now; that one is left alone.
  if (_cast && _cast->GetDragObj() == this) _cast->Dragging(nullptr);
}

void CastMember::CancelTracking() {
  if (_tracking) MouseUp(kCancelledX, 0, 1);
  _tracking = false;
  if (_cast && _cast->GetTrackObj() == this) _cast->Tracking(nullptr);
}

bool CastMember::MouseDown(int x, int y, int button) {
  // A refused press returns before the time, the press point or the previous position is recorded.
  if (PreventInput() || !OnPixel(x, y)) return false;
  PlayMouseSound(_mouseDownSound);
  // MouseUp measures its click rule against this time and point.
  _mouseDownTime = ticks::Now();
  _mouseDownX = x;
  _mouseDownY = y;
  // Stored before the adjustment below moves the member, so that a return goes to where it stood
  // before the press.
  SetPrevPosition(GetX(), GetY());
  Move(GetX() + _mouseDownAdjustX, GetY() + _mouseDownAdjustY, true);
  if (AllowDragging()) {
    // Taken after the adjustment, so the first drag does not jump. With the member at x 100, an
    // adjustment of 5 and a press at 120, the grab is 15, and a drag to 130 puts the member at
    // 115.
    _grabX = x - GetX();
    _grabY = y - GetY();
    SetDragPriority(0);
    if (_cast) _cast->Dragging(this);
    StartDragging();
    if (_draggingListener) _draggingListener->StartDragging(this);
  } else if (AllowTracking()) {
    _tracking = true;
    if (_cast) _cast->Tracking(this);
    // 1 means the pointer is on the member, 2 that it has left. MouseDrag switches between them,
    // and a tracked release clicks only at 1.
    _trackInside = 1;
  }
  OnMouseDown(x, y, button);
  return true;
}

// Besides the priority this sets _dragging, which MouseDrag needs to move the member; without a
// cast neither is touched.
void CastMember::SetDragPriority(int p) {
  if (!_cast) return;
  SetPrevPri(_priority);
  if (_highestPriorityOnDrag) {
    _priority = p;
    // The pointer is copied first, so the Add below does not depend on what Remove leaves in
    // _cast.
    Cast* cast = _cast;
    cast->Remove(this, true);
    cast->Add(this);
    Repaint();
  }
  _dragging = true;
}

bool CastMember::MouseDrag(int x, int y) {
  if (_dragging) {
    Move(x - _grabX, y - _grabY, true);
    OnMouseDrag(x, y);
    return true;
  }
  // With a modal dialog up, a tracked press is still consumed, but the inside state stays as it
  // was and no enter or exit is reported.
  if (_cast && _cast->ModalDialogUp()) return true;
  if (_trackInside == 1 && !OnPixel(x, y)) {
    _trackInside = 2;
    OnMouseExit(x, y);
  } else if (_trackInside == 2 && OnPixel(x, y)) {
    _trackInside = 1;
    OnMouseEnter(x, y);
  }
  return true;
}

// Returns the distance measured before the member goes back, so the caller can tell whether it
// snapped. With a snap distance of 10, a distance of 6 snaps and returns 6, while 40 leaves the
// member in place and returns 40.
int CastMember::MoveToPrev() {
  const int d = GetPrevDistance();
  if (d <= GetSnapDistance()) {
    HandleMoveToForMoveToPrev();
    // Only a drag raised the priority; a tracked press leaves it alone.
    if (_highestPriorityOnDrag && _dragging) SetPriority(GetPrevPri(), false);
  }
  return d;
}

// True when the member was near enough to snap back; otherwise a smooth move to the previous
// position is started and the result is false.
bool CastMember::HandleMouseCanceled() {
  const int d = MoveToPrev();
  if (d <= GetSnapDistance()) return true;
  MoveTo(_prevX, _prevY, 300, TimeTransformSmooth, 1.0f);
  return false;
}

bool CastMember::MouseUp(int x, int y, int button) {
  if (PreventInput()) return false;
  const bool cancelled = x == kCancelledX;
  const int distance = GetClickDistance();
  // Each axis is tested by itself: with a click distance of 4 and a press at (100, 100), a release
  // at (104, 96) passes and one at (105, 100) does not. The elapsed time is taken as unsigned
  // 32-bit, so a tick counter that wraps from 4294967290 to 4 counts as 10 ticks.
  const bool click = !cancelled && AllowClicks() && std::abs(x - _mouseDownX) <= distance &&
                     std::abs(y - _mouseDownY) <= distance &&
                     static_cast<uint32_t>(ticks::Now() - _mouseDownTime) <= GetClickTime();
  if (click) {
    // Undoes the press adjustment and any small drag. It must run before _dragging is cleared
    // below, because the priority is restored only while that flag is set.
    MoveToPrev();
    if (_cast) {
      PlayMouseSound(_mouseClickSound);
      Clicked(_cast->DetermineReceiverOnClick(this), button);
    } else if (OnPixel(x, y)) {
      PlayMouseSound(_mouseUpSound);
    }
    OnMouseUp(x, y, button);
    _dragging = _tracking = false;
    if (_cast && _cast->GetDragObj() == this) _cast->Dragging(nullptr);
    // The cast's own release clears its track member as well; a release
    // that did not come through the cast must not leave it behind.
    if (_cast && _cast->GetTrackObj() == this) _cast->Tracking(nullptr);
    _mouseDownTime = 0;
    if (AllowDragging() && _draggingListener) _draggingListener->EndDragging(this, false);
    return true;
  }
  // A tracked press that was held too long or moved too far for the click rule still clicks,
  // provided the pointer was last seen inside.
  if (_tracking) {
    MoveToPrev();
    if (!cancelled && _trackInside == 1 && _cast) {
      if (OnPixel(x, y)) PlayMouseSound(_mouseUpSound);
      Clicked(_cast->DetermineReceiverOnClick(this), button);
      PlayMouseSound(_mouseClickSound);
    }
  } else if (AllowDragging() && _cast) {
    // A cancelled release looks for no receiver: it is never a drop.
    bool accepted = false;
    if (!cancelled) accepted = Dragged(_cast->DetermineReceiverOnDrag(this));
    // Measured before HandleMouseCanceled can put the member back, since the priority test below
    // needs the distance at the release.
    const int d = GetPrevDistance();
    if (accepted) {
      if (_cueListener) _cueListener->Cue(this, kCueDropAccepted, 0);
    } else {
      HandleMouseCanceled();
    }
    // For a refused drop within the snap distance MoveToPrev has already restored the priority;
    // this handles the longer way back.
    if (_highestPriorityOnDrag && d > GetSnapDistance()) SetPriority(GetPrevPri(), false);
    if (_draggingListener) _draggingListener->EndDragging(this, !accepted);
  }
  OnMouseUp(x, y, button);
  if (_cast) {
    if (_cast->GetDragObj() == this) _cast->Dragging(nullptr);
    if (_cast->GetTrackObj() == this) _cast->Tracking(nullptr);
  }
  _dragging = _tracking = false;
  _mouseDownTime = 0;
  return true;
}

// --- hover and tooltips ------------------------------------------------------------------

bool CastMember::MouseMove(int x, int y, bool entering) {
  // The pixel test applies only on entering; later moves are passed on without it.
  if (!AllowMouseMoves()) return false;
  if (entering && !OnPixel(x, y)) return false;
  OnMouseOver(x, y, entering);
  if (entering) PlayMouseSound(_mouseOverSound);
  return true;
}

namespace {
// The fade settings and placement of a tooltip member: the tooltip member
// kind, or another member offering the tooltip interface.
struct TipAccess {
  // At most one of the two pointers is set, the tooltip class being tried first. With neither, the
  // getters fall back to alpha 255 and speed 0.
  explicit TipAccess(CastMember* m)
      : real(dynamic_cast<CastMemberTooltip*>(m)), other(real ? nullptr : TooltipServicesOf(m)) {}
  bool Known() const { return real || other; }
  void MoveWithOffsets(int x, int y) {
    if (real) real->MoveWithOffsets(x, y);
    else if (other) other->MoveWithOffsets(x, y);
  }
  int AlphaMax() { return real ? real->GetFadeAlphaMax() : other ? other->GetFadeAlphaMax() : 255; }
  int FadeIn() { return real ? real->GetFadeInSpeed() : other ? other->GetFadeInSpeed() : 0; }
  int FadeOut() { return real ? real->GetFadeOutSpeed() : other ? other->GetFadeOutSpeed() : 0; }
  CastMemberTooltip* real;
  TooltipServices* other;
};
}  // namespace

// The first hover creates the tooltip; later ones move the same member, show it and fade it in
// again.
void CastMember::OnMouseHover(int x, int y) {
  if (!_tooltipCfg) return;
  if (!_tooltip) {
    if (!_cast) return;
    // The new box fades itself in from alpha 0.
    _tooltip = g_tooltipFactory
                   ? g_tooltipFactory(_cast, x, y, _tooltipCfg.get())
                   : new CastMemberTooltip(_cast, WString(), x, y, 1, _tooltipCfg.get());
    _tooltipFadingOut = false;
    return;
  }
  TipAccess tip(_tooltip);
  tip.MoveWithOffsets(x, y);
  _tooltip->SetPriority(1, false);
  _tooltip->Show();
  _tooltipFadingOut = false;
  if (tip.Known()) _tooltip->FadeIn(tip.AlphaMax(), static_cast<uint32_t>(tip.FadeIn()), nullptr);
}

// The tooltip is faded out but kept, so the next hover can use it again.
void CastMember::OnMouseHoverEnded() {
  if (!_tooltip) return;
  TipAccess tip(_tooltip);
  _tooltip->FadeOut(0, static_cast<uint32_t>(tip.FadeOut()), nullptr);
  _tooltipFadingOut = true;
}

// An empty path changes nothing, whereas a null configuration given to the other overload removes
// the tooltip.
void CastMember::SetTooltipCfg(const WString& path) {
  if (path.empty()) return;
  SetTooltipCfg(std::make_unique<ConfigFile>(path));
}

void CastMember::SetTooltipCfg(std::unique_ptr<ConfigFile> cfg) {
  if (!cfg) {
    FreeTooltip(true);
    return;
  }
  // A tooltip that already exists stays; OnMouseHover hands over the configuration only when it
  // builds a new one.
  _tooltipCfg = std::move(cfg);
}

// Without alsoMember only the configuration goes, which is enough to make OnMouseHover do nothing.
void CastMember::FreeTooltip(bool alsoMember) {
  _tooltipCfg.reset();
  if (!alsoMember || !_tooltip) return;
  // Only a tooltip the cast still knows is handed over: one the cast has
  // already deleted is merely forgotten.
  if (_cast && (_cast->Contains(_tooltip) || _cast->RemovedMembersContains(_tooltip))) {
    _cast->SafeDelete(_tooltip);
  }
  _tooltip = nullptr;
  _tooltipFadingOut = false;
}

// --- game pad ------------------------------------------------------------------------------

bool CastMember::JoystickButtonDown(int x, int y, int button) {
  if (PreventInput()) return false;
  return OnJoystickButtonDown(x, y, button);
}

bool CastMember::JoystickButtonUp(int x, int y, int button) {
  if (PreventInput()) return false;
  return OnJoystickButtonUp(x, y, button);
}

bool CastMember::JoystickTriggerMove(int value, int button) {
  if (PreventInput()) return false;
  return OnJoystickTriggerMove(value, button);
}

// Entering moves are refused; the others go on without asking PreventInput.
bool CastMember::JoystickMove(int a, int b, int c, int button, bool entering) {
  if (entering) return false;
  return OnJoystickMove(a, b, c, button);
}

// --- groups ---------------------------------------------------------------------------------

void CastMember::RemoveFromGroup(CastMember* m) {
  // Takes out the first match only, and a member not in the group is ignored. The member itself is
  // not deleted.
  auto it = std::find(_group.begin(), _group.end(), m);
  if (it != _group.end()) _group.erase(it);
}

void CastMember::GroupHide() {
  // The loop runs over a copy, so a Hide that changes _group cannot invalidate the iterator.
  const std::list<CastMember*> snapshot = _group;
  for (CastMember* m : snapshot) m->Hide();
}

void CastMember::GroupShow(bool on) {
  const std::list<CastMember*> snapshot = _group;
  for (CastMember* m : snapshot) m->Show(on);
}

void CastMember::GroupSafeDelete() {
  std::vector<CastMember*> seen;
  GroupSafeDelete(seen);
}

// Works depth first, so a group's members are handed over before their owner. If A holds B and B
// holds A, the call on A goes to B, B's call back to A returns at once, then B is handed over and
// A last.
void CastMember::GroupSafeDelete(std::vector<CastMember*>& seen) {
  // A group that reaches its owner again (directly or through other
  // groups) is cut there, so each member is handed over once.
  if (std::find(seen.begin(), seen.end(), this) != seen.end()) return;
  seen.push_back(this);
  if (!_cast) return;
  // Each entry is taken out before its own call, and _group is read afresh every round, so changes
  // to the group during that call do no harm to the loop.
  while (!_group.empty()) {
    CastMember* m = _group.front();
    _group.pop_front();
    if (m && m != this) m->GroupSafeDelete(seen);
  }
  if (_cast) _cast->SafeDelete(this);
}
