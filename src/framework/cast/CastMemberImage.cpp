// The cast member that shows a picture: frames, loops, cycles, mirroring, hit test, shadow, scaling and clicks.
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberImageSteps.h"

#include <cstdlib>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/StringUtils.h"
#include "framework/core/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"

namespace {

// The C rule for wide text to integer: leading blanks, an optional sign,
// then digits; 0 when there are none. Saturates instead of overflowing.
long long WideToInt(const WString& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' ||
                             text[i] == u'\r' || text[i] == u'\v' || text[i] == u'\f')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long v = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Digits stop being taken once the value has reached 10^12, so the product cannot overflow:
    // "12345678901234" yields 1234567890123. Callers that need an int pass the result through
    // ClampToInt.
    if (v < 1000000000000LL) v = v * 10 + (text[i] - u'0');
  }
  return negative ? -v : v;
}

// The range is symmetric, -2147483647 to 2147483647, so the result can be negated without
// overflow.
int ClampToInt(long long v) {
  return v < -2147483647LL ? -2147483647 : (v > 2147483647LL ? 2147483647 : static_cast<int>(v));
}

// One pixel value of a surface (the caller holds the lock); 0 outside.
Uint32 ReadPixel(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const int bpp = s->format->BytesPerPixel;
  // The pitch is the length of a row in bytes and may exceed w * bpp because of padding, so rows
  // are stepped by pitch and columns by bpp.
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
  switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3:
      // No integer type is three bytes wide, so the value is put together byte by byte, in the
      // order that matches the platform's reading of the format masks.
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return (p[0] << 16) | (p[1] << 8) | p[2];
      return p[0] | (p[1] << 8) | (p[2] << 16);
    case 4: return *reinterpret_cast<const Uint32*>(p);
    default: return 0;
  }
}

// SDL_Rect holds 16-bit fields. A negative size is turned into 0 first, since -1 stored in a
// Uint16 would become 65535. Positions must fit in a signed 16-bit value.
SDL_Rect MakeRect(int x, int y, int w, int h) {
  SDL_Rect r;
  r.x = static_cast<Sint16>(x);
  r.y = static_cast<Sint16>(y);
  r.w = static_cast<Uint16>(w < 0 ? 0 : w);
  r.h = static_cast<Uint16>(h < 0 ? 0 : h);
  return r;
}

}  // namespace

// --- construction --------------------------------------------------------------------

CastMemberImage::CastMemberImage(Cast* cast, Image* image, int x, int y, int priority)
    : CastMember(cast, x, y, priority) {
  Init();
  // ShowImage sets the size only when there is a picture, so a member built with a null image
  // keeps this 0 by 0 size.
  SetDimensions(0, 0);
  SetImage(image);
}

CastMemberImage::CastMemberImage(Cast* cast, std::unique_ptr<Image> image, int x, int y,
                                 int priority)
    : CastMember(cast, x, y, priority) {
  Init();
  SetDimensions(0, 0);
  // The member takes over the given view itself; SetImage would instead build a second view that
  // borrows from it.
  TakeImage(std::move(image));
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* sheet,
                                 int frame, int row)
    : CastMember(cast, x, y, priority) {
  Init();
  SetImageResource(sheet, frame, row, false);
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority,
                                 std::unique_ptr<ImageResource> sheet, int frame, int row)
    : CastMember(cast, x, y, priority) {
  Init();
  SetImageResource(std::move(sheet), frame, row, false);
}

CastMemberImage::CastMemberImage(Cast* cast, const WString& key, int x, int y, int priority)
    : CastMember(cast, x, y, priority) {
  Init();
  SetDimensions(0, 0);
  SetImageResource(key);
}

CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, const WString& key, int,
                                 int)
    : CastMember(cast, x, y, priority) {
  Init();
  SetImageResource(key);
}

CastMemberImage::~CastMemberImage() {
  if (!_imageName.empty()) ImageResources::Unlock(_imageName);
  _looping = false;
  // The image canvas may be a shared sheet: it must not keep a shadow source
  // pointing at the scaled picture the base destructor frees.
  if (Canvas* canvas = ImageCanvas()) {
    canvas->DeleteDropShadow();
    canvas->SetDropShadowSourceSurface(nullptr);
  }
  DeleteImage();
  // The view of the sheet loaded from "ImageFile" is gone; the sheet may go too.
  _createdImageResource.reset();
  DeleteAnimationResources();
}

// The constructors call this before they set a picture, because ShowImage consults the scale state
// and would otherwise read it before it is set up.
void CastMemberImage::Init() {
  _canScale = true;
  SetUnscaled();
  _rotation = 0.0f;
  _soundCueState = kUnset;
  _animLoopCount = 0;
  _blendMode = 0;
  SetCueListener(nullptr);
}

void CastMemberImage::DeleteImage() { _image.reset(); }

Canvas* CastMemberImage::ImageCanvas() { return _image ? _image->GetCanvas() : nullptr; }

CastMember::Look CastMemberImage::GetLook() {
  Look look = CastMember::GetLook();
  Canvas* canvas = ImageCanvas();
  // The surfaces are entered as bare addresses, without ownership. A change of frame that reuses
  // the same surface does not alter the address, but it does show in the column and row below.
  look.picture = _scaledSurface ? static_cast<const void*>(_scaledSurface.get())
                                : canvas != nullptr ? static_cast<const void*>(canvas->GetSurface())
                                                    : nullptr;
  look.shadow = canvas != nullptr ? canvas->GetDropShadow() : nullptr;
  if (_image != nullptr) {
    look.column = _image->GetFrame();
    look.row = _image->GetRow();
    look.imageAlpha = _image->GetAlpha();
    look.mirrorH = _image->IsMirroredHorizontal();
    look.mirrorV = _image->IsMirroredVertical();
  }
  return look;
}

