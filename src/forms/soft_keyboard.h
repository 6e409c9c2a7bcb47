// The soft keyboard: an application's own on-screen keyboard, read from the bundle (a key map
// "N.xml", its picture at rest "N.bin" and, optionally, with every key pressed "N_SEL.bin"). While
// it shows it takes the bottom of the screen, the page's area shrinks by its height, and its keys
// type into the page through the key dispatch like a hardware keyboard.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/keyboard_map.h"
#include "gfx/image.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kKeyboardCacheMax = 15; // keyboard pictures kept; one more is a fatal error

// A keyboard picture, placed centred at the bottom of the screen when it was first read.
struct KeyboardPicture {
  std::string file;
  int x = 0, y = 0;
  gfx::Image image;
};

// Part of AppContext (AppContext::keyboard).
struct KeyboardState {
  std::vector<KeyboardPicture> cache; // by file name, at most kKeyboardCacheMax
  bool loaded = false;
  std::string name;                   // of the loaded keyboard
  int mode = 0;                       // given to loadkeyboard, passed on when a key switches keyboards
  KeyMap map;
  int rest = -1, pressed = -1;        // cache indexes of the two pictures; pressed -1 = none
  int keyDown = -1;                   // the key the pen went down on, -1 for none
  bool penDown = false;               // the pen went down on the keyboard
  bool shown = false;
  int pageHeight = 0;                 // the page's clip height to restore on hiding
  uint32_t loads = 0;                 // counts loads: a key's codes stop when another keyboard replaced it
};

// loadkeyboard: 1 when the map and the picture at rest were read; 0 otherwise, and while a
// keyboard shows (which stays).
int LoadKeyboard(AppContext& c, std::string_view name, int mode);
// showkeyboard / hidekeyboard: 1 when the keyboard appeared (disappeared), else 0.
int ShowKeyboard(AppContext& c);
int HideKeyboard(AppContext& c);
// A new page loads "KB_MAIN" when the bundle has one.
void LoadMainKeyboard(AppContext& c);

// True while the keyboard shows and (x, y) lies below the page, or the pen went down on it.
bool KeyboardTakesPen(const AppContext& c, int y);
// The pen goes down on the keyboard: the key under it is drawn pressed.
void KeyboardPenDown(AppContext& c, int x, int y);
// The pen is lifted: the key it went down on, when it is still on it, else -1. The keyboard is
// drawn at rest.
int KeyboardPenUp(AppContext& c, int x, int y);
// After a key's codes were sent: switches to the keyboard the key names, if any, shown at once.
void KeyboardKeySent(AppContext& c, int key);

// Draws the shown keyboard below the page (with the key under the pen pressed).
void PaintKeyboard(AppContext& c);

} // namespace yorv::forms
