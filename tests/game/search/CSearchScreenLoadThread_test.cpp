// Tests of the scenery loading worker: the request types, the wait for the start, the picture's format and its single hand-over.
#include "game/search/CSearchScreenLoadThread.h"

#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/search/SearchScreenTestScene.h"

namespace {

class LoadThreadTest : public SearchScreenTest {
 protected:
  std::unique_ptr<CSearchScreenLoadThread> Run(int type, const WString& path,
                                               const WString& element, bool startAtOnce = true) {
    CSearchScreenLoadThread::TLoadDesc desc;
    desc.type = type;
    desc.path = path;
    desc.elementName = element;
    return std::make_unique<CSearchScreenLoadThread>(fw.get(), nullptr, desc, startAtOnce);
  }
};

TEST_F(LoadThreadTest, RequestTypes) {
  WriteJp2("images/p.jp2", 6, 5, 10, 20, 30, 128);
  struct Case {
    int type;
    int result;
    int state;
    bool picture;
  } cases[] = {{1, 1, 2, false}, {2, 1, 2, false}, {3, 1, 2, true}, {4, 0, 0, false},
               {0, 0, 0, false}};
  for (const Case& c : cases) {
    auto t = Run(c.type, u"j2k://images/p.jp2", u"element_3");
    ASSERT_TRUE(t->WaitFinished(10000));
    EXPECT_EQ(c.result, t->GetReturnValue()) << "type " << c.type;
    EXPECT_EQ(c.state, t->GetState()) << "type " << c.type;
    std::unique_ptr<Image> image(t->TakeImage());
    EXPECT_EQ(c.picture, image != nullptr) << "type " << c.type;
    EXPECT_EQ(nullptr, t->TakeImage()) << "handed over once";
    if (!image) continue;
    EXPECT_EQ(6, image->GetW());
    EXPECT_EQ(5, image->GetH());
  }
}

TEST_F(LoadThreadTest, OtherElementsKeepTheirAlphaAndTheBackgroundTakesTheScreenFormat) {
  WriteJp2("images/p.jp2", 6, 5, 200, 100, 50, 128);
  auto other = Run(3, u"j2k://images/p.jp2", u"element_1");
  auto back = Run(3, u"j2k://images/p.jp2", u"element_0");
  ASSERT_TRUE(other->WaitFinished(10000) && back->WaitFinished(10000));
  std::unique_ptr<Image> a(other->TakeImage()), b(back->TakeImage());
  ASSERT_TRUE(a && b);
  SDL_Surface* s = a->GetCanvas()->GetSurface();
  ASSERT_NE(nullptr, s);
  Color px = Canvas::GetPixel(s, 2, 2);
  EXPECT_EQ(128, px.GetA()) << "element_1 keeps the file's alpha";
  EXPECT_EQ(200, px.GetR());
  SDL_Surface* bs = b->GetCanvas()->GetSurface();
  ASSERT_NE(nullptr, bs);
  EXPECT_EQ(0u, bs->format->Amask) << "element_0 is converted to the screen's format";
}

TEST_F(LoadThreadTest, AMissingPictureStillCompletes) {
  auto t = Run(3, u"j2k://images/none.jp2", u"element_2");
  ASSERT_TRUE(t->WaitFinished(10000));
  EXPECT_EQ(CSearchScreenLoadThread::kDone, t->GetState());
  std::unique_ptr<Image> image(t->TakeImage());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(nullptr, image->GetCanvas()->GetSurface()) << "an empty picture";
}

TEST_F(LoadThreadTest, WaitsForItsStartAndEndsWhenDeletedUnstarted) {
  WriteJp2("images/p.jp2", 4, 4, 1, 2, 3);
  auto t = Run(3, u"j2k://images/p.jp2", u"element_1", false);
  EXPECT_FALSE(t->WasStarted());
  EXPECT_EQ(CSearchScreenLoadThread::kNotRun, t->GetState());
  t->StartLoading();
  EXPECT_TRUE(t->WasStarted());
  ASSERT_TRUE(t->WaitFinished(10000));
  EXPECT_EQ(CSearchScreenLoadThread::kDone, t->GetState());
  // Never started: deleting it ends its wait.
  auto idle = Run(3, u"j2k://images/p.jp2", u"element_1", false);
  idle.reset();
}

}  // namespace
