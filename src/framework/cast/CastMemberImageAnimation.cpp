// The animation-script interpreter of image members: the initial section, the state commands, defines, the state stack and cues.
#include "framework/media/ConfigResources.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberImageSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

// Default for text keys whose empty value has a meaning of its own. TryFrameSequence clears the
// sequence on an empty text but must leave it alone when the key is absent, so an empty default
// would not do there.
const WString CastMemberImage::kUnsetText = u"$(NoTsEt)$";

namespace {

// The number -999 is exact in a double, so comparing with == is reliable. The price is that a
// script cannot use -999 as a real value: it reads as an absent key.
constexpr double kUnsetDouble = -999.0;

// True when both halves hold the marker; ReadPoint uses it to keep unset points out of the trace.
// It is not the opposite of BothGiven: for -999, 50 both functions return false.
bool IsUnset(const FrPoint& p) {
  return p.x == CastMemberImage::kUnset && p.y == CastMemberImage::kUnset;
}
// The test of the point commands: one half at -999 is enough to drop the whole command, so "Move"
// with -999, 50 moves nothing.
bool BothGiven(const FrPoint& p) {
  return p.x != CastMemberImage::kUnset && p.y != CastMemberImage::kUnset;
}

// A number of a data file as an int: truncated toward zero, limited to the
// int range (NaN reads as 0).
int TruncateToInt(double v) {
  // NaN is the one value that differs from itself. It has to be caught first, because it fails
  // both range tests below and would reach the cast, which is undefined for it.
  if (!(v == v)) return 0;
  // The limits are tested before the cast because converting a double outside the int range is
  // undefined behaviour. Inside the range the cast drops the fraction: 2.9 gives 2 and -2.9 gives
  // -2.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// A coordinate plus an offset from a script, held inside the int range.
int AddSaturated(int a, int b) {
  // Two ints cannot overflow a 64-bit sum, so the limits can be tested afterwards: 2147483000 +
  // 1000 gives 2147483647 instead of wrapping to a negative coordinate.
  const long long v = static_cast<long long>(a) + b;
  return v > 2147483647LL ? 2147483647 : (v < -2147483648LL ? -2147483647 - 1 : static_cast<int>(v));
}

// The standard wide text to integer conversion: leading blanks, a sign,
// digits; 0 for text that is not a number. Saturates instead of overflowing.
int WideToInt(const WString& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long v = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Once the value has reached ten billion, further digits are dropped. It is far outside the
    // int range by then, so the result still saturates, and v itself cannot overflow however long
    // the text is.
    if (v < 10000000000LL) v = v * 10 + (text[i] - u'0');
  }
  if (negative) v = -v;
  // The limits are symmetric: the smallest result is -2147483647, one above the smallest int.
  return v > 2147483647LL ? 2147483647 : (v < -2147483647LL ? -2147483647 : static_cast<int>(v));
}

// An easing number from a data file; an unknown one eases linearly.
TimeTransform ToTimeTransform(int kind) {
  // The range test relies on the enumerators between these two being contiguous; a kind added
  // outside the range would turn into the linear one.
  if ((kind >= TimeTransformLinear && kind <= TimeTransformEaseInLogLinear)) {
    return static_cast<TimeTransform>(kind);
  }
  // The caller's own table (1000) needs a table, which a script cannot give.
  return TimeTransformLinear;
}

}  // namespace

// --- construction --------------------------------------------------------------------

CastMemberImage::CastMemberImage() : CastMember() {
  Init();
  if (Cast* cast = GetDefaultCast()) SetCast(cast);
}

CastMemberImage::CastMemberImage(const WString& path, ConfigFile* cfg, CueListener* animListener,
                                 RemoveListener* removeListener)
    : CastMember() {
  Init();
  // A path wins over cfg, which is then ignored. The readers go through _animConfig in both cases;
  // _ownAnimConfig just keeps an opened file alive.
  if (!path.empty()) {
    _ownAnimConfig = std::make_unique<ConfigFile>(path);
    _animConfig = _ownAnimConfig.get();
  } else {
    _animConfig = cfg;
  }
  _animListener = animListener;
  SetRemoveListener(removeListener);
  // The member listens to its own cues, so the end of a move or blink that a state asked to be
  // cued for comes back to Cue and advances the script.
  SetCueListener(this);
  // These reads need _animConfig set above. No variant is known yet, so they look at the plain
  // "Init" section, and as virtual calls in a constructor they run this class's readers, not those
  // of a subclass.
  _removeOnDone = ReadInt(u"Init", u"RemoveOnDone", 0) != 0;
  _deleteOnDone = ReadInt(u"Init", u"DeleteOnDone", 0) != 0;
  // Deletion hangs on leaving the cast, so DeleteOnDone has to imply RemoveOnDone; otherwise the
  // done state would leave the removal flag unset.
  if (_deleteOnDone) {
    _removeOnDone = true;
    DeleteOnRemovedFromCast(true);
  }
}

void CastMemberImage::DeleteAnimationResources() {
  // A sound still playing must not cue a member that is gone.
  Channel::DetachCueListener(this);
  // The borrowed pointer may point at the script owned below, so it is cleared before that script
  // is deleted.
  _animConfig = nullptr;
  _ownAnimConfig.reset();
  _createdFont.reset();
}

// --- the state stack -------------------------------------------------------------------

int CastMemberImage::PopState() {
  // The value -1 stands for an empty stack, but a script can push -1 as well. A caller that must
  // tell the two apart tests the stack first, as PopChangeState does.
  if (_stateStack.empty()) {
    if (GetVerbose()) DebugVar2(LogInfo, u"PopState: the state stack of %s is empty", _animName);
    return -1;
  }
  const int n = _stateStack.back();
  _stateStack.pop_back();
  return n;
}

