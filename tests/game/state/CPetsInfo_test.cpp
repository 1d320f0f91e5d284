// Tests of the pets catalogue: the records and their defaults, lookups by index and by id, and each picture decoded when it is asked for, freed when nothing holds it and purged with the record.
#include "game/state/CPetsInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "support/ConfigFixture.h"

namespace {

// Drives CPetsInfo against real files: a small bitmap, an image list and a four-pet catalogue, all
// written to the fixture's program folder before each test. The catalogue hands out records, texts
// and picture keys, while the decoded pictures live in the ImageResources cache that the fixture
// owns and the tests reach through its static _self. Asking the catalogue for a picture key also
// puts that picture in the cache, so the tests call a getter and then look in the cache. The cache
// must therefore exist before a picture is asked for and must outlive the catalogue.
class PetsTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // The configs below are written as plain text, so encryption is off before either of them is
    // read.
    ConfigFile::TurnEncryption(false);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    SDL_Surface* s = SDL_CreateRGBSurface(0, 12, 6, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(0, SDL_SaveBMP(s, (program_ / "pet.bmp").string().c_str()));
    SDL_FreeSurface(s);
    // The two groups differ only in the case of one letter, matching the ids "rex" and "Rex", so
    // mixing up case would look for a picture in the wrong group. rex_normal and rex_small have no
    // entry here, so the tests only compare those keys and never ask for the pictures.
    WriteProgramFile("cfg/images.cfg",
                     "[images]\n[Pet_rex]\nrex_full=pet.bmp,3,1\nrex_thumb=pet.bmp\n"
                     "[Pet_Rex]\nbig_full=pet.bmp\n");
    // Pet0 and Pet3 share an id to test which one a lookup finds, and Pet2 has no keys at all so
    // that each of its fields falls back to a default.
    WriteProgramFile("cfg/Pets.cfg",
                     "[Pets]\nCount=4\n"
                     "[Pet0]\nId=rex\nName=Rex\nFullImage=rex_full\nNormalImage=rex_normal\n"
                     "SmallImage=rex_small\nThumbImage=rex_thumb\nKind=Dog\nAge=3\n"
                     "Description=Brown\nFoundIn=Park\nStoryPet=1\n"
                     "[Pet1]\nId=Rex\nName=Big Rex\nFullImage=big_full\n"
                     "[Pet2]\n"
                     "[Pet3]\nId=rex\nName=Second rex\nStoryPet=0\n");
    cache_ = std::make_unique<ImageResources>(u"cfg/images.cfg", u"images", true);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the cache lets go of its pictures while SDL is still running, and
    // the base fixture ends last.
    cache_.reset();
    SDL_VideoWrapper::SDL_Quit();
    ConfigFixture::TearDown();
  }
  // The lookup must not decode anything itself, since the tests rely on it giving null after a
  // release.
  static bool Cached(const char16_t* key) { return ImageResources::_self->GetAsset(key) != nullptr; }
  ScopedFakeTicks clock_;
  std::unique_ptr<ImageResources> cache_;
};

TEST_F(PetsTest, RecordsLookupsAndDefaults) {
  CPetsInfo pets;
  EXPECT_FALSE(pets.IsLoaded());
  pets.Load(u"cfg/Pets.cfg");
  ASSERT_TRUE(pets.IsLoaded());
  ASSERT_EQ(4, pets.GetPetCount());
  const CPetInfoRecord* rex = pets.GetPetByIndex(0);
  ASSERT_NE(nullptr, rex);
  EXPECT_EQ(u"rex_normal", rex->normalImage);
  EXPECT_EQ(u"rex_small", rex->smallImage);
  EXPECT_EQ(u"Park", rex->foundIn);
  // The group is not a key of the file but is built from the id: "Pet_" and "rex" give "Pet_rex",
  // a section of the image list.
  EXPECT_EQ(u"Pet_rex", rex->imageGroup);
  EXPECT_TRUE(rex->storyPet);
  // An empty section: a record of defaults.
  const CPetInfoRecord* blank = pets.GetPetByIndex(2);
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(u"unnamed_pet", blank->id);
  EXPECT_EQ(u"Pet_unnamed_pet", blank->imageGroup);
  EXPECT_EQ(u"Unnamed", blank->name);
  EXPECT_EQ(u"N/A", blank->kind);
  EXPECT_EQ(u"N/A", blank->age);
  EXPECT_EQ(u"N/A", blank->description);
  EXPECT_EQ(u"", blank->fullImage);
  EXPECT_FALSE(blank->storyPet);

  struct Row {
    const char16_t* id;
    int index;
    const char16_t* name;
  };
  const Row rows[] = {
      {u"rex", 0, u"Rex"},      // the first of two records with that id
      {u"Rex", 1, u"Big Rex"},  // ids are compared exactly
      {u"REX", -1, u""},
      {u"", -1, u""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.index, pets.GetPetIndex(r.id)) << wstr::ToUtf8(r.id);
    EXPECT_EQ(r.name, pets.GetPetNameById(r.id)) << wstr::ToUtf8(r.id);
  }
  EXPECT_EQ(u"Dog", pets.GetPetKindById(u"rex"));
  EXPECT_EQ(u"3", pets.GetPetAgeById(u"rex"));
  EXPECT_EQ(u"Brown", pets.GetPetDescriptionById(u"rex"));
  EXPECT_EQ(u"rex_full", pets.GetPetFullImageById(u"rex"));
  EXPECT_EQ(u"rex_normal", pets.GetPetNormalImageById(u"rex"));
  EXPECT_EQ(u"rex_thumb", pets.GetPetThumbImageById(u"rex"));
  EXPECT_EQ(nullptr, pets.GetPetById(u"REX"));
  EXPECT_EQ(u"", pets.GetPetThumbImageById(u"nobody"));
  // The nearest indexes outside the valid range 0 to 3. The record getter answers null and the
  // text getters an empty string.
  for (int index : {-1, 4}) {
    EXPECT_EQ(nullptr, pets.GetPetByIndex(index)) << index;
    EXPECT_EQ(u"", pets.GetPetNameByIndex(index)) << index;
    EXPECT_EQ(u"", pets.GetPetFullImageByIndex(index)) << index;
    EXPECT_EQ(u"", pets.GetPetKindByIndex(index)) << index;
  }

  // A broken count reads at most the catalogue's limit of pets.
  WriteProgramFile("cfg/many.cfg", "[Pets]\nCount=2000000000\n[Pet0]\nId=first\n");
  // The records fetched above are not used past this point, because loading replaces them.
  pets.Load(u"cfg/many.cfg");
  // Only [Pet0] exists in this file, so the sections that are missing still count as records up to
  // the limit.
  EXPECT_EQ(CPetsInfo::kMaxPets, pets.GetPetCount());
  EXPECT_EQ(0, pets.GetPetIndex(u"first"));

  // Loading again replaces the records; a missing file leaves none.
  pets.Load(u"cfg/none.cfg");
  EXPECT_EQ(0, pets.GetPetCount());
  EXPECT_EQ(nullptr, pets.GetPetById(u"rex"));
  EXPECT_EQ(u"", pets.GetPetNameByIndex(0));
}

