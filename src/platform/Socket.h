// TCP client connections (and a loopback listener for tests) over the system's sockets.
#ifndef PLATFORM_SOCKET_H
#define PLATFORM_SOCKET_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// How opening a connection ended.
enum class ConnectResult {
  kOk,
  kNoNetwork,     // the socket layer is not usable at all
  kNameFailed,    // a host name that does not resolve
  kAddressFailed, // a numeric address that does not parse
  kConnectFailed, // refused, unreachable or timed out
  kCancelled,     // the caller's keep-going flag turned false
};

// One open TCP connection; closed when destroyed. Owned by whoever opened
// it; one thread at a time.
class TcpConnection {
 public:
  virtual ~TcpConnection() = default;
  // Sends all of data within timeoutMs; false on failure or timeout.
  virtual bool SendAll(const char* data, size_t size, uint32_t timeoutMs) = 0;
  // Waits at most timeoutMs for bytes and reads up to size of them: the count
  // read, 0 when the peer closed, -1 on failure, -2 when nothing came in time.
  virtual long Receive(char* buffer, size_t size, uint32_t timeoutMs) = 0;
};

// A listening socket on 127.0.0.1 for tests; closed when destroyed.
class TcpListener {
 public:
  virtual ~TcpListener() = default;
  virtual int Port() const = 0;
  // Waits at most timeoutMs for a client; null when none came.
  virtual std::unique_ptr<TcpConnection> Accept(uint32_t timeoutMs) = 0;
};

// True when host is a numeric IPv4 or IPv6 address (used as it is, without
// any lookup).
bool IsNumericHost(const std::string& host);

// Opens a TCP connection to host (a name, looked up with getaddrinfo, or a
// numeric address, parsed directly) and port, giving up after timeoutMs.
// keepGoing, when not null, is watched while waiting: turning false cancels.
// Any thread.
ConnectResult Connect(const std::string& host, int port, uint32_t timeoutMs,
                      const std::atomic<bool>* keepGoing, std::unique_ptr<TcpConnection>* out);

// Listens on 127.0.0.1; port 0 picks a free port. Null on failure.
std::unique_ptr<TcpListener> ListenLoopback(int port = 0);

}  // namespace platform

#endif  // PLATFORM_SOCKET_H
