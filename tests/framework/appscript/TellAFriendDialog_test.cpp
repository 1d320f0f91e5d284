// Tests of the tell-a-friend dialog: its reader and items, the friend's address check, input limits that keep the request within its size, a send to a loopback server with trimmed addresses encoded once and kept out of the log, a refused send, and the confirmation dialog.
#include "framework/appscript/TellAFriendDialog.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AppScriptTestEnv.h"
#include "framework/appscript/OptionsDialog.h"
#include "framework/core/Debug.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "support/LoopbackHttpServer.h"
#include "support/RealWork.h"

namespace {

// The application's web updater as the framework keeps it: one at a time,
// the new one replacing the old.
class TellApp : public ScreenApp {
 public:
  Thread* GetWebUpdater() override { return updater.get(); }
  void CreateNewWebUpdater(int mode, const WString& first, const WString& second) override {
    // The old updater is destroyed before the new one is constructed. Assignment alone would
    // construct the new one first, and two would exist for a moment.
    updater.reset();
    updater = std::make_unique<WebUpdater>(nullptr, mode, first, second);
    // Counts the requests created, so a test can tell a refused send, which leaves it unchanged,
    // from one that went out.
    ++made;
  }
  std::unique_ptr<Thread> updater;
  int made = 0;
};

// The options dialog's side of a send, as it uses the dialog: the send
// button's report sends, and 800 ms later (its OptionsStateConfirmSend) the
// confirmation replaces an earlier one.
class SendingOpener : public CastMember, public DialogListener {
 public:
  SendingOpener(Cast* cast, AppScriptFrameworkServices* app) : CastMember(cast, 0, 0, 1), app(app) {}
  void DialogButtonClicked(int dialog, int item, int) override {
    if (dialog != TellAFriendDialog::kDialogId || item != TellAFriendDialog::kSendItem) return;
    // Send returns false when the friend's address is not valid. The state change is then never
    // asked for, and no confirmation follows.
    if (tell != nullptr && tell->Send(app))
      ChangeState(OptionsStateConfirmSend, TellAFriendDialog::kConfirmationDelayMs);
  }
  void DoState(int state) override {
    if (state != OptionsStateConfirmSend) return;
    // The earlier confirmation is released before the pointer is overwritten, otherwise the opener
    // would lose its only handle to it.
    if (confirmation != nullptr) confirmation->Release();
    confirmation = TellAFriendDialog::ShowConfirmation(config, GetCast(), this);
  }
  AppScriptFrameworkServices* app;
  // Borrowed pointers: the test sets tell and config before the click and keeps both alive until
  // the confirmation has been shown.
  TellAFriendDialog* tell = nullptr;
  ConfigFileTellAFriendDialog* config = nullptr;
  CastMemberDialogResizable* confirmation = nullptr;
};

// Tests write a config with WriteTell, open the dialog with Open, and drive it by typed keys or
// direct calls. The web endpoints are shared by the whole process, so they are saved before each
// test and restored after it.
class TellAFriendDialogTest : public AppScriptTest {
 protected:
  void SetUp() override {
    AppScriptTest::SetUp();
    saved_ = WebUpdater::GetEndpoints();
    app = std::make_unique<TellApp>();
    FrameworkServices::SetApp(app.get());
    WritePicture("images/tile.png", 1, 1, 20, 20, 60);
    WritePicture("images/send.png", 120, 10, 0, 200, 0);
  }
  void TearDown() override {
    if (confirmation != nullptr) confirmation->Release();
    Frame();
    Drop();
    // The config goes after both dialogs, because they were built from a pointer to it.
    config.reset();
    WebUpdater::SetEndpoints(saved_);
    AppScriptTest::TearDown();
  }
  TellApp& Tell() { return static_cast<TellApp&>(App()); }
  // The limit goes into both input sections. The label shadow goes into [info] only, as [info2]
  // has no shadowcol. The confirmation's section is in the same file, so one reader serves both
  // dialogs.
  void WriteTell(int limit = 40, const std::string& labelShadow = "0,0,0,255") {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=8\n";
    const std::string input = "dim=158,12\nlimit=" + std::to_string(limit) + "\n" + font +
                              "col=0,0,0,255\nbackcol=255,255,255,255\n";
    WriteProgramFile(
        "cfg/dtellfriend.cfg",
        "[bodytext]\npos=2,2\ndim=150,20\njustify=1\n" + font + "col=255,255,255,255\n"
        "shadowdepth=2\n"
        "[textinput]\npos=1,30\n" + input + "[textinput2]\npos=1,50\n" + input +
        "[info]\npos=2,30\nwidth=45\n" + font + "col=255,255,0,255\nshadowcol=" + labelShadow +
        "\n[info2]\npos=2,50\nwidth=45\n" + font + "col=255,255,0,255\n"
        "[text]\ntitle=Tell a friend\nnotvalid=Not valid\nto=Friend\nfrom=You\n"
        "[dialog]\ncontrols=list\ntext=0\nmargin=4\nminsize=160,120\n"
        "[list]\n1=box\n2=send\n"
        "[box]\ntype=background\nimg=images/tile.png\nheaderheight=0\n"
        "[send]\ntype=button\nimg=images/send.png\nid=1\nexitcode=0\npos=10,90\n"
        "[confirmation]\ncontrols=clist\ntext=Thanks\nminsize=80,40\n" + font +
        "[clist]\n1=cbox\n[cbox]\ntype=background\nimg=images/tile.png\nheaderheight=0\n"
        "pos=30,40\n");
  }
  TellAFriendDialog& Open() {
    // The old dialog has to go first, since the assignment to config below destroys the reader it
    // was built from. A reference returned by an earlier Open is therefore dead after this call.
    Drop();
    App().manager->SetMasterAlphaValue(255);
    config = std::make_unique<ConfigFileTellAFriendDialog>(u"cfg/dtellfriend.cfg", nullptr);
    dialog = new TellAFriendDialog(config.get(), App().manager->GetCast(),
                                                 TellAFriendDialog::kDialogId, nullptr);
    dialog->Init(config.get(), u"dialog");
    dialog->CastMemberDialogImage::Show(0, 0, 0, 0, false, 0);
    for (int i = 0; i < 10; ++i) Frame();
    return *dialog;
  }
  void Drop() { ReleaseDialog(dialog); }
  void PointUpdaterAt(int port) {
    WebEndpoints e;
    e.updateHost = u"127.0.0.1";
    e.updatePort = port;
    // Short timeouts keep a test from hanging for long when a server stays silent.
    e.connectTimeoutMs = 2000;
    e.sendTimeoutMs = 2000;
    e.receiveTimeoutMs = 3000;
    WebUpdater::SetEndpoints(e);
  }
  // Keys typed into the dialog's focused input.
  void Type(DialogItem* input, const std::string& keys) {
    // The click lands two pixels inside the input's corner and gives it the focus that the keys
    // need.
    DialogMouse(dialog).Click(input->GetScreenX() + 2, input->GetScreenY() + 2);
    for (char c : keys) {
      // The character doubles as the key symbol, which works because SDL's symbols for lower-case
      // letters, digits and ASCII punctuation equal their character codes. Capitals have no such
      // symbol.
      dialog->KeyDown(static_cast<SDLKey>(c), KMOD_NONE, static_cast<unsigned short>(c), false);
      Frame();
    }
  }

