// The control kinds that show pictures or shapes: animation, dialog background, button, slider, line and list box.
#include "framework/dialogs/ImageControls.h"

#include <algorithm>
#include <cstdlib>

#include "framework/cast/CastManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"

namespace {

// Takes a freshly loaded image in place of the old one; nothing changes
// when nothing loaded.
void Replace(std::unique_ptr<Image>& held, Image* fresh) {
  // The same pointer must be turned away: reset would delete the image and leave held pointing at
  // it. Past this test, held owns fresh.
  if (!fresh || fresh == held.get()) return;
  held.reset(fresh);
}

void Replace(std::unique_ptr<Image>& held, std::unique_ptr<Image> fresh) {
  if (fresh) held = std::move(fresh);
}

// The image-cache entry named by the key, when its value is not empty.
Image* CachedImage(ConfigFile* file, const WString& section, const WString& key) {
  if (file->Value(section, key, u"").GetText().empty()) return nullptr;
  return configresources::SmartNewImage(*file, section, key, u"", false, 1, 1);
}

// The dialog's clock: its manager's time, else the member's own.
uint32_t DialogTime(CastMemberDialog* dialog) {
  if (!dialog) return 0;
  CastManager* manager = dialog->GetAnimationManager();
  return manager ? manager->GetCurTime() : dialog->GetCurTime();
}

// Whether the image has pixels and its picture a colour key.
bool HasColorKey(const std::unique_ptr<Image>& image) {
  Canvas* canvas = image ? image->GetCanvas() : nullptr;
  SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
  // An empty surface is refused because the caller goes on to read the pixel at 0, 0.
  if (!surface || surface->w < 1 || surface->h < 1) return false;
  if (surface->flags & SDL_SRCCOLORKEY) return true;
  // A frame cut from a keyed sheet may not carry the key itself.
  ImageResource* sheet = image->GetImageResource();
  SDL_Surface* whole = sheet ? sheet->GetSurface() : nullptr;
  return whole && (whole->flags & SDL_SRCCOLORKEY);
}

}  // namespace

// --- animation -----------------------------------------------------------------------------

bool ControlAnimation::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  // Without a file nothing is read, and the result tells whether an earlier load left a picture.
  // The other loaders with pictures do likewise.
  if (!file) return image != nullptr;
  const bool perPixel = Flag(file, section, u"perpixel", false);
  Replace(image,
          configresources::SmartNewImage(*file, section, u"imgname", u"img", perPixel, 1, 1));
  // Most fields pass their present value as the fallback, so a key absent from the section leaves
  // the field alone. The two repeat factors below fall back to 1 instead.
  frames = Number(file, section, u"frames", frames);
  rows = Number(file, section, u"rows", rows);
  firstFrame = Number(file, section, u"frame", firstFrame);
  row = Number(file, section, u"row", row);
  frameTime = Number(file, section, u"speed", frameTime);
  sound = file->Value(section, u"sound", sound).GetText();
  loops = Number(file, section, u"loops", loops);
  direction = Number(file, section, u"direction", direction);
  repeatStart = Number(file, section, u"repeatstart", 1);
  repeatEnd = Number(file, section, u"repeatend", 1);
  running = image && loops >= 1;
  combine = image ? Flag(file, section, u"combine", false) : false;
  return image != nullptr;
}

void ControlAnimation::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  // The dialog gets a bare pointer; the control goes on owning the image.
  SetItem(dialog->AddImage(image.get(), position.x, position.y, frames, firstFrame, true, id, rows,
                           row));
  running = image && loops > 0;
  startLoops = loops;
  startFrames = frames;
  startFrameTime = frameTime;
  currentFrame = 0;
  loopsDone = 0;
  // The first step is due at once. This is the dialog's clock, and the time given to Animate must
  // come from the same one, or steps come too early or too late.
  nextStep = DialogTime(dialog);
}

int ControlAnimation::GetW() { return image ? image->GetFrameW() : 0; }

int ControlAnimation::GetH() { return image ? image->GetFrameH() : 0; }

