// Reading, sizing, filling and drawing image array elements.
#include "gfx/image_element.h"

#include <cstring>
#include <memory>

#include "script/errors.h"
#include "script/state.h"

namespace yorv::gfx {

// Counts whole 16-bit values in the capacity, so an odd last byte is ignored: cap 45 gives 22
// values. No buffer or a capacity of 0 or less gives 0.
size_t ElementValues(const script::Text& t) { return t.buf && t.cap > 0 ? (size_t)t.cap / 2 : 0; }

uint16_t ElementValue(const script::Text& t, size_t i) {
  uint16_t v;
  // memcpy reads the two bytes in native order and needs no aligned pointer. The index is not
  // checked here, so callers keep i below ElementValues.
  std::memcpy(&v, t.buf.get() + 2 * i, 2);
  return v;
}

void SetElementValue(script::Text& t, size_t i, uint16_t v) { std::memcpy(t.data() + 2 * i, &v, 2); }

bool ReadElement(const script::Text& t, ElementHeader& h) {
  const size_t n = ElementValues(t);
  // Fewer than six values cannot hold the width, height and the four positions.
  if (n < kElementHeader) return false;
  h.w = ElementValue(t, 0);
  h.h = ElementValue(t, 1);
  // Positions are stored as unsigned 16-bit values and read back as signed, so a stored 0xFFFF
  // comes back as -1, which is kNoPosition.
  h.x = (int16_t)ElementValue(t, 2);
  h.y = (int16_t)ElementValue(t, 3);
  h.prevX = (int16_t)ElementValue(t, 4);
  h.prevY = (int16_t)ElementValue(t, 5);
  // The product is taken in size_t so 65535 x 65535 cannot overflow. For example, cap 44 gives 22
  // values and leaves 16 for pixels: 4 x 4 passes and 4 x 5 fails.
  return (size_t)h.w * (size_t)h.h <= n - kElementHeader;
}

void WriteElementHeader(script::Text& t, const ElementHeader& h) {
  assert(ElementValues(t) >= kElementHeader);
  // Each int is cut to 16 bits when stored, so a negative position such as -1 is written as
  // 0xFFFF.
  const int v[kElementHeader] = {h.w, h.h, h.x, h.y, h.prevX, h.prevY};
  for (size_t i = 0; i < kElementHeader; ++i) SetElementValue(t, i, (uint16_t)v[i]);
}

bool SizeElement(script::InterpState& st, script::Text& t, int w, int h) {
  // A negative side, or more pixels than kMaxImagePixels, raises the out-of-memory error and
  // leaves t as it was.
  if (w < 0 || h < 0 || (size_t)w * (size_t)h > kMaxImagePixels) {
    script::RaiseError(st, script::kErrNoMemory);
    return false;
  }
  // The sizing rule in bytes: 10 x 10 needs (100 + 16) * 2 = 232.
  const size_t need = ((size_t)w * (size_t)h + kElementSlack) * 2;
  // Storage that is already large enough is kept untouched, so its old header and pixels stay
  // until the caller overwrites them.
  if (t.buf && (size_t)t.cap >= need) return true;
  const size_t cap = need + kElementExtra;
  if (!script::TextFits(st, cap)) return false;
  // The old storage is released before MaterialiseText provides the new one, so nothing of the
  // previous contents survives a grow. The new cap bytes are then cleared.
  t.buf.reset();
  t.cap = (int32_t)cap;
  if (!script::MaterialiseText(st, t)) return false;
  std::memset(t.data(), 0, cap);
  return true;
}

void GrabElement(const Surface& s, script::Text& t, int x, int y, int w, int h) {
  // The caller sizes the element first. The header records the surface coordinates that were
  // passed in.
  assert(ElementValues(t) >= kElementHeader + (size_t)w * (size_t)h);
  WriteElementHeader(t, {w, h, x, y, kNoPosition, kNoPosition});
  uint16_t* out = reinterpret_cast<uint16_t*>(t.data()) + kElementHeader; // new[] storage is aligned
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      int64_t sx = (int64_t)x + col, sy = (int64_t)y + row;
      // The test is against the full width and height, not the clip box. A surface without pixels
      // gives an element of zeros.
      bool in = sx >= 0 && sy >= 0 && sx < s.width && sy < s.height && s.pixels;
      out[(size_t)row * w + col] = in ? *PixelAt(s, (int)sx, (int)sy) : 0;
    }
}

