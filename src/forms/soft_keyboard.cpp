// The soft keyboard: loading, showing and hiding, the pen on its keys, painting.
#include "forms/soft_keyboard.h"

#include <algorithm>
#include <cassert>

#include "bundle/bundle_file.h"
#include "forms/scroll_bars.h"
#include "forms/style_table.h"
#include "gfx/primitives.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::forms {

namespace {

// The surface below the page: the whole frame buffer, unclipped.
gfx::Surface screen(AppContext& c) {
  gfx::Surface s = gfx::PageSurface(c);
  // The page's clip stops above the keyboard; widening it lets the keyboard draw below that line.
  s.clipW = s.width;
  s.clipH = s.height;
  return s;
}

// The cache index of the picture in `file`, read on first use; -1 when the bundle has no such
// picture or it cannot be read.
int picture(AppContext& c, const std::string& file) {
  std::vector<KeyboardPicture>& cache = c.keyboard.cache;
  // Pictures are cached by file name and kept across keyboard loads, so switching back to a
  // keyboard reads nothing again.
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].file == file) return (int)i;
  std::string error;
  KeyboardPicture p;
  if (!gfx::LoadImageFile(c, "!" + file, p.image, error)) return -1;
  // The capacity check comes after the image was read; a full cache is fatal.
  if (cache.size() == kKeyboardCacheMax) {
    FatalError("Too many Keyboard caches.");
    return -1;
  }
  p.file = file;
  // Centred across the display (x kept at 0 or more) and standing on its bottom edge.
  p.x = std::max(0, (c.display.width - p.image.width) / 2);
  p.y = c.display.height - p.image.height;
  cache.push_back(std::move(p));
  return (int)cache.size() - 1;
}

// Copies the rectangle (x, y, w, h) of the picture (its own coordinates) onto the screen where the
// picture stands.
void copyPicture(const gfx::Surface& s, const KeyboardPicture& p, int x, int y, int w, int h) {
  const gfx::Image& im = p.image;
  // Limits the rectangle to the picture and to the screen. With p.x at -10, columns start at 10 so
  // p.x + col is never negative.
  const int x0 = std::max({x, 0, -p.x}), y0 = std::max({y, 0, -p.y});
  const int x1 = std::min({x + w, im.width, s.width - p.x}), y1 = std::min({y + h, im.height, s.height - p.y});
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col)
      s.pixels[(size_t)(p.y + row) * (size_t)s.width + (size_t)(p.x + col)] =
          gfx::FromRgb565(im.pixels[(size_t)row * (size_t)im.width + (size_t)col], s.bits);
}

// Keeps the cache and the shown flag; only the current map and its picture indexes go.
void unload(KeyboardState& k) {
  k.loaded = false;
  k.map = KeyMap{};
  k.rest = k.pressed = k.keyDown = -1;
  k.penDown = false;
}

} // namespace

int LoadKeyboard(AppContext& c, std::string_view name, int mode) {
  KeyboardState& k = c.keyboard;
  // A shown keyboard is never replaced; KeyboardKeySent hides it first.
  if (k.shown) return 0;
  unload(k);
  // Counts attempts, including ones that fail below.
  ++k.loads;
  std::string map;
  // The key map name.xml and the picture name.bin are required. The pressed picture name_SEL.bin
  // may be absent (-1), and then a frame marks the pressed key.
  if (!c.bundle.open || name.empty() || bundle::BundleReadWhole(c.bundle, std::string(name) + ".xml", map) == 0) return 0;
  const int rest = picture(c, std::string(name) + ".bin");
  if (rest < 0) return 0;
  k.pressed = picture(c, std::string(name) + "_SEL.bin");
  k.rest = rest;
  k.map = ParseKeyMap(map);
  k.name = name;
  k.mode = mode;
  k.loaded = true;
  return 1;
}

