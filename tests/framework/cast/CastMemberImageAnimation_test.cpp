// Tests of animation scripts run by image members: variants, defines, state order, requests, cues, loops, the stack, sounds, music and broadcasts.
#include "framework/cast/CastMemberImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SoundGen.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/Listeners.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Mixer.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "support/ConfigFixture.h"
#include "support/AudioReset.h"

namespace {

// Records the done cues, the cue points and the removals it is told about.
class AnimRecorder : public CueListener, public RemoveListener {
 public:
  // The text holds type and data, so a finished script with Number=42 appears as "cue13:42". The
  // data is the member's Number, 0 where the script sets none.
  void Cue(CastMember* member, int type, int data) override {
    events.push_back("cue" + std::to_string(type) + ":" + std::to_string(data));
    lastMember = member;
  }
  // Cue points are expected to come with type 13. A different type adds "?type" to the entry, so
  // the string comparison of a test fails without an extra check there.
  void CuePoint(CastMember* member, int type, int number) override {
    events.push_back("p" + std::to_string(number) + (type == 13 ? "" : "?type"));
    lastMember = member;
  }
  // The flag tells the two endings apart: RemoveOnDone gives "removed", and DeleteOnDone gives
  // "removed+deleted".
  void Remove(CastMember*, bool deleteAfter) override {
    events.push_back(deleteAfter ? "removed+deleted" : "removed");
  }
  // Puts one space between entries and none before the first, so a single comparison checks which
  // events came, how often and in what order. With no events the result is "".
  std::string Joined() const {
    std::string s;
    for (const std::string& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  std::vector<std::string> events;
  // Borrowed, and only good for comparing: the member may already have been deleted when a test
  // looks at it.
  CastMember* lastMember = nullptr;
};

// A member that records the broadcasts it hears.
class Hearer : public CastMember {
 public:
  // The member joins the given cast on construction, and the cast deletes it with its other
  // members. A test must not delete it as well.
  explicit Hearer(Cast* cast) : CastMember(cast, 0, 0, 1) {}
  // Text and sender are added together, so senders[i] is the member that sent heard[i].
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs&) override {
    heard.push_back(wstr::ToUtf8(text));
    senders.push_back(sender);
  }
  std::vector<std::string> heard;
  std::vector<CastMember*> senders;
};

// Runs scripts on a clock moved by hand. Start writes a script and starts a member on it, RunTo
// plays the frames, and the recorder collects what the members report. Nothing waits for real
// time, so a state due at 130 ms runs exactly in the frame at 130.
class AnimationTest : public ConfigFixture {
 protected:
  // The order matters. The globals file must be on disk before LoadGlobals reads it, and the
  // default cast must be set before Start is called, because Start creates its members without a
  // cast.
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    Fr::Rectangle::SetScreenWH(800, 600);
    // The shipped define form "<name>" needs the global configuration.
    WriteProgramFile("cfg/globals.cfg", "[globals]\ndemo=1\n");
    ConfigFile::LoadGlobals();
    cast.reset(new Cast(&manager, nullptr));
    CastMember::SetDefaultCast(cast.get());
  }
  // The default cast is cleared before the cast is destroyed, so the static pointer does not
  // outlive it. The members go with the cast while SDL is still running, and SDL is shut down
  // after that.
  void TearDown() override {
    CastMember::SetDefaultCast(nullptr);
    cast.reset();
    SDL_VideoWrapper::SDL_Quit();
    ConfigFixture::TearDown();
  }

  // An animated member reading the file written at rel, started with variant.
  CastMemberImage* Start(const std::string& rel, const std::string& text, int variant = 0,
                         bool dontStart = false) {
    WriteProgramFile(rel, text);
    // One recorder serves as both cue listener and remove listener, so done cues and removals end
    // up in one ordered list. The member joins the default cast, which then owns it. A test that
    // deletes the member itself must take it out of the cast first.
    auto* m = new CastMemberImage(wstr::FromUtf8(rel), nullptr, &rec, &rec);
    m->StartAnimation(variant, dontStart);
    return m;
  }
  // Frames from the current time up to t in steps of step ms.
  void RunTo(uint32_t t, uint32_t step = 10) {
    // A frame runs only if it fits whole: with now at 0 and a step of 10, RunTo(25) runs the
    // frames at 10 and 20 and leaves now at 20. A time at or before now runs no frame.
    while (now + step <= t) {
      now += step;
      // The manager's time and the time passed to Animate move together. StartAnimation is given
      // no time itself, so a test that sets now back has to set curTime back too.
      manager.curTime = now;
      cast->Animate(now, false, 0);
      // Removals and deletions asked for during the frame are completed here. A pointer returned
      // by Start can therefore be invalid after this call if the script has DeleteOnDone.
      cast->EndAnimationCycle();
    }
  }
  // A sheet of frames 2 x 2 pixel frames in one row, as a BMP in the program folder.
  void WriteSheet(const std::string& rel, int frames) {
    std::filesystem::create_directories((program_ / rel).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, frames * 2, 2, 32, 0xFF0000, 0xFF00,
                                          0xFF, 0);
    // A failed ASSERT in a helper returns from the helper only. The calling test goes on and fails
    // later, at its own checks of the picture.
    ASSERT_NE(nullptr, s);
    // All frames have the same colour, since the tests ask for frame numbers and sizes and do not
    // compare pixels.
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
    ASSERT_EQ(0, SDL_SaveBMP(s, (program_ / rel).string().c_str()));
    SDL_FreeSurface(s);
  }

