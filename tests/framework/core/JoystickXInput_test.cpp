// Scripted pad sequences: buttons, triggers, sticks, the D-pad, the pointer emulation and vibration.
#include "framework/core/JoystickXInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/TickSource.h"
#include "platform/GamePad.h"

namespace {

// A back end whose pads show what the test sets.
class ScriptedPads : public platform::GamePadBackend {
 public:
  // With bindable false the back end cannot be used at all, which differs from a bound one whose
  // pads are absent.
  bool Bind() override { return bindable; }
  void Enable(bool on) override { enabled = on; }
  // For an absent pad or an index outside 0 to 3 the state is left untouched, so callers must
  // check the result first. The enabled flag is only recorded and does not change the answer.
  long GetState(int index, platform::GamePadState* state) override {
    if (index < 0 || index > 3 || !connected[index]) return platform::kGamePadNotConnected;
    *state = pads[index];
    return 0;
  }
  // The index is ignored: left and right hold the last strengths sent for any pad.
  long SetVibration(int, uint16_t l, uint16_t r) override {
    left = l;
    right = r;
    return 0;
  }
  bool bindable = true;
  bool enabled = false;
  // Only the first pad is plugged in unless a test says otherwise.
  bool connected[4] = {true, false, false, false};
  platform::GamePadState pads[4];
  uint16_t left = 0, right = 0;
};

// One decoded event record.
struct Ev {
  // v1 and v2 are the motion values. They are copied for button events as well, where the tests
  // expect 0.
  int type, pad, button, state, v1, v2;
  bool operator==(const Ev& o) const {
    return type == o.type && pad == o.pad && button == o.button && state == o.state &&
           v1 == o.v1 && v2 == o.v2;
  }
};

// Lets GoogleTest print whole event lists when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << "{" << e.type << "," << e.pad << "," << e.button << "," << e.state << "," << e.v1
            << "," << e.v2 << "}";
}

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scripted pads go in before Initialize so that it binds to them. TearDown shuts down
    // first and only then takes them away, while fake_ still exists.
    platform::SetGamePads(&fake_);
    JoystickXInput::Initialize(true);
    pad_.SetID(0);
  }
  void TearDown() override {
    JoystickXInput::Shutdown();
    platform::SetGamePads(nullptr);
  }

  // Sets the pad's state (a new packet), advances the clock, reads and polls.
  std::vector<Ev> Step(uint16_t buttons, uint32_t ms = 1, int lt = -1, int rt = -1, int lx = 0,
                       int ly = 0, int rx = 0, int ry = 0) {
    platform::GamePadState& s = fake_.pads[0];
    platform::GamePadState next = s;
    next.buttons = buttons;
    // A negative trigger argument keeps the trigger where it was. The sticks have no such value:
    // leaving them out moves them back to the centre.
    if (lt >= 0) next.leftTrigger = static_cast<uint8_t>(lt);
    if (rt >= 0) next.rightTrigger = static_cast<uint8_t>(rt);
    next.thumbLX = static_cast<int16_t>(lx);
    next.thumbLY = static_cast<int16_t>(ly);
    next.thumbRX = static_cast<int16_t>(rx);
    next.thumbRY = static_cast<int16_t>(ry);
    next.packet = s.packet;
    // The packet number rises only when something differs, so a step with unchanged input looks to
    // the reader like a pad nobody touched.
    if (next.buttons != s.buttons || next.leftTrigger != s.leftTrigger ||
        next.rightTrigger != s.rightTrigger || next.thumbLX != s.thumbLX ||
        next.thumbLY != s.thumbLY || next.thumbRX != s.thumbRX || next.thumbRY != s.thumbRY) {
      next.packet = s.packet + 1;
    }
    s = next;
    return Poll(ms);
  }

  std::vector<Ev> Poll(uint32_t ms) {
    // Time moves first, so the read and the events both see the new time and a wait that has just
    // run out takes effect in this poll. A disconnected pad gives an empty list.
    clock_.Advance(ms);
    pad_.UpdateJoystickState();
    JoystickEventList list;
    if (pad_.IsConnected()) pad_.Joystick_PollEvent(list, 0);
    std::vector<Ev> out;
    for (const auto& e : list) {
      out.push_back({e->type, e->button.which, e->button.button, e->button.state,
                     e->motion.xrel, e->motion.yrel});
    }
    return out;
  }

  // Members are built in this order, so the fake clock is already running when the pad is
  // constructed.
  ScopedFakeTicks clock_{5000};
  ScriptedPads fake_;
  JoystickXInput pad_;
};

