// Mixer channels: plays with end cues, the growing channel list and the finished notification.
#include "framework/media/Channel.h"

#include <algorithm>
#include <atomic>

#include "framework/media/CueListener.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"

namespace {

// The playing and paused flags of each channel number. The table never moves
// or goes away, so the mixer's thread may store into it while the main thread
// grows or shrinks the channel list.
struct ChannelFlags {
  std::atomic<bool> playing{false};
  std::atomic<bool> paused{false};
};
ChannelFlags g_flags[Channel::kMaxChannels];
// Shared by the null channel, numbered -1, and by any number outside 0 to 49, so their marks never
// touch the flags of a real channel.
ChannelFlags g_nullFlags;

ChannelFlags& FlagsOf(int number) {
  return (number >= 0 && number < Channel::kMaxChannels) ? g_flags[number] : g_nullFlags;
}

// Optional trace lines of the class, written through a temporary object and
// only while the verbose switch is on.
template <typename... A>
void Trace(LogLevel level, const char16_t* fmt, const A&... args) {
  // The switch is tested before the temporary Debug object is built, so a silent run pays for no
  // object and no formatting.
  if (!Debug::GetUseDebugVar()) return;
  Debug d(u"Channel");
  d.DebugVar2(level, fmt, args...);
}

}  // namespace

Channel::Table& Channel::Channels() {
  // Held by pointer and not deleted, so no destructor runs at exit. DeleteGlobals empties the
  // table but leaves it in place, and later calls still get a valid one.
  static Table* table = new Table();  // lives for the process
  return *table;
}

Channel::Channel(int number) : Debug(u"Channel"), number_(number) {
  // The flags outlive the channel objects. Without this reset, a channel made again under the same
  // number after the list shrank would inherit the marks of its predecessor.
  SetPlaying(false);
  SetPaused(false);
}

Channel::~Channel() = default;

void Channel::SetPlaying(bool on) { FlagsOf(number_).playing.store(on); }
void Channel::SetPaused(bool on) { FlagsOf(number_).paused.store(on); }
bool Channel::IsMarkedPlaying() const { return FlagsOf(number_).playing.load(); }
bool Channel::IsMarkedPaused() const { return FlagsOf(number_).paused.load(); }

bool Channel::Play(Sound* sound, int loops, int ticks, CueListener* listener,
                   const WString& cueName, int cueState, int cueDelay) {
  if (GetVerbose()) DebugVar2(LogDetail, u"Channel::Play()");
  // The -1 tells Start to play without a fade.
  return Start(sound, -1, loops, ticks, listener, cueName, cueState, cueDelay);
}

bool Channel::FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener,
                     const WString& cueName, int cueState, int cueDelay) {
  if (GetVerbose()) DebugVar2(LogDetail, u"Channel::FadeIn()");
  // Clamped because a negative time means "no fade" to Start: -20 becomes 0 and still takes the
  // fade-in call.
  return Start(sound, std::max(ms, 0), loops, ticks, listener, cueName, cueState, cueDelay);
}

