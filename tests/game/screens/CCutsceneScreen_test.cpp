// Tests of the cut-scene screen on a real application object: the play list and its skips (no Flash player included), the movie's requests on the fake Flash host, the page buttons, the case-file pages with their pins, continue button and stamp (on the demo's pages clear of their texts), the developer movies and the hand-back to the story.
#include "game/screens/CCutsceneScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/FlashPlayer.h"
#include "framework/core/StringUtils.h"
#include "framework/media/ImageResources.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "support/FlashFakeHost.h"
#include "support/GameFixture.h"
#include "support/PngNotes.h"
#include "support/ScreenOwner.h"
#include "support/TestMouse.h"

namespace {

std::string U8(const WString& text) { return wstr::ToUtf8(text); }

// The game script as far as the screen asks for it; it writes down what it is told.
class Owner : public ScreenOwner {
 public:
  using ScreenOwner::ScreenOwner;
  CPetsInfo* GetPetsInfo() override { return &pets; }
  CDQGameStateData* GetGameState() override { return state.get(); }
  void ShowLoadingSplash(bool show) override { Log(show ? "splash on" : "splash off"); }
  void PlayScreenMusic(const WString& key) override { Log("music " + U8(key)); }
  void ShowLeftPanel(bool show) override { Log(show ? "panel on" : "panel off"); }
  bool CheatMode() override { return cheat; }
  void ReturnToMenuAccepted() override { Log("menu"); }
  void ShowMap(bool) override { Log("map"); }
  void ShowCutscene(bool) override { Log("cutscene"); }
  void SetCutscenePlayList(const WString& list) override { Log("list " + U8(list)); }
  void StartSearch(const WString& location, int, bool) override { Log("search " + U8(location)); }
  void Log(const std::string& line) { log += (log.empty() ? "" : " | ") + line; }
  std::string Take() {
    std::string s;
    s.swap(log);
    return s;
  }

