// Tests of the image cache on a small image list made by the test.
#include "framework/media/ImageResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "framework/core/ConfigFile.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/ImageResource.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Gives each test one 8 x 4 bitmap, an image list whose entries name it, and a cache built over
// that list. The tests change the cache through the static ImageResources calls and inspect the
// result through cache_. Get(u"gone") and its like search [images]; the other sections come in
// only when a test loads them.
class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    // The list is written as plain text, so this has to be set before the cache reads it.
    ConfigFile::TurnEncryption(false);
    dir_ = TestHome() / "cache";
    fs::create_directories(dir_);
    std::string pic = (dir_ / "pic.bmp").string();
    // The alpha mask is 0, so SDL_SaveBMP writes a 24-bit file, which FlagWordsAndColumns relies
    // on when it expects 4 bytes per pixel after loading.
    SDL_Surface* s = SDL_CreateRGBSurface(0, 8, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, 0x336699);
    ASSERT_EQ(SDL_SaveBMP(s, pic.c_str()), 0);
    SDL_FreeSurface(s);
    std::ofstream cfg(dir_ / "images.cfg");
    // A value is a path, then columns and rows, then flag words. The picture is 8 x 4, so g1 with
    // 2,1 has frames of 4 x 4 and g4 with 4,2 has frames of 2 x 2.
    cfg << "[images]\n"
        << "logo=" << pic << "\n"
        << "gone=DoesNotExist\n"
        << "[game]\n"
        << "g1=" << pic << ",2,1\n"
        << "g2=" << pic << "\n"
        << "g3=" << pic << ",1,1,opaque,rle\n"
        << "g4=" << pic << ",4,2\n"
        << "[other]\n"
        << "elsewhere=" << pic << "\n"
        << "[flags]\n"
        << "wordcols=" << pic << ",perpixel\n"
        << "perpix=" << pic << ",1,1,perpixel\n"
        << "[blank]\n"
        << "=" << pic << ",2,2\n"
        << "other=" << pic << "\n";
    // Closing flushes the text to disk before the cache opens the file.
    cfg.close();
    cache_ = std::make_unique<ImageResources>(wstr::FromUtf8((dir_ / "images.cfg").string()),
                                              u"images", true);
  }
  void TearDown() override {
    // Ends the cache while SDL is still up; left to the fixture's destructor, it would outlive
    // SDL_Quit.
    cache_.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  fs::path dir_;
  std::unique_ptr<ImageResources> cache_;
  ScopedFakeTicks clock_;  // the 1 ms yields advance a fake clock
};

}  // namespace

TEST_F(ImageCacheTest, LoadBySectionThenKeepOnlyOneKey) {
  ImageResources::Load(u"game");
  // Only the four [game] keys: building the cache has not loaded [images] by itself.
  EXPECT_EQ(cache_->CachedCount(), 4);
  ImageResource* g1 = ImageResources::Get(u"g1");
  ASSERT_NE(g1, nullptr);
  EXPECT_EQ(g1->GetNumFrames(), 2);
  EXPECT_EQ(g1->GetMyW(), 4);
  ImageResource* g3 = ImageResources::Get(u"g3");
  ASSERT_NE(g3, nullptr);
  EXPECT_FALSE(g3->HasTransparency()) << "opaque";
  EXPECT_TRUE(g3->GetRLEWanted()) << "rle";

  // The lock alone spares g4 from the purge inside LoadOne; g1 and g3, at count 0, are dropped.
  ImageResources::Lock(u"g4");
  ImageResource* kept = ImageResources::LoadOne(u"game", u"g2");
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(cache_->GetAsset(u"g2"), nullptr);
  EXPECT_NE(cache_->GetAsset(u"g4"), nullptr) << "a locked key stays";
  EXPECT_EQ(cache_->GetAsset(u"g1"), nullptr);
  EXPECT_EQ(cache_->GetAsset(u"g3"), nullptr);
  // LoadOne keeps its key without leaving a lock on it, so a caller who needs g2 to survive a
  // later Purge must lock it.
  EXPECT_EQ(ImageResources::ReferenceCount(u"g2"), 0);
  EXPECT_EQ(ImageResources::ReferenceCount(u"g4"), 1);
}

