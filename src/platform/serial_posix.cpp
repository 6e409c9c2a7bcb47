// Ports over termios. The descriptor stays non-blocking; the time-outs are poll() waits.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/system.h"
#include "platform/wait_posix.h"

namespace yorv::platform {

namespace {

// Used when a serial setup is asked for with baud 0.
constexpr int kDefaultBaud = 19200;
// The standard XON and XOFF control bytes, placed in VSTART and VSTOP.
constexpr unsigned char kXon = 17, kXoff = 19;

struct BaudRow {
  int rate;
  speed_t code;
};
// Only these exact rates are accepted; a rate such as 14400 is not listed, so applyLine refuses
// it.
constexpr BaudRow kBauds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool speedOf(int rate, speed_t& code) {
  for (const BaudRow& b : kBauds)
    if (b.rate == rate) {
      code = b.code;
      return true;
    }
  return false;
}

// Line settings: raw bytes, 8N1, parity checking of input on.
bool applyLine(int fd, PortSetup setup, int baud, unsigned flags, std::string& error) {
  // kNone, and a parallel port with no baud rate, leave the line settings untouched, so paths that
  // are not terminals can be opened.
  if (setup == PortSetup::kNone || (setup == PortSetup::kParallel && baud == 0)) return true;
  if (setup == PortSetup::kSerial && baud == 0) baud = kDefaultBaud;
  speed_t speed;
  if (!speedOf(baud, speed)) {
    error = "unsupported baud rate " + std::to_string(baud);
    return false;
  }
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    error = std::strerror(errno);
    return false;
  }
  ::cfmakeraw(&t);
  // CLOCAL ignores the modem status lines so the port works without carrier; CREAD turns the
  // receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  // cfmakeraw already sets 8 data bits; clearing CSTOPB and PARENB gives one stop bit and no
  // parity, and CRTSCTS is cleared so that only the flag turns it on.
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  t.c_iflag |= INPCK;
  if (setup == PortSetup::kSerial) {
    if (flags & kSerialCtsRts) t.c_cflag |= CRTSCTS;
    if (flags & kSerialXonXoff) t.c_iflag |= IXON | IXOFF;
    // The start and stop bytes are set even when XON/XOFF flow is off.
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
  }
  t.c_cc[VMIN] = 0; // reads never block: the waits are ours
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (setup == PortSetup::kSerial && !(flags & kSerialCtsRts)) { // DTR and RTS held on (a pty has neither)
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);
  }
  return true;
}

// name is letters (any case) and a number from 1, with an optional colon: n is the number.
bool lettersThenDigit(std::string_view name, std::string_view letters, int& n) {
  // At least one character must follow the letters, so "com" alone is no port.
  if (name.size() < letters.size() + 1) return false;
  for (size_t i = 0; i < letters.size(); ++i)
    if ((name[i] | 0x20) != letters[i]) return false;
  std::string_view rest = name.substr(letters.size());
  if (rest.back() == ':') rest.remove_suffix(1);
  // At most three digits, so n stays below 1000 and cannot overflow.
  if (rest.empty() || rest.size() > 3) return false;
  n = 0;
  for (char ch : rest) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  // "COM0" is refused, and PortPath then uses the name as a path.
  return n >= 1;
}

} // namespace

Port& Port::operator=(Port&& o) noexcept {
  if (this != &o) {
    // Closes our own descriptor before taking the other's; the self-check keeps a self-move from
    // closing the descriptor it would keep.
    Close();
    fd = o.fd;
    timeouts = o.timeouts;
    o.fd = -1;
  }
  return *this;
}

void Port::Close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string PortPath(std::string_view name) {
  int n;
  // "COM1:" gives /dev/ttyS0.
  if (lettersThenDigit(name, "com", n)) return "/dev/ttyS" + std::to_string(n - 1);
  if (lettersThenDigit(name, "lpt", n)) return "/dev/lp" + std::to_string(n - 1);
  return std::string(name);
}

