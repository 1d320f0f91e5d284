// Tests of the donation box on a real application object: the shown dollars of one or two boxes on one counter, grouping and glyph frames, clamping, committing and detaching, and the count animation of donations coming in and going out.
#include "game/screens/CCommonDonationBox.h"

#include <gtest/gtest.h>

#include "game/screens/HudFixture.h"

namespace {

using hudtest::HudFixture;

// Fixture for boxes placed on the HUD screen. Each test puts its own counter on the stack, makes
// boxes with NewBox, reads them through Shown and ends them with Delete.
class DonationBoxTest : public HudFixture {
 protected:
  CCommonDonationBox* NewBox(CGameDonations* counter) {
    auto* box = new CCommonDonationBox(screen, counter);
    box->Show();
    return box;
  }
  // Once this returns, with no frame run, the counter no longer lists the box as a view or counts
  // its pending amount; the second test checks both.
  static void Delete(CCommonDonationBox* box) {
    box->Detach();
    box->GroupSafeDelete();
  }
  // Reads the picture frame of each glyph from left to right: 0 to 9 are the digits, 10 the dollar
  // sign, 11 the comma. So $1,350 reads {10, 1, 11, 3, 5, 0}.
  static std::vector<int> Shown(CCommonDonationBox* box) {
    return FramesOf(box->GetGlyphs().Glyphs());
  }
};

TEST_F(DonationBoxTest, TheBoxShowsDollarsGroupedAndNeverBelowZero) {
  struct Row {
    int value, pending;
    std::vector<int> frames;
  };
  const Row rows[] = {
      {0, 0, {10, 0}},
      {1234567, 0, {10, 1, 11, 2, 3, 4, 11, 5, 6, 7}},  // $1,234,567: ten glyphs
      {999, 1, {10, 1, 11, 0, 0, 0}},
      {30, -50, {10, 0}},
  };
  CGameDonations donations;
  CCommonDonationBox* box = NewBox(&donations);
  EXPECT_EQ(MainCast(), box->GetCast());
  EXPECT_EQ(200, box->GetX()) << "Pos of section DonationBox";
  EXPECT_EQ(800, box->GetLayout()->animationTime);
  for (const Row& r : rows) {
    donations.SetValue(r.value);
    // Deducting the difference leaves exactly r.pending, whatever the row before left: going from
    // 1 to -50 deducts 51, and going from 0 to 1 deducts -1, which adds.
    box->DeductDonations(box->GetPending() - r.pending);
    Frames(100);  // the count animation ends
    EXPECT_EQ(r.frames, Shown(box)) << r.value << " with " << r.pending << " pending";
  }
  const auto& glyphs = box->GetGlyphs().Glyphs();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // The last row leaves "$0", two glyphs 8 pixels apart, so the text starts 8 to the left of the
    // box's 200 and is centred on it.
    EXPECT_EQ(200 + 8 * static_cast<int>(i) - 8, glyphs[i]->GetX()) << "glyph " << i;
    EXPECT_EQ(100 - 7, glyphs[i]->GetY());
  }
  EXPECT_EQ(2u, box->GetGroup().size()) << "the glyphs are in the box's group";
  box->CommitPending();
  EXPECT_EQ(0, donations.GetValue()) << "30 - 50 commits as 0, not -20";
  EXPECT_EQ(0, box->GetPending());
  box->Hide();
  EXPECT_FALSE(glyphs[0]->IsVisible());
  Delete(box);
}

