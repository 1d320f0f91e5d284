// The strips of the unshred-the-flyer game: one vertical strip of the pet's flyer, and a group of strips that lie next to each other in the row.
#ifndef GAME_MINIGAMES_CFLYERSTRIP_H
#define GAME_MINIGAMES_CFLYERSTRIP_H

#include <vector>

#include "framework/cast/CastMemberImage.h"

class CUnshredFlyerScreen;

// Frame `index` of the flyer's strip sheet in the owner's own cast, a
// clickable member with id kFirstId + index that tells the owner of its clicks.
// It takes no click while hidden or gliding. The owner's cast owns the
// strip; the owner is borrowed and outlives it. Main thread only.
class CFlyerStrip : public CastMemberImage {
 public:
  // The id of strip 0; strip i has kFirstId + i.
  static constexpr int kFirstId = 600;

  // index -1 leaves the strip without a place (SetStripIndex gives it one).
  CFlyerStrip(CUnshredFlyerScreen* owner, const WString& imageName, int index);
  ~CFlyerStrip() override;

  bool PreventInput() override;
  // The base's handling, then CUnshredFlyerScreen::StripClicked.
  bool Clicked(Receiver* receiver, int button) override;

  void SetStripIndex(int index);
  int GetStripIndex() const { return index_; }
  void SetSelected(bool selected) { selected_ = selected; }
  bool IsSelected() const { return selected_; }

 private:
  CUnshredFlyerScreen* owner_;
  int index_ = -1;
  bool selected_ = false;
};

// A run of strips, left to right, that move as one. The group does not own
// its strips (their cast does) nor its owner. Main thread only.
class CFlyerStripsGroup {
 public:
  explicit CFlyerStripsGroup(CUnshredFlyerScreen* owner) : owner_(owner) {}
  virtual ~CFlyerStripsGroup() = default;

  bool ContainsStrip(int index) const;
  bool IsSelected() const;
  void SetSelected(bool selected);
  // Strip k at (x + k * strip width, y), at once.
  void PlaceAt(int x, int y);
  // Strip k to (x + k * strip width, y) over ms.
  void MoveAllTo(int x, int y, int ms);
  // See the source for when a strip jumps, glides or stays.
  void MoveStripTo(CFlyerStrip* strip, int x, int y, int ms);
  // Every strip leaves its cast (deleted at the end of the frame); the list empties.
  void ReleaseStrips();

  std::vector<CFlyerStrip*> strips;

 private:
  CUnshredFlyerScreen* owner_;
};

#endif  // GAME_MINIGAMES_CFLYERSTRIP_H