// The cached keys, whichever list loaded them: a second list's keys (as the
// pets catalogue loads its pictures) are listed too and stay through a purge
// of the image list's section.
TEST_F(ImageCacheTest, CachedKeysListEveryKeyWhicheverListLoadedIt) {
  EXPECT_TRUE(cache_->CachedKeys().empty());
  ImageResources::Load(u"game");
  {
    // The inner block closes the stream, so the text is on disk before ConfigFile reads it.
    std::ofstream cfg(dir_ / "pets.cfg");
    cfg << "[pets]\npet1=" << (dir_ / "pic.bmp").string() << "\n";
  }
  ConfigFile pets(wstr::FromUtf8((dir_ / "pets.cfg").string()));
  cache_->LoadAssets(&pets, u"pets");
  // Comparing vectors checks the order of the keys as well as their presence.
  EXPECT_EQ((std::vector<WString>{u"g1", u"g2", u"g3", u"g4", u"pet1"}), cache_->CachedKeys());
  ImageResources::Purge(u"game");
  EXPECT_EQ((std::vector<WString>{u"pet1"}), cache_->CachedKeys());
  ASSERT_NE(nullptr, cache_->GetAsset(u"pet1"));
  EXPECT_NE(nullptr, cache_->GetAsset(u"pet1")->data);
}

TEST_F(ImageCacheTest, LoadOneNeverHandsBackWhatItsPurgeFreed) {
  // The empty key is a key like any other here; the purge inside LoadOne
  // must not free the sheet it is about to return.
  ImageResources::Load(u"blank");
  ImageResource* kept = ImageResources::LoadOne(u"blank", WString());
  ASSERT_NE(kept, nullptr);
  // GetNumFrames counts the frames across one row: a 2,2 grid gives 2, not 4, each 8 / 2 = 4 wide.
  EXPECT_EQ(kept->GetNumFrames(), 2) << "the sheet is still alive";
  EXPECT_EQ(kept->GetMyW(), 4);
  ASSERT_NE(cache_->GetAsset(WString()), nullptr);
  // The same pointer shows that the sheet was kept, not freed and loaded again.
  EXPECT_EQ(cache_->GetAsset(WString())->data, kept);
  EXPECT_EQ(cache_->GetAsset(u"other"), nullptr) << "the rest of the section was purged";
  EXPECT_EQ(cache_->GetAsset(WString())->lockCount, 0);
}

TEST_F(ImageCacheTest, KeysWithoutASheetAreCachedEmpty) {
  EXPECT_EQ(ImageResources::Get(u"gone"), nullptr);
  // Get returns the sheet and GetAsset the cache entry, so a null from Get does not mean that the
  // key is uncached.
  EXPECT_NE(cache_->GetAsset(u"gone"), nullptr) << "DoesNotExist is cached with no sheet";
  // Only in another section: looked up in "images", not found there.
  EXPECT_EQ(ImageResources::Get(u"elsewhere"), nullptr);
  Asset* holder = cache_->GetAsset(u"elsewhere");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->data, nullptr);
  // Nothing has loaded [images] here, so Get itself loads the sheet on first use and returns the
  // same one afterwards.
  ASSERT_NE(ImageResources::Get(u"logo"), nullptr);
  EXPECT_EQ(ImageResources::Get(u"logo"), ImageResources::Get(u"logo"));
}

TEST_F(ImageCacheTest, FlagWordsAndColumns) {
  ImageResources::Load(u"flags");
  ImageResource* words = ImageResources::Get(u"wordcols");
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->GetNumFrames(), 0);
  EXPECT_FALSE(words->HoldsSurface()) << "a word in the columns field counts as 0 columns";
  ImageResource* perpix = ImageResources::Get(u"perpix");
  ASSERT_NE(perpix, nullptr);
  EXPECT_TRUE(perpix->HoldsSurface());
  EXPECT_TRUE(perpix->IsPerPixelFormat());
  EXPECT_FALSE(perpix->HasTransparency());
  EXPECT_EQ(perpix->GetSurface()->format->BytesPerPixel, 4) << "24-bit file widened";
}