  CPetsInfo pets;
  std::unique_ptr<CDQGameStateData> state;
  bool cheat = false;
  std::string log;
};

class CutsceneTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/button.png", 40, 20, 0, 0, 255);
    WritePicture("images/back.png", 800, 600, 20, 20, 20);
    WritePicture("images/header.png", 300, 40, 200, 0, 0);
    WritePicture("images/footer.png", 300, 40, 0, 200, 0);
    WritePicture("images/tack.png", 10, 10, 255, 255, 0);
    WritePicture("images/stamp.png", 100, 50, 255, 0, 255);
    WritePicture("images/band.png", 60, 12, 0, 255, 255);
    WritePicture("images/rex.png", 90, 40, 120, 80, 40);  // three frames of 30
    WriteProgramFile(
        "cfg/images.cfg",
        "[images]\ncs_prev_button=images/button.png\ncs_next_button=images/button.png\n"
        "case_open_closed_background=images/back.png\n"
        "missing_header=images/header.png\nfound_header=images/header.png\n"
        "found_footer=images/footer.png\ntack01=images/tack.png\n"
        "tack02=images/tack.png\ntack03=images/tack.png\ntack04=images/tack.png\n"
        "case_closed_stamp=images/stamp.png\nfound_flyer_band=images/band.png\n"
        "[Pet_rex]\nrex_full=images/rex.png,3,1\n");
    // The story's next step after a cut-scene of a new game: its intro.
    WriteProgramFile("cfg/storyline.cfg", "[Main]\nIntroCutscene=intro.swf\n");
    WriteProgramFile("cfg/Pets.cfg", "[Pets]\nCount=1\n[Pet0]\nId=rex\nFullImage=rex_full\n");
    WriteProgramFile("cfg/cutscenescreen.cfg",
                     "[options]\nbutton_fade_delay=100\n[next_button]\npos=700,500\n"
                     "[flyer_header]\npos=100,20\n[flyer_image]\npos=200,100\n"
                     "[flyer_footer]\npos=100,400\n[flyer_found_band]\npos=215,102\n[tack1]\npos=150,90\n[tack2]\npos=300,90\n"
                     "[tack3]\npos=150,350\n[tack4]\npos=300,350\n");
    WriteProgramFile("cfg/cutscenes.cfg", "[dialog]\nhello=Tom & \"Jerry\" <3\nempty=\n");
    WriteProgramFile("cfg/animations/CutsceneScreen/stamp.cfg",
                     "[State0]\nMove=300,200\nChangeNextState=3000\n"
                     "[State1]\nAlpha=0\nShow=1\nFadeTo=255\nFadeToTime=250\n");
    for (const char* movie : {"a.swf", "b.swf", "movies/cutscene_007.swf",
                              "movies/cutscene_x.swf.swf", "my.swf", "cutscene_.swf"})
      WriteProgramFile(movie, "FWS");
    CCutsceneScreen::ResetMovieNumber();
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    Release();
    owner.reset();
    if (fw) fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  // The application (with the fake Flash host when flash), the owner and the
  // screen made, built, restarted, entered and activated as the script does.
  void Start(bool flash = true) {
    if (flash) host.Install();
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<Owner>(fw.get());
    owner->pets.Load(u"cfg/Pets.cfg");
    owner->state = std::make_unique<CDQGameStateData>(owner.get(), u"");
    owner->state->SetLevelState(1);
    screen = new CCutsceneScreen(owner.get());
    screen->CreateObjects();
    screen->GroupShow(true);
    screen->SetCast(nullptr);
    screen->PrepareEntry();
    screen->ChangeState(CutsceneStateEntry);
    screen->SetActive(true);
    Frames(5);
    owner->Take();
  }
  void Release() {
    if (!screen) return;
    screen->SetActive(false);
    screen->OwnTeardown();
    screen->RemoveAllCastMembers();
    screen->DeleteOnRemovedFromCast(true);
    screen->SetCast(fw->GetMainManager()->GetCast());
    screen->GroupSafeDelete();
    screen = nullptr;
    Frames(1);
  }
  void Frames(int n, uint32_t step = 10) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(step);
      fw->DoIt();
    }
  }
  void RunMs(uint32_t ms) { Frames(static_cast<int>(ms / 10)); }
  // What plays now: "movie <file>", "opened <n flyers>", "closed <n flyers>" or "nothing".
  std::string Playing() {
    CSimpleFlashCutScene* movie = screen->GetMovie();
    if (movie && movie->IsVisible()) {
      // The player is given the full path.
      const std::string path = U8(movie->GetMoviePath());
      const std::string folder = std::filesystem::current_path().string() + "/";
      return "movie " + (path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path);
    }
    const auto& page = screen->GetPageMembers();
    if (page.empty()) return "nothing";
    return std::string(page.size() >= 8 ? "closed " : "opened ") +
           std::to_string(screen->GetFlyerMembers().size());
  }
  // The movie's request as the player sends it, and the reply it got.
  std::string Call(const std::string& request) {
    host.returnValueSet = false;
    host.returnValue.clear();
    host.ExternalCall(screen->GetMovie()->GetPlayerWindow(), request.c_str());
    return host.returnValueSet ? host.returnValue : "(no reply)";
  }
  static bool Shown(CastMemberButton* b) { return b->IsVisible() && b->AllowClicks(); }

  FlashFakeHost host;
  std::unique_ptr<Framework> fw;
  std::unique_ptr<Owner> owner;
  CCutsceneScreen* screen = nullptr;
};

TEST_F(CutsceneTest, PlayListItemsAndTheirSkips) {
  Start();
  const struct {
    const char* list;
    std::vector<std::string> plays;  // item after item
  } cases[] = {
      {"a.swf|case_opened=rex|swf=b.swf", {"movie a.swf", "opened 3", "movie b.swf"}},
      {"case_closed=rex=more|a.swf", {"closed 3", "movie a.swf"}},
      {"other=a.swf|a.swf", {"movie a.swf"}},       // another kind is skipped
      {"missing.swf|swf=|b.swf", {"movie b.swf"}},  // so are files that cannot open
      {"a.swf||case_opened=", {"movie a.swf", "opened 0"}},
  };
  for (const auto& c : cases) {
    screen->SetPlayList(wstr::FromUtf8(c.list));
    for (size_t i = 0; i < c.plays.size(); ++i) {
      EXPECT_EQ(c.plays[i], Playing()) << c.list;
      EXPECT_EQ(i + 1 < c.plays.size(), screen->PlayNextItem()) << c.list << " after " << i;
    }
    EXPECT_TRUE(screen->GetPlayList().empty()) << c.list;
    screen->DestroyObjects();
  }
  screen->SetPlayList(u"");
  EXPECT_FALSE(screen->PlayNextItem());
  EXPECT_EQ(-1, screen->GetNextState()) << "an empty list asks for no state";
}