// --- picture ---------------------------------------------------------------------------

void CastMemberImage::SetImage(Image* image) {
  // The caller passed the view this member already owns. Replacing it would free the object the
  // pointer refers to, so ShowImage is told to keep it and just refreshes size, area and name.
  if (image != nullptr && image == _image.get()) {
    Steps::ShowImage(*this, nullptr, true);
    return;
  }
  std::unique_ptr<Image> view;
  if (image) {
    // A view of its own that borrows the given view's sheet or canvas.
    view = image->GetImageResource()
               ? std::make_unique<Image>(image)
               : std::make_unique<Image>(image->GetCanvas(), image->SrcRect());
  }
  Steps::ShowImage(*this, std::move(view), false);
}

void CastMemberImage::TakeImage(std::unique_ptr<Image> image) {
  Steps::ShowImage(*this, std::move(image), false);
}

// All changes of picture end here. With keep set, view is ignored and the present picture stays;
// otherwise the former view is destroyed and view takes its place, where null means no picture and
// hides the member.
void CastMemberImage::Steps::ShowImage(CastMemberImage& self, std::unique_ptr<Image> view,
                                       bool keep) {
  // Sharing is switched off for any new picture. The keyed SetImageResource switches it on again
  // after this function has returned, so that order must stay.
  self._mayShareFrames = false;
  self.SetDirtyRect();  // the old area
  // The old canvas may outlive this view, so it must let go of the scaled surface before that
  // surface is freed further down.
  if (Canvas* old = self.ImageCanvas()) old->SetDropShadowSourceSurface(nullptr);
  if (!keep) self._image = std::move(view);
  if (self._image) {
    self.SetDimensions(self._image->GetW(), self._image->GetH());
    self.ResetScaledRect();
    self.Repaint();
  } else {
    self.Hide();
  }
  // This surface was made from the former picture. It is freed first, so that RefactorDropShadow
  // then hands the new canvas a null shadow source instead of a dangling one.
  if (self._scaledSurface) {
    self._scaledSurface.reset();
    self.RefactorDropShadow();
  }
  // A scaled or rotated member keeps its factors: its new picture is scaled too.
  if (self._image && !self.ScaleIsFullSize()) self.SetScale(self._scaleX, self._scaleY);
  self.SetName(self._image ? u"CastMemberImage " + self._image->GetFullName()
                           : WString(u"CastMemberImage NULL Image"));
}

void CastMemberImage::SetImageResource(ImageResource* sheet, int frame, int row, bool noPrecut) {
  if (!sheet) {
    SetImage(nullptr);
    return;
  }
  TakeImage(std::make_unique<Image>(sheet, frame, row, noPrecut));
  // This acts on the current view, so it has to follow TakeImage; called earlier it would change
  // the former picture.
  UseTransparency(sheet->HasTransparency());
}

void CastMemberImage::SetImageResource(std::unique_ptr<ImageResource> sheet, int frame, int row,
                                       bool noPrecut) {
  if (!sheet) {
    SetImage(nullptr);
    return;
  }
  // The flag is read before the move, because sheet is null once the new Image has taken it.
  const bool transparent = sheet->HasTransparency();
  TakeImage(std::make_unique<Image>(std::move(sheet), frame, row, noPrecut));
  UseTransparency(transparent);
}

void CastMemberImage::SetImageResource(const WString& key) {
  // Pairs with the Lock below. The lock on a non-empty key lasts until another key is set or the
  // member is destroyed, even when SetImage shows a different picture in between.
  if (!_imageName.empty()) ImageResources::Unlock(_imageName);
  _imageName = key;
  ImageResource* sheet = ImageResources::Get(key);
  ImageResources::Lock(key);
  SetImageResource(sheet, 0, 0, false);
  // This must come after the call above, in which ShowImage clears the flag. Finished frames are
  // shared only while both shadow offsets are 0; SetDropShadow decides again when the offsets
  // change.
  _mayShareFrames = _image != nullptr;
  if (_mayShareFrames) _image->ShareFinishedFrames(_shadowX == 0 && _shadowY == 0);
}

void CastMemberImage::BlitInto(Image* source, int x, int y) {
  if (!_image) return;
  _image->BlitInto(source, x, y);
  Repaint();
}

void CastMemberImage::ResetFrame() {
  if (!_image) return;
  _image->ResetFrame();
  Repaint();
}

void CastMemberImage::UseTransparency(bool on) {
  if (_image) _image->UseTransparency(on, false);
}

void CastMemberImage::UseTransparency(Color& key) {
  if (_image) _image->UseTransparency(key, false);
}

void CastMemberImage::UseTransparentBackground() {
  CastMember::UseTransparentBackground();
  if (_image) _image->UseTransparency(true, false);
}

void CastMemberImage::MirrorHorizontal(bool on) {
  // Without a real change nothing is done; after one, the current frame and row are set again with
  // the new flag in force.
  if (!_image || _image->IsMirroredHorizontal() == on) return;
  _image->MirrorHorizontal(on);
  _image->SetFrame(_image->GetFrame(), _image->GetRow());
}

void CastMemberImage::MirrorVertical(bool on) {
  if (!_image || _image->IsMirroredVertical() == on) return;
  _image->MirrorVertical(on);
  _image->SetFrame(_image->GetFrame(), _image->GetRow());
}

