// The tests' one mouse: moves, presses, releases and clicks at a point or at the centre of a rectangle, a member or a dialog item, handed to what takes them (SDL's event queue, a manager, a cast, a dialog, the application object), with the caller's frames in between.
#ifndef TESTS_SUPPORT_TESTMOUSE_H
#define TESTS_SUPPORT_TESTMOUSE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

// Header only and without the framework's headers: the types it clicks on
// are template parameters, so every layer's tests can use it.
namespace testmouse {

// A point of the window, or of the cast that takes the events.
struct Point {
  int x = 0;
  int y = 0;
};

// The centre of a rectangle, or of anything with GetX(), GetY(), GetW()
// and GetH() (a member's frame as placed, unscaled).
template <class Box>
Point Centre(Box&& box) {
  return {box.GetX() + box.GetW() / 2, box.GetY() + box.GetH() / 2};
}
// The centre of where a member is drawn: its scaled rectangle.
template <class Member>
Point DrawnCentre(Member* member) {
  return Centre(member->GetScaledRect());
}
// The centre of where a dialog item is drawn on the screen.
template <class Item>
Point ItemCentre(Item* item) {
  return Centre(item->GetScreenRect());
}

// A pointer move to (x, y) as SDL reports it.
inline SDL_Event MotionEvent(int x, int y) {
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  return e;
}
// A press (type SDL_MOUSEBUTTONDOWN) or a release (SDL_MOUSEBUTTONUP) of
// the button at (x, y) as SDL reports it.
inline SDL_Event ButtonEvent(Uint8 type, int x, int y, int button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.button.type = type;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  return e;
}

// What takes the mouse's events: a move to (x, y), a press and a release
// of a button (SDL's numbers) at (x, y). A target without moves has no
// move.
struct Target {
  std::function<void(int x, int y)> move;
  std::function<void(int x, int y, int button)> press;
  std::function<void(int x, int y, int button)> release;
};

// Each event made an SDL event and handed to sink.
inline Target SdlEvents(std::function<void(const SDL_Event&)> sink) {
  return {[sink](int x, int y) { sink(MotionEvent(x, y)); },
          [sink](int x, int y, int b) { sink(ButtonEvent(SDL_MOUSEBUTTONDOWN, x, y, b)); },
          [sink](int x, int y, int b) { sink(ButtonEvent(SDL_MOUSEBUTTONUP, x, y, b)); }};
}
// SDL's own event queue, which the program's loop (or the test's frame)
// polls; a push that SDL refuses is a failure of the test.
inline Target SdlQueue() {
  return SdlEvents([](const SDL_Event& event) {
    SDL_Event pushed = event;
    EXPECT_EQ(0, SDL_PushEvent(&pushed)) << "SDL refused the mouse event: " << SDL_GetError();
  });
}

namespace detail {
// The move of a target with MouseMove(x, y) (a manager, a cast); none for
// one without (a dialog, a member).
template <class T>
auto MoveOf(T* t, int) -> decltype(t->MouseMove(0, 0), std::function<void(int, int)>()) {
  return [t](int x, int y) { t->MouseMove(x, y); };
}
template <class T>
std::function<void(int, int)> MoveOf(T*, long) {
  return nullptr;
}
}  // namespace detail

// The calls of an animation manager, a cast or a dialog (not owned):
// MouseMove(x, y) where it has one, MouseDown and MouseUp.
template <class T>
Target Calls(T* t) {
  return {detail::MoveOf(t, 0), [t](int x, int y, int b) { t->MouseDown(x, y, b); },
          [t](int x, int y, int b) { t->MouseUp(x, y, b); }};
}
// The handlers of the application object (not owned) as its event loop
// calls them: OnMouseMove, OnLButtonDown and OnLButtonUp (the left button
// only).
template <class App>
Target AppCalls(App* app) {
  const auto left = [](int button) {
    EXPECT_EQ(SDL_BUTTON_LEFT, button) << "the application's handlers are driven for the left "
                                          "button only";
  };
  return {[app](int x, int y) {
            app->OnMouseMove(static_cast<unsigned short>(x), static_cast<unsigned short>(y), 0, 0,
                             false, false, false, false);
          },
          [app, left](int x, int y, int b) {
            left(b);
            app->OnLButtonDown(static_cast<unsigned short>(x), static_cast<unsigned short>(y));
          },
          [app, left](int x, int y, int b) {
            left(b);
            app->OnLButtonUp(static_cast<unsigned short>(x), static_cast<unsigned short>(y));
          }};
}
// Each event to first, then to second: as the application hands a press
// to a scene's own manager and then to the manager of its parent.
inline Target Both(Target first, Target second) {
  const auto both = [](auto a, auto b) {
    return [a, b](auto... args) {
      if (a) a(args...);
      if (b) b(args...);
    };
  };
  Target target{both(first.move, second.move), both(first.press, second.press),
                both(first.release, second.release)};
  if (!first.move && !second.move) target.move = nullptr;
  return target;
}

// How a click of the left button goes: whether the pointer moves to its
// point first, and how many of the caller's frames follow the move, the
// press and the release. The default: a press, a frame, a release, a frame,
// and no move.
struct Clicking {
  bool move = false;
  int afterMove = 0;
  int afterPress = 1;
  int afterRelease = 1;

