// A timed change of the current cast's background drawn in place of the manager's fade layer; the cross-fade.
#include "framework/cast/ScreenTransition.h"

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/TimeTransform.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

ScreenTransition::ScreenTransition(AnimationManager* manager, Image* image, int ms,
                                   CueListener* listener)
    : manager_(manager), image_(image), time_(ms), listener_(listener) {}

ScreenTransition::~ScreenTransition() {
  // A manager must not keep a transition that no longer exists.
  if (scheduled_ && manager_) manager_->ScheduleScreenTransition(nullptr);
}

void ScreenTransition::SetBackgroundImage(Image* image) {
  Cast* cast = manager_ ? manager_->GetCast() : nullptr;
  if (!cast) return;
  Image* previous = cast->GetBackground();
  if (deletePrevious_ && previous && previous != image) {
    // The transition deletes the previous image itself: the cast lets go of
    // it (and of its cache lock) first.
    manager_->RepaintAll();
    cast->ForgetBackground();
    cast->SetBackground(image);
    delete previous;
    return;
  }
  cast->SetBackground(image);
}

void ScreenTransition::DeletePrevBackgroundImageNow() {
  Cast* cast = manager_ ? manager_->GetCast() : nullptr;
  if (!deletePrevious_ || !cast) return;
  // As in SetBackgroundImage: the cast lets go of the image (and of its
  // cache lock), which the transition deletes, whoever made it.
  Image* previous = cast->GetBackground();
  if (previous) manager_->RepaintAll();
  cast->ForgetBackground();
  delete previous;
}

void ScreenTransition::SetTimeTransform(TimeTransform kind, float value) {
  transformValue_ = value;
  transform_ = kind;
  int length = 100;
  easing_ = TimeTransformTable(kind, &length);
  // Kinds 4 to 7 also record their length as the percent.
  if (easing_ && kind >= TimeTransformBounce) transformPercent_ = length;
}

void ScreenTransition::Start() {
  if (manager_) manager_->ScheduleScreenTransition(this);
}

void ScreenTransition::TransitionBegin() {
  if (listener_) listener_->ScreenTransitionBegun();
}

void ScreenTransition::TransitionEnded() {
  if (listener_) listener_->ScreenTransitionEnded();
}

// --- cross-fade -------------------------------------------------------------------------

void ScreenTransitionCrossFade::TransitionBegin() {
  if (!manager_) return;
  const int alpha = manager_->GetMasterAlpha();
  if (image_ && image_->GetCanvas()) image_->GetCanvas()->SetAlpha(255 - alpha);
  Canvas* fade = manager_->GetFadeCanvas();
  Canvas* paint = manager_->GetPaintCanvas();
  if (fade && paint && paint->GetSurface() && fade->GetSurface()) {
    // The fade canvas now holds the old screen picture.
    SDL_Rect whole{0, 0, static_cast<Uint16>(manager_->GetManagerWidth()),
                   static_cast<Uint16>(manager_->GetManagerHeight())};
    SDL_Rect dst{0, 0, 0, 0};
    SDL_VideoWrapper::SDL_UpperBlit(paint->GetSurface(), &whole, fade->GetSurface(), &dst);
    fade->SetAlpha(alpha);
  }
  SetBackgroundImage(image_);
  if (listener_) listener_->ScreenTransitionBegun();
}

void ScreenTransitionCrossFade::DoIt(Canvas* canvas, Fr::Rectangle* rect) {
  if (!manager_ || !canvas || !rect) return;
  const int alpha = manager_->GetMasterAlpha();
  Canvas* fade = manager_->GetFadeCanvas();
  Canvas* picture = image_ ? image_->GetCanvas() : nullptr;
  if (fade) fade->SetAlpha(alpha);
  if (picture) picture->SetAlpha(255 - alpha);
  ClipGuard clip(canvas, *rect);
  canvas->FillRect(Fr::Rectangle(0, 0, manager_->GetManagerWidth(), manager_->GetManagerHeight()),
                   Color(0, 0, 0, 255));
  if (fade) canvas->Blit(*rect, *fade, *rect);
  if (picture) {
    Fr::Rectangle src(image_->SrcRect().GetX() + rect->x, image_->SrcRect().GetY() + rect->y, rect->w,
                      rect->h);
    canvas->Blit(*rect, *picture, src);
  }
}

void ScreenTransitionCrossFade::TransitionEnded() {
  if (manager_) {
    manager_->SetMasterAlphaValue(255);
    Canvas* fade = manager_->GetFadeCanvas();
    if (fade) {
      fade->Clear(Color(0, 0, 0, 255));
      fade->SetAlpha(0);
    }
    Canvas* paint = manager_->GetPaintCanvas();
    if (paint) paint->SetAlpha(255);
    // The new background is fully shown from now on, whatever alpha the last
    // drawn step left on it.
    if (image_ && image_->GetCanvas()) image_->GetCanvas()->SetAlpha(255);
    manager_->RepaintAll();
  }
  if (listener_) listener_->ScreenTransitionEnded();
}
