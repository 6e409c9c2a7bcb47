// Choosing and holding the display backend, the last presented frame and message boxes. The
// backends themselves are in display_sdl.cpp and display_headless.cpp.
#include <atomic>
#include <cstdlib>

#include "platform/display.h"

namespace yorv::platform {
namespace {

// Read by wake() from any thread, so atomic; changed only by DisplayOpen/DisplayClose.
std::atomic<const DisplayBackend*> current{&kHeadlessBackend};
bool opened = false; // current was opened by DisplayOpen and needs a close

Frame& lastFrame() {
  static Frame f;
  return f;
}

bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

} // namespace

bool DisplayOpen(const DisplayConfig& cfg) {
  DisplayClose();
  const DisplayBackend* b = &kHeadlessBackend;
  // SDL's open fails cleanly (SDL_Init) when the variable names a display that is not there.
  if (!cfg.headless && (hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY")) && kSdlBackend.open(cfg))
    b = &kSdlBackend;
  else if (!kHeadlessBackend.open(cfg))
    return false;
  current.store(b);
  opened = true;
  return true;
}

void DisplayClose() {
  if (!opened) return;
  const DisplayBackend* b = current.exchange(&kHeadlessBackend);
  b->close();
  opened = false;
}

const DisplayBackend& Display() { return *current.load(); }

bool DisplayIsHeadless() { return current.load() == &kHeadlessBackend; }

const Frame& LastFrame() { return lastFrame(); }

bool KeepFrame(const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt) {
  if (!pixels || width < 1 || height < 1 || pitch < width) return false;
  Frame& f = lastFrame();
  f.width = width;
  f.height = height;
  f.format = fmt;
  f.pixels.resize((size_t)width * height);
  for (int y = 0; y < height; ++y)
    f.pixels.replace((size_t)y * width, width, pixels + (size_t)y * pitch, width);
  return true;
}

void MessageBox(const char* text, const char* title) {
  Display().messageBox(text ? text : "", title ? title : "");
}

} // namespace yorv::platform