// A list that runs out without playing anything, whatever its items were,
// hands control back to the story at once.
TEST_F(CutsceneTest, AListOfNothingPlayableHandsBackToTheStoryAtOnce) {
  Start();
  for (const char* list : {"missing.swf|gone.swf", "other=a.swf|more=b.swf", "other=a.swf|gone.swf",
                           "gone.swf|other=a.swf", "other=x"}) {
    // Each time a new game, whose next story step is its intro.
    owner->state = std::make_unique<CDQGameStateData>(owner.get(), u"");
    owner->state->SetLevelState(1);
    screen->SetPlayList(wstr::FromUtf8(list));
    EXPECT_EQ("nothing", Playing()) << list;
    EXPECT_EQ(CutsceneStateBackToStory, screen->GetNextState()) << list;
    Frames(3);
    EXPECT_FALSE(screen->IsBuilt()) << list << ": state 4 tore the page down";
    EXPECT_EQ("cutscene | list intro.swf", owner->Take()) << list << ": and the story went on";
  }
}

TEST_F(CutsceneTest, WithoutAFlashPlayerEveryMovieIsSkipped) {
  Start(false);
  ASSERT_FALSE(flashplayer::Available());
  screen->SetPlayList(u"a.swf|case_opened=rex|b.swf");
  EXPECT_EQ("opened 3", Playing()) << "the movie is skipped like a missing file";
  EXPECT_EQ(nullptr, screen->GetMovie()) << "no player member, nor its screen-sized picture";
  EXPECT_FALSE(screen->PlayNextItem()) << "the last movie too: the list is done";
  EXPECT_EQ(CutsceneStateBackToStory, screen->GetNextState());
}

TEST_F(CutsceneTest, ForceCutsceneReplacesEveryList) {
  WriteGame("force_cutscene=b.swf\n");
  Start();
  screen->SetPlayList(u"a.swf|case_opened=rex");
  EXPECT_EQ("movie b.swf", Playing());
  EXPECT_EQ(0u, screen->GetPlayList().size());
}

TEST_F(CutsceneTest, MovieNamesGiveTheirMusicKey) {
  Start();
  const struct {
    const char* file;
    const char* log;
  } cases[] = {
      {"movies/cutscene_007.swf", "music cutscene_007"},
      {"movies/cutscene_x.swf.swf", "music cutscene_x"},
      {"cutscene_.swf", "music cutscene_"},
      {"my.swf", ""},
      {"case_opened=rex", ""},
  };
  for (const auto& c : cases) {
    screen->SetPlayList(wstr::FromUtf8(c.file));
    EXPECT_EQ(c.log, owner->Take()) << c.file;
  }
}

TEST_F(CutsceneTest, TheMoviesRequestsAndTheirReplies) {
  Start();
  screen->SetPlayList(u"a.swf");
  const std::string args = "<invoke name=\"GetDialogText\"><arguments><string>";
  const std::string end = "</string></arguments></invoke>";
  const struct {
    std::string request;
    std::string reply;
    std::string log;
  } cases[] = {
      {args + "hello" + end, "<string>Tom &amp; &quot;Jerry&quot; &lt;3</string>", ""},
      {args + "nope" + end, "<string>Unable to find nope?</string>", ""},
      {args + "empty" + end, "<string>Unable to find empty?</string>", ""},
      {args + "a&amp;b" + end, "<string>Unable to find a&amp;b?</string>", ""},
      {"<invoke name=\"GetDialogText\"></invoke>", "<string>Unable to find ERROR?</string>", ""},
      {"<invoke name=\"GetDialogText\">" + end + "<arguments><string>hello</invoke>",
       "<string>Unable to find ERROR?</string>", ""},
      {"<invoke name=\"PlayMusicSymbol\"><arguments><string>cutscene_009" + end, "",
       "music cutscene_009"},
      {"<invoke name=\"PlayMusicSymbol\">" + end + "<arguments><string>x", "", ""},
      {"<invoke name=\"SoundPlay\"><arguments><string>AU_NOTHING" + end, "", ""},
      {"<invoke name=\"SomethingElse\"/>", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.reply, Call(c.request)) << c.request;
    EXPECT_EQ(c.log, owner->Take()) << c.request;
  }
}