void CastMemberImage::PopChangeState(int delayMs) {
  // An empty stack requests nothing: the chain stays where it is.
  if (_stateStack.empty()) {
    if (GetVerbose())
      DebugVar2(LogInfo, u"PopChangeState: the state stack of %s is empty", _animName);
    return;
  }
  const int n = PopState();
  // A delay of -1 selects the ChangeState overload without a delay; any other number is passed on
  // unchanged.
  if (delayMs == -1) {
    ChangeState(n);
  } else {
    ChangeState(n, delayMs);
  }
}

// --- start, continue and stop -------------------------------------------------------

void CastMemberImage::StartAnimation(int variant, bool dontStart) {
  // Set again on each start, because the cue listener may have been changed since construction and
  // the script depends on its own cues to go from state to state.
  SetCueListener(this);
  InitAnimation(variant);
  // InitAnimation has just read _firstState and _startDelay, so it must run before this test. With
  // "FirstState" at -1 the member takes its initial look and waits until someone requests a state.
  if (!dontStart && _firstState >= 0) ChangeState(_firstState, _startDelay);
}

void CastMemberImage::StartNewAnimation(ConfigFile* cfg, CueListener* listener, int variant) {
  SetCueListener(this);
  // The script the member opened itself goes when another one replaces it.
  if (cfg != _animConfig) _ownAnimConfig.reset();
  // The caller may hand back the script that the member owns, as got from AnimConfig(). The
  // comparison above then keeps that file alive; resetting it regardless would leave this pointer
  // to a deleted object.
  _animConfig = cfg;
  _animListener = listener;
  StartAnimation(variant, false);
}

void CastMemberImage::StopAnimation() {
  // The request is made before the lock, so that the done state is what the locked machine still
  // has to run; DoState then tells the animation listener in the usual way.
  ChangeState(AnimStateDone);
  ChangeStateLock(true);
}

void CastMemberImage::ContinueAnimation(ConfigFile* cfg, CueListener* listener, int state,
                                        int delayMs) {
  SetCueListener(this);
  // The script the member opened itself goes when another one replaces it.
  if (cfg != _animConfig) _ownAnimConfig.reset();
  _animConfig = cfg;
  _animListener = listener;
  // InitAnimation is skipped, so the name, the state stack, the trace switch and a loop countdown
  // in progress carry over from the earlier script. A count left in _animLoopCount goes on
  // counting in the first state run here.
  PreInitAnimation();
  ChangeState(state, delayMs);
}

void CastMemberImage::PreInitAnimation() {
  // A sound-cue state left from an earlier script would otherwise send the next finished sound to
  // a state number of that old script, and would also make SoundCueListener ignore plain
  // "SoundCue" keys.
  _soundCueState = kUnset;
  if (!GetCast()) {
    if (Cast* cast = GetDefaultCast()) SetCast(cast);
  }
}

// Sets just the section name that the Try commands read from, for example "State12" for 12; the
// state machine's own number is not touched.
void CastMemberImage::SetCurrentStateStr(int n) { _currentSection = Format(u"State%d", n); }

// With "Speed" in both "Defines" and "State3", running state 3 replaces the variable by the
// state's value. The old value is not restored when the state is left, and other members borrowing
// the same configuration see the change too.
void CastMemberImage::SetDefinedVariables(const WString& section) {
  if (!_animConfig) return;
  // Both key lists are local copies, so the writes in the loop cannot disturb the iteration.
  const std::list<WString> defines = _animConfig->GetKeysInSection(u"Defines");
  const std::list<WString> keys = _animConfig->GetKeysInSection(section);
  for (const WString& define : defines) {
    for (const WString& key : keys) {
      if (key != define) continue;
      const WString value = _animConfig->Value(section, key, ConfigFile::kNoDefault).GetText();
      // In memory only: a changed animation file must never be written into
      // the per-user folder, where it would override the shipped one.
      _animConfig->AllowFlushes(false);
      _animConfig->Write(u"Defines", define, value);
    }
  }
}

// --- the initial section --------------------------------------------------------------

void CastMemberImage::InitAnimation(int variant) {
  _animName = u"None";
  PreInitAnimation();
  // Variant 2 reads "Init2" and falls back to "Init" key by key, so a variant need list only what
  // differs. Variant 0 or a negative one reads "Init" with no fallback.
  const WString first = variant > 0 ? Format(u"Init%d", variant) : WString(u"Init");
  const WString fb = variant > 0 ? WString(u"Init") : WString();

  Steps::ReadInitDebugging(*this, first, fb);
  Steps::ReadInitIdentity(*this, first, fb);
  const WString image = Steps::ReadInitImageName(*this, first, fb);
  _startDelay = ReadInt(first, fb, u"StartDelay", 1);
  // Decides which kind of script this is: without an image the text keys are read here, and the
  // states later skip their image, frame and cycle commands.
  _hasImage = !image.empty();
  Steps::ReadInitRegisteredFont(*this, first, fb);
  Steps::InitSheet sheet;
  if (!_hasImage) {
    Steps::ReadInitText(*this, first, fb);
  } else {
    sheet = Steps::ReadInitSheet(*this, first, fb);
  }
  // The placement is read here but applied after ResetScript and after the image is set, so that
  // alpha, scale and rotation act on the new picture.
  const Steps::InitPlacement placement = Steps::ReadInitPlacement(*this, first, fb);
  UseSmoothing(ReadInt(first, fb, u"UseSmoothing", 1) != 0);

  _currentSection = u"State0";
  // A countdown left from an earlier run would make DoState request states of its own in the new
  // one.
  _animLoopCount = 0;
  ResetScript();

  if (_hasImage) Steps::SetInitImage(*this, image, sheet);
  Steps::ApplyInitPlacement(*this, placement);
  SetPauseable(ReadInt(first, fb, u"Pauseable", 1) != 0);
  // Comes last because the picture is set at frame 0, row 0 for a file; the starting frame of the
  // script has to be chosen on the new sheet.
  if (_hasImage && (sheet.frame != 0 || sheet.row != 0)) SetFrame(sheet.frame, sheet.row);
}