  FakeCastManager manager;
  // The members hold pointers to rec, which is declared after the cast and would be destroyed
  // before it. The reset in TearDown ends the cast while rec still exists.
  std::unique_ptr<Cast> cast;
  AnimRecorder rec;
  // Test time in milliseconds, counted from 0 for each test. The first frame of RunTo comes at 10,
  // not at 0.
  uint32_t now = 0;
};

// --- the initial section ------------------------------------------------------------------

TEST_F(AnimationTest, VariantsFallBackToInitAndDefinesComeFromInitOnly) {
  // A starts as 100, and Init's own A=120 replaces it before Alpha=<A> is read, although that line
  // stands below Alpha. Init2's A=50 does not take part, so the alpha is 120 for variant 2 as
  // well.
  const std::string file =
      "[Defines]\nA=100\n"
      "[Init]\nName=Base\nNumber=7\nMove=10,20\nAlpha=<A>\nPriority=5\nA=120\n"
      "[Init2]\nMove=30,40\nA=50\n";
  CastMemberImage* base = Start("cfg/animations/T/v.cfg", file, 0);
  EXPECT_EQ(10, base->GetX());
  EXPECT_EQ(20, base->GetY());
  EXPECT_EQ(120, base->GetAlpha()) << "a key of Init that is a define overwrites it first";

  CastMemberImage* v2 = Start("cfg/animations/T/v2.cfg", file, 2);
  EXPECT_EQ(30, v2->GetX()) << "Init2 gives the position";
  EXPECT_EQ(40, v2->GetY());
  EXPECT_EQ(120, v2->GetAlpha()) << "Defines is updated from Init, not from Init2";
  EXPECT_EQ(5, v2->GetPriority());
  EXPECT_EQ(5, v2->GetPrevPri()) << "the previous priority is recorded as the same value";
  EXPECT_EQ(7, v2->GetNumber());
  EXPECT_EQ(u"Base", v2->GetAnimationName());
  EXPECT_EQ(u"Base", v2->GetName());

  // Variant 3 has no section of its own: everything comes from Init.
  CastMemberImage* v3 = Start("cfg/animations/T/v3.cfg", file, 3);
  EXPECT_EQ(10, v3->GetX());
}

// No frame runs in this test. StartAnimation applies the initial section itself, so the getters
// give the script's values right after Start.
TEST_F(AnimationTest, InitialScaleMoveAndVisibility) {
  CastMemberImage* scaled = Start("cfg/animations/T/s.cfg", "[Init]\nScale=2\nScaleX=3\nMove=0,0\n");
  EXPECT_FLOAT_EQ(2.0f, scaled->GetScaleX()) << "Scale replaces ScaleX";
  EXPECT_FLOAT_EQ(2.0f, scaled->GetScaleY());

  CastMemberImage* rel = Start("cfg/animations/T/r.cfg", "[Init]\nMoveRel=10,10\n");
  EXPECT_EQ(-989, rel->GetX()) << "an absent Move stays -999 and the offset is added";
  EXPECT_EQ(-989, rel->GetY());

  CastMemberImage* hidden =
      Start("cfg/animations/T/h.cfg", "[Init]\nShow=0\nMove=5,5\nPauseable=0\nRotation=30\n");
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_FALSE(hidden->Pauseable());
  EXPECT_FLOAT_EQ(30.0f, hidden->GetRotation());
  EXPECT_EQ(cast.get(), hidden->GetCast()) << "a member without a cast joins the default cast";
  EXPECT_FALSE(hidden->HasAnimImage()) << "no Image and no ImageFile: a text member";
}

// Positions near the int range saturate instead of overflowing (the member's
// rectangle then holds them at its 16-bit edge).
TEST_F(AnimationTest, MovesNearTheIntRangeSaturate) {
  // The rows overflow at different places: the first while Init adds MoveRel to Move, the second
  // in a state, where 100 + 2147483647 no longer fits an int. The third and fourth glide to a far
  // target, absolute and relative. The last is an ordinary move that must arrive exactly at 30,40.
  struct Case {
    const char* script;
    int x, y;  // after the last frame
  } cases[] = {
      {"[Init]\nMove=2147483647,-2147483647\nMoveRel=2147483647,-2147483647\n", 32767, -32768},
      {"[Init]\nMove=100,100\n[State0]\nMoveRel=2147483647,-2147483648\n", 32767, -32768},
      {"[Init]\nMove=0,0\n[State0]\nMoveTo=2147483647,-2147483647\nMoveToTime=100\n", 32767,
       -32768},
      {"[Init]\nMove=-30000,0\n[State0]\nMoveToRel=2147483647,5\nMoveToTime=100\n", 32767, 5},
      {"[Init]\nMove=10,20\n[State0]\nMoveTo=30,40\nMoveToTime=100\n", 30, 40},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Without setting the clock back, now would already be 400 after the first case and RunTo(400)
    // would run no frame at all.
    now = 0;
    manager.curTime = 0;
    CastMemberImage* m = Start("cfg/animations/T/big" + std::to_string(n++) + ".cfg", c.script);
    RunTo(400);
    EXPECT_EQ(c.x, m->GetX()) << c.script;
    EXPECT_EQ(c.y, m->GetY()) << c.script;
  }
}

TEST_F(AnimationTest, ImageFileFramesAndFrameCommands) {
  WriteSheet("images/sheet.bmp", 4);
  // State0 runs in the frame at 10 ms, and each ChangeNextState=10 puts the next state one frame
  // later: State1 at 20, State2 at 30, State3 at 40 and State4 at 50. State4 has no
  // ChangeNextState, so State5 can only be reached through the cue of the cycle.
  CastMemberImage* m = Start("cfg/animations/T/f.cfg",
                             "[Init]\nImageFile=images/sheet.bmp\nImageFrames=4\nFrame=2\nMove=0,0\n"
                             "[State0]\nFrameSequence=3,1\nChangeNextState=10\n"
                             "[State1]\nNextSequenceFrame=1\nChangeNextState=10\n"
                             "[State2]\nNextSequenceFrame=1\nChangeNextState=10\n"
                             "[State3]\nFrameSequence=none\nFrame=1\nChangeNextState=10\n"
                             "[State4]\nCycle=0\nCycleStopFrame=99\nCycleTime=50\nCycleCue=1\n"
                             "[State5]\nCuePoint=5\n");
  ASSERT_TRUE(m->HasAnimImage());
  EXPECT_EQ(4, m->GetNumFrames());
  EXPECT_EQ(2, m->GetFrame()) << "Frame of Init";
  // The sheet is 8 pixels wide and ImageFrames=4 divides it, so the member is as wide as one
  // frame, 2 pixels.
  EXPECT_EQ(2, m->GetW());
  RunTo(10);
  EXPECT_EQ(u"3,1", m->GetFrameSequenceString());
  RunTo(20);
  EXPECT_EQ(1, m->GetFrame()) << "the sequence advanced to its second entry";
  RunTo(30);
  EXPECT_EQ(3, m->GetFrame()) << "past the last entry back to the first";
  RunTo(40);
  EXPECT_EQ(u"None", m->GetFrameSequenceString()) << "a text not starting with a digit clears";
  EXPECT_EQ(1, m->GetFrame());
  RunTo(200);
  EXPECT_EQ("p5", rec.Joined()) << "the cycle's end cue (12) advanced the script";
  // Started again: a sheet of its own anew, the one it held freed (a leak
  // fails the run under LeakSanitizer), and Init's frame shown again.
  m->StartAnimation(0, true);
  EXPECT_EQ(4, m->GetNumFrames());
  // The flag that holds back the start does not hold back Init, so Frame=2 applies again without a
  // frame being run.
  EXPECT_EQ(2, m->GetFrame());
}

// --- state order and requests ------------------------------------------------------------

TEST_F(AnimationTest, StateChainRequestsStackLoopsAndDone) {
  // State0 runs at 30 ms, State1 at 130, State3 at 180 and State4 at 190. PopChangeState then
  // takes 6, the last number pushed, and goes there. State6 runs State7 three times, and State8
  // follows the loop. The script has no State2 and no State5, so a wrong turn would leave a gap in
  // the recorded chain.
  CastMemberImage* m = Start("cfg/animations/T/chain.cfg",
                             "[Init]\nNumber=42\nStartDelay=30\n"
                             "[State0]\nCuePoint=0\nChangeNextState=100\n"
                             "[State1]\nCuePoint=1\nChangeState=3,50\n"
                             "[State3]\nCuePoint=3\nPushState=5,6\nChangeNextState=10\n"
                             "[State4]\nCuePoint=4\nPopChangeState=-1\n"
                             "[State6]\nCuePoint=6\nLoopState=7,1\nLoopCounter=3\nLoopTime=20\n"
                             "[State7]\nCuePoint=7\n"
                             "[State8]\nCuePoint=8\nDone=1\nChangeNextState=1\n");
  RunTo(20);
  EXPECT_EQ("", rec.Joined()) << "the first state waits for the start delay";
  RunTo(30);
  EXPECT_EQ("p0", rec.Joined());
  RunTo(120);
  EXPECT_EQ("p0", rec.Joined()) << "ChangeNextState=100 waits 100 ms";
  RunTo(130);
  EXPECT_EQ("p0 p1", rec.Joined());
  // The chain is over long before 1000 ms. The extra frames show that nothing more is reported
  // after the done cue.
  RunTo(1000);
  EXPECT_EQ("p0 p1 p3 p4 p6 p7 p7 p7 p8 cue13:42", rec.Joined());
  EXPECT_EQ(m, rec.lastMember);
  // An ASSERT, because the next line reads element 0 and must not do so on an empty stack.
  ASSERT_EQ(1u, m->GetStateStack().size()) << "PopChangeState took 6 and kept 5";
  EXPECT_EQ(5, m->GetStateStack()[0]);
  EXPECT_EQ(AnimStateDone, m->GetState()) << "Done wins over ChangeNextState in the same state";
  EXPECT_EQ(cast.get(), m->GetCast()) << "without RemoveOnDone the member stays";
}

TEST_F(AnimationTest, RequestsThatNeverRun) {
  // The second number of ChangeState is the delay. With a delay of 0 the state number changes to
  // 5, but the section [State5] is not run.
  CastMemberImage* zero = Start("cfg/animations/T/z.cfg",
                                "[State0]\nCuePoint=0\nChangeState=5,0\n[State5]\nCuePoint=5\n");
  // 1000 is the first inert state number, so this section is not run even though the script has it
  // and FirstState names it.
  CastMemberImage* high = Start("cfg/animations/T/k.cfg",
                                "[Init]\nFirstState=1000\n[State1000]\nCuePoint=1000\n");
  CastMemberImage* empty = Start("cfg/animations/T/e.cfg",
                                 "[State0]\nCuePoint=9\nPopChangeState=-1\n[State1]\nCuePoint=1\n");
  RunTo(500);
  EXPECT_EQ(5, zero->GetState()) << "the number is current at once";
  EXPECT_EQ(AnimStateFirstInert, high->GetState()) << "the data asked for it; it runs nothing";
  EXPECT_EQ(0, empty->GetState()) << "popping an empty stack requests nothing";
  EXPECT_EQ(-1, empty->PopState());
  // "p0" comes from the first member and "p9" from the third. The second member reports nothing,
  // and "p5", "p1000" and "p1" must all be absent.
  EXPECT_EQ("p0 p9", rec.Joined());
}

TEST_F(AnimationTest, DontStartAndNegativeFirstStateStillRunStateZero) {
  Start("cfg/animations/T/d.cfg", "[Init]\nFirstState=3\n[State0]\nCuePoint=0\n[State3]\nCuePoint=3\n",
        0, true);
  Start("cfg/animations/T/n.cfg", "[Init]\nFirstState=-1\n[State0]\nCuePoint=10\n");
  RunTo(10);
  // Both members report to the same recorder. Sorting removes the order in which they ran, which
  // this test does not care about.
  std::vector<std::string> got = rec.events;
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<std::string>{"p0", "p10"}), got)
      << "state 0 runs on the next frame, FirstState never";
}