bool Channel::Start(Sound* sound, int fadeMs, int loops, int ticks, CueListener* listener,
                    const WString& cueName, int cueState, int cueDelay) {
  if (cueListener_ && GetVerbose())
    DebugVar2(LogError,
              u"Channel %d: the cue of the sound played before is dropped for the new one",
              number_);
  // The new cue replaces the old one before the mixer is asked, and the old one is not delivered.
  // A caller who wants a pending cue delivered first takes the channel through GetChannel(-1).
  cueListener_ = listener;
  cueName_ = cueName;
  cueState_ = cueState;
  cueDelay_ = cueDelay;
  loops_ = loops;

  mixer::ChannelFinished(&Channel::OnChannelFinished);
  // Without a sound or a chunk the mixer is not called: started stays -1, both marks end up
  // cleared and the result is false.
  Mix_Chunk* chunk = sound ? sound->GetChunk() : nullptr;
  int started = -1;
  // The audio lock keeps the mixer's thread from reporting the end of this
  // very play before it is marked playing (a short sound could otherwise end
  // first and leave the channel marked busy for ever). A halt of an older
  // play inside the mixer call reports on this thread, before the mark.
  SDL_LockAudio();
  // Cleared even if the play is then refused, because CheckSoundEndCues passes over a marked
  // channel and would hold back the cue just stored.
  SetPlaying(false);
  SetPaused(false);
  if (chunk) {
    started = fadeMs < 0 ? mixer::PlayChannelTimed(number_, chunk, loops, ticks)
                         : mixer::FadeInChannelTimed(number_, chunk, loops, fadeMs, ticks);
  }
  if (started != -1) SetPlaying(true);
  SDL_UnlockAudio();

  if (started != -1) {
    if (GetVerbose())
      DebugVar2(LogDetail, u"   Playing %s on channel %d", sound->GetFileName(), number_);
    return true;
  }
  if (GetVerbose()) DebugVar2(LogDetail, u"   Failed.");
  return false;
}

bool Channel::Pause() {
  // The paused mark is set beside the playing mark and does not replace it. Either one keeps
  // GetChannel(-1) from handing the channel out and its cue from being delivered.
  SetPaused(true);
  mixer::Pause(number_);
  return true;
}

bool Channel::Resume() {
  SetPaused(false);
  mixer::Resume(number_);
  return true;
}

bool Channel::Stop() {
  // The finished notification may run inside this call, but it only clears flags. The cue is
  // therefore still here to be dropped below, before any cue check can see it.
  mixer::HaltChannel(number_);
  cueListener_ = nullptr;
  cueName_.clear();
  cueState_ = -1;
  cueDelay_ = 1;
  // Repeated here because a channel with nothing to halt may bring no notification, and its marks
  // would stay set.
  SetPlaying(false);
  SetPaused(false);
  return true;
}

// Marks and cue stay untouched: the channel counts as busy until the mixer reports the end of the
// fade, and the cue is delivered after that.
bool Channel::FadeOut(int ms) { return mixer::FadeOutChannel(number_, ms) != 0; }
bool Channel::Expire(int ms) { return mixer::ExpireChannel(number_, ms) != 0; }
bool Channel::Pan(Uint8 left, Uint8 right) { return mixer::SetPanning(number_, left, right) != 0; }

bool Channel::IsPlaying() const { return mixer::Playing(number_) != 0; }
bool Channel::IsPaused() const { return mixer::Paused(number_) != 0; }

bool Channel::IsFading() const {
  // Mix_FadingChannel takes a real channel only.
  if (number_ < 0) return false;
  return mixer::FadingChannel(number_) != MIX_NO_FADING;
}
bool Channel::IsFadingIn() const { return number_ >= 0 && mixer::FadingChannel(number_) == MIX_FADING_IN; }
bool Channel::IsFadingOut() const {
  return number_ >= 0 && mixer::FadingChannel(number_) == MIX_FADING_OUT;
}

bool Channel::DeliverCue(bool trace) {
  CueListener* listener = cueListener_;
  if (!listener) return false;
  const WString name = cueName_;
  const int state = cueState_;
  const int delay = cueDelay_;
  // Forget first: the listener may start a new sound on this very channel,
  // whose cue must survive.
  cueListener_ = nullptr;
  cueName_.clear();
  cueState_ = -1;
  cueDelay_ = 1;
  // A negative state, the default, means no state was given, so the cue name is reported instead.
  // State 0 is a real state and goes to ChangeStateSound.
  if (state < 0) {
    if (trace)
      Trace(LogDetail, u"Channel::CheckSoundEndCues() - Channel %d (0x%08x) general cue", number_,
            listener);
    listener->Cue(nullptr, kSoundFinishedCue, name);
  } else {
    if (trace) {
      Trace(LogDetail, u"Channel::CheckSoundEndCues() - Channel %d (0x%08x) cuing to state %d",
            number_, listener, state);
    }
    listener->ChangeStateSound(state, delay);
  }
  return true;
}

