// The window and its input: one table of operations per backend (SDL2 when a display exists,
// headless otherwise), chosen once by DisplayOpen. The runtime draws into its own 16-bit surface
// and hands it to the backend's present; backends turn input into queue messages (message.h).
// Backends: display_sdl.cpp, display_headless.cpp; the PNG writer for screenshots: png.cpp.
#pragma once
#include <cstdint>
#include <string>

namespace yorv::platform {

enum class PixelFormat { Rgb565, Argb1555, Rgb444 }; // 16, 15 and 12 bits per pixel in 16-bit words

struct DisplayConfig {
  int width = 240;            // client size in pixels
  int height = 320;
  const char* title = "Yorv";
  bool headless = false;      // force the headless backend
};

enum class WindowShow { Restore, Maximize, Minimize };

// All operations but wake belong to the UI thread.
struct DisplayBackend {
  const char* name;
  bool (*open)(const DisplayConfig& cfg);
  void (*close)();
  // Shows a frame of width x height pixels, pitch in pixels (>= width), and keeps it as
  // LastFrame. The frame is scaled to the window's client size.
  void (*present)(const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt);
  // Turns pending input into queue messages (QueueInput); waits at most timeoutMs (-1: until
  // something comes, 0: not at all) for input or for wake().
  void (*wait)(int timeoutMs);
  void (*wake)();             // from any thread: ends the current or the next wait early
  void (*setTitle)(const char* title);
  void (*raise)();            // bring the window to the front
  void (*resize)(int width, int height); // the new size comes back as kMsgSize
  void (*messageBox)(const char* text, const char* title); // blocks until dismissed
  void (*move)(int x, int y);               // the window's top-left corner on the screen
  void (*setFullScreen)(bool on);           // cover the whole screen, or back to a window
  void (*showState)(WindowShow state);      // maximise, minimise or restore
  void (*setClipboard)(const char* text);   // UTF-8 text
  std::string (*getClipboard)();            // "" when the clipboard holds no text
};

extern const DisplayBackend kSdlBackend;
extern const DisplayBackend kHeadlessBackend;

// Opens the SDL backend when a display exists and headless is not forced, else the headless one.
bool DisplayOpen(const DisplayConfig& cfg);
void DisplayClose();
const DisplayBackend& Display();  // the open backend (headless before DisplayOpen)
bool DisplayIsHeadless();

// The last frame presented (kept by every backend through KeepFrame), for screenshots.
struct Frame {
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::Rgb565;
  std::basic_string<uint16_t> pixels; // width * height, tightly packed
};
const Frame& LastFrame();
// For backends: copies a frame into LastFrame. False (nothing kept) for a null frame, a size
// below 1 or a pitch below the width.
bool KeepFrame(const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt);

// A message box: the display library's own box in a window, a log line on stderr when headless.
void MessageBox(const char* text, const char* title);

// Writes 16-bit pixels as an RGB PNG file (host path, written as WriteOutputFile writes). False on
// any failure, with "cannot write PATH: REASON" in error; no partial file stays.
bool WritePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt,
              std::string& error);

} // namespace yorv::platform