TEST_F(AnimationTest, StopAnimationLocksUntilTheDoneStateRunsThenLeavesTheCast) {
  CastMemberImage* m = Start("cfg/animations/T/stop.cfg",
                             "[Init]\nRemoveOnDone=1\nNumber=3\n"
                             "[State0]\nCuePoint=0\nChangeNextState=50\n[State1]\nCuePoint=1\n");
  RunTo(10);
  // This only sets the done state and locks it. The cue and the removal follow when the next
  // frame, at 20 ms, runs that state.
  m->StopAnimation();
  m->ChangeState(1, 1);
  EXPECT_EQ(AnimStateDone, m->GetState()) << "later requests are ignored";
  RunTo(20);
  // The cue comes before the removal, so a listener hears the end while the member is still in its
  // cast. "p1" is missing because State1, due at 60 ms, was dropped by the stop.
  EXPECT_EQ("p0 cue13:3 removed", rec.Joined());
  EXPECT_EQ(nullptr, m->GetCast());
  m->ChangeState(1, 1);
  EXPECT_EQ(1, m->GetState()) << "running the done state unlocked the machine";
  // RemoveOnDone takes the member out of the cast without deleting it, so it now belongs to the
  // test and would leak without this line.
  delete m;
}

TEST_F(AnimationTest, DeleteOnDoneDeletesAtTheEndOfTheFrame) {
  // The returned pointer is not kept, because the member is deleted at the end of a frame inside
  // RunTo.
  Start("cfg/animations/T/del.cfg", "[Init]\nDeleteOnDone=1\n[State0]\nDone=1\n");
  RunTo(20);
  EXPECT_EQ("cue13:0 removed+deleted", rec.Joined());
  EXPECT_EQ(0u, cast->GetCastMembers().size());
}

