// The main window's options and actions for setosvar / getosvar$: full screen, style words,
// resizing and moving, the logical page size, messages to our own window, the clipboard, the
// title and the data connection. Everything goes through the display backend (platform/display.h).
#include <cctype>

#include "forms/events.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "host/osvars_handlers.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/message.h"

namespace yorv {
namespace {

constexpr std::string_view kWindowClass = "YMICORBROW";

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// Takes "'text'" from the front of s (and a following ','). False when s does not start so.
bool takeQuoted(std::string_view& s, std::string_view& part) {
  if (s.empty() || s[0] != '\'') return false;
  size_t end = s.find('\'', 1);
  if (end == std::string_view::npos) return false;
  part = s.substr(1, end - 1);
  s.remove_prefix(end + 1);
  if (!s.empty() && s[0] == ',') s.remove_prefix(1);
  return true;
}

// The only window this system can find is its own: by its class, by the title it shows, or with
// both parts left out. Returns its handle, 0 when it does not match.
int findWindow(const AppContext& c, std::string_view cls, std::string_view title) {
  std::string_view shown = c.osvars.titleFixed ? std::string_view(c.osvars.title) : std::string_view(kWindowTitle);
  bool clsOk = cls.empty() || sameNoCase(cls, kWindowClass);
  bool titleOk = title.empty() || title == shown;
  return clsOk && titleOk ? kMainWindowHandle : 0;
}

// "'class','title',msg,wparam,lparam": sends (handled now) or posts the message to our window.
// Messages whose parameter is a pointer of ours cannot come from a script.
int sendMessage(AppContext& c, std::string_view value, bool post) {
  std::string_view cls, title;
  if (!takeQuoted(value, cls) || !takeQuoted(value, title) || !findWindow(c, cls, title)) return 0;
  int nums[3] = {0, 0, 0};
  for (int& n : nums) {
    size_t comma = value.find(',');
    n = ParseInt(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
  platform::Message m{(uint32_t)nums[0], (uintptr_t)(uint32_t)nums[1], (intptr_t)nums[2], 0};
  if (m.id == kMsgRoutineCall) return 0; // its lparam is a heap text the window would free
  if (post) platform::PostMessage(m.id, m.wparam, m.lparam);
  else WindowProc(c, m);
  return 1;
}

// The machine's network is kept up by the OS; "*CONNECTNET" only records that the application
// asked for it, so "*NETSTATUS" answers as the application expects.
int connectNet(AppContext& c, std::string_view words) {
  if (words.find("HANGUP") != std::string_view::npos) {
    c.osvars.netConnected = false;
    return 1;
  }
  if (c.osvars.netConnected) return 0;
  c.osvars.netConnected = true;
  return 1;
}

} // namespace

int SetWindowValue(AppContext& c, const OsVarRow& row, std::string_view rest, std::string_view value) {
  const platform::DisplayBackend& d = platform::Display();
  int a = 0, b = 0;
  switch (row.arg) {
    case kWinFullScreen: {
      int on = ParseInt(value);
      if (on != 0 && on != 1) return 1;
      c.display.fullScreen = on;
      d.setFullScreen(on);
      return 1;
    }
    case kWinStyle:
    case kWinStyleEx:
      (row.arg == kWinStyle ? c.osvars.windowStyle : c.osvars.windowStyleEx) = ParseInt(value);
      forms::Relayout(c);
      return 1;
    case kWinFlush: platform::FlushInputMessages(); return 1;
    case kWinActivate: d.raise(); return 1;
    case kWinResize:
      if (ParsePair(value, a, b) && a > 0 && b > 0) d.resize(a, b);
      return 1;
    case kWinMove:
      if (!ParsePair(value, a, b) || a < 0 || b < 0) return 1;
      d.move(a, b);
      if (c.display.width > 0 && c.display.height > 0) d.resize(c.display.width, c.display.height);
      return 1;
    case kWinMaximize: d.showState(platform::WindowShow::Maximize); return 1;
    case kWinMinimize: d.showState(platform::WindowShow::Minimize); return 1;
    case kWinResizePage:
      if (!ParsePair(value, a, b) || a <= 0 || b <= 0 || !gfx::CreateSurface(c, a, b)) return 1;
      forms::Relayout(c);
      Repaint(c);
      return 1;
    case kWinSendMsg:
    case kWinPostMsg: return sendMessage(c, value, row.arg == kWinPostMsg);
    case kWinClipboard: d.setClipboard(std::string(value).c_str()); return 1;
    case kWinTitle:
      c.osvars.title = std::string(value);
      c.osvars.titleFixed = true;
      d.setTitle(c.osvars.title.c_str());
      return 1;
    case kWinConnectNet: return connectNet(c, value);
  }
  return 0;
}

bool GetWindowValue(AppContext& c, const OsVarRow& row, std::string_view, std::string& out) {
  switch (row.arg) {
    case kWinFullScreen: out = c.display.fullScreen ? "1" : "0"; return true;
    case kWinStyle: out = std::to_string(c.osvars.windowStyle); return true;
    case kWinStyleEx: out = std::to_string(c.osvars.windowStyleEx); return true;
    case kWinClipboard: out = platform::Display().getClipboard(); return true;
    case kWinHandle: out = std::to_string(kMainWindowHandle); return true;
    case kWinConnectNet: out = c.osvars.netConnected ? "1" : "0"; return true;
  }
  return false;
}

// rest: "-'class','title'"; "''" leaves a part out.
bool GetFindWindow(AppContext& c, const OsVarRow&, std::string_view rest, std::string& out) {
  if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
  std::string_view cls, title;
  if (!takeQuoted(rest, cls)) return false;
  takeQuoted(rest, title);
  out = std::to_string(findWindow(c, cls, title));
  return true;
}

} // namespace yorv
