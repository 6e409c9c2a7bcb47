// TCP over POSIX sockets. Sockets stay non-blocking; every wait is a poll() with a time-out.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system.h"
#include "platform/wait_posix.h"

namespace yorv::platform {

namespace {

// Turns an error number into the system's text for it, which every failure below puts in the
// caller's error string.
std::string systemText(int code) { return std::strerror(code); }

// Adds O_NONBLOCK to the descriptor's existing flags rather than replacing them; false when either
// fcntl call fails, with errno left for the caller to report.
bool nonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// One address attempt: a non-blocking connect finished within timeoutMs.
int connectTo(const addrinfo& a, uint32_t timeoutMs, std::string& error) {
  // SOCK_CLOEXEC keeps the descriptor out of any program started with exec; a socket that fails to
  // open or to switch to non-blocking is closed before returning -1.
  int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0 || !nonBlocking(fd)) {
    error = systemText(errno);
    if (fd >= 0) ::close(fd);
    return -1;
  }
  int rc = ::connect(fd, a.ai_addr, a.ai_addrlen);
  // A non-blocking connect usually returns -1 with EINPROGRESS, and the outcome is then read
  // through POLLOUT and SO_ERROR; an immediate success skips the wait, and any other errno fails
  // at once.
  if (rc != 0 && errno == EINPROGRESS) {
    int ready = WaitForDescriptor(fd, POLLOUT, timeoutMs);
    int soError = 0;
    socklen_t len = sizeof soError;
    if (ready == 0) soError = ETIMEDOUT;
    else if (ready < 0) soError = errno;
    else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
    // The outcome of the wait is folded into rc and errno, so the shared tail reports a time-out,
    // a failed poll or a refused connection with one systemText call.
    rc = soError ? -1 : 0;
    errno = soError;
  }
  if (rc == 0) return fd;
  error = systemText(errno);
  ::close(fd);
  return -1;
}

} // namespace

Socket& Socket::operator=(Socket&& o) noexcept {
  // Without the self check, moving a socket into itself would close its descriptor and then keep
  // the closed number.
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

void Socket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Socket TcpConnect(const std::string& host, int port, uint32_t timeoutMs, std::string& error) {
  // Port 0 is refused here, unlike TcpListen where it asks for a free port; the check runs before
  // any name lookup.
  if (port <= 0 || port > 65535) {
    error = "bad port " + std::to_string(port);
    return Socket();
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
    return Socket();
  }
  // The time-out covers all resolved addresses together: with 3000 ms, an address that fails after
  // 200 ms leaves 2800 ms for the next one. Unsigned subtraction keeps this right across the tick
  // count's wrap.
  uint32_t start = TickCount();
  int fd = -1;
  // Stops at the first address that connects; when all fail, error keeps the reason from the last
  // attempt.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    uint32_t spent = TickCount() - start;
    if (spent >= timeoutMs) {
      error = systemText(ETIMEDOUT);
      break;
    }
    fd = connectTo(*a, timeoutMs - spent, error);
  }
  ::freeaddrinfo(found);
  // On failure fd is -1, so the returned Socket is not open.
  return Socket(fd);
}

long SocketSend(Socket& s, const void* data, size_t n, uint32_t timeoutMs, std::string& error) {
  const char* p = static_cast<const char*>(data);
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE failure instead of a SIGPIPE that
    // would end the process.
    long r = ::send(s.Fd(), p + sent, n - sent, MSG_NOSIGNAL);
    if (r > 0) {
      sent += (size_t)r;
      continue;
    }
    // EAGAIN and EWOULDBLOCK mean the send buffer is full, so the loop waits for room. The limit
    // applies to each wait, so a slow peer can take longer than timeoutMs overall.
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      error = systemText(errno);
      return kNetFailed;
    }
    int ready = WaitForDescriptor(s.Fd(), POLLOUT, timeoutMs);
    if (ready == 0) {
      error = "send timed out";
      return kNetTimedOut;
    }
    if (ready < 0) {
      error = systemText(errno);
      return kNetFailed;
    }
  }
  return (long)n;
}

long SocketReceive(Socket& s, void* buf, size_t n, uint32_t timeoutMs, std::string& error) {
  // A single wait, then a single recv: the call returns whatever has arrived, which may be fewer
  // than n bytes.
  int ready = WaitForDescriptor(s.Fd(), POLLIN, timeoutMs);
  if (ready == 0) {
    error = "receive timed out";
    return kNetTimedOut;
  }
  long r;
  // A failed wait is treated as a failed recv, so poll's errno reaches the same error tail.
  do r = ready < 0 ? -1 : ::recv(s.Fd(), buf, n, 0);
  while (r < 0 && errno == EINTR);
  if (r >= 0) return r; // 0: the peer closed
  // Poll can report the socket readable when no data can be taken; this is reported as a time-out,
  // so the caller just receives again.
  if (errno == EAGAIN || errno == EWOULDBLOCK) { // woken without data
    error = "receive timed out";
    return kNetTimedOut;
  }
  error = systemText(errno);
  return kNetFailed;
}

Socket TcpListen(int port, bool loopbackOnly, std::string& error) {
  // IPv4 only. If any later step fails, the Socket closes its descriptor on return, after errno
  // has been read.
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  int on = 1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  a.sin_addr.s_addr = htonl(loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
  constexpr int kBacklog = 5;
  // SO_REUSEADDR lets a restarted listener bind a port whose old connections are still in
  // TIME_WAIT.
  if (!s.IsOpen() || ::setsockopt(s.Fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(s.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s.Fd(), kBacklog) != 0 ||
      !nonBlocking(s.Fd())) {
    error = systemText(errno);
    return Socket();
  }
  return s;
}

Socket TcpAccept(Socket& listener, uint32_t timeoutMs, std::string& error) {
  int ready = WaitForDescriptor(listener.Fd(), POLLIN, timeoutMs);
  if (ready <= 0) {
    error = ready == 0 ? "accept timed out" : systemText(errno);
    return Socket();
  }
  // The accepted connection is made non-blocking and close-on-exec in the same call, like every
  // other socket here, so the send and receive loops can rely on it.
  Socket s(::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!s.IsOpen()) error = systemText(errno);
  return s;
}

int SocketPort(const Socket& s) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // Reads the address as IPv4, which matches the sockets TcpListen makes.
  if (::getsockname(s.Fd(), reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

bool SocketPair(Socket& a, Socket& b) {
  int fds[2];
  // A Unix-domain stream pair; SocketPort has no port to report for these.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return false;
  // The move assignments close whatever a and b held before.
  a = Socket(fds[0]);
  b = Socket(fds[1]);
  return true;
}

} // namespace yorv::platform
