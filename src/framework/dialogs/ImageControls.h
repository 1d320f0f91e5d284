// The control kinds that show pictures or shapes: animation, dialog background, button, slider, line and list box.
#ifndef FRAMEWORK_DIALOGS_IMAGECONTROLS_H
#define FRAMEWORK_DIALOGS_IMAGECONTROLS_H

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/Control.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

// A picture item stepping through the frames of its strip. The resizable
// dialog calls Animate every frame; a pass ends when the frames wrap, and
// after "loops" passes the animation stops on the frame just shown. Owns
// its image.
class ControlAnimation : public Control {
 public:
  ControlAnimation() : Control(kControlAnimation) {}
  ~ControlAnimation() override = default;

  // Common keys, "perpixel", the image ("img" file, else the "imgname"
  // cache entry), "frames", "rows", "frame", "row", "speed", "sound",
  // "loops", "direction", "repeatstart", "repeatend"; "combine" only with an
  // image. True when there is an image.
  bool Load(ConfigFile* file, const WString& section) override;
  // A picture item of "frames" columns on the first frame; the animation
  // starts from frame 0 at the dialog's current time.
  void AddTo(CastMemberDialog* dialog) override;
  // The image's frame size; 0 without an image.
  int GetW() override;
  int GetH() override;
  // One step when due (see the source); now is the dialog's animation time.
  virtual void Animate(uint32_t now);
  // Runs again from the current frame: running when there is an image and
  // loops above 0, no loop done, the next step at now.
  void Reset(uint32_t now);
  bool IsRunning() const { return running; }
  int GetCurrentFrame() const { return currentFrame; }

  bool running = false;
  int frames = 2;
  int firstFrame = 0;
  int rows = 1;
  int row = 0;
  std::unique_ptr<Image> image;
  int frameTime = 100;
  WString sound;
  int loops = 1;
  int direction = 1;
  int repeatStart = 1;
  int repeatEnd = 1;
  // The playing state.
  int startLoops = 0;
  int startFrames = 0;
  int startFrameTime = 0;
  int loopsDone = 0;
  int currentFrame = 0;
  uint32_t nextStep = 0;
};

// The tile sheet and box settings of a resizable dialog; it makes no item.
// Owns its image.
class ControlBackground : public Control {
 public:
  ControlBackground() : Control(kControlBackground) {}
  ~ControlBackground() override = default;

  // Common keys, "tilecols", "tilerows", the sheet ("imgname" cache entry,
  // else the file of "img" or "tileimage" cut into tilecols x tilerows),
  // the fill colour, "dimalpha", "shadow", "shadowcol", the fade times and
  // "headerheight", "footerheight". True when there is an image.
  bool Load(ConfigFile* file, const WString& section) override;
  // Gives the dialog its drop shadow and fade times; no item.
  void AddTo(CastMemberDialog* dialog) override;
  // The image's frame size; 0 without an image.
  int GetW() override;
  int GetH() override;
  // The whole tile sheet when it has a colour key, else null: the frames cut
  // from a keyed sheet need not carry its key, so the tiles of a keyed sheet
  // are drawn from it (borrowed; the image owns it).
  SDL_Surface* KeyedSheet() const;

  std::unique_ptr<Image> image;
  int dimAlpha = 160;
  int headerHeight = 1;
  int footerHeight = 0;
  int fadeTime = 1;
  int fadeInTime = 1;
  int fadeOutTime = 1;
  FrPoint shadow{7, 7};
  Color shadowColor{0, 0, 0, 255};
  int tileRows = 1;
  int tileCols = 1;
  Color fillColor{2, 5, 9, 255};
};

// An image button with an exit code; it may be the dialog's Enter and Esc
// item. Owns its image.
class ControlButton : public Control {
 public:
  ControlButton() : Control(kControlButton) {}
  ~ControlButton() override = default;

  // Common keys, the image ("imgname" cache entry, else the file of "img"),
  // "transparent", "exitcode", "enabled", "enter", "esc". True when there
  // is an image.
  bool Load(ConfigFile* file, const WString& section) override;
  // AddTo(dialog, id, exit code).
  void AddTo(CastMemberDialog* dialog) override;
  // Stores the id and adds the button with that exit code; it becomes the
  // Enter and the Esc item as its flags say.
  virtual void AddTo(CastMemberDialog* dialog, int newId, int exit);
  // The item's frame size; 0 without an item.
  int GetW() override;
  int GetH() override;

  bool enter = false;
  bool esc = false;
  int exitCode = 1;
  std::unique_ptr<Image> image;
};

// A slider (value 0 to 100) drawn from a left track, a right track and a
// knob. Owns its three images.
class ControlSlider : public Control {
 public:
  ControlSlider() : Control(kControlSlider) {}
  ~ControlSlider() override = default;

  // Common keys, the three images (see the source for their transparency),
  // "knoboffset", "knobleftrightoffset" and the required "orientation".
  // True when there are a left image and a knob.
  bool Load(ConfigFile* file, const WString& section) override;
  // AddTo(dialog, id, 50).
  void AddTo(CastMemberDialog* dialog) override;
  // Stores the id and adds the slider at that value.
  virtual void AddTo(CastMemberDialog* dialog, int newId, int value);
  // The left image's size; 0 without one.
  int GetW() override;
  int GetH() override;

  std::unique_ptr<Image> leftImage;
  std::unique_ptr<Image> rightImage;
  std::unique_ptr<Image> knobImage;
  int knobOffset = 0;
  int knobLeftRightOffset = 0;
  bool orientation = false;
};

// A filled rectangle between two corners (both included). "pos" does not
// place it.
class ControlLine : public Control {
 public:
  ControlLine() : Control(kControlLine) {}
  ~ControlLine() override = default;

  // Common keys, "upperleft", "lowerright", "col". Corners given the other
  // way round make the same rectangle. True.
  bool Load(ConfigFile* file, const WString& section) override;
  void AddTo(CastMemberDialog* dialog) override;
  int GetW() override { return rect.GetW(); }
  int GetH() override { return rect.GetH(); }

  Fr::Rectangle rect{0, 0, 0, 0};
  Color color{255, 255, 255, 255};
};

// The dialog's list box, empty until its owner gives it lines. Owns its
// font (released through the font registry's safe delete).
class ControlListBox : public Control {
 public:
  ControlListBox() : Control(kControlListBox) {}
  ~ControlListBox() override = default;

  // Common keys, "backcol", "hilightcol", "dim", the section's font, then
  // "textcol" and "buttonwidth". False (the last two not read) without a
  // font.
  bool Load(ConfigFile* file, const WString& section) override;
  // An empty list box of the configured size.
  void AddTo(CastMemberDialog* dialog) override;
  int GetW() override { return size.GetW(); }
  int GetH() override { return size.GetH(); }

  Dimension size{0, 0};
  configresources::FontPtr font;
  Color textColor{0, 0, 0, 255};
  Color highlightColor{0, 0, 0, 255};
  Color backColor{0, 0, 0, 255};
  int buttonWidth = 16;
};

#endif  // FRAMEWORK_DIALOGS_IMAGECONTROLS_H
