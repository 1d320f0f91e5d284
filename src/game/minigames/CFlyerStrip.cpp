// The strips of the unshred-the-flyer game and their groups.
#include "game/minigames/CFlyerStrip.h"

#include <algorithm>

#include "game/minigames/CUnshredFlyerScreen.h"
#include "game/minigames/MiniGameDialogs.h"

// Makes one strip of a shredded flyer and moves runs of such strips as a unit. A strip's index
// fixes its frame and its id, and its clicks go to the owning screen by that id. A group lays its
// strips out side by side by their order in the list, not by index, and MoveStripTo decides for
// each whether it jumps, glides or stays.
CFlyerStrip::CFlyerStrip(CUnshredFlyerScreen* owner, const WString& imageName, int index)
    : CastMemberImage(owner->GetScreenCast(), imageName, 0, 0, 10), owner_(owner) {
  if (index >= 0) SetStripIndex(index);
}

CFlyerStrip::~CFlyerStrip() = default;

bool CFlyerStrip::PreventInput() { return CastMemberImage::PreventInput(); }

bool CFlyerStrip::Clicked(Receiver* receiver, int button) {
  const bool taken = CastMemberImage::Clicked(receiver, button);
  // The owner hears of the click whatever the base returned; that result still goes back to the
  // caller.
  owner_->StripClicked(GetID(), button);
  return taken;
}

void CFlyerStrip::SetStripIndex(int index) {
  index_ = index;
  SetFrame(index, 0);
  SetName(u"FlyerStrip");
  AllowInput(true);
  AllowClicks(true);
  // The id carries the index: strip 3 shows frame 3 and reports clicks as 603.
  SetID(kFirstId + index);
}

// --- the group ---------------------------------------------------------------------------

bool CFlyerStripsGroup::ContainsStrip(int index) const {
  return std::any_of(strips.begin(), strips.end(),
                     [index](CFlyerStrip* s) { return s->GetStripIndex() == index; });
}

bool CFlyerStripsGroup::IsSelected() const {
  // One selected strip is enough to make the whole group count as selected; an empty group never
  // does.
  return std::any_of(strips.begin(), strips.end(), [](CFlyerStrip* s) { return s->IsSelected(); });
}

void CFlyerStripsGroup::SetSelected(bool selected) {
  for (CFlyerStrip* strip : strips) strip->SetSelected(selected);
}

void CFlyerStripsGroup::PlaceAt(int x, int y) { MoveAllTo(x, y, 1); }

void CFlyerStripsGroup::MoveAllTo(int x, int y, int ms) {
  const int w = owner_->GetStripWidth();
  for (size_t k = 0; k < strips.size(); ++k)
    MoveStripTo(strips[k], x + static_cast<int>(k) * w, y, ms);
}

// Once the puzzle is solved every strip gets a MoveTo, even one already in place. Before that, a
// time of 1 ms or less jumps and a longer one glides. A moving strip is tested before its position
// is compared, because one just passing the target would otherwise be taken as arrived and glide
// on.
void CFlyerStripsGroup::MoveStripTo(CFlyerStrip* strip, int x, int y, int ms) {
  // Raised to at least 1 before the cast, as a negative time would turn into a huge unsigned one.
  const uint32_t time = ms > 0 ? static_cast<uint32_t>(ms) : 1;
  if (owner_->IsSolved()) {
    strip->MoveTo(x, y, time, false, 10.0f);
  } else if (strip->IsMoving()) {
    if (ms <= 1) {
      strip->Move(x, y, true);
    } else {
      strip->MoveTo(x, y, time, false, 10.0f);
    }
  } else if (strip->GetX() == x && strip->GetY() == y) {
    // Already there.
  } else if (ms <= 1) {
    strip->Move(x, y, true);
  } else {
    strip->MoveTo(x, y, time, false, 10.0f);
  }
}

void CFlyerStripsGroup::ReleaseStrips() {
  for (CFlyerStrip* strip : strips) ReleaseMember(strip, nullptr);
  strips.clear();
}