void CastMemberImage::Steps::ReadInitDebugging(CastMemberImage& self, const WString& first,
                                               const WString& fb) {
  self.ReadInt(first, fb, u"Break", 0);
  self._breakAllStates = self.ReadInt(first, fb, u"BreakAllStates", 0) != 0;
  // Read early so that the reads after this one show up in the trace.
  self._trace = self.ReadInt(first, fb, u"Trace", 0) != 0;
  // The defines are overwritten before the name, image and placement are read, so those values can
  // already depend on them.
  self.SetDefinedVariables(u"Init");
}

void CastMemberImage::Steps::ReadInitIdentity(CastMemberImage& self, const WString& first,
                                              const WString& fb) {
  self._animName = self.ReadString(first, fb, u"Name", u"CastMember Animation");
  self.SetName(self._animName);
  self.SetNumber(self.ReadInt(first, fb, u"Number", 0));
  self._firstState = self.ReadInt(first, fb, u"FirstState", 0);
  if (self.ReadInt(first, fb, u"Show", 1) != 0) {
    self.Show();
  } else {
    self.Hide();
  }
}

WString CastMemberImage::Steps::ReadInitImageName(CastMemberImage& self, const WString& first,
                                                  const WString& fb) {
  // "Image" is a key of the image cache and "ImageFile" a file to load. The second is looked at
  // when the first is absent or empty, so "Image" wins when both are given.
  WString image = self.ReadString(first, fb, u"Image", u"");
  self._imageIsFile = false;
  if (image.empty()) {
    image = self.ReadString(first, fb, u"ImageFile", u"");
    self._imageIsFile = !image.empty();
  }
  return image;
}

void CastMemberImage::Steps::ReadInitRegisteredFont(CastMemberImage& self, const WString& first,
                                                    const WString& fb) {
  self._registeredFont =
      self._animConfig ? configresources::RegisteredFont(*self._animConfig, first) : nullptr;
  // The lookup takes a single section, so the fallback that the value readers do by themselves has
  // to be spelled out here.
  if (!self._registeredFont && !fb.empty() && self._animConfig)
    self._registeredFont = configresources::RegisteredFont(*self._animConfig, fb);
}

void CastMemberImage::Steps::ReadInitText(CastMemberImage& self, const WString& first,
                                          const WString& fb) {
  self._text = self.ReadString(first, fb, u"Text", u"");
  const int textWidth = self.ReadInt(first, fb, u"TextWidth", 0);
  // The font of an earlier start is moved aside, not released, because the text may still be using
  // it until Init below gives it another. When a registered font is found, _createdFont stays
  // null.
  configresources::FontPtr oldFont = std::move(self._createdFont);
  if (!self._registeredFont && self._animConfig) {
    self._createdFont.reset(
        configresources::NewFont(*self._animConfig, first, u"Font", u"FontSize", u"FontStyle"));
    if (!self._createdFont && !fb.empty()) {
      self._createdFont.reset(
          configresources::NewFont(*self._animConfig, fb, u"Font", u"FontSize", u"FontStyle"));
    }
  }
  const Color fontCol = self.ReadColor(first, fb, u"FontCol", Color(255, 255, 255, 255));
  const Color shadowCol = self.ReadColor(first, fb, u"ShadowCol", Color(0, 0, 0, 255));
  const FrPoint shadowDist = ReadShadowDistance(self, first, fb);
  const int shadowAlpha = self.ReadInt(first, fb, u"ShadowAlpha", 255);
  const int justify = self.ReadInt(first, fb, u"Justify", 1);
  const int spacing = self.ReadInt(first, fb, u"Spacing", 0);
  // Passes on the font already chosen, which can be null. In this class Init and Justify do
  // nothing; a text-image member builds its picture here, which is why the shadow and the
  // justification follow.
  self.Init(self._text, self._registeredFont ? self._registeredFont : self._createdFont.get(),
            fontCol, textWidth, spacing);
  // The font of an earlier start is released once the text holds the new one.
  oldFont.reset();
  // One axis is enough for a shadow: a distance of 0, 3 drops it straight down. With 0, 0 no
  // shadow is set, whatever colour and alpha the script gives.
  if (shadowDist.x != 0 || shadowDist.y != 0) {
    self.SetDropShadow(shadowDist.x, shadowDist.y, shadowCol, shadowAlpha);
  }
  self.Justify(justify, true);
}

CastMemberImage::Steps::InitSheet CastMemberImage::Steps::ReadInitSheet(CastMemberImage& self,
                                                                        const WString& first,
                                                                        const WString& fb) {
  InitSheet sheet;
  sheet.frame = self.ReadInt(first, fb, u"Frame", 0);
  sheet.row = self.ReadInt(first, fb, u"Row", 0);
  // The layout of the sheet is needed just for a file that SetInitImage loads itself; for a cache
  // key SetInitImage does not look at these fields.
  if (self._imageIsFile) {
    sheet.frames = self.ReadInt(first, fb, u"ImageFrames", 1);
    sheet.rows = self.ReadInt(first, fb, u"ImageRows", 1);
    sheet.perPixel = self.ReadInt(first, fb, u"ImagePerPixel", 0);
    sheet.transparency = self.ReadInt(first, fb, u"ImageTransparency", 1);
  }
  return sheet;
}

CastMemberImage::Steps::InitPlacement CastMemberImage::Steps::ReadInitPlacement(
    CastMemberImage& self, const WString& first, const WString& fb) {
  InitPlacement placement;
  placement.move = self.ReadPoint(first, fb, u"Move", FrPoint(kUnset, kUnset));
  placement.moveRel = self.ReadPoint(first, fb, u"MoveRel", FrPoint(kUnset, kUnset));
  placement.alpha = self.ReadInt(first, fb, u"Alpha", 255);
  placement.scaleX = self.ReadDouble(first, fb, u"ScaleX", 1.0);
  placement.scaleY = self.ReadDouble(first, fb, u"ScaleY", 1.0);
  const double scale = self.ReadDouble(first, fb, u"Scale", kUnsetDouble);
  // "Scale" overrides both single factors: with "Scale" 2 and "ScaleX" 0.5 the member starts at 2
  // by 2.
  if (scale != kUnsetDouble) placement.scaleX = placement.scaleY = scale;
  placement.rotation = self.ReadDouble(first, fb, u"Rotation", 0.0);
  placement.priority = self.ReadInt(first, fb, u"Priority", 1);
  return placement;
}