TEST_F(AnimationTest, NewAndContinuedAnimationsBorrowTheirConfiguration) {
  WriteProgramFile("cfg/animations/T/a.cfg", "[Init]\nMove=1,1\n[State0]\nCuePoint=0\n");
  WriteProgramFile("cfg/animations/T/b.cfg",
                   "[Init]\nMove=2,2\nNumber=8\n[State0]\nCuePoint=20\n[State4]\nCuePoint=4\nDone=1\n");
  // Owned by the test and only lent to the member. It must live as long as the member uses it,
  // which is why the cast is reset at the end of the body, before this object goes out of scope.
  ConfigFile other(u"cfg/animations/T/b.cfg");
  CastMemberImage* m = new CastMemberImage(u"cfg/animations/T/a.cfg", nullptr, &rec, nullptr);
  m->StartAnimation(0, false);
  RunTo(10);
  AnimRecorder second;
  // Asks for State4 after 20 ms: called at 10, it is due at 30, within RunTo(40). From here on the
  // cues go to second, so rec gets nothing more until StartNewAnimation names it again.
  m->ContinueAnimation(&other, &second, 4, 20);
  EXPECT_EQ(1, m->GetX()) << "Init is not read again";
  RunTo(40);
  EXPECT_EQ("p0", rec.Joined());
  EXPECT_EQ("p4 cue13:0", second.Joined()) << "the number of the first Init stays";
  // Unlike ContinueAnimation, this reads the Init section of the new file, so the position and the
  // number change at once.
  m->StartNewAnimation(&other, &rec, 0);
  EXPECT_EQ(2, m->GetX());
  EXPECT_EQ(8, m->GetNumber());
  RunTo(50);
  EXPECT_EQ("p0 p20", rec.Joined());
  cast.reset();  // deletes the member, which must not delete the borrowed file
}

// --- defines -------------------------------------------------------------------------------

TEST_F(AnimationTest, StateDefinesApplyAtOnceAndAreNeverWrittenBack) {
  const std::string rel = "cfg/animations/T/def.cfg";
  // X is 10 while Init is read, giving 10,0. State0 sets X to 50 and its Move then gives 50,5.
  // State1 adds the same 50, which makes 100.
  CastMemberImage* m = Start(rel,
                             "[Defines]\nX=10\n"
                             "[Init]\nMove=<X>,0\n"
                             "[State0]\nX=50\nMove=<X>,5\nChangeNextState=10\n"
                             "[State1]\nMoveRel=<X>,0\n");
  EXPECT_EQ(10, m->GetX());
  const std::string twin = ReadUserFile(rel + "e");
  ASSERT_FALSE(twin.empty()) << "the enciphered twin is made on first reading";
  RunTo(10);
  EXPECT_EQ(50, m->GetX()) << "a later key of the same state reads the new value";
  EXPECT_EQ(5, m->GetY());
  RunTo(20);
  EXPECT_EQ(100, m->GetX()) << "later states read it too";
  // The member leaves the cast and the cycle is ended before the delete, so the cast does not keep
  // a pointer to a deleted member.
  m->SetCast(nullptr);
  cast->EndAnimationCycle();
  delete m;
  // Compared after the delete, so that a configuration saved while the member is destroyed would
  // be noticed too.
  EXPECT_EQ(twin, ReadUserFile(rel + "e")) << "the per-user twin is unchanged";
  EXPECT_FALSE(UserFileExists(rel));
  // A fresh start reads the shipped value again.
  CastMemberImage* again = new CastMemberImage(wstr::FromUtf8(rel), nullptr, nullptr, nullptr);
  again->StartAnimation(0, false);
  EXPECT_EQ(10, again->GetX());
}

// --- the commands, one row each -----------------------------------------------------------

// The rotation in whole degrees, for the table below.
std::string Degrees(CastMember* m) {
  // Rounds instead of cutting off, so that a float just below a whole number, such as 29.9999, is
  // read as 30 and not as 29.
  return std::to_string(static_cast<int>(std::lround(m->GetRotation())));
}

