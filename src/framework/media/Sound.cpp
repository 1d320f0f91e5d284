// Sound effects: loading, the registered groups, family picks, the double-start guard and play by name.
#include "framework/media/Sound.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <vector>

#include "framework/core/Format.h"
#include "framework/core/Rand15.h"
#include "framework/core/TickSource.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/MediaPath.h"
#include "framework/media/Mixer.h"
#include "framework/media/SoundFailure.h"

namespace {

// Loads sound files into mixer chunks and starts them on channels, either through the object
// itself or by a name looked up in the registered groups. A by-name play passes the pause check,
// opens a waiting device, resolves the name to a Sound, loads its chunk if none is held and hands
// it to a channel. Family plays first have GetOneOf turn the family name into a member name.
// Groups, last picks and start records sit behind one lock, while the system volume and the pause
// switches are atomics that need no lock.
struct SoundRecord {
  WString name;
  Uint32 start;
};

// The class-wide state, behind one lock: the loading thread registers groups
// while the main thread looks names up.
struct SoundGlobals {
  // Recursive because CheckSoundRecords calls ClearOldSoundRecords while holding it; a plain mutex
  // would deadlock there.
  std::recursive_mutex lock;
  std::list<Sound::Group> groups;
  std::unique_ptr<std::map<WString, int>> lastPick;  // made on first use
  std::vector<SoundRecord> records;
};

SoundGlobals& Globals() {
  // Never deleted, so a Sound destroyed during static teardown can still take the lock in its
  // destructor.
  static SoundGlobals* globals = new SoundGlobals();  // lives for the process
  return *globals;
}

std::atomic<int> g_systemVolume{Sound::kMaxVolume};
std::atomic<bool> g_usePrevent{false};
// Set by Pause only while g_usePrevent is on, and cleared by every Resume; while it is set each
// play returns -1 before touching the device.
std::atomic<bool> g_prevent{false};

WString MemberName(const WString& family, int number) { return Format(u"%s%d", family, number); }

// Scales a draw below 32768 to 0..count - 1 by multiplying before dividing: a draw of 20000 with
// count 5 gives 100000 / 32768 = 3.
int RandomPick(int count) { return static_cast<int>(static_cast<long>(rand15::Next()) * count / 32768); }

}  // namespace

Sound::Sound(const WString& file, bool delayed) : Debug(u"Sound: " + file), fileName_(file) {
  if (!delayed) Init();
}

Sound::Sound(const FileLocation& file, bool delayed)
    : Debug(u"Sound: " + file.name), fileName_(file.name), path_(file.path), placed_(true) {
  if (!delayed) Init();
}

// The records are class-wide, so destroying one sound clears the start times of every name.
Sound::~Sound() { DeleteAllSoundRecords(); }

Sound* Sound::LoadSound(const WString& file, bool delayed) { return new Sound(file, delayed); }
Sound* Sound::LoadSound(const FileLocation& file, bool delayed) { return new Sound(file, delayed); }

bool Sound::Init() {
  // Before the device opens nothing can be loaded; the next play tries again.
  if (!chunk_ && !Audio::WaitingToOpen()) {
    const std::string path = placed_ ? path_ : media::FileSystemName(fileName_);
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    // The 1 makes the loader close rw, whether or not decoding succeeds, so it is not closed here.
    if (rw) chunk_.reset(mixer::LoadWAV_RW(rw, 1));
    // Said at the first failure; the loads tried at later plays are silent.
    if (!chunk_ && !reported_) {
      // The result is false while the device is closed, which leaves reported_ unset and the line
      // still due at a later failure.
      reported_ = media::ReportSoundFailure(media::SoundKind::kSound, fileName_,
                                            media::LoadFailureReason(path));
    }
  }
  // Applied on every call, so a volume set before the chunk existed reaches it as soon as it is
  // loaded.
  SetVolume(volume_);
  return chunk_ != nullptr;
}

void Sound::SetVolume(int volume) {
  volume_ = volume;
  if (chunk_) mixer::VolumeChunk(chunk_.get(), volume);
}

// A volume of -1 asks the mixer for the current value without changing it.
int Sound::GetVolume() const { return chunk_ ? mixer::VolumeChunk(chunk_.get(), -1) : 0; }

int Sound::Play(int loops, CueListener* listener) {
  if (g_prevent.load()) return -1;
  // A sound before the frame the device was to open at opens it now.
  Audio::OpenNow();
  if (!chunk_ && !Init()) return -1;
  Channel* channel = Channel::GetChannel(-1);
  if (!channel) return -1;
  if (!channel->Play(this, loops, -1, listener, fileName_, -1, 1)) return -1;
  return channel->GetChannelNum();
}