bool StoreImageElement(script::InterpState& st, script::Text& t, const Image& img, int bits, int key) {
  if (!SizeElement(st, t, img.width, img.height)) return false;
  WriteElementHeader(t, {img.width, img.height, 0, 0, kNoPosition, kNoPosition});
  uint16_t* out = reinterpret_cast<uint16_t*>(t.data()) + kElementHeader;
  // One output value per entry of img.pixels, written row by row after the header.
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    // Opacity is used only when the image carries an alpha channel. Without a key, every pixel is
    // converted.
    bool clear = key != kNoKey && !img.alpha.empty() && img.alpha[i] < 128;
    out[i] = clear ? (uint16_t)key : FromRgb565(img.pixels[i], bits);
  }
  return true;
}

script::Text CopyElement(const script::Text& t) {
  script::Text copy;
  // An element without storage copies as an empty Text.
  if (!t.buf) return copy;
  copy.cap = t.cap;
  // Copies the capacity plus the trailing byte of the buffer, so pixels holding NUL bytes are kept
  // whole.
  copy.buf = std::make_unique<char[]>((size_t)t.cap + 1);
  std::memcpy(copy.buf.get(), t.buf.get(), (size_t)t.cap + 1);
  copy.len = script::Text::kUnknown;
  return copy;
}

void DrawElement(const Surface& s, const script::Text& t, int x, int y, int key) {
  ElementHeader h;
  // Damaged and zero-sized elements draw nothing.
  if (!ReadElement(t, h) || h.w == 0 || h.h == 0) return;
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + h.w, y1 = (int64_t)y + h.h;
  if (!ClipBox(s, x0, y0, x1, y1)) return;
  const uint16_t* px = reinterpret_cast<const uint16_t*>(t.buf.get()) + kElementHeader;
  for (int64_t py = y0; py < y1; ++py) {
    // Left clipping skips columns of the source: with x = -3 clipped to x0 = 0, each row starts at
    // column 3.
    const uint16_t* src = px + (size_t)(py - y) * (size_t)h.w + (size_t)(x0 - x);
    uint16_t* dst = PixelAt(s, (int)x0, (int)py);
    const int n = (int)(x1 - x0);
    if (key == kNoKey) {
      // Without a key, each clipped row is one memcpy of n pixels.
      std::memcpy(dst, src, (size_t)n * 2);
      continue;
    }
    for (int i = 0; i < n; ++i)
      if (src[i] != (uint16_t)key) dst[i] = src[i];
  }
}

bool DrawElement(const Surface& s, const script::Value& array, int index, int x, int y, int key) {
  if (array.type != script::kTypeStringArray || !array.elems || index < 0 || index >= array.count) return false;
  const script::Text& t = array.elems->strings[(size_t)index];
  ElementHeader h;
  // Checked here as well, so the result tells the caller whether anything was drawn.
  if (!ReadElement(t, h) || h.w == 0 || h.h == 0) return false;
  DrawElement(s, t, x, y, key);
  return true;
}

std::vector<script::Text> CopyElements(const script::Value& array) {
  std::vector<script::Text> out;
  if (!array.elems || array.type != script::kTypeStringArray) return out;
  // Every element is copied, element 0, the background buffer, included.
  for (const script::Text& e : array.elems->strings) out.push_back(CopyElement(e));
  return out;
}

namespace {

const script::Text* spriteElement(const SpriteSet& set, int32_t image) {
  if (image <= 0) return nullptr;
  // Computed in 64 bits so first + image cannot overflow. With first 1, image 1 is element 1 and
  // image 3 is element 3.
  const int64_t k = (int64_t)set.first + image - 1;
  return k >= 0 && k < (int64_t)set.elements.size() ? &set.elements[(size_t)k] : nullptr;
}

} // namespace

bool SpriteOf(const SpriteSet& set, int32_t image, ElementHeader& h) {
  const script::Text* t = spriteElement(set, image);
  return t && ReadElement(*t, h) && h.w > 0 && h.h > 0;
}

bool DrawSprite(const Surface& s, const SpriteSet& set, int32_t image, int x, int y) {
  ElementHeader h;
  if (!SpriteOf(set, image, h)) return false;
  // SpriteOf has already found the element, so the pointer is not null. Sprites are drawn without
  // a key.
  DrawElement(s, *spriteElement(set, image), x, y);
  return true;
}

} // namespace yorv::gfx
