// Runtime options and OS variables: setosvar / getosvar$ over one table of named options, values
// and actions (osvars.cpp), with the handlers grouped by concern: device reads in
// osvars_device.cpp, window actions in osvars_window.cpp, processes (os_exec) and playsound in
// osvars_proc.cpp. The options themselves live here (OsVarState, part of AppContext) unless they
// belong to another subsystem's record or are process-wide (ProcessOptions).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv {

struct AppContext;

constexpr int kLineSpacingStart = 4;     // "*LineSpacing" at every page set-up
constexpr int kGlobalTextSlots = 11;     // "*GL_0" .. "*GL_10"
constexpr size_t kCharBoundMax = 14;     // characters of "*CharBoundStr"
constexpr size_t kAsciiMapSize = 260;    // entries of the single-byte to code point map
constexpr int kTransitionMinMs = 500;    // "*TransitionDuration" outside these is used as 500
constexpr int kTransitionMaxMs = 10000;

// Options that survive a change of application.
struct ProcessOptions {
  int httpCache = 0;        // "*HTTP_CACHE": cache mode for the HTTP client
  int httpFlags = 0;        // "*HTTP_FLAGS": extra request flags
  int useNativeSprintf = 0; // "*UseNativeSprintf": number formatting by the C library
};
extern ProcessOptions gProcessOptions;

// The options of one application context (start values as initialisers). Fields marked "no user
// yet" are stored and read back for the subsystems that will read them.
struct OsVarState {
  int msgBoxNotifyHide = 0;        // message boxes hide the notification bar (no user yet)
  std::string charBoundStr = "..."; // appended where a text is cut; at most kCharBoundMax (no user yet)
  int blockingIdleTime = 0;        // ms granted while a blocking call waits, >= 0 (no user yet)
  int handleHotKeys = 1;           // 0 or 1 (no user yet)
  int md5Password = 0;             // password scrambling: 0 XOR, 1 MD5, 2 MD5 without the plain text
  int tracePaint = 0;              // log every paint (no user yet)
  int lineSpacing = kLineSpacingStart; // extra pixels between page text lines
  int pushRetryInterval = 1000;    // ms, 1000..100000 (no user yet)
  int pushKeepAliveTime = 3600;    // s, 60..10000 (no user yet)
  int needTouchScroll = 0;         // pages scroll by pen drags (no user yet)
  int needBusyIcon = 0;            // busy indicator during long operations (no user yet)
  int formTransition = 0;          // page transition kind, 0 = none (any other kind blends)
  int transitionDuration = 0;      // ms; 0 or kTransitionMinMs..kTransitionMaxMs
  int dateBoxStartDay = 0;         // 0 = Sunday .. 6 (no user yet)
  std::string globals[kGlobalTextSlots]; // "*GL_n": free application texts
  std::vector<uint16_t> asciiMap;  // byte -> code point for single-byte text; empty until first set
  int connectionTimeout = 0;       // HTTP time-outs, ms (no user yet)
  int recvTimeout = 0;
  int sendTimeout = 0;
  int allowUnknownCa = 1;          // accept certificates of unknown authorities (no user yet)
  int dumpSyncFiles = 0;           // keep the sync exchange files (no user yet)
  int needSyncNotifications = 0;   // script events during a sync (no user yet)
  int noSyncAlerts = 0;            // hide the sync progress window (no user yet)
  int compressMinSize = 0;         // smallest file the sync compresses, bytes (no user yet)
  int upldZeroKbFile = 1;          // upload empty files (no user yet)
  std::string devInfo4Sync;        // device text sent with a sync (no user yet)
  int keyboardType = 1;            // soft keyboard kind (no user yet)
  std::string title;               // "*TITLE" text; page loads keep it while titleFixed
  bool titleFixed = false;
  int windowStyle = 0;             // "*setwindowstyle" / "*setwindowstyleex" as last set
  int windowStyleEx = 0;
  bool netConnected = false;       // "*CONNECTNET" opened a connection (released by HANGUP)
  // Requests read by worker threads between steps (no user yet).
  std::atomic<uint32_t> abortHttpThread{0};   // bit n: stop transfer n without notification
  std::atomic<uint32_t> abortHttpNotify{0};   // bit n: stop transfer n with its notification
  std::atomic<bool> abortHttp{false};         // stop the running synchronous request
};

// setosvar: writes option `name` or performs its action. 1 when handled (some actions give
// their own result), 0 for a name nobody handles; out-of-range numbers leave the option alone
// unless the option has a replacement value.
int SetOsVar(AppContext& c, std::string_view name, std::string_view value);
// getosvar$: the option or device value as text; "" for an unknown name.
std::string GetOsVar(AppContext& c, std::string_view name);

// os_exec: starts a command line (a program in double quotes, or up to the first blank, then its
// arguments). wait 0: 1 once it runs; wait > 0: 1 when it ended within wait ms, else -1; wait < 0:
// its exit code. *handle receives the process handle when a wait was asked for, else 0. A program
// that cannot be started gives the system error code.
int OsExec(AppContext& c, std::string_view cmdLine, int wait, int flags, int* handle);
// playsound: plays a WAV image (bit 0 loop, bit 1 keep a playing sound, bit 2 wait). 1 when it
// plays, 0 without an audio device or for an image that cannot be played.
int PlaySound(AppContext& c, int flags, std::string_view wav);

// The 260-entry byte map, created as the identity on first use.
std::vector<uint16_t>& AsciiMap(AppContext& c);

} // namespace yorv
