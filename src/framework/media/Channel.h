// The pool of mixer channels with their end-of-sound cues, and the null channel.
#ifndef FRAMEWORK_MEDIA_CHANNEL_H
#define FRAMEWORK_MEDIA_CHANNEL_H

#include <SDL.h>

#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class CueListener;
class Sound;

// One mixer channel: whether the system started it and whether it is paused,
// and the end cue of the sound on it (listener, cue name, state and delay).
//
// The class keeps the list of channels (index = mixer channel number, grown on
// demand up to kMaxChannels) and a null channel numbered -1 that is handed out
// when no channel can be had. Everything runs on the main thread except
// OnChannelFinished, SDL_mixer's channel-finished notification, which only
// clears the two flags of the reported channel. Those flags live in a fixed
// table of atomic pairs indexed by number, so the list may grow or shrink on
// the main thread while a notification arrives. End cues are delivered on the
// main thread by CheckSoundEndCues (once per rendered frame) or when the
// channel is taken again. Listeners are borrowed: a listener that goes away
// first calls DetachCueListener.
class Channel : public Debug {
 public:
  static constexpr int kMaxChannels = 50;
  // The cue type a finished sound reports through CueListener::Cue.
  static constexpr int kSoundFinishedCue = 11;

  explicit Channel(int number);
  ~Channel() override;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Stores the cue and starts the sound (loops as SDL_mixer counts them, ticks
  // -1 for no limit). True when the mixer accepted it. A refused play still
  // delivers its cue at the next cue check. The null channel lets the mixer
  // pick any free channel.
  bool Play(Sound* sound, int loops, int ticks, CueListener* listener, const WString& cueName,
            int cueState = -1, int cueDelay = 1);
  bool FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener,
              const WString& cueName, int cueState = -1, int cueDelay = 1);
  bool Pause();
  bool Resume();
  // Halts the channel and drops its cue: no end cue will come.
  bool Stop();
  bool FadeOut(int ms);
  bool Expire(int ms);
  bool Pan(Uint8 left, Uint8 right);

  // What the mixer reports for this channel.
  bool IsPlaying() const;
  bool IsPaused() const;
  bool IsFading() const;
  bool IsFadingIn() const;
  bool IsFadingOut() const;
  int GetChannelNum() const { return number_; }
  // The repeats the last play or fade-in asked for (as SDL_mixer counts
  // them: 0 once, -1 for ever).
  int GetLoops() const { return loops_; }

  // The system's own view (set by plays, cleared by Stop and the notification).
  bool IsMarkedPlaying() const;
  bool IsMarkedPaused() const;
  bool HasCue() const { return cueListener_ != nullptr; }

  // --- the pool (main thread) ---------------------------------------------------
  // Sets the number of mixer channels (clamped to 0..kMaxChannels; 0 frees
  // them all) and the list to match; returns the count now allocated.
  static int Allocate(int count);
  static int ChannelCount();
  // n = -1: the first free channel (its pending cue delivered first), the list
  // grown by one when none is free, the null channel once kMaxChannels are
  // busy. 0 <= n < count: that channel. Anything else: the null channel.
  // Never null.
  static Channel* GetChannel(int n);
  static Channel* NullChannel();
  // Delivers the end cue of every listed channel that is neither playing nor
  // paused: ChangeStateSound(state, delay) when a state was given, otherwise
  // Cue(null, 11, cue name). Each cue is delivered once.
  static void CheckSoundEndCues();
  static void StopChannel(int n);
  // Stops a paused channel at once (it cannot fade), fades out a playing one.
  static void FadeOutChannel(int n, int ms);
  // Halt, pause and resume every mixer channel; the channels' cues stay.
  static void StopAll();
  static void PauseAll();
  static void ResumeAll();
  static void FadeAll(int ms);
  // Drops the cue listener from every channel that holds it (every channel
  // when listener is null), the null channel included.
  static void DetachCueListener(CueListener* listener);
  static bool AllStopped();
  // Frees the list, any channel left in it and the null channel.
  static void DeleteGlobals();

  // SDL_mixer's channel-finished notification (the mixer's thread, or the
  // calling thread inside a halt): marks channel n neither playing nor paused.
  // A number that no channel has does nothing.
  static void OnChannelFinished(int n);

 private:
  bool Start(Sound* sound, int fadeMs, int loops, int ticks, CueListener* listener,
             const WString& cueName, int cueState, int cueDelay);
  // Takes the pending cue (clearing it) and delivers it; false when none.
  bool DeliverCue(bool trace);
  void SetPlaying(bool on);
  void SetPaused(bool on);

  int number_;
  CueListener* cueListener_ = nullptr;
  WString cueName_;
  int cueState_ = -1;
  int cueDelay_ = 1;
  int loops_ = 0;

  // The channels (index = mixer channel number) and, once asked for, the
  // null channel: kept for the process and freed by DeleteGlobals, so that
  // no channel is destroyed among the static objects at exit.
  struct Table {
    std::vector<std::unique_ptr<Channel>> list;
    std::unique_ptr<Channel> null;
  };
  static Table& Channels();
  static std::vector<std::unique_ptr<Channel>>& List() { return Channels().list; }
};

#endif  // FRAMEWORK_MEDIA_CHANNEL_H
