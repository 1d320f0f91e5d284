// The dialog cast member: an off-screen canvas with background, borders and items, shown in its cast.
#ifndef FRAMEWORK_DIALOGS_CASTMEMBERDIALOG_H
#define FRAMEWORK_DIALOGS_CASTMEMBERDIALOG_H

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "framework/cast/CastMember.h"
#include "framework/cast/DialogServices.h"
#include "framework/cast/Listeners.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Canvas;
class ConfigFile;
class Control;
class DialogAttributes;
class DialogItem;
class Font;
class Image;

// An image-dialog button recorded by InitButton.
struct DialogButtonEntry {
  Image* image = nullptr;  // not owned
  FrPoint position;
  int id = 0;
  int exit = 0;
};

// The dialog's own states: the auto-close timer and the blink of a press
// outside the dialog. Subclasses number their own states apart from these.
enum DialogState {
  DialogStateNew = 0,         // a new member: the countdown starts 1000 ms later
  DialogStateCountdown = 1,   // waits for the auto-close value (checks every 125 ms)
  DialogStateTimesUp = 2,     // the time is up: reports it and closes
  DialogStateBlink1On = 11,   // first flash of the Enter item on, or the dimming fade-out
  DialogStateBlink1Off = 12,  // flash off, or the fade back to the noted alpha
  DialogStateBlink2On = 13,
  DialogStateBlink2Off = 14,
  DialogStateBlink3On = 15,
  DialogStateBlink3Off = 16,  // last flash off; the Enter item leaves its special mode
  DialogStateBlinkDone = 17,  // back to the countdown
};

// The ids of the standard buttons Show adds; the base dialog's closing
// values are keyed on them.
enum DialogButtonId {
  kDialogButtonOk = 1,
  kDialogButtonCancel = 2,
};

