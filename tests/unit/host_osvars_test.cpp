// setosvar / getosvar$: option ranges and replacement values, names and prefixes, configuration
// slots, registry reads, the byte map, window values and os_exec with its process reads.
#include <gtest/gtest.h>

#include "host/osvars.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "test_support.h"

namespace yorv {
namespace {

class OsVarsTest : public test::ContextTest {};

// Reads each option on a fresh context. A name ending in '(' and a number, like *CharSpacing(3,
// reads the value for that index.
TEST_F(OsVarsTest, StartValues) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"*MAX_SCROLLVIEW_ROWS", "1024"}, {"*MAX_SCROLLVIEW_COLS", "4"}, {"*CharBoundStr", "..."},
      {"*BPP", "16"}, {"*YBASIC_CALL_DEPTH", "64"}, {"*HANDLEHOTKEYS", "1"}, {"*PPRINTDBG", "1"},
      {"*PUSHRETRYINTERVEL", "1000"}, {"*PUSHKEEPALIVETIME", "3600"}, {"*LineSpacing", "4"},
      {"*FallBackFont", "3"}, {"*AllowUnkownCA", "1"}, {"*UPLDZEROKBFILE", "1"}, {"*KEYBOARDTYPE", "1"},
      {"*DONTEXIT", "0"}, {"*TransitionDuration", "0"}, {"*GL_0", ""}, {"*CharSpacing(3", "0"},
      {"*YORVVERSION", "5.2"}, {"*AESENABLED", "1"}, {"*ISEXTENCDLLLOADED", "0"}, {"*SwitchFullScreen", "0"},
      {"*YORVWASRUNNING", "0"}, {"*DIRDLG", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(GetOsVar(*c, k.name), k.value) << k.name;
}

// Each row: option, value written, value read back (the old value, a replacement or the value).
TEST_F(OsVarsTest, RangesAndReplacements) {
  // Rows run in order against one context, so a refused write reads back whatever the row before
  // left: *MAX_SCROLLVIEW_COLS 33 reads 32 because the previous row set 32. Some options keep the
  // old value when out of range, while others take a fixed replacement: *HANDLEHOTKEYS 7 gives 1,
  // *TransitionDuration gives 500 at both 499 and 20000, and *CharBoundStr keeps its first 14
  // characters.
  struct Case {
    const char* name;
    const char* write;
    const char* read;
  } cases[] = {
      {"*MAX_SCROLLVIEW_ROWS", "10", "1024"},   {"*MAX_SCROLLVIEW_ROWS", "500", "500"},
      {"*MAX_SCROLLVIEW_ROWS", "100001", "500"}, {"*MAX_SCROLLVIEW_COLS", "1", "4"},
      {"*MAX_SCROLLVIEW_COLS", "32", "32"},      {"*BLOCKINGIDLETIME", "-5", "0"},
      {"*BLOCKINGIDLETIME", "250", "250"},       {"*HANDLEHOTKEYS", "7", "1"},
      {"*HANDLEHOTKEYS", "0", "0"},              {"*PUSHRETRYINTERVEL", "999", "1000"},
      {"*PUSHRETRYINTERVEL", "5000", "5000"},    {"*PUSHKEEPALIVETIME", "30", "3600"},
      {"*PUSHKEEPALIVETIME", "60", "60"},        {"*DATEBOXSTARTDAY", "7", "0"},
      {"*DATEBOXSTARTDAY", "6", "6"},            {"*TransitionDuration", "20000", "500"},
      {"*TransitionDuration", "800", "800"},     {"*DONTEXIT", "5", "1"},
      {"*BPP", "12", "16"},                      {"*YBASIC_CALL_DEPTH", "9", "64"},
      {"*YBASIC_CALL_DEPTH", "100", "100"},      {"*CharBoundStr", "0123456789abcdefgh", "0123456789abcd"},
      {"*FallBackFont", "40", "3"},              {"*FallBackFont", "4", "4"},
      {"*HTTP_CACHE", "-3", "-3"},               {"*NoSyncAlerts", "1", "1"},
      {"*DEVINFO4SYNC", "dev 1", "dev 1"},       {"*PushRecvTimeout", "20", "20"},
      // one step past a bound
      {"*MAX_SCROLLVIEW_COLS", "33", "32"},      {"*PUSHRETRYINTERVEL", "100001", "1000"},
      {"*PUSHKEEPALIVETIME", "10001", "3600"},   {"*DATEBOXSTARTDAY", "-1", "0"},
      {"*TransitionDuration", "499", "500"},     {"*YBASIC_CALL_DEPTH", "1000001", "100"},
  };
  // SetOsVar returns 1 for each of these options even when the value is refused or replaced.
  for (const Case& k : cases) {
    EXPECT_EQ(SetOsVar(*c, k.name, k.write), 1) << k.name;
    EXPECT_EQ(GetOsVar(*c, k.name), k.read) << k.name << " = " << k.write;
  }
  SetOsVar(*c, "*HTTP_CACHE", "0"); // process-wide: leave it as the next test expects
}

// Frame 20 in use means frames 0 to 20, 21 in all, are live. Lowering the depth to 21 is refused
// and keeps 200, while 30 is accepted, and the frame in use keeps its address across the shrink.
TEST_F(OsVarsTest, CallDepthKeepsTheFramesInUse) {
  EXPECT_EQ(SetOsVar(*c, "*YBASIC_CALL_DEPTH", "200"), 1);
  EXPECT_EQ(c->interp.frames.size(), 200u);
  script::SetFrame(c->interp, 20);
  script::CallFrame& inUse = c->interp.frames[20];
  EXPECT_EQ(SetOsVar(*c, "*YBASIC_CALL_DEPTH", "21"), 1);
  EXPECT_EQ(GetOsVar(*c, "*YBASIC_CALL_DEPTH"), "200") << "not down to the 21 frames in use";
  EXPECT_EQ(SetOsVar(*c, "*YBASIC_CALL_DEPTH", "30"), 1);
  EXPECT_EQ(GetOsVar(*c, "*YBASIC_CALL_DEPTH"), "30");
  EXPECT_EQ(&c->interp.frames[20], &inUse) << "frames in use stay where they are";
  script::SetFrame(c->interp, 0);
}

// Option names match without regard to case. *GL_ takes index 10 but not 11. *CharSpacing and
// *CharYOffset are written as "slot,value" and read with "(slot", so writing 5,2 reads back 2 from
// *charspacing(5.
TEST_F(OsVarsTest, NamesIgnoreCaseAndPrefixesTakeTheRest) {
  EXPECT_EQ(SetOsVar(*c, "*max_scrollview_rows", "300"), 1);
  EXPECT_EQ(GetOsVar(*c, "*Max_ScrollView_Rows"), "300");
  EXPECT_EQ(SetOsVar(*c, "*gl_10", "ten"), 1);
  EXPECT_EQ(GetOsVar(*c, "*GL_10"), "ten");
  EXPECT_EQ(SetOsVar(*c, "*GL_11", "x"), 0);
  EXPECT_EQ(SetOsVar(*c, "*CharSpacing", "5,2"), 1);
  EXPECT_EQ(GetOsVar(*c, "*charspacing(5"), "2");
  EXPECT_EQ(SetOsVar(*c, "*CharYOffset", "5,-1"), 1);
  EXPECT_EQ(GetOsVar(*c, "*CharYOffset(5"), "-1");
  EXPECT_EQ(GetOsVar(*c, "*pushrecvtimeout"), GetOsVar(*c, "*PushRecvTimeout"));
}

// SetOsVar returns 0 for unknown names, for names without the leading '*', for extra text after a
// full name, and for read-only *YORVVERSION, which stays 5.2. Write-only options read back empty:
// *DONTDECUTF8 1 clears fonts.decodeUtf8, and *RELOADGLOBALCSS 0 sets styles.reloadGlobal while 3
// clears it.
TEST_F(OsVarsTest, UnknownReadOnlyAndWriteOnlyNames) {
  EXPECT_EQ(SetOsVar(*c, "*NOSUCHOPTION", "1"), 0);
  EXPECT_EQ(GetOsVar(*c, "*NOSUCHOPTION"), "");
  EXPECT_EQ(SetOsVar(*c, "MAX_SCROLLVIEW_ROWS", "500"), 0) << "names start with '*'";
  EXPECT_EQ(SetOsVar(*c, "*MAX_SCROLLVIEW_ROWSX", "500"), 0) << "not a prefix option";
  EXPECT_EQ(SetOsVar(*c, "*YORVVERSION", "9"), 0);
  EXPECT_EQ(GetOsVar(*c, "*YORVVERSION"), "5.2");
  EXPECT_EQ(SetOsVar(*c, "*DONTDECUTF8", "1"), 1);
  EXPECT_FALSE(c->fonts.decodeUtf8);
  EXPECT_EQ(GetOsVar(*c, "*DONTDECUTF8"), "");
  EXPECT_EQ(SetOsVar(*c, "*RELOADGLOBALCSS", "0"), 1);
  EXPECT_TRUE(c->styles.reloadGlobal);
  EXPECT_EQ(SetOsVar(*c, "*RELOADGLOBALCSS", "3"), 1);
  EXPECT_FALSE(c->styles.reloadGlobal);
  EXPECT_EQ(SetOsVar(*c, "*AbortFCopy", "2"), 1);
}

// *CFGVARn writes config slot n and applies it again as ReadConfig does. Slot 4 sets and
// configures the server, slot 6 becomes the base path with '/' added, and slot 10 turns on the
// side logs. Slot 21 takes a value, while slots 0 and 22 read empty and 22 refuses a write.
TEST_F(OsVarsTest, ConfigSlotsReapplyNetworkAndLog) {
  EXPECT_EQ(SetOsVar(*c, "*CFGVAR4", "10.1.2.3"), 1);
  EXPECT_EQ(SetOsVar(*c, "*CFGVAR6", "base"), 1);
  EXPECT_EQ(SetOsVar(*c, "*cfgvar10", "1"), 1);
  EXPECT_EQ(c->config.slots[4], "10.1.2.3");
  EXPECT_TRUE(c->net.configured);
  EXPECT_EQ(c->net.server, "10.1.2.3");
  EXPECT_EQ(c->net.basePath, "base/");
  EXPECT_TRUE(c->log.httpScriptLog);
  EXPECT_EQ(SetOsVar(*c, "*CFGVAR21", "last"), 1);
  EXPECT_EQ(GetOsVar(*c, "*CFGVAR21"), "last");
  EXPECT_EQ(SetOsVar(*c, "*CFGVAR22", "x"), 0);
  EXPECT_EQ(GetOsVar(*c, "*CFGVAR22"), "");
  EXPECT_EQ(GetOsVar(*c, "*CFGVAR0"), "");
}

// The text after '*' is a key path whose last part names the value. A missing value reads empty,
// while a key that cannot be opened gives "Error opening key" followed by the code the platform
// returned.
TEST_F(OsVarsTest, RegistryReadsAndErrors) {
  ASSERT_TRUE(platform::RegSetString("HKEY_LOCAL_MACHINE\\Software\\Yorv", "Mode", "fast"));
  EXPECT_EQ(GetOsVar(*c, "*HKEY_LOCAL_MACHINE\\Software\\Yorv\\Mode"), "fast");
  EXPECT_EQ(GetOsVar(*c, "*HKEY_LOCAL_MACHINE\\Software\\Yorv\\Missing"), "");
  EXPECT_EQ(GetOsVar(*c, "*HKEY_LOCAL_MACHINE\\Software\\Nothing\\Mode"), "Error opening key 2");
  EXPECT_EQ(GetOsVar(*c, "*HKEY_ELSEWHERE\\Software\\Yorv\\Mode"), "Error opening key 6");
}

// The map stays empty until the first write, which fills all kAsciiMapSize entries with their own
// index (0x80 stays 0x80) and then sets the one entry. An index outside 0 to 255 writes entry 0. A
// write with no index loads Windows-1252, where 0x80 becomes the euro sign 8364 and unassigned
// 0x81 stays 129.
TEST_F(OsVarsTest, AsciiMapIdentityThenWindows1252) {
  EXPECT_TRUE(c->osvars.asciiMap.empty());
  EXPECT_EQ(SetOsVar(*c, "*SETASCIIUNICODEMAP(65", "913"), 1);
  ASSERT_EQ(c->osvars.asciiMap.size(), kAsciiMapSize);
  EXPECT_EQ(c->osvars.asciiMap[65], 913);
  EXPECT_EQ(c->osvars.asciiMap[0x80], 0x80);
  EXPECT_EQ(SetOsVar(*c, "*SETASCIIUNICODEMAP(300", "7"), 1);
  EXPECT_EQ(c->osvars.asciiMap[0], 7) << "indexes outside 0..255 mean 0";
  EXPECT_EQ(SetOsVar(*c, "*SetAsciiUnicodeMap", ""), 1);
  EXPECT_EQ(c->osvars.asciiMap[0x80], 8364);
  EXPECT_EQ(c->osvars.asciiMap[0x81], 129);
  EXPECT_EQ(c->osvars.asciiMap[0x9F], 0x178);
}

// Headless, FINDWINDOW finds the runtime's own class 'YMICORBROW' and the title set through *TITLE
// but not 'Other', and two empty names give *HWND. *RESIZEYORV ignores a zero width, and
// *CONNECTNET INTERNET returns 0 when the network is already up.
TEST_F(OsVarsTest, WindowValuesHeadless) {
  EXPECT_EQ(GetOsVar(*c, "*FINDWINDOW-'',''"), GetOsVar(*c, "*HWND"));
  EXPECT_EQ(GetOsVar(*c, "*FINDWINDOW-'YMICORBROW',''"), "1");
  EXPECT_EQ(GetOsVar(*c, "*FINDWINDOW-'Other',''"), "0");
  EXPECT_EQ(SetOsVar(*c, "*TITLE", "Stock"), 1);
  EXPECT_EQ(GetOsVar(*c, "*FINDWINDOW-'','Stock'"), "1");
  EXPECT_EQ(SetOsVar(*c, "*POSTWINMSG", "'Other','',1024,0,0"), 0);
  EXPECT_EQ(SetOsVar(*c, "*SENDWINMSG", "'','',2025,0,12345"), 0) << "no script-made pointers";
  EXPECT_EQ(SetOsVar(*c, "*SENDWINMSG", "'YMICORBROW','',1030,1,2"), 1);
  EXPECT_EQ(SetOsVar(*c, "*CLIPBOARD", "copied text"), 1);
  EXPECT_EQ(GetOsVar(*c, "*CLIPBOARD"), "copied text");
  EXPECT_EQ(SetOsVar(*c, "*RESIZEYORV", "200,100"), 1);
  EXPECT_EQ(c->display.width, 200);
  EXPECT_EQ(c->display.height, 100);
  EXPECT_EQ(SetOsVar(*c, "*RESIZEYORV", "0,100"), 1);
  EXPECT_EQ(c->display.width, 200);
  EXPECT_EQ(SetOsVar(*c, "*FLUSHEVENTS", ""), 1);
  EXPECT_EQ(SetOsVar(*c, "*CONNECTNET", "INTERNET"), 1);
  EXPECT_EQ(GetOsVar(*c, "*NETSTATUS"), "1");
  EXPECT_EQ(SetOsVar(*c, "*CONNECTNET", "INTERNET"), 0) << "already up";
  EXPECT_EQ(SetOsVar(*c, "*CONNECTNET", "HANGUP"), 1);
  EXPECT_EQ(GetOsVar(*c, "*NETSTATUS"), "0");
}

// Only the shape of machine values is checked. *OSVtype has two dots, and Major and Minor joined
// by a dot equal its text before the second dot, so "10.0.19041" needs 10 and 0. *DEVID is either
// an error text or uppercase hex.
TEST_F(OsVarsTest, DeviceValuesAreNumbersOrEmpty) {
  EXPECT_NE(GetOsVar(*c, "*NumberOfProcessors"), "");
  EXPECT_NE(GetOsVar(*c, "*TotalPhysical"), "");
  std::string v = GetOsVar(*c, "*OSVtype");
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2) << v;
  EXPECT_EQ(GetOsVar(*c, "*MajorVersion") + "." + GetOsVar(*c, "*MinorVersion"), v.substr(0, v.find('.', v.find('.') + 1)));
  std::string id = GetOsVar(*c, "*DEVID");
  EXPECT_TRUE(id.starts_with("Error: ") || id.find_first_not_of("0123456789ABCDEF") == std::string::npos) << id;
  EXPECT_FALSE(GetOsVar(*c, "*EXEPATH").empty());
}

