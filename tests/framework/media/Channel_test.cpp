// Tests of the mixer channel pool: end cues, growth to the limit, the null channel and the finished notification.
#include "framework/media/Channel.h"

#include <memory>

#include "AudioFixture.h"
#include "support/RealWork.h"

namespace {

// Drives the channel pool mostly without waiting for real playback: a 3000 ms sound loops on
// channels, and the tests call OnChannelFinished by hand where the mixer would. That notification
// just marks a channel, and the cue reaches its listener later, from CheckSoundEndCues or from a
// GetChannel call that reuses the channel. The fixture owns the one long sound and lends its raw
// pointer to the channels, so channels must stop before it is freed. The last test lets a short
// sound really end.
class ChannelTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // The base fixture has to run first, because decoding into a mixer chunk needs an open audio
    // device. Passing false loads the sound here, which the next check relies on.
    long_.reset(new Sound(MakeOgg("long.ogg", 3000), false));
    ASSERT_TRUE(long_->IsValid()) << Mix_GetError();
  }
  void TearDown() override {
    // The order matters: the mixer reads the sound's samples while a channel plays, so the
    // channels are halted before the sound is freed, and the sound is freed before the base
    // fixture takes the audio down.
    Channel::StopAll();
    long_.reset();
    AudioTest::TearDown();
  }
  // Starts the long sound, looping, on a free channel.
  Channel* StartLong(CueListener* listener = nullptr, int state = -1, int delay = 1) {
    Channel* c = Channel::GetChannel(-1);
    // With -1 repeats the sound does not run out during a test, so a channel ends just when the
    // test says so. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(c->Play(long_.get(), -1, -1, listener, u"long", state, delay));
    return c;
  }
  std::unique_ptr<Sound> long_;
};

TEST_F(ChannelTest, EndCueArrivesOnceAtTheNextCheckAfterTheNotification) {
  // A state of -1 asks for a text cue that carries the sound's name; other states come back as a
  // state cue with their delay. The {0, 0} row pins the border: state 0 is a real state, not
  // "none".
  struct Case {
    int state, delay;
    bool textCue;
  } cases[] = {{5, 300, false}, {-1, 1, true}, {0, 0, false}};
  for (const Case& c : cases) {
    RecordingListener listener;
    Channel* channel = StartLong(&listener, c.state, c.delay);
    Channel::CheckSoundEndCues();
    EXPECT_TRUE(listener.calls.empty()) << "still playing";

    // Stands in for the mixer's callback. The sound is in fact still looping, which is why the
    // round ends with Stop.
    Channel::OnChannelFinished(channel->GetChannelNum());
    EXPECT_TRUE(listener.calls.empty()) << "the notification itself delivers nothing";
    Channel::CheckSoundEndCues();
    ASSERT_EQ(1u, listener.calls.size()) << "state " << c.state;
    EXPECT_EQ(c.textCue, listener.calls[0].textCue);
    if (c.textCue) {
      EXPECT_EQ(Channel::kSoundFinishedCue, listener.calls[0].type);
      EXPECT_EQ(u"long", listener.calls[0].text);
    } else {
      EXPECT_EQ(c.state, listener.calls[0].state);
      EXPECT_EQ(c.delay, listener.calls[0].delay);
    }
    Channel::CheckSoundEndCues();
    EXPECT_EQ(1u, listener.calls.size()) << "the cue is gone afterwards";
    EXPECT_FALSE(channel->HasCue());
    channel->Stop();
  }
}

TEST_F(ChannelTest, DetachStopAndStopAllTreatPendingCuesDifferently) {
  RecordingListener detached, stopped, halted, other;
  Channel* a = StartLong(&detached);
  Channel* b = StartLong(&stopped);
  Channel* c = StartLong(&halted);
  Channel* d = StartLong(&other);
  // Four channels take four roads: a loses its listener, b is stopped directly, c and d play on
  // until StopAll. After the first check no listener has heard anything, for a has no cue left, b
  // dropped its own and c has not finished.
  Channel::DetachCueListener(&detached);
  EXPECT_FALSE(a->HasCue());
  EXPECT_TRUE(d->HasCue()) << "only the named listener is detached";
  b->Stop();
  Channel::OnChannelFinished(a->GetChannelNum());
  Channel::CheckSoundEndCues();
  EXPECT_TRUE(detached.calls.empty());
  EXPECT_TRUE(stopped.calls.empty()) << "Stop drops the cue";
  EXPECT_TRUE(halted.calls.empty());

  // Unlike Stop on one channel, StopAll leaves the cues in place, so the following check delivers
  // one to each of the two remaining listeners.
  Channel::StopAll();  // halts through the mixer; the finished notifications mark them
  EXPECT_TRUE(Channel::AllStopped());
  Channel::CheckSoundEndCues();
  EXPECT_EQ(1u, halted.calls.size()) << "a halted sound's cue still arrives";
  EXPECT_EQ(1u, other.calls.size());
  (void)c;
}

