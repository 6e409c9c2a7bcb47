// The device's system values read by the host's OS variables: memory, power, processors, the OS
// version, the device id and the last system error. The Linux backend is device_linux.cpp; a
// value the machine does not report is left unset (std::nullopt) and reads as "".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace yorv::platform {

// Memory in bytes; load in percent of physical memory in use.
struct MemoryStatus {
  std::optional<int64_t> load, totalPhys, availPhys, totalPage, availPage, totalVirtual, availVirtual;
};
MemoryStatus ReadMemoryStatus();

// The handheld's extended power status fields, in its units (percent, seconds, mV, mA, 0.1 °C).
enum PowerField : int {
  kAcLineStatus, kBatteryFlag, kBatteryLifePercent, kBatteryLifeTime, kBatteryFullLifeTime,
  kBackupBatteryFlag, kBackupBatteryLifePercent, kBackupBatteryLifeTime, kBackupBatteryFullLifeTime,
  kBatteryVoltage, kBatteryCurrent, kBatteryAverageCurrent, kBatteryAverageInterval,
  kBatteryAHourConsumed, kBatteryTemperature, kBackupBatteryVoltage, kBatteryChemistry,
  kPowerFieldCount,
};
struct PowerStatus {
  std::optional<int64_t> field[kPowerFieldCount];
};
PowerStatus ReadPowerStatus(); // read fresh each call

// Processor architecture and type in the handheld's numbering (0 x86, 5 ARM, 9 x64, 12 ARM64).
struct SystemInfo {
  std::optional<int64_t> architecture, processors, type, level;
};
SystemInfo ReadSystemInfo();

constexpr int kPlatformIdHost = 0; // platform id reported for this host (the handheld reports 3)
struct OsVersion {
  int major = 0, minor = 0, build = 0; // from the kernel release "major.minor.build..."
  int platformId = kPlatformIdHost;
  std::string service;                 // the system's name
};
bool ReadOsVersion(OsVersion& v);

// Up to 16 bytes that identify the machine. False with the system error code on failure.
bool ReadDeviceId(std::string& bytes, int& error);

// The running program's full file name; "" when the system does not tell.
std::string ProgramPath();

// The calling thread's last system error code and the system's text for a code.
int LastSystemError();
std::string SystemErrorText(int code);

} // namespace yorv::platform