// The two flags carry the differences between the callers: Play and PlayOneOf set the channel
// volume and skip a channel numbered -1, while PlayInOrder leaves the volume alone and calls Play
// even on such a channel.
int Sound::StartOnChannel(Sound* sound, int loops, CueListener* listener, const WString& cueName,
                          int cueState, int cueDelay, bool setVolume, bool onNullChannel) {
  Channel* channel = Channel::GetChannel(-1);
  if (!channel) return -1;
  const int number = channel->GetChannelNum();
  if (number != -1 || onNullChannel) {
    // A mixer channel keeps its volume from one sound to the next, so it is set before the start;
    // otherwise the new sound would inherit what the last user of the channel left.
    if (setVolume && number != -1) mixer::Volume(number, g_systemVolume.load());
    channel->Play(sound, loops, -1, listener, cueName, cueState, cueDelay);
  }
  return number;
}

int Sound::Play(const WString& name, int loops, CueListener* listener, int cueState, int cueDelay) {
  if (g_prevent.load()) return -1;
  Audio::OpenNow();
  // Of the by-name plays only this one uses the double-start guard. With a start recorded at 1000
  // ms, a call at 1006 is refused and one at 1010 passes, since the gap must be below 10.
  if (!CheckSoundRecords(name)) return -1;
  Sound* sound = GetSound(name);
  if (!sound) {
    Debug d(u"Sound");
    d.DebugVar2(LogDetail, u"Sound not found - %s", name);
    return -1;
  }
  Init(name);
  const int number = StartOnChannel(sound, loops, listener, name, cueState, cueDelay, true, false);
  AddSoundRecord(name);
  return number;
}

int Sound::Play(const WString& name, CueListener* listener, int cueState, int cueDelay) {
  return Play(name, 0, listener, cueState, cueDelay);
}

int Sound::PlayOneOf(const WString& name, int loops, CueListener* listener, int cueState,
                     int cueDelay, bool allowRepeat) {
  if (g_prevent.load()) return -1;
  Audio::OpenNow();
  // The last argument matters only for ordered picks, so its value has no effect here.
  const WString member = GetOneOf(name, false, allowRepeat, true);
  if (member.empty()) return -1;
  Init(member);
  Sound* sound = GetSound(member);
  if (!sound) return -1;
  // The cue carries the family name, not the member picked, so a listener sees the name the caller
  // asked for.
  return StartOnChannel(sound, loops, listener, name, cueState, cueDelay, true, false);
}

int Sound::PlayOneOf(const WString& name, CueListener* listener, int cueState, int cueDelay,
                     bool allowRepeat) {
  return PlayOneOf(name, 0, listener, cueState, cueDelay, allowRepeat);
}

int Sound::PlayInOrder(const WString& name, int loops, CueListener* listener, int cueState,
                       int cueDelay, bool restart, bool startAtFirst) {
  if (g_prevent.load()) return -1;
  Audio::OpenNow();
  const WString member = GetOneOf(name, true, restart, startAtFirst);
  if (member.empty()) return -1;
  Init(member);
  Sound* sound = GetSound(member);
  if (!sound) return -1;
  return StartOnChannel(sound, loops, listener, name, cueState, cueDelay, false, true);
}

int Sound::PlayInOrder(const WString& name, CueListener* listener, int cueState, int cueDelay,
                       bool restart, bool startAtFirst) {
  return PlayInOrder(name, 0, listener, cueState, cueDelay, restart, startAtFirst);
}

int Sound::FadeIn(const WString& name, int ms, int loops, CueListener* listener, int cueState,
                  int cueDelay) {
  if (g_prevent.load()) return -1;
  Audio::OpenNow();
  // An unknown name is ignored here and caught by the null check that follows.
  Init(name);
  Sound* sound = GetSound(name);
  if (!sound) return -1;
  Channel* channel = Channel::GetChannel(-1);
  if (!channel) return -1;
  channel->FadeIn(sound, ms, loops, -1, listener, name, cueState, cueDelay);
  return channel->GetChannelNum();
}

int Sound::FadeIn(const WString& name, int ms, CueListener* listener, int cueState, int cueDelay) {
  return FadeIn(name, ms, 0, listener, cueState, cueDelay);
}

// Stores a copy of the map but not of the sounds, so the owner must unregister the group before
// deleting them. Later changes to the caller's map do not reach the copy.
void Sound::RegisterSounds(const Group& group) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  g.groups.push_back(group);
}

void Sound::UnRegisterSounds(const Group& group) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  for (auto it = g.groups.begin(); it != g.groups.end(); ++it) {
    // Compares contents, so the caller needs an equal map, not the same object. A group registered
    // twice stays registered once after one call.
    if (*it == group) {
      g.groups.erase(it);
      return;
    }
  }
}

Sound* Sound::GetSound(const WString& name) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  for (const Group& group : g.groups) {
    auto found = group.find(name);
    // The first group holding the name decides, even if its pointer is null; later groups are then
    // not searched. The lock ends on return, so it does not protect the Sound itself.
    if (found != group.end()) return found->second;
  }
  return nullptr;
}

void Sound::Init(const WString& name) {
  if (Sound* sound = GetSound(name)) sound->Init();
}