// With wait -1, OsExec waits for the end and returns the exit code (true 0, false 1, exit 3 gives
// 3). With a 5000 ms wait the process meets, it returns 1 and the code is read through
// *ProcessExitCode with the handle. With wait 0 it returns 1 and leaves no handle.
TEST_F(OsVarsTest, ExecWaitsAndExitCodes) {
  int h = -1;
  EXPECT_EQ(OsExec(*c, "true", -1, 0, &h), 0);
  EXPECT_GT(h, 0);
  EXPECT_EQ(OsExec(*c, "false", -1, 0, &h), 1);
  EXPECT_EQ(OsExec(*c, "sh -c 'exit 3'", -1, 0, &h), 3);
  EXPECT_EQ(GetOsVar(*c, "*ProcessExitCode(" + std::to_string(h)), "3");
  EXPECT_EQ(OsExec(*c, "\"sh\" -c \"exit 4\"", 5000, 0, &h), 1);
  EXPECT_EQ(GetOsVar(*c, "*ProcessExitCode(" + std::to_string(h)), "4");
  EXPECT_EQ(OsExec(*c, "true", 0, 0, &h), 1);
  EXPECT_EQ(h, 0) << "no handle without a wait";
  EXPECT_EQ(OsExec(*c, "/nonexistent/program", -1, 0, &h), 2) << "the system's 'not found'";
  EXPECT_EQ(GetOsVar(*c, "*ProcessExitCode(9999"), "");
}

