// The device channels: channel 0 against a loopback listener of the test's own, channel 1 and the
// port layer against a pseudo-terminal, and the time-outs that keep a dead peer from hanging a
// script.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "builtins/device_channels.h"
#include "platform/serial.h"
#include "platform/socket.h"
#include "platform/system.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

using platform::Socket;

// The master side of a pseudo-terminal; its slave's path is `slave`.
struct Pty {
  // Set to -1 when posix_openpt fails. The destructor and the non-blocking step check for that.
  int master = -1;
  // Stays empty if any of the open, grant or unlock steps fails. The tests assert it is not empty
  // before they use it.
  std::string slave;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) slave = ::ptsname(master);
    // Non-blocking mode lets take() poll without hanging when the slave side has written nothing.
    if (master >= 0) ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~Pty() {
    if (master >= 0) ::close(master);
  }
  std::string take() { // what the slave side wrote, waiting a little for it
    std::string out;
    char buf[256];
    // Polls up to 50 times, sleeping 10 ms on each empty read, so it gives up after about half a
    // second. It stops at the first empty read after data has arrived, so it returns a single
    // burst.
    for (int i = 0; i < 50; ++i) {
      long n = ::read(master, buf, sizeof buf);
      if (n > 0) out.append(buf, (size_t)n);
      else if (!out.empty()) break;
      else platform::SleepMs(10);
    }
    return out;
  }
};

class DevicesTest : public test::BundleScriptTest {
 protected:
  std::string error;
  Socket listener;
  int port = 0;
  // Listening on port 0 lets the system pick a free port, which SocketPort reads back for the
  // scripts.
  void listen() {
    listener = platform::TcpListen(0, true, error);
    ASSERT_TRUE(listener.IsOpen()) << error;
    port = platform::SocketPort(listener);
  }
  std::string received(Socket& peer) {
    char buf[256];
    // Waits up to 2000 ms and returns an empty string on a timeout or an error.
    long n = platform::SocketReceive(peer, buf, sizeof buf, 2000, error);
    return n > 0 ? std::string(buf, (size_t)n) : "";
  }
};

TEST_F(DevicesTest, TcpChannelWritesAndReadsLinesAndPieces) {
  listen();
  // print separates its values into 8-character zones, which gives the spaces in the expected
  // output. A successful devopen leaves deverror$ empty.
  std::string script = "print devopen(0, \"127.0.0.1\", \"" + std::to_string(port) + "\"); len(deverror$())\n";
  EXPECT_EQ(run(script), "1       0\n");
  Socket peer = platform::TcpAccept(listener, 2000, error);
  ASSERT_TRUE(peer.IsOpen()) << error;

  // devwrite decodes the slash escapes of d$ in place: len(d$) is 7 afterwards, and the peer
  // receives CR LF. The count 2 sends only "ab".
  EXPECT_EQ(run(R"(d$ = "hello/0D/0A"
print devwrite(0, d$, ""); len(d$)
b$ = "abc"
print devwrite(0, b$, "", 2))"),
            "7       7\n2\n");
  EXPECT_EQ(received(peer), "hello\r\nab");

  // Two lines and three more bytes, including a NUL, are sent at once, so devread has to split
  // them itself.
  std::string sent = std::string("one\ntwo\n") + std::string("3\0/", 3);
  ASSERT_EQ(platform::SocketSend(peer, sent.data(), sent.size(), 1000, error), (long)sent.size());
  // Gives the bytes time to arrive before the script reads.
  platform::SleepMs(50);
  // Each read with chr$(10) returns one line together with its LF. The last read, with no
  // terminator, takes the three remaining bytes, and a$ shows the NUL and the slash in escaped
  // form.
  EXPECT_EQ(run(R"(print devread(0, a$, chr$(10)); left$(a$, 3); asc(right$(a$, 1))
print devread(0, a$, chr$(10)); left$(a$, 3); asc(right$(a$, 1))
print devread(0, a$, "", 1); a$)"),
            "4       one     10\n4       two     10\n3       3/00/2F\n");
  // Once the peer has closed, a read fails with "Connection closed". The first devclose succeeds
  // and the second reports "Not connected".
  peer.Close();
  EXPECT_EQ(run(R"(print devread(0, a$, ""); deverror$()
print devclose(0, ""); len(deverror$()); devclose(0, ""); deverror$())"),
            "0       Connection closed\n1       0       0       Not connected\n");
}