PortSetup PortSetupFor(std::string_view name) {
  std::string lower(name);
  for (char& ch : lower) ch = (char)std::tolower((unsigned char)ch);
  // A substring test, so any path containing "com" gets the serial setup, and "com" wins over
  // "lpt".
  if (lower.find("com") != std::string::npos) return PortSetup::kSerial;
  if (lower.find("lpt") != std::string::npos) return PortSetup::kParallel;
  return PortSetup::kNone;
}

Port PortOpen(const std::string& path, PortSetup setup, int baud, unsigned flags, std::string& error) {
  Port p;
  // O_NONBLOCK keeps open from waiting for carrier and lets reads and writes return at once;
  // O_NOCTTY keeps the port from becoming the controlling terminal.
  p.fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (p.fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return p;
  }
  if (!applyLine(p.fd, setup, baud, flags, error)) {
    p.Close();
    return p;
  }
  // Discards stale bytes in both queues, only on terminals.
  if (::isatty(p.fd)) ::tcflush(p.fd, TCIOFLUSH);
  return p;
}

long PortRead(Port& p, void* buf, size_t n, std::string& error) {
  char* out = static_cast<char*>(buf);
  const PortTimeouts& t = p.timeouts;
  // 64-bit so the product cannot wrap: with the defaults, n = 10 gives 10 * 100 + 100 = 1100 ms;
  // the cap at UINT32_MAX / 2 keeps differences of the wrapping tick count comparable.
  uint64_t total = (uint64_t)t.readPerByteMs * n + t.readConstantMs;
  uint32_t budget = total > UINT32_MAX / 2 ? UINT32_MAX / 2 : (uint32_t)total;
  uint32_t start = TickCount();
  size_t got = 0;
  while (got < n) {
    uint32_t spent = TickCount() - start;
    if (spent >= budget) break;
    uint32_t wait = budget - spent;
    // Once a byte has come, each wait shrinks to the pause limit (10 ms by default), so the read
    // ends when the sender stops even with budget left.
    if (got > 0 && wait > t.intervalMs) wait = t.intervalMs;
    int ready = WaitForDescriptor(p.fd, POLLIN, wait);
    if (ready < 0) {
      error = std::strerror(errno);
      return -1;
    }
    if (ready == 0) break; // the total or the pause ran out
    long r = ::read(p.fd, out + got, n - got);
    if (r > 0) got += (size_t)r;
    else if (r == 0) break; // the other side is gone
    else if (errno != EAGAIN && errno != EINTR) {
      if (errno == EIO && got == 0) return 0; // a pseudo-terminal without its other side: nothing came
      error = std::strerror(errno);
      return -1;
    }
  }
  return (long)got;
}

// Writes first and waits only when the descriptor takes nothing; with the defaults, 100 bytes get
// 100 * 1 + 25 = 125 ms.
long PortWrite(Port& p, const void* data, size_t n, std::string& error) {
  const char* in = static_cast<const char*>(data);
  uint64_t total = (uint64_t)p.timeouts.writePerByteMs * n + p.timeouts.writeConstantMs;
  uint32_t budget = total > UINT32_MAX / 2 ? UINT32_MAX / 2 : (uint32_t)total;
  uint32_t start = TickCount();
  size_t put = 0;
  while (put < n) {
    long r = ::write(p.fd, in + put, n - put);
    if (r > 0) {
      put += (size_t)r;
      continue;
    }
    if (r < 0 && errno != EAGAIN && errno != EINTR) {
      error = std::strerror(errno);
      return -1;
    }
    uint32_t spent = TickCount() - start;
    // A wait that times out or fails ends the loop, so the caller gets the partial count rather
    // than an error.
    if (spent >= budget || WaitForDescriptor(p.fd, POLLOUT, budget - spent) <= 0) break;
  }
  return (long)put;
}

} // namespace yorv::platform
