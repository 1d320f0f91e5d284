// The application script with the keyframed splash animation of "cfg/splashanim.cfg".
#include "framework/appscript/AnimatedAppScript.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/StateRequest.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/ScreenTransition.h"
#include "framework/core/Format.h"
#include "framework/core/MultiType.h"
#include "framework/core/StringUtils.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

// Plays a splash animation read from a configuration file. BeginAnimation turns the file into
// keyframes and pictures, SetupSprites makes the pictures into cast sprites, and DoState then
// advances a frame counter and runs the commands of each frame it reaches. Scene pictures may be
// made ahead by scenePictures_ and are loaded on the spot otherwise. Background commands that
// arrive during a cross-fade wait in waitingCommands_, and a picture still being faded is kept
// until the fade ends. CleanUpAnimation takes everything down again, in an order that follows who
// uses what.
bool AnimatedAppScript::splashAnimationPending_ = false;

namespace {

// The fields of a command argument: the parts between commas.
class Fields {
 public:
  explicit Fields(const WString& argument) {
    StringUtils::SplitString(argument, u",", parts_, false);
  }
  size_t Count() const { return parts_.size(); }
  bool Has(size_t i) const { return i < parts_.size(); }
  // A missing field reads as an empty text, so commands can ask for optional fields without
  // checking the count. The reference lasts as long as this object.
  const WString& Text(size_t i) const {
    static const WString none;
    return i < parts_.size() ? parts_[i] : none;
  }
  // As the C library reads a wide integer: blanks, a sign, digits; 0 when
  // there is no number (or no such field).
  int Int(size_t i) const {
    const WString& t = Text(i);
    size_t p = 0;
    while (p < t.size() && (t[p] == u' ' || t[p] == u'\t')) ++p;
    bool negative = false;
    if (p < t.size() && (t[p] == u'-' || t[p] == u'+')) negative = t[p++] == u'-';
    long long value = 0;
    for (; p < t.size() && t[p] >= u'0' && t[p] <= u'9'; ++p) {
      value = value * 10 + (t[p] - u'0');
      // Holding the value one above INT_MAX keeps the next multiplication in range however many
      // digits follow, and still lets the negative side reach INT_MIN: "-99999999999" becomes
      // 2147483648 and then -2147483648.
      if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  }
  // The 8-bit copy read as a floating-point number; 0 when none.
  float Float(size_t i) const { return static_cast<float>(MultiType(Text(i)).ToDouble()); }

 private:
  std::vector<WString> parts_;
};

// F and S of a keyframe section "frame<F>-<S>"; false for a name without "-".
bool ParseKeyframeSection(const WString& section, int* frame, int* sprite) {
  // "frame00012-00003" gives frame 12 and sprite 3. With the prefix checked, the hyphen is at
  // position 5 or later, so the length taken below cannot go negative.
  const size_t hyphen = section.find(u'-');
  if (section.compare(0, 5, u"frame") != 0 || hyphen == WString::npos) return false;
  *frame = Fields(section.substr(5, hyphen - 5)).Int(0);
  *sprite = Fields(section.substr(hyphen + 1)).Int(0);
  return true;
}

// --- the sprite commands (codes 0 to 10) ----------------------------------------------------

// show, hide, fadein, fadeout [, time [, alpha]]: a fade with no alpha
// starts from the far end, shown.
void ShowHide(CastMemberImage* sprite, const Fields& f, const WString& argument) {
  // A lone verb uses the defaults. "fadein,500" sets alpha 0, shows the sprite and fades to 255 in
  // 500 ms, while "fadein,500,128" fades from the current alpha to 128. An empty time field, as in
  // "fadein,,128", keeps the 1000 ms.
  WString verb = argument;
  int time = 1000;
  bool hasTarget = false;
  int target = 255;
  if (f.Count() >= 2) {
    verb = f.Text(0);
    if (!f.Text(1).empty()) time = f.Int(1);
    hasTarget = f.Has(2) && !f.Text(2).empty();
    if (hasTarget) target = f.Int(2);
  }
  const uint32_t ms = static_cast<uint32_t>(std::max(time, 0));
  if (verb == u"show") {
    sprite->Show();
  } else if (verb == u"hide") {
    sprite->Hide();
  } else if (verb == u"fadein") {
    if (!hasTarget) {
      sprite->SetAlpha(0);
      sprite->Show();
      target = 255;
    }
    sprite->FadeIn(target, ms, nullptr);
  } else if (verb == u"fadeout") {
    if (!hasTarget) {
      sprite->SetAlpha(255);
      sprite->Show();
    }
    sprite->FadeOut(0, ms, nullptr);
  }
}

// speed, time: both 0 stops the spin.
void Spin(CastMemberImage* sprite, const Fields& f) {
  if (f.Float(0) == 0.0f && f.Int(1) == 0) {
    sprite->StopRotating(false);
  } else {
    sprite->Rotate(f.Float(0), f.Int(1));
  }
}

// The frame numbers, each brought into the sprite's frames; none stops the
// looping, and a sprite without a picture is left alone.
void FrameSequence(CastMemberImage* sprite, const Fields& f) {
  if (f.Count() == 0) {
    sprite->StopLooping(0);
    return;
  }
  Image* picture = sprite->GetImage();
  // Each link is checked before the next is followed, and the frame count is asked for only when
  // there is a surface behind the picture.
  const bool drawn = picture != nullptr && picture->GetCanvas() != nullptr &&
                     picture->GetCanvas()->GetSurface() != nullptr;
  const int frames = drawn ? sprite->GetNumFrames() : 0;
  // This return also guards the clamp below, whose upper bound of frames - 1 must not fall under
  // 0.
  if (frames <= 0) return;  // no picture: nothing to sequence
  std::vector<int> numbers;
  // With 4 frames, "0,3,9" becomes 0, 3, 3.
  for (size_t i = 0; i < f.Count(); ++i) numbers.push_back(std::clamp(f.Int(i), 0, frames - 1));
  // A loop that is already running keeps its own speed and count; a sprite at rest is given one so
  // that the sequence plays.
  if (!sprite->GetLooping()) sprite->Loop(100, -1, 0, 0);
  sprite->NewFrameSequence(numbers.data(), static_cast<int>(numbers.size()), true);
}

// v, h or off; anything else changes nothing.
void Mirror(CastMemberImage* sprite, const WString& argument) {
  if (argument == u"v") {
    sprite->MirrorVertical(true);
  } else if (argument == u"h") {
    sprite->MirrorHorizontal(true);
  } else if (argument == u"off") {
    sprite->MirrorHorizontal(false);
    sprite->MirrorVertical(false);
  }
}

// One command of codes 0 to 10 on a sprite (never null).
void RunSpriteCommand(CastMemberImage* sprite, int code, const WString& argument) {
  // Split once here for the commands that take fields. Mirror and smoothing compare the whole
  // argument instead, and for smoothing any text other than "off" turns it on.
  const Fields f(argument);
  switch (code) {
    case kSplashShowHide: return ShowHide(sprite, f, argument);
    case kSplashAlpha: return sprite->SetAlpha(f.Int(0));
    case kSplashPriority: return sprite->SetPriority(f.Int(0), false);
    case kSplashMoveTo:
      // A negative time is raised to 0 first, since the cast to unsigned would turn it into a very
      // long move.
      return sprite->MoveTo(f.Int(0), f.Int(1), static_cast<uint32_t>(std::max(f.Int(2), 0)),
                            false, 1.0f);
    case kSplashScaleTo: return sprite->ScaleTo(f.Float(0), f.Int(1), nullptr, 0.0f);
    case kSplashSpin: return Spin(sprite, f);
    case kSplashRotateTo: return sprite->RotateTo(f.Float(0), f.Int(1), nullptr);
    case kSplashLoop: return sprite->Loop(f.Int(0), f.Int(1), 0, 0);
    case kSplashFrameSequence: return FrameSequence(sprite, f);
    case kSplashMirror: return Mirror(sprite, argument);
    case kSplashSmoothing: return sprite->UseSmoothing(argument != u"off");
    default: return;
  }
}

}  // namespace

AnimatedAppScript::AnimatedAppScript(AppScriptFrameworkServices* framework, GameTime* gameTime)
    : AppScript(framework, gameTime) {
  SetName(u"AnimatedAppScript");
  if (GetDebugFlag()) DebugVar2(LogInfo, u"AnimatedAppScript Constructor called");
}

AnimatedAppScript::~AnimatedAppScript() {
  // The order matters. The cleanup may move a picture that is being faded into keptPictures_, so
  // the cross-fade must be destroyed next, and the kept pictures deleted after it, when nothing
  // draws them any more.
  CleanUpAnimation(1);
  // A cross-fade still running is stopped; what it kept goes now.
  transition_.reset();
  transitionPrevious_ = nullptr;
  for (Image* image : keptPictures_) DeleteKeptPicture(image);
  keptPictures_.clear();
  waitingCommands_.clear();
  // The flag is static and outlives this object, so it is cleared for the next script.
  splashAnimationPending_ = false;
}

// --- the splash hooks and states ----------------------------------------------------------

void AnimatedAppScript::CreateSplashObjects() {
  // Set before any state runs: the end state moves on to the next page only while this is true.
  // BeginAnimation must come before SetupSprites, which uses up the images it loads.
  splashAnimationPending_ = true;
  BeginAnimation(u"cfg/splashanim.cfg", false);
  SetupSprites();
  // A fade time of nothing in the data is the shortest wait, never a cancel.
  ChangeState(AppStateSplashLoad, staterequest::DataDelay(SplashFadeTime()));
}

void AnimatedAppScript::DeleteSplashObjects() {
  CleanUpAnimation(1);
  animMusic_.reset();
}

// The number at which the clock ends, from whole frames per second times seconds: 40 ms and 10
// seconds give 25 * 10 = 250, so frames 1 to 249 run their commands. With no file or no frame time
// it is 0.
int AnimatedAppScript::FrameLimit() const {
  if (!animConfig_ || animConfig_->frameMillis <= 0) return 0;
  // Saturated: a huge "seconds" is a clock that runs to the end of int.
  const int64_t limit =
      static_cast<int64_t>(1000 / animConfig_->frameMillis) * animConfig_->seconds;
  return static_cast<int>(std::clamp<int64_t>(limit, INT_MIN, INT_MAX));
}

void AnimatedAppScript::DoState(int state) {
  AppScript::DoState(state);
  switch (state) {
    case AppStateSplashLoad:
      // From now on, after the first splash frame, the scene pictures are
      // made on their own thread, ahead of the frames of their commands.
      if (animationOn_ && scenePictures_ && Framework() != nullptr &&
          Framework()->AllowLoadingThread())
        scenePictures_->Start();
      if (animationOn_) {
        ChangeState(AppStateSplashAnimFrame);
      } else {
        // Without an animation the frame states are skipped, but the end state is still passed
        // through, so the splash leaves by the same way.
        ChangeState(AppStateSplashAnimEnd, 50);
      }
      break;
    case AppStateSplashAnimFrame: {
      // Counted up before use, so the first frame whose commands run is 1.
      ++currentFrame_;
      const int limit = FrameLimit();
      if (currentFrame_ < limit) {
        ChangeState(AppStateSplashAnimFrame, animConfig_->frameMillis);
        ShowStuffAtFrame();
      } else {
        // The counter is set to the limit itself, so it does not stay beyond the end when the
        // limit is 0 or less.
        currentFrame_ = limit;
        ChangeState(AppStateSplashAnimEnd, 500);
      }
      break;
    }
    case AppStateSplashAnimEnd:
      // Once the flag is down, a second arrival here, for example through AppStateSplashAnimBack,
      // does not ask for the next page again.
      if (!splashAnimationPending_) break;
      // The pages' fades are refused while a cross-fade runs: wait for it.
      if (CrossFadeRunning()) {
        SameState(kStateRetryMs);
        break;
      }
      splashAnimationPending_ = false;
      ChangeState(AppStateSplashNextPage);
      break;
    case AppStateSplashAnimBack:
      ChangeState(AppStateSplashAnimEnd);
      break;
    default:
      break;
  }
}

void AnimatedAppScript::DoScript(uint32_t now) {
  // Checked on every pass of the script, so a finished cross-fade is cleared and its waiting
  // commands run even when no further background command comes.
  AppScript::DoScript(now);
  EndFinishedCrossFade();
}

// --- reading the animation ------------------------------------------------------------------

void AnimatedAppScript::BeginAnimation(const WString& file, bool slowLoad) {
  currentFrame_ = 0;
  scenePictures_.reset();
  // The file object stays in place when the animation is off, because the cast setup and
  // FrameLimit still read it.
  animConfig_ = std::make_unique<SpriteRunnerConfigFile>(file);
  // A background of "0" switches the animation off before any keyframe or sprite picture is read,
  // so SetupSprites then finds nothing to make.
  if (animConfig_->background == u"0") {
    animationOn_ = false;
    return;
  }
  if (animConfig_->frameMillis <= 0) {
    DebugVar2(LogAlways, u"Splash animation off: framemillis is %d", animConfig_->frameMillis);
    animationOn_ = false;
    return;
  }
  animationOn_ = true;
  for (const WString& section : animConfig_->GetSectionsThatStartWith(u"frame")) {
    int frame = 0;
    int sprite = 0;
    if (!ParseKeyframeSection(section, &frame, &sprite)) {
      DebugVar2(LogAlways, u"Keyframe section skipped: %s has no sprite number", section);
      continue;
    }
    for (const WString& key : animConfig_->GetKeysInSection(section)) {
      // The key is the command's argument and its value is the command code, which is how one
      // section can hold several commands for a sprite.
      const int code = animConfig_->Value(section, key, 0).ToInt();
      AddKeyframeChange(frame, code, key, sprite);
      if (slowLoad) ticks::Delay(5);
    }
  }
  // One image for each entry, in entry order. That index becomes the position in sprites_, which
  // is the sprite number the keyframe sections use.
  for (const std::unique_ptr<AnimData>& data : animConfig_->entries) {
    auto sheet = std::make_unique<ImageResource>(
        data->image, std::max(1, data->frames), 1,
        data->transparency == 2 ? Canvas::PerPixelFormat() : nullptr, true, false);
    images_.push_back(std::make_unique<Image>(std::move(sheet), 0, 0));
    if (slowLoad) ticks::Delay(5);
  }
  // Has to follow the loop over the sections, since it plans from the finished keyframes.
  PlanScenePictures();
}

// Walks the keyframes as the clock will, remembering which file is on show, so that a zoom is
// prepared for the right picture. A change to "b" at frame 10 and a zoom by 2 at frame 20 plan
// picture "b" and its copy at 2. It must agree with DoState about which frames run and with
// BackgroundName about empty arguments.
void AnimatedAppScript::PlanScenePictures() {
  scenePictures_ = std::make_unique<SplashPictures>(
      [](const WString& name) -> Image* { return AppScript::LoadImage(name).release(); });
  // The file shown, command by command, in the order the frames run them.
  WString shown = animConfig_->background;
  const int limit = FrameLimit();
  for (const auto& [frame, changes] : keyframes_) {
    if (frame < 1 || frame >= limit) continue;  // a frame the clock never runs
    for (const std::unique_ptr<KeyframeChange>& change : changes) {
      if (change->code == kSplashCrossFade || change->code == kSplashBackground) {
        shown = BackgroundName(change->argument);
        scenePictures_->AddPicture(shown);
      } else if (change->code == kSplashZoomBackground) {
        // Only of a picture made ahead: the first background is loaded with
        // the first splash frame.
        scenePictures_->AddZoom(shown, Fields(change->argument).Float(0));
      }
    }
  }
}

std::unique_ptr<Image> AnimatedAppScript::ScenePicture(const WString& name) {
  // A picture that was not planned, or that TakePicture does not return, is loaded here on the
  // calling thread. The caller owns the result in both cases.
  std::unique_ptr<Image> made(scenePictures_ ? scenePictures_->TakePicture(name) : nullptr);
  return made != nullptr ? std::move(made) : LoadImage(name);
}

// Keeps at most one change for each sprite and code within a frame. The same argument again is
// ignored; another one replaces the earlier change and goes to the end of the list, so it runs
// after the frame's other commands.
void AnimatedAppScript::AddKeyframeChange(int frame, int code, const WString& argument,
                                          int sprite) {
  auto found = keyframes_.find(frame);
  if (found != keyframes_.end()) {
    std::vector<std::unique_ptr<KeyframeChange>>& changes = found->second;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      KeyframeChange& change = **it;
      if (change.sprite != sprite || change.code != code) continue;
      if (change.argument == argument) return;
      if (GetDebugFlag())
        DebugVar2(LogInfo,
                  u"frame%05d-%05d: change %d is given twice; the one with \"%s\" is dropped",
                  frame, sprite, code, change.argument);
      // Only the loaded copy loses the key: the file is never written back.
      if (animConfig_)
        animConfig_->DeleteKey(Format(u"frame%05d-%05d", frame, sprite), change.argument);
      // The erase destroys the change that the log and DeleteKey above still read, and makes the
      // iterator unusable, so it comes last and the loop is left at once.
      changes.erase(it);
      break;
    }
  }
  auto change = std::make_unique<KeyframeChange>();
  change->sprite = sprite;
  change->code = code;
  change->argument = argument;
  keyframes_[frame].push_back(std::move(change));
}