TEST_F(DevicesTest, DeadPeersFailWithinTheirTimeOuts) {
  listen();
  std::string open = "print devopen(0, \"127.0.0.1\", \"" + std::to_string(port) + "\")\n";
  // The osvar sets the receive time-out to 300 ms, so the read below must fail between 250 and
  // 2000 ms.
  EXPECT_EQ(run("setosvar(\"*RecvTimeout\", \"300\")\n" + open), "1\n");
  // The accepted peer never writes, so only the receive time-out ends the read.
  Socket peer = platform::TcpAccept(listener, 2000, error); // connected, and silent
  uint32_t start = platform::TickCount();
  EXPECT_EQ(run(R"(print devread(0, a$, chr$(10)); deverror$())"), "0       Receive failed: receive timed out\n");
  uint32_t took = platform::TickCount() - start;
  EXPECT_GE(took, 250u);
  EXPECT_LT(took, 2000u);

  // Nobody listens: refused at once. A listener whose queue is full drops the connection
  // request: the connect time-out.
  listener.Close();
  // Only the prefix of the message is checked, because the text after it comes from the system's
  // refusal.
  EXPECT_EQ(run(open + "print left$(deverror$(), 10)"), "0\nConnect to\n");
  listen();
  std::vector<Socket> queued;
  // Connects until a connect fails within 300 ms, which shows that the listener's backlog is full.
  // Up to 64 connections are made.
  for (int i = 0; i < 64; ++i) {
    Socket s = platform::TcpConnect("127.0.0.1", port, 300, error);
    if (!s.IsOpen()) break;
    queued.push_back(std::move(s));
  }
  ASSERT_LT(queued.size(), 64u) << "the listener's queue never filled";
  start = platform::TickCount();
  open = "print devopen(0, \"127.0.0.1\", \"" + std::to_string(port) + "\")\n";
  // A full backlog makes the connect wait until the 300 ms connection time-out instead of being
  // refused.
  EXPECT_EQ(run("setosvar(\"*ConnectionTimeout\", \"300\")\n" + open + "print deverror$()"),
            "0\nConnect to 127.0.0.1:" + std::to_string(port) + " failed: Connection timed out\n");
  took = platform::TickCount() - start;
  EXPECT_GE(took, 250u);
  EXPECT_LT(took, 2000u);
}

// Device numbers 10 and -1 fall outside the table. Numbers 2, 3, 5 and 9 are inside it but lack
// the operation called. Port "0" is rejected with its own message.
TEST_F(DevicesTest, NumbersOutsideTheTableOrWithoutAnOperationFail) {
  EXPECT_EQ(run(R"(a$ = ""
print devopen(10, "x", ""); deverror$()
print devopen(-1, "x", ""); deverror$()
print devopen(2, "x", ""); deverror$()
print devwrite(9, a$, ""); deverror$()
print devread(5, a$, ""); deverror$()
print devclose(3, ""); deverror$()
print devopen(0, "127.0.0.1", "0"); deverror$())"),
            "0       DeviceID Out Of Range\n"
            "0       DeviceID Out Of Range\n"
            "0       Device Missing DevOpen\n"
            "0       Device Missing DevWrite\n"
            "0       Device Missing DevRead\n"
            "0       Device Missing DevClose\n"
            "0       Connect to 127.0.0.1:0 failed: bad port 0\n");
}

// COMn and LPTn map to zero-based host devices: COM1 gives ttyS0 and LPT2 gives lp1. Case and the
// colon do not matter. COM0, a non-number and a full path pass through unchanged.
TEST(PortPath, HandheldNamesMapToTheHostsDevices) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1:", "/dev/ttyS0"}, {"com12", "/dev/ttyS11"}, {"LPT2:", "/dev/lp1"},
      {"COM0:", "COM0:"},      {"COMx:", "COMx:"},       {"/dev/ttyUSB0", "/dev/ttyUSB0"},
  };
  for (const Case& k : cases) EXPECT_EQ(platform::PortPath(k.name), k.path) << k.name;
}