int Channel::Allocate(int count) {
  Trace(LogDetail, u"Channel::Allocate( channelCount = %d )", count);
  count = std::min(count, kMaxChannels);
  // The list follows what the mixer grants, not what was asked: if 12 are requested and 8 granted,
  // the list ends with 8. A count below 1 gives an empty list.
  const int allocated = count >= 1 ? std::min(mixer::AllocateChannels(count), kMaxChannels) : 0;
  std::vector<std::unique_ptr<Channel>>& list = List();
  while (static_cast<int>(list.size()) > allocated) list.pop_back();
  while (static_cast<int>(list.size()) < allocated) {
    // The size before the append becomes the number, which keeps index and channel number equal.
    // The list holds pointers to the channels, so growing it leaves Channel pointers valid, while
    // shrinking destroys the channels cut off.
    list.emplace_back(new Channel(static_cast<int>(list.size())));
  }
  return allocated;
}

int Channel::ChannelCount() { return static_cast<int>(List().size()); }

Channel* Channel::NullChannel() {
  std::unique_ptr<Channel>& null = Channels().null;
  if (!null) null.reset(new Channel(-1));
  return null.get();
}

Channel* Channel::GetChannel(int n) {
  std::vector<std::unique_ptr<Channel>>& list = List();
  if (n == -1) {
    // Each round scans for a free channel and, failing that, adds one and scans again. With 8 busy
    // channels, Allocate(9) returns 9 and the next scan hands out index 8, unless an earlier
    // channel has ended meanwhile.
    for (;;) {
      // Index walk: delivering a cue may grow the list.
      for (size_t i = 0; i < list.size(); ++i) {
        Channel* c = list[i].get();
        if (c->IsMarkedPlaying() || c->IsMarkedPaused()) continue;
        if (c->DeliverCue(false)) {
          // The listener may have taken the channel again; look once more.
          if (c->IsMarkedPlaying() || c->IsMarkedPaused()) continue;
        }
        return c;
      }
      const int count = static_cast<int>(list.size());
      if (count >= kMaxChannels) return NullChannel();
      // A count that did not grow means the mixer gave no more channels. Giving up here keeps the
      // loop from running on while all are busy.
      if (Allocate(count + 1) <= count) return NullChannel();
    }
  }
  if (n >= 0 && n < static_cast<int>(list.size())) return list[static_cast<size_t>(n)].get();
  Trace(LogDetail, u"Channel::GetChannel( channel = %d ) - Invalid channel number", n);
  return NullChannel();
}

void Channel::CheckSoundEndCues() {
  std::vector<std::unique_ptr<Channel>>& list = List();
  // The size is read anew at each step because a listener may start a sound and grow the list.
  // Channels added that way are visited in the same walk.
  for (size_t i = 0; i < list.size(); ++i) {
    Channel* c = list[i].get();
    if (c->IsMarkedPlaying() || c->IsMarkedPaused()) continue;
    c->DeliverCue(true);
  }
}

void Channel::StopChannel(int n) {
  Trace(LogDetail, u"Channel::StopChannel( channelNum = %d )", n);
  // The range is checked here because GetChannel would take -1 as a request for a free channel,
  // which could deliver a cue or grow the list.
  if (n < 0 || n >= ChannelCount()) return;
  Channel* c = List()[static_cast<size_t>(n)].get();
  // An idle channel is left alone: its ended sound may still have a cue waiting, which Stop would
  // drop.
  if (c->IsMarkedPlaying() || c->IsMarkedPaused()) {
    Trace(LogDetail, u"   Stopping channel %d", n);
    c->Stop();
  }
}

