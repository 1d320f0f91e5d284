// A one-connection HTTP server on 127.0.0.1 for the tests of the web requests.
#ifndef TESTS_SUPPORT_LOOPBACKHTTPSERVER_H
#define TESTS_SUPPORT_LOOPBACKHTTPSERVER_H

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Socket.h"
#include "support/RealWork.h"

// A one-connection HTTP server on 127.0.0.1: reads the request up to its
// empty line, then sends the reply (unless silent) and closes. Each of its
// waits is bounded by real time (realwork::kLimit), and ends when the server
// goes.
class TestServer {
 public:
  explicit TestServer(std::string reply, bool silent = false)
      : listener_(platform::ListenLoopback()), reply_(std::move(reply)), silent_(silent) {
    if (listener_ == nullptr) return;
    worker_ = std::thread([this] { Run(); });
  }
  ~TestServer() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }
  int Port() const { return listener_ != nullptr ? listener_->Port() : 0; }
  bool Ok() const { return listener_ != nullptr; }
  // The request once the server saw it (read after the updater ended).
  std::string Request() {
    realwork::StepUntil([&] { return gotRequest_.load(); }, [] { SDL_Delay(10); });
    std::lock_guard<std::mutex> hold(lock_);
    return request_;
  }
  bool Connected() const { return connected_; }

 private:
  void Run() {
    // Waits for the updater in short steps, so a test whose updater never
    // connects (by design) ends as soon as it is done.
    const realwork::Deadline deadline;
    std::unique_ptr<platform::TcpConnection> conn;
    while (conn == nullptr && !stop_ && !deadline.Passed()) conn = listener_->Accept(50);
    if (conn == nullptr) return;
    connected_ = true;
    std::string got;
    char buf[512];
    while (got.find("\r\n\r\n") == std::string::npos && !stop_ && !deadline.Passed()) {
      long n = conn->Receive(buf, sizeof(buf), 10);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      if (n == 0 || n == -1) break;
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      request_ = got;
    }
    gotRequest_ = true;
    if (silent_) {
      // Holds the connection open without a word until told to stop.
      while (!stop_ && !deadline.Passed()) SDL_Delay(10);
      return;
    }
    conn->SendAll(reply_.data(), reply_.size(), 2000);
  }

  std::unique_ptr<platform::TcpListener> listener_;
  std::string reply_;
  bool silent_;
  std::thread worker_;
  std::atomic<bool> stop_{false}, gotRequest_{false}, connected_{false};
  std::mutex lock_;
  std::string request_;
};

#endif  // TESTS_SUPPORT_LOOPBACKHTTPSERVER_H
