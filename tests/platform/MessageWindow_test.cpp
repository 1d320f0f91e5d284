// Tests of the message window on SDL's dummy video driver: what it shows, and what answers it.
#include "platform/MessageWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "support/TestMouse.h"

namespace {

std::string Rgb(SDL_Surface* s, int x, int y) {
  Uint32 pixel = 0;
  SDL_LockSurface(s);
  std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, s->format, &r, &g, &b);
  return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

// What the scripted event source saw of the window, and the events it gives.
struct Script {
  int w = 0, h = 0;
  std::string background, buttonEdge, buttonFace;
  int darkTextPixels = 0;
  std::string caption;
  std::deque<SDL_Event> events;
  int calls = 0;
};
Script* script = nullptr;

SDL_Event Key(SDLKey key) {
  SDL_Event e{};
  e.key.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

int Scripted(SDL_Event* event) {
  Script& s = *script;
  if (s.calls++ == 0) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (!screen) return 0;
    s.w = screen->w;
    s.h = screen->h;
    s.background = Rgb(screen, 2, 2);
    const int bx = (s.w - platform::kMessageButtonW) / 2;
    const int by = s.h - platform::kMessageMargin - platform::kMessageButtonH;
    s.buttonEdge = Rgb(screen, bx, by + 5);
    s.buttonFace = Rgb(screen, bx + 4, by + 4);
    for (int y = platform::kMessageMargin; y < by - platform::kMessageMargin; ++y)
      for (int x = 0; x < s.w; ++x)
        if (Rgb(screen, x, y) == "0,0,0") ++s.darkTextPixels;
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    s.caption = title ? title : "";
  }
  if (s.events.empty()) return 0;
  *event = s.events.front();
  s.events.pop_front();
  return 1;
}

class MessageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = &s;
    platform::SetMessageEventSource(&Scripted);
  }
  void TearDown() override {
    platform::SetMessageEventSource(nullptr);
    script = nullptr;
  }
  int ButtonX() const { return s.w / 2; }
  int ButtonY() const { return s.h - platform::kMessageMargin - platform::kMessageButtonH / 2; }
  Script s;
};

// The window shows the caption in its title, the text in black on its
// background and the OK button; a click on OK answers it, after which the
// video is stopped again.
TEST_F(MessageWindowTest, ShowsTheTextAndAClickOnOkAnswersIt) {
  s.events.push_back(Key(SDLK_a));  // other keys do nothing; the script's end closes it
  ASSERT_TRUE(platform::ShowMessageWindow("Application", "Initialization failed."));
  EXPECT_EQ("Application", s.caption);
  EXPECT_EQ("236,236,236", s.background);
  EXPECT_EQ("90,90,90", s.buttonEdge);
  EXPECT_EQ("250,250,250", s.buttonFace);
  EXPECT_GT(s.darkTextPixels, 20) << "the text is drawn";
  EXPECT_GE(s.w, 200 + 2 * platform::kMessageMargin);
  EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "the window's video is stopped again";

  // A click outside OK does nothing; a press and release on OK ends it.
  Script answered;
  answered.events.push_back(testmouse::ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 5));
  answered.events.push_back(testmouse::ButtonEvent(SDL_MOUSEBUTTONUP, 5, 5));
  answered.events.push_back(testmouse::ButtonEvent(SDL_MOUSEBUTTONDOWN, ButtonX(), ButtonY()));
  answered.events.push_back(testmouse::ButtonEvent(SDL_MOUSEBUTTONUP, ButtonX(), ButtonY()));
  answered.events.push_back(Key(SDLK_a));
  script = &answered;
  ASSERT_TRUE(platform::ShowMessageWindow("Application", "Initialization failed."));
  EXPECT_EQ(1u, answered.events.size()) << "the click on OK ended the window";
}

TEST_F(MessageWindowTest, EnterSpaceEscapeAndClosingAnswerIt) {
  SDL_Event close{};
  close.type = SDL_QUIT;
  for (SDL_Event answer : {Key(SDLK_RETURN), Key(SDLK_SPACE), Key(SDLK_ESCAPE), close}) {
    Script keyed;
    keyed.events.push_back(testmouse::ButtonEvent(SDL_MOUSEBUTTONUP, 1, 1));
    keyed.events.push_back(answer);
    keyed.events.push_back(Key(SDLK_a));
    script = &keyed;
    ASSERT_TRUE(platform::ShowMessageWindow("Application", "A long text that the window wraps "
                                                           "into lines of its width, however "
                                                           "long it is, word by word.\nAnd a "
                                                           "second paragraph."));
    EXPECT_EQ(1u, keyed.events.size()) << "answered by event type " << int(answer.type);
    EXPECT_LE(keyed.w, 440 + 2 * platform::kMessageMargin);
  }
}

// The window needs a desktop and must not replace a window SDL already shows.
TEST(MessageWindow, AvailableOnlyWithADisplayAndNoWindowOfSdl) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::string saved[3];
  bool set[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    set[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  EXPECT_FALSE(platform::MessageWindowAvailable()) << "no display";
  setenv("DISPLAY", ":0", 1);
  EXPECT_TRUE(platform::MessageWindowAvailable());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(platform::MessageWindowAvailable()) << "the dummy driver shows nothing";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_TRUE(platform::MessageWindowAvailable());
  // Text art in a terminal or a picture off screen: nobody answers a window.
  for (const char* driver : {"caca", "aalib", "offscreen", "fbcon"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    EXPECT_FALSE(platform::MessageWindowAvailable()) << driver;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
  ASSERT_NE(nullptr, SDL_SetVideoMode(64, 48, 32, 0));
  setenv("SDL_VIDEODRIVER", "x11", 1);
  EXPECT_FALSE(platform::MessageWindowAvailable()) << "a window of SDL is up";
  EXPECT_FALSE(platform::ShowMessageWindow("Application", "text")) << "never replaces it";
  SDL_Quit();
  for (int i = 0; i < 3; ++i) {
    unsetenv(names[i]);
    if (set[i]) setenv(names[i], saved[i].c_str(), 1);
  }
}

}  // namespace
