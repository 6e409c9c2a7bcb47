// The logger, the HTTP and script logs, and FatalError.
#include "host/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/context.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/system.h"

namespace yorv {

namespace {

void appendTo(const char* devicePath, std::string_view text) {
  platform::File f = platform::FileOpen(platform::DevicePath(devicePath),
                                        platform::kFileWrite | platform::kFileCreate | platform::kFileAppend);
  if (f.IsOpen()) f.WriteAll(text.data(), text.size());
}

} // namespace

// The debug output wants CR LF line ends: a lone "\n" becomes "\r\n", and a text whose
// second-to-last character is a line feed has its last two characters replaced by "\r\n".
std::string DebugLine(std::string_view text) {
  if (text == "\n") return "\r\n";
  std::string out(text);
  if (out.size() > 2 && out[out.size() - 2] == '\n') out.replace(out.size() - 2, 2, "\r\n");
  return out;
}

void LogPrintf(const char* format, ...) {
  AppContext* c = gApp;
  if (!c) return;
  if (c->log.flags & kLogFile) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
      std::string text((size_t)n, '\0');
      std::vsnprintf(text.data(), (size_t)n + 1, format, ap);
      appendTo("\\temp\\Yorv.log", text);
    }
    va_end(ap);
  }
  if (c->log.flags & kLogDebugOutput) {
    char buf[kLogLineMax];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    platform::DebugOutput(DebugLine(buf));
  }
}

void HttpLog(std::string_view text) {
  if (gApp && gApp->log.httpScriptLog) appendTo("\\temp\\http.log", text);
}

void ScriptLog(std::string_view text) {
  if (gApp && gApp->log.httpScriptLog) appendTo("\\temp\\script.log", std::string(text) + "\n");
}

void FatalError(std::string_view text) {
  std::string msg(text);
  if (gApp) SetQuit(*gApp, true);
  platform::MessageBox(msg.c_str(), "Error");
  LogPrintf("%s", msg.c_str());
  platform::ExitProcess(1);
}

} // namespace yorv
