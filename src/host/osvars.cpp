// The option table of setosvar / getosvar$ and the handlers of options that belong to the
// runtime itself (fonts, styles, configuration slots, the call stack, the byte map). Device
// reads, window actions and processes have their own files (see osvars.h).
//
// Sections: number parsing; handlers; the table; lookup and the two entry points.
#include "host/osvars.h"

#include <climits>
#include <cstdlib>

#include "builtins/password.h"
#include "forms/styles.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "host/config.h"
#include "host/context.h"
#include "host/osvars_handlers.h"

namespace yorv {

// Targets of the PROC rows: unlike the INT rows, these options live outside the context in one
// global, so every AppContext reads and writes the same values.
ProcessOptions gProcessOptions;

// ---- number parsing ----

int ParseInt(std::string_view s) {
  // Skips leading spaces and tabs and takes one optional sign, then digits up to the first
  // non-digit. Trailing text is ignored: " 12abc" gives 12, and "", "-" or "abc" give 0.
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v <= (long long)INT_MAX + 1) v = v * 10 + (s[i] - '0');
  if (neg) v = -v;
  // Clamps to int, so "99999999999" gives INT_MAX and "-99999999999" gives INT_MIN.
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

// Splits at the first comma, so "3,2" gives a=3, b=2, "3," gives 3, 0 and "a,b" gives 0, 0.
// Without a comma a and b keep their old values and the result is false.
bool ParsePair(std::string_view s, int& a, int& b) {
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  a = ParseInt(s.substr(0, comma));
  b = ParseInt(s.substr(comma + 1));
  return true;
}

// Filled on first use with the identity map (entry i holds i, for kAsciiMapSize entries), so
// callers may index it directly. Later calls return the map with any changes made since.
std::vector<uint16_t>& AsciiMap(AppContext& c) {
  std::vector<uint16_t>& map = c.osvars.asciiMap;
  if (map.empty())
    for (size_t i = 0; i < kAsciiMapSize; ++i) map.push_back((uint16_t)i);
  return map;
}

namespace {

// ---- handlers ----

// Windows-1252 assignments of bytes 0x80..0x9F; 0 keeps the byte's own value (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The number after "(" in a name's rest ("*CharSpacing(3" -> 3), or -1.
int indexAfterParen(std::string_view rest) {
  // A bare "(" yields 0, a negative number such as "(-2" passes through for the caller to reject,
  // and no "(" at all yields -1.
  return !rest.empty() && rest[0] == '(' ? ParseInt(rest.substr(1)) : -1;
}

// Only 15 or 16 is accepted; any other value is ignored, yet 1 is still returned. Setting the
// depth already in force does nothing.
int setBpp(AppContext& c, const OsVarRow&, std::string_view, std::string_view value) {
  int bits = ParseInt(value);
  if (bits != 15 && bits != 16) return 1;
  if (bits != gfx::DepthSetting()) {
    gfx::SetDepthSetting(bits);
    c.display.bitsPerPixel = bits;
    // The surface is rebuilt at the current size only when the display has a positive width and
    // height. Before that, only the depth setting and the context field change.
    if (c.display.width > 0 && c.display.height > 0) gfx::CreateSurface(c, c.display.width, c.display.height);
  }
  return 1;
}

bool getBpp(AppContext&, const OsVarRow&, std::string_view, std::string& out) {
  out = std::to_string(gfx::DepthSetting());
  return true;
}

// The frame stack keeps references to its frames valid when it grows or shrinks at its end, so
// the new capacity applies at once; it may not drop the frames in use.
int setCallDepth(AppContext& c, const OsVarRow& row, std::string_view, std::string_view value) {
  // Out-of-range values are dropped silently, but 1 is still returned.
  int n = ParseInt(value);
  // Besides the row's lo..hi (10..1000000 in the table), n must exceed frame + 1. With
  // c.interp.frame = 4, the smallest accepted n is 6.
  if (n < row.lo || n > row.hi || n <= c.interp.frame + 1) return 1;
  c.interp.frames.resize((size_t)n);
  return 1;
}

// Reports the frame stack's capacity (frames.size()), not the depth in use.
bool getCallDepth(AppContext& c, const OsVarRow&, std::string_view, std::string& out) {
  out = std::to_string(c.interp.frames.size());
  return true;
}

enum CharSetting : int { kCharSpacing, kCharYOffset };

// One handler serves both rows, and row.arg picks spacing or vertical offset. "3,2" gives font
// slot 3 two pixels. A value without a comma changes nothing, and the slot is passed on as parsed.
int setCharSetting(AppContext& c, const OsVarRow& row, std::string_view, std::string_view value) {
  int slot = 0, pixels = 0;
  if (!ParsePair(value, slot, pixels)) return 1;
  if (row.arg == kCharSpacing) gfx::SetCharSpacing(c, slot, pixels);
  else gfx::SetCharYOffset(c, slot, pixels);
  return 1;
}

// The slot comes from the name's remainder, so "*CharYOffset(2" reads slot 2. A missing "(" or a
// slot outside 0..kFontSlots-1 returns false, and GetOsVar turns that into an empty string.
bool getCharSetting(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out) {
  int slot = indexAfterParen(rest);
  if (slot < 0 || slot >= gfx::kFontSlots) return false;
  const gfx::FontSlot& f = c.fonts.slots[(size_t)slot];
  out = std::to_string(row.arg == kCharSpacing ? f.extraAdvance : f.verticalOffset);
  return true;
}

// "*CFGVARn": slot n 0..21. Slot 2 is written as given and read unscrambled in XOR mode; the
// MD5 modes read the digest as stored.
constexpr int kPasswordSlot = 2;

// A bare "*CFGVAR" means slot 0 and "*CFGVAR7" means slot 7. A remainder not starting with a
// digit, or a number of kConfigSlots or more, gives -1.
int cfgSlot(std::string_view rest) {
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return rest.empty() ? 0 : -1;
  int n = ParseInt(rest);
  return n < kConfigSlots ? n : -1;
}

// A bad slot is the only case that returns 0. Every accepted write re-runs ApplyConfig(c, true) at
// once, so a run of writes applies the configuration each time.
int setCfgVar(AppContext& c, const OsVarRow&, std::string_view rest, std::string_view value) {
  int slot = cfgSlot(rest);
  if (slot < 0) return 0;
  c.config.slots[slot] = std::string(value);
  ApplyConfig(c, true);
  return 1;
}

bool getCfgVar(AppContext& c, const OsVarRow&, std::string_view rest, std::string& out) {
  int slot = cfgSlot(rest);
  if (slot < 0) return false;
  out = c.config.slots[slot];
  // Only in XOR mode is slot 2 unscrambled on the way out; in every other mode the stored text is
  // returned unchanged.
  if (slot == kPasswordSlot && c.osvars.md5Password == (int)builtins::PasswordMode::kXor)
    out = builtins::UnscramblePassword(builtins::PasswordMode::kXor, out, {}, out.size());
  return true;
}

enum AbortKind : int { kAbortFileCopy, kAbortHttpThread, kAbortHttpNotify, kAbortHttp };
constexpr int kHttpThreads = 32; // transfer numbers a request mask can name

// All four rows share this handler, and the value is parsed even for "*AbortHttp", which only
// raises its flag. "*AbortFCopy" hands n to the background copier, whatever its range.
int setAbort(AppContext& c, const OsVarRow& row, std::string_view, std::string_view value) {
  int n = ParseInt(value);
  OsVarState& o = c.osvars;
  if (row.arg == kAbortHttp) {
    o.abortHttp = true;
    return 1;
  }
  if (row.arg == kAbortFileCopy) {
    builtins::CancelBackgroundCopy(c.builtins.copies, n);
    return 1;
  }
  // Thread numbers outside 0..31 are ignored, but still report 1, so 32 would not shift past the
  // mask's width.
  if (n < 0 || n >= kHttpThreads) return 1;
  std::atomic<uint32_t>& mask = row.arg == kAbortHttpThread ? o.abortHttpThread : o.abortHttpNotify;
  // Here n=5 sets bit 0x20. On a std::atomic, |= is one atomic read-modify-write, so bits set by
  // another writer in the meantime are kept.
  mask |= 1u << n;
  return 1;
}

// The value is inverted: 0 passes 1 and any non-zero value passes 0.
int setReloadCss(AppContext& c, const OsVarRow&, std::string_view, std::string_view value) {
  forms::SetReloadGlobalCss(c, ParseInt(value) == 0 ? 1 : 0);
  return 1;
}

int setFallback(AppContext& c, const OsVarRow&, std::string_view, std::string_view value) {
  gfx::SetFallbackFont(c, ParseInt(value));
  return 1;
}

bool getFallback(AppContext& c, const OsVarRow&, std::string_view, std::string& out) {
  out = std::to_string(c.fonts.fallback);
  return true;
}

int setAutoKerning(AppContext& c, const OsVarRow&, std::string_view, std::string_view value) {
  gfx::ClearRightBearings(c, ParseInt(value));
  return 1;
}

// "*GL_n", n 0..10.
int globalSlot(std::string_view rest) {
  // Unlike cfgSlot, an empty remainder is rejected, so "*GL_" alone fails while "*GL_3" gives 3.
  // Numbers of kGlobalTextSlots or more give -1.
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return -1;
  int n = ParseInt(rest);
  return n < kGlobalTextSlots ? n : -1;
}

int setGlobal(AppContext& c, const OsVarRow&, std::string_view rest, std::string_view value) {
  int n = globalSlot(rest);
  if (n < 0) return 0;
  c.osvars.globals[n] = std::string(value);
  return 1;
}

bool getGlobal(AppContext& c, const OsVarRow&, std::string_view rest, std::string& out) {
  int n = globalSlot(rest);
  if (n < 0) return false;
  out = c.osvars.globals[n];
  return true;
}

enum FlagKind : int { kFlagDontDecUtf8, kFlagDontUseIndic, kFlagDontExit };

// Any non-zero value counts as on. "*DONTDECUTF8" stores the inverse, so 1 turns UTF-8 decoding
// off; the other two store on as given.
int setFlag(AppContext& c, const OsVarRow& row, std::string_view, std::string_view value) {
  bool on = ParseInt(value) != 0;
  if (row.arg == kFlagDontDecUtf8) c.fonts.decodeUtf8 = !on;
  else if (row.arg == kFlagDontUseIndic) c.fonts.shaping.disabled = on;
  else c.run.dontExit = on;
  return 1;
}

bool getDontExit(AppContext& c, const OsVarRow&, std::string_view, std::string& out) {
  out = c.run.dontExit ? "1" : "0";
  return true;
}

// "(n" stores the value as the code point of byte n (other n mean 0); without it the
// Windows-1252 assignments of 0x80..0x9F are loaded.
int setAsciiMap(AppContext& c, const OsVarRow&, std::string_view rest, std::string_view value) {
  // The map is created as identity first, so a single-byte write leaves every other byte mapped to
  // itself.
  std::vector<uint16_t>& map = AsciiMap(c);
  if (!rest.empty() && rest[0] == '(') {
    int n = ParseInt(rest.substr(1));
    // A byte index outside 0..255 writes entry 0 instead. The value is cut to 16 bits by the cast.
    if (n < 0 || n > 255) n = 0;
    map[(size_t)n] = (uint16_t)ParseInt(value);
    return 1;
  }
  // Only the non-zero entries overwrite, so bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep whatever
  // they held, the identity or an earlier per-byte setting.
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i]) map[(size_t)(0x80 + i)] = kCp1252High[i];
  return 1;
}

