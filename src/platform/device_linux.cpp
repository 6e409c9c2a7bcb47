// Device values from Linux: /proc/meminfo, /sys/class/power_supply, sysconf, uname and
// /etc/machine-id. Files that are missing leave their values unset.
#include <dirent.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/device.h"
#include "platform/file.h"

namespace yorv::platform {
namespace {

const std::string kPowerDir = "/sys/class/power_supply/";
constexpr size_t kKernelFileMax = 64 * 1024; // far more than meminfo or a power-supply value holds

// Reads a /proc or /sys file whole. They state a size of 0 or a page whatever they hold, so the
// read goes to their end (ReadFile would stop at the stated size), bounded all the same.
bool readKernelFile(const std::string& path, std::string& out) {
  out.clear();
  File f = FileOpen(path, kFileRead);
  return f.IsOpen() && f.ReadUpTo(out, kKernelFileMax);
}

// The number after "key:" in /proc/meminfo text, in bytes (the file gives kB).
std::optional<int64_t> meminfo(std::string_view text, std::string_view key) {
  size_t at = 0;
  while ((at = text.find(key, at)) != std::string_view::npos) {
    if ((at == 0 || text[at - 1] == '\n') && text.substr(at + key.size(), 1) == ":")
      return std::strtoll(std::string(text.substr(at + key.size() + 1, 32)).c_str(), nullptr, 10) * 1024;
    at += key.size();
  }
  return std::nullopt;
}

std::optional<std::string> readLine(const std::string& path) {
  std::string s;
  if (!readKernelFile(path, s)) return std::nullopt;
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::optional<int64_t> readNumber(const std::string& path) {
  auto s = readLine(path);
  if (!s || s->empty()) return std::nullopt;
  return std::strtoll(s->c_str(), nullptr, 10);
}

// The handheld's battery chemistry codes.
int64_t chemistry(const std::string& tech) {
  if (tech == "Li-ion") return 4;
  if (tech == "Li-poly") return 5;
  if (tech == "NiMH") return 3;
  if (tech == "NiCd") return 2;
  return 255; // unknown
}

// Names in the power-supply folder (links to the devices), sorted so the first battery is stable.
std::vector<std::string> supplies() {
  std::vector<std::string> names;
  if (DIR* d = opendir(kPowerDir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

MemoryStatus ReadMemoryStatus() {
  MemoryStatus m;
  std::string text;
  if (!readKernelFile("/proc/meminfo", text)) return m;
  m.totalPhys = meminfo(text, "MemTotal");
  m.availPhys = meminfo(text, "MemAvailable");
  m.totalPage = meminfo(text, "SwapTotal");
  m.availPage = meminfo(text, "SwapFree");
  if (m.totalPhys && m.availPhys && *m.totalPhys > 0)
    m.load = 100 - *m.availPhys * 100 / *m.totalPhys;
  return m;
}

PowerStatus ReadPowerStatus() {
  PowerStatus p;
  bool sawMains = false, sawBattery = false;
  for (const std::string& dev : supplies()) {
    std::string dir = kPowerDir + dev + "/";
    auto type = readLine(dir + "type");
    if (!type) continue;
    if (*type == "Mains" && !sawMains) {
      sawMains = true;
      if (auto on = readNumber(dir + "online")) p.field[kAcLineStatus] = *on ? 1 : 0;
    } else if (*type == "Battery" && !sawBattery) {
      sawBattery = true;
      auto percent = readNumber(dir + "capacity");
      auto status = readLine(dir + "status");
      if (percent) {
        p.field[kBatteryLifePercent] = *percent;
        int64_t flag = *percent > 66 ? 1 : *percent < 5 ? 4 : *percent < 33 ? 2 : 0;
        if (status && *status == "Charging") flag |= 8;
        p.field[kBatteryFlag] = flag;
      }
      if (auto uv = readNumber(dir + "voltage_now")) p.field[kBatteryVoltage] = *uv / 1000;
      if (auto ua = readNumber(dir + "current_now")) p.field[kBatteryCurrent] = *ua / 1000;
      if (auto t = readNumber(dir + "temp")) p.field[kBatteryTemperature] = *t;
      if (auto s = readNumber(dir + "time_to_empty_now")) p.field[kBatteryLifeTime] = *s;
      if (auto tech = readLine(dir + "technology")) p.field[kBatteryChemistry] = chemistry(*tech);
    }
  }
  if (!sawBattery) p.field[kBatteryFlag] = 128; // no system battery
  if (!sawMains && !sawBattery) p.field[kAcLineStatus] = 1; // a machine without supplies runs on mains
  return p;
}

SystemInfo ReadSystemInfo() {
  SystemInfo s;
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  if (n > 0) s.processors = n;
  utsname u;
  if (uname(&u) != 0) return s;
  std::string_view m = u.machine;
  if (m == "x86_64") s.architecture = 9, s.type = 8664;
  else if (m.size() == 4 && m[0] == 'i' && m.substr(2) == "86") s.architecture = 0, s.type = 586;
  else if (m == "aarch64") s.architecture = 12;
  else if (m.starts_with("arm")) s.architecture = 5;
  return s;
}

bool ReadOsVersion(OsVersion& v) {
  utsname u;
  if (uname(&u) != 0) return false;
  char* p = u.release;
  v.major = (int)std::strtol(p, &p, 10);
  if (*p == '.') v.minor = (int)std::strtol(p + 1, &p, 10);
  if (*p == '.') v.build = (int)std::strtol(p + 1, &p, 10);
  v.platformId = kPlatformIdHost;
  v.service = u.sysname;
  return true;
}

bool ReadDeviceId(std::string& bytes, int& error) {
  auto id = readLine("/etc/machine-id");
  if (!id) {
    error = errno ? errno : ENOENT;
    return false;
  }
  bytes.clear();
  for (size_t i = 0; i + 1 < id->size() && bytes.size() < 16; i += 2)
    bytes += (char)std::strtol(id->substr(i, 2).c_str(), nullptr, 16);
  if (bytes.empty()) {
    error = EINVAL;
    return false;
  }
  return true;
}

std::string ProgramPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

int LastSystemError() { return errno; }

std::string SystemErrorText(int code) { return std::strerror(code); }

} // namespace yorv::platform
