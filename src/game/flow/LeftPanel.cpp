// The heads-up left panel: its members, its pet slots and their refill from the found pets.
#include "game/flow/LeftPanel.h"

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/Format.h"
#include "game/screens/GameScreenServices.h"
#include "game/state/CPetsInfo.h"

namespace {

// Builds the left panel on the script's cast and fills its pet slots. The configuration supplies
// the positions, a constant table supplies the pictures and button ids, and the panel turns each
// row into a cast member. The cast owns what is made, so the panel listens for removals and keeps
// only pointers to members still there. Slots are made separately from the fixed members and must
// exist before a refill can show anything. A refill hands the newest pets to the slots, which
// change their own picture and opacity.
constexpr int kPanelPriority = 20;

// pos is a pointer to a configuration field, not a position, so the table can be constant and is
// resolved against the panel's own configuration when a member is made.
struct MemberSpec {
  const char16_t* picture;
  FrPoint CLeftPanelConfigFile::*pos;
  int button;  // 0: a plain picture
};

// A row's index is also its index in members_, which is sized from this table. Reordering rows
// changes what users of GetMembers find at an index.
const MemberSpec kMembers[] = {
    {u"searchui_bg", &CLeftPanelConfigFile::bgPos, 0},
    {u"searchui_timerbg", &CLeftPanelConfigFile::timerBgPos, 0},
    {u"searchui_mapbtn", &CLeftPanelConfigFile::mapPos, kPanelMapButton},
    {u"searchui_hintbtn", &CLeftPanelConfigFile::hintPos, kPanelHintButton},
    {u"searchui_evidencecase", &CLeftPanelConfigFile::evidencePos, 0},
    {u"searchui_shelterbtn", &CLeftPanelConfigFile::shelterPos, kPanelJournalButton},
    {u"searchui_donationbox", &CLeftPanelConfigFile::donationBoxPos, 0},
    {u"searchui_menubtn", &CLeftPanelConfigFile::menuPos, kPanelMenuButton},
};

}  // namespace

// --- the configuration ----------------------------------------------------------------

CLeftPanelConfigFile::CLeftPanelConfigFile() : ConfigFile(u"cfg/leftpanel.cfg") {
  SetName(u"CLeftPanelConfigFile");
  const FrPoint none(0, 0);
  bgPos = ValueAsPoint(u"UIElements", u"bgpos", none);
  timerBgPos = ValueAsPoint(u"UIElements", u"timerbgpos", none);
  shelterPos = ValueAsPoint(u"UIElements", u"shelterpos", none);
  donationBoxPos = ValueAsPoint(u"UIElements", u"donationboxpos", none);
  menuPos = ValueAsPoint(u"UIElements", u"menupos", none);
  mapPos = ValueAsPoint(u"UIElements", u"mappos", none);
  hintPos = ValueAsPoint(u"UIElements", u"hintpos", none);
  evidencePos = ValueAsPoint(u"UIElements", u"evidencepos", none);
}

int CLeftPanelConfigFile::VehicleSlots() {
  // A missing key reads as 0 and gives no slots. A count out of range is refused, not clamped: 64
  // gives 64 slots, 65 gives none.
  const int n = Value(u"UIElements", u"vehicleslots", 0).ToInt();
  // A broken count gives no slots rather than a flood of members.
  if (n < 0 || n > 64) {
    DebugVar2(LogInfo, u"vehicleslots=%d is out of range (0 to 64): no pet slots", n);
    return 0;
  }
  return n;
}

// --- a pet slot ---------------------------------------------------------------------------

CVehicleNode::CVehicleNode(GameScreenServices* script, CLeftPanelConfigFile* config, int index)
    : CastMemberImage(script != nullptr ? script->GetCast() : nullptr, u"unloaded_visual", 0, 0,
                      10),
      script_(script),
      index_(index) {
  SetName(Format(u"vehicleslot%d", index));
  const WString section = Format(u"vehicleslot%d", index);
  // Without a configuration the slot falls back to 22 by 22 at 0,0 with priority 1, the same
  // defaults a missing key gets.
  size_ = config != nullptr ? config->ValueAsDimension(section, u"size", Dimension(22, 22))
                            : Dimension(22, 22);
  pos_ = config != nullptr ? config->ValueAsPoint(section, u"pos", FrPoint(0, 0)) : FrPoint(0, 0);
  priority_ = config != nullptr ? config->Value(section, u"priority", 1).ToInt() : 1;
  SetPriority(priority_);
  Move(pos_.x, pos_.y, true);
  // The size serves here only to find the centre: a slot at 100,50 of 22 by 22 has its centre at
  // 111,61.
  center_ = FrPoint(pos_.x + size_.width / 2, pos_.y + size_.height / 2);
  SetState(VehicleStateIdle);
  // An empty slot stays in the cast but is fully transparent until SetPet raises its opacity.
  SetAlpha(0);
  SetScale(1.0f, 1.0f);
}

CVehicleNode::~CVehicleNode() = default;

