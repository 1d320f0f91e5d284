// One missing-pet flyer of the match-the-flyer game: the card with the pet's picture, name, kind and age, and description.
#ifndef GAME_MINIGAMES_CFLYER_H
#define GAME_MINIGAMES_CFLYER_H

#include "framework/cast/CastMemberImage.h"
#include "framework/cast/StateNames.h"

class CMatchFlyerScreen;

// The states of the flyer's animation ("cfg/animations/FlyerMatch/flyer.cfg").
enum FlyerState {
  FlyerStateOpen = 0,   // the details come up (at its cue point FlyerCueShowDetails)
  FlyerStateClose = 3,  // the details go (at its cue point FlyerCueHideDetails)
  FlyerStateLeave = 6,  // a matched flyer leaves the board; its end lets the flyer go
};
inline constexpr statenames::Entry kFlyerStateNames[] = {
    {FlyerStateOpen, "Open"}, {FlyerStateClose, "Close"}, {FlyerStateLeave, "Leave"}};

// The cue points of the flyer's animation.
enum FlyerCuePoint { FlyerCueShowDetails = 1, FlyerCueHideDetails = 2 };

// The card "img_flyer" in the owner's own cast with four parts in its
// group: the pet's picture and three text lines. The parts show only while
// the details are shown (the flyer lies on the open stack); they follow the
// flyer's moves, scale and priority.
//
// Ownership: the owner's cast owns the flyer and its parts; the flyer only
// points at its parts (ReleaseParts lets go of them). The owner is
// borrowed and outlives the flyer. Main thread only.
class CFlyer : public CastMemberImage {
 public:
  CFlyer(CMatchFlyerScreen* owner, const WString& petId);
  ~CFlyer() override;

  using CastMemberImage::Show;
  // The card; its parts only while the details are shown.
  void Show() override;
  void Hide() override;
  // The card takes both; each part the value without force.
  void SetPriority(int value, bool force) override;
  using CastMemberImage::SetPriority;
  void OnMove(int x, int y, bool ended) override;
  void OnScale() override;
  // The base's report first; then the cue points show or hide the parts.
  void CuePoint(int n) override;

  // Details shown; immediate: shown at once (when visible), else the flyer
  // animation's FlyerStateOpen, whose cue point shows the parts.
  void OpenDetails(bool immediate);
  // Details hidden; immediate: hidden at once (when visible), else the
  // flyer animation's FlyerStateClose.
  void CloseDetails(bool immediate);
  // Each part leaves its cast (deleted at the end of the frame) and is forgotten.
  void ReleaseParts();
  // The parts, then the card, leave their cast to be deleted at the end of the frame.
  void Release();

  bool DetailsShown() const { return detailsShown_; }
  const WString& GetPetId() const { return petId_; }
  CastMember* GetPicture() const { return picture_; }
  CastMember* GetNameText() const { return name_; }
  CastMember* GetKindText() const { return kind_; }
  CastMember* GetDescriptionText() const { return description_; }

 private:
  void PlaceParts();
  void ShowParts(bool on);

  bool detailsShown_ = false;
  WString petId_;
  CMatchFlyerScreen* owner_;
  CastMember* picture_ = nullptr;
  CastMember* name_ = nullptr;
  CastMember* kind_ = nullptr;
  CastMember* description_ = nullptr;
};

#endif  // GAME_MINIGAMES_CFLYER_H