using V = std::vector<Ev>;
using platform::kPadA;
using platform::kPadDown;
using platform::kPadLeft;
using platform::kPadRight;
using platform::kPadStart;
using platform::kPadUp;

TEST_F(PadTest, AActsAsTheLeftPointerButton) {
  // Pointer buttons use type 207 for a press and 206 for a release, with the pointer button's
  // number in place of the pad's code.
  EXPECT_EQ(Step(kPadA), (V{{207, 0, 1, 1, 0, 0}}));
  EXPECT_TRUE(pad_.IsMouseButtonDown(1));
  EXPECT_FALSE(pad_.IsMouseButtonDown(3));
  EXPECT_EQ(Step(0), (V{{206, 0, 1, 0, 0, 0}}));
  EXPECT_FALSE(pad_.IsMouseButtonDown(1));
}

TEST_F(PadTest, HeldButtonsReportOnePressAndOneRelease) {
  // Ordinary buttons use type 201 for a press and 202 for a release. The release code is one below
  // the press code, here 126 and 127.
  EXPECT_EQ(Step(kPadStart), (V{{201, 0, 127, 1, 0, 0}}));
  // Each poll waits 60 ms, longer than the 50 ms after which stick motion repeats, and still a
  // held button stays quiet.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Poll(60), V{}) << "poll " << i;
  EXPECT_EQ(Step(kPadStart | kPadA), (V{{207, 0, 1, 1, 0, 0}}));
  EXPECT_EQ(Step(0), (V{{202, 0, 126, 0, 0, 0}, {206, 0, 1, 0, 0, 0}}));
}

TEST_F(PadTest, TriggersAsButtonsAndAsValues) {
  // As a button, a trigger counts as pressed from the smallest value, 1.
  EXPECT_EQ(Step(0, 1, 1, 0), (V{{201, 0, 147, 1, 0, 0}}));
  EXPECT_EQ(Step(0, 1, 0, 0), (V{{202, 0, 146, 0, 0, 0}}));
  pad_.SetAnalogTriggers(true);
  // Values only at a due button-repeat time, no button events.
  V got = Step(0, 60, 200, 10);
  EXPECT_EQ(got, (V{{200, 0, 200, 0, 200, 10}}));
  // Only 1 ms has passed since the last values, so nothing is due, and no button release appears
  // in their place.
  EXPECT_EQ(Step(0, 1, 0, 0), V{});
}

TEST_F(PadTest, StickMovesThePointerAndReportsItsReturn) {
  // The left stick fully left: a type 208 event at every due 50 ms.
  EXPECT_EQ(Step(0, 60, -1, -1, -32768, 0), (V{{208, 0, 103, 0, -32768, 0}}));
  EXPECT_EQ(Poll(10), V{});
  // 10 + 45 = 55 ms have passed since the last event, so the held stick is reported again without
  // a new packet.
  EXPECT_EQ(Poll(45), (V{{208, 0, 103, 0, -32768, 0}}));
  // Back to the centre: one type 203 event with button 109.
  EXPECT_EQ(Step(0, 60), (V{{203, 0, 109, 0, 0, 0}}));
  EXPECT_EQ(Poll(60), V{});
  // The right stick is not mapped: its own type and the direction code.
  EXPECT_EQ(Step(0, 60, -1, -1, 0, 0, 20000, 20000), (V{{204, 0, 108, 0, 20000, 20000}}));
}

TEST_F(PadTest, DeadZoneAndDirections) {
  // Both axes are inside the dead zone and give nothing, while 9000 on one axis is past it.
  EXPECT_EQ(Step(0, 60, -1, -1, 5000, -3000), V{});
  EXPECT_EQ(Step(0, 60, -1, -1, 9000, 0), (V{{208, 0, 107, 0, 9000, 0}}));
  struct Case {
    // The codes run anticlockwise from up, 101, through left, 103, down, 105, and right, 107, with
    // the diagonals between them. An axis within the zone counts as centred: y = 500 is dropped
    // for a zone of 1000, giving plain right, but with a zone of 0 it turns the same stick
    // position into up-right, 108.
    int x, y, zone, code;
  } cases[] = {{-1, 0, 0, 103}, {1, 0, 0, 107}, {0, 1, 0, 101},   {0, -1, 0, 105},
               {-1, 1, 0, 102}, {1, 1, 0, 108}, {-1, -1, 0, 104}, {1, -1, 0, 106},
               {9000, 500, 1000, 107}, {9000, 500, 0, 108}};
  for (const Case& c : cases) {
    EXPECT_EQ(JoystickXInput::StickDirection(c.x, c.y, c.zone), c.code)
        << c.x << "," << c.y << " zone " << c.zone;
  }
}