// Free channels are handed out from number 0 upwards, and the pool grows when none is free. The
// 17th sound therefore gets number 16 and raises the count from 16 to 17.
TEST_F(ChannelTest, ListGrowsOneAtATimeUpToFiftyThenTheNullChannel) {
  ASSERT_EQ(16, Channel::ChannelCount());
  for (int i = 0; i < 16; ++i) {
    Channel* c = StartLong();
    EXPECT_EQ(i, c->GetChannelNum());
  }
  Channel* seventeenth = StartLong();
  EXPECT_EQ(16, seventeenth->GetChannelNum());
  EXPECT_EQ(17, Channel::ChannelCount());
  // Ends once channel 49 exists and is also marked playing, so the pool is full of busy channels
  // and not just allocated. Growing by one from 17 takes 33 rounds.
  while (Channel::ChannelCount() < Channel::kMaxChannels || !Channel::GetChannel(Channel::kMaxChannels - 1)->IsMarkedPlaying()) {
    Channel* c = Channel::GetChannel(-1);
    ASSERT_NE(-1, c->GetChannelNum());
    ASSERT_TRUE(c->Play(long_.get(), -1, -1, nullptr, u"long"));
  }
  EXPECT_EQ(50, Channel::ChannelCount());
  // A full pool answers with the shared null channel, numbered -1, instead of a null pointer, so
  // callers can use the result without a check.
  Channel* none = Channel::GetChannel(-1);
  EXPECT_EQ(-1, none->GetChannelNum());
  EXPECT_EQ(Channel::NullChannel(), none);
  EXPECT_EQ(50, Channel::ChannelCount()) << "never beyond 50";

  Sound::Group group{{u"long", long_.get()}};
  Sound::RegisterSounds(group);
  EXPECT_EQ(-1, Sound::Play(u"long", 0, nullptr)) << "a named sound is refused with 50 busy";

  // Invalid numbers give the null channel too.
  EXPECT_EQ(-1, Channel::GetChannel(50)->GetChannelNum());
  EXPECT_EQ(-1, Channel::GetChannel(-7)->GetChannelNum());
  EXPECT_EQ(7, Channel::GetChannel(7)->GetChannelNum());

  EXPECT_EQ(Channel::kMaxChannels, Channel::Allocate(80)) << "clamped to the limit";
  // Shrinking works even while the channels above the new size are busy.
  EXPECT_EQ(8, Channel::Allocate(8));
  EXPECT_EQ(8, Channel::ChannelCount());
}

TEST_F(ChannelTest, AFinishedChannelIsReusedAfterItsCueIsDelivered) {
  RecordingListener first;
  Channel* a = StartLong(&first, 9, 20);
  Channel* b = StartLong();
  Channel::OnChannelFinished(a->GetChannelNum());
  // No CheckSoundEndCues runs in this test: GetChannel itself must deliver the old cue before
  // handing the channel out, or the next Play would overwrite it.
  Channel* next = Channel::GetChannel(-1);
  EXPECT_EQ(a, next) << "the first free channel is taken again";
  ASSERT_EQ(1u, first.calls.size()) << "its pending cue went out first";
  EXPECT_EQ(9, first.calls[0].state);
  EXPECT_FALSE(next->HasCue());
  (void)b;
}

// A listener that starts a new sound from inside its cue, on the channel just freed.
class ReplayingListener : public CueListener {
 public:
  explicit ReplayingListener(Sound* sound) : sound_(sound) {}
  void Cue(CastMember*, int, WString) override {
    // Counted before the replay, so a cue that arrives for the second sound finds 2 here and does
    // not start a third.
    ++cues;
    if (cues == 1) Channel::GetChannel(-1)->Play(sound_, -1, -1, this, u"again");
  }
  int cues = 0;
  Sound* sound_;
};

TEST_F(ChannelTest, ACueHandlerThatPlaysAgainKeepsItsNewCue) {
  ReplayingListener listener(long_.get());
  Channel* a = StartLong(&listener);
  Channel::OnChannelFinished(a->GetChannelNum());
  // The handler puts a new cue on the very channel being checked. Clearing the channel's cue after
  // the handler returns would lose it, and delivering it in the same pass would make the count 2.
  Channel::CheckSoundEndCues();
  EXPECT_EQ(1, listener.cues);
  EXPECT_TRUE(a->HasCue()) << "the replay's cue is pending on the reused channel";
  EXPECT_TRUE(a->IsMarkedPlaying());
  Channel::DetachCueListener(nullptr);
}

