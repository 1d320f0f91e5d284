// Tests of the heads-up left panel on a real application object: its members and buttons from "cfg/leftpanel.cfg", the pet slots and their refill from the found pets, showing and hiding, and deleting the slots.
#include "game/flow/LeftPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "game/screens/GameScreenServices.h"
#include "game/state/CPetsInfo.h"
#include "support/GameFixture.h"

namespace {

// Builds a LeftPanel inside a running Framework and checks it through its own lists and the main
// cast. SetUp writes small picture, pet and panel settings, starts the framework, then gives the
// panel one Script object as both its screen services and its button listener. Removal from the
// cast is checked only after a frame has run, so Frames(1) stands between a deletion and that
// check.
class Script : public GameScreenServices, public ButtonListener {
 public:
  explicit Script(Framework* fw) : fw(fw) {}
  Cast* GetCast() override { return fw->GetMainManager()->GetCast(); }
  CPetsInfo* GetPetsInfo() override { return &pets; }
  void ButtonClicked(int id, int) override { clicked.push_back(id); }
  Framework* fw;
  CPetsInfo pets;
  std::vector<int> clicked;
};

class LeftPanelTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/panel.png", 40, 30, 90, 90, 90);
    WritePicture("images/unloaded.png", 22, 22, 10, 10, 10);
    WritePicture("images/thumb.png", 22, 22, 250, 250, 0);
    std::string images = "[images]\nunloaded_visual=images/unloaded.png\n";
    for (const char* key : {"searchui_bg", "searchui_timerbg", "searchui_mapbtn", "searchui_hintbtn",
                            "searchui_evidencecase", "searchui_shelterbtn", "searchui_donationbox",
                            "searchui_menubtn"})
      images += std::string(key) + "=images/panel.png\n";
    std::string pets = "[Pets]\nCount=5\n";
    for (int i = 1; i <= 5; ++i) {
      // Ids count from 1 but sections from 0: the first pass writes [Pet0] with Id=p1 and the key
      // p1_thumb. The slot checks rely on the key being the id plus "_thumb".
      images += "p" + std::to_string(i) + "_thumb=images/thumb.png\n";
      pets += "[Pet" + std::to_string(i - 1) + "]\nId=p" + std::to_string(i) + "\nThumbImage=p" +
              std::to_string(i) + "_thumb\n";
    }
    WriteProgramFile("cfg/images.cfg", images);
    WriteProgramFile("cfg/Pets.cfg", pets);
    // Only vehicleslot0 gives a size and a priority; the others leave them out so that the
    // defaults can be checked.
    WriteProgramFile("cfg/leftpanel.cfg",
                     "[UIElements]\nbgpos=0,0\ntimerbgpos=10,20\nshelterpos=30,400\n"
                     "donationboxpos=10,60\nmenupos=30,550\nmappos=30,450\nhintpos=30,500\n"
                     "evidencepos=5,120\nvehicleslots=3\n"
                     "[vehicleslot0]\npos=20,150\nsize=30,40\npriority=25\n"
                     "[vehicleslot1]\npos=20,200\n"
                     "[vehicleslot2]\npos=20,250\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    script = std::make_unique<Script>(fw.get());
    script->pets.Load(u"cfg/Pets.cfg");
    panel = std::make_unique<LeftPanel>(script.get(), script.get());
  }
  // The panel goes before the script it was built on. The script holds a bare pointer to the
  // framework, so its GetCast() must not be called once fw is reset.
  void TearDown() override {
    panel.reset();
    fw->OnExit();
    fw.reset();
    script.reset();
    GameFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  Cast* MainCast() { return fw->GetMainManager()->GetCast(); }
  // Gives the pet ids in slot order, with an empty string for a free slot, so a whole refill
  // compares as one list.
  std::vector<std::string> Pets() {
    std::vector<std::string> out;
    for (CVehicleNode* slot : panel->GetSlots()) out.push_back(wstr::ToUtf8(slot->GetPet()));
    return out;
  }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<Script> script;
  std::unique_ptr<LeftPanel> panel;
};

TEST_F(LeftPanelTest, TheMembersComeOnceFromTheConfiguration) {
  panel->CreateMembers();
  struct Row {
    const char* name;
    int x, y, button;
  };
  // The rows follow the order of GetMembers(). A button of 0 means a plain image, which must not
  // be a CastMemberButton.
  const Row rows[] = {
      {"searchui_bg", 0, 0, 0},           {"searchui_timerbg", 10, 20, 0},
      {"searchui_mapbtn", 30, 450, 103},  {"searchui_hintbtn", 30, 500, 102},
      {"searchui_evidencecase", 5, 120, 0}, {"searchui_shelterbtn", 30, 400, 101},
      {"searchui_donationbox", 10, 60, 0}, {"searchui_menubtn", 30, 550, 100},
  };
  // A copy of the pointers, so the comparison after the second CreateMembers() shows whether a
  // member was replaced.
  const auto members = panel->GetMembers();
  ASSERT_EQ(8u, members.size());
  for (size_t i = 0; i < 8; ++i) {
    const Row& r = rows[i];
    ASSERT_NE(nullptr, members[i]) << r.name;
    EXPECT_EQ(r.name, wstr::ToUtf8(members[i]->GetImageResourceKey())) << "member " << i;
    EXPECT_EQ(r.x, members[i]->GetX()) << r.name;
    EXPECT_EQ(r.y, members[i]->GetY()) << r.name;
    EXPECT_EQ(20, members[i]->GetPriority()) << r.name;
    EXPECT_TRUE(MainCast()->Contains(members[i])) << r.name;
    auto* button = dynamic_cast<CastMemberButton*>(members[i]);
    EXPECT_EQ(r.button != 0, button != nullptr) << r.name;
    if (button != nullptr) {
      EXPECT_EQ(r.button, button->GetID()) << r.name;
      // Only a search in play offers a hint.
      EXPECT_EQ(r.button != 102, button->GetEnabled()) << r.name;
    }
  }
  panel->CreateMembers();
  EXPECT_EQ(members, panel->GetMembers()) << "made once";

  // A member its cast removes is forgotten and made again.
  CastMemberImage* bg = members[0];
  bg->DeleteOnRemovedFromCast(true);
  MainCast()->SafeDelete(bg);
  Frames(1);
  // The entry turns null in its place and the list does not close up, so the other indexes still
  // hold.
  EXPECT_EQ(nullptr, panel->GetMembers()[0]);
  panel->CreateMembers();
  EXPECT_NE(nullptr, panel->GetMembers()[0]);

  panel->Show(false);
  for (CastMemberImage* m : panel->GetMembers()) EXPECT_FALSE(m->IsVisible());
  panel->Show(true);
  for (CastMemberImage* m : panel->GetMembers()) EXPECT_TRUE(m->IsVisible());
}

TEST_F(LeftPanelTest, TheSlotsShowThePetsFoundLastFirst) {
  panel->CreateVehicleNodes();
  const auto& slots = panel->GetSlots();
  ASSERT_EQ(3u, slots.size());
  EXPECT_EQ(20, slots[0]->GetX());
  EXPECT_EQ(150, slots[0]->GetY());
  EXPECT_EQ(25, slots[0]->GetPriority());
  // Slot 0 has pos 20,150 and size 30,40: 20 + 30 / 2 = 35 and 150 + 40 / 2 = 170.
  EXPECT_EQ(35, slots[0]->GetCenter().x) << "pos + size / 2";
  EXPECT_EQ(170, slots[0]->GetCenter().y);
  EXPECT_EQ(22, slots[1]->GetSize().width) << "the default size";
  EXPECT_EQ(1, slots[1]->GetPriority()) << "the default priority";
  EXPECT_EQ(VehicleStateIdle, slots[0]->GetState());
  EXPECT_EQ(0, slots[0]->GetAlpha()) << "a free slot is transparent";

  struct Row {
    std::vector<WString> found;
    std::vector<std::string> shown;
  };
  // With five pets and three slots, the two found first get no slot. The rows run on the same
  // slots, so the empty row also proves that p2 and p1 are cleared, and the last row that a
  // cleared slot can be filled again.
  const Row rows[] = {
      {{u"p1", u"p2", u"p3", u"p4", u"p5"}, {"p5", "p4", "p3"}},
      {{u"p1", u"p2"}, {"p2", "p1", ""}},
      {{}, {"", "", ""}},
      {{u"p3"}, {"p3", "", ""}},
  };
  for (const Row& r : rows) {
    panel->RefillPetSlots(r.found);
    EXPECT_EQ(r.shown, Pets()) << r.found.size() << " found";
    for (size_t i = 0; i < 3; ++i) {
      const bool held = !r.shown[i].empty();
      EXPECT_EQ(held ? 255 : 0, slots[i]->GetAlpha()) << "slot " << i;
      // A free slot still has a picture key; its alpha of 0 is what hides it.
      EXPECT_EQ(held ? r.shown[i] + "_thumb" : "unloaded_visual",
                wstr::ToUtf8(slots[i]->GetImageResourceKey()))
          << "slot " << i;
    }
  }

  panel->Show(false);
  for (CVehicleNode* slot : slots) EXPECT_FALSE(slot->IsVisible());
  std::vector<CVehicleNode*> before = slots;
  panel->CreateVehicleNodes();  // the old slots go
  Frames(1);
  ASSERT_EQ(3u, panel->GetSlots().size());
  for (CVehicleNode* slot : panel->GetSlots()) EXPECT_TRUE(MainCast()->Contains(slot));
  EXPECT_EQ((std::vector<std::string>{"", "", ""}), Pets());
  panel->DeleteVehicleNodes();
  // The panel's list is empty at once, while the cast is looked at after the next frame.
  EXPECT_TRUE(panel->GetSlots().empty());
  Frames(1);
  // Counts over the whole cast, so a leftover from either set of three slots would show.
  size_t left = 0;
  for (CastMember* m : MainCast()->GetCastMembers())
    left += dynamic_cast<CVehicleNode*>(m) != nullptr ? 1 : 0;
  EXPECT_EQ(0u, left);
}

TEST_F(LeftPanelTest, ABrokenSlotCountGivesNoSlots) {
  WriteProgramFile("cfg/leftpanel.cfg", "[UIElements]\nvehicleslots=100000\n");
  // Built after the file is rewritten, so it cannot hold the earlier settings. The count of 100000
  // gives no slots rather than being cut down to a limit.
  LeftPanel broken(script.get(), script.get());
  broken.CreateVehicleNodes();
  EXPECT_TRUE(broken.GetSlots().empty());
}

}  // namespace