// Turns each loaded image into a sprite at the same index. The sprites belong to the cast, which
// deletes them when they are removed from it; sprites_ keeps plain pointers for the keyframe
// commands.
void AnimatedAppScript::SetupSprites() {
  Cast* cast = GetCast();
  for (size_t i = 0; i < images_.size() && animConfig_ && i < animConfig_->entries.size(); ++i) {
    AnimData* data = animConfig_->entries[i].get();
    // The sprite takes its picture over.
    auto* sprite = new CastMemberImage(cast, std::move(images_[i]), data->position.x,
                                       data->position.y, data->priority);
    GetDefaultStuff(static_cast<int>(i), sprite, data);
    sprite->DeleteOnRemovedFromCast(true);
    sprite->AllowInput(false);
    sprite->AllowDragging(false);
    sprite->AllowClicks(false);
    sprite->SetName(Format(u"Splash sprite %d", static_cast<int>(i)));
    sprites_.push_back(sprite);
  }
  // The images have been moved out, so what is left here is empty pointers.
  images_.clear();
  ResetGlobalAnimationDefaults();
}

// Puts a sprite into the state its entry describes before the clock starts. An entry whose image
// is "0" gets an id and a name and nothing more.
void AnimatedAppScript::GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data) {
  if (sprite == nullptr || data == nullptr) return;
  sprite->SetID(index + 100);
  sprite->SetName(data->image);
  if (data->image == u"0") return;
  sprite->Move(data->position.x, data->position.y, true);
  sprite->SetAlpha(data->alpha);
  if (data->transparency == 1) sprite->UseTransparency(true);
  if (data->loops == 0) {
    sprite->StopLooping(0);
  } else {
    // Any negative loop count is passed on as -1.
    sprite->Loop(data->speed, data->loops < 0 ? -1 : data->loops, data->beginDelay,
                 data->loopDelay);
  }
  if (data->visible) {
    sprite->Show();
  } else {
    sprite->Hide();
  }
  sprite->UseSmoothing(data->smooth);
  // A time of 1 or more means a continuing spin. Otherwise the value is a fixed angle, applied at
  // once, and skipped when both it and the sprite's present rotation are 0.
  if (data->rotationTime >= 1) {
    sprite->Rotate(data->rotation, data->rotationTime);
  } else if (data->rotation != 0.0f || sprite->GetRotation() != 0.0f) {
    sprite->RotateTo(data->rotation, 0, nullptr);
  }
  if (data->scale != 1.0f || sprite->GetScaleX() != 1.0f || sprite->GetScaleY() != 1.0f)
    sprite->ScaleTo(data->scale, 0, nullptr, 0.0f);
  if (data->mirror == u"h") {
    sprite->MirrorHorizontal(true);
  } else if (data->mirror == u"v") {
    sprite->MirrorVertical(true);
  } else {
    sprite->MirrorVertical(false);
    sprite->MirrorHorizontal(false);
  }
  // Comes after the loop settings, because FrameSequence starts a loop of its own for a sprite
  // that is not looping yet.
  if (!data->sequence.empty())
    ProcessSpriteCommand(sprite, kSplashFrameSequence, data->sequence);
}