// Takes at most one step per call and counts the next wait from now, so a late call delays the
// animation rather than skipping frames.
void ControlAnimation::Animate(uint32_t now) {
  if (!item || !running || now < nextStep) return;
  // The sound plays on the step that leaves frame 1, once per pass; "none"
  // and an empty name play nothing (and leave nothing in the log).
  if (currentFrame == 1 && !sound.empty() && sound != u"none") Sound::Play(sound, nullptr, -1, 1);
  // A frame count below 1 is treated as 1, which keeps currentFrame at 0.
  const int count = std::max(1, frames);
  if (direction < 1) {
    if (--currentFrame < 0) {
      currentFrame = count - 1;
      ++loopsDone;
    }
  } else if (++currentFrame >= count) {
    currentFrame = 0;
    ++loopsDone;
  }
  if (loopsDone >= loops) {
    loopsDone = 0;
    running = false;
  }
  item->SetFrame(currentFrame, 0);
  // The first and last frames can be held longer. With frameTime 100 and repeatEnd 5 the last
  // frame stays for 500, the middle ones for 100.
  int factor = 1;
  if (currentFrame == 0) {
    factor = repeatStart;
  } else if (currentFrame == count - 1) {
    factor = repeatEnd;
  }
  // The product is taken in 64 bits so large settings cannot overflow, then limited: a negative
  // wait becomes 0, and a huge one stops at 0x7FFFFFFF.
  const long long wait = static_cast<long long>(frameTime) * factor;
  nextStep = static_cast<uint32_t>(now + std::max(0LL, std::min(wait, 0x7FFFFFFFLL)));
}

// Starts the passes over but leaves currentFrame and the item alone, so the animation goes on from
// the frame it had reached. The next Animate at or after now takes a step.
void ControlAnimation::Reset(uint32_t now) {
  running = image && loops > 0;
  loopsDone = 0;
  nextStep = now;
}

// --- background ------------------------------------------------------------------------------

bool ControlBackground::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  if (!file) return image != nullptr;
  tileCols = Number(file, section, u"tilecols", tileCols);
  tileRows = Number(file, section, u"tilerows", tileRows);
  const bool perPixel = Flag(file, section, u"perpixel", false);
  if (!file->Value(section, u"imgname", u"").GetText().empty()) {
    // An entry of the image cache, with the frames the cache gives it.
    Replace(image, CachedImage(file, section, u"imgname"));
  } else {
    std::unique_ptr<Image> sheet =
        NewImage(file, nullptr, section, u"img", perPixel, tileCols, tileRows);
    if (!sheet)
      sheet = NewImage(file, nullptr, section, u"tileimage", perPixel, tileCols, tileRows);
    // When neither key yields a picture, the one already held stays.
    Replace(image, std::move(sheet));
  }
  // A keyed picture gives its own fill colour, the colour of its first
  // pixel (the sheet's: a frame cut from it may have lost the keyed pixels);
  // a picture without pixels has none.
  if (HasColorKey(image)) {
    ImageResource* sheet = image->GetImageResource();
    fillColor = sheet && sheet->GetSurface() ? sheet->GetPixel(0, 0)
                                             : image->GetCanvas()->GetPixel(0, 0);
  } else {
    // The configured colour is read for pictures without a key; a keyed one has already given its
    // own.
    fillColor = file->ValueAsColor(section, u"fillcolor", Color(2, 5, 9, 255));
  }
  dimAlpha = Number(file, section, u"dimalpha", dimAlpha);
  shadow = file->ValueAsPoint(section, u"shadow", shadow);
  shadowColor = file->ValueAsColor(section, u"shadowcol", shadowColor);
  // Here -1 means not given. "fadetime" sets both directions, and the two specific keys override
  // it. With fadetime 300 and fadeouttime 100, fading in takes 300 and out 100; with none of the
  // keys, both end at the floor of 1.
  fadeTime = fadeInTime = fadeOutTime = Number(file, section, u"fadetime", -1);
  const int in = Number(file, section, u"fadeintime", -1);
  if (in != -1) fadeInTime = in;
  if (fadeInTime < 1) fadeInTime = 1;
  const int out = Number(file, section, u"fadeouttime", -1);
  if (out != -1) fadeOutTime = out;
  if (fadeOutTime < 1) fadeOutTime = 1;
  // From here fadeTime follows the fade-in time, even where "fadetime" gave another value.
  fadeTime = fadeInTime;
  headerHeight = Number(file, section, u"headerheight", headerHeight);
  footerHeight = Number(file, section, u"footerheight", 0);
  return image != nullptr;
}

