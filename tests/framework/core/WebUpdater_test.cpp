// Tests of the web updater against a loopback server, the tracker queries and the updater launch.
#include "framework/core/WebUpdater.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/core/TickSource.h"
#include "platform/Socket.h"
#include "framework/core/File.h"
#include "support/FakeProcessService.h"
#include "support/LoopbackHttpServer.h"
#include "support/RealWork.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs WebUpdater against a server on the loopback address and checks the request bytes it sends,
// the reply fields it fills and its behaviour on failures. The updater works on its own thread,
// started by construction, and takes its host, port and timeouts from endpoints shared by the
// whole class. Each test therefore sets the endpoints first, constructs the updater, waits for it
// to finish and only then reads the results. The later tests cover the Tracker's query text, with
// a fake service and clock, and the launch of the external updater by AutoUpdater.
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class WebUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The endpoints are static, so TearDown puts the saved ones back to keep a test's port from
    // leaking into the next.
    saved_ = WebUpdater::GetEndpoints();
    Debug::SetProductVersion(u"1.2");
    Debug::SetProductNameShort(u"demo");
    Debug::SetProductDistributor(u"shop");
    Debug::SetProductName(u"Demo Game");
  }
  void TearDown() override { WebUpdater::SetEndpoints(saved_); }

  // Sends both update and tracking requests to the same local port. Call it before constructing an
  // updater, which starts work at once.
  void PointAt(int port, uint32_t receiveMs = 3000) {
    WebEndpoints e;
    e.updateHost = u"127.0.0.1";
    e.updatePort = port;
    e.trackHost = u"127.0.0.1";
    e.trackPort = port;
    e.connectTimeoutMs = 2000;
    e.sendTimeoutMs = 2000;
    e.receiveTimeoutMs = receiveMs;
    WebUpdater::SetEndpoints(e);
  }

  // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
  static void WaitDone(WebUpdater& u) { ASSERT_TRUE(u.WaitFinished(realwork::kLimitMs)); }

  WebEndpoints saved_;
};

TEST_F(WebUpdaterTest, MarkerAndPayloadRules) {
  // The marker "DGU" needs a separator and a payload to count. The payload "ok" clears even the
  // whole reply, "err" leaves response and payload empty but keeps the reply, and other text is
  // handed over unchanged, stars included.
  struct Case {
    const char* reply;
    const char16_t* response;
    const char* payload;
    bool wholeKept;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\nDGU*ok", u"", "", false},
      {"HTTP/1.1 200 OK\r\n\r\nDGU*ok\r\nDGU*news", u"", "", false},
      {"HTTP/1.1 200 OK\r\n\r\nDGU*err", u"", "", true},
      {"HTTP/1.1 200 OK\r\n\r\nDGU*2.0*http://x/*News", u"2.0*http://x/*News",
       "2.0*http://x/*News", true},
      {"HTTP/1.1 200 OK\r\n\r\nhello", u"", "", true},
      {"HTTP/1.1 200 OK\r\n\r\nDGU", u"", "", true},   // marker at the very end
      {"HTTP/1.1 200 OK\r\n\r\nDGU*", u"", "", true},  // separator, no payload
  };
  for (const Case& c : cases) {
    TestServer server(c.reply);
    ASSERT_TRUE(server.Ok());
    PointAt(server.Port());
    WebUpdater u(nullptr, WebUpdater::kModeVersionCheck, u"", u"");
    WaitDone(u);
    EXPECT_TRUE(u.GetReplyReceived()) << c.reply;
    EXPECT_EQ(u.GetStatus(), u"") << c.reply;
    EXPECT_EQ(u.GetUpdaterResponse(), WString(c.response)) << c.reply;
    EXPECT_EQ(u.GetPayload(), c.payload) << c.reply;
    EXPECT_EQ(u.GetWholeReply().empty(), !c.wholeKept) << c.reply;
    if (c.wholeKept) {
      EXPECT_EQ(Debug::WS2S(u.GetWholeReply()), c.reply);
    }
    EXPECT_FALSE(u.IsRunning());
    // The value 1 means only that the work ran to its end; a failed connection returns it too.
    // Success shows in GetReplyReceived and GetStatus.
    EXPECT_EQ(u.GetReturnValue(), 1);
  }
}