// A 20 ms wait on sleep 30 returns -1 and a handle. The process then reads as running (status 1,
// exit code ACTIVE) until *KILLPROC ends it, and 137 is 128 plus signal 9.
TEST_F(OsVarsTest, KillASleepingProcess) {
  int h = 0;
  EXPECT_EQ(OsExec(*c, "sleep 30", 20, 0, &h), -1) << "still running after 20 ms";
  ASSERT_GT(h, 0);
  std::string hs = std::to_string(h);
  EXPECT_EQ(GetOsVar(*c, "*PROCSTATUS=" + hs), "1");
  EXPECT_EQ(GetOsVar(*c, "*ProcessExitCode(" + hs), "ACTIVE");
  EXPECT_EQ(GetOsVar(*c, "*KILLPROC=" + hs), "1");
  EXPECT_EQ(GetOsVar(*c, "*PROCSTATUS=" + hs), "0");
  EXPECT_EQ(GetOsVar(*c, "*ProcessExitCode(" + hs), "137") << "ended by SIGKILL";
  EXPECT_EQ(GetOsVar(*c, "*KILLPROC=" + hs), "0") << "already ended";
}

// A short silent 8-bit mono wave: played when the machine has an output device, else 0.
std::string silentWave(uint32_t samples) {
  // Little-endian writers for the RIFF header. The fmt chunk is 16 bytes: PCM, one channel, 8000
  // samples and 8000 bytes a second, 1-byte blocks and 8 bits. The RIFF size counts 36 header
  // bytes plus the samples, and 0x80 is the midpoint of unsigned 8-bit samples, so 80 samples make
  // 10 ms of silence.
  auto u32 = [](uint32_t v) { return std::string{(char)v, (char)(v >> 8), (char)(v >> 16), (char)(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{(char)v, (char)(v >> 8)}; };
  return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) +
         u16(8) + "data" + u32(samples) + std::string(samples, (char)0x80);
}

// Empty and non-wave data both return 0. A real wave may give 0 or 1, since whether it plays
// depends on an output device.
TEST_F(OsVarsTest, PlaySoundPlaysOrIsANoOp) {
  EXPECT_EQ(PlaySound(*c, 0, ""), 0);
  EXPECT_EQ(PlaySound(*c, 0, "not a wave"), 0);
  int played = PlaySound(*c, 4, silentWave(80)); // waits its 10 ms when a device exists
  EXPECT_TRUE(played == 0 || played == 1);
}

} // namespace
} // namespace yorv