TEST(Port, APseudoTerminalTakesTheSerialSetUpAndItsTimeOuts) {
  Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  std::string error;
  platform::Port p = platform::PortOpen(pty.slave, platform::PortSetup::kSerial, 9600, platform::kSerialXonXoff, error);
  ASSERT_TRUE(p.IsOpen()) << error;
  // A baud rate outside the supported set fails to open, and the error names the rate.
  EXPECT_EQ(platform::PortOpen(pty.slave, platform::PortSetup::kSerial, 12345, 0, error).IsOpen(), false);
  EXPECT_EQ(error, "unsupported baud rate 12345");

  EXPECT_EQ(platform::PortWrite(p, "ping", 4, error), 4);
  EXPECT_EQ(pty.take(), "ping");
  ASSERT_EQ(::write(pty.master, "pong", 4), 4);
  char buf[16];
  // The read returns once the input pauses, before the 16-byte buffer is full.
  EXPECT_EQ(platform::PortRead(p, buf, sizeof buf, error), 4) << "the pause after the last byte ends the read";
  EXPECT_EQ(std::string(buf, 4), "pong");

  uint32_t start = platform::TickCount();
  EXPECT_EQ(platform::PortRead(p, buf, 2, error), 0);
  uint32_t took = platform::TickCount() - start;
  // The lower bound of 250 leaves margin under the 300 ms that two bytes allow.
  EXPECT_GE(took, 250u); // 2 bytes: 2 * 100 + 100 ms
  EXPECT_LT(took, 1500u);
  EXPECT_EQ(platform::PortOpen("/nonexistent/tty", platform::PortSetup::kNone, 0, 0, error).IsOpen(), false);
  EXPECT_NE(error.find("cannot open /nonexistent/tty"), std::string::npos);
}

TEST(PortChannel, LinesAreReadByteByByteWithBoundedTries) {
  Pty pty;
  ASSERT_FALSE(pty.slave.empty());
  // The link's name contains "com", which selects the serial set-up for channel 1.
  std::string dir = test::MakeTempDir(), name = dir + "/ttycom"; // "com": the serial set-up (raw bytes)
  ASSERT_EQ(::symlink(pty.slave.c_str(), name.c_str()), 0);
  DeviceState d;
  ASSERT_EQ(DeviceOpen(d, 1, name, "9600,0"), 1) << d.error;
  // The link and its folder are removed after the open, and the open channel keeps working.
  test::RemoveTree(dir);
  EXPECT_EQ(d.error, "");
  ASSERT_EQ(::write(pty.master, "ab\rcd\nefghij", 12), 12);
  std::string out;
  // Each read returns its bytes including the one that ended it. "\n,5" names the line end and,
  // after the comma, a count of tries.
  EXPECT_EQ(DeviceRead(d, 1, "\n,5", 100, out), 3);
  EXPECT_EQ(out, "ab\r");
  EXPECT_EQ(DeviceRead(d, 1, "\n", 100, out), 3);
  EXPECT_EQ(out, "cd\n");
  EXPECT_EQ(DeviceRead(d, 1, "\n", 4, out), 3) << "one byte short of the room";
  EXPECT_EQ(out, "efg");
  // With no terminator the read takes the three bytes that are left.
  EXPECT_EQ(DeviceRead(d, 1, "", 100, out), 3);
  EXPECT_EQ(out, "hij");

  // Nothing comes: 2 tries of 200 ms; the default 2000 tries are cut at the receive time-out.
  uint32_t start = platform::TickCount();
  EXPECT_EQ(DeviceRead(d, 1, "\n,2", 100, out), 0);
  EXPECT_EQ(d.error, "Read timed out");
  uint32_t took = platform::TickCount() - start;
  EXPECT_GE(took, 350u);
  EXPECT_LT(took, 1500u);
  // With receiveMs at 500, the default tries are cut by the receive time-out, so the read ends
  // well under 1.5 s.
  d.receiveMs = 500;
  start = platform::TickCount();
  EXPECT_EQ(DeviceRead(d, 1, "\n", 100, out), 0);
  EXPECT_LT(platform::TickCount() - start, 1500u);

  EXPECT_EQ(DeviceWrite(d, 1, "out", ""), 3);
  EXPECT_EQ(pty.take(), "out");
  EXPECT_EQ(DeviceClose(d, 1, ""), 1);
  // After DeviceClose a write returns 0 and sets d.error.
  EXPECT_EQ(DeviceWrite(d, 1, "out", ""), 0);
  EXPECT_EQ(d.error, "Port not open");
}

} // namespace
} // namespace yorv::builtins
