// Fuzz target of web replies: the web updater asks a loopback peer on 127.0.0.1, which answers with the input.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "framework/core/WebUpdater.h"
#include "platform/Socket.h"

namespace {

// Serves one connection: reads the request up to its empty line, sends the
// reply in pieces and closes. Every wait is short, so an input takes a few
// milliseconds.
void Serve(platform::TcpListener* listener, const std::string& reply, size_t piece) {
  std::unique_ptr<platform::TcpConnection> conn = listener->Accept(1000);
  if (!conn) return;
  std::string got;
  char buf[512];
  for (int i = 0; i < 50 && got.find("\r\n\r\n") == std::string::npos; ++i) {
    long n = conn->Receive(buf, sizeof buf, 20);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
    if (n == 0 || n == -1) break;
  }
  for (size_t at = 0; at < reply.size(); at += piece) {
    if (!conn->SendAll(reply.data() + at, std::min(piece, reply.size() - at), 200)) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp("web");
  SDL_Init(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int modes[] = {WebUpdater::kModeVersionCheck, WebUpdater::kModeTellAFriend,
                       WebUpdater::kModeTracking};
  const int mode = modes[(data[0] & 3) % 3];
  const size_t piece = 1 + (data[0] >> 2) * 16;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::unique_ptr<platform::TcpListener> listener = platform::ListenLoopback();
  if (!listener) return 0;
  WebEndpoints endpoints;
  endpoints.updateHost = endpoints.trackHost = u"127.0.0.1";
  endpoints.updatePort = endpoints.trackPort = listener->Port();
  endpoints.connectTimeoutMs = 500;
  endpoints.sendTimeoutMs = 500;
  endpoints.receiveTimeoutMs = 300;
  WebUpdater::SetEndpoints(endpoints);

  std::thread peer(Serve, listener.get(), reply, piece);
  {
    WebUpdater updater(nullptr, mode, u"from@example.invalid", u"to@example.invalid");
    for (int i = 0; i < 400 && updater.IsRunning(); ++i) SDL_Delay(2);
    updater.GetReplyReceived();
    updater.GetStatus();
    const std::string payload = updater.GetPayload();
    fuzz::Check(payload.size() <= WebUpdater::kReplyBufferSize, "the payload fits the buffer");
    updater.GetUpdaterResponse();
    updater.GetWholeReply();
  }
  peer.join();
  return 0;
}
