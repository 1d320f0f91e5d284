// Tests of sound effects by name: groups, family picks, the double-start guard and the prevent flag.
#include "framework/media/Sound.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "framework/core/Rand15.h"
#include "framework/core/TickSource.h"
#include "framework/media/Mixer.h"
#include "support/ErrorLines.h"

namespace {

// Gives the tests one short sound file and as many delayed sounds of it as they ask for. Tests
// register these under names of their choice, so a family such as hit1 to hit3 needs no files of
// its own.
class SoundTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    file_ = MakeOgg("tone.ogg", 2000);
  }
  // A delayed sound of the shared file, owned by the fixture.
  Sound* Make() {
    // The vector holds pointers, so the sounds stay where they are when it grows, and an address
    // handed out earlier remains good until TearDown.
    owned_.emplace_back(new Sound(file_, true));
    return owned_.back().get();
  }
  // The order matters: channels stop first, and the sounds are freed last, so they outlive both
  // the channels playing them and the base class's cleanup.
  void TearDown() override {
    Channel::StopAll();
    AudioTest::TearDown();
    owned_.clear();
  }
  WString file_;
  std::vector<std::unique_ptr<Sound>> owned_;
};

TEST_F(SoundTest, LoadingVolumesAndMemberPlay) {
  Sound now(file_, false);
  EXPECT_TRUE(now.IsValid());
  EXPECT_EQ(128, now.GetVolume());
  now.SetVolume(40);
  EXPECT_EQ(40, now.GetVolume());
  now.SetMyVolume(90);
  // The chunk still reports 40, not the 90 just given.
  EXPECT_EQ(40, now.GetVolume()) << "SetMyVolume leaves the chunk alone";

  Sound delayed(file_, true);
  EXPECT_FALSE(delayed.IsValid());
  EXPECT_EQ(0, delayed.GetVolume());
  // Nothing is loaded yet and GetVolume answers 0, but the value is remembered and takes effect
  // when Init loads the chunk.
  delayed.SetVolume(70);
  EXPECT_TRUE(delayed.Init());
  EXPECT_EQ(70, delayed.GetVolume()) << "the own volume is applied on loading";
  EXPECT_GE(delayed.Play(0, nullptr), 0);

  Sound missing(u"nowhere/x.ogg", false);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(-1, missing.Play(0, nullptr));
}

TEST_F(SoundTest, PlayByNameReportsMinusOneWhenNothingStarts) {
  ScopedFakeTicks clock;
  Sound::RegisterSounds({{u"beep", Make()}});
  EXPECT_EQ(-1, Sound::Play(u"nothing", nullptr)) << "not found";
  const int first = Sound::Play(u"beep", nullptr);
  EXPECT_EQ(0, first) << "channel 0 is a valid channel";
  // A volume of -1 asks the mixer for the current value without setting it.
  EXPECT_EQ(Sound::kMaxVolume, mixer::Volume(first, -1));
}

// Starts at 0 ms and tries again at 5, 9 and 15. The last try comes only 6 ms after the refused
// one at 9, so it shows that the time runs from the last real start and that refusals do not
// extend it.
TEST_F(SoundTest, TheSameNameStartsOnceWithinTenMilliseconds) {
  ScopedFakeTicks clock;
  Sound::RegisterSounds({{u"beep", Make()}, {u"boop", Make()}});
  ASSERT_GE(Sound::Play(u"beep", nullptr), 0);
  clock.Advance(5);
  EXPECT_EQ(-1, Sound::Play(u"beep", nullptr)) << "5 ms later: refused";
  EXPECT_GE(Sound::Play(u"boop", nullptr), 0) << "another name is not held up";
  clock.Advance(4);
  EXPECT_EQ(-1, Sound::Play(u"beep", nullptr)) << "9 ms after the first";
  clock.Advance(6);
  EXPECT_GE(Sound::Play(u"beep", nullptr), 0) << "15 ms after the first";
  int busy = 0;
  for (int i = 0; i < Channel::ChannelCount(); ++i) busy += Channel::GetChannel(i)->IsMarkedPlaying();
  // Two beeps and one boop: a refused play must not occupy a channel.
  EXPECT_EQ(3, busy);
}

TEST_F(SoundTest, RandomPicksNeverRepeatUnlessAllowed) {
  Sound::RegisterSounds({{u"hit1", Make()}, {u"hit2", Make()}, {u"hit3", Make()}, {u"other", Make()}});
  // A fixed seed makes the draws the same on every run, so a failure can be repeated.
  rand15::Seed(7);
  WString last;
  std::set<WString> seen;
  for (int i = 0; i < 200; ++i) {
    // The flags after the name ask for order, for repeats (in order: a restart) and for member 1
    // as the first pick. The family is the name followed by a number, so "other" must never turn
    // up; the set of exactly three names checks that.
    const WString pick = Sound::GetOneOf(u"hit", false, false, true);
    ASSERT_NE(last, pick) << "draw " << i;
    seen.insert(pick);
    last = pick;
  }
  EXPECT_EQ(3u, seen.size());
  int repeats = 0;
  last.clear();
  for (int i = 0; i < 200; ++i) {
    const WString pick = Sound::GetOneOf(u"hit", false, true, true);
    repeats += pick == last;
    last = pick;
  }
  EXPECT_GT(repeats, 0) << "with repeat allowed the same member comes twice in a row";
  EXPECT_EQ(u"", Sound::GetOneOf(u"miss", false, false, true));
}