TEST_F(CutsceneTest, PageButtonsShowOnlyWhileTheMovieWaitsAtAPageEnd) {
  Start();
  screen->SetPlayList(u"a.swf|b.swf");
  CastMemberButton* prev = screen->GetPrevButton();
  CastMemberButton* next = screen->GetNextButton();
  EXPECT_EQ(700, next->GetX()) << "\"pos\" of \"next_button\"";
  EXPECT_EQ(50, prev->GetX()) << "the default of \"prev_button\"";
  EXPECT_FALSE(prev->IsVisible() || next->IsVisible());

  // Page 0: only the next page button.
  EXPECT_EQ("", Call("<invoke name=\"RequestNextPage\"/>"));
  RunMs(150);
  EXPECT_FALSE(Shown(prev));
  EXPECT_TRUE(Shown(next));
  EXPECT_EQ(255, next->GetAlpha()) << "faded in over the button fade time";
  // Any other call hides them at once.
  Call("<invoke name=\"SoundPlay\"/>");
  EXPECT_FALSE(next->IsVisible());

  Call("<invoke name=\"RequestNextPage\"/>");
  screen->ButtonClicked(CCutsceneScreen::kNextButton, 1);
  EXPECT_NE(std::u16string::npos, host.lastRequest.find(u"AcceptedNextPage"));
  EXPECT_EQ(1, screen->GetPage());
  EXPECT_FALSE(next->AllowClicks()) << "disabled while they fade out";
  Call("<invoke name=\"RequestPrevPage\"/>");
  RunMs(150);
  EXPECT_TRUE(Shown(prev) && Shown(next)) << "page 1: both";
  screen->ButtonClicked(CCutsceneScreen::kPrevButton, 1);
  EXPECT_NE(std::u16string::npos, host.lastRequest.find(u"AcceptedPrevPage"));
  EXPECT_EQ(0, screen->GetPage());
  RunMs(150);
  EXPECT_FALSE(prev->IsVisible() || next->IsVisible());

  // The final page: 402 plays the next item after the fade time instead.
  Call("<invoke name=\"RequestNextPage\"><arguments><string>page=FinalPage" +
       std::string("</string></arguments></invoke>"));
  EXPECT_TRUE(screen->GetMovie()->IsFinalPage());
  host.lastRequest.clear();
  screen->ButtonClicked(CCutsceneScreen::kNextButton, 1);
  EXPECT_EQ(u"", host.lastRequest) << "no AcceptedNextPage";
  RunMs(50);
  EXPECT_EQ("movie a.swf", Playing());
  RunMs(100);
  EXPECT_EQ("movie b.swf", Playing());
  EXPECT_FALSE(screen->GetMovie()->IsFinalPage()) << "cleared for the new movie";
}

TEST_F(CutsceneTest, AFadeTimeOfNothingStillMovesOn) {
  WriteProgramFile("cfg/cutscenescreen.cfg", "[options]\nbutton_fade_delay=0\n");
  Start();
  screen->SetPlayList(u"a.swf|b.swf");
  Call("<invoke name=\"RequestNextPage\"><arguments><string>page=FinalPage"
       "</string></arguments></invoke>");
  screen->ButtonClicked(CCutsceneScreen::kNextButton, 1);
  Frames(3);
  EXPECT_EQ("movie b.swf", Playing()) << "the next item comes after 1 ms";
}

