// Tests of the TCP connection service against a loopback listener.
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The tests drive the connection service with real sockets inside one process and one thread. A
// listener supplies its own port number, a client connects to it, and the accepted end then
// exchanges bytes with the client. Calls that could block are given a wait limit, so a failure
// ends the test instead of hanging it.
TEST(Socket, NumericHostsAreRecognised) {
  struct Case {
    const char* host;
    bool numeric;
  } cases[] = {{"127.0.0.1", true}, {"::1", true},      {"10.0.0.255", true},
               {"localhost", false}, {"1.2.3", false}, {"example.invalid", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(platform::IsNumericHost(c.host), c.numeric) << c.host;
}

TEST(Socket, ConnectsSendsAndReceivesOverLoopback) {
  auto listener = platform::ListenLoopback();
  ASSERT_NE(listener, nullptr);
  std::unique_ptr<platform::TcpConnection> client;
  // Connecting before accepting works on one thread because the system completes the handshake
  // while the connection waits in the listener's queue.
  ASSERT_EQ(platform::Connect("127.0.0.1", listener->Port(), 2000, nullptr, &client),
            platform::ConnectResult::kOk);
  auto server = listener->Accept(2000);
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(client->SendAll("ping", 4, 2000));
  char buf[16] = {};
  EXPECT_EQ(server->Receive(buf, sizeof(buf), 2000), 4);
  EXPECT_EQ(std::string(buf, 4), "ping");
  // Nothing more: the wait ends with -2 in time.
  EXPECT_EQ(client->Receive(buf, sizeof(buf), 50), -2);
  // Destroying the server's end closes the stream, so the client then reads 0, distinct from the
  // -2 of a wait that ran out.
  server.reset();
  EXPECT_EQ(client->Receive(buf, sizeof(buf), 2000), 0);
}

TEST(Socket, ClosedPortAndBadNamesFail) {
  int port = 0;
  {
    // The listener lives only in this block, so its port was valid but has no listener when
    // Connect tries it.
    auto listener = platform::ListenLoopback();
    ASSERT_NE(listener, nullptr);
    port = listener->Port();
  }
  std::unique_ptr<platform::TcpConnection> c;
  EXPECT_EQ(platform::Connect("127.0.0.1", port, 2000, nullptr, &c),
            platform::ConnectResult::kConnectFailed);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(platform::Connect("no-such-host.invalid", 80, 2000, nullptr, &c),
            platform::ConnectResult::kNameFailed);
  EXPECT_EQ(platform::Connect("127.0.0.1", 0, 2000, nullptr, &c),
            platform::ConnectResult::kConnectFailed);
}

TEST(Socket, AcceptWaitsOnlyItsTime) {
  auto listener = platform::ListenLoopback();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->Accept(20), nullptr);
}

}  // namespace
