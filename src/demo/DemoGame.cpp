// The demo game's application object.
#include "demo/DemoGame.h"

#include <string>

#include "framework/media/ConfigResources.h"
#include "framework/appscript/ConfigFileSplash.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/AnimationManagerBinding.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberAnimationManager.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/Geometry.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"

#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"

namespace {

const Color kWhite(255, 255, 255, 255);
const Color kShadow(0, 0, 0, 160);

// A text of "cfg/strings.cfg", or the fallback when the id is missing.
WString Text(const WString& id, const WString& fallback) {
  const WString text = ConfigFile::GetString(id);
  return text.empty() ? fallback : text;
}

int Int(ConfigFile& layout, const WString& section, const WString& key, int def) {
  return layout.Value(section, key, def).ToInt();
}

// A one-line text member over width pixels from x, centred, that takes no
// input (its two colours are the same).
CastMemberText* CentredText(Cast* cast, const WString& text, Font* font, const Color& colour,
                            int x, int y, int width, int priority) {
  auto* member = new CastMemberText(cast, text, font, colour, colour, kShadow, width, x, y,
                                    priority);
  member->Justify(2);
  return member;
}

// Writes the word centred into each of the four looks of a button strip.
void LabelButton(Image* strip, const WString& word, Font* font) {
  Canvas* canvas = strip != nullptr ? strip->GetCanvas() : nullptr;
  if (canvas == nullptr || canvas->GetSurface() == nullptr || font == nullptr) return;
  TextSurface text(word, font, kWhite);
  const int frameW = canvas->GetW() / 4;
  for (int look = 0; look < 4; ++look) {
    text.Blit(canvas, look * frameW + (frameW - text.GetW()) / 2, (canvas->GetH() - text.GetH()) / 2);
  }
}

// The label that lies over a button: the pointer passes through it to the
// button, which keeps its press, its lit look and its tooltip under the
// whole of its face.
class ButtonLabel : public CastMemberText {
 public:
  ButtonLabel(Cast* cast, const WString& text, Font* font, int x, int y, int width, int priority)
      : CastMemberText(cast, text, font, kWhite, kWhite, kShadow, width, x, y, priority) {
    Justify(2);
    AllowMouseMoves(false);
  }
  bool Contains(int, int) override { return false; }
};

}  // namespace

DemoGame::DemoGame() : Framework() { SetName(u"DemoGame"); }

// The dialogs went with the main manager at shutdown; their look goes now.
DemoGame::~DemoGame() = default;

bool DemoGame::OnInit(int argc, char** argv) {
  if (!Framework::OnInit(argc, argv)) return false;
  // The theme names the scene's sounds ("click"); they stay registered
  // while the theme configuration lives.
  GetThemeConfig();
  const WString title = ConfigFile::GetString(u"title");
  SetTitle(title.empty() ? WString(u"Demo") : title, u"images/icon.png");
  auto* binding = dynamic_cast<AnimationManagerBinding*>(GetMainAnimationManager());
  if (binding != nullptr) {
    AnimationManager* manager = binding->GetManager();
    Cast* cast = manager->GetCast() != nullptr ? manager->GetCast() : manager->GetOwnCast();
    if (cast != nullptr) {
      cast->SetBackground(WString(u"background"));
      AddScene(cast, title.empty() ? WString(u"Demo") : title);
      // The mouse cursors of the splash settings, as an application script
      // makes them at start-up.
      ConfigFileSplash splash;
      CreateCursors(&splash, cast);
      cast->SetInputCatcher(&keys_);
    }
    manager->RepaintAll();
    // The start-up leaves the members' input off for an application script
    // to switch on; the demo has none, so its scene takes input at once.
    manager->SetMasterInput(true);
  }
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    if (argv[i] != nullptr && std::string(argv[i]) == "--dialog") OpenSignIn();
    if (argv[i] != nullptr && std::string(argv[i]) == "--dialogfile") OpenForm();
  }
  return true;
}

void DemoGame::AddScene(Cast* cast, const WString& title) {
  // The cast owns every member listed in it.
  cast_ = cast;
  ConfigFile layout(u"cfg/scene.cfg");
  AddTitle(cast, layout, title);
  AddCaption(cast, layout);
  AddButton(cast, layout);
  AddSignIn(cast, layout);
  AddPanel(cast, layout);
  AddHint();
  AddSparkles();
}

void DemoGame::AddHint() {
  // A scripted text: it joins the main cast when its animation starts.
  hint_ = new CastMemberTextImage(u"cfg/animations/Demo/hint.cfg", nullptr, nullptr, nullptr);
  hint_->StartAnimation(0, false);
}

