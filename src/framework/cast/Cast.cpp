// The scene list of one screen: members kept by priority, their ownership, deferred removal and the animation pass.
#include "framework/cast/Cast.h"

#include <algorithm>
#include <cstdint>

#include "framework/cast/AppScriptServices.h"
#include "framework/cast/CastManager.h"
#include "framework/core/TickSource.h"

Cast::Cast(CastManager* manager, Canvas* fadeCanvas)
    : Debug(u"Cast"), _manager(manager), _fadeCanvas(fadeCanvas) {}

Cast::~Cast() {
  EndAnimationCycle();
  _fadeCanvas = nullptr;
  DestroyCastMembers(nullptr);
  ClearDirtyRects(true);
}

bool Cast::Contains(CastMember* member) const {
  if (!member) return false;
  return std::find(_members.begin(), _members.end(), member) != _members.end();
}

bool Cast::RemovedMembersContains(CastMember* member) const {
  if (!member) return false;
  return std::find(_removedMembers.begin(), _removedMembers.end(), member) !=
         _removedMembers.end();
}

void Cast::Add(CastMember* member) {
  if (!member || Contains(member)) return;
  if (member->GetClassMemberType() == kMemberCursor) {
    SetCursor(member);
    return;
  }
  // Before the first member whose priority is at least as high: a later
  // member stands before earlier ones of the same priority.
  const int priority = member->GetPriority();
  auto it = std::find_if(_members.begin(), _members.end(),
                         [priority](CastMember* m) { return m->GetPriority() >= priority; });
  _members.insert(it, member);
  member->Repaint();
}

void Cast::Remove(CastMember* member, bool quiet) {
  auto it = std::find(_members.begin(), _members.end(), member);
  if (!member || it == _members.end()) return;
  _members.erase(it);
  ++_removals;
  if (_hoverMember == member) _hoverMember = nullptr;
  if (quiet) return;
  auto* rect = new Fr::Rectangle(member->GetTotalScreenRect());
  if (!AddDirtyRect(rect, false)) delete rect;
  if (!RemovedMembersContains(member)) _removedMembers.push_back(member);
}

void Cast::RemoveAll() {
  // Each member leaves through its own SetCast, as by Remove.
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (m->GetCast() == this) {
      m->SetCast(nullptr);
    } else {
      Remove(m, false);
    }
  }
  _fpsText = nullptr;
  _hoverMember = nullptr;
}

void Cast::SafeDelete(CastMember* member) {
  if (!member) return;
  if (Contains(member)) {
    member->DeleteOnRemovedFromCast(true);
    if (member->GetCast() == this) {
      member->SetCast(nullptr);
    } else {
      Remove(member, false);
    }
    if (_trackMember == member) {
      member->CancelTracking();
      _trackMember = nullptr;
    }
    if (_dragMember == member) {
      member->CancelDragging();
      _dragMember = nullptr;
    }
    ForgetInputPointer(member);
    return;
  }
  if (!RemovedMembersContains(member)) {
    ForgetInputPointer(member);
    delete member;
  }
  // A queued member is left to its own delete-on-removal setting.
}

void Cast::ForgetInputPointer(CastMember* member) {
  // The member is about to be deleted: no pointer of the cast may keep it.
  if (_mouseOverMember == member) _mouseOverMember = nullptr;
  if (_padOverMember == member) _padOverMember = nullptr;
  if (_hoverMember == member) _hoverMember = nullptr;
  if (_cursor == member) _cursor = nullptr;
  if (_fpsText == member) _fpsText = nullptr;
}

void Cast::EndAnimationCycle() {
  if (_manager) _manager->EndTransitionAnimationCycle();
  // Members removed while the notices run wait for the next cycle.
  std::vector<CastMember*> taken;
  taken.swap(_removedMembers);
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    CastMember* member = *it;
    if (member->GetDeleteOnRemovedFromCast()) {
      ForgetInputPointer(member);
      if (_dragMember == member) _dragMember = nullptr;
      if (_trackMember == member) _trackMember = nullptr;
    }
    try {
      member->RemovedFromCast();
    } catch (...) {
      DebugVar2(-2, u"WARNING: Exception in RemovedFromCast trying to use an object already deleted - 0x%x",
                reinterpret_cast<uintptr_t>(member));
      Debug::DebugFlush();
    }
  }
}

