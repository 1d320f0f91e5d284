// The listener of cues (animation, fade, timer, sound and music) and the numbered cue types.
#ifndef FRAMEWORK_MEDIA_CUELISTENER_H
#define FRAMEWORK_MEDIA_CUELISTENER_H

#include "framework/core/WString.h"

// Members of the cast layer send most cues; the sound layer sends the
// sound- and music-finished cues with no member. The listener never belongs
// to the sender: the implementer must outlive the sender or be cleared from
// it first. All calls come on the main thread.
class CastMember;

// The cue types that travel through CueListener::Cue and CueListener::CuePoint.
enum CueType {
  kCueMoveEnded = 1,            // timed move ended; data 0
  kCueTimeCue = 2,              // time cue ran out; data = the value given to the time cue
  kCueBlinkEnded = 3,           // blinking ended; data 0
  kCueScaleEnded = 4,           // timed scale ended; data 0
  kCueRotateEnded = 5,          // timed rotation ended; data 0
  kCueFadeEnded = 6,            // member fade ended; data 0
  kCueScreenFadeInDone = 7,     // screen fade-in done; member null, data 0
  kCueScreenFadeOutDone = 8,    // screen fade-out done; member null, data 0
  kCueScreenFadeLevelDone = 9,  // screen fade to another level done; member null
  kCueDropAccepted = 10,        // a receiver took the dragged member; data 0
  kCueSoundFinished = 11,       // text form: member null, text = the sound's name
  kCueCycleEnded = 12,          // frame cycle ended; data 0
  kCueAnimationDone = 13,       // animation done (data = member number) or cue point (number)
  kCueMusicFinished = 14,       // text form, empty text
};

// Animation, fade, timer, sound and music cues.
class CueListener {
 public:
  virtual ~CueListener() = default;
  // A cue that carries a text: types 11 (sound finished) and 14 (music finished).
  virtual void Cue(CastMember* /*member*/, int /*type*/, WString /*text*/) {}
  // Every other cue; member is null for screen-wide fades.
  virtual void Cue(CastMember* /*member*/, int /*type*/, int /*data*/) {}
  // A cue point of an animation script: type 13, number = the cue point's number.
  virtual void CuePoint(CastMember* /*member*/, int /*type*/, int /*number*/) {}
  // A sound started with a requested state has ended: change to it after delayMs.
  virtual void ChangeStateSound(int /*state*/, int /*delayMs*/) {}
  virtual void ScreenTransitionBegun() {}
  // Progress hook of a screen transition; nothing in the system calls it.
  virtual void ScreenTransitionDoit(float, int, int) {}
  virtual void ScreenTransitionEnded() {}
};

#endif  // FRAMEWORK_MEDIA_CUELISTENER_H