TEST_F(ImageCacheTest, LockCountsNeverGoBelowZero) {
  ImageResources::Load(u"game");
  ImageResources::Unlock(u"g1");
  EXPECT_EQ(ImageResources::ReferenceCount(u"g1"), 0);
  // An extra unlock by one user cannot free a sheet another still shows.
  ImageResources::Lock(u"g2");
  // The count of g1 stays at 0 here, so the Lock that follows makes it 1 and the Purge spares it.
  // Had it dropped to -1, that Lock would only bring it back to 0 and the sheet would be freed.
  ImageResources::Unlock(u"g1");
  ImageResources::Lock(u"g1");
  ImageResources::Purge(u"game");
  EXPECT_NE(cache_->GetAsset(u"g1"), nullptr);
  EXPECT_NE(cache_->GetAsset(u"g2"), nullptr);
  EXPECT_EQ(cache_->GetAsset(u"g3"), nullptr);
  ImageResources::Unlock(u"g1");
  ImageResources::Unlock(u"g1");
  ImageResources::Unlock(u"g2");
  ImageResources::Purge(u"game");
  EXPECT_EQ(cache_->CachedCount(), 0);
  ImageResources::Lock(u"never-loaded");  // only logged
  EXPECT_EQ(ImageResources::ReferenceCount(u"never-loaded"), 0);
}

namespace {
// Written by the loading thread and read by the main thread's loop, hence atomic.
std::atomic<bool> g_done{false};
int LoadGame(void*) {
  for (int i = 0; i < 20; ++i) {
    ImageResources::Load(u"game");
    // Each round ends with a purge, so no [game] key is left cached when the thread finishes.
    ImageResources::Purge(u"game");
  }
  g_done = true;
  return 0;
}
}  // namespace

TEST_F(ImageCacheTest, LoadingThreadAndMainThreadLookupsShareTheMap) {
  // The flag is global and keeps its value between runs, so it is cleared before the thread
  // starts.
  g_done = false;
  SDL_Thread* t = SDL_CreateThread(LoadGame, nullptr);
  ASSERT_NE(t, nullptr);
  int lookups = 0;
  while (!g_done) {
    // The results are ignored because g1 and g2 come and go meanwhile; logo belongs to [images],
    // which the purges of [game] leave alone.
    ImageResources::Get(u"logo");
    cache_->GetAsset(u"g1");
    ImageResources::ReferenceCount(u"g2");
    ++lookups;
  }
  SDL_WaitThread(t, nullptr);
  EXPECT_GT(lookups, 0);
  EXPECT_NE(cache_->GetAsset(u"logo"), nullptr);
  // GetAsset only looks up, so the main thread's calls cannot have brought g1 back after the last
  // purge.
  EXPECT_EQ(cache_->GetAsset(u"g1"), nullptr);
}

// A declared picture that cannot be loaded is cached as the missing-file
// picture in each of its declared frames, so a button made of it is seen
// and takes clicks; a declared picture that loads is itself.
TEST_F(ImageCacheTest, ADeclaredPictureThatCannotBeLoadedShowsTheMissingFilePictureInEachFrame) {
  imagehooks::SetMissingFilePicture(wstr::FromUtf8((dir_ / "pic.bmp").string()));
  // The temporary stream closes at the end of this statement, before the second cache reads the
  // file. Nothing creates none.png.
  std::ofstream(dir_ / "more.cfg") << "[images]\n"
                                   << "strip=" << (dir_ / "none.png").string() << ",4,1,perpixel\n"
                                   << "grid=" << (dir_ / "none.png").string() << ",2,3\n"
                                   << "there=" << (dir_ / "pic.bmp").string() << ",2,1\n";
  // The static Get calls below find this cache's keys although cache_ still exists.
  ImageResources more(wstr::FromUtf8((dir_ / "more.cfg").string()), u"images", true);
  struct {
    const char16_t* key;
    int columns, rows, frameW, frameH;
  } cases[] = {{u"strip", 4, 1, 8, 4}, {u"grid", 2, 3, 8, 4}, {u"there", 2, 1, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.key));
    ImageResource* sheet = ImageResources::Get(c.key);
    ASSERT_NE(nullptr, sheet);
    ASSERT_NE(nullptr, sheet->GetSurface());
    EXPECT_EQ(c.columns, sheet->GetNumFrames());
    EXPECT_EQ(c.rows, sheet->GetNumRows());
    EXPECT_EQ(c.frameW, sheet->GetMyW());
    EXPECT_EQ(c.frameH, sheet->GetMyH());
    // The last frame shows the picture's colour, opaque.
    const Color last = sheet->GetPixel(sheet->GetW() - 1, sheet->GetH() - 1);
    EXPECT_EQ(0x336699u, (Uint32(last.GetR()) << 16) | (last.GetG() << 8) | last.GetB());
    EXPECT_EQ(255, last.GetA());
  }
  // The setting lies outside the fixture, so it is cleared here to keep it from reaching later
  // tests.
  imagehooks::SetMissingFilePicture(u"");
}
