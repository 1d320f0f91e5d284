// Tests of what every search screen shares: the broadcast to its own cast and the lookup of a scene object by id.
#include "game/search/SearchScreenServices.h"

#include "game/search/SearchTestScene.h"

namespace {

TEST_F(SearchSceneTest, BroadcastsReachEveryMemberOfTheScreensCastAndIdsFindObjects) {
  ConfigFile* cfg = Items("[a]\nid=apple\nevents=ev\n[ev]\nevent:apple_9=state:1\n[b]\n");
  auto* a = new CSearchCastMemberBase(&screen, u"item", 0, 0, 10, u"a", cfg);
  auto* b = new CSearchCastMemberBase(&screen, u"item", 0, 0, 20, u"b", cfg);
  auto* other = new Listener(hostCast.get());
  screen.Broadcast(a, u"event:%s_%d", WString(u"apple"), 9);
  screen.Broadcast(a, u"100%");
  EXPECT_EQ("event:apple_9 | 100%", Heard()) << "a text without arguments is sent as it is";
  EXPECT_TRUE(other->heard.empty()) << "only the screen's own cast";
  EXPECT_EQ(1, a->GetState()) << "the sender hears it too";
  EXPECT_EQ(a, screen.FindSceneObject(u"apple"));
  EXPECT_EQ(b, screen.FindSceneObject(u"b"));
  EXPECT_EQ(nullptr, screen.FindSceneObject(u"a")) << "by id, not by section";
  screen.screenCast = nullptr;
  EXPECT_EQ(nullptr, screen.FindSceneObject(u"apple"));
  screen.Broadcast(a, u"lost");
}

}  // namespace
