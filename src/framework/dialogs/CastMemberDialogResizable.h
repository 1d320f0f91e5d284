// The resizable dialog: built from a dialog configuration section, sized to its text and controls, on a tiled box.
#ifndef FRAMEWORK_DIALOGS_CASTMEMBERDIALOGRESIZABLE_H
#define FRAMEWORK_DIALOGS_CASTMEMBERDIALOGRESIZABLE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

class Canvas;
class ConfigFile;
class Control;
class ControlBackground;
class DialogItem;
class Font;

// A dialog configuration file holds a section "dialog" (the defaults of
// every dialog of the file), one section per dialog, per dialog a control
// list (the section its key "controls" names: every value names a control
// section) and the control sections. Init reads the box settings ("dialog"
// first, then the dialog's own section), creates the controls, wraps and
// measures the text, sizes the dialog to text, controls and its minimum
// size rounded up to whole tiles, paints the tiled box (the first
// background control's sheet) into a picture of its own, places the text
// lines and the pinned controls and lets the player drag the dialog. The
// owner then shows it with CastMemberDialogImage::Show; the size is fixed.
//
// Button-area controls (buttons, check boxes, radios and radio sets with
// pin bits or without a position of their own) are measured into an area
// below the text; pinned ones are placed by their pins, the others by a
// subclass (RepositionControls).
//
// Ownership: the dialog owns its box picture, its text font and the
// controls of its control list (and, through the base, every item). A
// shared control (AddSharedControl) stays its owner's: the dialog only
// combines it and lets go of its item when the item goes. Main thread only.
class CastMemberDialogResizable : public CastMemberDialogImage {
 public:
  // The configuration is not used; the others go to the image dialog.
  CastMemberDialogResizable(ConfigFile* unused, Cast* cast, int id, DialogAttributes* attributes,
                            DialogListener* listener);
  ~CastMemberDialogResizable() override;

  int GetClassMemberType() override { return kMemberDialogResizable; }
  // The box picture's height (the member's before Init).
  int GetH() override;
  // The base's step, then every animation control's.
  void Animate(uint32_t frameTime) override;
  // The base's handling; then, unless such a press disposes of the dialog,
  // every animation control starts again.
  void MouseDownOutsideOfDialog() override;
  // Also forgets the text lines and lets go of the shared controls' items.
  void Clear() override;

  // The configured position ("pos"); -1 centres on that axis.
  virtual FrPoint GetCfgPos() { return cfgPos_; }
  // For subclasses that hear their buttons; empty here.
  virtual void HandleButtonClicked(int /*item*/, int /*value*/) {}
  // Builds the whole dialog from the file's section (see the class
  // comment). Call once. False, with a log line and nothing painted, when
  // the control list gives no background control with a tile picture.
  // Numbers of the data are kept to what fits the screen (logged): side
  // margins within 0 and half the screen (the largest dialog), sizes,
  // offsets, spacing and the header and footer within the screen, the line
  // limit within 0 and 1000.
  virtual bool Init(ConfigFile* file, const WString& section);
  // Adds formatted lines from the top-left of the box: parts split at
  // "<BR>", "<H>"..."</H>" a heading in the heading font (the text font
  // when null), "<B>", "<U>", "<I>" pairs a style of the text font; then
  // the link text (longer than one character) as clickable text, id 5.
  // The dialog goes above everything. The point is not used.
  virtual void SetHTMLText(const WString& text, const WString& link, const Color& color,
                           const FrPoint& unused, Font* textFont, Font* headingFont);
  // The first button with that id becomes inactive (or active again).
  virtual void SetInactive(int id, bool inactive);
  // The text line of that index; null outside the lines.
  virtual DialogItem* GetTextItem(int index);
  // The background control's header height; 0 without one.
  virtual int GetHeaderHeight();
  // The background control has more than one tile column or row.
  virtual bool UsesTiles();
  // A control that someone else owns (a configuration reader adds its
  // controls to each new dialog in turn) and that the caller has added to
  // this dialog: the combine step paints and drops its item too, but never
  // deletes the control. Register before Init.
  void AddSharedControl(Control* control);

