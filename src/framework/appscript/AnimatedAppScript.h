// The application script with the keyframed splash animation of "cfg/splashanim.cfg".
#ifndef FRAMEWORK_APPSCRIPT_ANIMATEDAPPSCRIPT_H
#define FRAMEWORK_APPSCRIPT_ANIMATEDAPPSCRIPT_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "framework/appscript/AppScript.h"
#include "framework/appscript/SplashPictures.h"
#include "framework/appscript/SpriteRunnerConfigFile.h"

class CastMemberImage;
class CastMemberText;
class Image;
class Music;
class ScreenTransitionCrossFade;
class Sound;

// The codes of the animation file's keyframe commands: 0 to 10 act on a
// sprite, 93 to 98 on the scene; any other code does nothing.
enum SplashCommandCode {
  kSplashShowHide = 0,         // show, hide, fadein, fadeout [, time [, alpha]]
  kSplashAlpha = 1,            // alpha
  kSplashPriority = 2,         // priority
  kSplashMoveTo = 3,           // x, y, time
  kSplashScaleTo = 4,          // scale, time
  kSplashSpin = 5,             // speed, time (both 0: stop)
  kSplashRotateTo = 6,         // angle, time
  kSplashLoop = 7,             // speed, loops
  kSplashFrameSequence = 8,    // frame list (none: stop looping)
  kSplashMirror = 9,           // v, h or off
  kSplashSmoothing = 10,       // off, or on for anything else
  kSplashCrossFade = 93,       // the background cross-fades to a picture
  kSplashMusic = 94,           // name [, time [, loops [, position]]], or fadeout [, time]
  kSplashBackground = 95,      // the background replaced at once
  kSplashSubtitle = 96,        // the subtitle's text
  kSplashZoomBackground = 97,  // zoom, x, y
  kSplashSound = 98,           // name [, count]
};

// While the splash is up (states 1 to 4) sprites described in the animation
// file run on the current cast, and a frame clock (state 3, one step per
// "framemillis") applies the commands keyed to each frame: on a sprite,
// codes 0 to 10 (show, hide and fades, alpha, priority, moves, scaling,
// rotation, looping, frame sequences, mirroring, smoothing); on the scene,
// 93 to 98 (background cross-fade, music, background, subtitle, background
// zoom, sound). Then state 4 leads to the splash pages (state 6). The
// pictures of the background commands and the zoomed copies of the zoom
// commands that follow them are made ahead on a thread of their own from
// state 2 on (SplashPictures, while loading threads are allowed); a command
// whose picture or copy is not ready makes it itself.
//
// Ownership: the script owns the animation file, the keyframe commands, the
// sounds, the animation music and, until a sprite takes it, each sprite's
// picture; each sprite owns its picture (so a picture lives exactly as long
// as its sprite) and belongs to its cast, as does the subtitle; the pictures
// made ahead are the script's until a command takes them. The
// background picture is AppScript's splash page image; a cross-fade keeps
// the picture it fades to alive until it has ended, and background commands
// that come while it runs wait for its end. Main thread only.
class AnimatedAppScript : public AppScript {
 public:
  AnimatedAppScript(AppScriptFrameworkServices* framework, GameTime* gameTime);
  ~AnimatedAppScript() override;

  void DoState(int state) override;
  // The script's tick, then the end of a finished cross-fade.
  void DoScript(uint32_t now) override;
  // Builds the animation and its sprites; the frame clock starts in state 2,
  // requested after the splash fade time.
  void CreateSplashObjects() override;
  void DeleteSplashObjects() override;