int ShowKeyboard(AppContext& c) {
  KeyboardState& k = c.keyboard;
  if (!k.loaded || k.shown) return 0;
  assert(k.rest >= 0 && k.rest < (int)k.cache.size());
  int w = 0;
  // Saves the page's client height, which HideKeyboard restores as the clip.
  ClientSize(c, w, k.pageHeight);
  // The page is clipped to what lies above the keyboard; a 320-high display with a 120-high
  // picture leaves 200.
  c.draw.clipHeight = std::max(0, c.display.height - k.cache[(size_t)k.rest].image.height);
  k.shown = true;
  ScrollPageBy(c, 0); // keeps the scroll position within the smaller page
  c.page.repaint = true;
  return 1;
}

int HideKeyboard(AppContext& c) {
  KeyboardState& k = c.keyboard;
  if (!k.shown) return 0;
  k.shown = false;
  k.keyDown = -1;
  k.penDown = false;
  c.draw.clipHeight = k.pageHeight;
  ScrollPageBy(c, 0);
  c.page.repaint = true;
  return 1;
}

void LoadMainKeyboard(AppContext& c) {
  if (c.bundle.open && bundle::BundleHasFile(c.bundle, "KB_MAIN.xml")) LoadKeyboard(c, "KB_MAIN", c.keyboard.mode);
}

bool KeyboardTakesPen(const AppContext& c, int y) {
  const KeyboardState& k = c.keyboard;
  // Once the pen went down on the keyboard it keeps the pen, even dragged above it, until pen up.
  return k.shown && (k.penDown || y >= c.draw.clipHeight);
}

void KeyboardPenDown(AppContext& c, int x, int y) {
  KeyboardState& k = c.keyboard;
  // Called only while shown, so rest is a valid cache index.
  const KeyboardPicture& p = k.cache[(size_t)k.rest];
  k.penDown = true;
  k.keyDown = KeyAt(k.map, x - p.x, y - p.y);
  PaintKeyboard(c);
}

int KeyboardPenUp(AppContext& c, int x, int y) {
  KeyboardState& k = c.keyboard;
  const KeyboardPicture& p = k.cache[(size_t)k.rest];
  // A key counts only if the pen comes up on the same key it went down on; sliding off cancels it.
  const int key = k.keyDown >= 0 && KeyAt(k.map, x - p.x, y - p.y) == k.keyDown ? k.keyDown : -1;
  k.penDown = false;
  k.keyDown = -1;
  PaintKeyboard(c);
  return key;
}

void KeyboardKeySent(AppContext& c, int key) {
  KeyboardState& k = c.keyboard;
  if (!k.loaded || key < 0 || key >= (int)k.map.keys.size() || k.map.keys[(size_t)key].next.empty()) return;
  // Copied because HideKeyboard and LoadKeyboard reset the map it belongs to; the mode is carried
  // to the next keyboard.
  const std::string next = k.map.keys[(size_t)key].next;
  const int mode = k.mode;
  HideKeyboard(c);
  if (LoadKeyboard(c, next, mode)) ShowKeyboard(c);
}

void PaintKeyboard(AppContext& c) {
  KeyboardState& k = c.keyboard;
  if (!k.shown) return;
  const gfx::Surface s = screen(c);
  if (!s.pixels) return;
  const KeyboardPicture& rest = k.cache[(size_t)k.rest];
  gfx::DrawImage(s, rest.image, rest.x, rest.y);
  if (k.keyDown < 0) return;
  const KeyboardKey& key = k.map.keys[(size_t)k.keyDown];
  // The pressed key is shown by copying its rectangle from the pressed picture over the rest
  // picture, or by two frames when there is none.
  if (k.pressed >= 0) {
    copyPicture(s, k.cache[(size_t)k.pressed], key.x, key.y, key.w, key.h);
    return;
  }
  const int x = rest.x + key.x, y = rest.y + key.y;
  gfx::Rect(s, x, y, key.w - 1, key.h - 1, 1, 0, (uint16_t)StyleValue(c, kStyleKeyFrameOuter), 0);
  gfx::Rect(s, x + 1, y + 1, key.w - 3, key.h - 3, 1, 0, (uint16_t)StyleValue(c, kStyleKeyFrameInner), 0);
}

} // namespace yorv::forms
