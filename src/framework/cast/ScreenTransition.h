// A timed change of the current cast's background drawn in place of the manager's fade layer; the cross-fade.
#ifndef FRAMEWORK_CAST_SCREENTRANSITION_H
#define FRAMEWORK_CAST_SCREENTRANSITION_H

#include "framework/cast/TimeTransform.h"
#include "framework/core/Geometry.h"

class AnimationManager;
class Canvas;
class CueListener;
class Image;

// A transition is timed by its manager's master fade: Start schedules it,
// the manager begins it at the next Render (a forced fade-out over the
// transition's time, then TransitionBegin), draws it wherever the fade layer
// would be drawn (DoIt), and ends it when that fade-out ends
// (TransitionEnded); then the manager forgets it. The transition owns
// nothing: the manager, the image and the listener stay their creators', and
// the creator deletes the transition after it ended. Main thread only.
class ScreenTransition {
 public:
  ScreenTransition(AnimationManager* manager, Image* image, int ms, CueListener* listener);
  virtual ~ScreenTransition();
  ScreenTransition(const ScreenTransition&) = delete;
  ScreenTransition& operator=(const ScreenTransition&) = delete;

  // The cast's previous background image is deleted when the new one is set.
  virtual void DeletePrevBackgroundImage() { deletePrevious_ = true; }
  // Makes the image the current cast's background (repainting the screen).
  virtual void SetBackgroundImage(Image* image);
  // Records an easing kind (3 to 7 also an easing table); the timing of the
  // effect stays linear.
  virtual void SetTimeTransform(TimeTransform kind, float value);
  virtual void SetTime(int ms) { time_ = ms; }
  virtual int GetTime() { return time_; }
  virtual void SetImage(Image* image) { image_ = image; }
  virtual Image* GetImage() { return image_; }
  // Schedules the transition on its manager.
  virtual void Start();
  virtual void TransitionBegin();
  // Draws the effect into one dirty rectangle of the canvas; empty here.
  virtual void DoIt(Canvas* /*canvas*/, Fr::Rectangle* /*rect*/) {}
  // Whether DoIt paints every pixel of its rectangle over whatever lay there
  // (on a screen without a wide-screen shift), so that what a pass paints
  // below the transition is never seen; false here.
  virtual bool CoversItsAreas() const { return false; }
  virtual void StartAnimationCycle() {}
  virtual void EndAnimationCycle() {}
  virtual void TransitionEnded();
  virtual void SetListener(CueListener* listener) { listener_ = listener; }
  virtual CueListener* GetListener() { return listener_; }

  TimeTransform GetTimeTransform() const { return transform_; }
  const double* GetEasingTable() const { return easing_; }
  double GetTransformValue() const { return transformValue_; }
  int GetTransformPercent() const { return transformPercent_; }
  AnimationManager* GetManager() const { return manager_; }
  // Kept by the manager: true while it holds this transition (scheduled or
  // running), so a transition deleted early unschedules itself.
  void SetScheduled(bool on) { scheduled_ = on; }
  bool IsScheduled() const { return scheduled_; }

 protected:
  // When asked for: deletes the current cast's background image now and
  // clears the cast's background.
  virtual void DeletePrevBackgroundImageNow();

  AnimationManager* manager_ = nullptr;
  Image* image_ = nullptr;
  int time_ = 0;
  CueListener* listener_ = nullptr;
  bool deletePrevious_ = false;
  TimeTransform transform_ = TimeTransformLinear;
  const double* easing_ = nullptr;
  double transformValue_ = 1.0;
  int transformPercent_ = 100;
  bool scheduled_ = false;
};

// The old screen picture fades out while the new background fades in over black.
class ScreenTransitionCrossFade : public ScreenTransition {
 public:
  using ScreenTransition::ScreenTransition;
  void TransitionBegin() override;
  void DoIt(Canvas* canvas, Fr::Rectangle* rect) override;
  // Each area is filled with black first.
  bool CoversItsAreas() const override { return manager_ != nullptr; }
  void TransitionEnded() override;
};

#endif  // FRAMEWORK_CAST_SCREENTRANSITION_H
