// The row of the option table and the handlers that live outside osvars.cpp (device reads,
// window actions, processes). Only the osvars*.cpp files include this.
#pragma once
#include <string>
#include <string_view>

namespace yorv {

struct AppContext;
struct OsVarRow;

// rest: the text of the name after the row's name (prefix rows); row.arg tells shared handlers
// apart. A setter returns the result of setosvar; a getter fills out and returns false when it
// has no value (the read gives "").
using OsVarSetter = int (*)(AppContext& c, const OsVarRow& row, std::string_view rest, std::string_view value);
using OsVarGetter = bool (*)(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
using IntRef = int& (*)(AppContext& c);
using TextRef = std::string& (*)(AppContext& c);

// What an out-of-range number does.
enum class Range : unsigned char {
  Any,      // every number is stored
  Ignore,   // outside lo..hi the old value stays
  Replace,  // outside lo..hi the value becomes repl
  Bool,     // any non-zero value is stored as 1
};

enum OsVarFlag : unsigned {
  kOsPrefix = 1u << 0, // the name only has to start with the row's name
  kOsRead = 1u << 1,   // getosvar$ reads it
  kOsWrite = 1u << 2,  // setosvar writes it
};

struct OsVarRow {
  std::string_view name;
  unsigned flags;              // OsVarFlag bits
  IntRef intField = nullptr;   // a number option ...
  TextRef textField = nullptr; // ... or a text option (at most lo characters when lo > 0)
  Range range = Range::Any;
  int lo = 0, hi = 0, repl = 0;
  OsVarSetter set = nullptr;   // handlers replace the field rules when given
  OsVarGetter get = nullptr;
  int arg = 0;                 // handler argument (a device field, a window action, ...)
};

// Numbers as scripts write them: optional blanks and sign, decimal digits, anything after them
// ignored; no digits give 0; saturates at the int range.
int ParseInt(std::string_view s);
// "a,b" as two numbers; false without the comma.
bool ParsePair(std::string_view s, int& a, int& b);

// osvars_device.cpp: row.arg selects the value.
enum DeviceRead : int { kDevMemory, kDevPower, kDevSystem, kDevOsVersion };
bool GetDeviceValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetDevInfo(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetOsVtype(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetDeviceId(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetLastErrorValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetExePath(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetRegistryValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
// Device values by field: the memory, power, system-information and OS-version fields in the
// order of the table's rows (arg = kind * 100 + field).
constexpr int DeviceArg(DeviceRead kind, int field) { return kind * 100 + field; }

// osvars_window.cpp: row.arg is a WindowAction.
enum WindowAction : int {
  kWinFullScreen, kWinStyle, kWinStyleEx, kWinFlush, kWinActivate, kWinResize, kWinMove,
  kWinMaximize, kWinMinimize, kWinResizePage, kWinSendMsg, kWinPostMsg, kWinClipboard, kWinTitle,
  kWinConnectNet, kWinHandle,
};
int SetWindowValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string_view value);
bool GetWindowValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
bool GetFindWindow(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);
constexpr int kMainWindowHandle = 1; // the handle scripts see for the main window

// osvars_proc.cpp: row.arg selects the read.
enum ProcRead : int { kProcExitCode, kProcStatus, kProcKill };
bool GetProcessValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string& out);

} // namespace yorv