TEST_F(SoundTest, InOrderWalksRestartsAndStartsAtFirstOrAtRandom) {
  Sound::RegisterSounds({{u"step1", Make()}, {u"step2", Make()}, {u"step3", Make()}});
  const WString walk[] = {u"step1", u"step2", u"step3", u"step1", u"step2"};
  for (const WString& expected : walk) EXPECT_EQ(expected, Sound::GetOneOf(u"step", true, false, true));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(u"step1", Sound::GetOneOf(u"step", true, true, false));
  // The restarts above left step1 as the last pick, so walking on gives step2 and not the member
  // that was due before them.
  EXPECT_EQ(u"step2", Sound::GetOneOf(u"step", true, false, false)) << "continues after a restart";

  // A first call without a last pick: member 1, or a random member.
  std::set<WString> firsts;
  for (uint32_t seed = 0; seed < 30; ++seed) {
    // Forgets the last pick but not the registered sounds, so each round is a first call again.
    // With the last flag false the start is random, and 30 seeds must give more than one opening
    // member.
    Sound::DeleteGlobals();
    rand15::Seed(seed * 40503u);
    firsts.insert(Sound::GetOneOf(u"step", true, false, false));
  }
  EXPECT_GT(firsts.size(), 1u);
  Sound::DeleteGlobals();
  EXPECT_EQ(u"step1", Sound::GetOneOf(u"step", true, false, true));
}

TEST_F(SoundTest, FamiliesOfOneAndFamiliesInLaterGroups) {
  Sound::Group early{{u"solo1", Make()}, {u"bird", Make()}};
  Sound::Group late{{u"bird2", Make()}, {u"bird7", Make()}};
  Sound::RegisterSounds(early);
  Sound::RegisterSounds(late);
  for (int i = 0; i < 5; ++i) {
    // With one member the rule against repeats has to give way, or the second pick would find
    // nothing.
    EXPECT_EQ(u"solo1", Sound::GetOneOf(u"solo", false, false, false));
    EXPECT_EQ(u"solo1", Sound::GetOneOf(u"solo", true, false, false));
  }
  std::set<WString> birds;
  for (int i = 0; i < 20; ++i) birds.insert(Sound::GetOneOf(u"bird", false, true, true));
  // The first group holds a plain "bird", which has no number and so is no member. The search must
  // go on to the later group instead of stopping there.
  EXPECT_EQ((std::set<WString>{u"bird2", u"bird7"}), birds) << "members only in the later group";

  EXPECT_GE(Sound::PlayOneOf(u"bird"), 0);
  EXPECT_GE(Sound::PlayInOrder(u"bird"), 0);
  EXPECT_EQ(-1, Sound::PlayOneOf(u"nobird"));

  Sound::UnRegisterSounds(early);
  EXPECT_EQ(nullptr, Sound::GetSound(u"solo1"));
  EXPECT_NE(nullptr, Sound::GetSound(u"bird7"));
  // A group is removed only when it equals a registered one. This one shares a name and a sound
  // with the later group but lacks bird7, so nothing goes.
  Sound::UnRegisterSounds(Sound::Group{{u"bird2", late[u"bird2"]}});  // not equal to any group
  EXPECT_NE(nullptr, Sound::GetSound(u"bird2"));
}

TEST_F(SoundTest, FamilyNameIsTheCueNameOfAPick) {
  Sound::RegisterSounds({{u"ding1", Make()}});
  RecordingListener listener;
  const int ch = Sound::PlayOneOf(u"ding", &listener);
  ASSERT_GE(ch, 0);
  // Called by hand in place of the mixer's callback. It only marks the end; the listener hears of
  // it in CheckSoundEndCues, so both calls are needed, in this order. The cue carries the family
  // name asked for, not the member ding1.
  Channel::OnChannelFinished(ch);
  Channel::CheckSoundEndCues();
  ASSERT_EQ(1u, listener.calls.size());
  EXPECT_EQ(u"ding", listener.calls[0].text);
}