void CVehicleNode::SetPet(const WString& id) {
  // A refill passes every shown pet again, so an unchanged slot returns here without setting its
  // picture anew.
  if (id == pet_) return;
  pet_ = id;
  CPetsInfo* pets = script_ != nullptr ? script_->GetPetsInfo() : nullptr;
  const WString thumb = pets != nullptr ? pets->GetPetThumbImageById(id) : WString();
  // The id is already stored, so a pet without a thumb still occupies the slot and is not looked
  // up again for the same id.
  if (thumb.empty()) {
    DebugVar2(LogInfo, u"The pet \"%s\" has no thumb picture", id);
  } else {
    SetImageResource(thumb);
  }
  SetAlpha(255);
}

void CVehicleNode::Clear() {
  if (pet_.empty()) return;
  pet_.clear();
  SetImageResource(u"unloaded_visual");
  SetAlpha(0);
  SetScale(1.0f, 1.0f);
}

// --- the panel ------------------------------------------------------------------------------

LeftPanel::LeftPanel(GameScreenServices* script, ButtonListener* buttons)
    : script_(script), buttons_(buttons), config_(std::make_unique<CLeftPanelConfigFile>()),
      members_(sizeof kMembers / sizeof kMembers[0], nullptr) {}

// The members and slots belong to the cast and stay in it.
LeftPanel::~LeftPanel() {
  // The cast can remove these members after the panel is gone, and would then call Remove on a
  // destroyed listener.
  for (CastMemberImage* member : members_) {
    if (member != nullptr) member->SetRemoveListener(nullptr);
  }
  for (CVehicleNode* slot : slots_) slot->SetRemoveListener(nullptr);
}

// A removed member leaves a null so the other indexes stay put, while a removed slot is erased and
// later ones move down: after slot 1 of 0, 1, 2 goes, slot 2 stands at position 1 but still
// reports index 2.
void LeftPanel::Remove(CastMember* member, bool) {
  for (CastMemberImage*& known : members_) {
    if (known == member) known = nullptr;
  }
  for (auto it = slots_.begin(); it != slots_.end();) {
    it = *it == member ? slots_.erase(it) : it + 1;
  }
}

void LeftPanel::CreateMembers() {
  Cast* cast = script_ != nullptr ? script_->GetCast() : nullptr;
  if (cast == nullptr) return;
  for (size_t i = 0; i < members_.size(); ++i) {
    // A repeated call makes again only the members the cast has removed since.
    if (members_[i] != nullptr) continue;
    const MemberSpec& spec = kMembers[i];
    const FrPoint pos = (*config_).*spec.pos;
    if (spec.button != 0) {
      auto* button = new CastMemberButton(cast, spec.picture, spec.button, pos.x, pos.y,
                                          kPanelPriority);
      // The hint button is offered by a search in play, which enables it;
      // on every other screen it would do nothing.
      button->SetEnabled(spec.button != kPanelHintButton);
      if (buttons_ != nullptr) button->SetButtonListener(buttons_);
      button->UsePerPixelAccuracy(true);
      members_[i] = button;
    } else {
      members_[i] = new CastMemberImage(cast, spec.picture, pos.x, pos.y, kPanelPriority);
    }
    members_[i]->SetName(spec.picture);
    members_[i]->SetRemoveListener(this);
  }
}

void LeftPanel::CreateVehicleNodes() {
  // The old slots go before the cast is checked, so a call without a cast leaves the panel with no
  // slots.
  DeleteVehicleNodes();
  if (script_ == nullptr || script_->GetCast() == nullptr) return;
  const int n = config_->VehicleSlots();
  for (int i = 0; i < n; ++i) {
    slots_.push_back(new CVehicleNode(script_, config_.get(), i));
    slots_.back()->SetRemoveListener(this);
  }
}

void LeftPanel::DeleteVehicleNodes() {
  while (!slots_.empty()) {
    CVehicleNode* slot = slots_.back();
    slots_.pop_back();
    // The slot is off the list and its listener cleared before the release, so the cast's removal
    // cannot call back into slots_ during this loop.
    slot->SetRemoveListener(nullptr);
    Cast::Release(slot, Cast::ReleaseTime::kAtCycleEnd);
  }
}

void LeftPanel::RefillPetSlots(const std::vector<WString>& found) {
  size_t slot = 0;
  // With found pets A, B, C and two slots, slot 0 gets C and slot 1 gets B; with five slots, slots
  // 3 and 4 are cleared below.
  for (auto it = found.rbegin(); it != found.rend() && slot < slots_.size(); ++it, ++slot)
    slots_[slot]->SetPet(*it);
  for (; slot < slots_.size(); ++slot) slots_[slot]->Clear();
}

void LeftPanel::ClearSlots() {
  for (CVehicleNode* slot : slots_) slot->Clear();
}

void LeftPanel::Show(bool show) {
  for (CastMemberImage* member : members_) {
    if (member != nullptr) member->Show(show);
  }
  for (CVehicleNode* slot : slots_) slot->Show(show);
}
