// The demo game's application object: the framework with the demo's title, icon and scene.
#ifndef DEMO_DEMOGAME_H
#define DEMO_DEMOGAME_H

#include <memory>
#include <vector>

#include "framework/cast/Listeners.h"
#include "framework/app/Framework.h"

class Cast;
class CastMember;
class CastMemberAnimationManager;
class CastMemberButton;
class CastMemberText;
class CastMemberTextImage;
class CastMemberDialog;
class CastMemberDialogResizable;
class ConfigFile;
class DialogAttributes;
class DialogItem;

// Made by the entry routine, deleted by it after the loop. Main thread only.
//
// The scene lives in the main cast, which owns every member of it; the
// sub-scene member owns its secondary manager and through it the panel's
// cast and members. The pointers kept here are views into those casts and
// are valid from OnInit until the main manager goes at shutdown.
//
// The sign-in dialog is built in code when the player asks for it (its
// button, the F2 key, or "--dialog" on the command line at start): a name
// input, a check box and OK and Cancel, closed with Enter, Esc or its
// buttons. It belongs to the main cast while it is up and is released when
// it has left; its look (the attributes) belongs to the game object.
//
// The form dialog is built from "cfg/ddemo.cfg" (section "demo", with the
// theme as parent) when the player asks for it (the F3 key, or
// "--dialogfile" at start): a tiled box with its text, a check box, a radio
// set, a slider, a name input, a list box, OK and Cancel. It is released
// once it has left, like the sign-in dialog.
class DemoGame : public Framework, public ButtonListener, public DialogListener {
 public:
  // Member ids the scene's buttons report to ButtonClicked.
  static constexpr int kSparklesButton = 1;
  static constexpr int kPanelButton = 2;
  static constexpr int kDialogButton = 3;
  // The sign-in dialog and its items.
  static constexpr int kSignInDialog = 20;
  static constexpr int kSoundsBox = 5;
  static constexpr int kNameInput = 6;
  // The form dialog of "cfg/ddemo.cfg".
  static constexpr int kFormDialog = 21;

  ~DemoGame() override;

  DemoGame();

  // The framework's start-up, then the window title and icon, the main
  // cast's background (image key "background" of "cfg/images.cfg") and the
  // demo scene laid out by "cfg/scene.cfg" with the texts of
  // "cfg/strings.cfg": the title, a wrapped caption, the sparkles button
  // with its label and tooltip, a scripted hint, the scripted sparkles of
  // "cfg/animations/Demo/" and a framed sub-scene panel with its own orb;
  // then the mouse cursors of "cfg/splash.cfg". "--dialog" among the
  // arguments opens the sign-in dialog at once, "--dialogfile" the form.
  bool OnInit(int argc, char** argv) override;
  WString GetGameName() override { return u"Demo"; }

  // Frames run so far (counted by DoIt).
  unsigned GetFrames() const { return frames_; }
  void DoIt() override;

  // The sparkles button hides (deletes) or brings back (restarts) the
  // sparkles; the panel's text button counts its clicks; the sign-in button
  // opens the dialog.
  void ButtonClicked(int id, int button) override;

  // The sign-in dialog: shown centred unless it is up already.
  void OpenSignIn();
  // The form dialog: built from its file and shown unless it is up already.
  void OpenForm();
  // Its reports: the name and the check box at OK, then the click, which
  // greets the player (OK) or not (Cancel); the dialog is released once it
  // has left its slot.
  void DialogItemSet(int dialog, int item, int sub, WString text) override;
  void DialogItemSet(int dialog, int item, int sub, bool state) override;
  void DialogButtonClicked(int dialog, int item, int value) override;
  void DialogDetached(int dialog) override;

  CastMemberText* GetTitle() const { return title_; }
  CastMemberTextImage* GetCaption() const { return caption_; }
  CastMemberButton* GetSparklesButton() const { return button_; }
  CastMemberText* GetButtonLabel() const { return buttonLabel_; }
  CastMemberAnimationManager* GetPanel() const { return panel_; }
  CastMemberText* GetPanelLabel() const { return panelLabel_; }
  CastMemberTextImage* GetHint() const { return hint_; }
  bool SparklesShown() const { return !sparkles_.empty(); }
  int GetPanelClicks() const { return panelClicks_; }
  CastMemberButton* GetSignInButton() const { return signInButton_; }
  CastMemberText* GetGreeting() const { return greeting_; }
  // The dialog while it is up (null otherwise) and its name input.
  CastMemberDialog* GetSignInDialog() const { return signIn_; }
  DialogItem* GetNameInput() const { return nameInput_; }
  // The form dialog while it is up (null otherwise).
  CastMemberDialogResizable* GetFormDialog() const { return form_; }
  const WString& GetPlayerName() const { return playerName_; }
  bool GetSoundsWanted() const { return soundsWanted_; }

 private:
  void AddScene(Cast* cast, const WString& title);
  void AddTitle(Cast* cast, ConfigFile& layout, const WString& title);
  void AddCaption(Cast* cast, ConfigFile& layout);
  void AddButton(Cast* cast, ConfigFile& layout);
  void AddSignIn(Cast* cast, ConfigFile& layout);
  void ShowGreeting();

  // Hears the keys that no member of the main cast took: F2 opens the
  // sign-in dialog, F3 the form.
  class KeyCatcher : public InputCatcher {
   public:
    explicit KeyCatcher(DemoGame* game) : game_(game) {}
    bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short unicode, bool alnum) override;

   private:
    DemoGame* game_;
  };
  void AddPanel(Cast* cast, ConfigFile& layout);
  void AddHint();
  void AddSparkles();
  void RemoveSparkles();
  void ShowPanelClicks();
  // The hand over the sparkles button, the arrow elsewhere.
  void UpdateCursorKind();

  unsigned frames_ = 0;
  Cast* cast_ = nullptr;
  CastMemberText* title_ = nullptr;
  CastMemberTextImage* caption_ = nullptr;
  CastMemberButton* button_ = nullptr;
  CastMemberText* buttonLabel_ = nullptr;
  CastMemberAnimationManager* panel_ = nullptr;
  CastMemberText* panelLabel_ = nullptr;
  CastMemberTextImage* hint_ = nullptr;
  std::vector<CastMember*> sparkles_;
  int panelClicks_ = 0;
  CastMemberButton* signInButton_ = nullptr;
  CastMemberText* signInLabel_ = nullptr;
  CastMemberText* greeting_ = nullptr;
  std::unique_ptr<DialogAttributes> dialogLook_;
  CastMemberDialog* signIn_ = nullptr;
  DialogItem* nameInput_ = nullptr;
  CastMemberDialogResizable* form_ = nullptr;
  int dialogFadeIn_ = 150;
  int dialogFadeOut_ = 150;
  // What the dialog reported at OK, kept until the click says whether it counts.
  WString typedName_;
  bool soundsChecked_ = true;
  WString playerName_;
  bool soundsWanted_ = true;
  KeyCatcher keys_{this};
};

#endif  // DEMO_DEMOGAME_H