// Brings zoom, music, sounds, subtitle and background to their starting state. SetupSprites calls
// it last, just before the splash states begin.
void AnimatedAppScript::ResetGlobalAnimationDefaults() {
  Cast* cast = GetCast();
  if (cast != nullptr) cast->ZoomBackground(1.0f, 0, 0);
  if (Music::IsPlaying()) Music::Stop();
  Channel::StopAll();
  if (subtitle_ != nullptr) subtitle_->SetText(WString());
  DeleteSplashPageImage();
  // With the animation off the background is "0": no picture.
  std::unique_ptr<Image> loaded;
  if (animConfig_ && animConfig_->background != u"0") loaded = LoadImage(animConfig_->background);
  // Read before the move below, which empties the owning pointer. The script owns the picture; the
  // cast is handed a plain pointer to it.
  Image* background = loaded.get();
  SetSplashPageImage(std::move(loaded));
  // Set after DeleteSplashPageImage, which clears the name. With no picture loaded the name stays
  // empty, and ZoomSceneBackground then does not look for a copy made ahead.
  if (background != nullptr) sceneBackgroundName_ = animConfig_->background;
  if (cast == nullptr) return;
  if (animConfig_)
    cast->SetBackgroundOffset(animConfig_->backgroundOffset, animConfig_->backgroundColor);
  cast->SetBackground(background);
}