// Each command of a state with its companion keys, run through real frames
// (10 ms apart) on a member with a four-frame picture at (10, 20); the
// outcome is read after the frame at "until".
TEST_F(AnimationTest, StateCommandsTable) {
  WriteSheet("images/sheet.bmp", 4);
  WriteSheet("images/other.bmp", 2);
  WriteProgramFile("cfg/images.cfg", "[images]\nother=images/other.bmp,2,1\n");
  // The cache ends with this test body, earlier than the cast. Each row deletes its member inside
  // the loop, so a sheet taken from the cache is given back while the cache still exists.
  ImageResources cache(u"cfg/images.cfg", u"images", true);
  using Check = std::function<std::string(CastMemberImage*)>;
  const Check visible = [](CastMemberImage* m) { return std::to_string(m->IsVisible()); };
  // The stream prints 2 and 0.5 as short as they are, where std::to_string would give "2.000000"
  // and "0.500000".
  const Check scale = [](CastMemberImage* m) {
    std::ostringstream out;
    out << m->GetScaleX() << "," << m->GetScaleY();
    return out.str();
  };
  const Check place = [](CastMemberImage* m) {
    return std::to_string(m->GetX()) + "," + std::to_string(m->GetY());
  };
  // RotateTo and RotateToRel read back negated: a placed 45 plus 90 gives -135, and 90 plus 90
  // gives -180. Rotation and Rotate keep their sign, as the rows with 30 and 50 show.
  const Check degrees = [](CastMemberImage* m) { return Degrees(m); };
  struct Row {
    const char* what;
    // Appended directly after the common Init keys, so each line needs its own newline and no
    // section header may appear here.
    const char* init;   // keys added to [Init]
    const char* states; // the state sections
    // An absolute time, since the clock starts at 0 for each row. The frame at exactly this time
    // is still run.
    uint32_t until;
    Check check;
    const char* expected;
  };
  // State0 runs at 10 ms. A 200 ms move of 100 is therefore half done at 110: 10 + 50 = 60.
  // Rotate=10 steps in the frames from 20 to 60, five times, giving 50. With Rotate=7 and a delay
  // of 35 the stop falls due at 45 and runs at 50, after steps at 20, 30 and 40: 21 degrees. The
  // upright stop gets until 800, longer than a whole turn of about 520 ms at this speed.
  const Row rows[] = {
      {"Trace on", "", "[State0]\nTrace=1\n", 20,
       [](CastMemberImage* m) { return std::to_string(m->GetTrace()); }, "1"},
      {"Trace off", "Trace=1\n", "[State0]\nTrace=0\n", 20,
       [](CastMemberImage* m) { return std::to_string(m->GetTrace()); }, "0"},
      {"Break changes nothing else", "", "[State0]\nBreak=1\nAlpha=100\n", 20,
       [](CastMemberImage* m) { return std::to_string(m->GetAlpha()); }, "100"},
      {"Hide", "", "[State0]\nHide=1\n", 20, visible, "0"},
      {"Hide 0 does nothing", "", "[State0]\nHide=0\n", 20, visible, "1"},
      {"Show", "Show=0\n", "[State0]\nShow=1\n", 20, visible, "1"},
      {"Show 0 hides", "", "[State0]\nShow=0\n", 20, visible, "0"},
      {"Image", "", "[State0]\nImage=other\n", 20,
       [](CastMemberImage* m) {
         // The count of 1 shows that the member holds the shared sheet exactly once after changing
         // its picture.
         return wstr::ToUtf8(m->GetImageResourceKey()) + " " + std::to_string(m->GetNumFrames()) +
                " " + std::to_string(ImageResources::ReferenceCount(u"other"));
       },
       "other 2 1"},
      {"Priority", "", "[State0]\nPriority=7\n", 20,
       [](CastMemberImage* m) { return std::to_string(m->GetPriority()); }, "7"},
      {"MoveToRel ends at the offset", "", "[State0]\nMoveToRel=10,5\nMoveToTime=100\n", 300,
       place, "20,25"},
      {"MoveToRel takes MoveToTime", "", "[State0]\nMoveToRel=100,0\nMoveToTime=200\n", 110,
       place, "60,20"},
      {"MoveToRel needs both", "", "[State0]\nMoveToRel=100\nMoveToTime=100\n", 300, place,
       "10,20"},
      {"Alpha", "", "[State0]\nAlpha=100\n", 20,
       [](CastMemberImage* m) { return std::to_string(m->GetAlpha()); }, "100"},
      {"Scale for both axes", "", "[State0]\nScale=2\nScaleX=3\n", 20, scale, "2,2"},
      {"ScaleX keeps the current vertical scale", "ScaleY=0.5\n", "[State0]\nScaleX=3\n", 20,
       scale, "3,0.5"},
      {"ScaleY keeps the current horizontal scale", "ScaleX=2\n", "[State0]\nScaleY=4\n", 20,
       scale, "2,4"},
      {"ScaleToX keeps the current vertical scale", "ScaleY=0.5\n",
       "[State0]\nScaleToX=2\nScaleToTime=100\n", 300, scale, "2,0.5"},
      {"ScaleToY keeps the current horizontal scale", "ScaleX=3\n",
       "[State0]\nScaleToY=2\nScaleToTime=100\n", 300, scale, "3,2"},
      {"Rotation", "", "[State0]\nRotation=30\n", 20, degrees, "30"},
      {"Rotate steps every frame by default", "", "[State0]\nRotate=10\n", 60, degrees, "50"},
      {"Rotate waits RotateTime between steps", "", "[State0]\nRotate=10\nRotateTime=25\n", 60,
       degrees, "10"},
      {"RotateStop stops upright by default", "",
       "[State0]\nRotate=7\nChangeNextState=35\n[State1]\nRotateStop=1\n", 800,
       [](CastMemberImage* m) { return Degrees(m) + " " + std::to_string(m->IsRotating()); },
       "0 0"},
      {"RotateStop with RotateStopUpright 0 stops where it is", "",
       "[State0]\nRotate=7\nChangeNextState=35\n[State1]\nRotateStop=1\nRotateStopUpright=0\n",
       400, [](CastMemberImage* m) { return Degrees(m) + " " + std::to_string(m->IsRotating()); },
       "21 0"},
      {"RotateToRel counts from a placed rotation", "Rotation=45\n",
       "[State0]\nRotateToRel=90\nRotateToTime=50\n", 200, degrees, "-135"},
      {"RotateToRel after RotateTo goes on turning", "",
       "[State0]\nRotateTo=90\nRotateToTime=20\nChangeNextState=50\n"
       "[State1]\nRotateToRel=90\nRotateToTime=20\n",
       200, degrees, "-180"},
      {"RotateToRel during RotateTo counts from its target", "",
       "[State0]\nRotateTo=90\nRotateToTime=100\nChangeNextState=20\n"
       "[State1]\nRotateToRel=90\nRotateToTime=20\n",
       300, degrees, "-180"},
  };
  int n = 0;
  for (const Row& r : rows) {
    now = 0;
    manager.curTime = 0;
    const std::string script = std::string("[Init]\nImageFile=images/sheet.bmp\nImageFrames=4\n"
                                           "Move=10,20\n") +
                               r.init + r.states;
    CastMemberImage* m = Start("cfg/animations/T/cmd" + std::to_string(n++) + ".cfg", script);
    RunTo(r.until);
    EXPECT_EQ(r.expected, r.check(m)) << r.what;
    // The member is taken out before it is deleted, so its script does not run along with the next
    // row.
    cast->Remove(m, true);
    delete m;
  }
}