void CastMemberImage::Steps::SetInitImage(CastMemberImage& self, const WString& image,
                                          const InitSheet& sheet) {
  if (!self._imageIsFile) {
    self.SetImageResource(image);
    return;
  }
  // The file's sheet replaces any cache key the member held.
  if (!self._imageName.empty()) ImageResources::Unlock(self._imageName);
  // Cleared after the unlock so that the same key is not unlocked a second time when the member
  // later takes another image or is destroyed.
  self._imageName.clear();
  // The current view still borrows this sheet. It is kept alive until SetImageResource below has
  // replaced the view, since deleting it now would leave the view pointing at freed memory.
  std::unique_ptr<ImageResource> old = std::move(self._createdImageResource);
  // The two flags count as on for exactly 1; any other number in the file means off.
  self._createdImageResource = std::make_unique<ImageResource>(
      image, sheet.frames, sheet.rows, sheet.perPixel == 1 ? Canvas::PerPixelFormat() : nullptr,
      sheet.transparency == 1, false);
  self.SetImageResource(self._createdImageResource.get(), 0, 0, false);
  // The view of the earlier sheet is gone now; so may the sheet be.
  old.reset();
}

void CastMemberImage::Steps::ApplyInitPlacement(CastMemberImage& self,
                                                const InitPlacement& placement) {
  self.SetAlpha(placement.alpha);
  // Each axis of the offset is judged alone, unlike in the state commands: -999, 5 moves by 5 down
  // and not at all sideways.
  const int dx = placement.moveRel.x == kUnset ? 0 : placement.moveRel.x;
  const int dy = placement.moveRel.y == kUnset ? 0 : placement.moveRel.y;
  // The offset is added to the start position in one step: "Move" 100, 50 with "MoveRel" -10, 5
  // places the member at 90, 55.
  self.Move(AddSaturated(placement.move.x, dx), AddSaturated(placement.move.y, dy), true);
  self.SetPriority(placement.priority, true);
  self.SetPrevPri(placement.priority);
  if (placement.scaleX != 1.0 || placement.scaleY != 1.0) {
    self.SetScale(static_cast<float>(placement.scaleX), static_cast<float>(placement.scaleY));
  }
  // A turn still running from an earlier start is ended first, since it would go on changing the
  // angle set on the next line.
  self.StopRotating(false);
  self.SetRotation(static_cast<float>(placement.rotation));
}

// --- running a state --------------------------------------------------------------------

void CastMemberImage::DoState(int n) {
  // Without a script there is no section to read, and numbers from 1000 up are inert by
  // definition, so a state machine parked there runs nothing.
  if (!_animConfig || n >= AnimStateFirstInert) return;
  // The done state has no section: a "State999" in the file is not read. The listener is told
  // through cue 13 with the member's number.
  if (n == AnimStateDone) {
    if (_removeOnDone || GetDeleteOnRemovedFromCast()) SetCast(nullptr);
    if (_animListener) _animListener->Cue(this, kCueAnimationDone, GetNumber());
    return;
  }
  // From here on the commands read _currentSection. Their order is part of the script format: a
  // section can hold many keys, and the later commands build on the results of the earlier ones,
  // wherever the keys stand in the file.
  SetCurrentStateStr(n);
  TryTrace();
  // The break-point keys ("BreakAllStates", "Break") are markers for development only.
  SetDefinedVariables(_currentSection);

  TryHide();
  TryShow();
  // Counts down a loop begun by "LoopState". With that key at 5, 20 and "LoopCounter" 3, state 5
  // runs with counts 3, 2 and 1: the first two runs request state 5 again, the third requests
  // state 6. It stands before the commands, so a section's own state request is made after this
  // one.
  if (_animLoopCount > 0) {
    --_animLoopCount;
    ChangeState(_animLoopCount <= 0 ? GetState() + 1 : GetState(), _animLoopTime);
  }
  TryMusicStop();
  TryMusicFadeOut();
  TrySoundInit();
  TrySoundPlay();
  TrySoundPlayOneOf();
  TryFrameSequence();
  TryNextSequenceFrame();
  TrySetImage();
  TrySetFrame();
  TrySetText();
  TrySetSpacing();
  TrySetPriority();
  TryMove();
  TryMoveRel();
  TryMoveTo();
  TryMoveToRel();
  TryCycle();
  TrySetAlpha();
  TryFadeTo();
  TrySetScale();
  TryScaleTo();
  TrySetRotation();
  TryRotate();
  TryRotateStop();
  TryRotateTo();
  TryBlinkStop();
  TryBlink();
  TryPushState();
  TryPopChangeState();
  TryChangeNextState();
  TryChangeState();
  TryLoopState();
  TryCuePoint();
  TryBroadcast();
  // The result is not needed, because "Done" just requests the done state and all other commands
  // of the section have run by now.
  TryDone();
}

void CastMemberImage::CuePoint(int n) {
  if (_animListener) _animListener->CuePoint(this, kCueAnimationDone, n);
}

bool CastMemberImage::TraceOn() { return _trace && GetVerbose(); }

// --- the state commands ------------------------------------------------------------------

void CastMemberImage::TryTrace() {
  // The switch outlasts the state: a section without the key leaves it as it was, and one with 0
  // turns it off.
  const int v = ReadInt(_currentSection, u"Trace", kUnset);
  if (v != kUnset) _trace = v != 0;
}

bool CastMemberImage::TryBreak() { return ReadInt(_currentSection, u"Break", 0) != 0; }

void CastMemberImage::TryHide() {
  const int v = ReadInt(_currentSection, u"Hide", kUnset);
  // "Hide" with 0 does nothing, whereas "Show" with 0 hides. TryShow runs afterwards, so "Show"
  // decides when a section has both.
  if (v != kUnset && v != 0) Hide();
}