  // A move to the point first, with `frames` frames after it.
  constexpr Clicking MovingFirst(int frames = 0) const {
    Clicking c = With(&Clicking::afterMove, frames);
    c.move = true;
    return c;
  }
  // `frames` frames between the press and the release.
  constexpr Clicking HeldFor(int frames) const { return With(&Clicking::afterPress, frames); }
  // `frames` frames after the release.
  constexpr Clicking ThenFrames(int frames) const { return With(&Clicking::afterRelease, frames); }

 private:
  constexpr Clicking With(int Clicking::*field, int value) const {
    Clicking c = *this;
    c.*field = value;
    return c;
  }
};

// Runs frame() (one frame of the test's fake clock) until the cast takes
// presses, at most limit times, as a player's click comes once a screen has
// arrived; a failure names how long it waited.
template <class CastT, class Frame>
::testing::AssertionResult UntilItTakesPresses(const CastT* cast, Frame frame, int limit = 100) {
  if (cast == nullptr) return ::testing::AssertionFailure() << "no cast";
  for (int i = 0; i < limit && !cast->TakesPresses(); ++i) frame();
  if (cast->TakesPresses()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the cast took no presses after " << limit << " frames";
}

// The mouse of a test: its events go to the target; frame is one frame of
// the test (empty for a mouse whose clicks step no frames). Moves, presses
// and releases step none; a click steps the frames its Clicking asks for.
// Called on the main thread, as its targets are.
class Mouse {
 public:
  explicit Mouse(Target target, std::function<void()> frame = nullptr)
      : target_(std::move(target)), frame_(std::move(frame)) {}

  void MoveTo(int x, int y) {
    if (target_.move) {
      target_.move(x, y);
    } else {
      ADD_FAILURE() << "the mouse's target takes no moves";
    }
  }
  void Press(int x, int y, int button = SDL_BUTTON_LEFT) { target_.press(x, y, button); }
  void Release(int x, int y, int button = SDL_BUTTON_LEFT) { target_.release(x, y, button); }
  void Click(int x, int y, const Clicking& how = Clicking()) {
    if (how.move) {
      MoveTo(x, y);
      Frames(how.afterMove);
    }
    Press(x, y);
    Frames(how.afterPress);
    Release(x, y);
    Frames(how.afterRelease);
  }
  void MoveTo(Point p) { MoveTo(p.x, p.y); }
  void Press(Point p, int button = SDL_BUTTON_LEFT) { Press(p.x, p.y, button); }
  void Release(Point p, int button = SDL_BUTTON_LEFT) { Release(p.x, p.y, button); }
  void Click(Point p, const Clicking& how = Clicking()) { Click(p.x, p.y, how); }

 private:
  void Frames(int n) {
    if (n > 0 && !frame_) {
      ADD_FAILURE() << "a click asks for " << n << " frames of a mouse without frames";
      return;
    }
    for (int i = 0; i < n; ++i) frame_();
  }

  Target target_;
  std::function<void()> frame_;
};

}  // namespace testmouse

#endif  // TESTS_SUPPORT_TESTMOUSE_H