  WebEndpoints saved_;
  std::unique_ptr<ConfigFileTellAFriendDialog> config;
  TellAFriendDialog* dialog = nullptr;  // the cast's
  CastMemberDialogResizable* confirmation = nullptr;  // the cast's
};

TEST_F(TellAFriendDialogTest, TheReaderSetsUpTheInputsTheBodyAndTheLabels) {
  WriteTell(40);
  TellAFriendDialog& d = Open();
  EXPECT_EQ(u"TellAFriendDialog", d.GetName());
  ASSERT_NE(nullptr, d.GetFromInput());
  ASSERT_NE(nullptr, d.GetToInput());
  EXPECT_EQ(d.GetFromInput(), d.GetItemByID(TellAFriendDialog::kFromItem));
  EXPECT_EQ(d.GetToInput(), d.GetItemByID(TellAFriendDialog::kToItem));
  EXPECT_EQ(40, d.GetToInput()->GetMaxChars());
  EXPECT_EQ(u"Tell a friend", d.GetBodyItem()->GetText());
  EXPECT_EQ(2, d.GetBodyItem()->GetShadowDepth());
  EXPECT_EQ(u"You", d.GetFromLabel()->GetText());
  EXPECT_EQ(u"Friend", d.GetToLabel()->GetText());
  EXPECT_EQ(1, d.GetToLabel()->GetShadowDepth()) << "an opaque [info] shadowcol";
  Drop();
  WriteTell(40, "-1,0,0");
  EXPECT_EQ(0, Open().GetFromLabel()->GetShadowDepth()) << "a clear [info] shadowcol";
}

TEST_F(TellAFriendDialogTest, TheFriendsAddressIsChecked) {
  WriteTell();
  TellAFriendDialog& d = Open();
  struct Case {
    const char16_t* typed;
    bool valid;
  } const cases[] = {
      {u"pal@there.example", true}, {u"  pal@there.example\t", true}, {u"p.al@there", true},
      {u"a@b.", true},              {u"@pal.example", false},          {u"@a@b.c", true},
      {u"pal.there.example", false}, {u"pal@there", false},            {u"   ", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    // A failed check overwrites the label, so it is reset on each pass. Otherwise the text left by
    // one case could decide the next.
    d.GetToLabel()->SetText(u"Friend");
    d.GetToInput()->SetText(c.typed);
    EXPECT_EQ(c.valid, d.CheckEMail()) << wstr::ToUtf8(c.typed);
    EXPECT_EQ(c.valid ? u"Friend" : u"Not valid", d.GetToLabel()->GetText())
        << wstr::ToUtf8(c.typed);
  }
  d.GetFromInput()->SetText(u" \tme@home.example  ");
  EXPECT_EQ(u"me@home.example", d.GetFrom()) << "blanks and tabs trimmed";
}

TEST_F(TellAFriendDialogTest, TheLimitsKeepBothAddressesWithinTheRequest) {
  PointUpdaterAt(8080);
  const int fits = TellAFriendDialog::LargestFittingLimit();
  // An @ is sent as %40, three bytes for one character, so addresses made only of @ are the
  // longest that a limit can produce once encoded.
  const WString most(static_cast<size_t>(fits), u'@');
  const WString more(static_cast<size_t>(fits + 1), u'@');
  const WebEndpoints endpoints = WebUpdater::GetEndpoints();
  EXPECT_FALSE(WebUpdater::BuildRequest(1, most, most, endpoints).empty()) << fits;
  // BuildRequest returns an empty string when the request does not fit. One more character in each
  // address must tip it over, which proves the limit is the largest and not just a sufficient one.
  EXPECT_TRUE(WebUpdater::BuildRequest(1, more, more, endpoints).empty()) << fits;
  EXPECT_GT(fits, 60) << "room for ordinary addresses";

  struct Case {
    int configured;
    int expected;
  } const cases[] = {{5, 5}, {fits, fits}, {fits + 1, fits}, {900, fits}, {0, 0}, {-4, 0}};
  // A configured limit above the fitting one is cut down to it, and a negative one becomes 0. The
  // pair fits and fits + 1 pins the exact boundary.
  for (const Case& c : cases) {
    WriteTell(c.configured);
    TellAFriendDialog& d = Open();
    EXPECT_EQ(c.expected, d.GetFromInput()->GetMaxChars()) << c.configured;
    EXPECT_EQ(c.expected, d.GetToInput()->GetMaxChars()) << c.configured;
    Drop();
  }

  // Typing stops at the limit.
  WriteTell(5);
  TellAFriendDialog& d = Open();
  // Eight keys are typed against a limit of 5, so the last three have no effect.
  Type(d.GetToInput(), "abcdefgh");
  EXPECT_EQ(u"abcde", d.GetToInput()->GetText());
}

TEST_F(TellAFriendDialogTest, ASendReachesTheServerWithTrimmedAddressesEncodedOnce) {
  WriteTell();
  TestServer server("HTTP/1.1 200 OK\r\n\r\nDGU*ok");
  ASSERT_TRUE(server.Ok());
  PointUpdaterAt(server.Port());
  Debug::AllowDebugDotText(true);
  TellAFriendDialog& d = Open();
  // The plus sign and the @ both need encoding. Encoded once they arrive as %2B and %40; a second
  // pass would turn them into %252B and %2540.
  Type(d.GetFromInput(), " me+you@home.example ");
  Type(d.GetToInput(), "  pal@there.example");
  // An earlier request still under way is replaced; the line about it
  // names no address.
  TestServer silent("", true);
  PointUpdaterAt(silent.Port());
  Tell().CreateNewWebUpdater(0, u"", u"");
  // The first request must really be connected before Send replaces it, or the log line about a
  // request still running might not be written.
  ASSERT_TRUE(realwork::StepUntil([&] { return silent.Connected(); }, [] { SDL_Delay(5); }));
  // Pointed back before the send, otherwise the real request would go to the silent server.
  PointUpdaterAt(server.Port());

  EXPECT_TRUE(d.Send(&Tell()));
  auto* updater = dynamic_cast<WebUpdater*>(Tell().updater.get());
  ASSERT_NE(nullptr, updater);
  ASSERT_TRUE(updater->WaitFinished(realwork::kLimitMs));
  const std::string request = server.Request();
  // A position of 0 means the request starts with this text. The closing & ends the friend's
  // address exactly, and whatever follows is not checked.
  EXPECT_EQ(0u, request.find("GET /dgu?from=me%2Byou%40home.example&to=pal%40there.example&"))
      << request;
  EXPECT_TRUE(updater->GetReplyReceived());
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(d.IsAttached()) << "the dialog detaches after a valid send";
  // The log is closed before it is read, so that buffered lines reach the file.
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  const std::string log = ReadUserFile("debug.txt");
  EXPECT_NE(std::string::npos, log.find("an earlier web request was still running")) << log;
  // Only the domains are searched for, because they look the same plain or encoded. A search for
  // the full address would miss one logged with %40.
  EXPECT_EQ(std::string::npos, log.find("there.example")) << log;
  EXPECT_EQ(std::string::npos, log.find("home.example")) << log;
}

TEST_F(TellAFriendDialogTest, AnEmptySenderIsSentAndAnInvalidFriendIsNot) {
  WriteTell();
  TestServer server("HTTP/1.1 200 OK\r\n\r\nDGU*ok");
  ASSERT_TRUE(server.Ok());
  PointUpdaterAt(server.Port());
  TellAFriendDialog& d = Open();
  Type(d.GetToInput(), "pal.there.example");
  EXPECT_FALSE(d.Send(&Tell()));
  EXPECT_EQ(0, Tell().made) << "nothing is sent";
  EXPECT_TRUE(d.IsAttached()) << "the dialog stays";
  EXPECT_EQ(u"Not valid", d.GetToLabel()->GetText());

  // The same dialog is used again, which shows that a refused send leaves it able to send once the
  // address is corrected.
  d.GetToInput()->SetText(u"pal@there.example");
  EXPECT_TRUE(d.Send(&Tell()));
  auto* updater = dynamic_cast<WebUpdater*>(Tell().updater.get());
  ASSERT_NE(nullptr, updater);
  ASSERT_TRUE(updater->WaitFinished(realwork::kLimitMs));
  // The from parameter stays in the request with an empty value, so a missing sender does not
  // block a send.
  EXPECT_EQ(0u, server.Request().find("GET /dgu?from=&to=pal%40there.example&"))
      << server.Request();
}

TEST_F(TellAFriendDialogTest, TheConfirmationShowsOnTopAtItsBoxPosition) {
  WriteTell();
  Open();
  // Kept in the fixture's member so that TearDown releases it even when an assertion ends the test
  // early.
  confirmation = TellAFriendDialog::ShowConfirmation(config.get(), App().manager->GetCast(),
                                                      nullptr);
  ASSERT_NE(nullptr, confirmation);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(TellAFriendDialog::kConfirmationId, confirmation->GetID());
  EXPECT_TRUE(confirmation->IsAttached());
  EXPECT_EQ(confirmation, App().manager->GetCast()->GetTopDialog());
  // The position comes from pos=30,40 of the [cbox] background control, as the [confirmation]
  // section has no position of its own.
  EXPECT_EQ(30, confirmation->GetX());
  EXPECT_EQ(40, confirmation->GetY());
  EXPECT_EQ(u"Thanks", confirmation->GetText());
}

TEST_F(TellAFriendDialogTest, TheSendButtonSendsAndTheConfirmationFollows800msLaterEvenOnFailure) {
  WriteTell();
  // Nobody listens on the port: the request fails, the confirmation comes.
  int closedPort = 0;
  {
    TestServer gone("");
    ASSERT_TRUE(gone.Ok());
    // The server picks a port and is destroyed at the end of this block, which leaves a port
    // number that nobody listens on.
    closedPort = gone.Port();
  }
  PointUpdaterAt(closedPort);
  TellAFriendDialog& d = Open();
  auto* opener = new SendingOpener(App().manager->GetCast(), &Tell());
  opener->tell = &d;
  opener->config = config.get();
  d.SetListener(opener);
  d.GetToInput()->SetText(u"pal@there.example");
  DialogItem* send = d.GetItemByID(TellAFriendDialog::kSendItem);
  ASSERT_NE(nullptr, send);
  // No frames follow the click, so the time taken next is that of the send and the 800 ms are
  // measured from there.
  DialogMouse(&d).Click(testmouse::ItemCentre(send), testmouse::Clicking().ThenFrames(0));
  const uint32_t sent = Now();
  EXPECT_EQ(1, Tell().made) << "the send button sent";
  while (Now() - sent < 780) Frame(10);
  // The loop above stops at the first frame 780 ms or more after the send, short of the 800. The
  // five frames of 10 ms below then carry the clock past it.
  EXPECT_EQ(nullptr, opener->confirmation) << "not before 800 ms";
  for (int i = 0; i < 5; ++i) Frame(10);
  ASSERT_NE(nullptr, opener->confirmation) << "800 ms after the send";
  EXPECT_EQ(TellAFriendDialog::kConfirmationId, opener->confirmation->GetID());
  auto* updater = dynamic_cast<WebUpdater*>(Tell().updater.get());
  ASSERT_NE(nullptr, updater);
  ASSERT_TRUE(updater->WaitFinished(realwork::kLimitMs));
  // The request has failed, yet the confirmation was shown: it depends on Send having accepted the
  // address, not on the server's answer.
  EXPECT_FALSE(updater->GetReplyReceived());
  // The dialog outlives the opener, as TearDown releases it later, so it must let go of the
  // listener before the opener is deleted.
  d.SetListener(nullptr);
  // This confirmation is held by the opener and not by the fixture's member, so TearDown would not
  // release it.
  opener->confirmation->Release();
  App().manager->GetCast()->SafeDelete(opener);
  Frame();
}

}  // namespace