void DemoGame::AddTitle(Cast* cast, ConfigFile& layout, const WString& title) {
  Font* font = configresources::GetRegisteredFont(u"titlefont");
  if (font == nullptr) font = GetFrameworkFont(2);
  if (font == nullptr) return;
  title_ = CentredText(cast, title, font, kWhite, 0, Int(layout, u"title", u"y", 18), GetAppWidth(),
                       Int(layout, u"title", u"priority", 5));
  title_->SetShadowDist(2);
  // The rectangle takes the new shadow distance at the next text.
  title_->SetText(title);
}

void DemoGame::AddCaption(Cast* cast, ConfigFile& layout) {
  Font* font = GetFrameworkFont(1);
  if (font == nullptr) return;
  const int width = Int(layout, u"caption", u"width", 460);
  const WString text = Text(u"caption", Text(u"hello", u"Welcome."));
  caption_ = new CastMemberTextImage(cast, text, font, kWhite, (GetAppWidth() - width) / 2,
                                     Int(layout, u"caption", u"y", 66),
                                     Int(layout, u"caption", u"priority", 6), width, 0);
  // Wrapped at the width; the block is centred on the screen.
  caption_->SetWrap(true);
  caption_->SetText(text, false);
  caption_->SetDropShadow(2, 2, Color(0, 0, 0, 255), 140);
}

void DemoGame::AddButton(Cast* cast, ConfigFile& layout) {
  const int x = Int(layout, u"button", u"x", 120);
  const int y = Int(layout, u"button", u"y", 500);
  button_ = new CastMemberButton(cast, WString(u"button"), kSparklesButton, x, y,
                                 Int(layout, u"button", u"priority", 8));
  button_->SetButtonListener(this);
  button_->SetMouseClickSound(layout.Value(u"button", u"sound", u"").GetText());
  const WString tooltip = layout.Value(u"button", u"tooltip", u"").GetText();
  button_->SetTooltipCfg(tooltip);
  Font* font = GetFrameworkFont(2);
  if (font == nullptr) return;
  const WString label = Text(u"hidesparkles", u"Hide sparkles");
  const int textH = font->TextDim(label).GetH();
  buttonLabel_ = new ButtonLabel(cast, label, font, x, y + (button_->GetH() - textH) / 2,
                                 button_->GetW(), Int(layout, u"button", u"labelpriority", 7));
}

void DemoGame::AddPanel(Cast* cast, ConfigFile& layout) {
  // A scene of the panel picture's size whose background is that picture,
  // drawn whole: the scene's own key colour (1, 2, 3) lies nowhere in it.
  const WString picture = layout.Value(u"panel", u"picture", u"panel").GetText();
  ImageResource* sheet = ImageResources::Get(picture);
  const Dimension size(sheet != nullptr ? sheet->GetW() : 240, sheet != nullptr ? sheet->GetH() : 160);
  panel_ = new CastMemberAnimationManager(this, cast, size, Int(layout, u"panel", u"x", 540),
                                          Int(layout, u"panel", u"y", 420),
                                          Int(layout, u"panel", u"priority", 30), true);
  // The member starts hidden (it has no picture until its scene surface);
  // like a screen being shown, the owner shows it.
  panel_->Show();
  // A click anywhere on the panel counts (the scene's members take none).
  panel_->SetID(kPanelButton);
  panel_->SetButtonListener(this);
  AnimationManager* scene = panel_->GetSecondaryAnim();
  Cast* inner = scene != nullptr ? scene->GetCast() : nullptr;
  if (inner == nullptr) return;
  inner->SetBackground(picture);
  // The panel's own members, in its coordinates.
  if (Font* font = GetFrameworkFont(6)) {
    panelLabel_ = new CastMemberText(inner, WString(), font, kWhite, Color(255, 230, 120, 255),
                                     kShadow, panel_->GetW(), 0, Int(layout, u"panel", u"labely", 10),
                                     Int(layout, u"panel", u"labelpriority", 5));
    panelLabel_->Justify(2);
    // It lights up under the pointer but leaves the press to the panel.
    panelLabel_->AllowInput(false);
    ShowPanelClicks();
  }
  auto* orb = new CastMemberImage(u"cfg/animations/Demo/orb.cfg", nullptr, nullptr, nullptr);
  orb->SetCast(inner);
  orb->StartAnimation(0, false);
}

void DemoGame::AddSparkles() {
  // Scripted sprites; they join the main cast when their animation starts.
  auto* sparkle = new CastMemberImage(u"cfg/animations/Demo/sparkle.cfg", nullptr, nullptr, nullptr);
  sparkle->StartAnimation(0, false);
  sparkles_.push_back(sparkle);
  for (int variant = 0; variant < 3; ++variant) {
    auto* twinkle =
        new CastMemberImage(u"cfg/animations/Demo/twinkle.cfg", nullptr, nullptr, nullptr);
    twinkle->StartAnimation(variant, false);
    sparkles_.push_back(twinkle);
  }
}