TEST_F(CutsceneTest, CaseFilePagePinsLandThenContinue) {
  Start();
  screen->SetPlayList(u"case_opened=rex|b.swf");
  const auto& page = screen->GetPageMembers();
  ASSERT_EQ(7u, page.size());
  const auto& flyers = screen->GetFlyerMembers();
  ASSERT_EQ(3u, flyers.size());
  CastMemberButton* go = screen->GetContinueButton();
  ASSERT_NE(nullptr, go);
  EXPECT_EQ(CCutsceneScreen::kContinueButton, go->GetID());
  EXPECT_EQ(700, go->GetX());
  EXPECT_FALSE(go->IsVisible() || go->AllowClicks());
  // Where each starts: header, flyer frames, footer, then the pins.
  EXPECT_EQ(300, page[1]->GetX());
  EXPECT_EQ(-580, page[1]->GetY());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(400 + 30 * i, flyers[i]->GetX()) << "frame " << i;
    EXPECT_EQ(i, flyers[i]->GetFrame()) << "frame " << i;
  }
  const int startX[] = {-50, 500, -50, 500}, startY[] = {-510, -510, 950, 950};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(startX[i], page[3 + i]->GetX()) << "pin " << i + 1;
    EXPECT_EQ(startY[i], page[3 + i]->GetY()) << "pin " << i + 1;
    EXPECT_EQ(70, page[3 + i]->GetPriority());
  }
  EXPECT_EQ(u"Tack", page[6]->GetName());

  RunMs(1600);
  EXPECT_EQ(100, page[1]->GetX());
  EXPECT_EQ(20, page[1]->GetY());
  EXPECT_EQ(260, flyers[2]->GetX());
  EXPECT_EQ(100, flyers[2]->GetY());
  EXPECT_EQ(150, page[3]->GetX()) << "the first pin landed after 1500 ms";
  EXPECT_NE(350, page[6]->GetY()) << "the last one not yet";
  EXPECT_FALSE(go->IsVisible());
  RunMs(1500);
  EXPECT_EQ(300, page[6]->GetX());
  EXPECT_EQ(350, page[6]->GetY());
  EXPECT_TRUE(Shown(go)) << "the last pin's landing shows the continue button";

  screen->ButtonClicked(CCutsceneScreen::kContinueButton, 1);
  EXPECT_FALSE(go->AllowClicks());
  EXPECT_EQ("opened 3", Playing());
  RunMs(150);
  EXPECT_EQ("movie b.swf", Playing());
  EXPECT_EQ(nullptr, screen->GetContinueButton());
}

// A click on the page while it arrives lands it at once: the header, the
// flyer's frames, the footer and the pins at their places and NEXT shown.
// The click itself does not go on, and a click on a page that has landed
// changes nothing.
TEST_F(CutsceneTest, AClickOnAnArrivingCasePageLandsItAndShowsNext) {
  Start();
  screen->SetPlayList(u"case_opened=rex|b.swf");
  const auto& page = screen->GetPageMembers();
  const auto& flyers = screen->GetFlyerMembers();
  CastMemberButton* go = screen->GetContinueButton();
  ASSERT_EQ(7u, page.size());
  testmouse::Mouse mouse(testmouse::AppCalls(fw.get()), [&] { Frames(1); });
  RunMs(500);
  ASSERT_NE(20, page[1]->GetY()) << "the header is still on its way";
  ASSERT_FALSE(go->IsVisible());
  // Where the flyer comes to rest.
  mouse.Click(245, 120);
  EXPECT_EQ(100, page[1]->GetX());
  EXPECT_EQ(20, page[1]->GetY());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(200 + 30 * i, flyers[i]->GetX()) << "frame " << i;
    EXPECT_EQ(100, flyers[i]->GetY()) << "frame " << i;
  }
  EXPECT_EQ(400, page[2]->GetY()) << "the footer";
  const int pinX[] = {150, 300, 150, 300}, pinY[] = {90, 90, 350, 350};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pinX[i], page[3 + i]->GetX()) << "pin " << i + 1;
    EXPECT_EQ(pinY[i], page[3 + i]->GetY()) << "pin " << i + 1;
    EXPECT_FALSE(page[3 + i]->IsMoving()) << "pin " << i + 1;
  }
  EXPECT_TRUE(Shown(go)) << "NEXT shows with the pins landed";
  RunMs(3000);
  EXPECT_EQ(350, page[6]->GetY()) << "the last pin stays where it landed";
  EXPECT_EQ("opened 3", Playing()) << "the click itself does not go on";

  mouse.Click(600, 300);
  EXPECT_TRUE(Shown(go)) << "a click on the landed page changes nothing";
  EXPECT_EQ("opened 3", Playing());
}

