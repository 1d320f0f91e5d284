// The demo game's application object: the framework with the demo's title, icon and scene.
#ifndef DEMO_DEMOGAME_H
#define DEMO_DEMOGAME_H

#include <vector>

#include "framework/cast/Listeners.h"
#include "framework/app/Framework.h"

class Cast;
class CastMember;
class CastMemberAnimationManager;
class CastMemberButton;
class CastMemberText;
class CastMemberTextImage;
class ConfigFile;

// Made by the entry routine, deleted by it after the loop. Main thread only.
//
// The scene lives in the main cast, which owns every member of it; the
// sub-scene member owns its secondary manager and through it the panel's
// cast and members. The pointers kept here are views into those casts and
// are valid from OnInit until the main manager goes at shutdown.
class DemoGame : public Framework, public ButtonListener {
 public:
  // Member ids the scene's buttons report to ButtonClicked.
  static constexpr int kSparklesButton = 1;
  static constexpr int kPanelButton = 2;

  DemoGame();

  // The framework's start-up, then the window title and icon, the main
  // cast's background (image key "background" of "cfg/images.cfg") and the
  // demo scene laid out by "cfg/scene.cfg" with the texts of
  // "cfg/strings.cfg": the title, a wrapped caption, the sparkles button
  // with its label and tooltip, a scripted hint, the scripted sparkles of
  // "cfg/animations/Demo/" and a framed sub-scene panel with its own orb;
  // then the mouse cursors of "cfg/splash.cfg".
  bool OnInit(int argc, char** argv) override;
  WString GetGameName() override { return u"Demo"; }

  // Frames run so far (counted by DoIt).
  unsigned GetFrames() const { return frames_; }
  void DoIt() override;

  // The sparkles button hides (deletes) or brings back (restarts) the
  // sparkles; the panel's text button counts its clicks.
  void ButtonClicked(int id, int button) override;

  CastMemberText* GetTitle() const { return title_; }
  CastMemberTextImage* GetCaption() const { return caption_; }
  CastMemberButton* GetSparklesButton() const { return button_; }
  CastMemberText* GetButtonLabel() const { return buttonLabel_; }
  CastMemberAnimationManager* GetPanel() const { return panel_; }
  CastMemberText* GetPanelLabel() const { return panelLabel_; }
  CastMemberTextImage* GetHint() const { return hint_; }
  bool SparklesShown() const { return !sparkles_.empty(); }
  int GetPanelClicks() const { return panelClicks_; }

 private:
  void AddScene(Cast* cast, const WString& title);
  void AddTitle(Cast* cast, ConfigFile& layout, const WString& title);
  void AddCaption(Cast* cast, ConfigFile& layout);
  void AddButton(Cast* cast, ConfigFile& layout);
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
};

#endif  // DEMO_DEMOGAME_H