void DemoGame::RemoveSparkles() {
  // Clicks arrive in the middle of the cast's frame: the cast deletes them
  // at its end.
  for (CastMember* sparkle : sparkles_) {
    if (Cast* cast = sparkle->GetCast()) {
      cast->SafeDelete(sparkle);
    } else if (cast_ != nullptr) {
      cast_->SafeDelete(sparkle);
    }
  }
  sparkles_.clear();
}

void DemoGame::ShowPanelClicks() {
  if (panelLabel_ == nullptr) return;
  panelLabel_->SetText(Format(Text(u"panelclicks", u"Click me: %d"), panelClicks_));
}

void DemoGame::ButtonClicked(int id, int /*button*/) {
  if (id == kSparklesButton) {
    if (SparklesShown()) {
      RemoveSparkles();
    } else {
      AddSparkles();
    }
    if (buttonLabel_ != nullptr) {
      buttonLabel_->SetText(SparklesShown() ? Text(u"hidesparkles", u"Hide sparkles")
                                            : Text(u"showsparkles", u"Show sparkles"));
    }
  } else if (id == kPanelButton) {
    ++panelClicks_;
    ShowPanelClicks();
  } else if (id == kDialogButton) {
    OpenSignIn();
  }
}

// --- the sign-in dialog ---------------------------------------------------------------

void DemoGame::AddSignIn(Cast* cast, ConfigFile& layout) {
  const int x = Int(layout, u"signin", u"x", 320);
  const int y = Int(layout, u"signin", u"y", 500);
  signInButton_ = new CastMemberButton(cast, WString(u"button"), kDialogButton, x, y,
                                       Int(layout, u"signin", u"priority", 8));
  signInButton_->SetButtonListener(this);
  signInButton_->SetMouseClickSound(layout.Value(u"signin", u"sound", u"").GetText());
  dialogFadeIn_ = Int(layout, u"dialog", u"fadein", 150);
  dialogFadeOut_ = Int(layout, u"dialog", u"fadeout", 150);
  Font* font = GetFrameworkFont(2);
  if (font != nullptr) {
    const WString label = Text(u"signin", u"Sign in");
    const int textH = font->TextDim(label).GetH();
    signInLabel_ = new ButtonLabel(cast, label, font, x, y + (signInButton_->GetH() - textH) / 2,
                                   signInButton_->GetW(), Int(layout, u"signin", u"labelpriority", 7));
  }
  if (Font* small = GetFrameworkFont(1)) {
    greeting_ = CentredText(cast, WString(), small, Color(255, 240, 170, 255), 0,
                            Int(layout, u"greeting", u"y", 452), GetAppWidth(),
                            Int(layout, u"greeting", u"priority", 6));
    ShowGreeting();
  }
}

void DemoGame::OpenSignIn() {
  if (signIn_ != nullptr || cast_ == nullptr) return;
  Font* text = GetFrameworkFont(1);
  Font* title = GetFrameworkFont(2);
  if (text == nullptr || title == nullptr) return;
  if (!dialogLook_) {
    // The look of the game's dialogs: a tiled back, the two buttons and the
    // check box, white text with a shadow inside a light and a dark border.
    dialogLook_ = std::make_unique<DialogAttributes>(text, title, nullptr);
    dialogLook_->InitImages(u"images/dialog_back.png", u"images/dialog_ok.png",
                            u"images/dialog_cancel.png", u"", u"images/dialog_check.png", u"");
    dialogLook_->InitColors(kWhite, Color(0, 0, 0, 255), Color(230, 230, 255, 255),
                            Color(20, 20, 40, 255), Color(0, 0, 0, 255));
    dialogLook_->InitOtherAttributes(2, 1);
    // The button pictures carry their words, written once into each look.
    LabelButton(dialogLook_->GetOKImage(), Text(u"ok", u"OK"), title);
    LabelButton(dialogLook_->GetCancelImage(), Text(u"cancel", u"Cancel"), title);
  }
  auto* dialog = new CastMemberDialog(cast_, kSignInDialog, dialogLook_.get(), this);
  dialog->AddText(Text(u"dialogtitle", u"Who is playing?"), 20, 14, 0, kWhite, title);
  dialog->AddText(Text(u"dialogprompt", u"Type your name, then press Enter."), 20, 52);
  nameInput_ = dialog->AddTextInput(playerName_, 20, 82, 300, 30, kNameInput, text,
                                    Color(20, 20, 40, 255), Color(250, 250, 240, 255), 16, false,
                                    0);
  dialog->AddCheckBox(Text(u"dialogsounds", u"Play the sounds"), 20, 126, kSoundsBox,
                      soundsWanted_, 8, false, nullptr);
  dialog->InitFade(dialogFadeIn_, dialogFadeOut_, 255);
  dialog->SetDropShadow(6, 6, Color(0, 0, 0, 255), 64);
  dialog->Show(1, 0);
  if (!dialog->IsAttached()) {
    dialog->Release();
    nameInput_ = nullptr;
    return;
  }
  // Enter accepts and Esc cancels, as the two buttons do.
  dialog->SetEnterKeyItem(dialog->GetOKButton());
  dialog->SetEscKeyItem(dialog->GetCancelButton());
  signIn_ = dialog;
  typedName_.clear();
}