// Adds no item: the background passes on just its shadow and fade times, so Load has to run first
// for the file's values to count.
void ControlBackground::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  dialog->SetDropShadow(shadow.x, shadow.y, shadowColor, 64);
  dialog->SetFadeInTime(fadeInTime);
  dialog->SetFadeOutTime(fadeOutTime);
}

int ControlBackground::GetW() { return image ? image->GetFrameW() : 0; }

int ControlBackground::GetH() { return image ? image->GetFrameH() : 0; }

// Finds the surface that carries the colour key, or null when there is none. The pointer is
// borrowed from the image and must not be freed by the caller.
SDL_Surface* ControlBackground::KeyedSheet() const {
  ImageResource* sheet = image ? image->GetImageResource() : nullptr;
  SDL_Surface* whole = sheet ? sheet->GetSurface() : nullptr;
  if (whole && (whole->flags & SDL_SRCCOLORKEY)) return whole;
  // A picture of its own (not cut from a sheet) keyed itself.
  Canvas* canvas = image ? image->GetCanvas() : nullptr;
  SDL_Surface* own = canvas ? canvas->GetSurface() : nullptr;
  // A frame cut from a sheet is judged by the sheet alone, so its own key does not count here.
  if (!sheet && own && (own->flags & SDL_SRCCOLORKEY)) return own;
  return nullptr;
}

// --- button -----------------------------------------------------------------------------------

bool ControlButton::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  if (!file) return image != nullptr;
  if (!file->Value(section, u"imgname", u"").GetText().empty()) {
    Replace(image, CachedImage(file, section, u"imgname"));
  } else {
    const bool perPixel = Flag(file, section, u"perpixel", false);
    // Without its picture the button shows the missing-file picture in
    // each look, so it can still be seen and pressed.
    imagehooks::StandInScope standIn(kWidgetLooks, 1);
    image = NewImage(file, std::move(image), section, u"img", perPixel, 1, 1);
  }
  // Applies to a cached picture as well as to one read from a file.
  if (image && Flag(file, section, u"transparent", false)) image->UseTransparency(true, false);
  exitCode = Number(file, section, u"exitcode", exitCode);
  enabled = Flag(file, section, u"enabled", enabled);
  enter = Flag(file, section, u"enter", enter);
  esc = Flag(file, section, u"esc", esc);
  return image != nullptr;
}

void ControlButton::AddTo(CastMemberDialog* dialog) { AddTo(dialog, id, exitCode); }

void ControlButton::AddTo(CastMemberDialog* dialog, int newId, int exit) {
  // Stored before the dialog test, so the new id holds even without a dialog, and AddButton below
  // already uses it.
  id = newId;
  if (!dialog) return;
  SetItem(dialog->AddButton(image.get(), position.x, position.y, id, exit));
  if (!item) return;
  // A button may answer both keys. These calls need the item, so they come after it is made.
  if (enter) dialog->SetEnterKeyItem(item);
  if (esc) dialog->SetEscKeyItem(item);
}

// The size is the item's, not the image's, so it is 0 until AddTo has made the item.
int ControlButton::GetW() { return item ? item->GetFrameWidth() : 0; }

int ControlButton::GetH() { return item ? item->GetFrameHeight() : 0; }

// --- slider ------------------------------------------------------------------------------------

bool ControlSlider::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  if (!file) return leftImage && knobImage;
  const bool perPixel = Flag(file, section, u"perpixel", false);
  // A track or knob from a file gets colour-key transparency unless the
  // slider's pictures have per-pixel alpha.
  auto track = [&](std::unique_ptr<Image>& held, const WString& nameKey, const WString& fileKey,
                   bool alpha) {
    if (!file->Value(section, nameKey, u"").GetText().empty()) {
      // A cached picture leaves the lambda here, so its transparency is not changed.
      Replace(held, CachedImage(file, section, nameKey));
      return;
    }
    // Kept for comparing addresses and never followed, since the old image may be gone after the
    // call. If the same image comes back, transparency is not applied to it again.
    const Image* before = held.get();
    held = NewImage(file, std::move(held), section, fileKey, alpha, 1, 1);
    if (!perPixel && held && held.get() != before) held->UseTransparency(true, false);
  };
  track(leftImage, u"leftimagename", u"leftimage", perPixel);
  track(rightImage, u"rightimagename", u"rightimage", perPixel);
  // "perpixelknob" -999 means: as "perpixel".
  const int knobAlpha = Number(file, section, u"perpixelknob", -999);
  // With perpixel 1 and perpixelknob 0, the tracks load with alpha and the knob without.
  track(knobImage, u"knobimagename", u"knobimage", knobAlpha == -999 ? perPixel : knobAlpha != 0);
  knobOffset = Number(file, section, u"knoboffset", knobOffset);
  knobLeftRightOffset = Number(file, section, u"knobleftrightoffset", knobLeftRightOffset);
  orientation = file->Value(section, u"orientation", ConfigFile::kNoDefault).ToDouble() != 0.0;
  // The right-hand picture is optional: the slider counts as loaded with its left picture and
  // knob.
  return leftImage && knobImage;
}

