// The cast member that shows a picture: frames, loops, cycles, mirroring, hit test, shadow, scaling and clicks.
#ifndef FRAMEWORK_CAST_CASTMEMBERIMAGE_H
#define FRAMEWORK_CAST_CASTMEMBERIMAGE_H

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/cast/CastMember.h"
#include "framework/cast/Listeners.h"
#include "framework/core/WString.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"

class ButtonListener;
class Canvas;
class ConfigFile;
class Font;
class RemoveListener;

// The direction of a frame cycle.
enum CycleType { CycleForward = 1, CycleBackward = -1 };
// Where a timed cycle stops; any other value keeps the previous stop frame.
enum CycleStopType { CycleStopAtFirst = 1, CycleStopAtLast = 2, CycleStopAtFrame = 3 };

// The states of an animation script that mean something of their own; every
// other number is a state of the script's ("State%d").
enum AnimationScriptState {
  AnimStateDone = 999,         // the end: told to the animation listener
  AnimStateFirstInert = 1000,  // from here on a state runs nothing
};

// A member drawing one Image view: a frame of a sprite sheet or a plain
// canvas. It loops through the frames (or a frame sequence), runs timed and
// stepped frame cycles, mirrors, tests hits per pixel, draws a drop shadow
// and a scaled or rotated picture, and reports clicks to its ButtonListener.
// As a CueListener any cue advances its own state.
//
// It also runs animation scripts (files under "cfg/animations/"): section
// "Init" (or a variant "Init%d" falling back to "Init") gives the starting
// look, sections "State%d" the commands of each state of the member's own
// state machine, section "Defines" variables that state keys may overwrite
// in memory. The end (AnimStateDone) is told to the animation listener as cue 13
// with the member's number, cue points as CuePoint(member, 13, n).
//
// Ownership: the member owns its Image view (its own view of a view given
// by pointer, or the view handed to it by unique pointer), its frame
// sequence and its scaled picture; never a sprite sheet it is given by
// pointer (its view borrows the sheet), only one handed to it by unique
// pointer (its view owns that one), nor the listener. A cache key given to SetImageResource stays locked in the image
// cache until another key replaces it or the member is destroyed. An
// animation file the member opened itself (the path constructor) is owned
// and deleted with it; a configuration passed in is only borrowed and must
// outlive the animation. A sheet loaded from "ImageFile" and a font made
// from the initial section are owned by the member. The animation listener
// is not owned. Main thread only.
class CastMemberImage : public CastMember, public CueListener {
 public:
  // The largest number of entries a frame sequence may have; longer texts
  // from data are cut there (the rest is logged and dropped).
  static constexpr int kMaxFrameSequence = 4096;