// --- frames ------------------------------------------------------------------------------

int CastMemberImage::GetNumFrames() {
  // A view made straight from a canvas has no sheet and reports 0 frames, and Loop then refuses to
  // start.
  if (!_image || !_image->GetImageResource()) return 0;
  return _image->GetImageResource()->GetNumFrames();
}

int CastMemberImage::GetFrame() { return _image ? _image->GetFrame() : 0; }

int CastMemberImage::GetRow() { return _image ? _image->GetRow() : 0; }

bool CastMemberImage::NextFrame() { return _image && _image->NextFrame(); }

bool CastMemberImage::PrevFrame() { return _image && _image->PrevFrame(); }

// Besides the frame itself this discards the shadow, which belonged to the former frame;
// CheckDropShadow builds another at the next Paint that shows one. It also asks for a repaint,
// even when the frame is unchanged.
void CastMemberImage::SetFrame(int frame, int row) {
  if (!_image) return;
  _scaledSurfaceStale = _image->SetFrame(frame, row);
  RefactorDropShadow();
  Repaint();
}

// Spares the shadow and the repaint when the frame is already shown. The timed cycle relies on
// this, as it computes the same frame many times in a row when steps are long.
void CastMemberImage::SetNewFrameOnly(int frame, int row) {
  if (!_image || _image->IsCurrentFrame(frame, row)) return;
  SetFrame(frame, row);
}

// --- looping -----------------------------------------------------------------------------

void CastMemberImage::Loop(int speed, int times, int firstDelay, int pause) {
  // Looping needs at least two frames. With fewer, the call returns before touching anything, so a
  // loop or cycle already running goes on.
  if (GetNumFrames() <= 1) return;
  _loopFrameTime = _curTime;
  // Counts completed rounds: 3 plays three rounds, a negative number never reaches 0 and loops
  // until stopped, and 0 ends at the first step that falls due.
  _loopTimes = times;
  _loopSpeed = speed;
  // A loop takes over from a running cycle. CyclingEnded is not called here, so the listener gets
  // no cue for the cycle cut short.
  _cycling = false;
  _looping = true;
  _loopPause = pause;
  // The delay is added to the speed for one step. With speed 100, firstDelay 500 and pause 1000,
  // the first change comes after 600 ms, later ones after 100 ms, and the wait after a completed
  // round is 1100 ms.
  _loopDelay = firstDelay;
}

// The frame is set whether or not a loop was running, and the row becomes 0. Cycle and Cycle2 pass
// the current frame to halt a loop without moving the picture.
void CastMemberImage::StopLooping(int frame) {
  _looping = false;
  SetFrame(frame, 0);
}

void CastMemberImage::Steps::LoopStep(CastMemberImage& self) {
  // A member that does not loop (most) is passed over before its frames are asked.
  if (!self._looping) return;
  const int n = self.GetNumFrames();
  if (n <= 1) return;
  // The sum is formed in 64 bits so that a large speed and delay cannot overflow an int.
  const long long wait = static_cast<long long>(self._loopSpeed) + self._loopDelay;
  if (static_cast<long long>(static_cast<uint32_t>(self._curTime - self._loopFrameTime)) < wait)
    return;
  // The clock restarts from the current time, not from the moment the step was due: a late call
  // makes one step and does not catch up on missed ones.
  self._loopFrameTime = self._curTime;
  self._loopDelay = 0;
  int frame;
  if (self._frameSequence && self._sequenceLength > 0) {
    // The index moves before it is read. A new sequence 4,5,6 starts at index 0, so the steps show
    // 5, then 6, and then the round ends and 4 is shown.
    if (++self._sequenceIndex >= self._sequenceLength) {
      self._loopDelay = self._loopPause;
      if (self._loopTimes > 0) --self._loopTimes;
      self._sequenceIndex = 0;
      self.OnLooped();
    }
    frame = self._frameSequence[self._sequenceIndex];
  } else {
    frame = self.GetFrame() + 1;
    if (frame >= n) {
      self._loopDelay = self._loopPause;
      if (self._loopTimes > 0) --self._loopTimes;
      self.OnLooped();
      frame = 0;
    }
  }
  self.SetFrame(frame, 0);
  // The last round ends on frame 0 of the sheet, even if a sequence is in use and its first entry
  // is another frame.
  if (self._loopTimes == 0) self.StopLooping(0);
}

void CastMemberImage::Animate(uint32_t frameTime) {
  // LoopStep measures against _curTime, so the time has to be stored before it runs.
  _curTime = frameTime;
  Steps::LoopStep(*this);
  CastMember::Animate(frameTime);
}

// --- frame sequences -----------------------------------------------------------------

void CastMemberImage::NewFrameSequence(int* frames, int count, bool copy) {
  // The held array is freed first, so frames must not point into it. A null frames leaves no
  // sequence, and LoopStep then runs through the sheet's frames in order.
  _frameSequence.reset();
  _sequenceLength = 0;
  _sequenceIndex = 0;
  if (!frames) return;
  if (count < 0) count = 0;
  if (copy) {
    _frameSequence.reset(new int[count > 0 ? count : 1]);
    for (int i = 0; i < count; ++i) _frameSequence[i] = frames[i];
  } else {
    // Without copy the member takes ownership, so the array must come from new[] and the caller
    // must not free it.
    _frameSequence.reset(frames);
  }
  _sequenceLength = count;
}