TEST_F(SoundTest, PreventFlagRefusesEveryPlayUntilResume) {
  ScopedFakeTicks clock;
  Sound::RegisterSounds({{u"a", Make()}, {u"f1", Make()}});
  Sound::Pause();
  EXPECT_FALSE(Sound::PreventNewSoundsFromPlaying()) << "the option is off by default";
  EXPECT_GE(Sound::Play(u"a", nullptr), 0);
  Sound::Resume();

  Sound::UsePreventNewSoundsFromPlaying(true);
  Sound::Pause();
  EXPECT_TRUE(Sound::PreventNewSoundsFromPlaying());
  // Moves past the ten-millisecond guard, so the refusal that follows can come only from the
  // prevent flag.
  clock.Advance(20);
  EXPECT_EQ(-1, Sound::Play(u"a", nullptr));
  EXPECT_EQ(-1, Sound::PlayOneOf(u"f"));
  EXPECT_EQ(-1, Sound::PlayInOrder(u"f"));
  EXPECT_EQ(-1, Sound::FadeIn(u"a", 100));
  // A fresh sound played directly, not by name, is refused as well.
  EXPECT_EQ(-1, Make()->Play(0, nullptr));
  Sound::Resume();
  EXPECT_GE(Sound::FadeIn(u"a", 100), 0);
}

// A delayed family loads as a whole when asked: every member of the first
// group that holds one, none of a later group, nothing for an unknown name.
TEST_F(SoundTest, InitGroupLoadsTheWholeFamilyOfTheFirstGroupHoldingIt) {
  Sound* one = Make();
  Sound* two = Make();
  Sound* later = Make();
  Sound* other = Make();
  Sound::RegisterSounds({{u"step1", one}, {u"step2", two}, {u"bell", other}});
  Sound::RegisterSounds({{u"step3", later}});
  ASSERT_EQ(nullptr, one->GetChunk()) << "delayed";
  Sound::InitGroup(u"step");
  EXPECT_NE(nullptr, one->GetChunk());
  EXPECT_NE(nullptr, two->GetChunk());
  EXPECT_EQ(nullptr, later->GetChunk()) << "the family is the first group's";
  EXPECT_EQ(nullptr, other->GetChunk()) << "not of the family";
  // An unknown family is simply passed over.
  Sound::InitGroup(u"nothing");
  Sound::Init(u"bell");
  EXPECT_NE(nullptr, other->GetChunk()) << "one sound by its name";
}

// A sound whose file cannot be loaded says so once, naming the file and
// SDL_mixer's reason, however often it is tried again; it plays nothing
// and nothing else fails. A second sound of the file is a second load.
TEST_F(SoundTest, AFileThatCannotBeLoadedSaysWhyOnceAndStaysSilent) {
  // Collects the error lines from here on. Taking them empties the collection, so each check sees
  // only what was said since the one before.
  ErrorLines errors;
  for (const BrokenCase& c : kBrokenCases) {
    for (const bool delayed : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (delayed ? ", delayed" : ", at once"));
      const WString file = MakeBroken(std::string(c.name) + ".ogg", c.kind);
      {
        Sound sound(file, delayed);
        // A sound made at once has already failed in its constructor, a delayed one fails here for
        // the first time. Both must end with a single line after all the tries below.
        EXPECT_FALSE(sound.Init());
        EXPECT_EQ(-1, sound.Play(0, nullptr));
        Sound::RegisterSounds({{u"broken", &sound}});
        Sound::Play(u"broken", nullptr);
        Sound::PlayOneOf(u"broken");
        EXPECT_FALSE(sound.IsValid());
        // The registry holds a bare pointer to a local sound, so the name has to go before the
        // block ends and the sound with it.
        Sound::UnRegisterSounds({{u"broken", &sound}});
        const std::vector<std::string> lines = errors.TakeTexts();
        ASSERT_EQ(1u, lines.size()) << ErrorLines::Join(lines);
        EXPECT_TRUE(IsSilentLine(lines[0], file, "sound")) << lines[0];
        if (c.kind == Broken::kMissing) {
          EXPECT_NE(std::string::npos, lines[0].find("(there is no such file)")) << lines[0];
        }
      }
      // The line is kept back per sound, not per file: a new object for the same file reports
      // again.
      Sound again(file, false);
      EXPECT_EQ(1u, errors.Take().size()) << "a second load says it again";
    }
  }
  // With the device closed every load fails: that has its own line.
  Audio::Close();
  Sound closed(MakeBroken("closed.ogg", Broken::kEmpty), false);
  EXPECT_EQ(-1, closed.Play(0, nullptr));
  EXPECT_EQ(ErrorLines::Join({}), ErrorLines::Join(errors.Take()));
}

// A channel's volume goes back to the system volume.
TEST_F(SoundTest, ResetVolumeGivesTheChannelTheSystemVolume) {
  Sound::SetSystemVolume(40);
  // Set directly at the mixer to a value unlike the system volume, so the reset has something to
  // undo.
  mixer::Volume(3, 100);
  Sound::ResetVolume(3);
  EXPECT_EQ(40, mixer::Volume(3, -1));
  Sound::SetSystemVolume(90);
  Sound::ResetVolume(-1);
  EXPECT_EQ(90, mixer::Volume(0, -1)) << "-1: every channel";
  EXPECT_EQ(90, mixer::Volume(15, -1));
  // The system volume is static and would otherwise stay at 90 for later tests.
  Sound::SetSystemVolume(Sound::kMaxVolume);
}

}  // namespace