TEST_F(WebUpdaterTest, OnlyTheFirst1024BytesAreExamined) {
  // A marker beyond byte 1024 is never seen; a payload that runs over the
  // buffer ends at byte 1024.
  std::string late = std::string(1500, 'x') + "DGU*late";
  // The marker ends at byte 1004, so 20 of the 2000 payload bytes fall inside the first 1024.
  // Neither reply has an HTTP header, and they are accepted all the same.
  std::string early = std::string(1000, 'y') + "DGU*" + std::string(2000, 'p');
  {
    TestServer server(late);
    PointAt(server.Port());
    WebUpdater u(nullptr, 0, u"", u"");
    WaitDone(u);
    EXPECT_TRUE(u.GetReplyReceived());
    EXPECT_EQ(u.GetPayload(), "");
    EXPECT_EQ(u.GetWholeReply().size(), 1024u);
  }
  {
    TestServer server(early);
    PointAt(server.Port());
    WebUpdater u(nullptr, 0, u"", u"");
    WaitDone(u);
    EXPECT_EQ(u.GetPayload(), std::string(1024 - 1004, 'p'));
  }
}

TEST_F(WebUpdaterTest, ExactRequestOfEachMode) {
  // Modes 0 and 1 build the query from separate values, so "&" and "=" inside a value are escaped.
  // Mode 3 receives a finished query: its "&" and "=" stay, while blanks and line breaks are still
  // escaped.
  struct Case {
    int mode;
    const char16_t* first;
    const char16_t* second;
    const char* expected;
  } cases[] = {
      {0, u"", u"",
       "GET /dgu?ver=1.2&game=demo&dist=shop HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
       "Connection: close\r\n\r\n"},
      {1, u"me@a.org", u"you@b.org",
       "GET /dgu?from=me%40a.org&to=you%40b.org&game=demo&dist=shop HTTP/1.1\r\n"
       "Host: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n"},
      // Hostile text: no line break, space, '&' or '%' reaches the request raw.
      {1, u"a@b.c HTTP/1.1\r\nX-Evil: 1\r\n\r\n", u"x&dist=evil%0d",
       "GET /dgu?from=a%40b.c%20HTTP%2F1.1%0D%0AX-Evil%3A%201%0D%0A%0D%0A"
       "&to=x%26dist%3Devil%250d&game=demo&dist=shop HTTP/1.1\r\n"
       "Host: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n"},
      {3, u"cmd=startgame&id=1&name=a b\r\n", u"",
       "GET /gametrack/Track?cmd=startgame&id=1&name=a%20b%0D%0A HTTP/1.1\r\n"
       "Host: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n"},
  };
  for (const Case& c : cases) {
    TestServer server("HTTP/1.1 200 OK\r\n\r\nDGU*ok");
    PointAt(server.Port());
    WebUpdater u(nullptr, c.mode, c.first, c.second);
    WaitDone(u);
    std::string expected = c.expected;
    // The port is known only once the server listens, so it is filled in here. Every expected text
    // must contain {port}, or replace throws on the failed find; 6 is the length of that mark.
    expected.replace(expected.find("{port}"), 6, std::to_string(server.Port()));
    EXPECT_EQ(server.Request(), expected) << "mode " << c.mode;
    EXPECT_TRUE(u.GetReplyReceived());
  }
}

TEST_F(WebUpdaterTest, PortEightyLeavesTheHostLineBare) {
  WebEndpoints e;
  e.updateHost = u"updates.example";
  e.updatePort = 80;
  EXPECT_EQ(WebUpdater::BuildRequest(0, u"", u"", e),
            "GET /dgu?ver=1.2&game=demo&dist=shop HTTP/1.1\r\nHost: updates.example\r\n"
            "Connection: close\r\n\r\n");
  // A host that is not a plain name gives no request at all.
  e.updateHost = u"a.example\r\nX: y";
  // The host goes into a header line, so a line break in it could add headers. The builder returns
  // an empty string instead of a request.
  EXPECT_EQ(WebUpdater::BuildRequest(0, u"", u"", e), "");
}

TEST_F(WebUpdaterTest, ARequestOverTheLimitFailsWithoutConnecting) {
  TestServer server("DGU*ok");
  PointAt(server.Port());
  WebUpdater u(nullptr, 1, WString(400, u' '), u"x");  // 400 spaces, 1200 encoded bytes
  WaitDone(u);
  EXPECT_FALSE(u.GetReplyReceived());
  EXPECT_EQ(u.GetStatus(), u"Request too long.");
  EXPECT_FALSE(server.Connected());
}