// --- the frame clock's commands ------------------------------------------------------------

void AnimatedAppScript::ShowStuffAtFrame() {
  auto found = keyframes_.find(currentFrame_);
  if (found == keyframes_.end()) return;
  for (const std::unique_ptr<KeyframeChange>& change : found->second) {
    // A sprite number outside the list leaves this null. Sprite commands are then dropped, while
    // music, sound, subtitle and background commands still run, as they need no sprite.
    CastMemberImage* sprite = nullptr;
    if (change->sprite >= 0 && static_cast<size_t>(change->sprite) < sprites_.size())
      sprite = sprites_[static_cast<size_t>(change->sprite)];
    ProcessSpriteCommand(sprite, change->code, change->argument);
  }
}

void AnimatedAppScript::ProcessSpriteCommand(CastMemberImage* sprite, int code,
                                             const WString& argument) {
  if (code >= kSplashShowHide && code <= kSplashSmoothing) {
    if (sprite != nullptr) RunSpriteCommand(sprite, code, argument);
    return;
  }
  switch (code) {
    case kSplashCrossFade: return CrossFadeBackground(argument);
    case kSplashMusic: return PlayAnimationMusic(argument);
    case kSplashBackground: return ReplaceBackground(argument);
    case kSplashSubtitle: return ShowSubtitle(argument);
    case kSplashZoomBackground: return ZoomSceneBackground(argument);
    case kSplashSound: return PlayAnimationSound(argument);
    default: return;
  }
}

