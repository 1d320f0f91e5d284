// A push button over a sprite sheet: frames 0 to 3 of row 0 are normal, pressed, mouse-over and disabled.
#ifndef FRAMEWORK_CAST_CASTMEMBERBUTTON_H
#define FRAMEWORK_CAST_CASTMEMBERBUTTON_H

#include "framework/cast/CastMemberImage.h"
#include "framework/core/WString.h"

class ButtonListener;
class ConfigFile;
class Image;
class ImageResource;

// The button takes input and clicks, tests hits on its normal frame, and
// reports clicks, releases and hovering to its ButtonListener under its id
// (the member id). While disabled it shows frame 3 and every mouse hook
// returns at once. Its blink alternates the pressed and normal looks.
//
// Ownership: the listener stays the caller's. A sheet given to the
// constructor is handed over to the button's view, which deletes it (the
// caller must not delete it). Main thread only.
class CastMemberButton : public CastMemberImage {
 public:
  static constexpr int kFrameNormal = 0;
  static constexpr int kFramePressed = 1;
  static constexpr int kFrameOver = 2;
  static constexpr int kFrameDisabled = 3;

  // Over an existing view (copied, the caller keeps it).
  CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority);
  // The sheet of the image cache under key.
  CastMemberButton(Cast* cast, const WString& imageKey, int id, int x, int y, int priority);
  // Over a sheet of its own, deleted with the button.
  CastMemberButton(Cast* cast, int id, int x, int y, int priority,
                   std::unique_ptr<ImageResource> sheet);
  // An animated button (id 0) driven by the animation file at path or, with
  // an empty path, by cfg (borrowed); in no cast until its animation starts.
  CastMemberButton(const WString& animationFile, ConfigFile* cfg, CueListener* animListener,
                   RemoveListener* removeListener);
  // Id 0, no image, in the default cast.
  CastMemberButton();
  ~CastMemberButton() override;

  int GetClassMemberType() override { return kMemberButton; }
  void DoBlinkState(int state) override;
  void OnMouseEnter(int x, int y) override;
  void OnMouseExit(int x, int y) override;
  void OnMouseDown(int x, int y, int button) override;
  void OnMouseUp(int x, int y, int button) override;
  void OnMouseOver(int x, int y, bool over) override;
  bool Clicked(Receiver* r, int n) override;
  bool GetEnabled() override { return _enabled; }
  void SetButtonListener(ButtonListener* listener) override;

  // Shows frame 0 when enabled, 3 when disabled.
  virtual void SetEnabled(bool enabled);
  bool GetMouseOver() const { return _mouseOver; }
  ButtonListener* GetButtonListener() const { return _listener; }

 private:
  void InitButton(int id);

  ButtonListener* _listener = nullptr;
  bool _enabled = true;
  bool _mouseOver = false;
  int _blinkCounter = 0;
  int _blinkTimesWanted = 1;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERBUTTON_H