// "BlinkStop" ends a running blink: the member stays shown from then on.
TEST_F(AnimationTest, BlinkStopEndsTheBlinking) {
  // Runs the same script with and without BlinkStop. The second round shows that the blinking
  // would go on by itself, so that the first cannot pass just because it had already ended.
  for (bool stop : {true, false}) {
    now = 0;
    manager.curTime = 0;
    WriteSheet("images/sheet.bmp", 1);
    CastMemberImage* m = Start(std::string("cfg/animations/T/blink") + (stop ? "1" : "0") + ".cfg",
                               std::string("[Init]\nImageFile=images/sheet.bmp\nMove=0,0\n"
                                           "[State0]\nBlink=100\nBlinkTimeOn=20\n"
                                           "BlinkTimeOff=20\nChangeNextState=100\n"
                                           "[State1]\n") +
                                   (stop ? "BlinkStop=1\n" : "CuePoint=1\n"));
    RunTo(60);
    bool hidden = false;
    // One blink is 20 ms shown and 20 ms hidden, so four frames of 10 ms cover a full period and
    // must meet a hidden frame.
    for (int i = 0; i < 4 && !hidden; ++i) {
      RunTo(now + 10);
      hidden = !m->IsVisible();
    }
    ASSERT_TRUE(hidden) << "the blink runs before the stop";
    // State1 runs at 110 ms. Counting starts at 130, after the stop has taken effect, and covers
    // 200 ms, which is five blink periods.
    RunTo(130);
    int hiddenFrames = 0;
    for (int i = 0; i < 20; ++i) {
      RunTo(now + 10);
      if (!m->IsVisible()) ++hiddenFrames;
    }
    // Compares two truth values: with the stop there must be no hidden frame, and without it at
    // least one.
    EXPECT_EQ(stop, hiddenFrames == 0) << (stop ? "stopped" : "still blinking") << ": "
                                       << hiddenFrames << " hidden frames";
    cast->Remove(m, true);
    delete m;
  }
}

// --- cues ------------------------------------------------------------------------------------

TEST_F(AnimationTest, EachArmedCueAdvancesOneState) {
  // A cue is not tied to the state that armed it. The move and the fade both start at 10 ms. The
  // move ends at 110 and leads to State1, which starts nothing, and the fade ends at 310 and leads
  // on to State2. From there each state arms a single cue, so the chain goes on only when that
  // effect is finished.
  CastMemberImage* m = Start("cfg/animations/T/cues.cfg",
                             "[Init]\nMove=0,0\n"
                             "[State0]\nMoveTo=100,0\nMoveToTime=100\nMoveToCue=1\n"
                             "FadeTo=0\nFadeToTime=300\nFadeToCue=1\n"
                             "[State1]\nCuePoint=1\n"
                             "[State2]\nCuePoint=2\nScaleToX=2\nScaleToTime=100\nScaleToCue=1\n"
                             "[State3]\nCuePoint=3\nRotateTo=45\nRotateToTime=50\nRotateToCue=1\n"
                             "[State4]\nCuePoint=4\nRotateToRel=90\nRotateToTime=50\nRotateToCue=1\n"
                             "[State5]\nCuePoint=5\nBlink=2\nBlinkTimeOn=20\nBlinkTimeOff=20\n"
                             "BlinkCue=1\n"
                             "[State6]\nCuePoint=6\n");
  RunTo(150);
  EXPECT_EQ("p1", rec.Joined()) << "the move ended first";
  EXPECT_EQ(100, m->GetX());
  RunTo(320);
  EXPECT_EQ("p1 p2", rec.Joined()) << "the fade, arriving later, moved on once more";
  EXPECT_EQ(0, m->GetAlpha());
  m->SetAlpha(255);
  RunTo(450);
  EXPECT_EQ("p1 p2 p3", rec.Joined());
  EXPECT_FLOAT_EQ(2.0f, m->GetScaleX());
  EXPECT_FLOAT_EQ(1.0f, m->GetScaleY()) << "a missing axis keeps the current scale";
  RunTo(600);
  EXPECT_EQ("p1 p2 p3 p4 p5", rec.Joined());
  EXPECT_FLOAT_EQ(-135.0f, m->GetRotation())
      << "a relative turn counts from the earlier absolute one (stored negated)";
  RunTo(900);
  EXPECT_EQ("p1 p2 p3 p4 p5 p6", rec.Joined()) << "the blinking's end cue";
}

// --- sounds and music on the dummy audio driver ------------------------------------------

