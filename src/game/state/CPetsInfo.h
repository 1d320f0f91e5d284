// The catalogue of the story's pets from "cfg/Pets.cfg": names, pictures, kind, age, description and where each is found, each picture decoded when it is asked for.
#ifndef GAME_STATE_CPETSINFO_H
#define GAME_STATE_CPETSINFO_H

#include <memory>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

// One pet of section "Pet%d". Its pictures are image-cache names in the
// section "Pet_" + id of "cfg/images.cfg" (the image group); each is
// loaded when it is asked for (a picture asked for again after its release
// is loaded again), and the group is purged when the record goes. Owned by
// the catalogue; main thread, or the game loading thread that builds the
// catalogue.
class CPetInfoRecord : public Debug {
 public:
  explicit CPetInfoRecord(const WString& id);
  ~CPetInfoRecord() override;

  // Loads the picture of that name from the image group when it is not
  // cached; returns the name.
  const WString& LoadPicture(const WString& picture);
  // Frees the group's pictures that nothing holds (locked sheets stay).
  void ReleasePictures();

  WString id;                       // "Id", "unnamed_pet"
  WString name = u"Unnamed";        // "Name"
  WString fullImage;                // "FullImage": a sheet whose frames are strips, left to right
  WString normalImage;              // "NormalImage"
  WString smallImage;               // "SmallImage"
  WString thumbImage;               // "ThumbImage"
  WString kind = u"N/A";            // "Kind"
  WString age = u"N/A";             // "Age"
  WString description = u"N/A";     // "Description"
  WString imageGroup;               // "Pet_" + id
  WString foundIn;                  // "FoundIn"
  bool storyPet = false;            // "StoryPet", a number: not 0 is true
  bool imagesLoaded = false;        // some picture of the group was loaded
};

// The pets in file order. Lookups by index answer null or an empty text for
// an index out of range; lookups by id take the first record whose id equals
// the text exactly (case-sensitive). Only the picture lookups load pictures,
// each the one picture asked for, so a pet's picture is decoded when it is
// shown. Owned by the game script; loaded on the game loading thread, read
// on the main thread after the loaded flag is set.
class CPetsInfo : public Debug {
 public:
  // The most pets a catalogue takes: a broken "Count" reads no more.
  static constexpr int kMaxPets = 1000;

  CPetsInfo();
  ~CPetsInfo() override;

  // Replaces the records with those of the file: section "Pets", "Count";
  // sections "Pet0" ... A missing file gives an empty catalogue.
  void Load(const WString& fileName);
  bool IsLoaded() const { return loaded_; }

  int GetPetCount() const { return static_cast<int>(records_.size()); }
  // The first index whose id equals id, or -1.
  int GetPetIndex(const WString& id) const;

  CPetInfoRecord* GetPetByIndex(int index);
  WString GetPetNameByIndex(int index) const;
  WString GetPetFullImageByIndex(int index);
  WString GetPetNormalImageByIndex(int index);
  WString GetPetThumbImageByIndex(int index);
  WString GetPetKindByIndex(int index) const;
  WString GetPetAgeByIndex(int index) const;
  WString GetPetDescriptionByIndex(int index) const;

  CPetInfoRecord* GetPetById(const WString& id) { return GetPetByIndex(GetPetIndex(id)); }
  WString GetPetNameById(const WString& id) const { return GetPetNameByIndex(GetPetIndex(id)); }
  WString GetPetFullImageById(const WString& id) { return GetPetFullImageByIndex(GetPetIndex(id)); }
  WString GetPetNormalImageById(const WString& id) {
    return GetPetNormalImageByIndex(GetPetIndex(id));
  }
  WString GetPetThumbImageById(const WString& id) {
    return GetPetThumbImageByIndex(GetPetIndex(id));
  }
  WString GetPetKindById(const WString& id) const { return GetPetKindByIndex(GetPetIndex(id)); }
  WString GetPetAgeById(const WString& id) const { return GetPetAgeByIndex(GetPetIndex(id)); }
  WString GetPetDescriptionById(const WString& id) const {
    return GetPetDescriptionByIndex(GetPetIndex(id));
  }

  // Frees every pet picture that nothing holds; a later lookup loads it
  // again. Main thread.
  void ReleasePictures();

 private:
  // The record at index without loading its pictures; null out of range.
  CPetInfoRecord* At(int index) const;

  std::vector<std::unique_ptr<CPetInfoRecord>> records_;
  bool loaded_ = false;
};

#endif  // GAME_STATE_CPETSINFO_H