// Puts a new picture behind a cross-fade from the old one. The old picture is taken out of the
// script's ownership before the new one is set, because it must survive until the fade has
// finished with it.
void AnimatedAppScript::CrossFadeBackground(const WString& argument) {
  if (!BackgroundCommandMayRun(kSplashCrossFade, argument)) return;
  AnimationManager* manager = Manager();
  // The picture on show goes to the cross-fade (or is deleted below).
  Image* previous = TakeSplashPageImage().release();
  const WString name = BackgroundName(argument);
  std::unique_ptr<Image> picture = ScenePicture(name);
  Image* image = picture.get();
  SetSplashPageImage(std::move(picture));
  sceneBackgroundName_ = name;
  if (manager == nullptr) {
    // No screen to fade on: the picture is simply replaced.
    if (previous != nullptr) DeleteKeptPicture(previous);
    if (Cast* cast = GetCast()) cast->SetBackground(image);
    return;
  }
  transition_ = std::make_unique<ScreenTransitionCrossFade>(manager, image, 1000, nullptr);
  transition_->DeletePrevBackgroundImage();
  // A plain pointer beside the cross-fade's own duty to delete the picture. DeleteSplashPageImage
  // needs it when the fade is called off before it began.
  transitionPrevious_ = previous;
  transition_->Start();
}

