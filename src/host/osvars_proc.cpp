// os_exec and the process reads of getosvar$ ("*ProcessExitCode(", "*PROCSTATUS=", "*KILLPROC="),
// and playsound. Processes and sound are the platform's (platform/process.h, platform/audio.h);
// this file holds the command-line rule and the wait modes.
#include <string>
#include <vector>

#include "host/context.h"
#include "host/osvars_handlers.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "platform/process.h"

namespace yorv {
namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// Arguments split at blanks; a double- or single-quoted run is one argument without its quotes.
void splitArgs(std::string_view s, std::vector<std::string>& argv) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size()) break;
    std::string arg;
    while (i < s.size() && !blank(s[i])) {
      char q = s[i];
      if (q == '"' || q == '\'') {
        size_t end = s.find(q, i + 1);
        if (end == std::string_view::npos) end = s.size();
        arg.append(s.substr(i + 1, end - i - 1));
        i = end < s.size() ? end + 1 : end;
      } else {
        arg += s[i++];
      }
    }
    argv.push_back(std::move(arg));
  }
}

// A command line starting with '"' names the program up to the next '"' and the arguments
// follow right after it; otherwise the program runs to the first blank. A device path ("\...")
// names a file under the device root.
std::vector<std::string> commandArgv(std::string_view cmd) {
  std::string_view program, args;
  if (!cmd.empty() && cmd[0] == '"') {
    size_t end = cmd.find('"', 1);
    if (end == std::string_view::npos) end = cmd.size();
    program = cmd.substr(1, end - 1);
    args = end < cmd.size() ? cmd.substr(end + 1) : std::string_view();
  } else {
    size_t end = cmd.find_first_of(" \t");
    program = cmd.substr(0, end);
    args = end == std::string_view::npos ? std::string_view() : cmd.substr(end + 1);
  }
  std::vector<std::string> argv{program.starts_with('\\') ? platform::DevicePath(program) : std::string(program)};
  splitArgs(args, argv);
  return argv;
}

} // namespace

int OsExec(AppContext&, std::string_view cmdLine, int wait, int flags, int* handle) {
  if (handle) *handle = 0;
  int h = platform::ProcessSpawn(commandArgv(cmdLine), flags);
  if (h < 0) return -h;
  if (wait == 0) {
    platform::ProcessRelease(h);
    return 1;
  }
  if (handle) *handle = h;
  if (wait > 0) return platform::ProcessWait(h, wait) == platform::ProcessWaitResult::Exited ? 1 : -1;
  platform::ProcessWait(h, -1);
  int code = platform::ProcessExitCode(h);
  if (!handle) platform::ProcessRelease(h);
  return code;
}

// rest: "(handle" for the exit code, "handle" for the status and the kill.
bool GetProcessValue(AppContext&, const OsVarRow& row, std::string_view rest, std::string& out) {
  if (row.arg == kProcExitCode) {
    if (rest.empty() || rest[0] != '(') return false;
    rest.remove_prefix(1);
  }
  int h = ParseInt(rest);
  switch (row.arg) {
    case kProcExitCode: {
      int code = platform::ProcessExitCode(h);
      if (code == -1) return false;
      out = code == platform::kProcessStillActive ? "ACTIVE" : std::to_string(code);
      return true;
    }
    case kProcStatus:
      out = platform::ProcessWait(h, 0) == platform::ProcessWaitResult::TimedOut ? "1" : "0";
      return true;
    case kProcKill: out = platform::ProcessKill(h) ? "1" : "0"; return true;
  }
  return false;
}

int PlaySound(AppContext&, int flags, std::string_view wav) {
  return platform::PlaySoundImage(wav, flags) ? 1 : 0;
}

} // namespace yorv
