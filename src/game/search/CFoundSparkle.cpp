// The sparkle of a found item.
#include "game/search/CFoundSparkle.h"

#include <cmath>

#include "framework/cast/Cast.h"
#include "framework/media/CueListener.h"

// Sets up the sparkle's whole life in the constructor: looping, glide and fade are all started
// there, and the cue at the end of the fade takes it out of its cast. The fade therefore decides
// the lifetime, and a longer glide is cut short.
CFoundSparkle::CFoundSparkle(Cast* cast, const WString& key, int cx, int cy, float angle,
                             int moveMs, int distance, int fadeMs, int priority)
    : CastMemberImage(cast, key, cx, cy, priority), fadeMs_(fadeMs) {
  SetName(u"CFoundSparkle");
  SetScaleOriginCentered(true);
  // This has to come before the target is worked out, since tx and ty start from the centred
  // position.
  MoveRel(-GetW() / 2, -GetH() / 2);
  Loop(50);
  SetCueListener(this);
  const double a = angle * 3.14159 / 180.0;
  // Offsets are cut toward zero: 100 pixels at 60 degrees give 50 across and 86 down the y axis.
  const int tx = GetX() + static_cast<int>(distance * std::cos(a));
  const int ty = GetY() + static_cast<int>(distance * std::sin(a));
  MoveTo(tx, ty, static_cast<uint32_t>(moveMs < 0 ? 0 : moveMs), false, 10.0f);
  FadeOut(0, static_cast<uint32_t>(fadeMs < 0 ? 0 : fadeMs), this);
}

void CFoundSparkle::Cue(CastMember* member, int type, int data) {
  if (type != kCueFadeEnded) {
    CastMemberImage::Cue(member, type, data);
    return;
  }
  DeleteOnRemovedFromCast(true);
  if (Cast* cast = GetCast()) cast->Remove(this);
}
