// The device channel table and its two channels.
#include "builtins/device_channels.h"

#include <algorithm>
#include <charconv>

#include "platform/system.h"

namespace yorv::builtins {

namespace {

// One call's arguments; each operation reads the fields it needs.
struct DeviceCall {
  // These are views into the caller's text, so a DeviceCall is valid only during the call it was
  // built for.
  std::string_view name = {};   // open
  std::string_view params = {};
  std::string_view bytes = {};  // write
  // A size of 0 leaves no room: tcpRead then fails with "No room to read into".
  size_t size = 0;         // read: room in out
  std::string* out = nullptr;
};

using DeviceOp = int (*)(DeviceState& d, const DeviceCall& call);

// A null pointer marks an operation the channel lacks; call() turns it into a "Device Missing"
// failure.
struct ChannelOps {
  DeviceOp open, close, write, read;
};

// Stores the text for deverror$ and returns 0, so an operation can end with `return fail(...)`.
int fail(DeviceState& d, std::string text) {
  d.error = std::move(text);
  return 0;
}

// The decimal number at the start of text (blanks skipped), or fallback.
int number(std::string_view text, int fallback) {
  // When no digit follows the blanks, from_chars leaves n at fallback, so "abc" gives fallback
  // while " 8080,x" gives 8080.
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return fallback;
  int n = fallback;
  std::from_chars(text.data() + i, text.data() + text.size(), n);
  return n;
}

// The number after the first comma, or fallback.
int afterComma(std::string_view text, int fallback) {
  // For "9600,3" this gives 3; with no comma, fallback.
  size_t comma = text.find(',');
  return comma == std::string_view::npos ? fallback : number(text.substr(comma + 1), fallback);
}

// A line feed as the first parameter character selects line reads.
bool lineMode(std::string_view params) { return !params.empty() && params[0] == '\n'; }

// --- Channel 0: TCP ------------------------------------------------------------------------------

int tcpOpen(DeviceState& d, const DeviceCall& call) {
  // Any earlier connection and its unread bytes are dropped first, so a failed open leaves the
  // channel closed with nothing buffered.
  d.tcp.Close();
  d.pending.clear();
  std::string error;
  int port = number(call.params, 0);
  d.tcp = platform::TcpConnect(std::string(call.name), port, d.connectMs, error);
  return d.tcp.IsOpen() ? 1 : fail(d, "Connect to " + std::string(call.name) + ":" + std::to_string(port) + " failed: " + error);
}

int tcpClose(DeviceState& d, const DeviceCall&) {
  // Taken before Close so that a second devclose reports "Not connected".
  bool wasOpen = d.tcp.IsOpen();
  d.tcp.Close();
  d.pending.clear();
  return wasOpen ? 1 : fail(d, "Not connected");
}

int tcpWrite(DeviceState& d, const DeviceCall& call) {
  if (!d.tcp.IsOpen()) return fail(d, "Not connected");
  std::string error;
  // Any non-negative count SocketSend reports is returned as it is; only a negative one fails.
  long n = platform::SocketSend(d.tcp, call.bytes.data(), call.bytes.size(), d.sendMs, error);
  return n >= 0 ? (int)n : fail(d, "Send failed: " + error);
}

// More bytes from the peer into pending: false (with the error) when none came.
bool receive(DeviceState& d) {
  // One receive asks for at most kTcpPiece bytes and waits at most receiveMs.
  char piece[kTcpPiece];
  std::string error;
  long n = platform::SocketReceive(d.tcp, piece, sizeof piece, d.receiveMs, error);
  if (n > 0) {
    d.pending.append(piece, (size_t)n);
    return true;
  }
  // Any count of zero or less ends the wait; kNetClosed is told apart from other errors by its
  // text.
  d.error = n == platform::kNetClosed ? "Connection closed" : "Receive failed: " + error;
  return false;
}

int tcpRead(DeviceState& d, const DeviceCall& call) {
  if (!d.tcp.IsOpen()) return fail(d, "Not connected");
  std::string& out = *call.out;
  bool line = lineMode(call.params);
  size_t end = line ? d.pending.find('\n') : std::string::npos;
  // Line mode receives until a line feed is buffered or the buffer holds size bytes; raw mode
  // receives only while nothing is buffered. Searching from `seen` skips bytes already checked.
  while (d.pending.size() < call.size && (line ? end == std::string::npos : d.pending.empty())) {
    size_t seen = d.pending.size();
    if (!receive(d)) break;
    if (line) end = d.pending.find('\n', seen);
  }
  // Example: pending "ab\ncd", line mode, size 10: end is 2, take is min(10, 3) = 3, out gets
  // "ab\n" and "cd" stays buffered for the next read.
  size_t take = std::min(call.size, end == std::string::npos ? d.pending.size() : end + 1);
  out.assign(d.pending, 0, take);
  d.pending.erase(0, take);
  // An empty result with room means every receive failed, and receive has already set the error
  // text.
  if (out.empty()) return call.size ? 0 : fail(d, "No room to read into");
  // Clears the error a later failed receive set, because bytes buffered before it are still
  // returned.
  d.error.clear(); // what came before a failure still counts
  return (int)out.size();
}

// --- Channel 1: serial and parallel ports --------------------------------------------------------

int portOpen(DeviceState& d, const DeviceCall& call) {
  // Any open port is closed first; the first number in params and the one after its comma are
  // passed on as the open's two settings.
  d.port.Close();
  std::string error;
  d.port = platform::PortOpen(platform::PortPath(call.name), platform::PortSetupFor(call.name), number(call.params, 0),
                              (unsigned)afterComma(call.params, 0), error);
  return d.port.IsOpen() ? 1 : fail(d, error);
}

int portClose(DeviceState& d, const DeviceCall&) {
  bool wasOpen = d.port.IsOpen();
  d.port.Close();
  return wasOpen ? 1 : fail(d, "Port not open");
}

int portWrite(DeviceState& d, const DeviceCall& call) {
  if (!d.port.IsOpen()) return fail(d, "Port not open");
  std::string error;
  long n = platform::PortWrite(d.port, call.bytes.data(), call.bytes.size(), error);
  if (n < 0) return fail(d, "Write failed: " + error);
  // Only a complete write returns the count; a partial one fails with "Write timed out".
  return (size_t)n == call.bytes.size() ? (int)n : fail(d, "Write timed out");
}

// Byte by byte up to a line end (kept) or size - 1 bytes. Each byte gets `tries` reads, each
// bounded by the port's time-outs, but the wait for one byte never passes receiveMs.
int portReadLine(DeviceState& d, const DeviceCall& call) {
  std::string& out = *call.out;
  // The number after the comma in params, e.g. "\n,50" gives 50 tries per byte.
  int tries = afterComma(call.params, kLineTriesDefault);
  std::string error;
  // Stops one byte short of size, so a size of 1 reads nothing and fails with "Read timed out".
  while (out.size() + 1 < call.size) {
    char ch = 0;
    long n = 0;
    uint32_t start = platform::TickCount();
    // Retries while a read returns 0, up to tries times and only while less than receiveMs has
    // passed since this byte's first try.
    for (int t = 0; t < tries && n == 0 && platform::TickCount() - start < d.receiveMs; ++t) n = platform::PortRead(d.port, &ch, 1, error);
    // A read error after some bytes returns those bytes, and the error text stays empty.
    if (n < 0) return out.empty() ? fail(d, "Read failed: " + error) : (int)out.size();
    if (n == 0) break;
    out += ch;
    // The line end byte is kept in out.
    if (ch == '\n' || ch == '\r') break;
  }
  return out.empty() ? fail(d, "Read timed out") : (int)out.size();
}

int portRead(DeviceState& d, const DeviceCall& call) {
  if (!d.port.IsOpen()) return fail(d, "Port not open");
  if (lineMode(call.params)) return portReadLine(d, call);
  std::string& out = *call.out;
  // One read into a buffer of size bytes, which is then trimmed to the count.
  out.resize(call.size);
  std::string error;
  long n = platform::PortRead(d.port, out.data(), out.size(), error);
  out.resize(n > 0 ? (size_t)n : 0);
  if (n < 0) return fail(d, "Read failed: " + error);
  return n > 0 ? (int)n : fail(d, "Read timed out");
}

// Only channels 0 and 1 have entries; the other eight are value-initialised to null pointers, so
// every operation on them fails as missing.
constexpr ChannelOps kChannels[kDeviceChannels] = {
    {tcpOpen, tcpClose, tcpWrite, tcpRead},
    {portOpen, portClose, portWrite, portRead},
};

enum class Op { kOpen, kClose, kWrite, kRead };

int call(DeviceState& d, int channel, Op op, const DeviceCall& args) {
  if (channel < 0 || channel >= kDeviceChannels) return fail(d, "DeviceID Out Of Range");
  const ChannelOps& ops = kChannels[channel];
  static constexpr const char* kMissing[] = {"Device Missing DevOpen", "Device Missing DevClose",
                                             "Device Missing DevWrite", "Device Missing DevRead"};
  // Op's order matches both ChannelOps' fields and kMissing's entries, so (int)op indexes the
  // right message.
  DeviceOp fn = op == Op::kOpen ? ops.open : op == Op::kClose ? ops.close : op == Op::kWrite ? ops.write : ops.read;
  if (!fn) return fail(d, kMissing[(int)op]);
  // Cleared before the operation, so a success leaves "" and a failure sets its own text.
  d.error.clear();
  return fn(d, args);
}

} // namespace

int DeviceOpen(DeviceState& d, int channel, std::string_view name, std::string_view params) {
  return call(d, channel, Op::kOpen, {.name = name, .params = params});
}

int DeviceClose(DeviceState& d, int channel, std::string_view params) {
  return call(d, channel, Op::kClose, {.params = params});
}

int DeviceWrite(DeviceState& d, int channel, std::string_view bytes, std::string_view params) {
  return call(d, channel, Op::kWrite, {.params = params, .bytes = bytes});
}

int DeviceRead(DeviceState& d, int channel, std::string_view params, size_t size, std::string& out) {
  // Cleared here so every read starts empty, since portReadLine appends to out.
  out.clear();
  return call(d, channel, Op::kRead, {.params = params, .size = size, .out = &out});
}

} // namespace yorv::builtins
