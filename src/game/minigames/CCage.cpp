// One cage of the match-the-flyer grid.
#include "game/minigames/CCage.h"

#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CMtfConfigFile.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/state/CPetsInfo.h"

// The pet sits in its cage where the player can see it: the animal is made
// before the front, so that of the three members of one priority the bars
// lie over the pet and the pet over the cage's inside.
CCage::CCage(CMatchFlyerScreen* owner, const FrPoint& position, const WString& petId)
    : CastMemberImage(owner->GetScreenCast(), u"img_cage", position.x, position.y, 8),
      petId_(petId),
      owner_(owner) {
  Cast* cast = owner->GetScreenCast();
  CPetsInfo* pets = owner->GetPets();
  const WString normal = pets != nullptr ? pets->GetPetNormalImageById(petId) : WString();
  const FrPoint offset =
      owner->GetConfig() != nullptr ? owner->GetConfig()->animalOffset : FrPoint(0, 0);
  animal_ = new CastMemberImage(cast, normal, position.x + offset.x, position.y + offset.y,
                                GetPriority());
  animal_->SetName(u"animal");
  front_ = new CastMemberImage(cast, u"img_cage", position.x, position.y, GetPriority());
  front_->SetFrame(1, 0);
  AddToGroup(front_);
  AddToGroup(animal_);
}

CCage::~CCage() = default;

// The pet shows behind the bars while the cage is closed, and alone once
// the bars are gone.
void CCage::Show() {
  CastMemberImage::Show();
  if (front_ != nullptr) front_->Show();
  if (animal_ != nullptr) animal_->Show();
}

void CCage::Hide() {
  CastMemberImage::Hide();
  if (front_ != nullptr) front_->Hide();
  if (animal_ != nullptr) animal_->Hide();
}

void CCage::SetPriority(int, bool force) {
  CastMemberImage::SetPriority(8, force);
  // The animal first: the front, set last, stays over it.
  if (animal_ != nullptr) animal_->SetPriority(GetPriority(), false);
  if (front_ != nullptr) front_->SetPriority(GetPriority(), false);
}

void CCage::Open(bool immediate) {
  open_ = true;
  if (immediate) {
    if (front_ != nullptr)
      front_->ContinueAnimation(owner_->GetCageAnimation(), nullptr, CageStateOpenAtOnce, 1);
    if (animal_ != nullptr) {
      animal_->SetScale(1, 1);
      animal_->Show();
    }
    return;
  }
  if (front_ != nullptr)
    front_->ContinueAnimation(owner_->GetCageAnimation(), nullptr, CageStateOpen, 1);
  if (animal_ != nullptr)
    animal_->ContinueAnimation(owner_->GetAnimalAnimation(), owner_, AnimalStateComeOut, 1);
}

void CCage::PlayMatched() {
  if (front_ != nullptr)
    front_->ContinueAnimation(owner_->GetCageAnimation(), nullptr, CageStateMatched, 1);
  if (animal_ != nullptr)
    animal_->ContinueAnimation(owner_->GetAnimalAnimation(), nullptr, AnimalStateMatched, 1);
}

void CCage::Close(bool immediate) {
  open_ = false;
  if (!immediate && front_ != nullptr) {
    front_->ContinueAnimation(owner_->GetCageAnimation(), nullptr, CageStateClose, 1);
  }
  // Back to its own size behind the bars, shown with the cage.
  if (animal_ != nullptr) {
    animal_->SetScale(1, 1);
    if (IsVisible()) animal_->Show();
  }
}

void CCage::ReleaseParts() {
  ReleaseMember(front_, this);
  front_ = nullptr;
  ReleaseMember(animal_, this);
  animal_ = nullptr;
}

void CCage::Release() {
  ReleaseParts();
  ReleaseMember(this, nullptr);
}