// Parts are separated by commas, and the number before a dash is a repeat count, not the start of
// a range: "3-7,2" becomes 7,7,7,2. A part "0-4" adds nothing, nor does "-5", whose count is the
// empty text before the dash.
void CastMemberImage::NewFrameSequence(const WString& text) {
  std::vector<WString> parts;
  StringUtils::SplitString(text, u",", parts);
  std::vector<int> frames;
  bool cut = false;
  for (const WString& part : parts) {
    const size_t dash = part.find(u'-');
    long long count = 1;
    int frame;
    if (dash == WString::npos) {
      frame = ClampToInt(WideToInt(part));
    } else {
      count = WideToInt(part.substr(0, dash));
      frame = ClampToInt(WideToInt(part.substr(dash + 1)));
    }
    for (long long i = 0; i < count; ++i) {
      // The limit is tested before each push, so even a count of a billion stops at
      // kMaxFrameSequence. The break leaves the inner loop alone; later parts meet the same test,
      // and the message is logged once after them.
      if (static_cast<int>(frames.size()) >= kMaxFrameSequence) {
        cut = true;
        break;
      }
      frames.push_back(frame);
    }
  }
  if (cut) {
    DebugVar2(
        LogError,
        u"%s: the frame sequence is longer than %d frames; the frames after them are left out",
        GetName(), kMaxFrameSequence);
  }
  // Ownership of this array passes to the call below. An empty list still gets one element, but
  // its length is given as 0 and LoopStep ignores it.
  int* array = new int[frames.empty() ? 1 : frames.size()];
  for (size_t i = 0; i < frames.size(); ++i) array[i] = frames[i];
  NewFrameSequence(array, static_cast<int>(frames.size()), false);
}

void CastMemberImage::NewFrameSequence(ConfigFile* cfg, const WString& section,
                                       const WString& key) {
  if (!cfg) return;
  NewFrameSequence(cfg->Value(section, key, u"NoDefault").GetText());
}

// Repeats are written out in full: a sequence read from "3-7" comes back as "7,7,7". For frames
// that are not negative, the text gives the same sequence when parsed again.
WString CastMemberImage::GetFrameSequenceString() {
  if (_sequenceLength < 1 || !_frameSequence) return u"None";
  WString out;
  for (int i = 0; i < _sequenceLength; ++i) {
    if (i > 0) out += u",";
    out += Format(u"%d", _frameSequence[i]);
  }
  return out;
}

// --- cycles ----------------------------------------------------------------------------

void CastMemberImage::Cycle(int ms, int loops, CycleType direction, CycleStopType stop,
                            int stopFrame) {
  // Ends any loop while leaving the picture on its present frame, which then serves as the start
  // of the cycle.
  StopLooping(GetFrame());
  _cycleStartTime = _curTime;
  _cycleDuration = ms;
  _cycleDirection = direction;
  _cycleMode = 1;
  _cycleDone = false;
  const int n = GetNumFrames();
  switch (stop) {
    case CycleStopAtFirst: _cycleStopFrame = 0; break;
    case CycleStopAtLast: _cycleStopFrame = n > 0 ? n - 1 : 0; break;
    case CycleStopAtFrame: _cycleStopFrame = (stopFrame >= n) ? (n > 0 ? n - 1 : 0) : stopFrame; break;
    default: break;
  }
  _cycleStartFrame = GetFrame();
  // The steps are the distance from start to stop plus a full round for each further loop. With 8
  // frames, start 2, stop 5 and loops 3, that is 3 + 16 = 19; forward, 2 + 19 = 21 wraps to frame
  // 5.
  const long long steps = std::llabs(static_cast<long long>(_cycleStopFrame) - _cycleStartFrame) +
                          (static_cast<long long>(loops) - 1) * n;
  _cycleSteps = ClampToInt(steps);
  _cycling = true;
}

void CastMemberImage::Cycle2(int msPerStep, int steps, CycleType direction) {
  StopLooping(GetFrame());
  _cycleDirection = direction;
  _cycleMode = 2;
  _cycleStartTime = _curTime;
  _cycleDuration = msPerStep;
  _cycleSteps = steps;
  _cycling = true;
}

// The cue is sent once for each arming. The flag is cleared before the listener is called, so a
// listener that arms a new cue from inside the call does not have it wiped out afterwards.
void CastMemberImage::CyclingEnded() {
  _cycling = false;
  if (_cueListener && _cycleCue) {
    _cycleCue = false;
    _cueListener->Cue(this, kCueCycleEnded, 0);
  }
}

