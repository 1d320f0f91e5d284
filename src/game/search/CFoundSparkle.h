// The sparkle a found item throws off: a looping picture that glides from a centre point, fades out and removes itself.
#ifndef GAME_SEARCH_CFOUNDSPARKLE_H
#define GAME_SEARCH_CFOUNDSPARKLE_H

#include <cstdint>

#include "framework/cast/CastMemberImage.h"

// Centred on (cx, cy), its frames cycling every 50 ms, it glides distance
// pixels at angle degrees over moveMs and fades to nothing over fadeMs; when
// the fade ends it leaves its cast, which deletes it at the end of the frame.
// The cast owns it. Main thread only.
class CFoundSparkle : public CastMemberImage {
 public:
  CFoundSparkle(Cast* cast, const WString& key, int cx, int cy, float angle, int moveMs,
                int distance, int fadeMs, int priority);

  // kCueFadeEnded (its fade ended): it goes; other cues as an image member.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberImage::Cue;

  int GetFadeTime() const { return fadeMs_; }

 private:
  int fadeMs_;
};

#endif  // GAME_SEARCH_CFOUNDSPARKLE_H
