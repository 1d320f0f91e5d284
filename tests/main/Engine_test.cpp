// The programs of the game folder: a second copy for the same user ends at once, silently, with status 0; the game reaches the demo's main menu, whose buttons react.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/app/Framework.h"
#include "framework/appscript/AnimatedAppScript.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Thread.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "framework/core/TickSource.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "support/TestEnv.h"

namespace {

TEST(Programs, ASecondCopyExitsZeroWithoutAMessage) {
  // The game and the framework's demo program, each against a first copy
  // that this process stands for by holding its instance lock.
  for (const char* name : {"engine", "fwdemo"}) {
    const std::string lock = wstr::ToUtf8(Framework::createExclusionName(wstr::FromUtf8(name), 3));
    ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(lock)) << name;
    platform::RunOptions options;
    options.errorFile = (TestHome() / (std::string(name) + "-stderr.txt")).string();
    options.outputFile = "/dev/null";
    // Bounded: the copy must end by itself; after 20 s it is stopped.
    options.timeoutMs = 20000;
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/" + name, {}, options);
    ASSERT_TRUE(r.started) << name;
    EXPECT_FALSE(r.timedOut) << name << " kept running";
    EXPECT_EQ(0, r.exitCode) << name;
    std::ifstream in(options.errorFile);
    std::stringstream errors;
    errors << in.rdbuf();
    EXPECT_EQ("", errors.str()) << name;
    platform::NamedMutex().ReleaseAll();
  }
}

// The game on the assembled folder, on a fake clock: through the splash to
// the main menu built from the demo's "cfg/menu.cfg"; a click on PLAY hands
// over to the game's states, and back in the menu a click on QUIT ends the
// main loop.
TEST(Programs, TheGameReachesTheDemoMenuAndItsButtonsReact) {
  ScopedFakeTicks ticks;
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Application::quit = false;
  {
    TheGame game;
    ASSERT_TRUE(game.OnInit(0, nullptr));
    TheScript* script = game.GetGameScript();
    ASSERT_NE(nullptr, script);
    AnimationManager* manager = game.GetMainManager();
    ASSERT_NE(nullptr, manager);
    auto runUntil = [&](const auto& done, int limitMs) {
      for (int t = 0; t < limitMs; t += 40) {
        if (done()) return true;
        ticks.Advance(40);
        game.DoIt();
      }
      return done();
    };
    auto click = [&](CastMember* member) {
      ASSERT_NE(nullptr, member);
      const int x = member->GetX() + member->GetW() / 2;
      const int y = member->GetY() + member->GetH() / 2;
      manager->MouseMove(x, y);
      manager->MouseDown(x, y, 1);
      ticks.Advance(40);
      game.DoIt();
      manager->MouseUp(x, y, 1);
      ticks.Advance(40);
      game.DoIt();
    };
    auto inState = [&](int state) { return [&, state] { return script->GetState() == state; }; };
    ASSERT_TRUE(runUntil(inState(AppStateMenuIdle), 60000)) << script->GetState();
    for (int id : {1, 2, 11, 12, 13, 14, 15, 17}) {
      ASSERT_NE(nullptr, script->GetMenuButton(id)) << id;
      EXPECT_TRUE(script->GetMenuButton(id)->IsVisible()) << id;
    }
    ASSERT_NE(nullptr, script->GetMenuButton(16));
    EXPECT_FALSE(script->GetMenuButton(16)->IsVisible()) << "no update offered";
    ASSERT_NE(nullptr, script->GetPlayerNameLine());
    EXPECT_EQ(u"Welcome", script->GetPlayerNameLine()->GetText());
    EXPECT_EQ(3u, script->GetMenuAnimations().size());
    EXPECT_EQ(255, manager->GetMasterAlpha());

    // Without a player PLAY asks for one; the player is chosen as the
    // play-as dialog would choose it.
    click(script->GetMenuButton(1));
    for (int i = 0; i < 10; ++i) {
      ticks.Advance(40);
      game.DoIt();
    }
    EXPECT_NE(AppStateGameBegin, script->GetState()) << "no game without a player";
    script->GetPlayers()->AddPlayer(u"Tester");
    script->PlayAsDialogClosed(true, u"Tester");
    click(script->GetMenuButton(1));
    ASSERT_TRUE(runUntil(inState(AppStateGameBegin), 10000)) << "PLAY hands over to the game";
    EXPECT_EQ(1, script->GetGameVariant());
    EXPECT_EQ(u"Tester", game.GetPlayerName());
    EXPECT_EQ(u"Welcome Tester", script->GetPlayerNameLine()->GetText());
    // The demo's story, on a game whose screens are not all there yet: a
    // screen that is missing lets the story go on, through both levels and
    // the game's end, back to the menu, where the saved game is a new game.
    if (Thread* loading = script->GetGameLoadingThread()) loading->WaitFinished(60000);
    ASSERT_TRUE(runUntil([&] { return script->ResourcesLoaded(); }, 10000));
    CPetsInfo* pets = script->GetPetsInfo();
    ASSERT_NE(nullptr, pets);
    EXPECT_EQ(12, pets->GetPetCount());
    ImageResource* flyer = ImageResources::Get(pets->GetPetFullImageById(u"biscuit"));
    ASSERT_NE(nullptr, flyer) << "the pets' pictures are loaded with the game";
    EXPECT_EQ(8, flyer->GetNumFrames()) << "the flyer is a sheet of eight strips";
    ASSERT_TRUE(runUntil([&] { return script->GetGameState() != nullptr; }, 10000));
    CDQGameStateData* state = script->GetGameState();
    int lastLevel = 0;
    ASSERT_TRUE(runUntil([&] {
      lastLevel = std::max(lastLevel, state->GetLevel());
      return script->GetState() == AppStateMenuIdle;
    }, 60000)) << script->GetState();
    EXPECT_EQ(2, lastLevel) << "both levels were played";
    ConfigFile saved(u"Tester.cfg");
    EXPECT_EQ(0, saved.Value(u"Main", u"Level", -1).ToInt());
    EXPECT_EQ(1, saved.Value(u"Main", u"LevelState", -1).ToInt());
    EXPECT_EQ(4, saved.Value(u"Journal", u"Count", -1).ToInt()) << "the records of both levels";
    click(script->GetMenuButton(11));
    ASSERT_TRUE(runUntil([] { return Application::quit; }, 10000)) << "QUIT ends the loop";
    EXPECT_EQ(0, Application::quitCode);
    game.OnExit();
  }
  Application::quit = false;
  File::SetProgramFolder(u"");
}

}  // namespace