void Channel::FadeOutChannel(int n, int ms) {
  Trace(LogDetail, u"Channel::FadeOutChannel( channelNum = %d, time = %d )", n, ms);
  if (n < 0 || n >= ChannelCount()) return;
  Channel* c = List()[static_cast<size_t>(n)].get();
  // Tested before the playing mark because a paused sound usually carries both. The two ways
  // differ in their cue: Stop discards it, a fade leaves it to be delivered at the end.
  if (c->IsMarkedPaused()) {
    Trace(LogDetail, u"   Stopping channel %d instead of fading out because channel was paused", n);
    c->Stop();
  } else if (c->IsMarkedPlaying()) {
    Trace(LogDetail, u"   Fading channel out %d", n);
    c->FadeOut(ms);
  }
}

// Unlike Stop on each channel, this keeps the cues, so once the notifications have cleared the
// marks the next CheckSoundEndCues delivers them.
void Channel::StopAll() { mixer::HaltChannel(-1); }
void Channel::PauseAll() { mixer::Pause(-1); }
void Channel::ResumeAll() { mixer::Resume(-1); }

void Channel::FadeAll(int ms) {
  Trace(LogDetail, u"Channel::FadeAll( ms = %d )", ms);
  std::vector<std::unique_ptr<Channel>>& list = List();
  // Walks the channels one by one, since paused ones have to be stopped, which a single fade of
  // all channels could not do.
  for (size_t i = 0; i < list.size(); ++i) {
    Channel* c = list[i].get();
    if (c->IsMarkedPaused()) {
      c->Stop();
    } else if (c->IsMarkedPlaying()) {
      Trace(LogDetail, u"   Fading out channel %d", c->number_);
      mixer::FadeOutChannel(c->number_, ms);
    }
  }
}

void Channel::DetachCueListener(CueListener* listener) {
  Trace(LogDetail, u"Channel::DetachCueListener( cue = 0x%08x )", listener);
  auto detach = [listener](Channel* c) {
    // Only the cue is removed; the sound plays on and the marks stay. A null listener matches any
    // channel that has a cue.
    if (c->cueListener_ && (listener == nullptr || c->cueListener_ == listener)) {
      Trace(LogDetail, u"   Detaching cue listener from channel %d", c->number_);
      c->cueListener_ = nullptr;
      c->cueName_.clear();
      c->cueState_ = -1;
      c->cueDelay_ = 1;
    }
  };
  for (const std::unique_ptr<Channel>& c : List()) detach(c.get());
  // Reads the slot directly, as NullChannel() would create the channel just to find no cue on it.
  if (Channel* null = Channels().null.get()) detach(null);
}

bool Channel::AllStopped() {
  Trace(LogDetail, u"Channel::AllStopped()");
  for (const std::unique_ptr<Channel>& c : List()) {
    // A paused channel counts as not stopped. A cue still waiting on an ended channel does not
    // hold the answer back.
    if (c->IsMarkedPlaying() || c->IsMarkedPaused()) {
      Trace(LogDetail, u"   Channel %d is still playing or is paused", c->number_);
      return false;
    }
  }
  Trace(LogDetail, u"   All stopped.");
  return true;
}

void Channel::DeleteGlobals() {
  std::vector<std::unique_ptr<Channel>>& list = List();
  list.clear();
  // The table itself is not destroyed, so clearing alone would keep the vector's storage
  // allocated.
  list.shrink_to_fit();
  Channels().null.reset();
}

void Channel::OnChannelFinished(int n) {
  Trace(LogDetail, u"Channel %d is done", n);
  // Checked against the fixed table and not the list, which the main thread may be resizing. A
  // late report for a channel already removed just clears flags nobody holds.
  if (n < 0 || n >= kMaxChannels) return;
  // The cue is left alone here, since a listener must not run on the mixer's thread. Clearing both
  // marks is what lets the main thread deliver it.
  g_flags[n].playing.store(false);
  g_flags[n].paused.store(false);
}