void CastMemberImage::TryShow() {
  const int v = ReadInt(_currentSection, u"Show", kUnset);
  if (v == kUnset) return;
  if (v != 0) {
    Show();
  } else {
    Hide();
  }
}

void CastMemberImage::TryMusicStop() {
  if (ReadInt(_currentSection, u"MusicStop", 0) != 0) Music::Stop();
}

void CastMemberImage::TryMusicFadeOut() {
  if (ReadInt(_currentSection, u"MusicFadeOut", 0) == 0) return;
  Music::FadeOut(ReadInt(_currentSection, u"MusicFadeTime", 1000));
}

void CastMemberImage::TrySoundInit() {
  const WString name = ReadString(_currentSection, u"SoundInit", u"0");
  // A name must have at least two characters. That makes the default "0", and a "0" written in the
  // file, mean no sound; the play commands use the same test.
  if (name.size() > 1) Sound::Init(name);
}

// The loops ("SoundLoops", at least 1) and the cue listener of a sound the
// current section plays: this member for "SoundCueState" (which becomes the
// pending sound-cue state) or "SoundCue" (unless a sound-cue state is still
// pending), else none.
CueListener* CastMemberImage::SoundCueListener(int* loops) {
  const int cueState = ReadInt(_currentSection, u"SoundCueState", kUnset);
  *loops = ReadInt(_currentSection, u"SoundLoops", 1);
  // The count is set on every path, also when no listener is returned, because the callers need it
  // either way.
  if (*loops < 1) *loops = 1;
  if (cueState != kUnset) {
    // A new sound-cue state replaces one still pending; the end of the sound then leads to the
    // newer state.
    _soundCueState = cueState;
    return this;
  }
  if (ReadInt(_currentSection, u"SoundCue", 0) == 0) return nullptr;
  // A finished sound goes to the pending state when one is set. A plain "SoundCue" accepted now
  // could therefore trigger that state with the wrong sound, so it is dropped until the pending
  // one has been used.
  if (_soundCueState == kUnset) return this;
  if (TraceOn()) {
    DebugVar2(LogAlways,
              u"ANIMATION TRACE: Name:%s, Number:%7d, NOTICE: A SoundCue was ignored because "
              u"there is a pending SoundCueState in effect.",
              _animName, GetNumber());
  }
  return nullptr;
}

void CastMemberImage::TrySoundPlay() {
  const WString name = ReadString(_currentSection, u"SoundPlay", u"0");
  if (name.size() <= 1) return;
  int loops = 1;
  CueListener* listener = SoundCueListener(&loops);
  // The script counts plays, the call counts repeats after the first: "SoundLoops" 1 passes 0 and
  // 3 passes 2.
  Sound::Play(name, loops - 1, listener, -1, 1);
}

void CastMemberImage::TrySoundPlayOneOf() {
  const WString name = ReadString(_currentSection, u"SoundPlayOneOf", u"0");
  if (name.size() <= 1) return;
  int loops = 1;
  CueListener* listener = SoundCueListener(&loops);
  Sound::PlayOneOf(name, loops - 1, listener, -1, 1, false);
}

void CastMemberImage::TryFrameSequence() {
  const WString text = ReadString(_currentSection, u"FrameSequence", kUnsetText);
  if (text == kUnsetText) return;
  // The first character decides: "0,1,3-2" is parsed as a sequence, while "None" or "-1" clears
  // the current one.
  if (!text.empty() && text[0] >= u'0' && text[0] <= u'9') {
    NewFrameSequence(text);
  } else {
    // Any other text, the empty one included, clears the sequence.
    NewFrameSequence(nullptr, 0, true);
  }
}

void CastMemberImage::TryNextSequenceFrame() {
  const int v = ReadInt(_currentSection, u"NextSequenceFrame", kUnset);
  if (v == kUnset || v == 0 || !_frameSequence || _sequenceLength <= 0) return;
  // The index moves on before the frame is shown. With the sequence 4, 5, 6 and the index at 0,
  // three runs show 5, 6 and 4, and OnLooped is called on the third, when the index wraps.
  ++_sequenceIndex;
  if (_sequenceIndex >= _sequenceLength || _sequenceIndex < 0) {
    _sequenceIndex = 0;
    OnLooped();
  }
  SetFrame(_frameSequence[_sequenceIndex], GetRow());
}

void CastMemberImage::TrySetImage() {
  // A text script has no sheet to swap, so its "Image" keys are ignored.
  if (!_hasImage) return;
  const WString image = ReadString(_currentSection, u"Image", u"");
  if (!image.empty()) SetImageResource(image);
}

void CastMemberImage::TrySetFrame() {
  if (!_hasImage) return;
  int frame = ReadInt(_currentSection, u"Frame", kUnset);
  int row = ReadInt(_currentSection, u"Row", kUnset);
  if (frame == kUnset && row == kUnset) return;
  // A missing half keeps its present value: at frame 3, row 0, a section with just "Row" 2 shows
  // frame 3 of row 2. TrySetImage has run before, so the numbers refer to a sheet set in the same
  // state.
  if (frame == kUnset) frame = GetFrame();
  if (row == kUnset) row = GetRow();
  SetFrame(frame, row);
}

void CastMemberImage::TrySetPriority() {
  const int v = ReadInt(_currentSection, u"Priority", kUnset);
  if (v != kUnset) SetPriority(v, true);
}

void CastMemberImage::TryMove() {
  const FrPoint p = ReadPoint(_currentSection, u"Move", FrPoint(kUnset, kUnset));
  if (BothGiven(p)) Move(p.x, p.y, true);
}

void CastMemberImage::TryMoveRel() {
  const FrPoint p = ReadPoint(_currentSection, u"MoveRel", FrPoint(kUnset, kUnset));
  // Counts from the position after TryMove, so a section with both keys gets the absolute place
  // first and the offset on top.
  if (BothGiven(p)) Move(AddSaturated(GetX(), p.x), AddSaturated(GetY(), p.y), true);
}