// "1" only when the crypt library is open and exports "SetEncKey"; "0" otherwise.
bool getExtEncLoaded(AppContext& c, const OsVarRow&, std::string_view, std::string& out) {
  out = c.libs.crypt.IsOpen() && c.libs.crypt.Symbol("SetEncKey") ? "1" : "0";
  return true;
}

// The address of the frame buffer's first pixel, written as a decimal number.
bool getScreenBuffer(AppContext& c, const OsVarRow&, std::string_view, std::string& out) {
  out = std::to_string((uintptr_t)c.display.frame.data());
  return true;
}

// Fixed answers, by row.arg.
constexpr const char* kFixed[] = {
    "",                                       // 0: no such thing in this system
    "0",                                      // 1
    "1",                                      // 2
    "5.2",                                    // 3: *YORVVERSION
    "Yorv Build:Aug  6 2013 16:17:13\r\n",    // 4: *YorvBuild
};
// Indexes kFixed, so the enumerators must keep the array's order; a row's arg must be one of
// these.
enum Fixed : int { kEmpty, kZero, kOne, kVersion, kBuild };

bool getFixed(AppContext&, const OsVarRow& row, std::string_view, std::string& out) {
  out = kFixed[row.arg];
  return true;
}

// ---- the table ----

#define INT(expr) [](AppContext & c) -> int& { return expr; }
// Each macro builds a capture-less lambda that returns a reference to the option's storage, so
// SetOsVar and GetOsVar read and write the field through it. PROC ignores the context and points
// into gProcessOptions.
#define TEXT(expr) [](AppContext & c) -> std::string& { return expr; }
#define PROC(field) [](AppContext&) -> int& { return gProcessOptions.field; }