void CastMemberImage::HandleCycle() {
  if (!_cycling) return;
  const int n = GetNumFrames();
  if (_cycleMode == 1) {
    // A timed cycle ends over two calls: the first shows the stop frame and marks the cycle done,
    // and the next one, here, ends it and sends the cue. The stop frame is thus set before the
    // listener hears of the end.
    if (_cycleDone) {
      _cycling = false;
      SetFrame(_cycleStopFrame, 0);
      CyclingEnded();
      return;
    }
    double f;
    // A duration of 0 or less counts as complete at once, which also keeps the division below from
    // dividing by zero.
    if (_cycleDuration <= 0) {
      f = 1.0;
    } else if (_curTime < _cycleStartTime) {
      if (GetDebugFlag()) {
        DebugVar2(
            LogError,
            u"%s: the time %u lies before the cycle's start %u; the cycle is taken as just begun",
            GetName(), _curTime, _cycleStartTime);
        Debug::DebugFlush();
      }
      // The unsigned difference would wrap to a huge number here and finish the cycle immediately.
      f = 0.0;
    } else {
      f = static_cast<double>(_curTime - _cycleStartTime) / _cycleDuration;
    }
    _cycleDone = f >= 1.0;
    if (_cycleDone) {
      SetFrame(_cycleStopFrame, 0);
    } else if (n > 0) {
      // Every frame lies in 0 .. n - 1, whatever the sign of the step count.
      const long long k = static_cast<long long>(_cycleSteps * f) % n;
      // A direction other than these two leaves the frame alone, while OnCycle below still
      // receives the progress.
      if (_cycleDirection == CycleForward || _cycleDirection == CycleBackward) {
        long long frame = _cycleDirection == CycleForward ? _cycleStartFrame + k
                                                          : _cycleStartFrame - k;
        // The % operator keeps the sign of its left operand, so n is added and the remainder taken
        // again. Backward from frame 2 with k = 5 and 8 frames: 2 - 5 = -3, which becomes 5.
        frame = ((frame % n) + n) % n;
        SetNewFrameOnly(static_cast<int>(frame), 0);
      }
    }
    // On the finishing call f may exceed 1: a cycle of 1000 ms seen after 1016 ms reports 1.016.
    OnCycle(f);
    return;
  }
  // The stepped cycle.
  const long long due = static_cast<long long>(_cycleDuration < 0 ? 0 : _cycleDuration);
  // The unsigned subtraction stays right when the 32-bit clock wraps: from 4294967200 to 104 is
  // 200 ms. A duration of 0 or less makes one step at each call.
  if (static_cast<long long>(static_cast<uint32_t>(_curTime - _cycleStartTime)) < due) return;
  _cycleStartTime = _curTime;
  if (n > 0) {
    int frame = GetFrame();
    if (_cycleDirection == CycleForward) {
      frame = frame + 1 >= n ? 0 : frame + 1;
    } else {
      frame = frame - 1 < 0 ? n - 1 : frame - 1;
    }
    SetFrame(frame, 0);
  }
  // The count runs down even when there are no frames. A step count that starts at 0 or below is
  // never decremented, so such a cycle runs until something else stops it.
  if (_cycleSteps > 0 && --_cycleSteps == 0) {
    _cycling = false;
    CyclingEnded();
  }
}

void CastMemberImage::CancelAllCues() {
  CastMember::CancelAllCues();
  _cycleCue = false;
}

void CastMemberImage::AdjustPauseTimes(uint32_t ms) {
  CastMember::AdjustPauseTimes(ms);
  if (!Pauseable()) return;
  // Moving the start by the length of the pause keeps the elapsed time unchanged: a cycle begun at
  // 1000 and paused at 1400 for 600 ms now starts at 1600, so at 2000 it is still 400 ms in.
  if (_cycling) _cycleStartTime += ms;
  if (_looping) _loopFrameTime += ms;
}

// --- cues ---------------------------------------------------------------------------------

void CastMemberImage::Cue(CastMember* /*member*/, int /*type*/, int /*data*/) {
  // The qualified call runs the base version even if a derived class overrides ChangeState.
  CastMember::ChangeState(GetState() + 1);
}

void CastMemberImage::Cue(CastMember* /*member*/, int type, WString /*text*/) {
  if (type != kCueSoundFinished) return;
  if (_soundCueState != kUnset) {
    _animLoopCount = 0;
    // The awaited state is copied and cleared before the change, so a state that starts another
    // sound can set a new one without losing it.
    const int state = _soundCueState;
    _soundCueState = kUnset;
    ChangeState(state);
  } else {
    ChangeState(GetState() + 1);
  }
}

// --- clicks and drops -----------------------------------------------------------------

void CastMemberImage::SetButtonListener(ButtonListener* listener) {
  _buttonListener = listener;
  AllowInput(true);
  AllowClicks(true);
}

bool CastMemberImage::Clicked(Receiver* /*r*/, int button) {
  if (_buttonListener) _buttonListener->ButtonClicked(GetID(), button);
  return false;
}

bool CastMemberImage::Dragged(Receiver* r) {
  SetReceiver(r);
  // A drop without a receiver is refused only when _moveBackOnNoReceiver is set; otherwise it is
  // accepted where it lies. The return value tells the caller which of the two happened.
  const bool refused = !r && _moveBackOnNoReceiver;
  ForceOnScreen(!refused);
  Repaint();
  return !refused;
}

// --- alpha, shadow and scaling -----------------------------------------------------

void CastMemberImage::SetAlpha(int alpha) {
  // The base call comes first because the steps below read _alpha, not the argument.
  CastMember::SetAlpha(alpha);
  if (!_image) return;
  _image->SetAlpha(_alpha);
  RefactorDropShadow();
  if (!ScaleIsFullSize()) SetScale(_scaleX, _scaleY);
  if (_scaledSurface) {
    // SDL_SetAlpha replaces the surface's run-length setting along with its alpha, so the present
    // setting is read and passed back in.
    const Uint32 rle = (_scaledSurface->flags & SDL_RLEACCELOK) ? SDL_RLEACCEL : 0;
    SDL_SetAlpha(_scaledSurface.get(), Canvas::AlphaFlags(_scaledSurface.get(), _alpha, rle),
                 static_cast<Uint8>(_alpha));
  }
  Repaint();
}

void CastMemberImage::CheckDropShadow() {
  Canvas* canvas = ImageCanvas();
  if (!canvas || (_shadowX == 0 && _shadowY == 0) || !Application::DropShadowsAllowed()) return;
  // An existing shadow is kept as it is. Whatever changes the frame, the alpha or the scaled
  // picture must therefore call RefactorDropShadow, or the old shadow stays in use.
  if (canvas->GetDropShadow()) return;
  Color color = _shadowColor;
  // The shadow fades with the member: a shadow alpha of 128 on a member at 128 gives 128 * 128 /
  // 255 = 64.
  canvas->CreateDropShadow(color, (_shadowAlpha * _alpha / 255) % 256);
}