void CastMemberImage::TryMoveTo() {
  const FrPoint p = ReadPoint(_currentSection, u"MoveTo", FrPoint(kUnset, kUnset));
  if (!BothGiven(p)) return;
  // The cue is requested before the move starts, so that it belongs to this move.
  if (ReadInt(_currentSection, u"MoveToCue", 0) != 0) SetMoveCue();
  const int ms = ReadInt(_currentSection, u"MoveToTime", 1000);
  const int kind = ReadInt(_currentSection, u"MoveToTimeTransform", 0);
  const double mult = ReadDouble(_currentSection, u"MoveToTimeTransformMultiplier", 1.0);
  // A negative time becomes 0 before the conversion; as an unsigned number, -1 would be 4294967295
  // ms, a move of about 49 days.
  MoveTo(p.x, p.y, static_cast<uint32_t>(ms < 0 ? 0 : ms), ToTimeTransform(kind),
         static_cast<float>(mult));
}

void CastMemberImage::TryMoveToRel() {
  const FrPoint p = ReadPoint(_currentSection, u"MoveToRel", FrPoint(kUnset, kUnset));
  if (!BothGiven(p)) return;
  if (ReadInt(_currentSection, u"MoveToCue", 0) != 0) SetMoveCue();
  const int ms = ReadInt(_currentSection, u"MoveToTime", 1000);
  const int kind = ReadInt(_currentSection, u"MoveToTimeTransform", 0);
  const double mult = ReadDouble(_currentSection, u"MoveToTimeTransformMultiplier", 1.0);
  // The offset becomes an absolute target here, from the position at this moment. The time, cue
  // and easing come from the same "MoveTo" keys that TryMoveTo uses.
  MoveTo(AddSaturated(GetX(), p.x), AddSaturated(GetY(), p.y),
         static_cast<uint32_t>(ms < 0 ? 0 : ms), ToTimeTransform(kind), static_cast<float>(mult));
}

void CastMemberImage::TryCycle() {
  if (!_hasImage) return;
  const int loops = ReadInt(_currentSection, u"Cycle", kUnset);
  if (loops == kUnset) return;
  int stopFrame = ReadInt(_currentSection, u"CycleStopFrame", 0);
  const bool cue = ReadInt(_currentSection, u"CycleCue", 0) != 0;
  const int ms = ReadInt(_currentSection, u"CycleTime", 1000);
  const int direction = ReadInt(_currentSection, u"CycleDirection", 1);
  if (cue) SetCycleCue();
  const int frames = GetNumFrames();
  if (stopFrame < 0) stopFrame = 0;
  if (stopFrame > frames) stopFrame = frames;
  // The value of "Cycle" itself is the number of loops. Just -1 as direction runs backward; 0 or
  // any other number runs forward.
  Cycle(ms, loops, direction == -1 ? CycleBackward : CycleForward, CycleStopAtFrame, stopFrame);
}

void CastMemberImage::TrySetAlpha() {
  const int v = ReadInt(_currentSection, u"Alpha", kUnset);
  if (v != kUnset) SetAlpha(v);
}

void CastMemberImage::TryFadeTo() {
  const int target = ReadInt(_currentSection, u"FadeTo", kUnset);
  if (target == kUnset) return;
  CueListener* listener = ReadInt(_currentSection, u"FadeToCue", 0) != 0 ? this : nullptr;
  int ms = ReadInt(_currentSection, u"FadeToTime", 1000);
  if (ms < 0) ms = 0;
  // The present alpha picks the direction. TrySetAlpha has run already, so "Alpha" 0 with "FadeTo"
  // 255 in one section fades in from nothing. An alpha equal to the target goes to FadeOut.
  if (GetAlpha() < target) {
    FadeIn(target, static_cast<uint32_t>(ms), listener);
  } else {
    FadeOut(target, static_cast<uint32_t>(ms), listener);
  }
}

void CastMemberImage::TrySetScale() {
  const double scale = ReadDouble(_currentSection, u"Scale", kUnsetDouble);
  // "Scale" ends the command here, so "ScaleX" and "ScaleY" in the same section are not read.
  if (scale != kUnsetDouble) {
    SetScale(static_cast<float>(scale), 0.0f);
    return;
  }
  double sx = ReadDouble(_currentSection, u"ScaleX", kUnsetDouble);
  double sy = ReadDouble(_currentSection, u"ScaleY", kUnsetDouble);
  if (sx == kUnsetDouble && sy == kUnsetDouble) return;
  // An axis the section does not name keeps its current factor, so the picture can be stretched
  // one way alone.
  if (sx == kUnsetDouble) sx = GetScaleX();
  if (sy == kUnsetDouble) sy = GetScaleY();
  SetScale(static_cast<float>(sx), static_cast<float>(sy));
}

void CastMemberImage::TryScaleTo() {
  double sx = ReadDouble(_currentSection, u"ScaleTo", kUnsetDouble);
  double sy = sx;
  // The single-axis keys are a second choice, read when "ScaleTo" is absent; a missing axis then
  // has its current factor as target and stays as it is.
  if (sx == kUnsetDouble) {
    sx = ReadDouble(_currentSection, u"ScaleToX", kUnsetDouble);
    sy = ReadDouble(_currentSection, u"ScaleToY", kUnsetDouble);
    if (sx == kUnsetDouble && sy == kUnsetDouble) return;
    if (sx == kUnsetDouble) sx = GetScaleX();
    if (sy == kUnsetDouble) sy = GetScaleY();
  }
  CueListener* listener = ReadInt(_currentSection, u"ScaleToCue", 0) != 0 ? this : nullptr;
  const int ms = ReadInt(_currentSection, u"ScaleToTime", 1000);
  const int kind = ReadInt(_currentSection, u"ScaleToTimeTransform", 0);
  const double mult = ReadDouble(_currentSection, u"ScaleToTimeTransformMultiplier", 1.0);
  ScaleTo(static_cast<float>(sx), ms, listener, ToTimeTransform(kind), static_cast<float>(mult),
          static_cast<float>(sy));
}

