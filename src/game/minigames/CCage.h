// One cage of the match-the-flyer grid: the cage, its front and the caged pet.
#ifndef GAME_MINIGAMES_CCAGE_H
#define GAME_MINIGAMES_CCAGE_H

#include "framework/cast/CastMemberImage.h"
#include "framework/cast/StateNames.h"

class CMatchFlyerScreen;

// The states of the cage front's animation ("cfg/animations/FlyerMatch/cage.cfg").
enum CageState {
  CageStateOpen = 0,        // the bars open on a pick
  CageStateClose = 2,       // the bars close again over a wrong pick
  CageStateOpenAtOnce = 4,  // the bars gone at once (a cage opened in an earlier visit)
  CageStateMatched = 10,    // the cage of a right pick
};
inline constexpr statenames::Entry kCageStateNames[] = {{CageStateOpen, "Open"},
                                                        {CageStateClose, "Close"},
                                                        {CageStateOpenAtOnce, "OpenAtOnce"},
                                                        {CageStateMatched, "Matched"}};

// The states of the caged animal's animation ("cfg/animations/FlyerMatch/animal.cfg").
enum CageAnimalState {
  AnimalStateComeOut = 0,   // the pet comes out of an opened cage; the screen hears its end
  AnimalStateMatched = 10,  // the pet of a right pick
};
inline constexpr statenames::Entry kCageAnimalStateNames[] = {{AnimalStateComeOut, "ComeOut"},
                                                              {AnimalStateMatched, "Matched"}};

// The cage "img_cage" in the owner's own cast with two parts in its group:
// the front (frame 1 of the same sheet: the bars) and the pet's picture,
// named "animal", drawn between the cage's inside and the bars, so that the
// player sees which pet each closed cage holds. The cage is a button (id
// and listener set by the screen).
//
// Ownership: the owner's cast owns the cage and its parts; the cage only
// points at its parts. The owner is borrowed and outlives the cage. Main
// thread only.
class CCage : public CastMemberImage {
 public:
  CCage(CMatchFlyerScreen* owner, const FrPoint& position, const WString& petId);
  ~CCage() override;

  using CastMemberImage::Show;
  // The cage, the front and the animal.
  void Show() override;
  void Hide() override;
  // The cage takes priority 8 whatever the value; the parts the cage's.
  void SetPriority(int value, bool force) override;
  using CastMemberImage::SetPriority;

  // Open; immediate: the front's CageStateOpenAtOnce and the animal shown
  // at full size; otherwise the front's opening and the animal's coming
  // out, whose end the screen hears.
  void Open(bool immediate);
  void PlayMatched();
  // Closed, the animal back at its size behind the bars; unless immediate
  // the front closes.
  void Close(bool immediate);
  void ReleaseParts();
  void Release();

  bool IsOpen() const { return open_; }
  const WString& GetPetId() const { return petId_; }
  CastMemberImage* GetFront() const { return front_; }
  CastMemberImage* GetAnimal() const { return animal_; }

 private:
  bool open_ = false;
  WString petId_;
  CMatchFlyerScreen* owner_;
  CastMemberImage* front_ = nullptr;
  CastMemberImage* animal_ = nullptr;
};

#endif  // GAME_MINIGAMES_CCAGE_H
