// The pets catalogue.
#include "game/state/CPetsInfo.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/media/ImageResources.h"

// Builds the pet records from a config file and answers lookups by index. Load makes one record
// per section, and the index lookups go through At, which turns an index out of range into null,
// so the text getters give an empty text. The picture getters pass their name through the record's
// LoadPicture, which sets imagesLoaded; ReleasePictures and the record's destructor purge the
// image group only when that flag is set.
CPetInfoRecord::CPetInfoRecord(const WString& petId) : id(petId), imageGroup(u"Pet_" + petId) {
  SetName(u"CPetInfoRecord");
}

CPetInfoRecord::~CPetInfoRecord() {
  if (imagesLoaded) ImageResources::Purge(imageGroup);
}

const WString& CPetInfoRecord::LoadPicture(const WString& picture) {
  // A pet without this picture has an empty name, which is handed back before the cache or the
  // flag is touched.
  if (picture.empty()) return picture;
  ImageResources::LoadKey(imageGroup, picture);
  // Stays set after ReleasePictures, so pictures loaded again later are still purged when the
  // record goes.
  imagesLoaded = true;
  return picture;
}

void CPetInfoRecord::ReleasePictures() {
  if (imagesLoaded) ImageResources::Purge(imageGroup);
}

CPetsInfo::CPetsInfo() { SetName(u"CPetsInfo"); }

CPetsInfo::~CPetsInfo() = default;

void CPetsInfo::Load(const WString& fileName) {
  // Destroys the old records, which purges the groups they loaded; pointers got earlier from
  // GetPetByIndex dangle from here on.
  records_.clear();
  ConfigFile file(fileName);
  int count = file.Value(u"Pets", u"Count", u"0").ToInt();
  // A "Count" of 1500 is cut to 1000; zero or a negative count skips the loop and leaves the
  // catalogue empty.
  if (count > kMaxPets) {
    DebugVar2(LogInfo, u"%s: Count %d is above %d: %d pets are read", fileName, count, kMaxPets,
              kMaxPets);
    count = kMaxPets;
  }
  for (int i = 0; i < count; ++i) {
    const WString section = Format(u"Pet%d", i);
    // The id is needed at construction because the image group is derived there: "rex" gives
    // "Pet_rex".
    auto record = std::make_unique<CPetInfoRecord>(file.Value(section, u"Id", u"unnamed_pet"));
    record->id = file.Value(section, u"Id", u"unnamed_pet").GetText();
    record->name = file.Value(section, u"Name", u"Unnamed").GetText();
    record->fullImage = file.Value(section, u"FullImage", u"").GetText();
    record->normalImage = file.Value(section, u"NormalImage", u"").GetText();
    record->smallImage = file.Value(section, u"SmallImage", u"").GetText();
    record->thumbImage = file.Value(section, u"ThumbImage", u"").GetText();
    record->kind = file.Value(section, u"Kind", u"N/A").GetText();
    record->age = file.Value(section, u"Age", u"N/A").GetText();
    record->description = file.Value(section, u"Description", u"N/A").GetText();
    record->foundIn = file.Value(section, u"FoundIn", u"").GetText();
    record->storyPet = file.Value(section, u"StoryPet", 0).ToInt() != 0;
    records_.push_back(std::move(record));
  }
  loaded_ = true;
}

int CPetsInfo::GetPetIndex(const WString& id) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

CPetInfoRecord* CPetsInfo::At(int index) const {
  // Tested while still signed, before the cast to size_t. GetPetIndex's -1 for an unknown id also
  // ends here, which is how the lookups by id answer null or empty.
  if (index < 0 || index >= GetPetCount()) return nullptr;
  return records_[static_cast<size_t>(index)].get();
}

CPetInfoRecord* CPetsInfo::GetPetByIndex(int index) { return At(index); }

void CPetsInfo::ReleasePictures() {
  for (const auto& record : records_) record->ReleasePictures();
}

WString CPetsInfo::GetPetNameByIndex(int index) const {
  const CPetInfoRecord* record = At(index);
  return record != nullptr ? record->name : WString();
}

WString CPetsInfo::GetPetFullImageByIndex(int index) {
  CPetInfoRecord* record = At(index);
  return record != nullptr ? record->LoadPicture(record->fullImage) : WString();
}

WString CPetsInfo::GetPetNormalImageByIndex(int index) {
  CPetInfoRecord* record = At(index);
  return record != nullptr ? record->LoadPicture(record->normalImage) : WString();
}

WString CPetsInfo::GetPetThumbImageByIndex(int index) {
  CPetInfoRecord* record = At(index);
  return record != nullptr ? record->LoadPicture(record->thumbImage) : WString();
}

WString CPetsInfo::GetPetKindByIndex(int index) const {
  const CPetInfoRecord* record = At(index);
  return record != nullptr ? record->kind : WString();
}

WString CPetsInfo::GetPetAgeByIndex(int index) const {
  const CPetInfoRecord* record = At(index);
  return record != nullptr ? record->age : WString();
}

WString CPetsInfo::GetPetDescriptionByIndex(int index) const {
  const CPetInfoRecord* record = At(index);
  return record != nullptr ? record->description : WString();
}
