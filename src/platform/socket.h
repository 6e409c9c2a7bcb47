// TCP connections: connecting with a time-out, sending and receiving with time-outs, and a
// listener (the tests' peers, and the message listeners once they come). Every wait is bounded,
// so a dead peer costs a time-out, never a hung script. POSIX sockets underneath
// (socket_posix.cpp); failures come with the system's text for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace yorv::platform {

// An open socket; closes with the object.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Socket& operator=(Socket&& o) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Close();

 private:
  int fd_ = -1;
};

// Results of SocketReceive besides a byte count.
constexpr long kNetClosed = 0;    // the peer closed the connection
constexpr long kNetFailed = -1;   // error holds why
constexpr long kNetTimedOut = -2; // nothing came in time

// Connects to host (a numeric address, else the first address its name resolves to) on port,
// waiting at most timeoutMs for the connection. Check IsOpen(); error says why otherwise.
Socket TcpConnect(const std::string& host, int port, uint32_t timeoutMs, std::string& error);
// Sends all n bytes, each wait for room bounded by timeoutMs: n, or kNetFailed / kNetTimedOut.
long SocketSend(Socket& s, const void* data, size_t n, uint32_t timeoutMs, std::string& error);
// Waits at most timeoutMs for data and takes what is there, up to n bytes: the count, or one of
// kNetClosed, kNetFailed, kNetTimedOut.
long SocketReceive(Socket& s, void* buf, size_t n, uint32_t timeoutMs, std::string& error);

// Listens on port of the loopback address (0: a free port, see SocketPort), or of any address.
Socket TcpListen(int port, bool loopbackOnly, std::string& error);
// The next connection, waiting at most timeoutMs; check IsOpen().
Socket TcpAccept(Socket& listener, uint32_t timeoutMs, std::string& error);
// The local port of a bound socket; 0 when unknown.
int SocketPort(const Socket& s);
// Two connected sockets, for an in-process link.
bool SocketPair(Socket& a, Socket& b);

} // namespace yorv::platform