void Cast::DestroyCastMembers(AppScriptServices* script) {
  _receivers.clear();
  _restrictedReceivers.clear();
  _dragMember = _trackMember = _mouseOverMember = _hoverMember = _padOverMember = nullptr;
  // Take the list first: a member's destructor may not reach back into it.
  std::list<CastMember*> members;
  members.swap(_members);
  ++_removals;
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    CastMember* member = *it;
    if (script) script->OptionsRulesCheck(member);
    // A member waiting for its removal notice must not be told after this.
    _removedMembers.erase(std::remove(_removedMembers.begin(), _removedMembers.end(), member),
                          _removedMembers.end());
    try {
      delete member;
    } catch (...) {
      DebugVar2(-2, u"WARNING: In Cast DestroyCastMembers, exception probably due to deleting an already deleted pointer. %d",
                reinterpret_cast<uintptr_t>(member));
      Debug::DebugFlush();
    }
  }
  ClearDirtyRects(true);
  _topDialog = _modalDialog = nullptr;
  _fpsText = nullptr;
}

void Cast::SetCursor(CastMember* cursor) {
  if (_manager && _manager->IsEmbeddedInHost()) return;
  _cursor = cursor;
}

void Cast::Start() {
  _mouseOverMember = nullptr;
  _padOverMember = nullptr;
  _fpsShown = false;
  _fpsWindowStart = 0;
  _framesCounted = 0;
}

void Cast::Stop() {
  if (_hoverMember) {
    CastMember* hover = _hoverMember;
    _hoverMember = nullptr;
    hover->OnMouseHoverEnded(0, 0);
  }
}

void Cast::HideVisible(int ms) {
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (!m->IsVisible() || m->IsHiddenByCast()) continue;
    m->SetHiddenByCast(true);
    if (ms != 0) {
      m->SetSavedAlpha(m->GetAlpha());
      // Fade to alpha 0 and hide at the end of the fade.
      m->FadeHide(static_cast<uint32_t>(ms), nullptr);
    } else {
      m->Hide();
    }
  }
}

void Cast::RestoreHidden(int ms) {
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) {
    if (m->IsVisible() || !m->IsHiddenByCast()) continue;
    m->SetHiddenByCast(false);
    if (ms != 0) {
      m->SetAlpha(0);
      m->Show();
      m->FadeIn(m->GetSavedAlpha(), static_cast<uint32_t>(ms), nullptr);
    } else {
      m->Show();
    }
  }
}

bool Cast::IsMoving() const {
  for (CastMember* m : _members) {
    if (m->IsMoving()) return true;
  }
  return false;
}

int Cast::Animate(uint32_t now, bool paused, int averageFps) {
  const uint32_t dt = now - _lastAnimateTime;
  _lastAnimateTime = now;
  _velocityClock += _ticksPerMs * dt;
  _velocityTicksThisFrame = static_cast<int>(static_cast<long long>(_velocityClock + 0.5) -
                                             static_cast<long long>(_prevVelocityClock + 0.5));
  _prevVelocityClock = _velocityClock;

  // A snapshot, last (farthest) member first; members removed meanwhile are skipped.
  const std::vector<CastMember*> snapshot(_members.rbegin(), _members.rend());
  const uint64_t removalsBefore = _removals;
  for (CastMember* m : snapshot) {
    // Removed during the pass (and so perhaps deleted): skipped. The list is
    // searched only once something has left it.
    if (_removals != removalsBefore && !Contains(m)) continue;
    if (!m->GetCast()) continue;
    if (paused && m->Pauseable()) continue;
    try {
      m->Animate(now);
    } catch (...) {
      DebugVar2(-2, u"WARNING: In Cast Animate, uninitialized cast member caused an exception.  %d",
                reinterpret_cast<uintptr_t>(m));
      Debug::DebugFlush();
    }
  }

  int result = 0;
  const uint32_t tick = ticks::Now();
  if (_fpsWindowStart == 0) _fpsWindowStart = tick;
  ++_framesCounted;
  if (tick - _fpsWindowStart > 500) {
    _fpsWindowStart = tick;
    _fpsValue = _framesCounted * 2;
    _framesCounted = 0;
    result = _fpsValue;
  }
  (void)averageFps;  // shown by the frame-rate text once text members exist

  if (_cursor) {
    _cursor->SetDirty();
    _cursor->Animate(now);
  }
  return result;
}

