// The game's application object.
#include "game/flow/TheGame.h"

#include <cstdlib>
#include <ctime>

#include "framework/appscript/ConfigFileSplash.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Application.h"
#include "framework/core/File.h"
#include "framework/core/GameTime.h"
#include "framework/core/Rand15.h"
#include "framework/core/Registry.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResource.h"
#include "framework/media/Sound.h"
#include "game/flow/J2KImageLoader.h"
#include "game/flow/TheScript.h"
#include "game/state/GameSettings.h"
#include "platform/Paths.h"

const char16_t* const TheGame::kGameName = u"Dorsa Quell: Sleuthery";
const char16_t* const TheGame::kRegistryKey = u"SOFTWARE\\Tarvel\\DQSL";
const char16_t* const TheGame::kMissingFilePicture = u"images/no_file_indicator.png";
TheGame* TheGame::instance_ = nullptr;
TheGame::DriverMaker TheGame::driverMaker_ = nullptr;

namespace {

// The image hook runs on several threads at once: each has its own guard.
thread_local bool loadingMissingFilePicture = false;

constexpr int kLeftCtrlKey = 306;
constexpr int kLeftCtrlBit = 0x40;
constexpr int kLeftShiftBit = 0x1;
constexpr int kLeftAltBit = 0x100;
// 0xC0 is 0x40 for left Ctrl plus 0x80 for right Ctrl, so a non-zero result of the mask means that
// at least one is down.
constexpr int kEitherCtrlBits = 0xC0;

}  // namespace

TheGame::TheGame() : Framework() {
  CastMemberDialog::EnableAlphaBlendedDialogBackgrounds(true);
  DebugRaw(WString(kGameName) + u" - the game starts");
  Debug::SetProductVersion(u"2.1");
  SetName(kGameName);
  Debug::SetProductName(kGameName);
  Debug::SetProductNameShort(u"DQSL");
  SetTitle(kGameName, u"images/gameicon.gif");
  Debug::ShowFastFailure(false);
  instance_ = this;
  // Buttons and map places without their pictures show this one.
  imagehooks::SetMissingFilePicture(kMissingFilePicture);
  frameCount_ = 0;
  lastReportTime_ = 0;
  cheatMode_ = false;
  leftCtrlHeld_ = false;
}

TheGame::~TheGame() {
  imagehooks::SetMissingFilePicture(WString());
  // The manager and the framework hold plain pointers to the script. Each is cleared before the
  // script is deleted, but only if it still points to this script, so one set by someone else
  // stays. The instance pointer goes last, so Instance() still answers while the script tears
  // itself down.
  if (script_ != nullptr) {
    if (AnimationManager* manager = GetMainManager()) {
      if (manager->GetScript() == script_.get()) manager->SetScript(nullptr);
    }
    if (GetScript() == script_.get()) SetScript(nullptr);
    script_.reset();
  }
  if (instance_ == this) instance_ = nullptr;
}

std::unique_ptr<TheScript> TheGame::NewScript(GameTime* gameTime) {
  return std::make_unique<TheScript>(this, gameTime);
}

bool TheGame::OnInit(int argc, char** argv) {
  Application::AllowDropShadows(true);
  if (!Framework::OnInit(argc, argv)) return false;
  AnimationManager* manager = GetMainManager();
  // Made only after the framework's start-up, because the script runs on the main manager's clock;
  // without a manager it gets a null clock.
  script_ = NewScript(manager != nullptr ? manager->GetGameTime() : nullptr);
  if (manager != nullptr) manager->SetScript(script_.get());
  KeepRegistryValues();
  const char* playScript = std::getenv("FW_PLAY_SCRIPT");
  // An empty variable counts as not set.
  if (playScript != nullptr && *playScript != '\0') {
    if (driverMaker_ == nullptr) {
      DebugVar2(LogError,
                u"FW_PLAY_SCRIPT is set, but this program has no scripted player; the game ends");
    } else {
      driver_ = driverMaker_(this, playScript);
    }
    // Reached both without a maker and when the maker returned null. OnInit still returns true, so
    // the run ends by this exit code and not as a failed start-up.
    if (!driver_) Application::Quit(kPlayScriptFailedCode);
  }
  return true;
}

void TheGame::KeepRegistryValues() {
  Registry* registry = GetRegistry();
  if (registry == nullptr) return;
  registry->SetKey(kRegistryKey, true);
  // Checked again after SetKey: when the key is not there, nothing is written and the seed member
  // stays 0.
  if (!registry->KeyExists(kRegistryKey)) return;
  if (!registry->ValueExists(u"InstallDir"))
    registry->WriteString(u"InstallDir", wstr::FromUtf8(platform::CurrentFolder()));
  if (!registry->ValueExists(u"RandomSeed")) {
    // The clock only seeds the generator for this one draw; the drawn number is what is stored,
    // and later runs read the same one back. The 1 added turns a draw of 0 into 1, so it differs
    // from the 0 that ReadInt gives for a missing value.
    Framework::SetSeed(static_cast<unsigned>(std::time(nullptr)));
    registry->WriteInt(u"RandomSeed", rand15::Next() + 1);
  }
  randomSeed_ = registry->ReadInt(u"RandomSeed", 0);
}

void TheGame::OnExit() { Framework::OnExit(); }

