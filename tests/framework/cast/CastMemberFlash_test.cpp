// Tests of the Flash member against the scripted host: update areas, picture copies, keys, movie calls and the no-Flash path.
#include "framework/cast/CastMemberFlash.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "support/FlashFakeHost.h"
#include "framework/cast/FlashPlayer.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {

// Records what the movie sends to the game. The reply already holds an escaped ampersand, so a
// test can see that the member hands it back unchanged, without escaping it twice.
class Answering : public CastMemberFlash {
 public:
  using CastMemberFlash::CastMemberFlash;
  WString OnFlashExternalInterfaceCall(const WString& request) override {
    requests.push_back(request);
    return u"<string>r&amp;</string>";
  }
  void OnFlashFSCommand(const WString& c, const WString& a) override { commands.push_back(c + u"|" + a); }
  std::vector<WString> requests, commands;
};

class FlashMemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    host.Install();
  }
  void TearDown() override {
    // The cast goes while SDL is still running. It also holds a pointer to the manager, which is
    // declared before it and so outlives it.
    cast.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  // The member belongs to no cast and sits at (5, 6). The default 20 x 10 size is what the area
  // test clips against.
  std::unique_ptr<Answering> Member(int w = 20, int h = 10, SDL_PixelFormat* f = nullptr) {
    return std::make_unique<Answering>(nullptr, 5, 6, w, h, 3, f);
  }
  static std::vector<std::vector<int>> Rects(const CastMemberFlash& m) {
    std::vector<std::vector<int>> out;
    for (const Fr::Rectangle& r : m.GetUpdateRects()) out.push_back({r.GetX(), r.GetY(), r.GetW(), r.GetH()});
    return out;
  }
  FlashFakeHost host;
  FakeCastManager manager;
  std::unique_ptr<Cast> cast{new Cast(&manager, nullptr)};
};

