// A push button over a sprite sheet: frames 0 to 3 of row 0 are normal, pressed, mouse-over and disabled.
#include "framework/cast/CastMemberButton.h"

#include "framework/cast/Listeners.h"
#include "framework/media/ImageResource.h"

// Turns mouse hooks and blink steps into frame changes on row 0 of the sheet, and passes clicks,
// releases and hovering to an optional listener. The constructors differ only in where the picture
// comes from and all finish in InitButton. The enabled flag gates the mouse hooks and the click
// report, while the blink runs as a small state machine that does not consult it.
CastMemberButton::CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority)
    : CastMemberImage(cast, image, x, y, priority) {
  InitButton(id);
}

CastMemberButton::CastMemberButton(Cast* cast, const WString& imageKey, int id, int x, int y,
                                   int priority)
    : CastMemberImage(cast, imageKey, x, y, priority) {
  InitButton(id);
}

CastMemberButton::CastMemberButton(Cast* cast, int id, int x, int y, int priority,
                                   std::unique_ptr<ImageResource> sheet)
    : CastMemberImage(cast, x, y, priority, std::move(sheet), 0, 0) {
  InitButton(id);
}

CastMemberButton::CastMemberButton(const WString& animationFile, ConfigFile* cfg,
                                   CueListener* animListener, RemoveListener* removeListener)
    : CastMemberImage(animationFile, cfg, animListener, removeListener) {
  InitButton(0);
}

CastMemberButton::CastMemberButton() : CastMemberImage() { InitButton(0); }

CastMemberButton::~CastMemberButton() = default;

void CastMemberButton::InitButton(int id) {
  SetName(u"CastMemberButton");
  SetID(id);
  AllowInput(true);
  AllowClicks(true);
  _useFirstFrameAsHotSpot = true;
  SetBlinkRate(100, 100);
}

void CastMemberButton::SetButtonListener(ButtonListener* listener) { _listener = listener; }

// The frame is set on each call, even if the flag does not change, so enabling a pressed button
// puts it back on frame 0.
void CastMemberButton::SetEnabled(bool enabled) {
  _enabled = enabled;
  SetFrame(enabled ? kFrameNormal : kFrameDisabled, 0);
}

// The receiver is stored even while disabled; only the listener call depends on the flag. The
// result is false either way.
bool CastMemberButton::Clicked(Receiver* r, int n) {
  SetReceiver(r);
  if (_enabled && _listener) _listener->ButtonClicked(GetID(), n);
  return false;
}

void CastMemberButton::OnMouseDown(int, int, int) {
  if (!_enabled) return;
  SetFrame(kFramePressed, 0);
}

void CastMemberButton::OnMouseUp(int, int, int) {
  if (!_enabled) return;
  // The frame changes before the listener is told, so a listener that disables the button here
  // leaves frame 3 showing.
  SetFrame(kFrameNormal, 0);
  if (_listener) _listener->OnMouseUp(GetID());
}

void CastMemberButton::OnMouseEnter(int, int) {
  if (!_enabled) return;
  SetFrame(kFramePressed, 0);
}

void CastMemberButton::OnMouseExit(int, int) {
  if (!_enabled) return;
  SetFrame(kFrameNormal, 0);
}

void CastMemberButton::OnMouseOver(int, int, bool over) {
  if (!_enabled) return;
  SetFrame(over ? kFrameOver : kFrameNormal, 0);
  // Stored before the callback, so GetMouseOver already agrees with over inside the listener.
  _mouseOver = over;
  if (_listener) _listener->OnButtonOver(GetID(), over);
}

// The button's blink: pressed and normal looks for the on-time each; it
// never hides and sends no blink-ended cue.
void CastMemberButton::DoBlinkState(int state) {
  switch (state) {
    case BlinkStateStart:
      SetBlinkCount(0);
      ChangeBlinkState(BlinkStateOff, 1);
      break;
    case BlinkStateOff:
      SetFrame(kFramePressed, 0);
      ChangeBlinkState(BlinkStateOn, GetBlinkShowTime());
      break;
    case BlinkStateOn: {
      SetFrame(kFrameNormal, 0);
      // One blink counts once its normal look begins. With 2 wanted, the count reaches 1 and goes
      // round again, then reaches 2 and idles. Since the test follows the increment, 0 wanted
      // still gives one blink; -1 never ends.
      SetBlinkCount(GetBlinkCount() + 1);
      const int times = GetBlinkTimes();
      if (times == -1 || GetBlinkCount() < times) {
        ChangeBlinkState(BlinkStateOff, GetBlinkShowTime());
      } else {
        ChangeBlinkState(BlinkStateIdle, 0);
      }
      break;
    }
    default:
      break;
  }
}