void CastMemberImage::TrySetRotation() {
  const double v = ReadDouble(_currentSection, u"Rotation", kUnsetDouble);
  if (v != kUnsetDouble) SetRotation(static_cast<float>(v));
}

void CastMemberImage::TryRotate() {
  const double step = ReadDouble(_currentSection, u"Rotate", kUnsetDouble);
  if (step == kUnsetDouble) return;
  Rotate(static_cast<float>(step), ReadInt(_currentSection, u"RotateTime", 1));
}

void CastMemberImage::TryRotateStop() {
  if (ReadInt(_currentSection, u"RotateStop", 0) == 0) return;
  // Stopping asks for the upright position unless "RotateStopUpright" is 0. It runs between
  // TryRotate and TryRotateTo, so one section can end a spin and begin a timed turn.
  StopRotating(ReadInt(_currentSection, u"RotateStopUpright", 1) != 0);
}

void CastMemberImage::TryRotateTo() {
  CueListener* listener = ReadInt(_currentSection, u"RotateToCue", 0) != 0 ? this : nullptr;
  const int ms = ReadInt(_currentSection, u"RotateToTime", 1000);
  const int kind = ReadInt(_currentSection, u"RotateToTimeTransform", 0);
  const float mult =
      static_cast<float>(ReadDouble(_currentSection, u"RotateToTimeTransformMultiplier", 1.0));
  const double to = ReadDouble(_currentSection, u"RotateTo", kUnsetDouble);
  double target;
  if (to != kUnsetDouble) {
    target = to;
  } else {
    const double rel = ReadDouble(_currentSection, u"RotateToRel", kUnsetDouble);
    if (rel == kUnsetDouble) return;
    // The turn counts from the current rotation. A timed turn stores the
    // angle it was asked for negated: while one runs, or when the member
    // still stands where the script's last turn put it, the turn counts
    // from that angle, so relative turns go on after an absolute one. A
    // rotation placed otherwise ("Rotation", a spin) counts as it is.
    double current = GetRotation();
    // After "RotateTo" 90 the member stands at -90. A "RotateToRel" of 30 then counts from 90 and
    // aims at 120, also while the first turn is still running. After a plain "Rotation" of 45 the
    // same key aims at 75.
    if (TimedTurnRunning()) {
      current = -static_cast<double>(TimedTurnEnd());
    } else if (_turnAsked && GetRotation() == -_turnAskedAngle) {
      current = _turnAskedAngle;
    }
    target = current + rel;
  }
  _turnAsked = true;
  // Kept as the same float that RotateTo receives and with the script's sign, because the next
  // relative turn compares its negation with GetRotation() for exact equality.
  _turnAskedAngle = static_cast<float>(target);
  RotateTo(static_cast<float>(target), ms, listener, ToTimeTransform(kind), mult);
}

void CastMemberImage::TryBlinkStop() {
  if (ReadInt(_currentSection, u"BlinkStop", 0) != 0) StopBlinking();
}

void CastMemberImage::TryBlink() {
  const int times = ReadInt(_currentSection, u"Blink", kUnset);
  // Zero and negative counts are ignored, so a script cannot ask for endless blinking with -1.
  if (times == kUnset || times < 1) return;
  const int on = ReadInt(_currentSection, u"BlinkTimeOn", 1000);
  const int off = ReadInt(_currentSection, u"BlinkTimeOff", 1000);
  if (ReadInt(_currentSection, u"BlinkCue", 0) != 0) SetBlinkCue();
  // Cue and rate are set first, so that the blinking begins with them. TryBlinkStop has run
  // before, so a section may stop the old blinking and start a new one.
  SetBlinkRate(on, off);
  Blink(times);
}

void CastMemberImage::TryPushState() {
  const WString list = ReadString(_currentSection, u"PushState", kUnsetText);
  if (list == kUnsetText) return;
  std::vector<WString> items;
  StringUtils::Tokenize(list, items, u",");
  // The items are pushed from left to right, so the last one is popped first: "3,5,7" comes back
  // as 7, 5, 3. Text that is not a number pushes state 0.
  for (const WString& item : items) PushState(WideToInt(item));
}

void CastMemberImage::TryPopChangeState() {
  const int v = ReadInt(_currentSection, u"PopChangeState", kUnset);
  if (v != kUnset) PopChangeState(v);
}

void CastMemberImage::TryChangeNextState() {
  const int v = ReadInt(_currentSection, u"ChangeNextState", kUnset);
  if (v == kUnset) return;
  // An explicit change of state ends a running loop; otherwise the countdown would go on in the
  // new state and request further changes there.
  _animLoopCount = 0;
  ChangeState(GetState() + 1, v < 1 ? 1 : v);
}

void CastMemberImage::TryChangeState() {
  const FrPoint p = ReadPoint(_currentSection, u"ChangeState", FrPoint(kUnset, kUnset));
  if (!BothGiven(p)) return;
  _animLoopCount = 0;
  // The point is a state and a delay: 5, 200 requests state 5 after 200 ms.
  ChangeState(p.x, p.y);
}

void CastMemberImage::TryLoopState() {
  const FrPoint p = ReadPoint(_currentSection, u"LoopState", FrPoint(kUnset, kUnset));
  if (!BothGiven(p)) return;
  const int counter = ReadInt(_currentSection, u"LoopCounter", 1);
  // At least one counted run: with 1 the target state runs once and then requests its successor.
  // The count is set after the countdown in DoState, so it first drops when the target state runs.
  _animLoopCount = counter < 1 ? 1 : counter;
  _animLoopTime = ReadInt(_currentSection, u"LoopTime", 100);
  ChangeState(p.x, p.y);
}

void CastMemberImage::TryCuePoint() {
  const int v = ReadInt(_currentSection, u"CuePoint", kUnset);
  // The number -999 cannot be told as a cue point, since it marks an absent key.
  if (v != kUnset) CuePoint(v);
}