void TheGame::DoIt() {
  Framework::DoIt();
  if (driver_) driver_->Frame();
  ++frameCount_;
  // The count reaches 16 before a report and then starts again, so between frames GetFrameCount
  // stays within 0 to 15.
  if (frameCount_ <= 15) return;
  if (CastMemberText* rate = FrameRateText()) {
    const int now = static_cast<int>(GetMainManagerTime());
    // Whole milliseconds per frame, plus 1 so that the divisor is not 0 when frames take under a
    // millisecond. For 16 frames in 264 ms: 264 / 16 = 16, plus 1 is 17, and 1000 / 17 shows 58.
    rate->SetTextNumber(1000 / ((now - lastReportTime_) / frameCount_ + 1), false);
    lastReportTime_ = now;
  }
  frameCount_ = 0;
}

void TheGame::OnInputFocus() {
  Framework::OnInputFocus();
  AnimationManager* manager = GetMainManager();
  if (manager == nullptr || !manager->PauseButtonPressed()) UnPauseGame(true);
}

void TheGame::OnInputBlur() {
  Framework::OnInputBlur();
  AnimationManager* manager = GetMainManager();
  // This asks for any pause, while OnInputFocus asks only for the pause button. With no manager
  // both go ahead.
  if (manager == nullptr || !manager->PauseMode()) PauseGame(true, false);
}

void TheGame::AudioFocus(bool on) {
  AnimationManager* manager = GetMainManager();
  // Only switching audio on can be held back; switching it off goes through in every case.
  if (!on || manager == nullptr || !manager->PauseButtonPressed()) Framework::AudioFocus(on);
}

void TheGame::OnKeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) {
  Framework::OnKeyDown(sym, mod, unicode);
  // Kept from key events because a button click carries no modifiers: the script reads this flag
  // together with CheatMode when the map button is clicked.
  if (sym == kLeftCtrlKey) leftCtrlHeld_ = true;
  const int bits = static_cast<int>(mod);
  if (!cheatMode_) {
    const int chord = kLeftCtrlBit | kLeftShiftBit | kLeftAltBit;
    // All three bits must be set, 0x141 together, while further bits do not matter: 0x1141 passes,
    // 0x140 fails for want of Shift.
    if (sym == kCheatChordKey && (bits & chord) == chord) {
      Sound::Play(u"AU_CHEAT_SOUND", nullptr, -1, 1);
      cheatMode_ = true;
    }
  } else if (sym >= SDLK_1 && sym <= SDLK_4 && (bits & kEitherCtrlBits) != 0) {
    Sound::Play(u"AU_CHEAT_SOUND", nullptr, -1, 1);
  }
}

void TheGame::OnKeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) {
  Framework::OnKeyUp(sym, mod, unicode);
  if (sym == kLeftCtrlKey) leftCtrlHeld_ = false;
}

void TheGame::CreateCursors(ConfigFileSplash* splash, Cast* cast) {
  if (splash == nullptr || cast == nullptr) return;
  const bool perPixel = splash->cursorsUsePerPixelAlpha;
  auto sheet = std::make_unique<ImageResource>(
      splash->arrow.img, splash->arrow.frames > 0 ? splash->arrow.frames : 1, 1,
      perPixel ? Canvas::PerPixelFormat() : nullptr, true, false);
  // Must be asked before the sheet is moved into the image on the next line; afterwards the
  // pointer is null.
  const bool keyed = sheet->HasTransparency();
  auto arrow = std::make_unique<Image>(std::move(sheet), 0, 0);
  auto* cursor = new CastMemberCursor(
      cast, std::move(arrow), splash->arrow.hotSpot, nullptr, FrPoint(0, 0), nullptr, FrPoint(0, 0),
      splash->arrow.loopDelay, splash->hand.loopDelay, splash->wait.loopDelay, 0, 0, 0);
  // Keyed pictures show through their key colour (the top-left pixel).
  if (keyed) cursor->UseTransparentBackground();
  cursor->SetName(u"cursor");
  SetCursorMember(cursor);
}

int TheGame::LoadGameResources(bool threaded) {
  return script_ != nullptr ? script_->LoadGameResources(threaded) : 0;
}

int TheGame::GetAudioBufferSize() {
  return GameSettings::Current().AudioBufferSize();
}

SDL_Surface* TheGame::LoadJ2kSurface(const J2KImageName& name,
                                     imagehooks::PictureFailure* failure) {
  return LoadJ2KAsSDLSurface(name, failure);
}

SDL_Surface* TheGame::LoadURIAsSDLSurface(const WString& name) {
  const J2KImageName parts = SplitJ2KImageName(name);
  if (parts.scheme) {
    imagehooks::PictureFailure failure{parts.path, std::string()};
    if (SDL_Surface* surface = LoadJ2kSurface(parts, &failure)) return surface;
    return MissingFileSurface(name, failure);
  }
  // While this thread loads the missing-file picture, the framework is not asked and such a name
  // gets null at once.
  if (!loadingMissingFilePicture && IsValidForLoadURI(name))
    return Framework::LoadURIAsSDLSurface(name);
  return nullptr;
}

SDL_Surface* TheGame::MissingFileSurface(const WString& name,
                                         const imagehooks::PictureFailure& failure) {
  // A file of the name as written is the framework's to load (and to tell
  // when it fails), by the same rule its file steps place it.
  if (File::Place(StringUtils::Trim(name), File::kShippedFile).exists) return nullptr;
  loadingMissingFilePicture = true;
  SDL_Surface* surface = Canvas::LoadImgToSurface(kMissingFilePicture);
  loadingMissingFilePicture = false;
  // Reported after the load, since the line has to say whether the replacement picture is really
  // shown.
  imagehooks::ReportPictureFailure(
      failure,
      surface != nullptr ? u"the missing-file picture " + WString(kMissingFilePicture) : WString());
  return surface;
}