// The screen made on first use late in a frame (its scene's own clock read
// then, ahead of the frame), its case page built at once: every part moves
// on the clock its cast is animated with, so the header that slides for
// 1000 ms has landed 1000 ms after the page came, and no move starts ahead
// of that clock (the "should never happen" line stays for real faults).
TEST_F(CutsceneTest, ACasePageMadeLateInAFrameSlidesOnItsCastsClock) {
  Start();
  Release();
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  clock.Advance(300);  // the frame's work before the screen is made
  screen = new CCutsceneScreen(owner.get());
  screen->CreateObjects();
  screen->GroupShow(true);
  screen->SetCast(nullptr);
  screen->PrepareEntry();
  screen->ChangeState(CutsceneStateEntry);
  screen->SetActive(true);
  screen->SetPlayList(u"case_opened=rex");
  const auto& page = screen->GetPageMembers();
  ASSERT_EQ(7u, page.size());
  for (CastMember* member : page) member->SetDebugFlag(true);
  EXPECT_EQ(-580, page[1]->GetY());
  RunMs(1000);
  Debug::SetErrorSink(nullptr);
  EXPECT_EQ(20, page[1]->GetY()) << "the header has landed";
  EXPECT_EQ(0, std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
              return line.find("_moveToStartTime") != std::string::npos;
            })) << "a move started ahead of its cast's clock";
}

TEST_F(CutsceneTest, AClosedCaseGetsItsStampAndAnUnknownPetNoFlyer) {
  Start();
  screen->SetPlayList(u"case_closed=nobody");
  const auto& page = screen->GetPageMembers();
  ASSERT_EQ(8u, page.size());
  EXPECT_TRUE(screen->GetFlyerMembers().empty()) << "no picture for a pet nobody knows";
  CastMember* stamp = page[7];
  EXPECT_EQ(10, stamp->GetPriority());
  EXPECT_FALSE(stamp->IsVisible());
  Frames(3);
  EXPECT_EQ(300, stamp->GetX()) << "its animation runs from state 0";
  EXPECT_EQ(200, stamp->GetY());
  RunMs(3100);
  EXPECT_TRUE(Shown(screen->GetContinueButton())) << "the page still ends";
  RunMs(400);
  EXPECT_TRUE(stamp->IsVisible()) << "pressed on once the pins have landed";
  EXPECT_EQ(255, stamp->GetAlpha());
}

// A page landed by a click is stamped at once: the stamp's wait for the
// pins is cut short with theirs, so NEXT never comes before it.
TEST_F(CutsceneTest, AClosedCaseLandedByAClickIsStampedAtOnce) {
  Start();
  screen->SetPlayList(u"case_closed=rex");
  const auto& page = screen->GetPageMembers();
  ASSERT_EQ(9u, page.size()) << "the page with its band and its stamp";
  CastMember* stamp = page.back();
  testmouse::Mouse mouse(testmouse::AppCalls(fw.get()), [&] { Frames(1); });
  RunMs(500);
  ASSERT_FALSE(stamp->IsVisible());
  mouse.Click(245, 120);
  EXPECT_TRUE(Shown(screen->GetContinueButton()));
  RunMs(300);
  EXPECT_TRUE(stamp->IsVisible()) << "the stamp comes with the landing";
  EXPECT_EQ(255, stamp->GetAlpha());
  EXPECT_EQ(300, stamp->GetX()) << "at the place its script gives";
  RunMs(3000);
  EXPECT_TRUE(stamp->IsVisible());
  EXPECT_EQ(255, stamp->GetAlpha()) << "the script's own wait does not press it again";
}

// The demo's closed-case pages on the assembled game folder: the stamp
// lies on no line of the flyer's text (the picture tool writes their boxes
// into the flyer as its "Texts"), nor on the captions and the FOUND band.
class DemoCutsceneTest : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
  }
};

