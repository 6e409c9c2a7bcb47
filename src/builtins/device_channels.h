// The numbered device channels of devopen, devclose, devwrite and devread: ten numbers, each with
// four operations from one table; channel 0 reaches a TCP peer, channel 1 a serial or parallel
// port (platform/socket.h, platform/serial.h). Every wait is bounded by a time-out, so a dead
// peer or a silent port returns the call with a failure instead of hanging the script. The
// built-in bodies are in device_builtins.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/serial.h"
#include "platform/socket.h"

namespace yorv::builtins {

constexpr int kDeviceChannels = 10;         // numbers 0..9
constexpr uint32_t kDeviceWaitMs = 10000;   // connect, send and receive time-out by default
constexpr int kLineTriesDefault = 2000;     // a port's line read: tries per byte by default
constexpr size_t kTcpPiece = 1024;          // bytes asked of the peer per receive

enum class DeviceChannel : int { kTcp = 0, kPort = 1 };

struct DeviceState {
  platform::Socket tcp;          // channel 0, when open
  std::string pending;           // bytes the peer sent past the last line read
  platform::Port port;           // channel 1, when open
  std::string error;             // deverror$: the last failure's text, "" after a success
  uint32_t connectMs = kDeviceWaitMs; // "*ConnectionTimeout", "*RecvTimeout", "*SendTimeout"
  uint32_t receiveMs = kDeviceWaitMs; // when above 0; a port's line read waits at most this long
  uint32_t sendMs = kDeviceWaitMs;    // for its next byte
};

// Every operation returns 0 on failure and leaves the error text, else clears it. A number
// outside 0..9 fails with "DeviceID Out Of Range", a channel without the operation with "Device
// Missing DevOpen" (DevClose, DevWrite, DevRead).

// Channel 0: name = host, params = the port in decimal. Channel 1: name = the port (PortPath),
// params = "baud,flags" in decimal; a name containing "com" gets the serial set-up, one with
// "lpt" the parallel one. An open channel is closed first. 1 when open.
int DeviceOpen(DeviceState& d, int channel, std::string_view name, std::string_view params);
int DeviceClose(DeviceState& d, int channel, std::string_view params);
// The bytes written (all of them), or 0.
int DeviceWrite(DeviceState& d, int channel, std::string_view bytes, std::string_view params);
// At most `size` bytes into out: the count, or 0 (nothing came: a time-out, a closed peer). With
// params starting with a line feed, one line (its end kept): channel 0 up to a line feed; channel
// 1 up to a line feed or carriage return, at most size - 1 bytes, each byte tried up to the number
// after the comma times (2000 by default). Otherwise what one read gives.
int DeviceRead(DeviceState& d, int channel, std::string_view params, size_t size, std::string& out);

} // namespace yorv::builtins