// Areas arrive as left, top, right, bottom and are kept as x, y, width, height, so 5, 5, 8, 8
// becomes 5, 5, 3, 3. An area inside another is dropped whichever came first, while separate ones
// stay apart. In the last case right minus left does not fit in an int, so the edges must be
// clipped before the width is taken.
TEST_F(FlashMemberTest, AreaNotificationsMergeAndClip) {
  using R = std::vector<std::vector<int>>;
  struct Case {
    std::vector<std::vector<int>> areas;  // left, top, right, bottom
    R expected;
  } cases[] = {
      {{{0, 0, 10, 10}, {2, 2, 7, 7}}, {{0, 0, 10, 10}}},
      {{{2, 2, 7, 7}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {{{0, 0, 3, 3}, {5, 5, 8, 8}}, {{0, 0, 3, 3}, {5, 5, 3, 3}}},
      {{{15, 5, 40, 30}}, {{15, 5, 5, 5}}},                 // clipped to 20 x 10
      {{{30, 30, 40, 40}, {5, 5, 2, 2}}, {}},               // outside, and inverted
      {{{-2147483647, 0, 2147483647, 4}}, {{0, 0, 20, 4}}},  // no overflow
  };
  for (const Case& c : cases) {
    auto m = Member();
    for (const auto& a : c.areas) host.AreaChanged(m->GetPlayerWindow(), a[0], a[1], a[2], a[3]);
    EXPECT_EQ(c.expected, Rects(*m)) << "first area " << c.areas[0][0] << "," << c.areas[0][1];
  }
}

TEST_F(FlashMemberTest, PaintCopiesTheChangedAreaBottomUp) {
  auto m = Member();
  const auto win = m->GetPlayerWindow();
  ASSERT_NE(0u, win);
  host.FillPattern(win);
  m->FlashLoadMovie(u"movie.swf");
  // Right and bottom are exclusive: columns 2 to 5 and rows 1 to 3 change. That is why (5, 3) is
  // copied below while (6, 3) and (2, 0) stay black.
  host.AreaChanged(win, 2, 1, 6, 4);
  m->Animate(10);  // high detail: copies every frame
  SDL_Surface* s = m->GetImage()->GetCanvas()->GetSurface();
  ASSERT_EQ(4, s->format->BytesPerPixel);
  // The pitch is in bytes, so it is divided by 4 to step in pixels. The mask drops the top byte,
  // leaving only the colour to compare.
  auto at = [&](int x, int y) {
    return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
  };
  EXPECT_EQ(FlashFakeHost::Pattern(2, 1) & 0xFFFFFF, at(2, 1));
  EXPECT_EQ(FlashFakeHost::Pattern(5, 3) & 0xFFFFFF, at(5, 3));
  EXPECT_EQ(0u, at(6, 3)) << "outside the changed area";
  EXPECT_EQ(0u, at(2, 0));
  // Copying uses up the list, so the same area is not copied again on the next frame.
  EXPECT_TRUE(m->GetUpdateRects().empty());
  EXPECT_EQ(1, host.windows[win].paints);
  // A painted buffer smaller than the image is read only within its size.
  m->AddUpdateRect(Fr::Rectangle(0, 0, 20, 10));
  // The update area is the full 20 x 10 but the buffer holds only 4 x 2 pixels, so just columns 0
  // to 3 of rows 0 and 1 may be read. Both pixels expected to be black lie outside the first copy
  // too, so they show this one alone. A buffer of one colour cannot show the row order; the
  // pattern above does that.
  std::vector<uint32_t> small(4 * 2, 0xFFFFFFFF);
  m->CopyUpdatedRectsFromUpsideDownDIB(small.data(), 4, 2);
  EXPECT_EQ(0xFFFFFFu, at(3, 0));
  EXPECT_EQ(0u, at(4, 0)) << "beyond the painted buffer's width";
  EXPECT_EQ(0u, at(0, 2)) << "beyond the painted buffer's height";
}

TEST_F(FlashMemberTest, AlphaTargetWithoutFlashAlphaReadsTheBitmap) {
  host.shadeBlendCaps = 0;  // the display cannot blend: no Flash alpha
  auto m = Member(8, 8, Canvas::PerPixelFormat());
  EXPECT_TRUE(m->IsAlphaTarget());
  EXPECT_FALSE(m->UsesFlashAlpha());
  const auto win = m->GetPlayerWindow();
  host.FillPattern(win);
  m->FlashLoadMovie(u"a.swf");
  EXPECT_EQ("Transparent", host.windows[win].wmode);
  host.AreaChanged(win, 0, 0, 8, 8);
  m->Animate(1);
  // The picture is read from a bitmap here, with no paint call, and the member must delete that
  // bitmap once after use.
  EXPECT_EQ(0, host.windows[win].paints);
  EXPECT_EQ(1, host.deletedBitmaps);
  Color c = Canvas::GetPixel(m->GetImage()->GetCanvas()->GetSurface(), 7, 2);
  EXPECT_EQ(7, c.GetB());
}

TEST_F(FlashMemberTest, CountdownDirtyRectsAndFrequency) {
  auto m = std::make_unique<CastMemberFlash>(cast.get(), 100, 50, 20, 10, 3, nullptr);
  m->FlashLoadMovie(u"a.swf");
  host.windows[m->GetPlayerWindow()].frame = 7;
  // With true the countdown starts at 0, so the next Animate copies at once and then sets it back
  // to 3. With false, as further down, it starts at the full number, and a negative number becomes
  // 0.
  m->SetImageUpdateFrequency(3, true);
  host.AreaChanged(m->GetPlayerWindow(), 1, 1, 4, 4);
  // Counted just before Animate, so that areas listed while the member was being set up do not
  // matter.
  const size_t before = cast->GetDirtyRects().size();
  m->Animate(1);  // countdown 0 -> copy now
  ASSERT_EQ(before + 1, cast->GetDirtyRects().size());
  const Fr::Rectangle* d = &cast->GetDirtyRects().back();
  // The cast's list is in cast coordinates: the member's place (100, 50) plus the area's corner
  // (1, 1) gives (101, 51).
  EXPECT_EQ(101, d->GetX());
  EXPECT_EQ(51, d->GetY());
  EXPECT_EQ(7, m->GetCurrentFrame());
  EXPECT_EQ(3, m->GetUpdateCountdown());
  m->SetImageUpdateFrequency(2, false);
  EXPECT_EQ(2, m->GetUpdateCountdown());
  m->SetImageUpdateFrequency(-2, false);
  EXPECT_EQ(0, m->GetUpdateCountdown());
  // The test owns the member, which ends before the cast does in TearDown, so it must leave the
  // cast first or the cast would keep a dangling pointer.
  cast->Remove(m.get(), true);
}

TEST_F(FlashMemberTest, KeysMapToVirtualKeys) {
  auto m = Member();
  m->KeyDown(SDLK_a, KMOD_NONE, 97, true);
  // The modifier bit 0x40 keeps the key-down message but stops the character, so of the two
  // presses of this key only the first sends one.
  m->KeyDown(SDLK_a, static_cast<SDLMod>(0x40), 1, true);
  m->KeyDown(SDLK_PAGEUP, KMOD_NONE, 0, false);
  m->KeyDown(SDLK_b, KMOD_NONE, 0xE9, true);  // accented: no character
  m->KeyUp(SDLK_F15, KMOD_NONE, 0, false);
  const auto downs = host.SentOf(platform::kWmKeyDown);
  const auto chars = host.SentOf(platform::kWmChar);
  const auto ups = host.SentOf(platform::kWmKeyUp);
  // Four presses give three messages: Page Up has no virtual key in the table, so nothing is sent
  // for it.
  ASSERT_EQ(3u, downs.size());
  EXPECT_EQ(0x41u, downs[0].wParam);
  // The low word is a repeat count of 1 and the key's number sits above it: 0x41 shifted by 16,
  // plus 1, is 0x410001.
  EXPECT_EQ(0x410001, downs[0].lParam);
  EXPECT_EQ(0x42u, downs[2].wParam);
  ASSERT_EQ(1u, chars.size());
  EXPECT_EQ(97u, chars[0].wParam);
  ASSERT_EQ(1u, ups.size());
  EXPECT_EQ(0x7Eu, ups[0].wParam);
  // A release also sets the top bit: 0x80000000 plus 0x7E shifted by 16, plus 1. Casting from
  // unsigned keeps the value positive where intptr_t has 64 bits.
  EXPECT_EQ(static_cast<intptr_t>(0x807E0001u), ups[0].lParam);
  // The virtual keys are Windows' numbers; 0 for a key without one.
  struct {
    SDLKey sdl;
    int vk;
  } table[] = {{SDLK_BACKSPACE, 0x08}, {SDLK_RETURN, 0x0D}, {SDLK_0, 0x30},   {SDLK_z, 0x5A},
               {SDLK_DELETE, 0x2E},    {SDLK_KP0, 0x60},    {SDLK_KP9, 0x69}, {SDLK_LEFT, 0x25},
               {SDLK_END, 0x23},       {SDLK_F1, 0x70},     {SDLK_PAGEUP, 0}, {SDLK_KP_PERIOD, 0},
               {SDLK_RSHIFT, 0},       {SDLK_COMMA, 0}};
  for (auto t : table) EXPECT_EQ(t.vk, CastMemberFlash::VirtualKey(t.sdl)) << "key " << t.sdl;
  // The last argument is 3, yet the player gets a left-button press with wParam 1. The position
  // goes through as given, without the member's own (5, 6) taken off.
  m->MouseDown(3, 4, 3);
  const auto presses = host.SentOf(platform::kWmLButtonDown);
  ASSERT_EQ(1u, presses.size());
  EXPECT_EQ(1u, presses[0].wParam);
  EXPECT_EQ((4 << 16) | 3, presses[0].lParam);
}

TEST_F(FlashMemberTest, ExternalInterfaceRequestsAndReplies) {
  auto m = Member();
  EXPECT_EQ(u"", m->FlashCallFunction(u"AcceptedNextPage", u"", u"")) << "no movie yet";
  EXPECT_EQ(-1, m->FlashCurrentFrame());
  m->FlashLoadMovie(u"a.swf");
  EXPECT_EQ(u"<string>ok</string>", m->FlashCallFunction(u"AcceptedNextPage", u"", u""));
  // With both arguments empty the request has no arguments element at all.
  EXPECT_EQ(u"<invoke name=\"AcceptedNextPage\" returntype=\"xml\"></invoke>", host.lastRequest);
  // Quotes, angle brackets and ampersands are escaped in the name and the arguments, so text from
  // the game stays text and cannot close a tag or add one.
  m->FlashCallFunction(u"Go\"t", u"</string><evil/>", u"a&b");
  EXPECT_EQ(u"<invoke name=\"Go&quot;t\" returntype=\"xml\"><arguments><string>&lt;/string&gt;"
            u"&lt;evil/&gt;</string><string>a&amp;b</string></arguments></invoke>",
            host.lastRequest);
  // A failing call gives an empty string instead of the reply to an earlier call.
  host.callResult = -1;
  EXPECT_EQ(u"", m->FlashCallFunction(u"x", u"", u""));
  // The movie calling the game.
  host.ExternalCall(m->GetPlayerWindow(), "<invoke name=\"page\"/>");
  ASSERT_EQ(1u, m->requests.size());
  EXPECT_EQ(u"<invoke name=\"page\"/>", m->requests[0]);
  EXPECT_TRUE(host.returnValueSet);
  EXPECT_EQ("<string>r&amp;</string>", host.returnValue);
  host.FSCommand(m->GetPlayerWindow(), "quit", "now");
  EXPECT_EQ(std::vector<WString>{u"quit|now"}, m->commands);
}

TEST_F(FlashMemberTest, LoadingSendsEscapedVariablesAndPlays) {
  auto m = Member();
  const auto win = m->GetPlayerWindow();
  EXPECT_EQ(0, host.windows[win].background) << "black background";
  m->FlashLoadMovie(u"dir\\movie.swf");
  const auto& w = host.windows[win];
  EXPECT_EQ("always", w.access);
  EXPECT_EQ("Window", w.wmode);
  // The backslash of the given path has become a slash, and more of a path stands before the
  // folder.
  EXPECT_NE(std::string::npos, w.movie.find("/dir/movie.swf"));
  EXPECT_TRUE(w.playing);
  EXPECT_FALSE(w.loop);
  EXPECT_EQ(1, w.quality);
  m->FlashLoop(true);
  EXPECT_TRUE(m->FlashLoop());
  m->FlashBackGroundColor(Color(1, 2, 3));
  // The player's colour holds red in the lowest byte, so red 1, green 2, blue 3 reads 0x030201.
  // Reading it back must undo the same order.
  EXPECT_EQ(0x030201, host.windows[win].background);
  EXPECT_EQ(2, m->FlashBackGroundColor().GetG());
  // Name and value are escaped separately, so an & or = inside a value is not taken for a
  // separator. The closing & lets pairs be joined one after another.
  EXPECT_EQ(u"a%20b=x%26y%3Dz&", flashplayer::VariablePair(u"a b", u"x&y=z"));
  m->FlashFree();
  // The window number was saved at the start, because the member has closed its window by now.
  // Questions about the movie then answer -1, as before one was loaded.
  EXPECT_FALSE(host.Open(win));
  EXPECT_EQ(-1, m->FlashTotalFrames());
}

// No fake host is installed, so there is no player window. The member must still keep its size and
// type, answer -1 or false to movie questions, refuse keys, and go through Animate without a
// player.
TEST(FlashMemberShipped, WithoutFlashItIsAPlainImage) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  {
    CastMemberFlash m(nullptr, u"movie.swf", 0, 0, 16, 8, 1, nullptr);
    EXPECT_EQ(0u, m.GetPlayerWindow());
    EXPECT_EQ(15, m.GetClassMemberType());
    EXPECT_EQ(16, m.GetW());
    EXPECT_EQ(-1, m.FlashCurrentFrame());
    EXPECT_FALSE(m.FlashIsPlaying());
    EXPECT_FALSE(m.KeyDown(SDLK_a, KMOD_NONE, 97, true));
    m.Animate(5);
    EXPECT_EQ(-1, m.GetCurrentFrame());
  }
  SDL_VideoWrapper::SDL_Quit();
}

}  // namespace
