// The music of the game screens: one looped track or a playlist per screen from "cfg/music.cfg", the controller that advances a playlist when its track ends, and the music layer it plays through.
#ifndef GAME_FLOW_SCREENMUSIC_H
#define GAME_FLOW_SCREENMUSIC_H

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/cast/CastMember.h"
#include "framework/cast/StateNames.h"
#include "framework/core/WString.h"
#include "framework/media/CueListener.h"

class Cast;
class ConfigFile;
class Music;
class ScreenMusic;
class TheConfigFile;

// The one music stream as the screen music uses it. The shipped layer is
// SDL_mixer through Music; tests put a fake in its place. Main thread
// only, except that the mixer marks the end of a track on its own thread,
// which TakeFinished reads.
class MusicLayer {
 public:
  virtual ~MusicLayer() = default;
  // False while music is off (the audio device could not be opened).
  virtual bool IsOn() = 0;
  // Loads track and plays it (loops as the mixer counts: 0 once, -1 until
  // stopped). False when it cannot be loaded or started: nothing is held then.
  virtual bool Start(const WString& track, int loops) = 0;
  // Stops and releases the track held, if any.
  virtual void Stop() = 0;
  virtual bool HasTrack() = 0;
  virtual bool IsPlaying() = 0;
  // The end-of-track notification: HookFinished registers it; TakeFinished
  // reports whether a track ended since the last call and clears the mark.
  virtual void HookFinished() = 0;
  virtual bool TakeFinished() = 0;
};

// SDL_mixer's music stream; owns the Music it plays.
class MixerMusicLayer : public MusicLayer {
 public:
  MixerMusicLayer();
  ~MixerMusicLayer() override;
  bool IsOn() override;
  bool Start(const WString& track, int loops) override;
  void Stop() override;
  bool HasTrack() override { return music_ != nullptr; }
  bool IsPlaying() override;
  void HookFinished() override;
  bool TakeFinished() override;

 private:
  std::unique_ptr<Music> music_;
};

// The states of the playlist's controller; each plays the playlist's next
// track.
enum MusicControllerState {
  // A screen's playlist starts (at its first track).
  MusicStatePlaylistStart = 1,
  // The track before is done.
  MusicStateNextTrack = 2,
};
inline constexpr statenames::Entry kMusicControllerStateNames[] = {
    {MusicStatePlaylistStart, "PlaylistStart"},
    {MusicStateNextTrack, "NextTrack"},
};

// The member that advances a screen's playlist: every frame it has the
// music look for a track that ended, and its states play the next track. A member of the script's cast, which owns and deletes it; it and
// its music forget each other when either goes. Main thread only.
class CMusicController : public CastMember, public CueListener {
 public:
  CMusicController(Cast* cast, ScreenMusic* music);
  ~CMusicController() override;
  void Animate(uint32_t frameTime) override;
  void DoState(int state) override;
  void Forget() { music_ = nullptr; }

 private:
  ScreenMusic* music_;
};

// The script's music: the current track's name, the playlist and its
// position, and the controller (made on first use in the cast given to
// PlayScreenMusic). A track-finished mark is cleared on every stop and
// start, so the end of one screen's track never stops the next screen's;
// while music is off nothing is loaded, and a track that fails to load
// counts as done once (a playlist whose every track fails stays quiet).
// Owned by the game script; main thread only.
class ScreenMusic : public Debug {
 public:
  // layer: owned; null gives the mixer's.
  explicit ScreenMusic(std::unique_ptr<MusicLayer> layer = nullptr);
  ~ScreenMusic() override;
  ScreenMusic(const ScreenMusic&) = delete;
  ScreenMusic& operator=(const ScreenMusic&) = delete;

  // The music of a screen's key: "location:n" keys take the location's
  // define of game (section "Defines"). A section with "music1", "music2"
  // ... plays them in turn through the controller, made in cast; one with
  // "music" loops that track. Configurations are borrowed for the call;
  // null ones read as empty.
  void PlayScreenMusic(const WString& key, ConfigFile* music, TheConfigFile* game, Cast* cast);
  // Nothing when track is already playing; otherwise the current music
  // stops and track plays (loops: 0 once, -1 endless).
  void PlayMusic(const WString& track, int loops);
  // The track at the playlist's position, once; the position advances and wraps.
  void PlayNextTrack();
  void StopMusic();
  // The playlist is emptied, then the music stops.
  void StopScreenMusic();

  // The controller's frame: takes the end-of-track mark (the track is then
  // stopped and released) and notices a track that is no longer playing.
  void Poll();
  // A music-finished cue (type 14): with a playlist whose track is done,
  // the controller moves on to the next one.
  void OnMusicFinishedCue();

  const WString& GetCurrentName() const { return name_; }
  const std::vector<WString>& GetPlaylist() const { return playlist_; }
  int GetPosition() const { return position_; }
  CMusicController* GetController() const { return controller_; }
  MusicLayer* GetLayer() const { return layer_.get(); }
  void ControllerGone() { controller_ = nullptr; }

 private:
  enum TrackState { kIdle, kPlaying, kDone };

  std::unique_ptr<MusicLayer> layer_;
  WString name_;
  std::vector<WString> playlist_;
  int position_ = 0;
  CMusicController* controller_ = nullptr;
  TrackState track_ = kIdle;
  size_t failedInRow_ = 0;
};

#endif  // GAME_FLOW_SCREENMUSIC_H
