// TCP connections over POSIX sockets: getaddrinfo, non-blocking connect and polled I/O.
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Waits are cut into slices so a keep-going flag is seen quickly.
constexpr int kSliceMs = 50;

// This clock is not moved when the system time is set, so deadlines keep their length. 2 s and
// 5,500,000 ns give 2005.
uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Polls fd for events until the deadline; >0 ready, 0 timed out or
// cancelled, <0 failure.
int PollUntil(int fd, short events, uint64_t deadline, const std::atomic<bool>* keepGoing) {
  for (;;) {
    // The flag is read before the clock and before each poll, so a cancelled wait ends within
    // about one slice.
    if (keepGoing != nullptr && !keepGoing->load()) return 0;
    uint64_t now = MonotonicMs();
    if (now >= deadline) return 0;
    uint64_t left = deadline - now;
    // With a flag and 120 ms left the slices are 50, 50 and 20. Without one a slice may last 60000
    // ms, a bound that also makes the 64-bit remainder fit poll's int.
    int slice = keepGoing != nullptr && left > static_cast<uint64_t>(kSliceMs)
                    ? kSliceMs
                    : static_cast<int>(left > 60000 ? 60000 : left);
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, slice);
    if (r < 0) {
      // An interrupted poll starts over with the time left until the same deadline, so signals do
      // not lengthen the wait.
      if (errno == EINTR) continue;
      return -1;
    }
    // May also mean an error or a hang-up, which poll reports unasked; the caller's next socket
    // call then finds out which.
    if (r > 0) return r;
  }
}

// Owns its descriptor and expects it to be non-blocking, as Accept() and ConnectOne() deliver it;
// otherwise a send or recv could block past the deadline.
class PosixConnection : public TcpConnection {
 public:
  explicit PosixConnection(int fd) : fd_(fd) {}
  ~PosixConnection() override { ::close(fd_); }

  // One deadline covers the whole block, however many sends it takes. On false a part of the data
  // may already have gone out.
  bool SendAll(const char* data, size_t size, uint32_t timeoutMs) override {
    uint64_t deadline = MonotonicMs() + timeoutMs;
    while (size > 0) {
      if (PollUntil(fd_, POLLOUT, deadline, nullptr) <= 0) return false;
      // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
      // SIGPIPE that could end the process.
      ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return false;
      }
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  // Gives the bytes of one recv, which may be fewer than size; 0 when the peer has closed, -1 on
  // failure and -2 on timeout. A size of 0 also gives 0, without touching the socket.
  long Receive(char* buffer, size_t size, uint32_t timeoutMs) override {
    if (size == 0) return 0;
    uint64_t deadline = MonotonicMs() + timeoutMs;
    for (;;) {
      int r = PollUntil(fd_, POLLIN, deadline, nullptr);
      if (r < 0) return -1;
      if (r == 0) return -2;
      ssize_t n = ::recv(fd_, buffer, size, 0);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return -1;
      }
      return static_cast<long>(n);
    }
  }

 private:
  int fd_;
};

class PosixListener : public TcpListener {
 public:
  PosixListener(int fd, int port) : fd_(fd), port_(port) {}
  ~PosixListener() override { ::close(fd_); }
  int Port() const override { return port_; }

  std::unique_ptr<TcpConnection> Accept(uint32_t timeoutMs) override {
    uint64_t deadline = MonotonicMs() + timeoutMs;
    // A timeout and a failure both come back as null.
    if (PollUntil(fd_, POLLIN, deadline, nullptr) <= 0) return nullptr;
    // The waiting connection can vanish between poll and accept; as the listener is non-blocking,
    // this then fails instead of hanging. The flags are given again because an accepted socket
    // does not inherit them.
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixConnection>(fd);
  }

 private:
  int fd_;
  int port_;
};