TEST_F(WebUpdaterTest, NetworkFailuresGiveTheirStatus) {
  int closedPort = 0;
  {
    // Listening briefly yields a port that was free; the end of the block closes it, so the
    // connection below finds nobody there.
    auto l = platform::ListenLoopback();
    ASSERT_NE(l, nullptr);
    closedPort = l->Port();
  }
  PointAt(closedPort);
  {
    WebUpdater u(nullptr, 0, u"", u"");
    WaitDone(u);
    EXPECT_FALSE(u.GetReplyReceived());
    EXPECT_EQ(u.GetStatus(), u"Socket connect failure.");
    EXPECT_EQ(u.GetReturnValue(), 1);
  }
  WebEndpoints e = WebUpdater::GetEndpoints();
  // The top-level domain .invalid is reserved and never resolves, which makes this lookup fail on
  // any network.
  e.updateHost = u"no-such-host.invalid";
  WebUpdater::SetEndpoints(e);
  {
    WebUpdater u(nullptr, 0, u"", u"");
    WaitDone(u);
    EXPECT_FALSE(u.GetReplyReceived());
    EXPECT_EQ(u.GetStatus(), u"DNS failure.");
  }
}

TEST_F(WebUpdaterTest, AServerThatNeverAnswersCannotHang) {
  {
    TestServer server("", true);
    PointAt(server.Port(), 300);
    auto start = Clock::now();
    WebUpdater u(nullptr, 0, u"", u"");
    WaitDone(u);
    // The receive timeout is 300 ms; the wide limit leaves room for a slow machine.
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_FALSE(u.GetReplyReceived());
    EXPECT_EQ(u.GetStatus(), u"Socket receive failure.");
  }
  {
    // A long receive time, then the updater is deleted mid-request.
    TestServer server("", true);
    PointAt(server.Port(), 60000);
    auto* u = new WebUpdater(nullptr, 0, u"", u"");
    // The request has reached the server by now, so the updater is deleted while it waits for the
    // reply.
    ASSERT_FALSE(server.Request().empty());
    EXPECT_TRUE(u->IsRunning());
    auto start = Clock::now();
    delete u;
    // Far below the receive timeout of 60 seconds, so the destructor must break off the wait and
    // not sit it out.
    EXPECT_LT(MsSince(start), 3000);
  }
}

TEST_F(WebUpdaterTest, ReadsHostAndPortFromEndpointsOnly) {
  WebEndpoints e;
  EXPECT_EQ(e.updatePort, 80);
  EXPECT_EQ(e.trackPort, 80);
  EXPECT_FALSE(e.updateHost.empty());
}

TEST(WebUpdaterEncoding, PercentEncodesAllButUnreserved) {
  // The tilde stays as it is here, whereas StringUtils::URLEncode turns it into %7E.
  EXPECT_EQ(WebUpdater::EncodeQueryValue("aZ09-_.~"), "aZ09-_.~");
  EXPECT_EQ(WebUpdater::EncodeQueryValue("a b&c=d%\r\n\x7f\xe9"), "a%20b%26c%3Dd%25%0D%0A%7F%E9");
}

class FakeServices : public Tracker::Services {
 public:
  int GetSessionId() override { return 42; }
  int GetGameVariantId() override { return 3; }
  // Records the query without starting any network work, and keeps only the latest call.
  void CreateNewWebUpdater(int mode, const WString& first, const WString& second) override {
    lastMode = mode;
    lastFirst = first;
    lastSecond = second;
  }
  int lastMode = -1;
  WString lastFirst, lastSecond;
};