void CastMemberImage::TryBroadcast() {
  const WString list = ReadString(_currentSection, u"Broadcast", kUnsetText);
  if (list == kUnsetText) return;
  std::vector<WString> items;
  // The messages are separated by "|" and sent one by one to the siblings, so a comma may be part
  // of a message.
  StringUtils::Tokenize(list, items, u"|");
  for (const WString& item : items) BroadcastToSiblings(this, item, BroadcastArgs());
}

bool CastMemberImage::TryDone() {
  const int v = ReadInt(_currentSection, u"Done", kUnset);
  // The presence of the key counts, not its value: "Done" with 0 ends the animation too.
  if (v == kUnset) return false;
  ChangeState(AnimStateDone);
  return true;
}

// --- the value readers --------------------------------------------------------------------

const WString* CastMemberImage::Steps::KeySection(CastMemberImage& self, const WString& section,
                                                  const WString& fallbackSection,
                                                  const WString& key) {
  if (!self._animConfig) return nullptr;
  // Returns the address of one of the two arguments, valid just as long as the caller's strings.
  // The fallback is chosen without testing that it has the key; the lookup that follows then
  // yields the default. Null tells the readers to return their default at once.
  const WString& chosen = self._animConfig->ValueExists(section, key) ? section : fallbackSection;
  return chosen.empty() ? nullptr : &chosen;
}

void CastMemberImage::Steps::TraceValue(CastMemberImage& self, const WString& section,
                                        const WString& key, const WString& value) {
  self.DebugVar2(LogAlways,
                 u"ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%s",
                 self._animName, self.GetNumber(), section, key, value);
}

WString CastMemberImage::ReadString(const WString& section, const WString& fallbackSection,
                                    const WString& key, const WString& def) {
  const WString* chosen = Steps::KeySection(*this, section, fallbackSection, key);
  if (!chosen) return def;
  const WString value = _animConfig->Value(*chosen, key, def).GetText();
  // Texts of one character or none are left out, which keeps the "0" defaults of the sound keys
  // from filling the trace.
  if (TraceOn() && value.size() > 1) Steps::TraceValue(*this, *chosen, key, value);
  return value;
}

WString CastMemberImage::ReadString(const WString& section, const WString& key,
                                    const WString& def) {
  // An empty fallback means no second section: a key missing from a state gives the default and is
  // not looked up in "Init".
  return ReadString(section, WString(), key, def);
}

int CastMemberImage::ReadInt(const WString& section, const WString& fallbackSection,
                             const WString& key, int def) {
  const WString* chosen = Steps::KeySection(*this, section, fallbackSection, key);
  if (!chosen) return def;
  const int value =
      TruncateToInt(_animConfig->Value(*chosen, key, static_cast<double>(def)).ToDouble());
  if (TraceOn() && value != kUnset) Steps::TraceValue(*this, *chosen, key, Format(u"%d", value));
  return value;
}

int CastMemberImage::ReadInt(const WString& section, const WString& key, int def) {
  return ReadInt(section, WString(), key, def);
}

double CastMemberImage::ReadDouble(const WString& section, const WString& fallbackSection,
                                   const WString& key, double def) {
  const WString* chosen = Steps::KeySection(*this, section, fallbackSection, key);
  if (!chosen) return def;
  const double value = _animConfig->Value(*chosen, key, def).ToDouble();
  if (TraceOn() && value != kUnsetDouble)
    Steps::TraceValue(*this, *chosen, key, Format(u"%f", value));
  return value;
}

double CastMemberImage::ReadDouble(const WString& section, const WString& key, double def) {
  return ReadDouble(section, WString(), key, def);
}

FrPoint CastMemberImage::ReadPoint(const WString& section, const WString& fallbackSection,
                                   const WString& key, FrPoint def) {
  const WString* chosen = Steps::KeySection(*this, section, fallbackSection, key);
  if (!chosen) return def;
  const FrPoint value = _animConfig->ValueAsPoint(*chosen, key, def);
  if (TraceOn() && !IsUnset(value)) {
    Steps::TraceValue(*this, *chosen, key, Format(u"%d, %d", value.x, value.y));
  }
  return value;
}

FrPoint CastMemberImage::ReadPoint(const WString& section, const WString& key, FrPoint def) {
  return ReadPoint(section, WString(), key, def);
}

FrPoint CastMemberImage::Steps::ReadShadowDistance(CastMemberImage& self, const WString& section,
                                                   const WString& fallbackSection) {
  const FrPoint read = self.ReadPoint(section, fallbackSection, u"ShadowDist", FrPoint(0, 0));
  const int limit = kMaxShadowDistance;
  // Each axis is limited on its own and keeps its sign, so an oversized distance still casts the
  // shadow toward the same side.
  const FrPoint bounded(std::clamp(read.x, -limit, limit), std::clamp(read.y, -limit, limit));
  if (bounded.x != read.x || bounded.y != read.y) {
    // The section is looked up again just to name it in the message. A configuration is sure to
    // exist here: without one the read gives 0, 0, which is never out of range.
    const WString* chosen = KeySection(self, section, fallbackSection, u"ShadowDist");
    self.DebugVar2(LogError,
                   u"%s: [%s] ShadowDist %d,%d is out of range (-%d to %d each); %d,%d is used",
                   self._animConfig->GetFileName(), chosen != nullptr ? *chosen : section, read.x,
                   read.y, limit, limit, bounded.x, bounded.y);
  }
  return bounded;
}

Color CastMemberImage::ReadColor(const WString& section, const WString& fallbackSection,
                                 const WString& key, Color def) {
  const WString* chosen = Steps::KeySection(*this, section, fallbackSection, key);
  if (!chosen) return def;
  const Color value = _animConfig->ValueAsColor(*chosen, key, def);
  // Colours have no unset marker, so a default taken after a failed fallback lookup is traced like
  // a value from the file. The alpha is not part of the trace.
  if (TraceOn()) {
    Steps::TraceValue(*this, *chosen, key,
                      Format(u"%d, %d, %d", value.GetR(), value.GetG(), value.GetB()));
  }
  return value;
}

Color CastMemberImage::ReadColor(const WString& section, const WString& key, Color def) {
  return ReadColor(section, WString(), key, def);
}