// The canvas holds a plain pointer to _scaledSurface, so this must also run when that surface is
// replaced or freed; with no scaled surface the source becomes null.
void CastMemberImage::RefactorDropShadow() {
  Canvas* canvas = ImageCanvas();
  if (!canvas) return;
  canvas->DeleteDropShadow();
  // A shared frame builds no shadow and keeps no member's picture.
  if (!_image->SharesFinishedFrame()) canvas->SetDropShadowSourceSurface(_scaledSurface.get());
}

void CastMemberImage::SetDropShadow(int x, int y, Color color, int alpha) {
  CastMember::SetDropShadow(x, y, color, alpha);
  if (!_mayShareFrames || !_image) return;
  // The base call has just stored the offsets, so this sees the new ones. A frame shared with
  // others cannot carry this member's shadow, hence sharing ends as soon as either offset is not
  // 0.
  _image->ShareFinishedFrames(_shadowX == 0 && _shadowY == 0);
  RefactorDropShadow();
}

SDL_Surface* CastMemberImage::CreateScaledSurface(float rotation, float sx, float sy,
                                                  bool smooth) {
  Canvas* canvas = ImageCanvas();
  return canvas ? canvas->SuperZoomSurface(rotation, sx, sy, smooth) : nullptr;
}

int CastMemberImage::GetScaledWidth() {
  if (_scaledSurface) return _scaledSurface->w;
  return _image ? _image->GetW() : 0;
}

int CastMemberImage::GetScaledHeight() {
  if (_scaledSurface) return _scaledSurface->h;
  return _image ? _image->GetH() : 0;
}

int CastMemberImage::GetScaledX() {
  if (!_scaleOriginCentered) return GetX();
  const int w = _image ? _image->GetW() : 0;
  // Half the difference in size keeps the centre in place: a picture 100 wide at x = 10 starts at
  // 30 when scaled to 60, and at -15 when scaled to 150.
  return GetX() + (w - GetScaledWidth()) / 2;
}

int CastMemberImage::GetScaledY() {
  if (!_scaleOriginCentered) return GetY();
  const int h = _image ? _image->GetH() : 0;
  return GetY() + (h - GetScaledHeight()) / 2;
}

// --- hit tests ---------------------------------------------------------------------------

bool CastMemberImage::OnPixel(int x, int y) {
  Canvas* canvas = ImageCanvas();
  if (!canvas) return false;
  // A hot rectangle replaces the pixel test altogether. It is relative to the member's unscaled
  // position, and its right and bottom edges lie outside.
  if (Fr::Rectangle* hot = GetHotRect()) {
    const int hx = GetX() + hot->GetX();
    const int hy = GetY() + hot->GetY();
    return x >= hx && x < hx + hot->GetW() && y >= hy && y < hy + hot->GetH();
  }
  const int oldFrame = GetFrame();
  bool switched = false;
  // Frame 0 is put in place for the test and the remembered frame is restored at the end, so any
  // exit added below must restore it too. The canvas is fetched again because the change of frame
  // may have exchanged it.
  if (_useFirstFrameAsHotSpot && oldFrame != 0) {
    SetFrame(0, 0);
    switched = true;
    canvas = ImageCanvas();
  }
  bool result = false;
  SDL_Surface* surface;
  int px, py;
  if (_scaledSurface) {
    surface = _scaledSurface.get();
    px = x - GetScaledX();
    py = y - GetScaledY();
  } else {
    surface = canvas ? canvas->GetSurface() : nullptr;
    px = x - GetX();
    py = y - GetY();
  }
  const int w = _scaledSurface ? GetScaledWidth() : GetW();
  const int h = _scaledSurface ? GetScaledHeight() : GetH();
  if (surface && px >= 0 && py >= 0 && px < w && py < h && px < surface->w && py < surface->h) {
    if (!_perPixelAccuracy) {
      result = true;
    } else {
      Canvas::Lock(surface);
      const Uint32 pixel = ReadPixel(surface, px, py);
      Canvas::Unlock(surface);
      SDL_PixelFormat* format = surface->format;
      // With an alpha channel, any pixel that is not fully transparent counts as hit, even at
      // alpha 1.
      if (format->Amask) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, format, &r, &g, &b, &a);
        result = a != 0;
      } else if (canvas && canvas->HasColorKey()) {
        Uint32 key;
        if (surface == canvas->GetSurface()) {
          key = format->colorkey;
        } else {
          // The scaled surface may have another pixel format, so the key is mapped from its colour
          // into that format instead of comparing raw values.
          const Color c = canvas->GetColorKey();
          key = SDL_MapRGB(format, c.GetR(), c.GetG(), c.GetB());
        }
        result = pixel != key;
      } else {
        result = true;
      }
    }
  }
  if (switched) SetFrame(oldFrame, 0);  // the remembered frame again, row 0
  return result;
}