TEST_F(PadTest, DpadInPointerModeSendsMotion) {
  EXPECT_EQ(Step(kPadUp, 1), (V{{208, 0, 111, 0, 0, 10000}}));
  EXPECT_EQ(Poll(10), V{});
  EXPECT_EQ(Poll(60), (V{{208, 0, 111, 0, 0, 10000}}));
  // A diagonal has the same length as a straight push: 10000 divided by the square root of 2 is
  // 7071 on each axis. The new direction is sent at once, after only 1 ms, and letting go sends
  // nothing.
  EXPECT_EQ(Step(kPadUp | kPadLeft, 1), (V{{208, 0, 113, 0, -7071, 7071}}));
  EXPECT_EQ(Step(0, 1), V{});
}

TEST_F(PadTest, DpadAsButtonsReportsEveryRelease) {
  pad_.MapControlButton(kJoyDpadPointer, 0, 0);  // no pointer mode
  EXPECT_EQ(Step(kPadUp), (V{{201, 0, 111, 1, 0, 0}}));
  // Adding left to a held up gives one press with the diagonal's own code, 113, and no release for
  // up.
  EXPECT_EQ(Step(kPadUp | kPadLeft), (V{{201, 0, 113, 1, 0, 0}}));
  // Up and left let go in one poll: both releases come.
  EXPECT_EQ(Step(0), (V{{202, 0, 110, 0, 0, 0}, {202, 0, 114, 0, 0, 0}}));
  // Left again is reported: its flag did not stick.
  EXPECT_EQ(Step(kPadLeft), (V{{201, 0, 115, 1, 0, 0}}));
  EXPECT_EQ(Step(0), (V{{202, 0, 114, 0, 0, 0}}));
  // A later diagonal is reported again: the shared flag was cleared.
  EXPECT_EQ(Step(kPadDown | kPadRight), (V{{201, 0, 121, 1, 0, 0}}));
  // Down stays held, so only right's release, 122, and the new diagonal's press, 117, are sent.
  EXPECT_EQ(Step(kPadDown | kPadLeft), (V{{202, 0, 122, 0, 0, 0}, {201, 0, 117, 1, 0, 0}}));
}

TEST_F(PadTest, UnmappedCodesAndSingleControlHelpers) {
  // Without its mapping A no longer acts as a pointer button and comes through with its own pad
  // code.
  JoystickXInput::UnMapControlButton(0, 139);
  EXPECT_EQ(Step(kPadA), (V{{201, 0, 139, 1, 0, 0}}));  // mappings updated on the read
  JoystickEventList list;
  // A code of -1 stands for no control, and neither helper adds an event for it.
  pad_.AddJoystickUpEvent(list, 0, -1, 0);
  pad_.AddJoystickDownEvent(list, 0, -1, 0, 0, 0);
  EXPECT_TRUE(list.empty());
  pad_.AddJoystickDownEvent(list, 0, 145, JoystickXInput::GetStateAlias(145), 0, 0);
  // The control is already marked as down, so the repeated press adds nothing. The list ends with
  // two entries: this button and the D-pad's motion.
  pad_.AddJoystickDownEvent(list, 0, 145, JoystickXInput::GetStateAlias(145), 0, 0);
  pad_.AddJoystickDownEvent(list, 0, 111, 1, 0, 10000);  // pointer mode: motion
  pad_.AddJoystickUpEvent(list, 0, 110, 1);               // pointer mode: flag only
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->type, 201);
  EXPECT_EQ(list[0]->button.button, 145);
  EXPECT_EQ(list[1]->type, 208);
  EXPECT_EQ(list[1]->motion.yrel, 10000);
  // The table of unmapped codes is static and outlives this pad, so the entry is cleared again.
  // Otherwise A would stay unmapped in later tests.
  JoystickXInput::_btnUnMap[0][139 - JoystickXInput::kFirstCode] = false;
}

TEST_F(PadTest, VibrationIsClampedAndStopsAfterItsTime) {
  // Percentages scale to 65535 and are cut to whole numbers: 50 gives 32767. Below, -20 counts as
  // 0 and 250 as 100.
  pad_.SetVibrationPercent(50, 100, 500);
  EXPECT_EQ(fake_.left, 32767);
  EXPECT_EQ(fake_.right, 65535);
  pad_.SetVibrationPercent(-20, 250, JoystickXInput::kNoDuration);
  EXPECT_EQ(fake_.left, 0);
  EXPECT_EQ(fake_.right, 65535);
  pad_.SetVibrationPercent(50, 100, 500);
  // The time limit is checked as the pad is polled. After 400 of the 500 ms the motors still run;
  // the poll at 600 ms stops them and clears the stored end time.
  Poll(400);
  EXPECT_EQ(fake_.right, 65535);
  Poll(200);
  EXPECT_EQ(fake_.left, 0);
  EXPECT_EQ(fake_.right, 0);
  EXPECT_EQ(pad_.GetVibrationEnd(), 0u);
}