void Sound::InitGroup(const WString& name) {
  // Pointers are collected under the lock and loaded after it is released, so slow file reads do
  // not hold up lookups on other threads.
  std::vector<Sound*> members;
  {
    SoundGlobals& g = Globals();
    std::lock_guard<std::recursive_mutex> hold(g.lock);
    for (const Group& group : g.groups) {
      for (int n = 1; n <= kFamilySize; ++n) {
        auto found = group.find(MemberName(name, n));
        if (found != group.end()) members.push_back(found->second);
      }
      if (!members.empty()) break;
    }
  }
  for (Sound* s : members) {
    if (s) s->Init();
  }
}

// Picks an index into the members found, not a member number: if a family has only 1, 3 and 7,
// index 1 means member 3. Random and ordered picks of one family share the same last-pick entry.
WString Sound::GetOneOf(const WString& name, bool inOrder, bool second, bool third) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  std::vector<WString> family;
  for (const Group& group : g.groups) {
    for (int n = 1; n <= kFamilySize; ++n) {
      WString member = MemberName(name, n);
      if (group.count(member)) family.push_back(std::move(member));
    }
    if (!family.empty()) break;
  }
  if (family.empty()) return WString();
  const int count = static_cast<int>(family.size());
  if (!g.lastPick) g.lastPick = std::make_unique<std::map<WString, int>>();
  std::map<WString, int>& last = *g.lastPick;

  int index = 0;
  if (!inOrder) {
    index = RandomPick(count);
    // With repeats allowed the last pick is neither read nor updated, so a later ordered call
    // continues from the older entry.
    if (!second) {
      if (count > 1) {
        auto found = last.find(name);
        // A repeated draw moves on to the next member and wraps at the end: with 3 members,
        // drawing 2 after 2 gives (2 + 1) % 3 = 0. A family of one has no other choice and
        // repeats.
        if (found != last.end() && found->second == index) index = (index + 1) % count;
      }
      last[name] = index;
    }
  } else {
    auto found = last.find(name);
    if (second) {
      index = 0;
    } else if (found != last.end()) {
      // Taking the remainder wraps after the last member: with 4 members, index 3 is followed by
      // 0.
      index = (found->second + 1) % count;
    } else {
      index = third ? 0 : RandomPick(count);
    }
    last[name] = index;
  }
  // A last pick from a larger family (its group since replaced) may lie past the end.
  index = std::clamp(index, 0, count - 1);
  return family[static_cast<size_t>(index)];
}

// Only stores the value; a channel takes it up at ResetVolume or at the next Play or PlayOneOf by
// name that lands on it.
void Sound::SetSystemVolume(int volume) { g_systemVolume.store(volume); }
int Sound::GetSystemVolume() { return g_systemVolume.load(); }
void Sound::ResetVolume(int channel) { mixer::Volume(channel, g_systemVolume.load()); }

void Sound::Pause() {
  // Set before the channels are paused, so a play attempted from then on is already refused.
  if (g_usePrevent.load()) g_prevent.store(true);
  // Channel -1 stands for all channels.
  mixer::Pause(-1);
}

void Sound::Resume() {
  g_prevent.store(false);
  mixer::Resume(-1);
}

bool Sound::PreventNewSoundsFromPlaying() { return g_prevent.load(); }
// Turning the option off during a pause does not lift a block already set; Resume does that.
void Sound::UsePreventNewSoundsFromPlaying(bool use) { g_usePrevent.store(use); }

bool Sound::CheckSoundRecords(const WString& name) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  const Uint32 now = ticks::Now();
  bool ok = true;
  for (auto it = g.records.rbegin(); it != g.records.rend(); ++it) {
    // Unsigned subtraction stays right when the tick counter wraps: a start at 0xFFFFFFFE and a
    // now of 3 give 5.
    if (it->name == name && now - it->start < kDoubleStartMs) {
      ok = false;
      break;
    }
  }
  // Pruning at every check keeps the list down to recent starts.
  ClearOldSoundRecords();
  return ok;
}

void Sound::AddSoundRecord(const WString& name) {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  g.records.push_back(SoundRecord{name, ticks::Now()});
}

void Sound::ClearOldSoundRecords() {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  const Uint32 now = ticks::Now();
  g.records.erase(std::remove_if(g.records.begin(), g.records.end(),
                                 [now](const SoundRecord& r) { return now - r.start >= kDoubleStartMs; }),
                  g.records.end());
}

void Sound::DeleteAllSoundRecords() {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  g.records.clear();
}

// Groups and start records stay. The next family pick makes a new map, so ordered play begins as
// on a first call.
void Sound::DeleteGlobals() {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  g.lastPick.reset();
}

void Sound::ResetForTesting() {
  SoundGlobals& g = Globals();
  std::lock_guard<std::recursive_mutex> hold(g.lock);
  g.groups.clear();
  g.records.clear();
  g.lastPick.reset();
  g_prevent.store(false);
  g_usePrevent.store(false);
  g_systemVolume.store(kMaxVolume);
}