// The base of every dialog. Code builds a dialog item by item with the Add
// operations (or from a configuration section with AddControlsFromConfig)
// and then calls Show. The shown dialog sits in its cast's main slot (or top
// slot) and turns presses, drags, releases and keys into item changes and
// reports: every DialogListener call goes first to the dialog's own listener
// part (subclasses override it to hear their own items), then to the
// external listener, which is forgotten when the dialog leaves its slot.
//
// Ownership: the dialog owns its items, controls, button list and canvas.
// It does not own its attributes (which must outlive it), its fonts, the
// images it takes from the attributes or the caller, or its listener. A
// dialog is created, shown any number of times and released by its owner
// (Release: the cast deletes it at the end of the frame, so a listener may
// release it from inside any of its reports); a cast only holds an attached
// dialog. Main thread only.
class CastMemberDialog : public CastMember,
                         public CueListener,
                         public DialogListener,
                         public DialogServices {
 public:
  // At (200, 200), priority 1; takes the look of the attributes (may be null).
  CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
  ~CastMemberDialog() override;

  // --- process-wide settings ----------------------------------------------------------
  // Canvases with per-pixel alpha, drawn onto with raw copies.
  static void EnableAlphaBlendedDialogBackgrounds(bool on) { s_bAlphaDialogBackgrounds_ = on; }
  static bool AlphaBlendedDialogBackgroundsEnabled() { return s_bAlphaDialogBackgrounds_; }
  // Added to the centred position of every dialog.
  static void SetCenterOffset(int x, int y);
  static FrPoint GetCenterOffset();
  // RawBlit while alpha-blended backgrounds are on, else Blit.
  static void AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y);

  // --- member overrides ------------------------------------------------------------------
  int GetClassMemberType() override { return kMemberDialog; }
  bool IsADialog() override { return true; }
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override;
  Fr::Rectangle& GetScaledRect() override;
  void SetPriority(int priority, bool force) override;
  using CastMember::SetPriority;
  void SetAlpha(int alpha) override;
  bool OnPixel(int x, int y) override;
  int GetScaledX() override;
  int GetScaledY() override;
  int GetScaledWidth() override;
  int GetScaledHeight() override;
  SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
  void RefactorDropShadow() override;
  bool Dragged(Receiver* receiver) override;
  void MoveEnded() override;
  // Per frame: the pending move-on-show, the hover highlight and tooltips of
  // the items, the caret of the focused input, then the member's own step.
  void Animate(uint32_t frameTime) override;
  using CastMember::Show;
  // Leaving a cast (for another or none) takes the dialog out of every slot
  // of that cast that still holds it (listeners told), so no slot keeps a
  // dialog that left.
  void SetCast(Cast* cast) override;

  // --- input ------------------------------------------------------------------------------
  // A press on the nearest item that takes it, else a drag of the dialog;
  // refused (false) while rotated, scaled or fading.
  bool MouseDown(int x, int y, int button) override;
  // The pressed item's look follows the point, or the dialog moves.
  bool MouseDrag(int x, int y) override;
  // The release: a click on the pressed item reports it and may close the
  // dialog (see ProcessDialogClosing).
  bool MouseUp(int x, int y, int button) override;
  bool MouseMove(int x, int y, bool entering) override;
  // Enter, Esc, Delete, arrows, Tab, copy and paste, Backspace and typing
  // into the focused input; only the active dialog of its cast acts. True
  // when the key was taken.
  bool KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphanumeric) override;
  bool KeyUp(SDLKey, SDLMod, unsigned short, bool) override { return false; }
  // The timer and blink states (DialogState).
  void DoState(int state) override;

  // --- fades (ignored while the closing fade-out runs) -------------------------------
  // The first fade-in of the dialog's life starts on the clock of the
  // dialog's manager, however long ago the dialog was built.
  void FadeIn(int alpha, uint32_t ms, CueListener* listener) override;
  void FadeOut(int alpha, uint32_t ms, CueListener* listener) override;
  void FadeShow(int alpha, uint32_t ms, CueListener* listener) override;
  void FadeHide(uint32_t ms, CueListener* listener) override;

  // --- CueListener ----------------------------------------------------------------------
  // The end of the closing fade (type 6 at alpha 0) takes the dialog out.
  void Cue(CastMember* member, int type, int data) override;
  using CueListener::Cue;

  // --- DialogServices ----------------------------------------------------------------
  // False without a cast; otherwise the cast's answer.
  bool AttachDialog(bool top) override;
  // Input off, tooltips hidden; out of its slot at once, or at the end of
  // the fade-out when a fade-out time is set.
  void DetachDialog() override;
  // The cast took the dialog out of its slot: own, then external
  // DialogDetached; the external listener is forgotten.
  void Detach() override;
  bool IsModeless() override { return modeless_; }
  // A press outside: closes like Esc when the dialog is set to, otherwise
  // blinks (the Enter item flashes, or the dialog dims and comes back).
  void MouseDownOutsideOfDialog() override;
  void SetMembersDirty() override;

  // Hands the dialog to its cast for deletion at the end of the frame: its
  // external listener is forgotten first, then it leaves its slot (its own
  // DialogDetached runs) and its cast. A dialog outside every cast goes
  // through its manager's cast; one that never had a cast is deleted at
  // once. Safe from inside any report of the dialog; the owner must not use
  // the dialog afterwards.
  void Release();

  // --- set-up -----------------------------------------------------------------------------
  virtual void SetKeyEquivalentsFromConfig();
  // Colour-key transparency on the image (null ignored).
  virtual void SetTransparency(Image* image);
  // Deletes controls, button list, items and canvas.
  virtual void Clear();
  virtual void SetListener(DialogListener* listener) { listener_ = listener; }
  DialogListener* GetListener() const { return listener_; }
  // Null is ignored.
  virtual void SetAttributes(DialogAttributes* attributes);
  virtual void SetButtonImages(Image* ok, Image* cancel);
  virtual void SetBackImage(Image* image);
  // x and y replace the position only when above 0.
  virtual void SetOverlayImage(Image* image, int x, int y);
  void InitBackground(Image* image, bool transparent);
  void InitOverlay(Image* image, const FrPoint& position);
  void InitTextFont(Font* font, const Color& text, int shadowDepth, const Color& shadow);
  void InitTitleFont(Font* font, const Color& color, int value, const Color& second);
  void InitBorders(const Color& outer, const Color& inner, int width);
  void SetTextShadowDepth(int depth) { shadowDepth_ = depth; }
  void InitFade(int in, int out, int alpha);
  // Moves by offset over ms (at least 1) once shown.
  void InitMoveToOnShow(const FrPoint& offset, int ms);
  void InitButton(Image* image, const FrPoint& position, int id, int exit);
  void SetExitOnAnyClick(bool on) { exitOnAnyClick_ = on; }
  void DisposeOnMouseDownOutside() { disposeOnOutside_ = true; }
  virtual void SetModeless(bool on) { modeless_ = on; }
  virtual void SetFadeInTime(int ms);
  virtual void SetFadeOutTime(int ms);
  virtual void SetEnterKeyItem(DialogItem* item) { enterItem_ = item; }
  virtual void SetEscKeyItem(DialogItem* item) { escItem_ = item; }
  virtual void SetUpArrowItem(DialogItem* item) { upArrow_ = item; }
  virtual void SetDownArrowItem(DialogItem* item) { downArrow_ = item; }
  virtual void SetSliderItem(DialogItem* item) { sliderItem_ = item; }
  void SetSortControlKeys(bool on) { sortControlKeys_ = on; }

  // --- showing -----------------------------------------------------------------------------
  // Readies a dialog for a new attach; false without a cast.
  virtual bool PreShow();
  // Adds the standard buttons (0 none, 2 one OK that Esc presses, any other
  // value Cancel and OK), sizes the canvas to the items, attaches the dialog
  // (top: above the main dialog) and puts it at (x, y), or centres it for
  // (-1, -1). Nothing for a dialog without a cast, already shown, or refused
  // by its cast. autoClose: see the dialog's timer (0 never).
  virtual void Show(int buttons, int autoClose, int x = -1, int y = -1, bool top = false);
  // Centred in the manager's picture, plus the centring offset, kept on it.
  virtual void Center();

  // --- adding items (null: nothing added) -------------------------------------------
  // An item is kept when its text is not empty and it has a font.
  virtual bool ValidateText(DialogItem* item);
  virtual DialogItem* AddText(const WString& text, int y, int justify, int width);
  virtual DialogItem* AddText(const WString& text, int y);
  virtual DialogItem* AddText(const WString& text, int x, int y, int justify, int width);
  virtual DialogItem* AddText(const WString& text, int x, int y);
  virtual DialogItem* AddText(const WString& text, int x, int y, int id, const Color& color,
                              Font* font);
  virtual DialogItem* AddText(const WString& text, int x, int y, int id, const Color& color,
                              Font* font, int justify, int width);
  virtual DialogItem* AddClickableText(const WString& text, int x, int y, const Color& color,
                                       Font* font, int id);
  virtual DialogItem* AddClickableText(const WString& text, int x, int y, const Color& color,
                                       Font* font, int justify, int width, int id);
  virtual DialogItem* AddCheckBox(const WString& text, int x, int y, int id, bool on, int indent,
                                  bool immediate, Image* image);
  virtual DialogItem* AddCheckBox(const WString& text, int x, int y, int id, bool on, int indent,
                                  const Color& color, Font* font, bool immediate, Image* image,
                                  int textOffset);
  // The configuration's controls, in sorted key order unless sorting is off;
  // returns the number of keys of the section.
  virtual int AddControlsFromConfig(ConfigFile* file, const WString& section);
  virtual DialogItem* AddRadioButton(const WString& text, int x, int y, int id, int subId, bool on,
                                     bool immediate);
  virtual DialogItem* AddRadioButton(const WString& text, int x, int y, int id, int subId, bool on,
                                     const Color& color, Font* font, bool immediate, Image* image);
  virtual void UpdateRadioButton(int id, int subId, bool on);
  virtual void UpdateCheckbox(int id, bool on) { UpdateRadioButton(id, 0, on); }
  virtual DialogItem* AddLine(int x, int y, int width, int height);
  virtual DialogItem* AddLine(int x, int y, int width, int height, const Color& color, int value);
  virtual DialogItem* AddImage(Image* image, int x, int y, int columns, int column,
                               bool transparent, int id, int rows, int row);
  // Loads the file; the item owns the image.
  virtual DialogItem* AddImage(const WString& name, int x, int y, int columns, int column,
                               bool transparent, int id, int rows, int row);
  // Icon n (1 to 3) of the dialog's icon strip at (10, 10).
  virtual DialogItem* AddIcon(int n);
  virtual DialogItem* AddButton(const WString& name, int x, int y, int id, int exit);
  virtual DialogItem* AddButton(Image* image, int x, int y, int id, int exit);
  virtual DialogItem* AddCustomButton(const WString& name, int x, int y, int id, int columns,
                                      int exit);
  virtual DialogItem* AddCustomButton(Image* image, int x, int y, int id, int columns, int exit);
  virtual DialogItem* AddTextInput(const WString& text, int x, int y, int width, int height,
                                   int id, Font* font, const Color& text_color,
                                   const Color& box_color, int maxChars, bool alphanumericOnly,
                                   WChar mask);
  virtual DialogItem* AddListBox(const std::vector<WString>& lines, int selected, int x, int y,
                                 int width, int height, int id, Font* font,
                                 const Color& text_color, const Color& box_color,
                                 const Color& highlight, int buttonWidth);
  virtual DialogItem* AddSlider(Image* track, Image* rest, Image* thumb, int value,
                                bool horizontal, int margin, int x, int y, int id);
  // Loads the three images, made transparent; the item owns them.
  virtual DialogItem* AddSlider(const WString& track, const WString& rest, const WString& thumb,
                                int value, bool horizontal, int margin, int x, int y, int id);
  virtual DialogItem* AddTextBox(const WString& text, int x, int y, const Color& color, Font* font,
                                 int justify, Dimension size, int valign, int id);
  virtual DialogItem* DoAddButton(std::unique_ptr<DialogItem> item, Image* image, int exit,
                                  int columns);

  // --- queries and item helpers --------------------------------------------------------
  virtual Color GetForeColor() { return textColor_; }
  virtual int GetFontSize();
  virtual DialogItem* GetItemByID(int id);
  virtual DialogItem* GetActiveRadioItem(int id);
  virtual int GetActiveRadioItemSubID(int id);
  virtual int GetRadioSetting(int /*group*/) { return radioSetting_; }
  void SetRadioSetting(int value) { radioSetting_ = value; }
  virtual void SetCheckBox(int id, bool on);
  virtual bool GetCheckBox(int id);
  // The first control of type 2 (background), or null.
  virtual Control* GetBackgroundControl();
  virtual DialogItem* GetListboxItem() { return listBox_; }
  // Takes the first occurrence out and deletes the item.
  virtual void RemoveElementFromItems(DialogItem* item);
  virtual void RemoveElementFromButtons(DialogItem* item);
  virtual void PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom);
  virtual void PinAdjust(int margin, int extraTop, int extraBottom);
  // Background dirty; with no rectangle the whole member repaints, otherwise
  // the rectangle (canvas coordinates) becomes a dirty rectangle of the cast.
  virtual void RepaintAll(Fr::Rectangle* rect = nullptr);
  // Shows or hides the list box's arrows and slider.
  virtual void CheckArrows();
  virtual DialogAttributes* GetAttributes() { return attributes_; }

  // --- what items report -------------------------------------------------------------
  // Own, then external DialogItemSet(dialog, item id, sub id, state).
  virtual void ImmediateAction(DialogItem* item);
  // Own DialogItemSet(dialog, item, value, false); repaint; then external.
  virtual void SliderSet(int itemId, int value);
  virtual void SliderStart() {}
  virtual void SliderStop() {}
  virtual bool ValidateCloseDialog(int /*itemId*/) { return true; }
  // Gathers the dialog's values before the item closes it: item id 1 (OK)
  // asks ValidateCloseDialog and reports every check box, radio button and
  // (trimmed) text input; id 2 (Cancel) gives check boxes and radios back
  // their saved states. True when the dialog may close.
  virtual bool ProcessDialogClosing(DialogItem* item, int button);
  // Act on the Enter or Esc item (a button or custom button of an unrotated
  // dialog at full scale); true when the dialog closed.
  virtual bool EnterKeyPressed();
  virtual bool EscKeyPressed();
  // The caret of the focused input on or off, every other input's off.
  virtual void DrawCarets(bool on);
  virtual bool DelKeyPressed() { return false; }
  virtual bool ArrowKeyPressed(SDLKey /*key*/) { return false; }
  // True while the dialog is rotated.
  virtual bool RefuseMouse() { return GetRotation() != 0.0f; }
  // Not called by this system; a dialog keeps the buttons it has.
  virtual void ChangeToOKButton() {}

  // --- canvas ------------------------------------------------------------------------------
  // A new canvas of w x h (0: the back image's size).
  virtual void CreateCanvas(int w, int h);
  // Background drawn, colour key set for a transparent background, items dirty.
  virtual void InitCanvas();
  virtual Canvas* GetCanvas() { return canvas_.get(); }
  virtual void CheckDropShadow();
  // Back image tiles, overlay and borders over the whole canvas.
  virtual void UpdateBackground();
  // The same inside one rectangle of the canvas (items redraw under their text).
  virtual void RedrawBackground(Canvas* canvas, const Fr::Rectangle& rect);
  // Redraws background and items at once.
  void UpdateAll();

  // --- fields read by items and subclasses ----------------------------------------------
  const std::list<std::unique_ptr<DialogItem>>& GetItems() const { return items_; }
  std::list<std::unique_ptr<DialogItem>>& Items() { return items_; }
  const std::list<DialogItem*>& GetButtons() const { return buttons_; }
  const std::list<DialogItem*>& GetTextInputs() const { return textInputs_; }
  const std::vector<DialogButtonEntry>& GetButtonList() const { return buttonList_; }
  std::vector<WString>& GetListBoxEntries() { return listEntries_; }
  DialogItem* GetFocusedInput() const { return focusedInput_; }
  DialogItem* GetEnterKeyItem() const { return enterItem_; }
  DialogItem* GetEscKeyItem() const { return escItem_; }
  DialogItem* GetOKButton() const { return okButton_; }
  DialogItem* GetCancelButton() const { return cancelButton_; }
  DialogItem* GetUpArrowItem() const { return upArrow_; }
  DialogItem* GetDownArrowItem() const { return downArrow_; }
  DialogItem* GetSliderItem() const { return sliderItem_; }
  // An up-arrow, down-arrow or slider item that is currently hidden.
  bool IsHiddenControl(const DialogItem* item) const;
  const Color& GetTextShadowColor() const { return textShadowColor_; }
  const Color& GetOuterBorderColor() const { return outerBorderColor_; }
  const Color& GetInnerBorderColor() const { return innerBorderColor_; }
  Font* GetTextFont() const { return textFont_; }
  Font* GetTitleFont() const { return titleFont_; }
  int GetShadowDepth() const { return shadowDepth_; }
  int GetBorderWidth() const { return borderWidth_; }
  Image* GetBackImage() const { return backImage_; }
  Image* GetOKImage() const { return okImage_; }
  Image* GetCancelImage() const { return cancelImage_; }
  Image* GetCheckBoxImage() const { return checkBoxImage_; }
  Image* GetRadioImage() const { return radioImage_; }
  Image* GetIconImage() const { return iconImage_; }
  bool IsShown() const { return shown_; }
  bool IsDetaching() const { return detaching_; }
  bool IsFadingOutToDetach() const { return fadingOutToDetach_; }
  DialogItem* GetPressedItem() const { return pressedItem_; }
  bool GetExitOnAnyClick() const { return exitOnAnyClick_; }
  bool IsBackgroundDirty() const { return backgroundDirty_; }
  int GetAutoClose() const { return autoClose_; }
  int GetFadeInTime() const { return fadeInTime_; }
  int GetFadeOutTime() const { return fadeOutTime_; }
  uint32_t GetConstructionTime() const { return constructionTime_; }
  // The cast's top dialog or, without one, its main dialog is this one.
  bool IsActiveDialog();
  // The dialog sits in one of its cast's dialog slots.
  bool IsAttached();

 protected:
  // Appends the item and returns it.
  DialogItem* Append(std::unique_ptr<DialogItem> item);
  // Lets the item go and returns null.
  DialogItem* Refuse(std::unique_ptr<DialogItem> item);
  // Joins the manager's current cast when the dialog is in another (or none).
  void JoinManagerCast();
  // After a successful attach: priority, place (centre when centre is true
  // and x = y = -1), shown, the fade-in and the pending move-on-show.
  void FinishShow(int x, int y, bool top, bool centre);
  // The closing step of a click, Enter or Esc: the external listener is
  // remembered, the dialog detaches, then own DialogButtonClicked(dialog,
  // item, ownValue) and the remembered listener's (externalValue).
  void CloseBy(DialogItem* item, int ownValue, int externalValue);
  // Own, then external DialogButtonClicked(dialog, item, value) for each.
  void ReportClick(DialogItem* item, int ownValue, int externalValue);
  // Own, then external DialogItemSet of a state or a text.
  void ReportItemSet(DialogItem* item, bool state);
  void ReportItemSet(DialogItem* item, const WString& text);
  // The release handling shared by every dialog kind when nothing closes:
  // repaint, no pressed item, the member's release, the priority back after
  // a drag of the dialog.
  bool FinishMouseUp(int x, int y, int button);
  // Runs the state at once (it becomes the current state).
  void StateNow(int state);

  static bool s_bAlphaDialogBackgrounds_;
  // The auto-close countdown checks its value this often while it waits.
  static constexpr int kAutoCloseCheckMs = 125;

  DialogListener* listener_ = nullptr;
  CastManager* manager_ = nullptr;
  DialogAttributes* attributes_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  std::list<std::unique_ptr<DialogItem>> items_;
  // Roles of items of items_ (borrowed).
  std::list<DialogItem*> buttons_;
  std::list<DialogItem*> textInputs_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<DialogButtonEntry> buttonList_;
  std::vector<WString> listEntries_;
  DialogItem* listBox_ = nullptr;
  DialogItem* upArrow_ = nullptr;
  DialogItem* downArrow_ = nullptr;
  DialogItem* sliderItem_ = nullptr;
  bool upArrowShown_ = false;
  bool downArrowShown_ = false;
  bool sliderShown_ = false;
  DialogItem* enterItem_ = nullptr;
  DialogItem* escItem_ = nullptr;
  DialogItem* okButton_ = nullptr;
  DialogItem* cancelButton_ = nullptr;
  DialogItem* pressedItem_ = nullptr;
  DialogItem* focusedInput_ = nullptr;
  uint32_t caretTime_ = 0;
  bool caretPhase_ = false;
  int radioSetting_ = 0;
  Color textColor_{255, 255, 255};
  Color textShadowColor_{0, 0, 0};
  Color outerBorderColor_{255, 255, 255};
  Color innerBorderColor_{0, 0, 0};
  Font* textFont_ = nullptr;
  Font* titleFont_ = nullptr;
  Color titleColor_;
  int titleValue_ = 0;
  Color titleColor2_;
  int shadowDepth_ = 0;
  int borderWidth_ = 1;
  Image* backImage_ = nullptr;
  Image* okImage_ = nullptr;
  Image* cancelImage_ = nullptr;
  Image* checkBoxImage_ = nullptr;
  Image* radioImage_ = nullptr;
  Image* iconImage_ = nullptr;
  Image* overlayImage_ = nullptr;
  FrPoint overlayPosition_;
  bool overlayChanged_ = false;
  bool backgroundDirty_ = true;
  bool shown_ = false;
  int buttonsArgument_ = 0;
  int autoClose_ = 0;
  bool buttonRowReserved_ = false;
  FrPoint moveOnShow_;
  int moveOnShowMs_ = 1;
  bool moveOnShowPending_ = false;
  bool sortControlKeys_ = true;
  uint32_t constructionTime_ = 0;
  bool firstFadePending_ = true;
  bool modeless_ = false;
  bool modelessAtDetach_ = false;
  int fadeInTime_ = 0;
  int fadeInAlpha_ = 255;
  int fadeOutTime_ = 0;
  int savedFadeOutTime_ = 0;
  bool fadingOutToDetach_ = false;
  bool detaching_ = false;
  bool exitOnAnyClick_ = false;
  bool disposeOnOutside_ = false;
  // The blink: the alpha before it and the dimmed alpha it fades to.
  int alphaBeforeBlink_ = 255;
  int dimmedAlpha_ = 191;
  // The press went to the member's own handling (a drag of the dialog),
  // with the priority it had before.
  bool draggingDialog_ = false;
  int priorityBeforeDrag_ = 1;

 private:
  void DrawBackground(Canvas* canvas, const Fr::Rectangle* rect);
  Fr::Rectangle scaledRectCache_;
};

#endif  // FRAMEWORK_DIALOGS_CASTMEMBERDIALOG_H
