// The result dialog of a search or a mini-game: OK (and Cancel or Next where the kind has them) move the screen that opened it to its next state.
#ifndef GAME_SCREENS_ENDMATCHDIALOG_H
#define GAME_SCREENS_ENDMATCHDIALOG_H

#include <utility>
#include <vector>

#include "framework/core/Geometry.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "game/screens/ResultOutcomes.h"

class CMDorsaScreen;
class ConfigFile;
class DialogAttributes;

// A result of a kind (EndMatchKind). The controls come from the
// configuration's dialog sections: "okbutton" is item 1, "cancelbutton"
// item 2, "nextbutton" item 3.
//
// Ownership: a member of the cast given, which deletes it once released;
// the owner screen and the configuration are borrowed and outlive it. Main
// thread only.
class EndMatchDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kOkItem = 1;
  static constexpr int kCancelItem = 2;
  static constexpr int kNextItem = 3;

  EndMatchDialog(int kind, CMDorsaScreen* owner, ConfigFile* config, Cast* cast, int id,
                 DialogAttributes* attributes, DialogListener* listener);
  ~EndMatchDialog() override;

  // The numbers the text's conversions ("%d") take, in order, as Init
  // reads the text: what a result gained or cost. A text with more
  // conversions than numbers shows the formatter's placeholder for the
  // rest. Without numbers the text is shown as written. Call before Init.
  void SetTextNumbers(std::vector<int> numbers) { numbers_ = std::move(numbers); }
  // The base's building; a dialog whose file leaves out its OK button (item
  // 1, the way on) gets a default one, which Enter presses, and an error line.
  // The section's "center" (x,y, default 475,300; one outside 0..4096 gives
  // the default and an error line) is where the dialog stands.
  bool Init(ConfigFile* file, const WString& section) override;
  // The base's showing, then centred on its centre.
  void Show(int buttons, int autoClose, int x = -1, int y = -1, bool top = false) override;
  using CastMemberDialogResizable::Show;
  void Center() override;
  // Every sound channel stops and the select sound plays; for this
  // dialog's own id the owner screen moves on (see the table in the source)
  // when the script's current screen is of the kind's type.
  void DialogButtonClicked(int dialog, int item, int value) override;

  int GetKind() const { return kind_; }
  // The owner screen is forgotten (it is going away): no press moves it.
  void ForgetOwner() { owner_ = nullptr; }

  // The owner's next state and its delay for a kind, item and current screen
  // type; false when the combination does nothing.
  static bool NextState(int kind, int item, int screenType, int* state, int* delayMs);

 protected:
  // The base's reading; then the numbers go into the text.
  void LoadConfigOptions(ConfigFile* file, const WString& section) override;

 private:
  static constexpr int kDefaultCentreX = 475, kDefaultCentreY = 300;
  int kind_;
  CMDorsaScreen* owner_;
  ConfigFile* config_;
  FrPoint centre_{kDefaultCentreX, kDefaultCentreY};
  std::vector<int> numbers_;
};

#endif  // GAME_SCREENS_ENDMATCHDIALOG_H
