// Serial and parallel ports: opening with the line settings of the handheld's ports, reading and
// writing bounded by the port's time-outs (as its communication time-outs were: a total per
// transfer of so much per byte plus a constant, and a longest pause between two received bytes).
// termios underneath (serial_posix.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yorv::platform {

// Flow control bits of a port's flags.
enum SerialFlag : unsigned {
  kSerialDsrDtr = 1u << 0,  // DSR output flow with DTR handshake (this host has no DSR flow: DTR held on)
  kSerialCtsRts = 1u << 1,  // CTS output flow with RTS handshake
  kSerialXonXoff = 1u << 2, // XON/XOFF both ways
};

enum class PortSetup {
  kNone,     // opened as it is
  kSerial,   // the baud rate (19200 when 0), 8 data bits, no parity, one stop bit, flow by the flags
  kParallel, // the baud rate and 8 data bits, no parity, when a baud rate is given
};

struct PortTimeouts {
  uint32_t intervalMs = 10;     // longest pause between two bytes of one read, once one came
  uint32_t readPerByteMs = 100; // a read of n bytes waits at most n * this + readConstantMs
  uint32_t readConstantMs = 100;
  uint32_t writePerByteMs = 1;
  uint32_t writeConstantMs = 25;
};

// An open port; closes with the object.
struct Port {
  Port() = default;
  Port(Port&& o) noexcept : fd(o.fd), timeouts(o.timeouts) { o.fd = -1; }
  Port& operator=(Port&& o) noexcept;
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;
  ~Port() { Close(); }
  bool IsOpen() const { return fd >= 0; }
  void Close();

  int fd = -1;           // non-blocking; -1 when closed
  PortTimeouts timeouts; // the handheld's port time-outs unless changed
};

// The host path of a port name: "COMn:" is /dev/ttyS(n-1), "LPTn:" /dev/lp(n-1) (any case, the
// colon optional); any other name is a path as it is.
std::string PortPath(std::string_view name);

// The set-up a port name asks for: kSerial when it contains "com", kParallel when it contains
// "lpt" (any case), else kNone.
PortSetup PortSetupFor(std::string_view name);

// Opens path for reading and writing and applies the setup; both queues are emptied. Check
// IsOpen(); error says why otherwise.
Port PortOpen(const std::string& path, PortSetup setup, int baud, unsigned flags, std::string& error);
// Reads up to n bytes within the time-outs: the count (0 when nothing came), -1 on failure.
long PortRead(Port& p, void* buf, size_t n, std::string& error);
// Writes n bytes within the write time-out: the count written (fewer when it ran out), -1 on
// failure.
long PortWrite(Port& p, const void* data, size_t n, std::string& error);

} // namespace yorv::platform