  // Its own view of the image's sheet or canvas (the image stays the caller's).
  CastMemberImage(Cast* cast, Image* image, int x, int y, int priority);
  // The view itself, deleted with the member.
  CastMemberImage(Cast* cast, std::unique_ptr<Image> image, int x, int y, int priority);
  // A view on the sheet (borrowed), or on a sheet the member's view takes.
  CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* sheet, int frame,
                  int row);
  CastMemberImage(Cast* cast, int x, int y, int priority, std::unique_ptr<ImageResource> sheet,
                  int frame, int row);
  // The sheet of the image cache under key (locked while the member holds it).
  CastMemberImage(Cast* cast, const WString& key, int x, int y, int priority);
  // The same from the key after the place and priority; the two numbers
  // after the key are not used.
  CastMemberImage(Cast* cast, int x, int y, int priority, const WString& key, int, int);
  // The default member: no picture, in the default cast (GetDefaultCast).
  CastMemberImage();
  // The animated member, in no cast until its animation starts: opens the
  // file at path (all construction switches off, owned) or, with an empty
  // path, borrows cfg. Reads "RemoveOnDone" and "DeleteOnDone" of "Init".
  // A missing file gives an empty configuration: the member then has no
  // image and its states do nothing.
  CastMemberImage(const WString& path, ConfigFile* cfg, CueListener* animListener,
                  RemoveListener* removeListener);
  ~CastMemberImage() override;

  int GetClassMemberType() override { return kMemberImage; }
  bool Dragged(Receiver* r) override;
  bool Clicked(Receiver* r, int button) override;
  void Paint(Canvas* target, Fr::Rectangle* clip) override;
  void HandleCycle() override;
  void CancelAllCues() override;
  void Animate(uint32_t frameTime) override;
  void UseTransparentBackground() override;
  using CastMember::UseTransparentBackground;
  void SetAlpha(int alpha) override;
  bool OnPixel(int x, int y) override;
  int GetScaledX() override;
  int GetScaledY() override;
  int GetScaledWidth() override;
  int GetScaledHeight() override;
  void Rotate(float step, int ms) override { CastMember::Rotate(step, ms); }
  SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
  void RefactorDropShadow() override;
  // A member of a cached sheet shares its finished frames with the other
  // views of the sheet while it shows no drop shadow (a shadow hangs on the
  // frame's canvas).
  void SetDropShadow(int x, int y, Color color, int alpha) override;
  void AdjustPauseTimes(uint32_t ms) override;
  // Runs state n of the animation script (999: done; 1000 and above: never).
  void DoState(int n) override;

  // --- CueListener: any cue advances the member's own state -------------------
  void Cue(CastMember* member, int type, int data) override;
  // Type 11 (a sound finished): the pending sound-cue state when one is set, else the next state.
  void Cue(CastMember* member, int type, WString text) override;

  // --- picture -------------------------------------------------------------------
  void DeleteImage();
  Image* GetImage() { return _image.get(); }
  // With the view's picture (or the scaled copy), frame, alpha, mirroring
  // and drop shadow.
  Look GetLook() override;
  // Null hides the member. Otherwise the member makes its own view of the
  // same sheet or canvas (the view given stays the caller's); the member's
  // own view given again stays as it is.
  virtual void SetImage(Image* image);
  // The member shows the view itself and deletes it with itself or when it
  // shows another; null hides the member.
  virtual void TakeImage(std::unique_ptr<Image> image);
  // A view of its own on the sheet (borrowed: it must outlive the view).
  virtual void SetImageResource(ImageResource* sheet, int frame, int row, bool noPrecut);
  // The same on a sheet that the member's view takes (deleted with it).
  void SetImageResource(std::unique_ptr<ImageResource> sheet, int frame, int row, bool noPrecut);
  // Unlocks the previous key, then gets and locks the cache's sheet for key.
  virtual void SetImageResource(const WString& key);
  WString GetImageResourceKey() const { return _imageName; }
  // Hooks for text members: nothing, nothing, 0. InitAnimation calls Init
  // and Justify for a script without an image; the text-image member
  // implements them (and TrySetText / TrySetSpacing below).
  virtual void Init(const WString& /*text*/, Font* /*font*/, const Color& /*color*/,
                    int /*width*/, int /*spacing*/) {}
  virtual void Justify() {}
  virtual void Justify(int /*justify*/, bool /*refresh*/) {}
  virtual int JustifyOffset() { return 0; }
  // The animation configuration (not owned by the caller), or null.
  virtual ConfigFile* AnimConfig() { return _animConfig; }

  // --- frames ---------------------------------------------------------------------
  // 0 without a sprite sheet.
  virtual int GetNumFrames();
  virtual int GetFrame();
  virtual int GetRow();
  virtual bool NextFrame();
  virtual bool PrevFrame();
  virtual void SetNewFrameOnly(int frame, int row);
  virtual void SetFrame(int frame, int row);
  virtual void BlitInto(Image* source, int x, int y);
  virtual void ResetFrame();

  // --- looping (all frames, or the frame sequence) ----------------------------
  // speed ms per frame, times loops (-1 for ever), a first delay and a pause
  // after each loop; only on a sheet of more than one frame.
  virtual void Loop(int speed, int times, int firstDelay, int pause);
  virtual void Loop(int speed) { Loop(speed, -1, 0, 0); }
  virtual void Loop() { Loop(1, -1, 0, 0); }
  // Hook called at the end of each loop.
  virtual void OnLooped() {}
  virtual void StopLooping(int frame);
  virtual bool GetLooping() { return _looping; }
  virtual int GetLoopTimes() { return _loopTimes; }
  virtual int GetLoopSpeed() { return _loopSpeed; }

  // --- transparency and mirroring ---------------------------------------------
  virtual void UseTransparency(Color& key);
  virtual void UseTransparency(bool on);
  virtual void MirrorHorizontal(bool on);
  virtual void MirrorVertical(bool on);

  // --- shadow and hit test ----------------------------------------------------
  // Builds the image canvas's drop shadow when one is wanted and missing.
  virtual void CheckDropShadow();
  // The alpha under the point: 0 outside, 1 for a hit without alpha, else the pixel's alpha.
  virtual int GetOnPixelAlpha(int x, int y);
  // Not owned; turns input and clicks on.
  virtual void SetButtonListener(ButtonListener* listener);

  // --- frame sequences ------------------------------------------------------
  const int* GetFrameSequence() const { return _frameSequence.get(); }
  int GetFrameSequenceLength() const { return _sequenceLength; }
  // The text of cfg's [section] key (a missing value logs and reads as "0").
  virtual void NewFrameSequence(ConfigFile* cfg, const WString& section, const WString& key);
  // "0,1,3-2,5": single frames and count-frame repeats (0, 1, 2, 2, 2, 5).
  virtual void NewFrameSequence(const WString& text);
  // Null clears the sequence. With copy the member copies count entries,
  // otherwise it takes the array (allocated with new[]) and frees it later.
  virtual void NewFrameSequence(int* frames, int count, bool copy);
  // "None" without a sequence, else the entries joined by ",".
  virtual WString GetFrameSequenceString();

  // --- cycles ------------------------------------------------------------------
  // Timed cycle over ms from the current frame to the stop frame, loops
  // times round the sheet.
  virtual void Cycle(int ms, int loops, CycleType direction, CycleStopType stop, int stopFrame);
  // Stepped cycle: one frame every msPerStep, steps times (0 or less: for ever).
  virtual void Cycle2(int msPerStep, int steps, CycleType direction);
  // Hook called after each step of a timed cycle with its fraction.
  virtual void OnCycle(double /*fraction*/) {}
  // Ends the cycle; cue 12 when requested.
  virtual void CyclingEnded();
  virtual void SetCycleCue() { _cycleCue = true; }

  // --- the animation script ----------------------------------------------------
  // The state stack; popping an empty stack returns -1 and PopChangeState
  // then requests nothing.
  virtual int PopState();
  virtual void PushState(int n) { _stateStack.push_back(n); }
  // Pops a state and requests it after delayMs (-1: 1 ms).
  virtual void PopChangeState(int delayMs);
  virtual void ClearStateStack() { _stateStack.clear(); }
  const std::vector<int>& GetStateStack() const { return _stateStack; }
  virtual void SetUseFirstFrameAsHotSpot(bool on) { _useFirstFrameAsHotSpot = on; }
  virtual bool UseFirstFrameAsHotSpot() { return _useFirstFrameAsHotSpot; }
  // Reads the initial section of variant (0: "Init" only), then, unless
  // dontStart or a negative "FirstState", requests the first state after
  // "StartDelay".
  virtual void StartAnimation(int variant, bool dontStart);
  // Borrows cfg (not owned) and listener, then StartAnimation(variant, false).
  virtual void StartNewAnimation(ConfigFile* cfg, CueListener* listener, int variant);
  // Requests the done state and locks the state machine until it has run.
  virtual void StopAnimation();
  // Borrows cfg and listener and requests state after delayMs; "Init" is not read.
  virtual void ContinueAnimation(ConfigFile* cfg, CueListener* listener, int state,
                                 int delayMs);
  // Clears the pending sound-cue state; puts a member without a cast into the default cast.
  virtual void PreInitAnimation();
  virtual void InitAnimation(int variant);
  virtual void SetCurrentStateStr(int n);
  const WString& GetCurrentSection() const { return _currentSection; }
  // Keys of section that are also keys of "Defines" overwrite those
  // variables in memory; the file is never written back because of them.
  virtual void SetDefinedVariables(const WString& section);

  // The state commands, in the order DoState applies them (TryTrace and
  // TryBreak run before; each reads the current section and does nothing
  // when its key is absent).
  virtual void TryTrace();
  virtual bool TryBreak();
  virtual void TryHide();
  virtual void TryShow();
  virtual void TryMusicStop();
  virtual void TryMusicFadeOut();
  virtual void TrySoundInit();
  virtual void TrySoundPlay();
  CueListener* SoundCueListener(int* loops);
  virtual void TrySoundPlayOneOf();
  virtual void TryFrameSequence();
  virtual void TryNextSequenceFrame();
  virtual void TrySetImage();
  virtual void TrySetFrame();
  // Text-image members only; nothing here.
  virtual void TrySetText() {}
  virtual void TrySetSpacing() {}
  virtual void TrySetPriority();
  virtual void TryMove();
  virtual void TryMoveRel();
  virtual void TryMoveTo();
  virtual void TryMoveToRel();
  virtual void TryCycle();
  virtual void TrySetAlpha();
  virtual void TryFadeTo();
  virtual void TrySetScale();
  virtual void TryScaleTo();
  virtual void TrySetRotation();
  virtual void TryRotate();
  virtual void TryRotateStop();
  virtual void TryRotateTo();
  virtual void TryBlinkStop();
  virtual void TryBlink();
  virtual void TryPushState();
  virtual void TryPopChangeState();
  virtual void TryChangeNextState();
  virtual void TryChangeState();
  virtual void TryLoopState();
  virtual void TryCuePoint();
  virtual void TryBroadcast();
  virtual bool TryDone();

  // Value readers: the key of section, else of fallbackSection (empty: none),
  // else def; traced when the trace is on. Without a configuration: def.
  virtual WString ReadString(const WString& section, const WString& fallbackSection,
                             const WString& key, const WString& def);
  virtual WString ReadString(const WString& section, const WString& key, const WString& def);
  virtual int ReadInt(const WString& section, const WString& fallbackSection,
                      const WString& key, int def);
  virtual int ReadInt(const WString& section, const WString& key, int def);
  virtual double ReadDouble(const WString& section, const WString& fallbackSection,
                            const WString& key, double def);
  virtual double ReadDouble(const WString& section, const WString& key, double def);
  virtual FrPoint ReadPoint(const WString& section, const WString& fallbackSection,
                            const WString& key, FrPoint def);
  virtual FrPoint ReadPoint(const WString& section, const WString& key, FrPoint def);
  virtual Color ReadColor(const WString& section, const WString& fallbackSection,
                          const WString& key, Color def);
  virtual Color ReadColor(const WString& section, const WString& key, Color def);
  // Tells the animation listener CuePoint(this, 13, n).
  virtual void CuePoint(int n);

  // The unset markers of animation files.
  static constexpr int kUnset = -999;
  static const WString kUnsetText;

  const WString& GetAnimationName() const { return _animName; }
  bool GetTrace() const { return _trace; }
  bool GetRemoveOnDone() const { return _removeOnDone; }
  int GetPendingSoundCueState() const { return _soundCueState; }
  int GetAnimLoopCount() const { return _animLoopCount; }
  bool HasAnimImage() const { return _hasImage; }
  // For text-image members: the "Text" of the initial section and its font
  // (the registered one, else the one the section created; not owned by the caller).
  const WString& GetAnimationText() const { return _text; }
  Font* GetAnimationFont() const { return _registeredFont ? _registeredFont : _createdFont.get(); }

 protected:
  // The pending state of a sound cue of the animation part (kUnset: none).
  int _soundCueState = kUnset;
  // The animation part's loop counter, cleared by a sound cue.
  int _animLoopCount = 0;
  // The hit test looks at frame 0 whatever frame is shown (set by the animation part).
  bool _useFirstFrameAsHotSpot = false;
  // Additive drawing: 0 off (subclasses set it), 1 plain, 2 with a moving pattern.
  int _blendMode = 0;
  int _blendPhase = 0;
  int _blendPeriod = 1;

  // Additive blit on 32-bit surfaces, both rectangles cut to clip.
  void BlendBlit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect,
                 Fr::Rectangle* clip);

 private:
  void Init();
  // The named steps of the long operations, defined in CastMemberImageSteps.h.
  struct Steps;
  // The canvas the view draws from, or null.
  Canvas* ImageCanvas();

  std::unique_ptr<Image> _image;
  ButtonListener* _buttonListener = nullptr;
  bool _looping = false;
  int _loopTimes = -1;
  int _loopSpeed = 1;
  uint32_t _loopFrameTime = 0;
  int _loopPause = 0;
  int _loopDelay = 0;
  std::unique_ptr<int[]> _frameSequence;
  int _sequenceIndex = 0;
  int _sequenceLength = 0;
  bool _cycleCue = false;
  int _cycleMode = 1;
  bool _cycleDone = false;
  uint32_t _cycleStartTime = 0;
  int _cycleDuration = 0;
  int _cycleStartFrame = 0;
  int _cycleStopFrame = 0;
  int _cycleSteps = 0;
  CycleType _cycleDirection = CycleForward;
  // The image-cache key locked by SetImageResource(key).
  WString _imageName;
  // The view is the member's own of the cached sheet of _imageName: it may
  // share the sheet's finished frames.
  bool _mayShareFrames = false;

  // --- the animation part ---------------------------------------------------------
  void DeleteAnimationResources();
  bool TraceOn();

  std::vector<int> _stateStack;
  bool _hasImage = true;
  bool _imageIsFile = false;
  // The sheet loaded from "ImageFile" (the view borrows it).
  std::unique_ptr<ImageResource> _createdImageResource;
  // The animation script: _ownAnimConfig (opened by the path constructor)
  // or a borrowed one.
  ConfigFile* _animConfig = nullptr;
  std::unique_ptr<ConfigFile> _ownAnimConfig;
  CueListener* _animListener = nullptr;
  WString _animName{u"None"};
  bool _removeOnDone = false;
  bool _deleteOnDone = false;
  WString _currentSection{u"State0"};
  int _animLoopTime = 100;
  bool _trace = false;
  int _firstState = 0;
  int _startDelay = 1;
  bool _breakAllStates = false;
  // The angle the script last asked a timed turn for ("RotateTo",
  // "RotateToRel"), while one was asked.
  bool _turnAsked = false;
  float _turnAskedAngle = 0.0f;
  WString _text;
  // Not owned.
  Font* _registeredFont = nullptr;
  configresources::FontPtr _createdFont;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERIMAGE_H