// The result is 0 for a miss and 1 for a plain hit, but the pixel's own alpha, 0 to 255, when the
// surface has an alpha channel. Unlike OnPixel it tests the frame now shown and never switches to
// frame 0.
int CastMemberImage::GetOnPixelAlpha(int x, int y) {
  Canvas* canvas = ImageCanvas();
  if (!canvas) return 0;
  if (Fr::Rectangle* hot = GetHotRect()) {
    const int hx = GetX() + hot->GetX();
    const int hy = GetY() + hot->GetY();
    return (x >= hx && x < hx + hot->GetW() && y >= hy && y < hy + hot->GetH()) ? 1 : 0;
  }
  SDL_Surface* surface;
  int px, py, w, h;
  if (_scaledSurface) {
    surface = _scaledSurface.get();
    px = x - GetScaledX();
    py = y - GetScaledY();
    w = GetScaledWidth();
    h = GetScaledHeight();
  } else {
    surface = canvas->GetSurface();
    px = x - GetX();
    py = y - GetY();
    w = GetW();
    h = GetH();
  }
  if (!surface || px < 0 || py < 0 || px >= w || py >= h || px >= surface->w || py >= surface->h) {
    return 0;
  }
  if (!_perPixelAccuracy) return 1;
  Canvas::Lock(surface);
  const Uint32 pixel = ReadPixel(surface, px, py);
  Canvas::Unlock(surface);
  if (surface->format->Amask) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return a;
  }
  if (surface == canvas->GetSurface() && canvas->HasColorKey()) {
    return pixel == surface->format->colorkey ? 0 : 1;
  }
  return 1;
}

// --- painting ------------------------------------------------------------------------------

void CastMemberImage::Paint(Canvas* target, Fr::Rectangle* clip) {
  Canvas* canvas = ImageCanvas();
  if (!canvas || !target || !target->GetSurface()) return;
  SDL_Surface* dst = target->GetSurface();
  // This is a copy, since the target's clip is changed next. Both exits after this point put it
  // back, and a new one must do the same.
  const Fr::Rectangle savedClip = target->GetClipRect();
  if (clip) target->SetClipRect(clip);

  // The shadow is drawn before the picture so that it lies underneath.
  if (ShowDropShadow()) {
    CheckDropShadow();
    if (SDL_Surface* shadow = canvas->GetDropShadow()) {
      const Fr::Rectangle r = GetScaledRect();
      // The offset shrinks and grows with the picture, and the fraction is cut after adding:
      // offset 3 at scale 0.5 from x = 10 gives 11.5, drawn at 11.
      const int sx = static_cast<int>(JustifyOffset() + _shadowX * _scaleX + r.GetX());
      const int sy = static_cast<int>(_shadowY * _scaleY + r.GetY());
      SDL_Rect d = MakeRect(sx, sy, r.GetW(), r.GetH());
      SDL_VideoWrapper::SDL_BlitSurfaceWrapper(shadow, nullptr, dst, &d);
      if (_bold) {
        SDL_Rect d2 = MakeRect(sx + 1, sy, r.GetW(), r.GetH());
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(shadow, nullptr, dst, &d2);
      }
    }
  }

  SDL_Surface* picture;
  SDL_Rect src, dest;
  if (_scaledSurface) {
    picture = _scaledSurface.get();
    const int w = GetScaledWidth();
    const int h = GetScaledHeight();
    src = MakeRect(0, 0, w, h);
    dest = MakeRect(JustifyOffset() + GetScaledX(), GetScaledY(), w, h);
  } else {
    picture = canvas->GetSurface();
    if (!picture) {
      target->SetClipRect(savedClip);
      return;
    }
    // The alpha is set again before each unscaled blit because the surface may belong to a sheet
    // shared with views of a different alpha.
    SDL_SetAlpha(picture,
                 Canvas::AlphaFlags(picture, _image->GetAlpha(),
                                    _image->GetUseRLE() ? SDL_RLEACCEL : 0),
                 static_cast<Uint8>(_image->GetAlpha()));
    const Fr::Rectangle& origin = _image->SrcRect();
    src = MakeRect(origin.GetX(), origin.GetY(), GetW(), GetH());
    const Fr::Rectangle r = GetScaledRect();
    dest = MakeRect(r.GetX() + JustifyOffset(), r.GetY(), r.GetW(), r.GetH());
  }

  // The skewed path draws its own bold pass and takes no account of _blendMode.
  if (_skew > 0 && GetH() > 1) {
    Steps::PaintSkewed(*this, picture, src, dst, dest);
  } else {
    // Copies are passed because SDL's blit writes the clipped rectangle back into its destination
    // argument; the bold pass below needs the values from before that.
    SDL_Rect s1 = src, d1 = dest;
    if (_blendMode) {
      BlendBlit(picture, &s1, dst, &d1, clip);
    } else {
      SDL_VideoWrapper::SDL_BlitSurfaceWrapper(picture, &s1, dst, &d1);
    }
    if (_bold) {
      SDL_Rect s2 = src, d2 = dest;
      d2.x = static_cast<Sint16>(d2.x + 1);
      if (_blendMode) {
        BlendBlit(picture, &s2, dst, &d2, clip);
      } else {
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(picture, &s2, dst, &d2);
      }
    }
  }
  target->SetClipRect(savedClip);
}