TEST_F(PadTest, AxisRepeatLimitsPresses) {
  pad_.SetAxisRepeat(100);
  EXPECT_EQ(Step(kPadStart, 10), (V{{201, 0, 127, 1, 0, 0}}));
  // Releases are not limited; the next press waits for the due time.
  EXPECT_EQ(Step(0, 10), (V{{202, 0, 126, 0, 0, 0}}));
  // Only 20 ms have passed since the last press, less than the 100 set. The press is delayed, not
  // lost: the button is still held when the time is up and is then reported.
  EXPECT_EQ(Step(kPadStart, 10), V{});
  EXPECT_EQ(Poll(100), (V{{201, 0, 127, 1, 0, 0}}));
}

TEST(PadBinding, WithoutABackEndEveryPadIsSilent) {
  ScriptedPads fake;
  // Pad 0 is still marked as connected, so the silence below comes from the failed binding alone.
  // Reads answer 0 in that case, so IsConnected has to be asked, and vibration never reaches the
  // back end.
  fake.bindable = false;
  platform::SetGamePads(&fake);
  JoystickXInput::Initialize(true);
  JoystickXInput pads[4];
  for (int i = 0; i < 4; ++i) {
    pads[i].SetID(i);
    EXPECT_EQ(pads[i].UpdateJoystickState(), 0);
    EXPECT_FALSE(pads[i].IsConnected()) << i;
  }
  pads[0].SetVibrationPercent(100, 100, 10);
  EXPECT_EQ(fake.left, 0);
  JoystickXInput::Shutdown();
  platform::SetGamePads(nullptr);
}

TEST(PadBinding, DisconnectedPadsAndTheStateAliases) {
  ScriptedPads fake;
  platform::SetGamePads(&fake);
  JoystickXInput::Initialize(true);
  JoystickXInput pad;
  pad.SetID(2);
  // With a bound back end the pad's own result code comes back from the read.
  EXPECT_EQ(pad.UpdateJoystickState(), platform::kGamePadNotConnected);
  EXPECT_FALSE(pad.IsConnected());
  JoystickXInput::Shutdown();
  platform::SetGamePads(nullptr);
  struct Case {
    // The press and release codes of one control share an alias, as 110 and 111 do, so a release
    // finds the flag its press set. Diagonals and codes that are no control have alias 0.
    int code, alias;
  } cases[] = {{110, 1}, {111, 1}, {118, 2}, {115, 3}, {123, 4}, {126, 5}, {139, 11},
               {149, 16}, {113, 0}, {121, 0}, {203, 0}};
  for (const Case& c : cases) EXPECT_EQ(JoystickXInput::GetStateAlias(c.code), c.alias) << c.code;
}

// The SDL joystick back end binds on any machine; a pad it does not have, a
// disabled back end and an index outside 0 to 3 all answer "not connected".
TEST(PadBinding, TheShippedBackEndBindsWithoutPads) {
  platform::GamePadBackend* sdl = platform::SdlGamePads();
  ASSERT_TRUE(sdl->Bind()) << SDL_GetError();
  platform::GamePadState s;
  sdl->Enable(false);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(platform::kGamePadNotConnected, sdl->GetState(i, &s)) << i;
  sdl->Enable(true);
  // The machine running the test may have real pads, so only the indexes from the reported number
  // upwards must answer "not connected". Bind has to come first, since SDL counts joysticks only
  // once that subsystem is started.
  const int present = SDL_NumJoysticks();
  for (int i = present; i < 4; ++i)
    EXPECT_EQ(platform::kGamePadNotConnected, sdl->GetState(i, &s)) << "no pad " << i;
  EXPECT_EQ(platform::kGamePadNotConnected, sdl->GetState(7, &s));
  EXPECT_EQ(platform::kGamePadNotConnected, sdl->GetState(-1, &s));
  sdl->Enable(false);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  // Once SDL's joysticks are gone the back end answers "not connected" too.
  sdl->Enable(true);
  EXPECT_EQ(platform::kGamePadNotConnected, sdl->GetState(0, &s));
  sdl->Enable(false);
}

}  // namespace
