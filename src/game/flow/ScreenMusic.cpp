// The screens' music: looped tracks and playlists, their controller and the mixer's music layer.
#include "game/flow/ScreenMusic.h"

#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/MultiType.h"
#include "framework/media/Music.h"
#include "game/flow/TheConfigFile.h"

// --- the mixer's layer ----------------------------------------------------------------

MixerMusicLayer::MixerMusicLayer() = default;
// Plays each screen's music through one stream, either a single endless track or a playlist played
// in turn. PlayScreenMusic reads the section and starts a track directly or through the
// controller. From then on the controller polls every frame; a finished track becomes kDone, which
// makes the controller change state and play the next one. Stops and starts discard the layer's
// end mark so that it is not taken for the end of a later track.
MixerMusicLayer::~MixerMusicLayer() { Stop(); }

bool MixerMusicLayer::IsOn() { return Music::IsMusicOn(); }

bool MixerMusicLayer::Start(const WString& track, int loops) {
  Stop();
  auto music = std::make_unique<Music>(track);
  // The track is kept only once it plays; on failure the local object frees it and HasTrack stays
  // false.
  if (!music->IsValid() || !Music::Play(music.get(), loops)) return false;
  music_ = std::move(music);
  return true;
}

void MixerMusicLayer::Stop() {
  if (!music_) return;
  // The stream is halted before the Music it plays from is freed.
  Music::Stop();
  music_.reset();
}

bool MixerMusicLayer::IsPlaying() { return music_ != nullptr && Music::IsPlaying(); }
void MixerMusicLayer::HookFinished() { Music::HookFinished(); }
bool MixerMusicLayer::TakeFinished() { return Music::TakeFinished(); }

// --- the controller --------------------------------------------------------------------

CMusicController::CMusicController(Cast* cast, ScreenMusic* music)
    : CastMember(cast, 0, 0, 0), music_(music) {
  SetName(u"MusicController");
}

CMusicController::~CMusicController() {
  if (music_ != nullptr) music_->ControllerGone();
}

void CMusicController::Animate(uint32_t frameTime) {
  CastMember::Animate(frameTime);
  if (music_ == nullptr) return;
  // Polling comes first, so a track found finished in this frame is followed in the same frame.
  music_->Poll();
  if (music_ != nullptr && !music_->GetPlaylist().empty()) music_->OnMusicFinishedCue();
}

void CMusicController::DoState(int state) {
  if ((state == MusicStatePlaylistStart || state == MusicStateNextTrack) && music_ != nullptr)
    music_->PlayNextTrack();
}

// --- the screens' music ------------------------------------------------------------------

ScreenMusic::ScreenMusic(std::unique_ptr<MusicLayer> layer)
    : Debug(u"ScreenMusic"), layer_(layer ? std::move(layer) : std::make_unique<MixerMusicLayer>()) {}

ScreenMusic::~ScreenMusic() {
  playlist_.clear();
  StopMusic();
  if (controller_ != nullptr) {
    // Forgetting first keeps the controller's destructor from calling back into this object while
    // it is being destroyed.
    controller_->Forget();
    controller_->DeleteOnRemovedFromCast(true);
    controller_->SetCast(nullptr);
  }
}

void ScreenMusic::PlayScreenMusic(const WString& key, ConfigFile* music, TheConfigFile* game,
                                  Cast* cast) {
  WString section = key;
  const size_t colon = key.find(u':');
  if (colon != WString::npos) {
    // Only the part before the colon is replaced: if the define of "park" is "city", "park:2"
    // reads section "city:2".
    const WString location = key.substr(0, colon);
    const WString define = game != nullptr ? game->LocationDefine(location) : location;
    section = define + key.substr(colon);
  }
  playlist_.clear();
  if (music != nullptr) {
    // Numbering starts at 1 and the first gap ends the list: with music1 and music3 only, the
    // playlist holds one track.
    for (int i = 1;; ++i) {
      const WString track =
          music->Value(section, Format(u"music%d", i), u"").GetText();
      if (track.empty()) break;
      playlist_.push_back(track);
    }
  }
  failedInRow_ = 0;
  if (!playlist_.empty()) {
    position_ = 0;
    if (controller_ == nullptr && cast != nullptr) controller_ = new CMusicController(cast, this);
    if (controller_ != nullptr) controller_->ChangeState(MusicStatePlaylistStart);
    return;
  }
  const WString track = music != nullptr ? music->Value(section, u"music", u"").GetText() : WString();
  if (track.empty()) {
    DebugVar2(LogDetail, u"No music for the screen \"%s\"", section);
    StopMusic();
    return;
  }
  PlayMusic(track, -1);
}

void ScreenMusic::PlayMusic(const WString& track, int loops) {
  // Screens that share a track let it run on without a restart.
  if (layer_->HasTrack() && name_ == track && layer_->IsPlaying()) return;
  StopMusic();
  name_ = track;
  // Music off: nothing is loaded, and nothing is waited for.
  if (!layer_->IsOn()) return;
  // Only a track that can end needs the notification; an endless one is stopped by a call.
  if (loops != -1) layer_->HookFinished();
  if (layer_->Start(track, loops)) {
    track_ = kPlaying;
    failedInRow_ = 0;
  } else {
    DebugVar2(LogInfo, u"The music \"%s\" could not be played", track);
    track_ = kDone;  // done once: a playlist goes on to its next track
    ++failedInRow_;
  }
  // The start ended whatever played before: its mark is not this track's.
  layer_->TakeFinished();
}

void ScreenMusic::PlayNextTrack() {
  if (playlist_.empty()) return;
  if (position_ < 0 || position_ >= static_cast<int>(playlist_.size())) position_ = 0;
  const WString track = playlist_[static_cast<size_t>(position_)];
  // The position moves before the track is tried, so a failing track is passed over next time.
  // With three tracks, position 2 wraps to 0.
  position_ = position_ + 1 >= static_cast<int>(playlist_.size()) ? 0 : position_ + 1;
  PlayMusic(track, 0);
}

void ScreenMusic::StopMusic() {
  name_.clear();
  track_ = kIdle;
  if (!layer_->HasTrack()) return;
  layer_->Stop();
  // Halting the mixer reports the end of the track it halted: not a
  // track that is to be followed.
  layer_->TakeFinished();
}

void ScreenMusic::StopScreenMusic() {
  playlist_.clear();
  StopMusic();
}

void ScreenMusic::Poll() {
  if (layer_->TakeFinished()) {
    if (track_ == kPlaying) {
      StopMusic();
      // StopMusic sets kIdle, so kDone has to be set after it or the playlist would not go on.
      track_ = kDone;
    }
    return;
  }
  // This catches a track that went silent without leaving an end mark.
  if (track_ == kPlaying && !layer_->IsPlaying()) track_ = kDone;
}

void ScreenMusic::OnMusicFinishedCue() {
  if (playlist_.empty() || track_ != kDone || controller_ == nullptr) return;
  // Every track failed in turn: the playlist stays quiet instead of
  // trying them again every frame.
  if (failedInRow_ >= playlist_.size()) return;
  // Leaving kDone first means one finished track asks for only one state change.
  track_ = kIdle;
  controller_->ChangeState(MusicStateNextTrack);
}