// Shorthands for the access flags: a row without kOsWrite rejects setosvar, and one without
// kOsRead makes getosvar$ return empty.
constexpr unsigned RW = kOsRead | kOsWrite;
constexpr unsigned RO = kOsRead;
constexpr unsigned WO = kOsWrite;
constexpr unsigned PRE = kOsPrefix;

// Base arguments for the device rows, each of which adds an index to one of these bases.
constexpr int kMem = DeviceArg(kDevMemory, 0), kPow = DeviceArg(kDevPower, 0);
constexpr int kSys = DeviceArg(kDevSystem, 0), kVer = DeviceArg(kDevOsVersion, 0);

// First match wins; no prefix row's name starts another row's name.
const OsVarRow kRows[] = {
    // Options.
    {.name = "*HTTP_CACHE", .flags = RW, .intField = PROC(httpCache)},
    {.name = "*HTTP_FLAGS", .flags = RW, .intField = PROC(httpFlags)},
    {.name = "*MAX_SCROLLVIEW_ROWS", .flags = RW, .intField = INT(c.scrollMaxRows), .range = Range::Ignore, .lo = 20, .hi = 100000},
    {.name = "*MAX_SCROLLVIEW_COLS", .flags = RW, .intField = INT(c.scrollMaxCols), .range = Range::Ignore, .lo = 2, .hi = 32},
    {.name = "*MsgBoxNotifyHide", .flags = RW, .intField = INT(c.osvars.msgBoxNotifyHide)},
    {.name = "*CharBoundStr", .flags = RW, .textField = TEXT(c.osvars.charBoundStr), .lo = (int)kCharBoundMax},
    {.name = "*BPP", .flags = RW, .set = setBpp, .get = getBpp},
    {.name = "*BLOCKINGIDLETIME", .flags = RW, .intField = INT(c.osvars.blockingIdleTime), .range = Range::Replace, .lo = 0, .hi = INT_MAX, .repl = 0},
    {.name = "*YBASIC_CALL_DEPTH", .flags = RW, .lo = 10, .hi = 1000000, .set = setCallDepth, .get = getCallDepth},
    {.name = "*HANDLEHOTKEYS", .flags = RW, .intField = INT(c.osvars.handleHotKeys), .range = Range::Bool},
    {.name = "*CharSpacing", .flags = RW | PRE, .set = setCharSetting, .get = getCharSetting, .arg = kCharSpacing},
    {.name = "*CharYOffset", .flags = RW | PRE, .set = setCharSetting, .get = getCharSetting, .arg = kCharYOffset},
    {.name = "*CFGVAR", .flags = RW | PRE, .set = setCfgVar, .get = getCfgVar},
    {.name = "*MD5ForYorvPassword", .flags = RW, .intField = INT(c.osvars.md5Password)},
    {.name = "*AbortFCopy", .flags = WO, .set = setAbort, .arg = kAbortFileCopy},
    {.name = "*TracePaint", .flags = RW, .intField = INT(c.osvars.tracePaint)},
    {.name = "*LineSpacing", .flags = RW, .intField = INT(c.osvars.lineSpacing)},
    {.name = "*AbortHttpThread", .flags = WO, .set = setAbort, .arg = kAbortHttpThread},
    {.name = "*AbortHttpThreadNotify", .flags = WO, .set = setAbort, .arg = kAbortHttpNotify},
    {.name = "*AbortHttp", .flags = WO, .set = setAbort, .arg = kAbortHttp},
    {.name = "*UseNativeSprintf", .flags = RW, .intField = PROC(useNativeSprintf)},
    {.name = "*RELOADGLOBALCSS", .flags = WO, .set = setReloadCss},
    {.name = "*PUSHRETRYINTERVEL", .flags = RW, .intField = INT(c.osvars.pushRetryInterval), .range = Range::Replace, .lo = 1000, .hi = 100000, .repl = 1000},
    {.name = "*PUSHKEEPALIVETIME", .flags = RW, .intField = INT(c.osvars.pushKeepAliveTime), .range = Range::Replace, .lo = 60, .hi = 10000, .repl = 3600},
    {.name = "*PushRecvTimeout", .flags = RW, .intField = INT(c.pushRecvTimeout)},
    {.name = "*PPRINTDBG", .flags = RW, .intField = INT(c.log.flags)},
    {.name = "*NEEDTOUCHSCROLL", .flags = RW, .intField = INT(c.osvars.needTouchScroll)},
    {.name = "*NeedBusyIcon", .flags = RW, .intField = INT(c.osvars.needBusyIcon)},
    {.name = "*FormTransition", .flags = RW, .intField = INT(c.osvars.formTransition)},
    {.name = "*TransitionDuration", .flags = RW, .intField = INT(c.osvars.transitionDuration), .range = Range::Replace, .lo = kTransitionMinMs, .hi = kTransitionMaxMs, .repl = kTransitionMinMs},
    {.name = "*TITLE", .flags = WO, .set = SetWindowValue, .arg = kWinTitle},
    {.name = "*DONTEXIT", .flags = RW, .set = setFlag, .get = getDontExit, .arg = kFlagDontExit},
    {.name = "*DATEBOXSTARTDAY", .flags = RW, .intField = INT(c.osvars.dateBoxStartDay), .range = Range::Replace, .lo = 0, .hi = 6, .repl = 0},
    {.name = "*FallBackFont", .flags = RW, .set = setFallback, .get = getFallback},
    {.name = "*SetAutoKerning", .flags = WO, .set = setAutoKerning},
    {.name = "*GL_", .flags = RW | PRE, .set = setGlobal, .get = getGlobal},
    {.name = "*DONTDECUTF8", .flags = WO, .set = setFlag, .arg = kFlagDontDecUtf8},
    {.name = "*DontUseIndicProc", .flags = WO, .set = setFlag, .arg = kFlagDontUseIndic},
    {.name = "*SETASCIIUNICODEMAP", .flags = WO | PRE, .set = setAsciiMap},
    {.name = "*ConnectionTimeout", .flags = RW, .intField = INT(c.osvars.connectionTimeout)},
    {.name = "*RecvTimeout", .flags = RW, .intField = INT(c.osvars.recvTimeout)},
    {.name = "*SendTimeout", .flags = RW, .intField = INT(c.osvars.sendTimeout)},
    {.name = "*AllowUnkownCA", .flags = RW, .intField = INT(c.osvars.allowUnknownCa)},
    {.name = "*DumpSyncFiles", .flags = RW, .intField = INT(c.osvars.dumpSyncFiles)},
    {.name = "*NeedSyncNotifications", .flags = RW, .intField = INT(c.osvars.needSyncNotifications)},
    {.name = "*NoSyncAlerts", .flags = RW, .intField = INT(c.osvars.noSyncAlerts)},
    {.name = "*COMPRESSMINSIZE", .flags = RW, .intField = INT(c.osvars.compressMinSize)},
    {.name = "*UPLDZEROKBFILE", .flags = RW, .intField = INT(c.osvars.upldZeroKbFile)},
    {.name = "*DEVINFO4SYNC", .flags = RW, .textField = TEXT(c.osvars.devInfo4Sync)},
    {.name = "*KEYBOARDTYPE", .flags = RW, .intField = INT(c.osvars.keyboardType)},

    // Read-only values of the runtime.
    {.name = "*PLATFORM", .flags = RO, .textField = TEXT(c.id.platformName)},
    {.name = "*CMDLINE", .flags = RO, .textField = TEXT(c.id.cmdLine)},
    {.name = "*HWND", .flags = RO, .get = GetWindowValue, .arg = kWinHandle},
    {.name = "*HINSTANCE", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*HDC", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*ScrBuf", .flags = RO, .get = getScreenBuffer},
    {.name = "*XOFF", .flags = RO, .get = getFixed, .arg = kZero},
    {.name = "*YOFF", .flags = RO, .get = getFixed, .arg = kZero},
    {.name = "*YORVVERSION", .flags = RO, .get = getFixed, .arg = kVersion},
    {.name = "*YorvBuild", .flags = RO, .get = getFixed, .arg = kBuild},
    {.name = "*AESENABLED", .flags = RO, .get = getFixed, .arg = kOne},
    {.name = "*ISEXTENCDLLLOADED", .flags = RO, .get = getExtEncLoaded},
    {.name = "*DEVINFO", .flags = RO, .get = GetDevInfo},
    {.name = "*DEVID", .flags = RO, .get = GetDeviceId},
    {.name = "*HWID", .flags = RO, .get = GetDeviceId},
    {.name = "*PHNO", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*EXEPATH", .flags = RO, .get = GetExePath},
    {.name = "*EXEDIR", .flags = RO, .textField = TEXT(c.id.programDir)},
    {.name = "*CURDIR", .flags = RO, .textField = TEXT(c.id.programDir)},
    {.name = "*GETLASTERROR", .flags = RO, .get = GetLastErrorValue, .arg = 0},
    {.name = "*GETLASTERRORMSG", .flags = RO, .get = GetLastErrorValue, .arg = 1},
    {.name = "*ProcessExitCode", .flags = RO | PRE, .get = GetProcessValue, .arg = kProcExitCode},
    {.name = "*PROCSTATUS=", .flags = RO | PRE, .get = GetProcessValue, .arg = kProcStatus},
    {.name = "*KILLPROC=", .flags = RO | PRE, .get = GetProcessValue, .arg = kProcKill},
    {.name = "*FINDWINDOW", .flags = RO | PRE, .get = GetFindWindow},
    {.name = "*YORVWASRUNNING", .flags = RO, .get = getFixed, .arg = kZero},
    {.name = "*APPLIST", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*APPONTOP", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*OPENDLG=", .flags = RO | PRE, .get = getFixed, .arg = kEmpty},
    {.name = "*SAVEASDLG=", .flags = RO | PRE, .get = getFixed, .arg = kEmpty},
    {.name = "*DIRDLG", .flags = RO, .get = getFixed, .arg = kEmpty},
    {.name = "*HKEY_", .flags = RO | PRE, .get = GetRegistryValue},
    {.name = "*NETSTATUS", .flags = RO, .get = GetWindowValue, .arg = kWinConnectNet},

    // Device values (osvars_device.cpp).
    {.name = "*ACLineStatus", .flags = RO, .get = GetDeviceValue, .arg = kPow + 0},
    {.name = "*BatteryFlag", .flags = RO, .get = GetDeviceValue, .arg = kPow + 1},
    {.name = "*BatteryLifePercent", .flags = RO, .get = GetDeviceValue, .arg = kPow + 2},
    {.name = "*BatteryLifeTime", .flags = RO, .get = GetDeviceValue, .arg = kPow + 3},
    {.name = "*BatteryFullLifeTime", .flags = RO, .get = GetDeviceValue, .arg = kPow + 4},
    {.name = "*BackupBatteryFlag", .flags = RO, .get = GetDeviceValue, .arg = kPow + 5},
    {.name = "*BackupBatteryLifePercent", .flags = RO, .get = GetDeviceValue, .arg = kPow + 6},
    {.name = "*BackupBatteryLifeTime", .flags = RO, .get = GetDeviceValue, .arg = kPow + 7},
    {.name = "*BackupBatteryFullLifeTime", .flags = RO, .get = GetDeviceValue, .arg = kPow + 8},
    {.name = "*BatteryVoltage", .flags = RO, .get = GetDeviceValue, .arg = kPow + 9},
    {.name = "*BatteryCurrent", .flags = RO, .get = GetDeviceValue, .arg = kPow + 10},
    {.name = "*BatteryAverageCurrent", .flags = RO, .get = GetDeviceValue, .arg = kPow + 11},
    {.name = "*BatteryAverageInterval", .flags = RO, .get = GetDeviceValue, .arg = kPow + 12},
    {.name = "*BatteryAHourConsumed", .flags = RO, .get = GetDeviceValue, .arg = kPow + 13},
    {.name = "*BatteryTemperature", .flags = RO, .get = GetDeviceValue, .arg = kPow + 14},
    {.name = "*BackupBatteryVoltage", .flags = RO, .get = GetDeviceValue, .arg = kPow + 15},
    {.name = "*BatteryChemistry", .flags = RO, .get = GetDeviceValue, .arg = kPow + 16},
    {.name = "*ProcessorArchitecture", .flags = RO, .get = GetDeviceValue, .arg = kSys + 0},
    {.name = "*NumberOfProcessors", .flags = RO, .get = GetDeviceValue, .arg = kSys + 1},
    {.name = "*ProcessorType", .flags = RO, .get = GetDeviceValue, .arg = kSys + 2},
    {.name = "*ProcessorLevel", .flags = RO, .get = GetDeviceValue, .arg = kSys + 3},
    {.name = "*OSVtype", .flags = RO, .get = GetOsVtype},
    {.name = "*MajorVersion", .flags = RO, .get = GetDeviceValue, .arg = kVer + 0},
    {.name = "*MinorVersion", .flags = RO, .get = GetDeviceValue, .arg = kVer + 1},
    {.name = "*BuildNumber", .flags = RO, .get = GetDeviceValue, .arg = kVer + 2},
    {.name = "*PlatformID", .flags = RO, .get = GetDeviceValue, .arg = kVer + 3},
    {.name = "*MemoryLoad", .flags = RO, .get = GetDeviceValue, .arg = kMem + 0},
    {.name = "*TotalPhysical", .flags = RO, .get = GetDeviceValue, .arg = kMem + 1},
    {.name = "*AvailPhysical", .flags = RO, .get = GetDeviceValue, .arg = kMem + 2},
    {.name = "*TotalPageFile", .flags = RO, .get = GetDeviceValue, .arg = kMem + 3},
    {.name = "*AvailPageFile", .flags = RO, .get = GetDeviceValue, .arg = kMem + 4},
    {.name = "*TotalVirtual", .flags = RO, .get = GetDeviceValue, .arg = kMem + 5},
    {.name = "*AvailVirtual", .flags = RO, .get = GetDeviceValue, .arg = kMem + 6},

    // The main window (osvars_window.cpp).
    {.name = "*getwindowstyle", .flags = RO, .get = GetWindowValue, .arg = kWinStyle},
    {.name = "*getwindowstyleex", .flags = RO, .get = GetWindowValue, .arg = kWinStyleEx},
    {.name = "*SwitchFullScreen", .flags = RW, .set = SetWindowValue, .get = GetWindowValue, .arg = kWinFullScreen},
    {.name = "*setwindowstyle", .flags = WO, .set = SetWindowValue, .arg = kWinStyle},
    {.name = "*setwindowstyleex", .flags = WO, .set = SetWindowValue, .arg = kWinStyleEx},
    {.name = "*FLUSHEVENTS", .flags = WO, .set = SetWindowValue, .arg = kWinFlush},
    {.name = "*ACTIVATEAPP", .flags = WO, .set = SetWindowValue, .arg = kWinActivate},
    {.name = "*RESIZE", .flags = WO, .set = SetWindowValue, .arg = kWinResize},
    {.name = "*MOVE", .flags = WO, .set = SetWindowValue, .arg = kWinMove},
    {.name = "*MAXIMIZE", .flags = WO, .set = SetWindowValue, .arg = kWinMaximize},
    {.name = "*MINIMIZE", .flags = WO, .set = SetWindowValue, .arg = kWinMinimize},
    {.name = "*RESIZEYORV", .flags = WO, .set = SetWindowValue, .arg = kWinResizePage},
    {.name = "*SENDWINMSG", .flags = WO, .set = SetWindowValue, .arg = kWinSendMsg},
    {.name = "*POSTWINMSG", .flags = WO, .set = SetWindowValue, .arg = kWinPostMsg},
    {.name = "*CLIPBOARD", .flags = RW, .set = SetWindowValue, .get = GetWindowValue, .arg = kWinClipboard},
    {.name = "*CONNECTNET", .flags = WO, .set = SetWindowValue, .arg = kWinConnectNet},
};

#undef INT
#undef TEXT
#undef PROC

// ---- lookup and the entry points ----

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; }

