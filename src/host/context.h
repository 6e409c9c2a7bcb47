// The application context: the one record that holds the whole state of a running application.
// Each subsystem defines its own part in its own header; AppContext aggregates them. A process-wide
// pointer (gApp) reaches it from the window procedure and the workers; everything else is handed
// the context as its first argument.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/state.h"
#include "bundle/container.h"
#include "db/db_state.h"
#include "forms/message_box.h"
#include "forms/event_state.h"
#include "forms/page.h"
#include "forms/page_load.h"
#include "forms/popup_state.h"
#include "forms/soft_keyboard.h"
#include "forms/style_table.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "host/alloc.h"
#include "host/osvars.h"
#include "journal/journal.h"
#include "platform/library.h"
#include "script/state.h"

namespace yorv {

// Sizes of the fixed buffers, kept as limits on the strings that replaced them.
constexpr size_t kCmdLineMax = 1024;     // command line as given
constexpr size_t kPlatformNameMax = 256; // platform name
constexpr size_t kConfigUsable = 0x8000; // usable size of the configuration text
constexpr int kConfigSlots = 22;         // configuration slots 0..21

// Log flag bits (AppContext::log.flags).
enum LogFlag : int {
  kLogDebugOutput = 1 << 0, // copy log lines to the debug output
  kLogFile = 1 << 1,        // append log lines to "\temp\Yorv.log"
  kLogPrintOnly = 1 << 2,   // script print output goes only to the log
};

struct DisplayState {
  std::vector<uint16_t> frame; // off-screen frame buffer, width * height pixels
  int screenWidth = 0;         // device resolution
  int screenHeight = 0;
  int width = 0;               // logical (client) size; width always even
  int height = 0;
  int physWidth = 0;           // window size the pen coordinates arrive in
  int physHeight = 0;
  int bitsPerPixel = 16;       // 16 (5-6-5), 15 (5-5-5) or 12 (4-4-4)
  bool fullScreen = false;
  bool active = false;         // window is the active one
  bool paintEnabled = false;   // set at the first page; the tick waits for it
  uint16_t greyLevels[256] = {}; // grey-level colour table for anti-aliased text
};

struct RunState {
  int quit = 0;              // 1 = leave the message loop
  int pendingError = 0;      // runtime error number, 0 = none
  std::string errorText;     // its message, empty = the standard text
  int menuCommand = 0;       // current menu command id
  int pageState = 0;         // page-state word (cleared when an application opens)
  int flags = 0;             // context flag word (cleared when an application opens)
  int exitCode = 0;          // process exit status at the end of the run
  bool dontExit = false;     // "*DONTEXIT": the application refuses the system close
};

struct IdentityState {
  std::string cmdLine;       // command line as given (at most kCmdLineMax - 1 bytes)
  std::string platformName;  // "*PLATFORM", else "PPC"
  std::string programDir;    // folder of the program, with its trailing separator
  std::string bundlePath;    // bundle opened, as given to OpenApplication
};

struct ConfigState {
  std::string text;                 // configuration text (config.ini or the text given)
  std::string slots[kConfigSlots];  // slot 1 "UID" .. 20 "J"; 0 and 21 only via *CFGVAR
};

struct LogState {
  int flags = kLogDebugOutput; // LogFlag bits
  bool httpScriptLog = false;  // the "LOG" switch: HTTP log and script log
};

// What the HTTP client is told by ReadConfig (the client itself arrives with networking).
struct NetConfig {
  std::string server;   // slot 4
  std::string pi;       // slot 8, at most 71 characters
  std::string basePath; // slot 6, ends in '/'
  char up = 0;          // first character of slot 7
  int port = 0;         // slot 5
  bool configured = false;
};

struct SyncNames {
  std::string syncScript = "ysync.asp";
  std::string uploadScript = "yupld.asp";
};

struct TimerState {
  uint32_t scriptInterval = 0;  // script timer in ms, 0 = off
  uint32_t lastScriptTimer = 0; // TickCount of the last timer event
  uint32_t last400 = 0;         // last 400 ms housekeeping
  uint32_t last100 = 0;         // last 100 ms pen repeat
  bool inTick = false;          // re-entry guard of the periodic tick
};

struct PenState {
  int downX = 0, downY = 0;  // physical point of the last pen down
  bool down = false;
};

// Libraries loaded by name at run time.
struct LoadedLibraries {
  platform::Library crypt;    // "yorvcrypt": external encryption
  platform::Library image;    // "yorvimage": native image codec
  platform::Library scanHook; // "yorvscan": scanner hook
};

struct AppContext {
  DisplayState display;
  gfx::DrawState draw;     // page origin, clip, off-screen target, transparent colour
  RunState run;
  IdentityState id;
  ConfigState config;
  LogState log;
  NetConfig net;
  AllocList alloc;
  bundle::BundleState bundle;
  script::InterpState interp;
  builtins::BuiltinState builtins; // setintstr running position, last date box value
  db::DbState db;                  // workspace, connection handle, record-set map, last message
  SyncNames sync;
  std::string numberFormat = "%10.2"; // default number format
  int scrollMaxRows = 1024;           // scroll views
  int scrollMaxCols = 4;
  TimerState timers;
  PenState pen;
  gfx::FontState fonts;
  forms::StyleState styles;           // style table, reload flag
  forms::PageState page;              // form objects, text runs, layout of the current page
  forms::NavState nav;                // history, current address, request data, built-in page
  forms::MessageBoxState box;         // the runtime's modal message box
  forms::EventState events;           // handler caches, focus history, input and timer state
  forms::PopupState popup;            // the open calendar, calculator or signature pad
  forms::MenuState menu;              // the pop-up menu loadmenu read
  forms::KeyboardState keyboard;      // the soft keyboard and its picture cache
  LoadedLibraries libs;
  uint32_t randomSeed = 0;            // pseudo-random generator state
  int pushRecvTimeout = 0;            // "*PushRecvTimeout"
  OsVarState osvars;                  // runtime options of setosvar / getosvar$
  journal::JournalState journal;      // recording and playback of input
};

// The application closes (on) or is kept open after all (tests): the message loop ends, and
// scripts read nothing more.
inline void SetQuit(AppContext& c, bool on) {
  c.run.quit = on ? 1 : 0;
  script::SetStop(c.interp, script::kStopQuit, on);
}

// The running application's context; null before start-up creates it and after shutdown.
extern AppContext* gApp;

// Creates the context with its start values and makes it gApp; DestroyContext frees it.
AppContext* CreateContext();
void DestroyContext(AppContext* c);

} // namespace yorv