// The fields are file, fade time, loops and position, or "fadeout" and a time. "fadeout,1500"
// fades in 1500 ms; a file name alone plays at once with a loop count of -1.
void AnimatedAppScript::PlayAnimationMusic(const WString& argument) {
  const Fields f(argument);
  const int time = f.Has(1) ? f.Int(1) : 0;
  if (f.Text(0) == u"fadeout") {
    Music::FadeOut(time);
    return;
  }
  const int loops = f.Has(2) ? f.Int(2) : -1;
  const double position = f.Has(3) ? static_cast<double>(f.Float(3)) : 0.0;
  // The old music is released before the new file is opened, so after a failed load animMusic_ is
  // empty.
  animMusic_.reset();
  auto music = std::make_unique<Music>(f.Text(0));
  if (!music->IsValid()) {
    DebugVar2(LogAlways, u"Splash music not played: %s could not be loaded", f.Text(0));
    return;
  }
  animMusic_ = std::move(music);
  if (time > 0) {
    Music::FadeIn(animMusic_.get(), time, loops, position);
  } else {
    Music::Play(animMusic_.get(), loops);
  }
}

void AnimatedAppScript::ReplaceBackground(const WString& argument) {
  if (!BackgroundCommandMayRun(kSplashBackground, argument)) return;
  // The old picture goes before the new one is fetched. This also clears sceneBackgroundName_,
  // which is why the name is assigned afterwards.
  DeleteSplashPageImage();
  const WString name = BackgroundName(argument);
  SetSplashPageImage(ScenePicture(name));
  sceneBackgroundName_ = name;
  if (Cast* cast = GetCast()) cast->SetBackground(GetSplashPageImage());
}