void DemoGame::OpenForm() {
  if (form_ != nullptr || cast_ == nullptr) return;
  // The controls take what they need while the dialog is built; the file
  // is not needed afterwards.
  ConfigFile layout(u"cfg/ddemo.cfg", GetThemeConfig());
  auto* dialog = new CastMemberDialogResizable(&layout, cast_, kFormDialog, nullptr, this);
  if (!dialog->Init(&layout, u"demo")) {
    dialog->Release();
    return;
  }
  // The button pictures carry their words; the list box its lines.
  if (Font* title = GetFrameworkFont(2)) {
    if (DialogItem* ok = dialog->GetItemByID(1)) {
      LabelButton(ok->GetImage(), Text(u"ok", u"OK"), title);
    }
    if (DialogItem* cancel = dialog->GetItemByID(2)) {
      LabelButton(cancel->GetImage(), Text(u"cancel", u"Cancel"), title);
    }
  }
  if (DialogItem* list = dialog->GetListboxItem()) {
    list->SetListBoxEntries({u"Cat", u"Dog", u"Hamster", u"Parrot", u"Rabbit", u"Tortoise"});
  }
  dialog->Show(0, 0, -1, -1, false, 0);
  if (!dialog->IsAttached()) {
    dialog->Release();
    return;
  }
  form_ = dialog;
}

void DemoGame::DialogItemSet(int dialog, int item, int /*sub*/, WString text) {
  if (dialog == kSignInDialog && item == kNameInput) typedName_ = text;
}

void DemoGame::DialogItemSet(int dialog, int item, int /*sub*/, bool state) {
  if (dialog == kSignInDialog && item == kSoundsBox) soundsChecked_ = state;
}

void DemoGame::DialogButtonClicked(int dialog, int item, int /*value*/) {
  if (dialog != kSignInDialog) return;
  if (item == 1) {
    // OK: the values reported before the click count.
    playerName_ = typedName_;
    soundsWanted_ = soundsChecked_;
  }
  ShowGreeting();
}

void DemoGame::DialogDetached(int dialog) {
  if (dialog == kFormDialog && form_ != nullptr) {
    CastMemberDialog* done = form_;
    form_ = nullptr;
    done->Release();
    return;
  }
  if (dialog != kSignInDialog || signIn_ == nullptr) return;
  // The cast deletes it at the end of the frame; this report may come from
  // inside the dialog's own handling.
  CastMemberDialog* done = signIn_;
  signIn_ = nullptr;
  nameInput_ = nullptr;
  done->Release();
}

void DemoGame::ShowGreeting() {
  if (greeting_ == nullptr) return;
  WString line;
  if (playerName_.empty()) {
    line = Text(u"nogreeting", u"Nobody has signed in. Press F2 or Sign in.");
  } else {
    line = soundsWanted_
               ? Format(Text(u"greeting", u"Hello, %s!"), playerName_)
               : Format(Text(u"greetingquiet", u"Hello, %s! The sounds are off."), playerName_);
  }
  greeting_->SetText(line);
}

bool DemoGame::KeyCatcher::KeyDown(SDLKey key, SDLMod /*modifiers*/, unsigned short /*unicode*/,
                                   bool /*alnum*/) {
  if (key == SDLK_F2) {
    game_->OpenSignIn();
    return true;
  }
  if (key == SDLK_F3) {
    game_->OpenForm();
    return true;
  }
  return false;
}

void DemoGame::UpdateCursorKind() {
  auto* cursor = dynamic_cast<CastMemberCursor*>(GetCursorMember());
  if (cursor == nullptr) return;
  // The mouse is where the hot spot is: the member's corner plus the origin.
  const int x = cursor->GetX() + cursor->GetOrigin().x;
  const int y = cursor->GetY() + cursor->GetOrigin().y;
  const bool overButton = button_ != nullptr && button_->Contains(x, y);
  const int kind = overButton ? CastMemberCursor::kHand : CastMemberCursor::kArrow;
  if (cursor->GetCursor() == kind) return;
  // Over the button the hand; elsewhere the arrow. The new kind's hot spot
  // goes where the old one was.
  cursor->SetCursor(kind);
  cursor->Move(x, y, false);
}

void DemoGame::DoIt() {
  ++frames_;
  UpdateCursorKind();
  Framework::DoIt();
}
