// One element of a dialog: text, rectangle, buttons, check boxes, radios, pictures, inputs, list box, slider, text box.
#ifndef FRAMEWORK_DIALOGS_DIALOGITEM_H
#define FRAMEWORK_DIALOGS_DIALOGITEM_H

#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "framework/cast/DialogServices.h"
#include "framework/core/Debug.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"

class Canvas;
class Cast;
class CastMember;
class CastMemberDialog;
class ConfigFile;
class Font;
class ImeHandler;

// The kinds of item, the value of DialogItem::GetType.
enum DialogItemKind {
  kItemText = 1,            // static text with shadow
  kItemLine = 2,            // filled rectangle (a line when thin)
  kItemButton = 3,          // image button, 4 frames
  kItemCheckBox = 4,        // 4 frames, label right of the box
  kItemRadio = 5,           // 4 frames; id = group, sub id = value
  kItemImage = 6,           // any frame of a sprite sheet
  kItemCustomButton = 7,    // button with its own number of frames
  kItemIcon = 8,            // frame of the dialog's 3-icon strip
  kItemTextInput = 9,       // one-line text input
  kItemListBox = 10,        // at most one per dialog
  kItemSlider = 11,         // value 0 to 100
  kItemClickableText = 12,  // underlined text
  kItemTextBox = 13,        // wrapped multi-line text
};

// The exit codes of buttons (kinds 3 and 7), the value of DialogItem::GetExit.
// An image dialog closes on any other code without gathering values.
enum DialogExitCode {
  kExitReport = 0,  // reports the click; the dialog stays
  kExitAccept = 1,  // gathers the values and closes
  kExitCancel = 2,  // gives the toggles their saved states back and closes
};