void AnimatedAppScript::ShowSubtitle(const WString& argument) {
  // The text object is made by the first subtitle and reused by later ones, so an empty argument
  // simply blanks it.
  if (subtitle_ != nullptr) {
    subtitle_->SetText(argument);
    return;
  }
  Cast* cast = GetCast();
  Font* font = animConfig_ ? animConfig_->GetSubtitleFont() : nullptr;
  // No font or no cast means no subtitle; a later command tries again.
  if (font == nullptr || cast == nullptr) return;
  const SpriteRunnerConfigFile& c = *animConfig_;
  subtitle_ = new CastMemberText(cast, argument, font, c.subtitleColor, c.subtitleColor,
                                 c.subtitleShadowColor, c.width, c.subtitlePosition.x,
                                 c.subtitlePosition.y, 0);
  subtitle_->DeleteOnRemovedFromCast(true);
  subtitle_->SetDropShadow(c.subtitleShadow.x, c.subtitleShadow.y, c.subtitleShadowColor, 64);
  subtitle_->Justify(c.justify, true);
  subtitle_->SetName(u"Subtitle");
  subtitle_->Show();
}

void AnimatedAppScript::ZoomSceneBackground(const WString& argument) {
  const Fields f(argument);
  Cast* cast = GetCast();
  if (cast == nullptr) return;
  // A copy made ahead is taken only for the picture the script shows,
  // which is of the file it was made of.
  Image* shown = cast->GetBackground();
  SDL_Surface* made = nullptr;
  // While a cross-fade is on, the cast may still show another picture than the script's. The
  // pointers then differ and the cast makes the zoom itself from what it shows.
  if (scenePictures_ && shown != nullptr && shown == GetSplashPageImage() &&
      !sceneBackgroundName_.empty())
    made = scenePictures_->TakeZoom(sceneBackgroundName_, f.Float(0));
  if (made != nullptr) {
    cast->UseZoomedBackground(made, f.Int(1), f.Int(2));
  } else {
    cast->ZoomBackground(f.Float(0), f.Int(1), f.Int(2));
  }
}

void AnimatedAppScript::PlayAnimationSound(const WString& argument) {
  const Fields f(argument);
  const WString name = f.Text(0);
  // Looking up the name adds an empty entry, filled by the first load, so a repeated sound is
  // loaded once. After a failed load the entry stays empty and the next command tries again.
  std::unique_ptr<Sound>& sound = sounds_[name];
  if (!sound) sound.reset(Sound::LoadSound(name, false));
  if (sound && (sound->IsValid() || sound->Init())) {
    sound->Play(f.Int(1), nullptr);
  } else {
    DebugVar2(LogAlways, u"Splash sound not played: %s could not be loaded", name);
  }
}

// An empty argument stands for the file's own background, which lets a command return to the
// opening picture.
WString AnimatedAppScript::BackgroundName(const WString& argument) const {
  if (!argument.empty()) return argument;
  return animConfig_ ? animConfig_->background : WString();
}

void AnimatedAppScript::DeleteKeyFrame(int frame) {
  auto found = keyframes_.find(frame);
  if (found == keyframes_.end()) return;
  found->second.clear();
  keyframes_.erase(found);
}

// Can run more than once: DeleteSplashObjects and the destructor both call it, and a later run
// finds the lists empty and the pointers null. A fade of 0 skips the wait for the sound.
void AnimatedAppScript::CleanUpAnimation(int fade) {
  if (fade != 0) {
    // The sounds and the music fade out before they are deleted: 500 ms,
    // 1000 ms with music. The wait lasts only while something still sounds,
    // so the menu, built after the splash's own fade-out, does not wait on
    // a silence.
    Channel::FadeAll(500);
    uint32_t limit = 500;
    if (Music::IsPlaying()) {
      Music::FadeOut(1000);
      limit = 1000;
    }
    for (uint32_t waited = 0; waited < limit && (Music::IsPlaying() || !Channel::AllStopped());
         waited += kSoundingStepMs)
      ticks::Delay(kSoundingStepMs);
  }
  // The subtitle uses the file's font: it goes before the file.
  if (subtitle_ != nullptr) {
    subtitle_->Hide();
    CastMember* subtitle = subtitle_;
    // The member is cleared before the deletion, so it is not left pointing at a deleted text.
    subtitle_ = nullptr;
    DeleteMember(subtitle);
  }
  if (animConfig_) {
    // Each sprite leaves its cast, which deletes it with its picture.
    for (CastMemberImage* sprite : sprites_) {
      // Leaving the cast deletes the sprite, so it must not be touched after SetCast. One that has
      // no cast is deleted directly.
      if (sprite->GetCast() != nullptr) {
        sprite->SetCast(nullptr);
      } else {
        CastMember* loose = sprite;
        DeleteMember(loose);
      }
    }
    sprites_.clear();
    sounds_.clear();
    images_.clear();
    while (!keyframes_.empty()) DeleteKeyFrame(keyframes_.begin()->first);
    animConfig_.reset();
  }
  // Repeated outside the block above for the case where no file object exists.
  sprites_.clear();
  images_.clear();
  sounds_.clear();
  keyframes_.clear();
  animMusic_.reset();
  // Dropped before the picture below, so a cross-fade that ends later does not run commands of an
  // animation that is gone.
  waitingCommands_.clear();
  scenePictures_.reset();
  DeleteSplashPageImage();
}