void Cast::OnPause() {
  for (CastMember* m : _members) {
    if (m->Pauseable() && m->GetHideOnPause() && m->IsVisible()) {
      m->SetHiddenByPause(true);
      m->Hide();
    }
  }
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) m->OnPause();
}

void Cast::OnResume() {
  for (CastMember* m : _members) {
    if (m->IsHiddenByPause()) {
      m->SetHiddenByPause(false);
      m->Show();
    }
  }
  const std::list<CastMember*> snapshot = _members;
  for (CastMember* m : snapshot) m->OnResume();
}

void Cast::AdjustPauseTimes(uint32_t ms) {
  for (CastMember* m : _members) m->AdjustPauseTimes(ms);
}

void Cast::BroadcastToMembers(CastMember* sender, const WString& text, const BroadcastArgs& args) {
  // Members added during the pass do not hear it; members removed during it
  // still do, unless they were deleted meanwhile (a member deleted outright
  // is no longer listed nor queued).
  const std::vector<CastMember*> snapshot(_members.begin(), _members.end());
  const uint64_t removalsBefore = _removals;
  for (CastMember* m : snapshot) {
    if (!m) continue;
    if (_removals != removalsBefore && !Contains(m) && !RemovedMembersContains(m)) continue;
    m->OnBroadcast(sender, text, args);
  }
}

void Cast::Dump() {
  DebugVar2(0, u"START Cast::Dump, Cast Name: %s, Cast Size: %d", GetName(),
            static_cast<int>(_members.size()));
  for (CastMember* m : _members) {
    DebugVar2(0, u"CastMember Name: %s, visible: %d", m->GetName(), m->IsVisible() ? 1 : 0);
  }
  DebugVar2(0, u"END Cast::Dump");
  Debug::DebugFlush();
}

// --- dirty rectangles ----------------------------------------------------------

bool Cast::AddDirtyRect(Fr::Rectangle* rect, bool force) {
  if (!rect) return false;
  const bool offscreen = _manager && _manager->OffscreenDirtyRectsEnabled();
  if (!force && !offscreen && !rect->OnScreen()) return false;
  rect->SetRepaintCount(2);
  _dirtyRects.push_back(rect);
  return true;
}

bool Cast::AddDirtyRect(int16_t x, int16_t y, int16_t w, int16_t h, bool force) {
  auto* rect = new Fr::Rectangle(x, y, w, h);
  if (AddDirtyRect(rect, force)) return true;
  delete rect;
  return false;
}

void Cast::ClearDirtyRects(bool all) {
  while (!_dirtyRects.empty()) {
    Fr::Rectangle* rect = _dirtyRects.front();
    _dirtyRects.pop_front();
    if (all) {
      rect->SetRepaintCount(0);
    } else {
      rect->DecRepaintCount();
    }
    if (rect->GetRepaintCount() > 0) {
      _retainedRects.push_back(rect);
    } else {
      delete rect;
    }
  }
  if (!all) _dirtyRects.swap(_retainedRects);
  // With all, nothing can have been retained.
  for (Fr::Rectangle* rect : _retainedRects) delete rect;
  _retainedRects.clear();
}

int Cast::MarkMoreDirty(Fr::Rectangle* rect) {
  if (!rect) return 0;
  int marked = 0;
  for (CastMember* m : _members) {
    if (!m->IsVisible() || m->IsDirty()) continue;
    if (m->GetTotalScreenRect().Intersects(*rect)) {
      m->SetDirty();
      ++marked;
    }
  }
  return marked;
}