  // What Init read and worked out.
  const WString& GetText() const { return text_; }
  const WString& GetSectionName() const { return section_; }
  const WString& GetControlListName() const { return controlList_; }
  Image* GetBoxImage() const { return boxImage_.get(); }
  int GetTextItemCount() const { return static_cast<int>(textItems_.size()); }
  // Whether the text line is the last of its paragraph (the text up to an
  // "@" or the end of the dialog's text), not a line the wrap broke; false
  // for an item that is no text line.
  bool EndsParagraph(const DialogItem* line) const;
  int GetTextWidth() const { return textW_; }
  int GetTextHeight() const { return textH_; }
  Font* GetTextBlockFont() const { return ownFont_.get(); }
  ControlBackground* GetBackground();

 protected:
  // Text lines at (x, y), each justified in width, one under the other;
  // returns the y below the last line.
  virtual int AddTextBlock(int x, int y, int width);
  virtual void CalculateButtonDims(int& width, int& height);
  virtual void CalculateDialogDims(int& W, int& H, int& textTop, int& buttonTop, int header,
                                   int footer);
  // Wraps the text (see the source) and measures it, text offset included.
  virtual void CalculateTextDims(int& width, int& height);
  // Reads one dialog section.
  virtual void LoadConfigOptions(ConfigFile* file, const WString& section);
  virtual void PaintBackground(Canvas* canvas, int W, int H, int header, int footer);
  virtual void PaintEdges(Canvas* canvas, int W, int H, int header, int footer);
  virtual void PaintCorners(Canvas* canvas, int W, int H, int header, int footer);
  // Paints the combined controls (and, with text combine, the text lines)
  // into the box picture and drops them.
  virtual void PaintExtras(Canvas* canvas);
  // Places the button-area controls from y = firstY; places none here and
  // returns firstY.
  virtual int RepositionControls(int firstY, int width);
  // Takes the item out of the text lines and then out of the dialog; an
  // item that is not a text line is left alone.
  virtual void RemoveElementFromTextItems(DialogItem* item);

  // A button, check box, radio or radio set that has pin bits or no
  // position of its own.
  static bool IsButtonAreaControl(Control* control);
  // The text font, else the application's first framework font.
  Font* TextBlockFont();
  // The tile sheet; null without a background control or picture.
  Image* Tiles();

  // A side margin not set yet.
  static constexpr int kUnset = -999;

  // The text lines among the dialog's items (borrowed).
  std::vector<DialogItem*> textItems_;
  WString section_;
  WString controlList_;
  FrPoint cfgPos_{-1, -1};
  // The text as read; text_ takes its line breaks, one unit for one.
  WString sourceText_;
  WString text_;
  // The text lines that end a paragraph (borrowed, among textItems_).
  std::vector<const DialogItem*> paragraphEnds_;
  std::unique_ptr<Image> boxImage_;
  int textW_ = 0;
  int textH_ = 0;
  int orientation_ = 2;
  int buttonSpacing_ = 8;
  configresources::FontPtr ownFont_;
  Color fontColor_{128, 128, 128, 255};
  int vRound_ = 0;
  int justify_ = kJustifyCenter;
  int textCombine_ = 0;
  int margin_ = 20;
  int marginLeft_ = 20;
  int marginRight_ = 20;
  int marginTop_ = 20;
  int marginBottom_ = 20;
  int maxLines_ = 10;
  FrPoint minSize_{100, 40};
  int shortestFullLine_ = 200;
  int xOffset_ = 0;
  int hRound_ = 0;
  int textShadowDepth_ = 2;
  FrPoint textOffset_{0, 0};
  // Controls someone else owns (AddSharedControl).
  std::vector<Control*> sharedControls_;

 private:
  // Keeps a number read from the data within [low, high], logging a value
  // that was out of it.
  void Bound(const char16_t* what, int& value, int low, int high);
  // Init's steps: the box settings of "dialog" and the section, bounded to
  // the screen; the box picture in whole tiles, which the dialog owns and
  // shows (returns the canvas it painted); the text block and the controls
  // within the laid-out box.
  void ReadBoxSettings(ConfigFile* file, const WString& section, FrPoint screen);
  Canvas* BuildBoxPicture(int W, int H, int header, int footer);
  void PlaceTextAndControls(int textTop, int buttonTop, int W);
  // The parts of the box the tiles paint.
  enum TilePart { kTilesInside = 0, kTilesEdges = 1, kTilesCorners = 2 };
  // The box band (below the header, above the footer) while tiles are painted.
  void PaintTiles(Canvas* canvas, int W, int H, int header, int footer, TilePart part);
};

#endif  // FRAMEWORK_DIALOGS_CASTMEMBERDIALOGRESIZABLE_H
