// The heads-up widgets' glyph rows, texts, change animation step and effect pictures.
#include "game/screens/HudGlyphRow.h"

#include <cstdio>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/core/StringUtils.h"

namespace hud {

// Shows short texts such as clock times and money as rows of glyph images, one cast member for
// each character. The text functions build the string (125000 ms gives 02:05), the frame functions
// map its characters to picture frames, and Layout fits the row to the text and centres it.
// ChangeStep moves a shown value towards its target, and StartEffect plays a picture at a point.
WString TimerText(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", ms / 60000, ms / 1000 % 60);
  WString out;
  for (const char* c = text; *c != '\0'; ++c) out += static_cast<char16_t>(*c);
  return out;
}

// Built in place: GCC 12 takes u"$" + text for an overlapping copy (-Wrestrict).
WString DonationText(int dollars) {
  WString text(1, u'$');
  text += StringUtils::FormatNum(dollars);
  return text;
}

int TimerFrame(char16_t c) {
  if (c == u':') return 10;
  if (c >= u'0' && c <= u'9') return c - u'0';
  return 0;
}

int DonationFrame(char16_t c) {
  if (c == u'$') return 10;
  if (c >= u'0' && c <= u'9') return c - u'0';
  // Other characters get a frame of their own here, where TimerFrame falls back to the digit 0.
  return 11;
}

// Compares what TimerText would print: 60000 and 60999 both read 01:00, while 59999 reads 00:59.
bool ShownTimeDiffers(int ms, int otherMs) {
  return ms / 60000 != otherMs / 60000 || ms / 1000 % 60 != otherMs / 1000 % 60;
}

// Covers the share of the way that matches the time used up, which keeps the pace even. From 100
// to 200 with 400 falling to 300 gives 125; then 300 falling to 200 gives 150.
int ChangeStep(int shown, int target, int remaining, int nowRemaining) {
  if (remaining <= 0) return target;
  const double step = (static_cast<double>(target) - shown) * (remaining - nowRemaining) / remaining;
  const double next = shown + step;
  // Converting a double outside the int range is undefined, so both ends are cut off first.
  if (next >= 2147483647.0) return 2147483647;
  if (next <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(next);
}

void RemoveForGood(CastMember* owner, CastMember* member) {
  if (member == nullptr) return;
  if (owner != nullptr) owner->RemoveFromGroup(member);
  // Set before the member leaves the cast, as leaving is what triggers the deletion. The pointer
  // must not be used afterwards.
  member->DeleteOnRemovedFromCast(true);
  member->SetCast(nullptr);
}

CastMemberImage* StartEffect(Cast* cast, const WString& key, ConfigFile* animation, int x, int y) {
  if (cast == nullptr) return nullptr;
  auto* effect = new CastMemberImage(cast, key, 0, 0, 2);
  effect->CenterAt(x, y, true);
  effect->ContinueAnimation(animation, nullptr, 0, 1);
  return effect;
}

}  // namespace hud

void HudGlyphRow::Layout(Cast* cast, const WString& key, const WString& text, FrameOf frameOf,
                         int x, int y, bool visible, CastMember* group) {
  const size_t n = text.size();
  // Glyphs that stay are reused with the picture they were made with; the key matters only for new
  // ones.
  while (glyphs_.size() > n) {
    hud::RemoveForGood(group, glyphs_.back());
    glyphs_.pop_back();
  }
  while (glyphs_.size() < n && cast != nullptr) {
    auto* glyph = new CastMemberImage(cast, key, 0, 0, 10);
    if (group != nullptr) group->AddToGroup(glyph);
    glyphs_.push_back(glyph);
  }
  // Counts the glyphs, not the characters, as without a cast the row may be shorter than the text.
  const int count = static_cast<int>(glyphs_.size());
  for (int i = 0; i < count; ++i) {
    CastMemberImage* glyph = glyphs_[static_cast<size_t>(i)];
    glyph->SetFrame(frameOf(text[static_cast<size_t>(i)]), 0);
    const int w = glyph->GetW(), h = glyph->GetH();
    // Five glyphs 20 wide around x 100 start at 50, 70, 90, 110 and 130. Each uses its own width,
    // so even spacing needs frames of equal width.
    glyph->Move(x + w * i - (w * count) / 2, y - h / 2, true);
    glyph->Show(visible);
  }
}

void HudGlyphRow::Clear(CastMember* group) {
  for (CastMemberImage* glyph : glyphs_) hud::RemoveForGood(group, glyph);
  glyphs_.clear();
}
