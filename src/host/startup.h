// The program's run from start to exit: single instance, context, window, bundle, first page,
// message loop with the scanner hook, shutdown.
#pragma once
#include <string>

namespace yorv {

constexpr const char* kInstanceMark = "YMICORBROW"; // instance mark and window class
constexpr int kInstanceAttempts = 5;
constexpr int kInstanceWaitMs = 500;
constexpr int kMenuBarHeight = 26;  // below the client area when not in full screen
constexpr int kTopBarHeight = 26;   // the shell's bar above the work area

struct RunOptions {
  std::string cmdLine;          // bundle path as given (may be quoted), empty = search
  int screenWidth = 240;        // device resolution
  int screenHeight = 320;
  bool headless = false;
  std::string root;             // device root folder; empty = the default
  bool debugOutput = false;     // log lines to stderr
  std::string screenshot;       // write the surface as PNG after the first page, then quit
  int screenshotAfterMs = 0;    // ... or after this long
  std::string play;             // journal file played once the first page is shown; the
                                // screenshot then waits for the journal's end
};

// Runs the program; returns the process exit status.
int RunYorv(const RunOptions& opt);

} // namespace yorv
