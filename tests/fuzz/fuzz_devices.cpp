// Any bytes from a device channel's peer, read by channel 0 (TCP) and channel 1 (a port) as
// lines and as pieces into rooms of any size, and escaped: every read fits its room, a TCP line
// ends at its first line feed, a port line at its first line end, and the escaped form decodes
// back to the bytes read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builtins/device_channels.h"
#include "builtins/slash_escape.h"
#include "platform/socket.h"

namespace {

using namespace yorv;
using namespace yorv::builtins;

constexpr size_t kMaxInput = 16384; // stays within a socket pair's buffer

// A link whose far end already sent `bytes` and closed.
bool feed(std::string_view bytes, platform::Socket& near) {
  platform::Socket far;
  std::string error;
  if (!platform::SocketPair(near, far)) return false;
  return platform::SocketSend(far, bytes.data(), bytes.size(), 1000, error) == (long)bytes.size();
}

void check(const std::string& out, int n, size_t room, bool line, const char* ends) {
  if (n < 0 || (size_t)n != out.size() || out.size() > room) std::abort();
  if (line) {
    size_t end = out.find_first_of(ends);
    if (end != std::string::npos && end + 1 != out.size()) std::abort();
  }
  if (SlashUnescape(SlashEscape(out, EscapeForm::kShort)) != out) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  size_t room = data[0] % 64 + 1;
  unsigned modes = data[1];
  std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);

  DeviceState d;
  d.receiveMs = 1;
  if (!feed(input, d.tcp)) return 0;
  platform::Socket portEnd;
  if (!feed(input, portEnd)) return 0;
  d.port.fd = ::dup(portEnd.Fd());
  d.port.timeouts = {.intervalMs = 0, .readPerByteMs = 0, .readConstantMs = 1, .writePerByteMs = 0, .writeConstantMs = 1};

  std::string out;
  size_t tcpBytes = 0, portBytes = 0;
  for (int i = 0; i < 4 * (int)size + 8; ++i) {
    bool line = (modes >> (i % 8)) & 1;
    int n = DeviceRead(d, 0, line ? "\n" : "", room, out);
    check(out, n, room, line, "\n");
    tcpBytes += out.size();
    int m = DeviceRead(d, 1, line ? "\n,3" : "", room, out);
    check(out, m, line ? room - (room > 0) : room, line, "\r\n");
    portBytes += out.size();
    if (n == 0 && m == 0 && tcpBytes == input.size() && portBytes == input.size()) break;
  }
  if (tcpBytes != input.size()) std::abort(); // nothing lost, nothing made up
  return 0;
}