TEST(Tracker, BuildsAndSendsItsQueries) {
  // The clock counts milliseconds and the queries carry seconds, so 10000 appears as time=10.
  ScopedFakeTicks clock(10000);
  Debug::SetProductName(u"Demo Game");
  Debug::SetProductVersion(u"1.2");
  FakeServices services;
  Tracker t(&services);
  // The product name and this text are escaped one by one before joining, so the "&" in "full&x"
  // cannot split the query.
  t.TrackerStartGame(u"full&x");
  EXPECT_EQ(services.lastMode, 3);
  EXPECT_EQ(services.lastFirst,
            u"cmd=startgame&id=3&session=42&time=10&name=Demo%20Game&var=full%26x&ver=1.2&api=1");
  EXPECT_EQ(services.lastSecond, u"");

  t.TrackerLevelStart(100, 3);
  clock.Advance(5000);
  t.TrackerLevelPaused(true);
  clock.Advance(2000);
  t.TrackerLevelPaused(false);
  clock.Advance(3000);
  // The level starts at 10 s and runs 5 s, pauses 2 s and runs 3 s more. That is 10 s in all, less
  // the pause: 8. The query below reports the raw times 10 and 20 and gives the pause separately.
  EXPECT_EQ(t.GetLevelTimeMinusPauses(), 8);
  // These are all plain integers, so the expected query is what guards their order: level, score,
  // lives, cause, previous time, then the ten misc values.
  t.TrackerLevelEnd(2, 250, 1, 4, 99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  EXPECT_EQ(services.lastFirst,
            u"cmd=endlevel&id=3&session=42&level=2&btime=10&etime=20&bscore=100&escore=250"
            u"&blives=3&elives=1&endcause=4&prevtime=99&pausetime=2&misc1=1&misc2=2&misc3=3"
            u"&misc4=4&misc5=5&misc6=6&misc7=7&misc8=8&misc9=9&misc10=10");
}

TEST(AutoUpdater, StartsTheUpdaterWithAnArgumentVector) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "updater";
  fs::create_directories(dir);
  fs::path out = dir / "got.txt";
  {
    std::ofstream s(dir / "WebUpdater");
    // The script prints each argument in brackets, to show where one ends. It writes to a
    // temporary name and renames it, so the result file is complete as soon as it exists.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" << out.string()
      << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(dir / "WebUpdater", fs::perms::owner_all);
  // The name with .exe starts the file without it. Quotes hold "new version" together, and ";id"
  // arrives as plain text because no shell reads the line.
  ASSERT_TRUE(AutoUpdater::StartUpdater(dir.string(), "WebUpdater.exe",
                                        u"-update \"new version\" ;id"));
  realwork::StepUntil([&] { return fs::exists(out); }, [] { SDL_Delay(10); });
  std::ifstream in(out);
  std::string got;
  std::getline(in, got);
  EXPECT_EQ(got, "[-update][new version][;id]");
  EXPECT_FALSE(AutoUpdater::StartUpdater(dir.string(), "WebUpdateSvc.exe", u""));
}

}  // namespace

namespace {

TEST(AutoUpdater, TheUpdaterGetsTheAddressAsOneArgumentAndAFailedStartIsAFailure) {
  File::ResetForTesting();
  File::SetProgramFolder(u"/game folder");
  // It is never passed to AutoUpdater; the starts are recorded here as long as this object is
  // alive.
  FakeProcessService processes;
  EXPECT_EQ(u"/game folder/WebUpdater", AutoUpdater::UpdaterFile());
  // Blanks, quotes and shell words stay inside the one argument.
  const WString address = u"http://h/x y\"z\";rm -rf ~/updater21.ini";
  EXPECT_TRUE(AutoUpdater::HandleUpdateNew(address));
  // A failed start is still recorded, which is why two entries are expected below.
  processes.startSucceeds = false;
  EXPECT_FALSE(AutoUpdater::HandleUpdateNew(u"http://h/u.ini"));
  ASSERT_EQ(2u, processes.started.size());
  EXPECT_EQ("/game folder/WebUpdater [" + wstr::ToUtf8(address) + "]", processes.started[0]);
  EXPECT_EQ("/game folder/WebUpdater [http://h/u.ini]", processes.started[1]);
  // Only web links of a sane length reach it: options, files, scripts and
  // a link of 5000 characters are refused before any start.
  processes.started.clear();
  processes.startSucceeds = true;
  for (const WString& refused :
       {WString(u"--config=xupdater21.ini"), WString(u"-x http://h/u.ini"),
        WString(u"file:///etc/passwdupdater21.ini"), WString(u"javascript:alert(1)updater21.ini"),
        WString(u"http://h/") + WString(5000, u'a'), WString(u"http://")}) {
    EXPECT_FALSE(AutoUpdater::HandleUpdateNew(refused)) << wstr::ToUtf8(refused).substr(0, 40);
  }
  EXPECT_EQ(std::vector<std::string>{}, processes.started);
  // The program folder is global state and must not carry over into other tests.
  File::ResetForTesting();
}

}  // namespace