// Compares only head's length, with ASCII-only case folding, so a longer s still matches.
bool startsNoCase(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (lower(s[i]) != lower(head[i])) return false;
  return true;
}

// Scans the table in order with case-insensitive comparison. An exact row needs a name of equal
// length; a prefix row takes a longer name and returns the remainder in rest. "*cfgvar12" matches
// "*CFGVAR" with rest "12". rest is written only on a match.
const OsVarRow* findRow(std::string_view name, std::string_view& rest) {
  for (const OsVarRow& row : kRows) {
    if (!startsNoCase(name, row.name)) continue;
    // This length test stops an exact row from catching a longer name. "*getwindowstyleex" skips
    // "*getwindowstyle" and reaches its own row.
    if (name.size() != row.name.size() && !(row.flags & kOsPrefix)) continue;
    rest = name.substr(row.name.size());
    return &row;
  }
  return nullptr;
}

// Any stores the value as given, and Bool stores 0 or 1. Ignore keeps the old value when out of
// range: "*MAX_SCROLLVIEW_COLS" 40 leaves it alone, since its range is 2..32.
void storeInt(const OsVarRow& row, int& field, int v) {
  switch (row.range) {
    case Range::Any: field = v; break;
    case Range::Bool: field = v != 0; break;
    case Range::Ignore:
      if (v >= row.lo && v <= row.hi) field = v;
      break;
    // An out-of-range value stores the row's replacement: "*DATEBOXSTARTDAY" 9 stores 0, and
    // "*PUSHKEEPALIVETIME" 30 stores 3600.
    case Range::Replace: field = v >= row.lo && v <= row.hi ? v : row.repl; break;
  }
}

} // namespace