class AnimationSoundTest : public AnimationTest {
 protected:
  // The base class prepares SDL, the program folder and the cast first. The audio device must be
  // open and its channels allocated before sounds are loaded and played.
  void SetUp() override {
    AnimationTest::SetUp();
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_TRUE(Audio::Open(1024)) << SDL_GetError();
    Channel::Allocate(8);
    const std::string path = (program_ / "tone.ogg").string();
    soundgen::ToneSpec spec;
    // The scripts run on test time, but the tone plays in real time. Three seconds leave it
    // playing while a test looks at the channels, and the tests report its end by hand.
    spec.durationMs = 3000;
    ASSERT_TRUE(soundgen::WriteTone(path, spec));
    tone = wstr::FromUtf8(path);
    // Three objects for the same file, so that each name has a chunk of its own and a channel can
    // be matched to its sound. With false the chunk is loaded at once, with true it is left until
    // needed.
    sounds.emplace_back(new Sound(tone, false));
    sounds.emplace_back(new Sound(tone, false));
    sounds.emplace_back(new Sound(tone, false));
    // The table takes plain pointers, and ownership stays with sounds. "pop1" is the only name
    // beginning with "pop", so SoundPlayOneOf=pop has just one sound to choose from.
    Sound::RegisterSounds({{u"boom", sounds[0].get()}, {u"ding", sounds[1].get()},
                           {u"pop1", sounds[2].get()}});
  }
  void TearDown() override {
    cast.reset();  // members detach from the channels first
    // The tables are emptied before the sounds they point to are freed, and the sounds are freed
    // before the audio device is closed. The base class resets the cast again, which does nothing
    // on an empty pointer.
    ResetAudioTables();
    sounds.clear();
    Audio::Close();
    AnimationTest::TearDown();
  }
  // The first playing channel's number, or -1.
  static int Playing() {
    for (int i = 0; i < Channel::ChannelCount(); ++i)
      if (mixer::Playing(i)) return i;
    return -1;
  }
  WString tone;
  std::vector<std::unique_ptr<Sound>> sounds;
};

TEST_F(AnimationSoundTest, PendingSoundCueStateWinsOverALaterSoundCue) {
  // State0 runs at 10 ms, State1 at 20 and State2 at 30. At 20 "boom" starts on channel 0 and
  // makes 7 the pending state. At 30 "ding" starts on channel 1, and its SoundCue=1 has no effect
  // because a pending state is already set.
  CastMemberImage* m = Start("cfg/animations/T/snd.cfg",
                             "[Init]\nTrace=1\n"
                             "[State0]\nSoundPlay=b\nChangeNextState=10\n"
                             "[State1]\nSoundPlay=boom\nSoundCueState=7\nChangeNextState=10\n"
                             "[State2]\nSoundPlay=ding\nSoundCue=1\n"
                             "[State3]\nCuePoint=3\n"
                             "[State7]\nCuePoint=7\n");
  m->SetVerbose(true);
  RunTo(10);
  // Channel -1 asks for the number of all playing channels.
  EXPECT_EQ(0, mixer::Playing(-1)) << "a one-letter name plays nothing";
  RunTo(20);
  EXPECT_EQ(7, m->GetPendingSoundCueState());
  RunTo(30);
  ASSERT_EQ(2, mixer::Playing(-1));
  // The second sound carries no cue: its end does nothing.
  Channel::OnChannelFinished(1);
  // The finished channel is reported by hand in place of the mixer, and this call passes the end
  // on to the member. A state requested that way runs in the next frame.
  Channel::CheckSoundEndCues();
  RunTo(60);
  EXPECT_EQ("", rec.Joined());
  Channel::OnChannelFinished(0);
  Channel::CheckSoundEndCues();
  RunTo(70);
  EXPECT_EQ("p7", rec.Joined()) << "the first sound's end went to the pending state";
  // The pending state is used up by the cue, so a later sound can arm one of its own.
  EXPECT_EQ(CastMemberImage::kUnset, m->GetPendingSoundCueState());
}

TEST_F(AnimationSoundTest, SoundCueAndOneOfAdvanceToTheNextState) {
  Start("cfg/animations/T/one.cfg",
        "[State0]\nSoundPlayOneOf=pop\nSoundCue=1\nSoundLoops=0\n[State1]\nCuePoint=1\n"
        "SoundInit=ding\nSoundPlay=ding\nSoundCue=1\n[State2]\nCuePoint=2\n");
  RunTo(10);
  const int ch = Playing();
  // Stops the test if nothing plays, since -1 must not be passed on as a channel number.
  ASSERT_GE(ch, 0);
  Channel::OnChannelFinished(ch);
  Channel::CheckSoundEndCues();
  RunTo(20);
  EXPECT_EQ("p1", rec.Joined());
  const int ch2 = Playing();
  ASSERT_GE(ch2, 0);
  Channel::OnChannelFinished(ch2);
  Channel::CheckSoundEndCues();
  RunTo(30);
  EXPECT_EQ("p1 p2", rec.Joined());
}

TEST_F(AnimationSoundTest, MemberDeletedWhileItsSoundPlaysIsNotCued) {
  CastMemberImage* m = Start("cfg/animations/T/gone.cfg", "[State0]\nSoundPlay=boom\nSoundCue=1\n");
  RunTo(10);
  const int ch = Playing();
  ASSERT_GE(ch, 0);
  m->SetCast(nullptr);
  cast->EndAnimationCycle();
  delete m;
  Channel::OnChannelFinished(ch);
  Channel::CheckSoundEndCues();  // would reach freed memory without the detach
  SUCCEED();
}

