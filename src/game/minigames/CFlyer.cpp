// One missing-pet flyer of the match-the-flyer game.
#include "game/minigames/CFlyer.h"

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/media/Font.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CMtfConfigFile.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/state/CPetsInfo.h"

namespace {

// Builds a missing-pet card from the pet data and keeps its picture and three text lines attached
// to it. detailsShown_ holds the wanted state: OpenDetails and CloseDetails set it first, then
// either Show applies it at once or the flyer animation changes the parts at its cue points. Moves
// of the card come back through OnMove to PlaceParts, which works out each part's position afresh
// from the card and the screen's config.
const Color kBlack(0, 0, 0, 255);

}  // namespace

CFlyer::CFlyer(CMatchFlyerScreen* owner, const WString& petId)
    : CastMemberImage(owner->GetScreenCast(), u"img_flyer", 0, 0, 8), petId_(petId), owner_(owner) {
  SetName(u"flyer");
  Cast* cast = owner->GetScreenCast();
  CPetsInfo* pets = owner->GetPets();
  CMtfConfigFile* config = owner->GetConfig();
  const WString normal = pets != nullptr ? pets->GetPetNormalImageById(petId) : WString();
  picture_ = new CastMemberImage(cast, normal, 0, 0, 0);
  WString kindText = pets != nullptr ? pets->GetPetKindById(petId) : WString();
  const WString age = pets != nullptr ? pets->GetPetAgeById(petId) : WString();
  // The comma comes only with an age, so a kind "Cat" without one stays "Cat" and with age "2"
  // reads "Cat, 2".
  if (!age.empty()) kindText += u", " + age;
  name_ = new CastMemberTextImage(cast, pets != nullptr ? pets->GetPetNameById(petId) : WString(),
                                  config != nullptr ? config->titleFont : nullptr, kBlack, 0, 0, 8,
                                  0, 0);
  kind_ = new CastMemberTextImage(cast, kindText, config != nullptr ? config->textFont : nullptr,
                                  kBlack, 0, 0, 8, 0, 0);
  description_ = new CastMemberTextImage(
      cast, pets != nullptr ? pets->GetPetDescriptionById(petId) : WString(),
      config != nullptr ? config->descFont : nullptr, kBlack, 0, 0, 8, 0, 0);
  // The parts start hidden to agree with detailsShown_, which is false until OpenDetails.
  for (CastMember* part : {picture_, name_, kind_, description_}) {
    AddToGroup(part);
    part->Hide();
  }
  PlaceParts();
}

CFlyer::~CFlyer() = default;

void CFlyer::ShowParts(bool on) {
  for (CastMember* part : {picture_, name_, kind_, description_}) {
    if (part != nullptr) part->Show(on);
  }
}

void CFlyer::Show() {
  CastMemberImage::Show();
  // Passing the flag on keeps a closed card's parts hidden when the card itself is shown.
  ShowParts(detailsShown_);
}

void CFlyer::Hide() {
  CastMemberImage::Hide();
  ShowParts(false);
}

void CFlyer::SetPriority(int value, bool force) {
  CastMemberImage::SetPriority(value, force);
  for (CastMember* part : {picture_, name_, kind_, description_}) {
    if (part != nullptr) part->SetPriority(value, false);
  }
}

void CFlyer::OnMove(int, int, bool) { PlaceParts(); }

void CFlyer::OnScale() {
  for (CastMember* part : {picture_, name_, kind_, description_}) {
    if (part != nullptr) part->SetScale(GetScaleX(), GetScaleY());
  }
}

// Changes the parts only; detailsShown_ was already set when the animation was started.
void CFlyer::CuePoint(int n) {
  CastMemberImage::CuePoint(n);
  if (n == FlyerCueShowDetails) ShowParts(true);
  if (n == FlyerCueHideDetails) ShowParts(false);
}

void CFlyer::PlaceParts() {
  CMtfConfigFile* config = owner_->GetConfig();
  if (config == nullptr) return;
  const int x = GetX(), y = GetY(), w = GetW();
  if (picture_ != nullptr) {
    picture_->Move(x + config->animalImageOffset.x, y + config->animalImageOffset.y, true);
  }
  struct Line {
    CastMember* part;
    Font* font;
    int posY;
  };
  const Line lines[] = {{name_, config->titleFont, config->titlePosY},
                        {kind_, config->textFont, config->textPosY},
                        {description_, config->descFont, config->descPosY}};
  for (const Line& line : lines) {
    auto* text = dynamic_cast<CastMemberTextImage*>(line.part);
    if (text == nullptr) continue;
    // Measured with the font the constructor gave this line, since the width decides the centring;
    // without a font it counts as 0 and the text starts at the card's middle.
    const int width = line.font != nullptr ? line.font->TextDim(text->GetText()).width : 0;
    // Centres the line on the card: with x 100, w 200 and a text 80 wide it starts at 100 + 100 -
    // 40 = 160.
    text->Move(x + w / 2 - width / 2, y + line.posY, true);
  }
}

void CFlyer::OpenDetails(bool immediate) {
  detailsShown_ = true;
  if (immediate) {
    // A hidden card only keeps the new flag; its next Show applies it.
    if (IsVisible()) Show();
  } else {
    ContinueAnimation(owner_->GetFlyerAnimation(), owner_, FlyerStateOpen, 1);
  }
}

void CFlyer::CloseDetails(bool immediate) {
  detailsShown_ = false;
  if (immediate) {
    if (IsVisible()) Show();
  } else {
    ContinueAnimation(owner_->GetFlyerAnimation(), owner_, FlyerStateClose, 1);
  }
}

void CFlyer::ReleaseParts() {
  // Goes over the addresses of the fields, so that the fields themselves become null and the null
  // checks elsewhere skip released parts.
  for (CastMember** part : {&picture_, &name_, &kind_, &description_}) {
    ReleaseMember(*part, this);
    *part = nullptr;
  }
}

void CFlyer::Release() {
  ReleaseParts();
  ReleaseMember(this, nullptr);
}
