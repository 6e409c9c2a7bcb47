// The headless display backend: no window and no input. It keeps presented frames for
// LastFrame, sleeps in wait() until a wake() or the time-out, and writes message boxes to stderr.
// Used for tests, tools and machines without a display.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/display.h"
#include "platform/message.h"

namespace yorv::platform {
namespace {

struct Headless {
  std::mutex m;               // guards woken
  std::condition_variable cv;
  bool woken = false;         // a wake() not yet consumed by a wait()
  int width = 0, height = 0;  // client size, pixels
  std::string clipboard;      // the in-process clipboard (UI thread only)
};

Headless& state() {
  static Headless* h = new Headless; // never destroyed: workers may wake() during exit
  return *h;
}

bool open(const DisplayConfig& cfg) {
  Headless& h = state();
  h.width = cfg.width;
  h.height = cfg.height;
  return true;
}

void close() {}

void present(const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt) {
  KeepFrame(pixels, width, height, pitch, fmt);
}

void wait(int timeoutMs) {
  Headless& h = state();
  std::unique_lock lock(h.m);
  auto woken = [&h] { return h.woken; };
  if (timeoutMs < 0) h.cv.wait(lock, woken);
  else if (timeoutMs > 0) h.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  h.woken = false;
}

void wake() {
  Headless& h = state();
  {
    std::lock_guard lock(h.m);
    h.woken = true;
  }
  h.cv.notify_one();
}

void setTitle(const char*) {}
void raise() {}

// Reported like a window the user resized, so the host's size path runs the same either way.
void resize(int width, int height) {
  Headless& h = state();
  if (width == h.width && height == h.height) return;
  h.width = width;
  h.height = height;
  QueueInput(kMsgSize, 0, PackPoint(width, height));
}

void messageBox(const char* text, const char* title) {
  std::fprintf(stderr, "%s: %s\n", title, text);
  std::fflush(stderr);
}

void move(int, int) {}
void setFullScreen(bool) {}
void showState(WindowShow) {}
void setClipboard(const char* text) { state().clipboard = text ? text : ""; }
std::string getClipboard() { return state().clipboard; }

} // namespace

const DisplayBackend kHeadlessBackend = {
    "headless", open,    close,         present,   wait,         wake,        setTitle,
    raise,      resize,  messageBox,    move,      setFullScreen, showState, setClipboard,
    getClipboard,
};

} // namespace yorv::platform