TEST_F(ChannelTest, PausedChannelsStopInsteadOfFadingAndARefusedPlayStillCues) {
  Channel* a = StartLong();
  Channel* b = StartLong();
  a->Pause();
  EXPECT_TRUE(a->IsMarkedPaused());
  Channel::FadeOutChannel(a->GetChannelNum(), 500);
  // IsMarkedPlaying is the pool's own mark and IsPlaying asks about the playback; both must drop
  // together here.
  EXPECT_FALSE(a->IsMarkedPlaying());
  EXPECT_FALSE(a->IsPlaying()) << "stopped at once";
  Channel::FadeOutChannel(b->GetChannelNum(), 500);
  EXPECT_TRUE(b->IsFadingOut());

  Sound missing(u"no/such/file.ogg", true);
  RecordingListener listener;
  Channel* c = Channel::GetChannel(-1);
  // The file does not exist, so Play returns false, yet the listener still gets its cue at the
  // next check. Code that waits for the end of a sound is thus not left waiting.
  EXPECT_FALSE(c->Play(&missing, 0, -1, &listener, u"missing"));
  Channel::CheckSoundEndCues();
  EXPECT_EQ(1u, listener.calls.size());
  Channel::OnChannelFinished(999);  // a number no channel has: nothing happens
  Channel::OnChannelFinished(-1);
}

// The pool's own operations on every channel: pausing and resuming all
// keeps their cues, fading all stops the paused ones and fades the others,
// stopping one channel drops its cue; a channel pans and expires through
// the mixer, which refuses a number it has not allocated.
TEST_F(ChannelTest, ThePoolPausesResumesFadesAndStopsEveryChannel) {
  RecordingListener listener;
  Channel* a = StartLong(&listener);
  Channel* b = StartLong(&listener);
  Channel* c = StartLong(&listener);
  Channel::PauseAll();
  EXPECT_TRUE(a->IsPaused() && b->IsPaused() && c->IsPaused());
  Channel::ResumeAll();
  EXPECT_FALSE(a->IsPaused() || b->IsPaused() || c->IsPaused());
  EXPECT_TRUE(a->IsPlaying() && b->IsPlaying() && c->IsPlaying());
  EXPECT_TRUE(a->HasCue() && b->HasCue() && c->HasCue()) << "the cues stay";

  // Paused just before the fade, so that one FadeAll call meets both kinds of channel.
  b->Pause();
  Channel::FadeAll(400);
  EXPECT_TRUE(a->IsFadingOut());
  EXPECT_FALSE(b->IsPlaying()) << "a paused channel cannot fade: it stops";
  EXPECT_TRUE(c->IsFadingOut());

  Channel::StopChannel(c->GetChannelNum());
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_FALSE(c->HasCue()) << "a stopped channel sends no end cue";
  Channel::StopChannel(-1);  // no channel: nothing happens
  EXPECT_TRUE(a->IsPlaying());

  EXPECT_TRUE(a->Pan(255, 0));
  EXPECT_TRUE(a->Expire(10000));
  // Built outside the pool with number 55, past the 50 the mixer can have been given.
  Channel beyond(Channel::kMaxChannels + 5);
  EXPECT_FALSE(beyond.Pan(128, 128)) << "the mixer has no such channel";
  EXPECT_FALSE(beyond.Expire(10));

  // Each play keeps the repeats it asked for.
  Channel* d = Channel::GetChannel(-1);
  ASSERT_TRUE(d->Play(long_.get(), 2, -1, nullptr, u"long"));
  EXPECT_EQ(2, d->GetLoops());
  // FadeIn on the same channel replaces the stored 2 with its own -1.
  ASSERT_TRUE(d->FadeIn(long_.get(), 100, -1, -1, nullptr, u"long"));
  EXPECT_EQ(-1, d->GetLoops());
}

// The one slow test: a real short sound ends through SDL_mixer's own notification.
TEST_F(ChannelTest, SmokeARealShortSoundEndsWithItsCue) {
  Sound blip(MakeOgg("blip.ogg", 40), false);
  ASSERT_TRUE(blip.IsValid());
  RecordingListener listener;
  Channel* c = Channel::GetChannel(-1);
  ASSERT_TRUE(c->Play(&blip, 0, -1, &listener, u"blip"));
  // SDL_mixer reports the end from its audio thread and that only marks the channel, so the step
  // has to keep calling CheckSoundEndCues for the cue to arrive here.
  realwork::StepUntil([&] { return !listener.calls.empty(); }, [] {
    SDL_Delay(10);
    Channel::CheckSoundEndCues();
  });
  ASSERT_EQ(1u, listener.calls.size()) << "no end cue in " << realwork::kLimitMs << " ms";
  EXPECT_EQ(u"blip", listener.calls[0].text);
}

}  // namespace
