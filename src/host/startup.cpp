// Start-up in its fixed order, the message loop and the end of the run.
#include "host/startup.h"

#include <strings.h>

#include <cstdio>

#include "forms/message_box.h"
#include "forms/page_load.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "host/app.h"
#include "host/context.h"
#include "host/debugger.h"
#include "host/filetype.h"
#include "host/log.h"
#include "host/scanner_hook.h"
#include "host/window.h"
#include "journal/journal.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/instance.h"
#include "platform/system.h"

namespace yorv {

namespace {

using namespace platform;

constexpr uint32_t kScreenshotTimerId = 556;
constexpr size_t kDebugHostMax = 250;

const RunOptions* gRun = nullptr; // the options of the run in progress (one per process)

// The first "*.bdb" of a folder, in the order the folder lists its files.
std::string firstBundleIn(const std::string& dir) {
  for (const std::string& name : ListFiles(dir))
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".bdb") == 0) return dir + name;
  return {};
}

// "\temp\debug.txt" names the debugger's host on its first line.
void connectDebugger(AppContext& c) {
  std::string text;
  if (!ReadFile(DevicePath("\\temp\\debug.txt"), text)) return;
  std::string host = text.substr(0, std::min(text.find('\n'), kDebugHostMax));
  if (!host.empty() && host.back() == '\r') host.pop_back();
  if (!DebuggerConnect(c, host)) forms::ShowMessage(c, "Dbgr Connect Failed.", "Error", 0, 0, 0);
}

bool writeScreenshot(AppContext& c, const std::string& path) {
  std::string error;
  bool ok = WritePng(path, c.display.frame.data(), c.display.width, c.display.height, c.display.width,
                     gfx::Packing(c.display.bitsPerPixel).format, error);
  if (!ok) std::fprintf(stderr, "yorvrun: %s\n", error.c_str());
  return ok;
}

void showFirstPage(AppContext& c) {
  gfx::SelectFont(c, gfx::kDefaultFontSlot);
  c.display.paintEnabled = true;
  forms::LoadPage(c, "?0");
  Repaint(c);
  SetTimer(kTickTimerId, kTickPeriodMs);
}

// A --play journal has ended: the screenshot is due, now or --after milliseconds later (now when
// the application is closing). A journal that ends inside a modal loop of the page is handled
// here too, not by the outer loop.
void playbackEnded(AppContext& c) {
  if (gRun->screenshot.empty()) return;
  if (gRun->screenshotAfterMs > 0 && !c.run.quit)
    return SetTimer(kScreenshotTimerId, (uint32_t)gRun->screenshotAfterMs);
  if (!writeScreenshot(c, gRun->screenshot)) c.run.exitCode = 1;
  if (!c.run.quit) CloseRoutine(c);
}

// Loads the --play journal; false (the reason said) when it cannot be read.
bool loadPlayJournal(AppContext& c, const std::string& path) {
  std::string why;
  if (journal::LoadJournalFile(c, path, why)) return true;
  std::fprintf(stderr, "yorvrun: %s\n", why.c_str());
  return false;
}

void messageLoop(AppContext& c, ScannerHook& hook, const RunOptions& opt) {
  Message m;
  while (GetMessage(m)) {
    OfferToScannerHook(hook, m);
    if (m.id == kMsgTimer && m.wparam == kScreenshotTimerId) {
      if (!writeScreenshot(c, opt.screenshot)) c.run.exitCode = 1;
      CloseRoutine(c);
    } else {
      WindowProc(c, m);
    }
    if (c.run.quit == 1) break;
  }
}

} // namespace

int RunYorv(const RunOptions& opt) {
  RouteQuitSignals();
  SetDeviceRoot(opt.root.empty() ? DefaultDeviceRoot() : opt.root);
  if (opt.debugOutput) SetDebugSink(StderrSink);

  std::string why;
  switch (ClaimInstance(kInstanceMark, kInstanceAttempts, kInstanceWaitMs, why)) {
    case InstanceClaim::First: break;
    case InstanceClaim::Notified: return 0; // the running copy came to the front
    case InstanceClaim::Failed:
      std::fprintf(stderr, "yorvrun: %s\n", why.c_str());
      return 1;
  }
  FileDelete(DevicePath("\\temp\\http.log"));

  AppContext& c = *CreateContext();
  c.display.screenWidth = opt.screenWidth;
  c.display.screenHeight = opt.screenHeight;
  int clientW = opt.screenWidth & ~1;
  int clientH = opt.screenHeight - kTopBarHeight - kMenuBarHeight;

  FileDelete(DevicePath("\\http.log"));
  FileDelete(DevicePath("\\script.log"));
  if (!DisplayOpen({clientW, clientH, "Yorv", opt.headless}) || !gfx::CreateSurface(c, clientW, clientH)) {
    std::fprintf(stderr, "yorvrun: cannot create the main window (%dx%d)\n", clientW, clientH);
    DestroyContext(&c);
    ReleaseInstance();
    return 1;
  }
  c.display.physWidth = c.display.width;
  c.display.physHeight = c.display.height;

  c.id.programDir = ProgramDir();
  RegisterFileType(c.id.programDir);

  c.id.cmdLine = opt.cmdLine.substr(0, kCmdLineMax - 1);
  std::string path = c.id.cmdLine;
  if (!path.empty() && path[0] == '"') path = path.size() >= 2 ? path.substr(1, path.size() - 2) : "";
  bool opened = !path.empty() && OpenApplication(c, path, 0) == 1;
  if (!opened && c.bundle.fault == bundle::BundleFault::kBusy) // say why before the generic box
    std::fprintf(stderr, "yorvrun: %s: in use by another program\n", path.c_str());
  if (!opened) {
    std::string found = firstBundleIn(c.id.programDir);
    opened = !found.empty() && OpenApplication(c, found, 0) == 1;
  }
  int status = 0;
  if (!opened) {
    forms::ShowMessage(c, "Database Not Found.", "Error", 0, 0, 0, forms::BoxButtons::kOk, forms::BoxWait::kFinal);
    CloseRoutine(c);
    status = 1;
  } else if (!opt.play.empty() && !loadPlayJournal(c, opt.play)) {
    CloseRoutine(c);
    status = 1;
  } else {
    gRun = &opt;
    connectDebugger(c);
    showFirstPage(c);
    if (!opt.screenshot.empty() && opt.play.empty())
      SetTimer(kScreenshotTimerId, (uint32_t)opt.screenshotAfterMs);

    ScannerHook hook;
    LoadScannerHook(c, hook);
    if (!opt.play.empty()) {
      journal::SetPlaybackEndHook(playbackEnded);
      journal::PlayJournal(c);
    }
    messageLoop(c, hook, opt);
    if (journal::Playing(c)) journal::StopJournal(c); // closed before the journal's end
    journal::SetPlaybackEndHook(nullptr);
    FreeScannerHook(c, hook);
    status = c.run.exitCode;
    gRun = nullptr;
  }

  Shutdown(c);
  ClearMessages();
  DisplayClose();
  DestroyContext(&c);
  ReleaseInstance();
  return status;
}

} // namespace yorv