// Items are not cast members: they live inside one dialog, which owns them,
// paints them onto its canvas, hands them its input and deletes them when it
// is cleared or destroyed. An item keeps a pointer to its dialog (never null
// for a working item) and asks it to repaint whenever something visible
// changes. It owns its text surfaces, its tooltip configuration and the
// images handed to it as std::unique_ptr; the images given as plain
// pointers and its fonts are borrowed. Its tooltip member is listed in the
// dialog's cast, which owns it.
// Main thread only.
class DialogItem : public Debug, public DialogItemServices {
 public:
  // Frame layout of an item: columns and rows (each at least 1), frame (0, 0).
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int columns, bool immediate,
             int rows);
  // Text layout: text size (width, height) and vertical alignment.
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
             bool immediate, int height, int valign);
  // Box layout: box size (width, height), box colour, length limit.
  DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify, int width,
             int height, const Color& box, int maxChars, bool immediate);
  ~DialogItem() override;
  DialogItem(const DialogItem&) = delete;
  DialogItem& operator=(const DialogItem&) = delete;

  virtual void SetUppercaseOnly(bool on) { uppercaseOnly_ = on; }
  virtual bool GetUppercaseOnly() { return uppercaseOnly_; }

  // --- text ----------------------------------------------------------------------
  // Stores the text; measures it (inputs and list boxes cut it at the end to
  // fit, at most 500 characters); rebuilds the text or line surfaces; grows
  // the frame height to the text; repaints.
  void SetText(const WString& text) override;
  WString GetText() override { return text_; }
  void SetTextProperties(const WString& text, Font* font, const Color& color, int shadowDepth);
  // Text colour, then the current text rendered again.
  void SetColor(const Color& color);
  void SetColor2(const Color& color) { shadowColor_ = color; }
  void SetBoxColor(const Color& color);
  void SetListBoxHilightCol(const Color& color);
  void SetShadowDepth(int depth) { shadowDepth_ = depth; }
  void SetIndent(int indent) { indent_ = indent; }
  int GetIndent() const { return indent_; }
  void SetTextOffset(int offset) { textOffset_ = offset; }
  void SetMaskCharacter(WChar mask) { mask_ = mask; }
  WChar GetMaskCharacter() const { return mask_; }
  void SetAlphaNumericOnly(bool on) { alphaNumericOnly_ = on; }
  bool AlphaNumericOnly() const { return alphaNumericOnly_; }
  // Space, "_", A to Z, a to z, 0 to 9.
  static bool AlphaNumeric(WChar ch);
  int GetMaxChars() const { return maxChars_; }
  // (width - text width) / 2 for justify 2, width - text width for 3, when
  // the width is not 0; else 0.
  int GetOffsetX() const;
  Font* GetFont() const { return font_; }
  const Dimension& GetTextSize() const { return textSize_; }
  const Dimension& GetBoxSize() const { return boxSize_; }
  // The rendered lines of a text box.
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  TextSurface* GetLineSurface(int i) const;
  // The text of line i of a text box, and whether it is the last line of
  // its paragraph (the text up to an "@" or the end); "" and false for a
  // line it does not have.
  WString GetLineText(int i) const;
  bool EndsParagraph(int i) const;

  // --- look and place ---------------------------------------------------------
  void SetPin(int pin) { pin_ = pin; }
  int GetPin() const { return pin_; }
  void SetNoMargins(bool on) { noMargins_ = on; }
  void SetSpecialMode(bool on) { specialMode_ = on; }
  bool GetSpecialMode() const { return specialMode_; }
  // Exit code of buttons (kinds 3 and 7 only; DialogExitCode).
  void SetExit(int code);
  int GetExit() const { return exit_; }
  void SetColumns(int columns);
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  // Shows the image (borrowed); frame size = image size / columns, rows (the
  // frame height never below the text height); null: no image.
  void SetImage(Image* image);
  // Shows the image and keeps it while the item lives; an image of its own
  // shown before is freed. Null changes nothing.
  void SetImage(std::unique_ptr<Image> image);
  Image* GetImage() const { return image_; }
  // The slider's remaining-track image and thumb: borrowed, or kept while
  // the item lives (the item's own ones given before are freed).
  void SetSliderImages(Image* rest, Image* thumb);
  void SetSliderImages(std::unique_ptr<Image> rest, std::unique_ptr<Image> thumb);
  void SetFrame(int column, int row);
  int GetColumn() const { return column_; }
  int GetRow() const { return row_; }
  void Move(int x, int y);
  void SetVisible(bool on);
  bool GetVisible() const { return visible_; }
  void SetInactive(bool on);
  bool GetInactive() const { return inactive_; }
  void SetCaret(bool on);
  bool GetCaret() const { return caret_; }
  void SetDirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }
  void RepaintAll();
  // Kinds 3, 6, 7, 8: image alpha; 4, 5: image and text; 1: text and shadow.
  void SetAlpha(int alpha);
  void SetRectSize(int w, int h) { rectW_ = w; rectH_ = h; }
  void SetFrameSize(int w, int h) { frameW_ = w; frameH_ = h; }
  void SetLineValue(int value) { lineValue_ = value; }
  int GetLineValue() const { return lineValue_; }

  // --- state ---------------------------------------------------------------------
  void SetState(bool on) { state_ = on; }
  bool GetState() const { return state_; }
  void SetSavedState(bool on) { savedState_ = on; }
  bool GetSavedState() const { return savedState_; }
  bool GetHighlighted() const { return highlighted_; }
  bool ImmediateAction() const { return immediate_; }
  // The hover highlight of buttons: refused (false) in special mode unless
  // force; plays the mouse-over sound on a change to highlighted (unless a
  // press, click or release sound just played, or the item is inactive);
  // repaints the item. True when it changed.
  bool SwapImages(bool highlight, bool force);
  // The press action of check boxes, radios and the list box (see the
  // source); flag is the item's state for a press, true for set-up code.
  // (px, py) in screen coordinates. Returns whether the dialog should count
  // the press as taken.
  bool Set(const std::list<std::unique_ptr<DialogItem>>& items, bool flag, int px, int py);

  // --- slider ----------------------------------------------------------------------
  // The value follows the point (screen coordinates); a track not longer
  // than margin plus thumb keeps the value. Reports a change to the dialog
  // (SliderSet). Returns the value.
  int SetSlider(int px, int py);
  void SetSliderValue(int value) { sliderValue_ = value; }
  int GetSliderValue() const { return sliderValue_; }
  void SetSliderLayout(bool horizontal, int margin) { horizontal_ = horizontal; margin_ = margin; }
  bool IsHorizontal() const { return horizontal_; }
  Image* GetSecondImage() const { return image2_; }
  Image* GetThumb() const { return thumb_; }

  // --- list box ---------------------------------------------------------------------
  void SetListBoxEntries(const std::vector<WString>& entries);
  void SetListBoxIndex(int index);
  void SetListBoxScrollPos(int position);
  void ListBoxScrollUp();
  void ListBoxScrollDown();
  int GetListBoxIndex() const;
  int GetListBoxScrollPos() const { return scroll_; }
  // Box height / list line height; 0 for other kinds or without a line height.
  int GetListBoxNumLines() const;
  WString GetListBoxSelectedText() const;
  void SetListButtonWidth(int width) { listButtonW_ = width; }
  int GetListButtonWidth() const { return listButtonW_; }
  int GetListLineHeight() const { return listLineH_; }

  // --- paste and clipboard ------------------------------------------------------------
  // Appends the text; refused as a whole (false, nothing changes) when a
  // character is outside 1 to 127, not alphanumeric in an alphanumeric-only
  // input, or the result would exceed max chars. An empty text answers true.
  bool InsertText(const WString& text);
  // The system clipboard. A masked input never copies (false). False when
  // the clipboard cannot be taken.
  bool SetClipboardText(const WString& text);
  // The clipboard's plain text, or an empty text.
  WString GetClipboardText();

  // --- hit tests, tooltips, sounds --------------------------------------------------
  // The item's rectangle on its dialog's canvas, where Paint draws it: the
  // frame of a picture or button, a check box or radio button with its
  // label, the box of an input or list box, the extent of a text (shifted
  // by its justification), a line's rectangle.
  Fr::Rectangle GetRect() const;
  // The same on the picture of the dialog's cast: the dialog's place plus
  // the item's rectangle, scaled with the dialog while it grows or shrinks.
  // The one truth of where an item is: the hit test goes by it, and so does
  // whatever aims at the item (tests, the scripted player).
  Fr::Rectangle GetScreenRect() const;
  // Cast coordinates, bounds included; the kinds that take clicks (buttons,
  // check boxes, radio buttons, inputs, the list box less its button column,
  // sliders, clickable texts) inside their screen rectangle, or inside
  // their hot rectangle (relative to the item's place) when they have one.
  bool Contains(int px, int py) const;
  void SetHotRect(int x, int y, int w, int h);
  void ClearHotRect();
  // A non-empty name loads that file as the tooltip configuration; an empty
  // one changes nothing.
  void SetTooltipCfg(const WString& name);
  // The item keeps the configuration; null frees the tooltip.
  void SetTooltipCfg(std::unique_ptr<ConfigFile> cfg);
  ConfigFile* GetTooltipCfg() const { return tooltipCfg_.get(); }
  // Deletes the configuration and hides the tooltip member; with remove the
  // member is handed to its cast for deletion.
  void FreeTooltip(bool remove);
  // The tooltip at the mouse: made on first need in the dialog's cast, then
  // moved, raised, shown and faded in (a tooltip already shown only moves:
  // the dialog calls this every frame). Nothing without a configuration.
  void ShowTooltip(int mouseX, int mouseY);
  void HideTooltip();
  CastMember* GetTooltip() const { return tooltip_; }
  void SetMouseClickSound(const WString& name) { clickSound_ = name; }
  void SetMouseOverSound(const WString& name) { overSound_ = name; }
  void SetMouseDownSound(const WString& name) { downSound_ = name; }
  void SetMouseUpSound(const WString& name) { upSound_ = name; }
  // The press, click and release sounds; each makes the next rollover silent.
  void PlayMouseDownSound();
  void PlayMouseClickSound();
  void PlayMouseUpSound();

  // --- placement ----------------------------------------------------------------------
  // Centring, rounding and pinning to the dialog's edges by the pin bits.
  void PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom);
  void PinAdjust(int margin, int extraTop, int extraBottom) {
    PinAdjust(margin, margin, margin, margin, extraTop, extraBottom);
  }

  // --- input method -----------------------------------------------------------------
  // Starts composition for this item with its font (none when it fails).
  void GetIme(ImeHandler* handler);
  void ReleaseIme();

  // --- painting ------------------------------------------------------------------------
  // Draws the item with its origin at (x0, y0) of the canvas when dirty and
  // visible; returns whether it drew. activeDialog: the dialog is its cast's
  // active dialog (buttons of other dialogs are drawn plain).
  bool Paint(Canvas* canvas, int x0, int y0, bool activeDialog);
  // Draw the item once into a picture, over what is there (no background
  // redrawn, nothing marked): the current frame at (x0 + x, y0 + y); the
  // text (a text box: its lines) shifted by (dx, dy), with its shadow.
  void DrawImg(Canvas* canvas, int x0, int y0);
  void DrawText(Canvas* canvas, int x0, int y0, int dx, int dy);
  const Fr::Rectangle& GetPaintRect() const { return paintRect_; }

  // --- getters ------------------------------------------------------------------------
  int GetType() const { return kind_; }
  int GetID() const { return id_; }
  void SetID(int id) { id_ = id; }
  int GetSubID() const { return subId_; }
  void SetSubID(int sub) { subId_ = sub; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetScreenX() const;
  int GetScreenY() const;
  int GetWidth() const { return width_; }
  int GetJustify() const { return justify_; }
  int GetFrameWidth() const { return frameW_; }
  int GetFrameHeight() const { return frameH_; }
  CastMemberDialog* GetDialog() const { return dialog_; }
  Cast* GetCast() const;
  const Color& GetTextColor() const { return textColor_; }
  const Color& GetShadowColor() const { return shadowColor_; }
  int GetShadowDepth() const { return shadowDepth_; }

  // DialogItemServices.
  CastMember* GetDialogMember() override;
  int GetItemOffsetX() override { return x_; }
  int GetItemOffsetY() override { return y_; }

 private:
  // A rectangle of the dialog's canvas on the picture of the dialog's cast.
  Fr::Rectangle ToScreen(const Fr::Rectangle& r) const;
  void DialogItemInit(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify,
                      int width, bool immediate);
  void RebuildTextSurfaces();
  void FreeTextSurfaces();
  void FreeLineSurfaces();
  void WrapTextBox();
  // Renders one text-box line; false when it cannot be made.
  bool AddLine(const WString& line);
  void PlaySound(const WString& name);
  // The tooltip member when the dialog's cast still knows it, else null.
  CastMember* LiveTooltip();
  // The slider's track length, thumb size along the axis, and thumb width.
  int TrackLength() const;
  int ThumbSize() const;
  int ThumbWidth() const;

  void PaintImage(Canvas* canvas, int x0, int y0);
  void PaintText(Canvas* canvas, int tx, int ty, bool redraw = true);
  void PaintTextInput(Canvas* canvas, int x0, int y0);
  void PaintListBox(Canvas* canvas, int x0, int y0);
  void PaintSlider(Canvas* canvas, int x0, int y0);
  void PaintTextBox(Canvas* canvas, int x0, int y0, bool redraw = true);

  CastMemberDialog* dialog_ = nullptr;
  int kind_ = 0;
  int id_ = 0;
  int subId_ = 0;
  int x_ = 0;
  int y_ = 0;
  int rectW_ = 0;
  int rectH_ = 0;
  int lineValue_ = -1;
  WString text_;
  Font* font_ = nullptr;
  Color textColor_;
  Color shadowColor_;
  Color boxColor_;
  Color highlightColor_;
  int shadowDepth_ = 0;
  Dimension textSize_;
  Dimension boxSize_;
  int justify_ = 0;
  int width_ = 0;
  int valign_ = 0;
  int indent_ = 8;
  int textOffset_ = 0;
  // The image shown (borrowed, or ownImage_).
  Image* image_ = nullptr;
  std::unique_ptr<Image> ownImage_;
  int columns_ = 1;
  int rows_ = 1;
  int column_ = 0;
  int row_ = 0;
  int frameW_ = 0;
  int frameH_ = 0;
  int exit_ = 0;
  bool immediate_ = false;
  bool state_ = false;
  bool savedState_ = false;
  bool highlighted_ = false;
  bool specialMode_ = false;
  bool inactive_ = false;
  bool visible_ = true;
  bool dirty_ = true;
  bool caret_ = true;
  int maxChars_ = 0;
  bool alphaNumericOnly_ = true;
  bool uppercaseOnly_ = false;
  WChar mask_ = 0;
  int listLineH_ = 0;
  int listButtonW_ = 16;
  int selected_ = 0;
  int scroll_ = 0;
  int sliderValue_ = 0;
  bool horizontal_ = true;
  int margin_ = 0;
  // The slider's images (borrowed, or the own ones).
  Image* image2_ = nullptr;
  Image* thumb_ = nullptr;
  std::unique_ptr<Image> ownImage2_;
  std::unique_ptr<Image> ownThumb_;
  std::optional<Fr::Rectangle> hotRect_;
  Fr::Rectangle paintRect_;
  std::unique_ptr<ConfigFile> tooltipCfg_;
  CastMember* tooltip_ = nullptr;
  WString clickSound_, overSound_, downSound_, upSound_;
  bool skipOverSound_ = false;
  int pin_ = 0;
  bool noMargins_ = false;
  std::vector<std::unique_ptr<TextSurface>> lines_;
  // What each line of lines_ shows, and the index of each paragraph's last line.
  std::vector<WString> lineTexts_;
  std::vector<int> paragraphEnds_;
  std::vector<std::unique_ptr<TextSurface>> shadowLines_;
  std::unique_ptr<TextSurface> textSurface_;
  std::unique_ptr<TextSurface> shadowSurface_;
  ImeHandler* ime_ = nullptr;
};

#endif  // FRAMEWORK_DIALOGS_DIALOGITEM_H
