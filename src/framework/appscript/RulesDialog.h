// The rules dialog and its reader: the game's instructions as pages of a picture, a title and a rule text, leafed through with Next and Previous.
#ifndef FRAMEWORK_APPSCRIPT_RULESDIALOG_H
#define FRAMEWORK_APPSCRIPT_RULESDIALOG_H

#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/ConfigResources.h"

class ControlButton;
class DialogItem;
class Font;
class Image;

// "cfg/drules.cfg": the page count, the page picture (one strip with a
// column per page), the Done, Next and Previous buttons, the look of the
// title and the rule text, and each page's title and rule ("page1" ...).
// Every key is read in the constructor. The reader owns the picture, the
// two fonts (released through the font registry's safe delete), the three
// button controls and the texts; every rules dialog made from it only
// borrows them, so the reader must outlive its dialogs. Main thread, or a
// loading thread while nobody else uses it.
class ConfigFileRulesDialog : public ConfigFile {
 public:
  ConfigFileRulesDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileRulesDialog() override;

  // The number of pages: "pages" truncated; a value below 1 counts as 1,
  // one above kMaxPages as kMaxPages (with an error line).
  int pages = 1;
  // A book the player leafs through a page at a time, whose picture strip
  // holds a column per page.
  static constexpr int kMaxPages = 100;
  bool perPixel = false;
  std::unique_ptr<Image> pageImage;  // null when the file names none
  FrPoint pagePosition{0, 0};
  std::unique_ptr<ControlButton> doneButton;
  std::unique_ptr<ControlButton> nextButton;
  std::unique_ptr<ControlButton> prevButton;
  configresources::FontPtr titleFont;
  Color titleColor{0, 0, 0, 255};
  FrPoint titlePosition{0, 0};
  int titleWidth = 0;
  int titleJustify = 0;
  int titleShadowDepth = 1;
  configresources::FontPtr textFont;
  Color textColor{0, 0, 0, 255};
  FrPoint textPosition{0, 0};
  Dimension textSize{0, 0};
  int textJustify = 0;
  int textShadowDepth = 1;
  // Index 0 is page 1; a missing title or rule reads "0".
  std::vector<WString> titles;
  std::vector<WString> rules;

  // The title and rule of a page (1 to pages); empty outside.
  WString Title(int page) const;
  WString Rule(int page) const;
};

// The rules dialog (id 5 from the menu's Rules button and the in-game
// menu): the page picture, title and rule of the current page, Done (item
// 1, closes), and with more than one page Next (3) and Previous (4), which
// report without closing. Every opening starts at page 1. The dialog
// borrows everything from its reader; it owns only its items. Main thread.
class RulesDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kDoneItem = 1;
  static constexpr int kNextItem = 3;
  static constexpr int kPreviousItem = 4;

  // The resizable dialog with these arguments, named "RulesDialog", on
  // page 1 with its items added. The opener then calls Init(configuration,
  // "dialog") and Show.
  RulesDialog(ConfigFileRulesDialog* configuration, Cast* cast, int id,
              DialogAttributes* attributes, DialogListener* listener);

  // Adds the buttons, the picture, the title and the rule of page 1.
  virtual void AddItems();
  // Next and Previous turn the page (the dialog id is not looked at).
  void DialogButtonClicked(int dialog, int item, int n) override;

  int GetPage() const { return page_; }
  DialogItem* GetTitleItem() const { return titleItem_; }
  DialogItem* GetRuleItem() const { return ruleItem_; }
  DialogItem* GetPictureItem() const { return pictureItem_; }

 private:
  // The title, rule and picture column of the current page.
  void ShowPage();

  int page_ = 1;
  ConfigFileRulesDialog* configuration_;  // not owned
  DialogItem* titleItem_ = nullptr;
  DialogItem* ruleItem_ = nullptr;
  DialogItem* pictureItem_ = nullptr;
};

#endif  // FRAMEWORK_APPSCRIPT_RULESDIALOG_H