TEST_F(DonationBoxTest, PendingDonationsCountInEveryBoxUntilCommittedOrDetached) {
  CGameDonations donations;
  donations.SetValue(1000);
  CCommonDonationBox* a = NewBox(&donations);
  CCommonDonationBox* b = NewBox(&donations);
  a->AddDonations(250);
  b->AddDonations(100);
  Frames(100);
  const std::vector<int> d1350 = {10, 1, 11, 3, 5, 0};
  EXPECT_EQ(d1350, Shown(a));
  EXPECT_EQ(d1350, Shown(b));
  // Committing moves a's 250 from pending into the counter, so the total stays 1250 + 100 = 1350
  // and neither box changes.
  a->CommitPending();
  EXPECT_EQ(1250, donations.GetValue());
  a->UpdateText();
  b->UpdateText();
  EXPECT_EQ(d1350, Shown(a));
  EXPECT_EQ(d1350, Shown(b));
  Delete(b);
  a->UpdateText();
  EXPECT_EQ((std::vector<int>{10, 1, 11, 2, 5, 0}), Shown(a)) << "b's pending 100 is dropped";
  EXPECT_EQ(1250, donations.GetValue());
  EXPECT_EQ(1u, donations.GetViews().size());

  // A box whose counter is gone shows $0.
  auto gone = std::make_unique<CGameDonations>();
  gone->SetValue(500);
  CCommonDonationBox* orphan = NewBox(gone.get());
  // The counter goes before its box here, so the box has to cope with its loss in UpdateText,
  // CommitPending and Delete.
  gone.reset();
  orphan->UpdateText();
  EXPECT_EQ((std::vector<int>{10, 0}), Shown(orphan));
  EXPECT_EQ(0, orphan->GetDisplayedDonations());
  orphan->CommitPending();  // no counter: nothing happens
  Delete(orphan);
  Delete(a);
}

TEST_F(DonationBoxTest, DonationsCountUpWithAnEffectAndASecondGiftRestartsTheCount) {
  CGameDonations donations;
  donations.SetValue(1000);
  CCommonDonationBox* box = NewBox(&donations);
  Frames(1);
  // Amounts whose steps divide evenly: the truncation of each frame's
  // value then loses nothing.
  box->AddDonations(160);
  // GetDisplayedDonations gives the new total at once, while GetChangeShown is the running count
  // that the glyphs follow.
  EXPECT_EQ(1160, box->GetDisplayedDonations());
  EXPECT_EQ(1000, box->GetChangeShown()) << "the count starts from the value before";
  EXPECT_EQ((std::vector<int>{10, 1, 11, 0, 0, 0}), Shown(box));
  CastMemberImage* first = box->GetEffect();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(MainCast()->Contains(first));
  EXPECT_EQ(2, first->GetPriority());
  EXPECT_EQ(200 - 15, first->GetX()) << "centred on the box";
  // The first frame after a gift only sets the reference time, so these 5000 ms use up none of the
  // 800. That is why a single frame precedes each run of 40 below.
  clock.Advance(5000);  // a long frame: the start of the count is its reference
  Frames(1);
  EXPECT_EQ(800, box->GetChangeRemaining());
  // 40 frames are half of the 800 ms: 1000 + 160 / 2 = 1080, or 2 dollars a frame.
  Frames(40);
  EXPECT_EQ(1080, box->GetChangeShown()) << "halfway";
  EXPECT_EQ((std::vector<int>{10, 1, 11, 0, 8, 0}), Shown(box));

  box->AddDonations(240);
  EXPECT_NE(first, box->GetEffect()) << "the effect is replaced";
  EXPECT_FALSE(MainCast()->Contains(first));
  // The new count starts at 1160, the first gift's full total, not at the 1080 reached halfway. It
  // heads for 1400, 3 dollars a frame, and so stands at 1280 after 40 frames.
  EXPECT_EQ(1160, box->GetChangeShown()) << "the count restarts from what is shown now";
  EXPECT_EQ(800, box->GetChangeRemaining());
  Frames(1);
  Frames(40);
  EXPECT_EQ(1280, box->GetChangeShown());
  Frames(41);
  EXPECT_EQ(0, box->GetChangeRemaining());
  EXPECT_EQ((std::vector<int>{10, 1, 11, 4, 0, 0}), Shown(box));

  EXPECT_EQ(400, box->GetPending());
  // Taking back both gifts (160 + 240) counts from 1400 down to 1000, 5 dollars a frame, with 1200
  // halfway.
  box->DeductDonations(400);
  EXPECT_EQ(0, box->GetPending());
  Frames(1);
  Frames(40);
  EXPECT_EQ(1200, box->GetChangeShown()) << "counting down";
  Frames(50);
  EXPECT_EQ((std::vector<int>{10, 1, 11, 0, 0, 0}), Shown(box));
  Delete(box);
  EXPECT_TRUE(donations.GetViews().empty());
  EXPECT_FALSE(MainCast()->Contains(box->GetEffect()));
  Frames(1);
}

}  // namespace