bool SetNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Connects to one address; kOk with *fdOut set, or the failure.
ConnectResult ConnectOne(const sockaddr* addr, socklen_t len, int family, uint64_t deadline,
                         const std::atomic<bool>* keepGoing, int* fdOut) {
  int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return ConnectResult::kNoNetwork;
  if (!SetNonBlocking(fd)) {
    ::close(fd);
    return ConnectResult::kNoNetwork;
  }
  int r = ::connect(fd, addr, len);
  // EINPROGRESS is the normal answer of a non-blocking connect: the attempt goes on and is waited
  // for below.
  if (r != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return ConnectResult::kConnectFailed;
  }
  if (r != 0) {
    int ready = PollUntil(fd, POLLOUT, deadline, keepGoing);
    if (ready <= 0) {
      ::close(fd);
      // PollUntil() gives 0 for both a timeout and a cancel, so the flag is read again to tell
      // them apart.
      bool cancelled = keepGoing != nullptr && !keepGoing->load();
      return cancelled ? ConnectResult::kCancelled : ConnectResult::kConnectFailed;
    }
    // Writable only says that the attempt is over; SO_ERROR holds its outcome, 0 for a connection.
    int err = 0;
    socklen_t errLen = sizeof(err);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0 || err != 0) {
      ::close(fd);
      return ConnectResult::kConnectFailed;
    }
  }
  *fdOut = fd;
  return ConnectResult::kOk;
}

}  // namespace

bool IsNumericHost(const std::string& host) {
  in_addr a4{};
  in6_addr a6{};
  return ::inet_pton(AF_INET, host.c_str(), &a4) == 1 || ::inet_pton(AF_INET6, host.c_str(), &a6) == 1;
}

ConnectResult Connect(const std::string& host, int port, uint32_t timeoutMs,
                      const std::atomic<bool>* keepGoing, std::unique_ptr<TcpConnection>* out) {
  out->reset();
  if (port <= 0 || port > 65535) return ConnectResult::kConnectFailed;
  // One deadline is shared by all addresses tried: one that hangs uses up the time of those after
  // it.
  uint64_t deadline = MonotonicMs() + timeoutMs;
  // A zero byte would cut the name short in c_str() and a different host would be looked up.
  if (host.empty() || host.find('\0') != std::string::npos) return ConnectResult::kNameFailed;

  // A numeric address is parsed as it is: no lookup of any kind.
  sockaddr_in a4{};
  sockaddr_in6 a6{};
  if (::inet_pton(AF_INET, host.c_str(), &a4.sin_addr) == 1) {
    a4.sin_family = AF_INET;
    a4.sin_port = htons(static_cast<uint16_t>(port));
    int fd = -1;
    ConnectResult r = ConnectOne(reinterpret_cast<sockaddr*>(&a4), sizeof(a4), AF_INET, deadline,
                                 keepGoing, &fd);
    if (r == ConnectResult::kOk) *out = std::make_unique<PosixConnection>(fd);
    return r;
  }
  if (::inet_pton(AF_INET6, host.c_str(), &a6.sin6_addr) == 1) {
    a6.sin6_family = AF_INET6;
    a6.sin6_port = htons(static_cast<uint16_t>(port));
    int fd = -1;
    ConnectResult r = ConnectOne(reinterpret_cast<sockaddr*>(&a6), sizeof(a6), AF_INET6, deadline,
                                 keepGoing, &fd);
    if (r == ConnectResult::kOk) *out = std::make_unique<PosixConnection>(fd);
    return r;
  }

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  // Given as text so that getaddrinfo writes the port into each address it returns.
  std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || list == nullptr) {
    if (list != nullptr) ::freeaddrinfo(list);
    return ConnectResult::kNameFailed;
  }
  ConnectResult result = ConnectResult::kConnectFailed;
  for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
    int fd = -1;
    result = ConnectOne(ai->ai_addr, ai->ai_addrlen, ai->ai_family, deadline, keepGoing, &fd);
    if (result == ConnectResult::kOk) {
      *out = std::make_unique<PosixConnection>(fd);
      break;
    }
    // Other failures move on to the next address, so the result returned is that of the last one
    // tried.
    if (result == ConnectResult::kCancelled || MonotonicMs() >= deadline) break;
  }
  ::freeaddrinfo(list);
  return result;
}

// Reachable only from this machine, as it binds to 127.0.0.1. With port 0 the system picks a free
// port, which Port() then tells.
std::unique_ptr<TcpListener> ListenLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (fd < 0) return nullptr;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return nullptr;
  }
  // Reads the bound address back into a, since only the system knows the port chosen for 0.
  socklen_t len = sizeof(a);
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixListener>(fd, ntohs(a.sin_port));
}

}  // namespace platform
