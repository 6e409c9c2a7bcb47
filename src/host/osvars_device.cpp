// Device values of getosvar$: memory, power, processors, the OS version, the device id, the last
// system error and registry reads. The values come from the platform layer (platform/device.h,
// platform/registry.h); one without a source reads as "".
#include <cctype>
#include <cstdio>

#include "host/context.h"
#include "host/osvars_handlers.h"
#include "platform/device.h"
#include "platform/registry.h"

namespace yorv {
namespace {

constexpr int kErrorFileNotFound = 2;   // the handheld's code for a key that does not exist
constexpr int kErrorInvalidHandle = 6;  // ... and for a root it does not know

constexpr std::string_view kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT",
                                       "HKEY_USERS"};

bool put(std::optional<int64_t> v, std::string& out) {
  if (!v) return false;
  out = std::to_string(*v);
  return true;
}

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

} // namespace

// row.arg packs the read as kind * 100 + field, so DeviceArg(kDevSystem, 1) = 201 gives kind 2
// (system information) and field 1 (processors). An unknown kind gives false, so the read yields
// "".
bool GetDeviceValue(AppContext&, const OsVarRow& row, std::string_view, std::string& out) {
  int field = row.arg % 100;
  switch (row.arg / 100) {
    case kDevMemory: {
      platform::MemoryStatus m = platform::ReadMemoryStatus();
      const std::optional<int64_t>* f[] = {&m.load, &m.totalPhys, &m.availPhys, &m.totalPage,
                                           &m.availPage, &m.totalVirtual, &m.availVirtual};
      // The field bound is checked before the pointer table is indexed; && stops there for field 7
      // or more.
      return field < 7 && put(*f[field], out);
    }
    case kDevPower: {
      platform::PowerStatus p = platform::ReadPowerStatus();
      return field < platform::kPowerFieldCount && put(p.field[field], out);
    }
    case kDevSystem: {
      platform::SystemInfo s = platform::ReadSystemInfo();
      const std::optional<int64_t>* f[] = {&s.architecture, &s.processors, &s.type, &s.level};
      return field < 4 && put(*f[field], out);
    }
    case kDevOsVersion: {
      platform::OsVersion v;
      // A failed version read, or a field past platformId, gives "".
      if (!platform::ReadOsVersion(v) || field > 3) return false;
      const int f[] = {v.major, v.minor, v.build, v.platformId};
      out = std::to_string(f[field]);
      return true;
    }
  }
  return false;
}

bool GetDevInfo(AppContext&, const OsVarRow&, std::string_view, std::string& out) {
  platform::OsVersion v;
  if (!platform::ReadOsVersion(v)) return false;
  char buf[160];
  // For example, version 5.2 build 1235, platform 3 and service "x" read as "5.2,1235-3(x)".
  std::snprintf(buf, sizeof buf, "%d.%d,%d-%d(%s)", v.major, v.minor, v.build, v.platformId, v.service.c_str());
  out = buf;
  return true;
}

bool GetOsVtype(AppContext&, const OsVarRow&, std::string_view, std::string& out) {
  platform::OsVersion v;
  if (!platform::ReadOsVersion(v)) return false;
  char buf[64];
  // Same fields as GetDevInfo without the service text, e.g. "5.2.1235-3".
  std::snprintf(buf, sizeof buf, "%d.%d.%d-%d", v.major, v.minor, v.build, v.platformId);
  out = buf;
  return true;
}

bool GetDeviceId(AppContext&, const OsVarRow&, std::string_view, std::string& out) {
  std::string bytes;
  int error = 0;
  char buf[40];
  // A failed read still counts as a value: the error in lowercase hex with a trailing blank, e.g.
  // "Error: 1f ".
  if (!platform::ReadDeviceId(bytes, error)) {
    std::snprintf(buf, sizeof buf, "Error: %x ", (unsigned)error);
    out = buf;
    return true;
  }
  out.clear();
  // Each byte becomes two uppercase hex digits, so bytes 0x0A 0xFF read as "0AFF". An empty id
  // reads as "".
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    out += buf;
  }
  return true;
}

bool GetExePath(AppContext&, const OsVarRow&, std::string_view, std::string& out) {
  out = platform::ProgramPath();
  return !out.empty();
}

// arg 0: the code, 1: its text.
bool GetLastErrorValue(AppContext&, const OsVarRow& row, std::string_view, std::string& out) {
  int code = platform::LastSystemError();
  out = row.arg == 0 ? std::to_string(code) : platform::SystemErrorText(code);
  return true;
}

// rest follows "*HKEY_": the root's remainder, '\', the key path, '\', the value name. The store
// keeps only strings, which come back as they are.
bool GetRegistryValue(AppContext&, const OsVarRow& row, std::string_view rest, std::string& out) {
  // For example, row "*HKEY_" with rest "CURRENT_USER\App\Key\Name" gives
  // "HKEY_CURRENT_USER\App\Key\Name".
  std::string full = std::string(row.name.substr(1)) + std::string(rest); // without the '*'
  std::string_view all = full;
  // That example splits into root "HKEY_CURRENT_USER", path "App\Key" and value "Name". With a
  // single '\' the path is empty. With no '\' the whole text is the root and the value is empty.
  size_t first = all.find('\\'), last = all.rfind('\\');
  std::string_view root = all.substr(0, first);
  std::string_view path = first == last ? std::string_view() : all.substr(first + 1, last - first - 1);
  std::string_view value = first == std::string_view::npos ? std::string_view() : all.substr(last + 1);
  bool knownRoot = false;
  // The root may match any of kRoots in any letter case.
  for (std::string_view r : kRoots) knownRoot |= sameNoCase(root, r);
  std::string key = std::string(root) + (path.empty() ? "" : "\\" + std::string(path));
  // Only a non-empty path is checked for existence, so a bare root always opens. Both error texts
  // return true, so the message itself is what the read gives.
  if (!knownRoot || (!path.empty() && !platform::RegKeyExists(key))) {
    out = "Error opening key " + std::to_string(knownRoot ? kErrorFileNotFound : kErrorInvalidHandle);
    return true;
  }
  // A value the store does not hold reads as "".
  out = platform::RegGetString(key, value).value_or("");
  return true;
}

} // namespace yorv
