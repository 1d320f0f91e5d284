// Tests of the scenery picture loads on the scenery pool: the request types, the wait for the start, the picture's format (fixed when the load is made) and its single hand-over, the pool's bound and the cancelling of a load no worker has begun.
#include "game/search/CSearchScreenLoadThread.h"

#include "framework/cast/AnimationManager.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "game/search/SceneryLoadPool.h"
#include "game/search/SearchScreenTestScene.h"
#include "support/RealWork.h"

namespace {

// Each test writes a small JPEG 2000 picture, makes loads of it through Run, waits with
// WaitFinished and then checks the state, the return value and the picture from TakeImage. Where
// the order of events matters, the j2k gate is closed before a load is made, which holds its
// decode under way, and opened again before the wait for its end; with the gate still closed that
// wait could not succeed.
class LoadThreadTest : public SearchScreenTest {
 protected:
  // With startAtOnce false the load is made but stays out of the pool's queue until StartLoading
  // is called.
  std::unique_ptr<CSearchScreenLoadThread> Run(int type, const WString& path,
                                               const WString& element, bool startAtOnce = true) {
    CSearchScreenLoadThread::TLoadDesc desc;
    desc.type = type;
    desc.path = path;
    desc.elementName = element;
    return std::make_unique<CSearchScreenLoadThread>(nullptr, desc, startAtOnce);
  }
};

TEST_F(LoadThreadTest, RequestTypes) {
  // Width and height differ so that a swap of the two would show in the size checks below.
  WriteJp2("images/p.jp2", 6, 5, 10, 20, 30, 128);
  // Types 0 and 4 return 0 and stay in LoadStateNotRun, yet WaitFinished still succeeds for them,
  // so the state alone does not tell such a finished load from one that has yet to run.
  struct Case {
    int type;
    int result;
    int state;
    bool picture;
  } cases[] = {{1, 1, LoadStateDone, false},
               {2, 1, LoadStateDone, false},
               {CSearchScreenLoadThread::kPictureLoad, 1, LoadStateDone, true},
               {4, 0, LoadStateNotRun, false},
               {0, 0, LoadStateNotRun, false}};
  for (const Case& c : cases) {
    auto t = Run(c.type, u"j2k://images/p.jp2", u"element_3");
    ASSERT_TRUE(t->WaitFinished(realwork::kLimitMs));
    EXPECT_EQ(c.result, t->GetReturnValue()) << "type " << c.type;
    EXPECT_EQ(c.state, t->GetState())
        << "type " << c.type << ": " << statenames::Name(kLoadThreadStateNames, t->GetState());
    // TakeImage passes ownership to the caller, hence the unique_ptr; a second call yields null.
    std::unique_ptr<Image> image(t->TakeImage());
    EXPECT_EQ(c.picture, image != nullptr) << "type " << c.type;
    EXPECT_EQ(nullptr, t->TakeImage()) << "handed over once";
    if (!image) continue;
    EXPECT_EQ(6, image->GetW());
    EXPECT_EQ(5, image->GetH());
  }
}

TEST_F(LoadThreadTest, OtherElementsKeepTheirAlphaAndTheBackgroundTakesTheScreenFormat) {
  // Both loads read this one file and differ only in the element name, so the name alone decides
  // whether its alpha of 128 survives.
  WriteJp2("images/p.jp2", 6, 5, 200, 100, 50, 128);
  auto other = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1");
  auto back = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_0");
  ASSERT_TRUE(other->WaitFinished(realwork::kLimitMs) && back->WaitFinished(realwork::kLimitMs));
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
  auto t = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/none.jp2", u"element_2");
  ASSERT_TRUE(t->WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(LoadStateDone, t->GetState());
  std::unique_ptr<Image> image(t->TakeImage());
  // A missing file gives an Image without a surface, not a null Image, so a caller has to test the
  // surface before drawing on it.
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(nullptr, image->GetCanvas()->GetSurface()) << "an empty picture";
}

TEST_F(LoadThreadTest, WaitsForItsStartAndEndsWhenDeletedUnstarted) {
  WriteJp2("images/p.jp2", 4, 4, 1, 2, 3);
  auto t = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1", false);
  EXPECT_FALSE(t->WasStarted());
  EXPECT_EQ(LoadStateNotRun, t->GetState());
  t->StartLoading();
  EXPECT_TRUE(t->WasStarted());
  ASSERT_TRUE(t->WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(LoadStateDone, t->GetState());
  // Never started: deleting it ends its wait.
  auto idle =
      Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1", false);
  // The test gets past this line only if the destructor does not wait for a start that never
  // comes.
  idle.reset();
}

TEST_F(LoadThreadTest, TheBackgroundKeepsItsFormatThroughTheFullScreenSwitch) {
  WriteJp2("images/p.jp2", 6, 5, 200, 100, 50);
  ASSERT_NE(nullptr, Canvas::GetDefaultPixelFormat());
  // Copied by value, since the switch below frees what the pointer refers to; only plain number
  // fields of the copy are read afterwards.
  const SDL_PixelFormat before = *Canvas::GetDefaultPixelFormat();
  // Closed before the load is made, so the decode cannot end ahead of the switch.
  j2k.Close();
  auto back = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_0");
  ASSERT_TRUE(j2k.WaitBegun(1));
  // The switch to full screen, in a frame, while the picture decodes: it
  // frees the surfaces the default format belonged to and sets another.
  AnimationManager* main = fw->GetMainManager();
  main->SetScreenMode(true);
  Frames(1);
  // SetScreenMode only asks for the switch and the frame carries it out; the gate may open only
  // once that is done.
  ASSERT_FALSE(main->AboutToSetNewScreenMode());
  j2k.Open();
  ASSERT_TRUE(back->WaitFinished(realwork::kLimitMs));
  std::unique_ptr<Image> image(back->TakeImage());
  ASSERT_TRUE(image && image->GetCanvas()->GetSurface());
  SDL_Surface* s = image->GetCanvas()->GetSurface();
  EXPECT_EQ(before.BitsPerPixel, s->format->BitsPerPixel) << "the format of when the load was made";
  EXPECT_EQ(before.Rmask, s->format->Rmask);
  EXPECT_EQ(0u, s->format->Amask);
  const Color px = Canvas::GetPixel(s, 1, 1);
  EXPECT_EQ(200, px.GetR());
  EXPECT_EQ(100, px.GetG());
  EXPECT_EQ(50, px.GetB());
  // Back to the windowed mode, which again takes a frame to apply.
  main->SetScreenMode(false);
  Frames(1);
}

TEST_F(LoadThreadTest, ThePoolRunsAtMostItsLimitInQueueOrder) {
  WriteJp2("images/p.jp2", 4, 4, 1, 2, 3);
  SceneryLoadPool& pool = SceneryLoadPool::Shared();
  // With a limit of 2 and five loads, two decode and 5 - 2 = 3 stay queued.
  pool.SetWorkerLimit(2);
  j2k.Close();
  std::vector<std::unique_ptr<CSearchScreenLoadThread>> loads;
  for (int i = 0; i < 5; ++i)
    loads.push_back(
        Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1"));
  // Workers begin on their own threads, so the counts below hold only once both decodes have
  // begun.
  ASSERT_TRUE(j2k.WaitBegun(2));
  EXPECT_EQ(2, pool.Running());
  EXPECT_EQ(3, pool.Queued());
  EXPECT_EQ(2, j2k.Begun()) << "no third decode while two are under way";
  EXPECT_EQ(LoadStateNotRun, loads[4]->GetState()) << "the last queued waits";
  j2k.Open();
  for (auto& load : loads) {
    ASSERT_TRUE(load->WaitFinished(realwork::kLimitMs));
    EXPECT_EQ(LoadStateDone, load->GetState());
  }
  EXPECT_EQ(5, j2k.Begun());
  EXPECT_EQ(0, pool.Running() + pool.Queued());
}

TEST_F(LoadThreadTest, ALoadNoWorkerBeganIsCancelledAndOneUnderWayIsNot) {
  WriteJp2("images/p.jp2", 4, 4, 1, 2, 3);
  // With a single worker, the first load occupies it and the second has to stay queued.
  SceneryLoadPool::Shared().SetWorkerLimit(1);
  j2k.Close();
  auto under = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1");
  auto queued = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_2");
  auto unstarted =
      Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_3", false);
  // Without this wait the first load might still be queued, and its Cancel would then succeed.
  ASSERT_TRUE(j2k.WaitBegun(1));
  EXPECT_FALSE(under->Cancel()) << "a decode under way goes on";
  EXPECT_TRUE(queued->Cancel());
  EXPECT_EQ(LoadStateCancelled, queued->GetState());
  // A limit of 0 ms passes only if the load already counts as finished.
  EXPECT_TRUE(queued->WaitFinished(0)) << "nothing left to wait for";
  EXPECT_FALSE(queued->Cancel()) << "once";
  EXPECT_FALSE(unstarted->Cancel()) << "never queued";
  j2k.Open();
  ASSERT_TRUE(under->WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(LoadStateDone, under->GetState());
  std::unique_ptr<Image> image(under->TakeImage());
  EXPECT_NE(nullptr, image);
  EXPECT_EQ(nullptr, queued->TakeImage());
  // A queued load deleted with its owner leaves the queue: the pool runs
  // nothing of it afterwards.
  j2k.Close();
  auto blocker = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_1");
  auto dropped = Run(CSearchScreenLoadThread::kPictureLoad, u"j2k://images/p.jp2", u"element_2");
  // Begun counts from the start of the test and closing the gate does not reset it: the first
  // load's decode was one, the blocker's is the second.
  ASSERT_TRUE(j2k.WaitBegun(2));
  // The blocker holds the only worker, so this load is still queued when it is deleted.
  dropped.reset();
  EXPECT_EQ(0, SceneryLoadPool::Shared().Queued());
  j2k.Open();
  ASSERT_TRUE(blocker->WaitFinished(realwork::kLimitMs));
  EXPECT_EQ(2, j2k.Begun()) << "the cancelled and the deleted loads decoded nothing";
}

}  // namespace
