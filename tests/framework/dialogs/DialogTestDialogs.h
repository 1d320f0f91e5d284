// Dialogs for the dialog tests whose own listener part records into a shared log, and the fixture that makes them.
#ifndef TESTS_FRAMEWORK_DIALOGS_DIALOGTESTDIALOGS_H
#define TESTS_FRAMEWORK_DIALOGS_DIALOGTESTDIALOGS_H

#include <memory>
#include <string>
#include <vector>

#include "DialogTestEnv.h"
#include "framework/dialogs/CastMemberDialogImage.h"
#include "framework/dialogs/DialogAttributes.h"

using Log = std::vector<std::string>;

// Hears its own reports ("own ..." in the log), can refuse to close, and
// notes its deletion.
template <typename Base>
class Owning : public Base {
 public:
  Owning(Cast* cast, int id, DialogAttributes* look, DialogListener* external, Log* log,
         int* deletions)
      : Base(cast, id, look, external), own_("own ", log), deletions_(deletions) {}
  ~Owning() override {
    if (deletions_) ++*deletions_;
  }
  void DialogButtonClicked(int d, int i, int n) override { own_.DialogButtonClicked(d, i, n); }
  void DialogItemSet(int d, int i, int s, bool on) override { own_.DialogItemSet(d, i, s, on); }
  void DialogItemSet(int d, int i, int s, WString t) override { own_.DialogItemSet(d, i, s, t); }
  void DialogDetached(int d) override { own_.DialogDetached(d); }
  void DialogTimesUp(int d) override { own_.DialogTimesUp(d); }
  bool ValidateCloseDialog(int item) override {
    validated.push_back(item);
    return allowClose;
  }
  bool allowClose = true;
  std::vector<int> validated;

 private:
  RecordingListener own_;
  int* deletions_;
};

using OwnDialog = Owning<CastMemberDialog>;
using OwnImageDialog = Owning<CastMemberDialogImage>;

// A look with OK and Cancel strips (frames: normal, pressed, highlighted,
// inactive) and a check-box strip; dialogs made by Make report to the
// external recorder ("ext ...") and to themselves ("own ...") in one log.
class ReportTest : public DialogTest {
 protected:
  static Color OkColor(int frame) {
    static const Color colors[] = {Color(0, 160, 0), Color(0, 100, 0), Color(0, 230, 0),
                                   Color(90, 90, 90)};
    return colors[frame];
  }
  void SetUp() override {
    DialogTest::SetUp();
    look = std::make_unique<DialogAttributes>(font.get(), font.get(), nullptr);
    ok = Strip(4, 1, 60, 20, {OkColor(0), OkColor(1), OkColor(2), OkColor(3)});
    cancel = Strip(4, 1, 60, 20, {Color(160, 0, 0), Color(100, 0, 0), Color(230, 0, 0),
                                  Color(90, 90, 90)});
    box = Strip(4, 1, 14, 14, {Color(10, 10, 10), Color(200, 200, 0)});
    look->InitImages(nullptr, ok, cancel, nullptr, box, nullptr);
    look->InitColors(white, black, white, black, black);
  }
  OwnDialog* Make(int id = 7) {
    return new OwnDialog(cast, id, look.get(), &external, &log, &deletions);
  }
  DialogItem* AddInput(CastMemberDialog* d, int y, int id, int maxChars, bool alnumOnly,
                       WChar mask = 0) {
    return d->AddTextInput(u"", 10, y, 150, 24, id, font.get(), black, white, maxChars, alnumOnly,
                           mask);
  }
  // The colour under the middle of an item on the screen.
  std::string ScreenAt(DialogItem* item) { return Rgb(Screen(CentreX(item), CentreY(item))); }

  const Color white{255, 255, 255};
  const Color black{0, 0, 0};
  std::unique_ptr<DialogAttributes> look;
  Image* ok = nullptr;
  Image* cancel = nullptr;
  Image* box = nullptr;
  Log log;
  RecordingListener external{"ext ", &log};
  int deletions = 0;
};

#endif  // TESTS_FRAMEWORK_DIALOGS_DIALOGTESTDIALOGS_H
