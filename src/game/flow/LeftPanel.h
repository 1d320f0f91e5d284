// The heads-up left panel of the game screens: its pictures and buttons from "cfg/leftpanel.cfg" and the pet slots that show the pets found last.
#ifndef GAME_FLOW_LEFTPANEL_H
#define GAME_FLOW_LEFTPANEL_H

#include <memory>
#include <vector>

#include "framework/cast/CastMemberImage.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/StateNames.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"

class ButtonListener;
class CastMemberButton;
class GameScreenServices;

// The ids the panel's buttons report to the script.
enum LeftPanelButton {
  kPanelMenuButton = 100,
  kPanelJournalButton = 101,
  kPanelHintButton = 102,
  kPanelMapButton = 103,
};

// "cfg/leftpanel.cfg", section "UIElements": the places of the panel's
// members (default 0,0 each), read at construction; the number of pet slots
// and the sections "vehicleslot%d" are read when the slots are made.
class CLeftPanelConfigFile : public ConfigFile {
 public:
  CLeftPanelConfigFile();
  int VehicleSlots();

  FrPoint bgPos, timerBgPos, shelterPos, donationBoxPos, menuPos, mapPos, hintPos, evidencePos;
};

// The state a pet slot is made in: from 1000 up no step of an image
// animation runs, so the slot rests until an animation is started on it.
enum VehicleNodeState {
  VehicleStateIdle = 1000,
};
inline constexpr statenames::Entry kVehicleNodeStateNames[] = {{VehicleStateIdle, "Idle"}};

// One pet slot: "unloaded_visual" until it holds a pet, then the pet's
// thumb picture at full opacity. Its place, size and priority come from
// section "vehicleslot<index>". A member of the script's cast, which owns
// it. Main thread only.
class CVehicleNode : public CastMemberImage {
 public:
  // script and config are borrowed; the slot joins the script's cast.
  CVehicleNode(GameScreenServices* script, CLeftPanelConfigFile* config, int index);
  ~CVehicleNode() override;

  void OnMouseOver(int /*x*/, int /*y*/, bool /*entering*/) override {}
  void OnMouseHover(int x, int y) override { CastMember::OnMouseHover(x, y); }
  void OnMouseHoverEnded() override { CastMember::OnMouseHoverEnded(); }

  // A different pet: its thumb picture, fully opaque.
  void SetPet(const WString& id);
  // A slot that holds a pet becomes free again.
  void Clear();

  const WString& GetPet() const { return pet_; }
  int GetIndex() const { return index_; }
  const Dimension& GetSize() const { return size_; }
  const FrPoint& GetCenter() const { return center_; }
  const FrPoint& GetPos() const { return pos_; }
  int GetSlotPriority() const { return priority_; }

 private:
  WString pet_;
  GameScreenServices* script_;
  int index_;
  Dimension size_;
  FrPoint center_;
  FrPoint pos_;
  int priority_;
};

// The panel's members, made once on the script's cast (which owns them;
// the panel only lists them and forgets a member the cast removes), and
// its pet slots. The cast must outlive the panel. Main thread only.
class LeftPanel : public RemoveListener {
 public:
  // Both borrowed and outliving the panel; buttons receives the clicks.
  LeftPanel(GameScreenServices* script, ButtonListener* buttons);
  ~LeftPanel() override;
  LeftPanel(const LeftPanel&) = delete;
  LeftPanel& operator=(const LeftPanel&) = delete;

  // The members not made yet (nothing without a cast).
  void CreateMembers();
  // The slots are deleted and made again, "vehicleslots" of them.
  void CreateVehicleNodes();
  // Every slot, last first, is deleted through its cast.
  void DeleteVehicleNodes();
  // The slots show the found pets from the last backwards (the first slot
  // the pet found last); the other slots are cleared.
  void RefillPetSlots(const std::vector<WString>& found);
  void ClearSlots();
  // The members and every slot.
  void Show(bool show);

  CLeftPanelConfigFile* GetConfig() const { return config_.get(); }
  const std::vector<CVehicleNode*>& GetSlots() const { return slots_; }
  // The members in the order of the panel's table: background, clock
  // background, map button, hint button, evidence case, journal button,
  // donation box, menu button; null until made.
  const std::vector<CastMemberImage*>& GetMembers() const { return members_; }

  // A member or slot left its cast: it is forgotten.
  void Remove(CastMember* member, bool deleteAfter) override;

 private:
  GameScreenServices* script_;
  ButtonListener* buttons_;
  std::unique_ptr<CLeftPanelConfigFile> config_;
  std::vector<CastMemberImage*> members_;
  std::vector<CVehicleNode*> slots_;
};

#endif  // GAME_FLOW_LEFTPANEL_H