TEST_F(DemoCutsceneTest, TheStampCoversNoTextOfAClosedPage) {
  Start(false);
  ImageResources::Load(CCutsceneScreen::kImageGroup);
  for (const char* pet : {"biscuit", "whiskers", "pepper", "nugget"}) {
    SCOPED_TRACE(pet);
    screen->SetPlayList(wstr::FromUtf8(std::string("case_closed=") + pet));
    const auto& page = screen->GetPageMembers();
    ASSERT_EQ(9u, page.size()) << "a closed page with its band and its stamp";
    ASSERT_FALSE(screen->GetFlyerMembers().empty());
    CastMemberImage* flyer = screen->GetFlyerMembers()[0];
    auto* stamp = dynamic_cast<CastMemberImage*>(page.back());
    ASSERT_NE(nullptr, stamp);
    RunMs(3500);
    ASSERT_TRUE(stamp->IsVisible());
    ASSERT_EQ(255, stamp->GetAlpha());
    ASSERT_GT(stamp->GetW(), 0);
    // The texts: the flyer's lines, and the header, the footer and the band
    // (pictures of their words) whole.
    const std::string file =
        std::string(FW_GAME_DIR) + "/images/pet_" + std::string(pet) + "_full.png";
    std::vector<testpng::Box> texts = testpng::Boxes(testpng::ReadNotes(file).texts["Texts"]);
    ASSERT_GE(texts.size(), 7u) << file << " names the boxes of its lines";
    for (testpng::Box& box : texts) box.x += flyer->GetX(), box.y += flyer->GetY();
    for (size_t i : {size_t{1}, size_t{2}, page.size() - 2})
      texts.push_back({page[i]->GetX(), page[i]->GetY(), page[i]->GetW(), page[i]->GetH()});
    for (const testpng::Box& box : texts) {
      int covered = 0;
      for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
          if (stamp->GetOnPixelAlpha(x, y) >= 96) ++covered;
      EXPECT_EQ(0, covered) << "pixels of the text at " << box.x << "," << box.y << " (" << box.w
                            << " x " << box.h << ") under the stamp at " << stamp->GetX() << ","
                            << stamp->GetY() << " (" << stamp->GetW() << " x " << stamp->GetH()
                            << ")";
    }
  }
}

// A found pet's page pastes the FOUND band over the top of its flyer, so
// the flyer no longer says MISSING; a missing pet's page keeps the flyer bare.
TEST_F(CutsceneTest, AFoundPetsFlyerGetsTheFoundBandOverItsTop) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "opened");
    Start();
    screen->SetPlayList(closed ? u"case_closed=rex" : u"case_opened=rex");
    RunMs(1100);  // the flyer and the band have landed
    const auto& flyers = screen->GetFlyerMembers();
    ASSERT_EQ(3u, flyers.size());
    // What is painted on top where the flyer's header lies: the first
    // member from the top (the lowest priority value) drawn there.
    const int x = 240, y = 106;
    CastMember* top = nullptr;
    for (CastMember* m : screen->GetScreenCast()->GetCastMembers()) {
      if (m->IsVisible() && m->GetAlpha() > 0 && x >= m->GetX() && x < m->GetX() + m->GetW() &&
          y >= m->GetY() && y < m->GetY() + m->GetH()) {
        top = m;
        break;
      }
    }
    ASSERT_NE(nullptr, top);
    const bool flyer = std::find(flyers.begin(), flyers.end(), top) != flyers.end();
    EXPECT_EQ(!closed, flyer) << "on top at the flyer's header: " << top->GetW() << " x "
                              << top->GetH() << " at " << top->GetX() << "," << top->GetY();
    if (closed) {
      EXPECT_EQ(60, top->GetW()) << "the band";
      EXPECT_EQ(215, top->GetX());
      EXPECT_EQ(102, top->GetY());
    }
    Release();
    owner.reset();
    fw->OnExit();
    fw.reset();
  }
}