  // --- the animation's own operations -------------------------------------------------
  // Reads the file, its keyframe commands and the sprites' pictures, and
  // notes the scene pictures to make ahead; a background of "0" or a
  // "framemillis" of 0 or less turns the animation off (no sprites, no
  // commands). slowLoad pauses 5 ms per command and picture.
  virtual void BeginAnimation(const WString& file, bool slowLoad);
  // fade: sounds and music fade out first (the thread pauses while they
  // still sound, up to 500 ms, 1 s with music).
  // Then the sprites leave their cast, and sounds, pictures (with those made
  // ahead, once their thread has stopped), commands, the file, the music,
  // the subtitle and the background picture go.
  virtual void CleanUpAnimation(int fade);
  // One command. sprite may be null: the sprite commands (0 to 10) then do
  // nothing; the scene commands (93 to 98) never use it. Fields are the
  // comma-separated parts of the argument; a field a command reads that is
  // not there counts as 0.
  virtual void ProcessSpriteCommand(CastMemberImage* sprite, int code, const WString& argument);
  virtual void DeleteKeyFrame(int frame);
  // For one frame and sprite each code keeps one argument, the last added:
  // an earlier one is removed (from the loaded file too, never written back).
  virtual void AddKeyframeChange(int frame, int code, const WString& argument, int sprite);
  virtual void ShowStuffAtFrame();
  virtual void GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data);
  virtual void ResetGlobalAnimationDefaults();
  virtual void SetupSprites();

  // The frame clock's limit: (1000 / framemillis) x seconds, saturated at
  // the ends of int; 0 when off.
  int FrameLimit() const;

  // --- what tests read ------------------------------------------------------------------
  SpriteRunnerConfigFile* GetAnimationConfig() const { return animConfig_.get(); }
  const std::map<int, std::vector<std::unique_ptr<KeyframeChange>>>& GetKeyframes() const {
    return keyframes_;
  }
  const std::vector<CastMemberImage*>& GetSprites() const { return sprites_; }
  CastMemberText* GetSubtitle() const { return subtitle_; }
  Music* GetAnimationMusic() const { return animMusic_.get(); }
  const std::map<WString, std::unique_ptr<Sound>>& GetSounds() const { return sounds_; }
  int GetCurrentFrame() const { return currentFrame_; }
  bool AnimationOn() const { return animationOn_; }
  ScreenTransitionCrossFade* GetCrossFade() const { return transition_.get(); }
  // The scene pictures made ahead (null before the animation is read and
  // after its clean-up).
  const SplashPictures* GetScenePictures() const { return scenePictures_.get(); }
  static bool SplashAnimationPending() { return splashAnimationPending_; }

 protected:
  void DeleteSplashPageImage() override;

 private:
  // The steps of the wait for the splash's sounds to end.
  static constexpr uint32_t kSoundingStepMs = 10;
  // False when a background command must wait for the running cross-fade.
  bool BackgroundCommandMayRun(int code, const WString& argument);
  // A cross-fade that has ended is deleted with the pictures it kept alive;
  // waiting background commands then run.
  void EndFinishedCrossFade();
  bool CrossFadeRunning() const;
  void DeleteKeptPicture(Image* image);
  WString BackgroundName(const WString& argument) const;
  // The pictures the background commands of the frames that run will show,
  // and the zooms that follow each of them, to be made ahead.
  void PlanScenePictures();
  // The picture of the file as made ahead, or loaded now when it is not ready.
  std::unique_ptr<Image> ScenePicture(const WString& name);
  // The scene commands (codes 93 to 98), one each.
  void CrossFadeBackground(const WString& argument);
  void PlayAnimationMusic(const WString& argument);
  void ReplaceBackground(const WString& argument);
  void ShowSubtitle(const WString& argument);
  void ZoomSceneBackground(const WString& argument);
  void PlayAnimationSound(const WString& argument);

  std::unique_ptr<SpriteRunnerConfigFile> animConfig_;
  std::map<int, std::vector<std::unique_ptr<KeyframeChange>>> keyframes_;
  int currentFrame_ = 0;
  std::vector<CastMemberImage*> sprites_;
  std::vector<std::unique_ptr<Image>> images_;
  std::map<WString, std::unique_ptr<Sound>> sounds_;
  CastMemberText* subtitle_ = nullptr;
  std::unique_ptr<Music> animMusic_;
  bool animationOn_ = false;
  // The running cross-fade, the picture it is to delete when it begins, the
  // pictures kept for it, and the background commands that wait for it.
  std::unique_ptr<ScreenTransitionCrossFade> transition_;
  Image* transitionPrevious_ = nullptr;
  std::vector<Image*> keptPictures_;
  std::vector<std::pair<int, WString>> waitingCommands_;
  std::unique_ptr<SplashPictures> scenePictures_;
  // The file of the splash page image while a command of the animation set
  // it (empty otherwise): what a zoom made ahead must have been made of.
  WString sceneBackgroundName_;

  static bool splashAnimationPending_;
};

#endif  // FRAMEWORK_APPSCRIPT_ANIMATEDAPPSCRIPT_H
