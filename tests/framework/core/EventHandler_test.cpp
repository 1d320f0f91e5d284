// Tests of the event dispatch table and the used-pad flag.
#include "framework/core/EventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ImeHandler.h"
#include "support/TestMouse.h"

namespace {

// The int parameter lets narrow SDL fields and flags print as numbers: a button of 9 gives "9" and
// true gives "1".
std::string N(int v) { return std::to_string(v); }

// Turns each callback into one line of text, in the order of the calls. Tests compare the whole
// list, so a missing, extra or misplaced call fails just as a wrong argument does.
class Recorder : public EventHandler {
 public:
  std::vector<std::string> log;
  // Returned by FilterEvent; when true, OnEvent is expected to drop the event before any handler
  // or the pad flag is touched.
  bool filter = false;

  bool FilterEvent(SDL_Event*) override { return filter; }
  void OnInputFocus() override { log.push_back("inputfocus"); }
  void OnInputBlur() override { log.push_back("inputblur"); }
  void OnMouseFocus() override { log.push_back("mousefocus"); }
  void OnMouseBlur() override { log.push_back("mouseblur"); }
  void ResetScreenMode() override { log.push_back("resetscreen"); }
  void OnMinimize() override { log.push_back("minimize"); }
  void OnRestore() override { log.push_back("restore"); }
  void OnKeyDown(SDLKey s, SDLMod m, unsigned short u) override {
    log.push_back("keydown " + N(s) + " " + N(m) + " " + N(u));
  }
  void OnKeyUp(SDLKey s, SDLMod m, unsigned short u) override {
    log.push_back("keyup " + N(s) + " " + N(m) + " " + N(u));
  }
  // The three buttons are printed as one run of digits in the order left, right, middle. SDL
  // counts the middle button as 2, so a mask of buttons 1 and 2 reads "101" and button 3 alone
  // reads "010". The last digit tells whether the motion came from a pad.
  void OnMouseMove(unsigned short x, unsigned short y, short xr, short yr, bool l, bool r, bool m,
                   bool pad) override {
    log.push_back("move " + N(x) + " " + N(y) + " " + N(xr) + " " + N(yr) + " " + N(l) + N(r) + N(m) +
                  " " + N(pad));
  }
  void OnLButtonDown(unsigned short x, unsigned short y) override { log.push_back("ldown " + N(x) + " " + N(y)); }
  void OnLButtonUp(unsigned short x, unsigned short y) override { log.push_back("lup " + N(x) + " " + N(y)); }
  void OnRButtonDown(unsigned short x, unsigned short y) override { log.push_back("rdown " + N(x) + " " + N(y)); }
  void OnRButtonUp(unsigned short x, unsigned short y) override { log.push_back("rup " + N(x) + " " + N(y)); }
  void OnMButtonDown(unsigned short x, unsigned short y) override { log.push_back("mdown " + N(x) + " " + N(y)); }
  void OnMButtonUp(unsigned short x, unsigned short y) override { log.push_back("mup " + N(x) + " " + N(y)); }
  void OnJoyAxis(unsigned char w, unsigned char a, short v) override {
    log.push_back("joyaxis " + N(w) + " " + N(a) + " " + N(v));
  }
  void OnJoyButtonDown(unsigned char w, unsigned char b) override { log.push_back("joydown " + N(w) + " " + N(b)); }
  void OnJoyButtonUp(unsigned char w, unsigned char b) override { log.push_back("joyup " + N(w) + " " + N(b)); }
  void OnJoyHat(unsigned char w, unsigned char h, unsigned char v) override {
    log.push_back("joyhat " + N(w) + " " + N(h) + " " + N(v));
  }
  void OnJoyBall(unsigned char w, unsigned char b, short xr, short yr) override {
    log.push_back("joyball " + N(w) + " " + N(b) + " " + N(xr) + " " + N(yr));
  }
  // The second number is the event type, which tells the sticks apart: 203 for the left and 204
  // for the right in the table below.
  void OnJoystickMove(unsigned char p, unsigned char t, unsigned char s, short x, short y) override {
    log.push_back("padmove " + N(p) + " " + N(t) + " " + N(s) + " " + N(x) + " " + N(y));
  }
  void OnJoystickButtonDown(unsigned char p, unsigned char b) override { log.push_back("paddown " + N(p) + " " + N(b)); }
  void OnJoystickButtonUp(unsigned char p, unsigned char b) override { log.push_back("padup " + N(p) + " " + N(b)); }
  void OnJoystickTrigger(unsigned char p, unsigned char t, short a, short b) override {
    log.push_back("trigger " + N(p) + " " + N(t) + " " + N(a) + " " + N(b));
  }
  void OnResize(int w, int h) override { log.push_back("resize " + N(w) + " " + N(h)); }
  void OnExpose() override { log.push_back("expose"); }
  // The pointers are logged only as set or null, because their addresses differ from run to run.
  // "10" means the first is set and the second is null.
  void OnUser(unsigned char t, int c, void* d1, void* d2) override {
    log.push_back("user " + N(t) + " " + N(c) + " " + N(d1 != nullptr) + N(d2 != nullptr));
  }
};

// The state is a mask and the gain applies to each bit in it, so one event can lead to several
// callbacks.
SDL_Event Active(Uint8 state, Uint8 gain) {
  SDL_Event e{};
  e.active.type = SDL_ACTIVEEVENT;
  e.active.state = state;
  e.active.gain = gain;
  return e;
}
SDL_Event KeyEv(Uint8 type, SDLKey sym, SDLMod mod, Uint16 unicode) {
  SDL_Event e{};
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.keysym.unicode = unicode;
  return e;
}
using testmouse::ButtonEvent;
// The position comes from the shared helper; the relative motion is signed and is cast to the
// 16-bit fields, so -3 stays -3. The state is a mask built with SDL_BUTTON, not a button number.
SDL_Event MotionEv(int x, int y, int xr, int yr, Uint8 state) {
  SDL_Event e = testmouse::MotionEvent(x, y);
  e.motion.xrel = static_cast<Sint16>(xr);
  e.motion.yrel = static_cast<Sint16>(yr);
  e.motion.state = state;
  return e;
}
// The device and axis differ, so swapped arguments would show, and -300 fits no byte, so a value
// cut short or stripped of its sign would show too.
SDL_Event JoyAxis() {
  SDL_Event e{};
  e.jaxis.type = SDL_JOYAXISMOTION;
  e.jaxis.which = 1;
  e.jaxis.axis = 2;
  e.jaxis.value = -300;
  return e;
}
SDL_Event JoyBall() {
  SDL_Event e{};
  e.jball.type = SDL_JOYBALLMOTION;
  e.jball.which = 1;
  e.jball.ball = 0;
  e.jball.xrel = 5;
  e.jball.yrel = -6;
  return e;
}
SDL_Event JoyHat() {
  SDL_Event e{};
  e.jhat.type = SDL_JOYHATMOTION;
  e.jhat.which = 2;
  e.jhat.hat = 1;
  e.jhat.value = SDL_HAT_LEFT;
  return e;
}
SDL_Event JoyButton(Uint8 type) {
  SDL_Event e{};
  e.jbutton.type = type;
  e.jbutton.which = 3;
  e.jbutton.button = 9;
  return e;
}
SDL_Event Resize() {
  SDL_Event e{};
  e.resize.type = SDL_VIDEORESIZE;
  e.resize.w = 640;
  e.resize.h = 480;
  return e;
}
// The data is static so that its address stays valid after the return, as the event outlives this
// call in the table of rows. Its content is not read.
SDL_Event User(Uint8 type) {
  static int data;
  SDL_Event e{};
  e.user.type = type;
  e.user.code = 42;
  e.user.data1 = &data;
  e.user.data2 = nullptr;
  return e;
}
SDL_Event Plain(Uint8 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
// Copies the record out of the owning pointer, which frees it at the end of the statement, so the
// caller holds an event of its own. The fourth argument is the state byte and is fixed at 1.
SDL_Event Pad(int type, int pad, int button, int v1, int v2) {
  return *MakeJoystickEvent(type, pad, button, 1, v1, v2);
}

// One event with the callbacks it must cause, in order, and its effect on the used-pad flag. An
// empty list means that no recorded callback may run.
struct Row {
  const char* name;
  SDL_Event event;
  std::vector<std::string> calls;
  int usedPad;  // 1 set, 0 cleared, -1 unchanged
};

// Pad pointer records (206 to 208) reach the same callbacks as a real mouse, but they set the flag
// where a mouse button clears it. Their buttons arrive at position 0 0, and their motion carries
// the two values as the relative part. Types with no case of their own, such as 199, 205 and 209
// around the pad range, end in OnUser and leave the flag alone.
TEST(EventHandler, DispatchTable) {
  const Row rows[] = {
      {"mouse focus gain", Active(SDL_APPMOUSEFOCUS, 1), {"mousefocus"}, -1},
      {"all bits lost", Active(SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE, 0),
       {"mouseblur", "inputblur", "resetscreen", "minimize"}, -1},
      {"input and active gained", Active(SDL_APPINPUTFOCUS | SDL_APPACTIVE, 1),
       {"inputfocus", "resetscreen", "restore"}, -1},
      {"key down", KeyEv(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 65), {"keydown 97 1 65"}, 0},
      {"key up", KeyEv(SDL_KEYUP, SDLK_RETURN, KMOD_NONE, 13), {"keyup 13 0 13"}, 0},
      {"motion", MotionEv(10, 20, -3, 4, SDL_BUTTON(1) | SDL_BUTTON(2)), {"move 10 20 -3 4 101 0"}, -1},
      {"motion right", MotionEv(1, 2, 0, 0, SDL_BUTTON(3)), {"move 1 2 0 0 010 0"}, -1},
      {"left down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 1), {"ldown 7 8"}, 0},
      {"middle down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 2), {"mdown 7 8"}, 0},
      {"right down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 3), {"rdown 7 8"}, 0},
      {"wheel down", ButtonEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 4), {}, 0},
      {"left up", ButtonEvent(SDL_MOUSEBUTTONUP, 1, 2, 1), {"lup 1 2"}, 0},
      {"middle up", ButtonEvent(SDL_MOUSEBUTTONUP, 1, 2, 2), {"mup 1 2"}, 0},
      {"right up", ButtonEvent(SDL_MOUSEBUTTONUP, 1, 2, 3), {"rup 1 2"}, 0},
      {"joy axis", JoyAxis(), {"joyaxis 1 2 -300"}, 1},
      {"joy ball", JoyBall(), {"joyball 1 0 5 -6"}, 1},
      {"joy hat", JoyHat(), {"joyhat 2 1 8"}, 1},
      {"joy button down", JoyButton(SDL_JOYBUTTONDOWN), {"joydown 3 9"}, 1},
      {"joy button up", JoyButton(SDL_JOYBUTTONUP), {"joyup 3 9"}, 1},
      {"quit", Plain(SDL_QUIT), {}, -1},
      {"window manager", Plain(SDL_SYSWMEVENT), {}, -1},
      {"resize", Resize(), {"resize 640 480"}, -1},
      {"expose", Plain(SDL_VIDEOEXPOSE), {"expose"}, -1},
      {"pad trigger", Pad(200, 1, 200, 255, 12), {"trigger 1 200 255 12"}, 1},
      {"pad button down", Pad(201, 2, 127, 0, 0), {"paddown 2 127"}, 1},
      {"pad button up", Pad(202, 3, 126, 0, 0), {"padup 3 126"}, 1},
      {"pad left stick", Pad(203, 0, 103, -32768, 0), {"padmove 0 203 103 -32768 0"}, 1},
      {"pad right stick", Pad(204, 1, 109, 0, 0), {"padmove 1 204 109 0 0"}, 1},
      {"pad pointer up", Pad(206, 0, 3, 0, 0), {"rup 0 0"}, 1},
      {"pad pointer down", Pad(207, 0, 1, 0, 0), {"ldown 0 0"}, 1},
      {"pad pointer middle", Pad(207, 0, 2, 0, 0), {"mdown 0 0"}, 1},
      {"pad pointer motion", Pad(208, 0, 0, 7071, -7071), {"move 0 0 7071 -7071 000 1"}, 1},
      {"type 0", User(0), {"user 0 42 10"}, -1},
      {"reserved 14", User(14), {"user 14 42 10"}, -1},
      {"reserved 15", User(15), {"user 15 42 10"}, -1},
      {"reserved 18", User(18), {"user 18 42 10"}, -1},
      {"user event", User(SDL_USEREVENT), {"user 24 42 10"}, -1},
      {"type 199", User(199), {"user 199 42 10"}, -1},
      {"type 205", User(205), {"user 205 42 10"}, -1},
      {"type 209", User(209), {"user 209 42 10"}, -1},
  };
  Recorder app;
  // Each row runs from both flag states, since one alone proves too little: a row that clears the
  // flag looks the same as one that leaves it alone when the flag starts out false.
  for (bool before : {false, true}) {
    for (const Row& row : rows) {
      // Start from a known flag: a pad record sets it, a click clears it.
      SDL_Event reset = before ? Pad(201, 0, 1, 0, 0) : ButtonEvent(SDL_MOUSEBUTTONUP, 0, 0, 9);
      app.OnEvent(&reset);
      ASSERT_EQ(before, app.UsedJoystick());
      // Cleared after the reset event, because the pad button used to set the flag is itself
      // logged as a callback.
      app.log.clear();
      // OnEvent takes a pointer to a non-const event, while the rows are const and are used in
      // both passes, so it works on a copy.
      SDL_Event e = row.event;
      app.OnEvent(&e);
      EXPECT_EQ(row.calls, app.log) << row.name;
      // For -1 the starting state must survive: a resize that starts with true still expects true.
      // Otherwise 1 expects true and 0 expects false, whatever the start.
      const bool expectFlag = row.usedPad < 0 ? before : row.usedPad == 1;
      EXPECT_EQ(expectFlag, app.UsedJoystick()) << row.name << " (flag before " << before << ")";
    }
  }
}

TEST(EventHandler, FilterConsumesEverything) {
  Recorder app;
  app.filter = true;
  SDL_Event key = KeyEv(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 97);
  SDL_Event pad = Pad(207, 0, 1, 0, 0);
  app.OnEvent(&key);
  // The pad record is the telling one: unfiltered it would set the flag, so a flag that stays
  // false shows that the filter comes before the flag is updated.
  app.OnEvent(&pad);
  EXPECT_TRUE(app.log.empty());
  EXPECT_FALSE(app.UsedJoystick());
}

TEST(EventHandler, PadPressThenMouseMotionKeepsTheFlagUntilAClickOrKey) {
  Recorder app;
  SDL_Event press = Pad(207, 0, 1, 0, 0);
  SDL_Event motion = MotionEv(5, 5, 1, 1, 0);
  SDL_Event click = ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 5, 1);
  SDL_Event key = KeyEv(SDL_KEYUP, SDLK_a, KMOD_NONE, 0);
  app.OnEvent(&press);
  app.OnEvent(&motion);
  EXPECT_TRUE(app.UsedJoystick());
  app.OnEvent(&click);
  EXPECT_FALSE(app.UsedJoystick());
  // Pressed again because the click has already cleared the flag; without this the key release
  // would have nothing to clear and the last check would prove nothing.
  app.OnEvent(&press);
  app.OnEvent(&key);
  EXPECT_FALSE(app.UsedJoystick());
}

TEST(EventHandler, ConsumedKeysReachNoHandler) {
  // A result of 0 from either method marks the key as consumed, so OnEvent must not pass it on to
  // the key callbacks.
  struct Consuming : ImeHandler {
    int OnKeyDown(SDLKey, SDLMod, Uint16) override { return 0; }
    int OnKeyUp(SDLKey, SDLMod, Uint16) override { return 0; }
  } ime;
  Recorder app;
  Application::SetIme(&ime);
  SDL_Event down = KeyEv(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 97);
  SDL_Event up = KeyEv(SDL_KEYUP, SDLK_a, KMOD_NONE, 97);
  app.OnEvent(&down);
  app.OnEvent(&up);
  // The handler is set through a static call and lives on this test's stack, so it is taken out
  // before it goes out of scope; otherwise keys in later tests would reach a dead object.
  Application::SetIme(nullptr);
  EXPECT_TRUE(app.log.empty());
  // The shipped handler has no input method and lets keys pass.
  ImeHandler none;
  EXPECT_FALSE(none.IsAvailable());
  Application::SetIme(&none);
  app.OnEvent(&down);
  Application::SetIme(nullptr);
  EXPECT_EQ((std::vector<std::string>{"keydown 97 0 97"}), app.log);
}

// Type, pad, button and state fill the first four bytes, one each, as in SDL's mouse button
// record. The two 16-bit coordinates follow and stay zero, so the record's own values start at
// byte 8, just past the fields SDL defines.
TEST(EventHandler, PadRecordLayoutMatchesSdlMouseRecords) {
  auto e = MakeJoystickEvent(201, 3, 141, 1, -5, 6);
  const auto* bytes = reinterpret_cast<const unsigned char*>(e.get());
  EXPECT_EQ(201, bytes[0]);
  EXPECT_EQ(3, bytes[1]);
  EXPECT_EQ(141, bytes[2]);
  EXPECT_EQ(1, bytes[3]);
  EXPECT_EQ(0, e->button.x);
  EXPECT_EQ(0, e->button.y);
  Sint16 v1, v2;
  // Copied by bytes because the values have no field in SDL's button record; this reads them as
  // signed 16-bit numbers in the machine's byte order without relying on alignment.
  memcpy(&v1, bytes + 8, 2);
  memcpy(&v2, bytes + 10, 2);
  EXPECT_EQ(-5, v1);
  EXPECT_EQ(6, v2);
}

}  // namespace