// The repeats a state asks for ("SoundLoops", at least once) and the sound a
// state loads ahead ("SoundInit"), through the channel that plays it.
TEST_F(AnimationSoundTest, SoundLoopsAndSoundInit) {
  // Finds the channel by the chunk it plays and returns the repeats it was started with. -100
  // means the sound is not playing; -1 would be ambiguous, because the mixer uses it for endless
  // looping.
  auto loopsOf = [](Sound* sound) {
    for (int i = 0; i < Channel::ChannelCount(); ++i)
      if (mixer::Playing(i) && mixer::GetChunk(i) == sound->GetChunk())
        return Channel::GetChannel(i)->GetLoops();
    return -100;
  };
  struct Case {
    const char* keys;
    // Repeats after the first playing, one less than SoundLoops: 3 gives 2 and 2 gives 1. A
    // missing key or 0 still plays the sound once, which is 0 repeats.
    int loops;
  } cases[] = {{"SoundPlay=boom\n", 0},
               {"SoundPlay=boom\nSoundLoops=3\n", 2},
               {"SoundPlay=boom\nSoundLoops=0\n", 0},
               {"SoundPlayOneOf=pop\nSoundLoops=2\n", 1}};
  // The guard against starting a sound twice in quick succession reads these ticks and not the
  // test's now, so both clocks have to be moved in this test.
  ScopedFakeTicks clock;
  int n = 0;
  for (const Case& c : cases) {
    // Three cases play the same sound. An older channel still playing it would be found first and
    // give the repeats of the previous case.
    Channel::StopAll();
    clock.Advance(100);  // past the double-start guard
    Start("cfg/animations/T/loops" + std::to_string(n++) + ".cfg",
          std::string("[Init]\nMove=0,0\n[State0]\n") + c.keys);
    RunTo(now + 20);
    Sound* played = std::string(c.keys).find("pop") != std::string::npos ? sounds[2].get()
                                                                          : sounds[0].get();
    EXPECT_EQ(c.loops, loopsOf(played)) << c.keys;
  }
  // Created with delayed loading, so its chunk stays null until State0 asks for the sound with
  // SoundInit.
  auto* later = new Sound(tone, true);
  sounds.emplace_back(later);
  Sound::RegisterSounds({{u"later", later}});
  ASSERT_EQ(nullptr, later->GetChunk());
  Start("cfg/animations/T/init.cfg", "[Init]\nMove=0,0\n[State0]\nSoundInit=later\n");
  RunTo(now + 20);
  EXPECT_NE(nullptr, later->GetChunk()) << "loaded, not played";
  EXPECT_EQ(-100, loopsOf(later));
  Sound::UnRegisterSounds({{u"later", later}});
}

TEST_F(AnimationSoundTest, MusicStopAndFadeOut) {
  std::unique_ptr<Music> song(Music::LoadMusic(tone));
  ASSERT_TRUE(Music::Play(song.get(), 1));
  Start("cfg/animations/T/mus.cfg", "[State0]\nMusicFadeOut=1\nMusicFadeTime=500\n");
  RunTo(10);
  // The fade takes 500 ms of real playing time and the single test frame hardly any, so it must
  // still be going on here.
  EXPECT_TRUE(Music::IsFadingOut());
  Start("cfg/animations/T/mus2.cfg", "[State0]\nMusicStop=1\n");
  RunTo(20);
  // MusicStop ends the music even in the middle of a fade. It also means that song is no longer
  // playing when it is freed at the end of the test.
  EXPECT_FALSE(Music::IsPlaying());
}

// --- broadcasts ------------------------------------------------------------------------------

TEST_F(AnimationTest, BroadcastsReachTheSiblingsInOrder) {
  auto* sibling = new Hearer(cast.get());
  FakeCastManager otherManager;
  // Declared after its manager, so it is destroyed first and does not outlive the manager it
  // points to.
  Cast other(&otherManager, nullptr);
  auto* stranger = new Hearer(&other);
  CastMemberImage* m = Start("cfg/animations/T/b.cfg", "[State0]\nBroadcast=open|close\n");
  RunTo(10);
  EXPECT_EQ((std::vector<std::string>{"open", "close"}), sibling->heard);
  // at() throws if no broadcast has arrived, where operator[] would read past the end of an empty
  // vector.
  EXPECT_EQ(m, sibling->senders.at(0));
  EXPECT_TRUE(stranger->heard.empty()) << "another cast hears nothing";
}

// --- the demo game's animation files -----------------------------------------------------

// The text of a file of the demo folder in the source tree (named by the
// build: a compiler cache may hand the compiler relative source paths).
std::string DemoFile(const std::string& rel) {
  const std::filesystem::path root = std::filesystem::path(FW_SOURCE_DIR) / "data" / "demo";
  // Read as binary, so line endings reach the test as they are in the source tree. A file that
  // cannot be opened gives an empty string, which the caller has to check for.
  std::ifstream in(root / rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(AnimationTest, DemoAnimationsRunTheirChains) {
  const std::string sparkle = DemoFile("cfg/animations/Demo/sparkle.cfg");
  const std::string twinkle = DemoFile("cfg/animations/Demo/twinkle.cfg");
  ASSERT_FALSE(sparkle.empty());
  ASSERT_FALSE(twinkle.empty());
  WriteSheet("images/sparkle.bmp", 8);
  // Must be written before the cache below is created, because the cache reads its entries from
  // this file.
  WriteProgramFile("cfg/images.cfg", "[images]\nsparkle=images/sparkle.bmp,8,1\n");
  {
    // Lives in a block of its own and is declared first, so it is still there when the cast is
    // reset on the last line of the block.
    ImageResources images;
    CastMemberImage* drift = Start("cfg/animations/Demo/sparkle.cfg", sparkle);
    std::vector<CastMemberImage*> twinkles;
    for (int v = 0; v < 3; ++v) twinkles.push_back(Start("cfg/animations/Demo/twinkle.cfg", twinkle, v));
    EXPECT_EQ(8, drift->GetNumFrames());
    EXPECT_EQ(0, drift->GetAlpha());
    EXPECT_EQ(560, twinkles[1]->GetX()) << "variant 1 places the sparkle";
    EXPECT_EQ(4, twinkles[2]->GetFrame()) << "variant 2 starts on frame 4";
    EXPECT_FLOAT_EQ(0.6f, twinkles[2]->GetScaleX()) << "the rest comes from Init";

    // 1500 frames of 20 ms, long enough for the looping scripts to go round several times.
    RunTo(30000, 20);
    int rounds = 0;
    // The comparison adds 1 for each "p2" and 0 for other events.
    for (const std::string& e : rec.events) rounds += e == "p2";
    EXPECT_GE(rounds, 4) << "the drifting sparkle keeps going round: " << rec.Joined();
    EXPECT_EQ(255, drift->GetAlpha());
    for (CastMemberImage* t : twinkles) {
      // A script that pushed a state in each round without popping it would have a much deeper
      // stack after 30 seconds.
      EXPECT_LE(t->GetStateStack().size(), 1u) << "pushes and pops stay balanced";
    }
    cast.reset();  // the members unlock their sheets before the cache goes
  }
}

}  // namespace