// --- the background cross-fade --------------------------------------------------------------

bool AnimatedAppScript::CrossFadeRunning() const {
  // transition_ stays set for a while after the fade has ended, until EndFinishedCrossFade clears
  // it, so the pointer alone does not tell.
  return transition_ != nullptr && transition_->IsScheduled();
}

// True when a background command may run now; otherwise it has been queued. The first call matters
// twice: it clears a finished fade, and it runs older waiting commands, one of which may start a
// new fade that this command then has to wait for.
bool AnimatedAppScript::BackgroundCommandMayRun(int code, const WString& argument) {
  EndFinishedCrossFade();
  if (!CrossFadeRunning()) return true;
  waitingCommands_.emplace_back(code, argument);
  return false;
}

void AnimatedAppScript::EndFinishedCrossFade() {
  if (!transition_ || transition_->IsScheduled()) return;
  // The cross-fade goes before the pictures it was drawing are deleted.
  transition_.reset();
  transitionPrevious_ = nullptr;
  for (Image* image : keptPictures_) DeleteKeptPicture(image);
  keptPictures_.clear();
  // The commands that waited run now, in order, until one starts a new cross-fade.
  std::vector<std::pair<int, WString>> waiting;
  // Moved to a local list because the commands run below may themselves add to waitingCommands_.
  // With a cross-fade and then a replacement waiting, the first starts a new fade and the second
  // goes back into the queue.
  waiting.swap(waitingCommands_);
  for (size_t i = 0; i < waiting.size(); ++i) {
    if (CrossFadeRunning()) {
      waitingCommands_.insert(waitingCommands_.end(), waiting.begin() + static_cast<long>(i),
                              waiting.end());
      break;
    }
    ProcessSpriteCommand(nullptr, waiting[i].first, waiting[i].second);
  }
}

// Either cast may still point at the picture as its background. That pointer is cleared first,
// since it would otherwise refer to deleted memory.
void AnimatedAppScript::DeleteKeptPicture(Image* image) {
  for (Cast* cast : {GetMenuCast(), GetGameCast()}) {
    if (cast != nullptr && cast->GetBackground() == image) cast->SetBackground(nullptr);
  }
  delete image;
}

// Three cases: a picture that no running cross-fade uses is deleted by the base class; one whose
// fade has not begun takes the fade down with it; one being faded is set aside in keptPictures_.
void AnimatedAppScript::DeleteSplashPageImage() {
  sceneBackgroundName_.clear();
  Image* image = GetSplashPageImage();
  if (image == nullptr || !CrossFadeRunning() || transition_->GetImage() != image) {
    AppScript::DeleteSplashPageImage();
    return;
  }
  AnimationManager* manager = Manager();
  // The fade has not begun only while the manager reports a pending transition and that transition
  // is this one.
  const bool begun = manager == nullptr || !manager->IsTransitionPending() ||
                     manager->GetScreenTransition() != transition_.get();
  if (!begun) {
    // Never shown: the cross-fade is called off, and the picture it was to
    // replace (and delete) goes too.
    transition_.reset();
    Image* previous = transitionPrevious_;
    transitionPrevious_ = nullptr;
    // The comparison keeps one picture from being deleted twice, as the base class deletes the
    // current one next.
    if (previous != nullptr && previous != image) DeleteKeptPicture(previous);
    AppScript::DeleteSplashPageImage();
    return;
  }
  // On the screen now: it stays alive until the cross-fade has ended.
  keptPictures_.push_back(TakeSplashPageImage().release());
}
