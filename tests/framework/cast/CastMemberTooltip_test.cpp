// Tests of the tooltip member: configuration defaults, placement by the pointer offsets, hover fade and hide.
#include "framework/cast/CastMemberTooltip.h"

#include <cstdio>

#include "MemberTestEnv.h"
#include "framework/core/ConfigFile.h"
#include "support/TestEnv.h"
#include "support/TestFonts.h"

namespace {
ConfigFile* TooltipCfg() {
  const std::string path = (TestHome() / "tip.cfg").string();
  FILE* f = std::fopen(path.c_str(), "w");
  const std::string text = "[font]\nfont=" + TestFontPath() +
                           "\nfontsize=12\n[bodytext]\na=First line\nb=Second\n";
  std::fputs(text.c_str(), f);
  std::fclose(f);
  WString name;
  for (char ch : path) name.push_back(static_cast<char16_t>(ch));
  return new ConfigFile(name, false, true);
}
}  // namespace

TEST_F(MemberTest, TooltipDefaultsPlacementAndHoverFade) {
  std::unique_ptr<ConfigFile> cfg(TooltipCfg());
  auto* tip = new CastMemberTooltip(cast.get(), WString(), 100, 200, 1, cfg.get());
  EXPECT_EQ(2, tip->GetTextLinesCount());
  EXPECT_EQ(Color(255, 255, 225, 255), tip->GetColorBackground());
  EXPECT_EQ(Color(0, 0, 128, 255), tip->GetColorFont());
  EXPECT_EQ(2, tip->GetAlignment());
  int l, r, t, b;
  tip->GetMargins(l, r, t, b);
  EXPECT_EQ(5, l);
  EXPECT_EQ(5, r);
  EXPECT_EQ(5, t);
  EXPECT_EQ(5, b);
  EXPECT_EQ(255, tip->GetFadeAlphaMax());
  EXPECT_EQ(250, tip->GetFadeInSpeed());
  EXPECT_EQ(105, tip->GetX());
  EXPECT_EQ(205 - tip->GetBoxH(), tip->GetY());
  EXPECT_EQ(0, tip->GetAlpha());
  EXPECT_TRUE(tip->FadingIn());
  cast->Remove(tip, true);
  delete tip;

  // The text-and-font form sets its margins too.
  auto* plain = new CastMemberTooltip(cast.get(), u"Hi", new Font(TestFontPathW(), 12),
                                      Color(), 0, 100, 1, 0, 0);
  plain->GetMargins(l, r, t, b);
  EXPECT_EQ(5, l);
  EXPECT_EQ(5, b);
  cast->Remove(plain, true);
  delete plain;
}

TEST_F(MemberTest, HoverCreatesTheTooltipAndItHidesOnceFadedOut) {
  auto* owner = new CastMember(cast.get(), 0, 0, 5);
  owner->SetTooltipCfg(TooltipCfg());
  owner->Animate(0);
  owner->OnMouseHover(50, 60);
  auto* tip = dynamic_cast<CastMemberTooltip*>(owner->GetTooltip());
  ASSERT_NE(nullptr, tip);
  EXPECT_EQ(1, tip->GetPriority());
  owner->OnMouseHoverEnded();
  for (uint32_t t = 0; t <= 600 && tip->IsVisible(); t += 10) {
    tip->Animate(t);
    owner->Animate(t);
  }
  EXPECT_FALSE(tip->IsVisible());
  owner->FreeTooltip(true);
  cast->EndAnimationCycle();
}