TEST_F(PetsTest, EachPictureIsDecodedWhenAskedForAndFreedOnceNothingHoldsIt) {
  // Held by pointer so that the test can end the catalogue while the cache is still there to be
  // examined.
  auto pets = std::make_unique<CPetsInfo>();
  pets->Load(u"cfg/Pets.cfg");
  // The texts and the records never load pictures.
  pets->GetPetNameById(u"rex");
  pets->GetPetKindById(u"rex");
  pets->GetPetAgeById(u"rex");
  pets->GetPetDescriptionById(u"rex");
  ASSERT_NE(nullptr, pets->GetPetById(u"Rex"));
  ASSERT_NE(nullptr, pets->GetPetByIndex(0));
  EXPECT_EQ(0, ImageResources::_self->CachedCount()) << "nothing is decoded before it is shown";

  struct Row {
    const char* name;
    std::function<WString(CPetsInfo&)> ask;
    const char16_t* picture;
  };
  // Each getter returns the picture's key and decodes the picture as a side effect. The last row
  // reaches the second record, whose picture is in the other group.
  const Row rows[] = {
      {"full", [](CPetsInfo& p) { return p.GetPetFullImageByIndex(0); }, u"rex_full"},
      {"thumb", [](CPetsInfo& p) { return p.GetPetThumbImageById(u"rex"); }, u"rex_thumb"},
      {"full of another pet", [](CPetsInfo& p) { return p.GetPetFullImageById(u"Rex"); },
       u"big_full"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.picture, r.ask(*pets)) << r.name;
    EXPECT_TRUE(Cached(r.picture)) << r.name << ": decoded when asked for";
    // A count of one also shows that the previous row's release emptied the cache, and that
    // rex_full does not bring in rex_thumb from the same group.
    EXPECT_EQ(1, ImageResources::_self->CachedCount()) << r.name << ": that picture alone";
    ASSERT_NE(nullptr, ImageResources::Get(r.picture)) << r.name;
    // Released while nothing holds it, decoded again when asked for again.
    pets->ReleasePictures();
    EXPECT_FALSE(Cached(r.picture)) << r.name;
    // Called for its side effect alone; the returned key was checked above.
    r.ask(*pets);
    EXPECT_TRUE(Cached(r.picture)) << r.name << ": asked for again, decoded again";
    pets->ReleasePictures();
  }
  // The three frames come from "pet.bmp,3,1" in the image list. This call also leaves rex_full
  // decoded and unlocked, which the release below needs as its contrast to the locked rex_thumb.
  EXPECT_EQ(3, ImageResources::Get(pets->GetPetFullImageById(u"rex"))->GetNumFrames())
      << "the full image's strips";
  // A picture a member holds (locked) stays through a release.
  pets->GetPetThumbImageById(u"rex");
  ImageResources::Lock(u"rex_thumb");
  pets->ReleasePictures();
  EXPECT_TRUE(Cached(u"rex_thumb")) << "held";
  EXPECT_FALSE(Cached(u"rex_full")) << "not held";
  // The lock is given back before the catalogue ends, as the last check expects rex_thumb to be
  // gone too.
  ImageResources::Unlock(u"rex_thumb");
  // The catalogue's end purges the pictures its records loaded.
  pets->GetPetFullImageById(u"Rex");
  pets.reset();
  EXPECT_FALSE(Cached(u"big_full"));
  EXPECT_FALSE(Cached(u"rex_thumb"));
}

}  // namespace