TEST_F(CutsceneTest, TheEndOfTheListHandsBackToTheStoryOrTheMenu) {
  Start();
  screen->SetPlayList(u"case_opened=rex");
  RunMs(3100);
  screen->ButtonClicked(CCutsceneScreen::kContinueButton, 1);
  RunMs(150);
  EXPECT_EQ("splash on", owner->Take());
  EXPECT_EQ(CutsceneStateBackToStory, screen->GetState());
  RunMs(400);
  EXPECT_EQ("", owner->Take()) << "500 ms later";
  RunMs(150);
  EXPECT_FALSE(screen->IsBuilt());
  EXPECT_EQ("cutscene | list intro.swf", owner->Take()) << "the story advanced";

  // After the game's final cut-scene (level below 0): the menu, and the
  // game saved at level 0, state 1.
  owner->state = std::make_unique<CDQGameStateData>(owner.get(), u"final.cfg");
  owner->state->SetLevel(-1);
  screen->SetPlayList(u"case_closed=rex");
  RunMs(3100);
  screen->ButtonClicked(CCutsceneScreen::kContinueButton, 1);
  RunMs(150);
  EXPECT_EQ("splash on | menu", owner->Take());
  EXPECT_EQ(0, owner->state->GetLevel());
  EXPECT_EQ(1, owner->state->GetLevelState());
  EXPECT_FALSE(screen->IsBuilt());
  EXPECT_NE("", ReadUserFile("final.cfg")) << "saved";
  RunMs(600);
  EXPECT_EQ("", owner->Take()) << "no story step";
}

TEST_F(CutsceneTest, CtrlPlaysTheDeveloperMoviesOnlyInCheatModeOrWithTheSetting) {
  const struct {
    bool ctrl, cheat, setting, numbered;
  } cases[] = {
      {false, false, false, false}, {true, false, false, false}, {false, true, true, false},
      {true, true, false, true},    {true, false, true, true},
  };
  for (const auto& c : cases) {
    WriteGame(c.setting ? "cutscene_debugging=1\nstart_at_cutscene=51\n"
                        : "start_at_cutscene=51\n");
    Start();
    owner->cheat = c.cheat;
    screen->SetPlayList(u"a.swf|b.swf");
    SDL_SetModState(c.ctrl ? KMOD_LCTRL : KMOD_NONE);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
      screen->ChangeState(CutsceneStateNextItem);
      Frames(2);
      char* title = nullptr;
      SDL_WM_GetCaption(&title, nullptr);
      titles.push_back(title ? title : "");
    }
    const std::string what = std::string(c.ctrl ? "ctrl " : "") + (c.cheat ? "cheat " : "") +
                             (c.setting ? "setting" : "");
    if (c.numbered) {
      EXPECT_EQ((std::vector<std::string>{"images/cutscenes/flash/cutscene_051.swf",
                                          "images/cutscenes/flash/cutscene_052.swf",
                                          "images/cutscenes/flash/cutscene_051.swf"}),
                titles)
          << what;
      EXPECT_EQ(CutsceneStateWait, screen->GetState()) << what;
    } else {
      for (const std::string& title : titles)
        EXPECT_EQ(std::string::npos, title.find("cutscene_")) << what;
      EXPECT_EQ("movie b.swf", Playing()) << what << ": the list went on to its end";
    }
    SDL_SetModState(KMOD_NONE);
    Release();
    owner.reset();
    fw->OnExit();
    fw.reset();
    CCutsceneScreen::ResetMovieNumber();
  }
}

TEST_F(CutsceneTest, TheLeftPanelHidesWhileTheScreenIsActiveAndTheTeardownTakesAll) {
  Start();
  screen->SetActive(false);
  EXPECT_EQ("panel on", owner->Take());
  screen->SetActive(true);
  EXPECT_EQ("panel off", owner->Take());
  Cast* cast = screen->GetScreenCast();
  CSimpleFlashCutScene* movie = screen->GetMovie();
  EXPECT_TRUE(cast->Contains(movie));
  EXPECT_EQ(100, movie->GetPriority());
  EXPECT_EQ(800, movie->GetW());
  screen->SetPlayList(u"case_opened=rex");
  screen->DestroyObjects();
  EXPECT_TRUE(cast->Contains(movie)) << "the movie and the page buttons stay";
  EXPECT_TRUE(cast->Contains(screen->GetNextButton()));
  EXPECT_TRUE(screen->GetPageMembers().empty());
  screen->DestroyAll();
  EXPECT_EQ(nullptr, screen->GetMovie());
  EXPECT_EQ(nullptr, screen->GetPrevButton());
  EXPECT_FALSE(cast->Contains(movie));
  Frames(2);
  EXPECT_TRUE(cast->GetCastMembers().empty());
}

}  // namespace