// Returns 0 for an unknown or read-only name. A row's own set handler decides the result;
// otherwise the field is written and 1 is returned. The set handler takes precedence over the int
// field, and the int field over the text field.
int SetOsVar(AppContext& c, std::string_view name, std::string_view value) {
  std::string_view rest;
  const OsVarRow* row = findRow(name, rest);
  if (!row || !(row->flags & kOsWrite)) return 0;
  if (row->set) return row->set(c, *row, rest, value);
  if (row->intField) storeInt(*row, row->intField(c), ParseInt(value));
  else if (row->textField) row->textField(c) = std::string(row->lo > 0 ? value.substr(0, (size_t)row->lo) : value);
  return 1;
}

// Returns an empty string for an unknown or write-only name. The get handler takes precedence,
// then the int field in decimal, then the text field.
std::string GetOsVar(AppContext& c, std::string_view name) {
  std::string_view rest;
  const OsVarRow* row = findRow(name, rest);
  std::string out;
  if (!row || !(row->flags & kOsRead)) return out;
  // A handler that returns false leaves nothing, even if it wrote into out first.
  if (row->get) {
    if (!row->get(c, *row, rest, out)) out.clear();
  } else if (row->intField) {
    out = std::to_string(row->intField(c));
  } else if (row->textField) {
    out = row->textField(c);
  }
  return out;
}

} // namespace yorv
