// The SDL2 display backend: one resizable window, frames shown through a streaming texture in the
// surface's own 16-bit format, and SDL events turned into the queue messages of message.h (keys
// as the handheld's virtual keys plus the characters they type, pen as mouse messages in window
// pixels). All calls but wake() run on the UI thread, the one that opened the backend.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/display.h"
#include "platform/message.h"
#include "platform/sdl_loader.h"

namespace yorv::platform {
namespace {

struct Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;         // matches texWidth x texHeight x texFormat
  int texWidth = 0, texHeight = 0;
  PixelFormat texFormat = PixelFormat::Rgb565;
  uint32_t wakeEvent = (uint32_t)-1;      // SDL event type registered for wake()
  std::mutex wakeLock;                    // wake() against close(): no push after SDL_Quit
  bool open = false;                      // under wakeLock
  std::atomic<bool> wakePending{false};   // a wake event is queued; coalesces wake() bursts
};

Sdl& sdl() {
  static Sdl* s = new Sdl; // never destroyed: workers may wake() during exit
  return *s;
}

// SDL itself is loaded by open(); every other call of the backend comes after an open that
// succeeded, so they reach SDL through LoadedSdl().

// Keys delivered as kMsgKeyDown, and the character that some of them also type (SDL sends no
// text input for them). Enter types a line feed, as the handheld's keyboard does.
struct KeyRow {
  SDL_Keycode sym;
  uintptr_t vk;
  uint32_t ch; // 0: none
};
constexpr KeyRow kKeys[] = {
    {SDLK_BACKSPACE, kVkBack, 8},  {SDLK_TAB, kVkTab, 9},         {SDLK_RETURN, kVkReturn, 10},
    {SDLK_KP_ENTER, kVkReturn, 10}, {SDLK_ESCAPE, kVkEscape, 27},  {SDLK_PAGEUP, kVkPrior, 0},
    {SDLK_PAGEDOWN, kVkNext, 0},   {SDLK_END, kVkEnd, 0},         {SDLK_HOME, kVkHome, 0},
    {SDLK_LEFT, kVkLeft, 0},       {SDLK_UP, kVkUp, 0},           {SDLK_RIGHT, kVkRight, 0},
    {SDLK_DOWN, kVkDown, 0},       {SDLK_DELETE, kVkDelete, 0},   {SDLK_LSHIFT, kVkShift, 0},
    {SDLK_RSHIFT, kVkShift, 0},    {SDLK_LCTRL, kVkControl, 0},   {SDLK_RCTRL, kVkControl, 0},
};
static_assert(SDLK_F12 - SDLK_F1 == kVkF12 - kVkF1, "function keys are contiguous in both");

intptr_t mods(uint16_t m) {
  intptr_t r = 0;
  if (m & KMOD_SHIFT) r |= kModShift;
  if (m & KMOD_CTRL) r |= kModCtrl;
  if (m & KMOD_ALT) r |= kModAlt;
  return r;
}

uint32_t sdlFormat(PixelFormat f) {
  switch (f) {
    case PixelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Argb1555: return SDL_PIXELFORMAT_RGB555; // the top bit is not alpha here
    case PixelFormat::Rgb444: return SDL_PIXELFORMAT_RGB444;
  }
  return SDL_PIXELFORMAT_RGB565;
}

// Letters and digits keep their own virtual key values ('A'..'Z', '0'..'9'); with Ctrl a letter
// also types its control character (Ctrl+C = 3, Ctrl+V = 22, Ctrl+X = 24). Ctrl+Alt is left to
// text input because some layouts type characters with it (AltGr).
void keyDown(const SDL_KeyboardEvent& k) {
  SDL_Keycode sym = k.keysym.sym;
  intptr_t m = mods(k.keysym.mod);
  uintptr_t vk = 0;
  uint32_t ch = 0;
  for (const KeyRow& r : kKeys)
    if (r.sym == sym) {
      vk = r.vk;
      ch = r.ch;
      break;
    }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) vk = kVkF1 + (uintptr_t)(sym - SDLK_F1);
  if (sym >= SDLK_0 && sym <= SDLK_9) vk = (uintptr_t)sym;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    vk = (uintptr_t)(sym - SDLK_a + 'A');
    if ((m & kModCtrl) && !(m & kModAlt)) ch = (uint32_t)(sym - SDLK_a + 1);
  }
  if (vk) QueueInput(kMsgKeyDown, vk, m);
  if (ch) QueueInput(kMsgChar, ch, m);
}

// One kMsgChar per code point of the UTF-8 text; malformed bytes are dropped.
void textInput(const char* text) {
  intptr_t m = mods(LoadedSdl().GetModState());
  const unsigned char* p = (const unsigned char*)text;
  while (*p) {
    unsigned c = *p++;
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0) continue;
    uint32_t cp = more == 0 ? c : c & (0x3F >> more);
    int i = 0;
    for (; i < more && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
    if (i == more) QueueInput(kMsgChar, cp, m);
  }
}

void mouseButton(const SDL_MouseButtonEvent& b) {
  uint32_t id = 0;
  bool down = b.type == SDL_MOUSEBUTTONDOWN;
  // Every second click of a series is the double click, as the handheld reports them.
  if (b.button == SDL_BUTTON_LEFT) id = !down ? kMsgLeftUp : b.clicks % 2 == 0 ? kMsgLeftDoubleClick : kMsgLeftDown;
  else if (b.button == SDL_BUTTON_RIGHT) id = down ? kMsgRightDown : kMsgRightUp;
  if (id) QueueInput(id, (uintptr_t)mods(LoadedSdl().GetModState()), PackPoint(b.x, b.y));
}

void windowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: QueueInput(kMsgSize, 0, PackPoint(w.data1, w.data2)); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: QueueInput(kMsgActivate, kActivateActive); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: QueueInput(kMsgActivate, kActivateInactive); break;
    case SDL_WINDOWEVENT_EXPOSED: QueueInput(kMsgPaint); break;
    case SDL_WINDOWEVENT_CLOSE: QueueInput(kMsgSysCommand, kSysCommandClose); break;
    default: break;
  }
}

// SDL_QUIT is left alone: closing the one window already gave the system close command, and signal handlers are
// off (see open).
void translate(const SDL_Event& e) {
  Sdl& s = sdl();
  if (e.type == s.wakeEvent) {
    s.wakePending.store(false);
    return;
  }
  switch (e.type) {
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_TEXTINPUT: textInput(e.text.text); break;
    case SDL_MOUSEMOTION:
      QueueInput(kMsgMouseMove, (uintptr_t)mods(LoadedSdl().GetModState()), PackPoint(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(e.button); break;
    case SDL_WINDOWEVENT: windowEvent(e.window); break;
    default: break;
  }
}

void close() {
  Sdl& s = sdl();
  const SdlApi& api = LoadedSdl();
  {
    std::lock_guard lock(s.wakeLock);
    s.open = false;
  }
  if (s.texture) api.DestroyTexture(s.texture);
  if (s.renderer) api.DestroyRenderer(s.renderer);
  if (s.window) api.DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
  s.texWidth = s.texHeight = 0;
  s.wakePending.store(false);
  api.Quit();
}

bool open(const DisplayConfig& cfg) {
  const SdlApi* api = LoadSdl();
  if (!api) return false;
  Sdl& s = sdl();
  // Ctrl+C in a terminal ends the program as usual instead of becoming an SDL_QUIT event.
  api->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (api->Init(SDL_INIT_VIDEO) != 0) return false;
  s.window = api->CreateWindow(cfg.title ? cfg.title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               cfg.width, cfg.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (s.window) s.renderer = api->CreateRenderer(s.window, -1, 0);
  s.wakeEvent = api->RegisterEvents(1);
  if (!s.window || !s.renderer || s.wakeEvent == (uint32_t)-1) {
    std::fprintf(stderr, "SDL: %s\n", api->GetError());
    close();
    return false;
  }
  api->StartTextInput();
  std::lock_guard lock(s.wakeLock);
  s.open = true;
  return true;
}

void present(const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt) {
  Sdl& s = sdl();
  const SdlApi& api = LoadedSdl();
  if (!KeepFrame(pixels, width, height, pitch, fmt) || !s.renderer) return;
  if (!s.texture || s.texWidth != width || s.texHeight != height || s.texFormat != fmt) {
    if (s.texture) api.DestroyTexture(s.texture);
    s.texture = api.CreateTexture(s.renderer, sdlFormat(fmt), SDL_TEXTUREACCESS_STREAMING, width, height);
    s.texWidth = s.texture ? width : 0;
    s.texHeight = s.texture ? height : 0;
    s.texFormat = fmt;
    if (!s.texture) return;
  }
  api.UpdateTexture(s.texture, nullptr, pixels, pitch * (int)sizeof(uint16_t));
  api.RenderClear(s.renderer);
  api.RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  api.RenderPresent(s.renderer);
}

void wait(int timeoutMs) {
  const SdlApi& api = LoadedSdl();
  SDL_Event e;
  if (timeoutMs != 0 && api.WaitEventTimeout(&e, timeoutMs < 0 ? -1 : timeoutMs)) translate(e);
  while (api.PollEvent(&e)) translate(e);
}

void wake() {
  Sdl& s = sdl();
  std::lock_guard lock(s.wakeLock);
  if (!s.open || s.wakePending.exchange(true)) return;
  SDL_Event e{};
  e.type = s.wakeEvent;
  if (LoadedSdl().PushEvent(&e) != 1) s.wakePending.store(false);
}

void setTitle(const char* title) {
  if (sdl().window) LoadedSdl().SetWindowTitle(sdl().window, title ? title : "");
}

void raise() {
  if (sdl().window) LoadedSdl().RaiseWindow(sdl().window);
}

void resize(int width, int height) {
  if (sdl().window) LoadedSdl().SetWindowSize(sdl().window, width, height);
}

void messageBox(const char* text, const char* title) {
  if (LoadedSdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, sdl().window) != 0) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
  }
}

void move(int x, int y) {
  if (sdl().window) LoadedSdl().SetWindowPosition(sdl().window, x, y);
}

// Desktop full screen: the window covers the screen at the desktop's resolution.
void setFullScreen(bool on) {
  if (sdl().window) LoadedSdl().SetWindowFullscreen(sdl().window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void showState(WindowShow state) {
  SDL_Window* w = sdl().window;
  if (!w) return;
  const SdlApi& api = LoadedSdl();
  if (state == WindowShow::Maximize) api.MaximizeWindow(w);
  else if (state == WindowShow::Minimize) api.MinimizeWindow(w);
  else api.RestoreWindow(w);
}

void setClipboard(const char* text) { LoadedSdl().SetClipboardText(text ? text : ""); }

std::string getClipboard() {
  const SdlApi& api = LoadedSdl();
  char* text = api.GetClipboardText(); // never null; "" on failure
  std::string out = text ? text : "";
  api.free(text);
  return out;
}

} // namespace

const DisplayBackend kSdlBackend = {
    "sdl",  open,   close,      present, wait,          wake,      setTitle,     raise,
    resize, messageBox, move,   setFullScreen, showState, setClipboard, getClipboard,
};

} // namespace yorv::platform