void CastMemberImage::Steps::PaintSkewed(CastMemberImage& self, SDL_Surface* src,
                                         const SDL_Rect& srcRect, SDL_Surface* dst,
                                         const SDL_Rect& dstRect) {
  // The row stretch copies pixels as they are: both surfaces need one format.
  if (!src || !dst || src->format->BitsPerPixel != dst->format->BitsPerPixel) return;
  const int h = srcRect.h;
  const int w = srcRect.w;
  if (h <= 1 || w <= 0) return;
  CastManager* manager = self.GetAnimationManager();
  int W = manager ? manager->GetManagerWidth() : 800;
  if (W > dst->w) W = dst->w;  // never stretch past the surface
  for (int i = 0; i < h; ++i) {
    const int y = dstRect.y + i;
    if (y < 0 || y >= dst->h || srcRect.y + i >= src->h) continue;
    // The narrowing, in percent, grows evenly from 0 at one edge to _skew at the other. With _skew
    // 40, 101 rows and width 200, row 50 gets 20 percent: it is drawn 160 wide and moved right by
    // 20 to stay centred.
    const double factor =
        static_cast<double>(self._skewTowardTop ? h - 1 - i : i) * self._skew / (h - 1);
    const int rowW = static_cast<int>(w - w * factor / 100.0);
    int dx = dstRect.x + (w - rowW) / 2;
    int dw = rowW;
    int sx = srcRect.x;
    int sw = w;
    // Turns pixels cut from the narrowed row into source pixels: at 20 percent, 8 pixels on the
    // target stand for 8 * 100 / 80 = 10 in the source.
    auto sourceCut = [factor](int cut) {
      return factor == 0.0 ? cut : static_cast<int>(cut * 100.0 / (100.0 - factor));
    };
    // SDL_SoftStretch does no clipping, so the row is cut by hand. A cut on the left moves the
    // source start as well; one on the right just shortens both widths.
    if (dx < 0) {
      const int cut = -dx;
      dx = 0;
      dw -= cut;
      const int sc = sourceCut(cut);
      sx += sc;
      sw -= sc;
    }
    if (dx + dw > W) {
      const int cut = dx + dw - W;
      dw -= cut;
      sw -= sourceCut(cut);
    }
    if (dw <= 0 || sw <= 0 || sx < 0 || sx + sw > src->w) continue;
    for (int pass = 0; pass < (self._bold ? 2 : 1); ++pass) {
      const int px = dx + pass;
      // The bold pass lies one pixel further right and may run past the surface, in which case it
      // is left out for this row.
      if (px + dw > dst->w) continue;
      SDL_Rect s = MakeRect(sx, srcRect.y + i, sw, 1);
      SDL_Rect d = MakeRect(px, y, dw, 1);
      SDL_SoftStretch(src, &s, dst, &d);
    }
  }
}

void CastMemberImage::BlendBlit(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst,
                                SDL_Rect* dstRect, Fr::Rectangle* clip) {
  if (!src || !dst || !srcRect || !dstRect) return;
  // The loop below steps four bytes per pixel on both sides, so any other depth is turned away.
  if (src->format->BytesPerPixel != 4 || dst->format->BytesPerPixel != 4) return;
  int cx = 0, cy = 0, cw = dst->w, ch = dst->h;
  if (clip) {
    cx = clip->GetX();
    cy = clip->GetY();
    cw = clip->GetW();
    ch = clip->GetH();
  }
  int sx = srcRect->x, sy = srcRect->y, sw = srcRect->w, sh = srcRect->h;
  int dx = dstRect->x, dy = dstRect->y, dw = dstRect->w, dh = dstRect->h;
  if (dx >= cx + cw || dy >= cy + ch || dx + dw <= cx || dy + dh <= cy) return;
  // Nothing is scaled here, so whatever is cut from the target is cut by the same amount from the
  // source.
  if (dx < cx) {
    const int c = cx - dx;
    sx += c; dx += c; sw -= c; dw -= c;
  }
  if (dy < cy) {
    const int c = cy - dy;
    sy += c; dy += c; sh -= c; dh -= c;
  }
  if (dx + dw > cx + cw) {
    const int over = dx + dw - (cx + cw);
    dw -= over; sw -= over;
  }
  if (dy + dh > cy + ch) {
    const int over = dy + dh - (cy + ch);
    dh -= over; sh -= over;
  }
  // Never outside either surface, whatever the clip said.
  int w = sw < dw ? sw : dw;
  int h = sh < dh ? sh : dh;
  if (sx < 0 || sy < 0 || dx < 0 || dy < 0) return;
  if (sx + w > src->w) w = src->w - sx;
  if (dx + w > dst->w) w = dst->w - dx;
  if (sy + h > src->h) h = src->h - sy;
  if (dy + h > dst->h) h = dst->h - dy;
  if (w <= 0 || h <= 0) return;
  Canvas::Lock(src);
  Canvas::Lock(dst);
  for (int row = 0; row < h; ++row) {
    const Uint8* s = static_cast<const Uint8*>(src->pixels) + (sy + row) * src->pitch + sx * 4;
    Uint8* d = static_cast<Uint8*>(dst->pixels) + (dy + row) * dst->pitch + dx * 4;
    // Starting from the row number shifts the pattern of left-out pixels by one step from row to
    // row.
    int counter = row;
    for (int col = 0; col < w; ++counter) {
      // The first three bytes are added and capped, so 200 + 100 gives 255. The target's fourth
      // byte stays as it was, and the source's is not used.
      for (int b = 0; b < 3; ++b) {
        const int v = d[col * 4 + b] + s[col * 4 + b];
        d[col * 4 + b] = static_cast<Uint8>(v > 255 ? 255 : v);
      }
      // In mode 2 the pixel after a match is left out. With period 4 and phase 1, row 0 matches at
      // counters 1 and 5, which leaves out columns 2 and 7, one pixel in five.
      const bool skip = _blendMode == 2 && _blendPeriod > 0 &&
                        counter % _blendPeriod == _blendPhase && w - col >= 2;
      col += skip ? 2 : 1;
    }
  }
  Canvas::Unlock(dst);
  Canvas::Unlock(src);
  // The phase advances after each blend that gets this far, so bold text moves it twice per paint.
  // It runs from 0 up to and including the period; at the period itself no remainder matches and
  // no pixel is left out.
  if (++_blendPhase > _blendPeriod) _blendPhase = 0;
}