// Without a given value the slider starts at the middle, 50.
void ControlSlider::AddTo(CastMemberDialog* dialog) { AddTo(dialog, id, 50); }

void ControlSlider::AddTo(CastMemberDialog* dialog, int newId, int value) {
  id = newId;
  if (!dialog) return;
  SetItem(dialog->AddSlider(leftImage.get(), rightImage.get(), knobImage.get(), value, orientation,
                            knobLeftRightOffset, position.x, position.y, id));
  // The indent is set on the item, so it has to wait until AddSlider has made one.
  if (item) item->SetIndent(knobOffset);
}

// The size is that of the left track picture; a knob reaching beyond it is not counted.
int ControlSlider::GetW() { return leftImage ? leftImage->GetW() : 0; }

int ControlSlider::GetH() { return leftImage ? leftImage->GetH() : 0; }

// --- line ----------------------------------------------------------------------------------------

bool ControlLine::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  // A line needs no picture or font, so loading without a file still succeeds.
  if (!file) return true;
  const FrPoint a = file->ValueAsPoint(section, u"upperleft", FrPoint(0, 0));
  const FrPoint b = file->ValueAsPoint(section, u"lowerright", FrPoint(0, 0));
  // Both corners belong to the rectangle, whichever way round they come.
  const long long w = std::llabs(static_cast<long long>(b.x) - a.x) + 1;
  const long long h = std::llabs(static_cast<long long>(b.y) - a.y) + 1;
  // The smaller coordinates become the origin, and each side is capped at 32767 before it is
  // narrowed to int.
  rect.Set(std::min(a.x, b.x), std::min(a.y, b.y), static_cast<int>(std::min(w, 0x7FFFLL)),
           static_cast<int>(std::min(h, 0x7FFFLL)));
  color = file->ValueAsColor(section, u"col", color);
  return true;
}

void ControlLine::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  SetItem(dialog->AddLine(rect.GetX(), rect.GetY(), rect.GetW(), rect.GetH(), color, 1));
}

// --- list box -----------------------------------------------------------------------------------

bool ControlListBox::Load(ConfigFile* file, const WString& section) {
  Control::Load(file, section);
  if (!file) return font != nullptr;
  backColor = file->ValueAsColor(section, u"backcol", backColor);
  highlightColor = file->ValueAsColor(section, u"hilightcol", highlightColor);
  size = file->ValueAsDimension(section, u"dim", size);
  Font* own = configresources::GetFont(*file, section);
  // Without a font the load fails here: the back colour, highlight colour and size have already
  // been taken, while the text colour and button width keep their old values.
  if (!own) return false;
  // Resetting to the pointer already held would delete the font still in use.
  if (own != font.get()) font.reset(own);
  textColor = file->ValueAsColor(section, u"textcol", textColor);
  buttonWidth = Number(file, section, u"buttonwidth", buttonWidth);
  return true;
}

void ControlListBox::AddTo(CastMemberDialog* dialog) {
  if (!dialog) return;
  // This is a reference to the dialog's own entries, the same list PaintListBox reads. Clearing it
  // makes the box start empty, so entries belong in after this call. A second list box added to
  // the same dialog empties the list of the first.
  std::vector<WString>& pending = dialog->GetListBoxEntries();
  pending.clear();
  SetItem(dialog->AddListBox(pending, 0, position.x, position.y, size.GetW(), size.GetH(), id,
                             font.get(), textColor, backColor, highlightColor, buttonWidth));
}
