// The image array built-ins: cutting pictures into elements, sprites over a saved background,
// collisions, tile maps, pixel access, saving and transforming elements.
//
// Sections: element access | cutting (getscreen, getimage, getimage2, getimagefile) | sprites
// (putimage, putimage2, animimage) | crashing, puttiles, copyimage, pixels | saveimage, transimage
#include "gfx/sprites.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bundle/bundle_file.h"
#include "gfx/bmp.h"
#include "gfx/draw_builtins.h"
#include "gfx/image.h"
#include "gfx/image_element.h"
#include "host/context.h"
#include "platform/file.h"
#include "platform/image_codec.h"
#include "platform/system.h"
#include "script/errors.h"

namespace yorv::gfx {

namespace {

using script::Text;
using script::Value;

// Error numbers raised here, besides those named in script/errors.h.
constexpr int kErrIntArrayExpected = 59;
constexpr int kErrStringArrayExpected = 61; // "String Array Expected."
constexpr int kErr2DArrayExpected = 81;     // "2D Array Expected."
// Format numbers 128 and above are encoded as JPEG, like format 2 (see SaveImage).
enum SaveFormat : int { kSaveByName = 0, kSaveBmp24 = 1, kSaveJpeg = 2, kSaveBmp1 = 3, kSaveNativeFrom = 128 };
// The order gives the numbers 0 to 9 of transimage. Copy, and any number not listed, keeps the
// pixels as they are.
enum TransOp : int { kTransCopy, kTransMirror, kTransFlip, kTransRight, kTransLeft, kTransGrey, kTransNegative,
                     kTransBrightness, kTransScale, kTransRecolour };

// ---- element access

Surface target(AppContext& c) { return ClipOf(DrawTarget(c)); }

// Page coordinates to the target's: the origin subtracted, wrapping as in the other drawing
// built-ins, so no argument overflows.
int toX(const AppContext& c, int x) { return (int)((unsigned)x - (unsigned)c.draw.scrollX); }
// The unsigned subtraction wraps instead of overflowing: INT32_MIN with scrollY 1 gives INT32_MAX.
int toY(const AppContext& c, int y) { return (int)((unsigned)y - (unsigned)c.draw.scrollY); }

// The rest of an image after `from` (its width or height less x or y), 0 when outside int.
int restOf(int size, int from) {
  // Size 100 from 30 gives 70. From 120 it gives 0, which validSize later rejects.
  int64_t r = (int64_t)size - from;
  return r > 0 && r <= INT32_MAX ? (int)r : 0;
}

Text* element(Value& a, int i) {
  // A value that is not a String Array, or has no element store, or an index out of range gives
  // null, and each caller raises its own error for that.
  if (a.type != script::kTypeStringArray || !a.elems || i < 0 || i >= a.count) return nullptr;
  return &a.elems->strings[(size_t)i];
}
const Text* element(const Value& a, int i) { return element(const_cast<Value&>(a), i); }

// The header of an element that holds a picture; false for an empty or damaged one.
bool picture(const Text* t, ElementHeader& h) { return t && ReadElement(*t, h) && h.w > 0 && h.h > 0; }

// Valid only for an element that holds a picture, since the pixels start after the six header
// values.
const uint16_t* pixelsOf(const Text& t) { return reinterpret_cast<const uint16_t*>(t.buf.get()) + kElementHeader; }
uint16_t* pixelsOf(Text& t) { return reinterpret_cast<uint16_t*>(t.data()) + kElementHeader; }

// Makes `a` a String Array of n elements, each sized on first write for w x h.
bool makeArray(AppContext& c, Value& a, int n, int w, int h) {
  int32_t dims[1] = {n};
  // The same capacity the sizing rule grows to, so a later SizeElement for w x h keeps the
  // storage. For example, 10 x 10 gives (100 + 16) * 2 + 32 = 264 bytes. Negative sides count as
  // 0, and the total is capped at INT32_MAX.
  int64_t cap = ((int64_t)std::max(w, 0) * std::max(h, 0) + kElementSlack) * 2 + kElementExtra;
  return script::AllocArray(c.interp, a, script::kTypeStringArray, dims, 1, (int32_t)std::min<int64_t>(cap, INT32_MAX));
}

// The element `i` made ready for a w x h picture; null with error 82 (index) or 69 (memory).
Text* writable(AppContext& c, Value& a, int i, int w, int h) {
  Text* t = element(a, i);
  if (!t) {
    script::RaiseError(c.interp, script::kErrIndexRange);
    return nullptr;
  }
  // A failed sizing has already raised its own error.
  return SizeElement(c.interp, *t, w, h) ? t : nullptr;
}

// Copies the w x h part of img at (sx, sy) into the pixels of element t (sized), converted to the
// packing of `bits`; clear pixels become key when key >= 0, and the part outside the image 0.
void cutFromImage(Text& t, const Image& img, int sx, int sy, int w, int h, int bits, int key) {
  uint16_t* out = pixelsOf(t);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int64_t ix = (int64_t)sx + x, iy = (int64_t)sy + y;
      uint16_t v = 0;
      if (ix >= 0 && iy >= 0 && ix < img.width && iy < img.height) {
        size_t i = (size_t)iy * (size_t)img.width + (size_t)ix;
        // Pixels outside the image stay 0. A key below 0 converts every pixel, even transparent
        // ones.
        v = key >= 0 && !img.alpha.empty() && img.alpha[i] < 128 ? (uint16_t)key : FromRgb565(img.pixels[i], bits);
      }
      out[(size_t)y * w + x] = v;
    }
}

// The size asked for: both 0 keeps the image, one side 0 keeps the aspect.
void fitSize(const Image& img, int& w, int& h) {
  // A missing side follows the image's aspect and is at least 1: a 200 x 100 image with w 50 and h
  // 0 gives h = 100 * 50 / 200 = 25.
  if (w <= 0 && h <= 0) w = img.width, h = img.height;
  else if (w <= 0) w = (int)std::max<int64_t>(1, (int64_t)img.width * h / img.height);
  else if (h <= 0) h = (int)std::max<int64_t>(1, (int64_t)img.height * w / img.width);
}

// Each side must also fit the unsigned 16-bit header fields.
bool validSize(int w, int h) { return w > 0 && h > 0 && (size_t)w * (size_t)h <= kMaxImagePixels && w <= 0xFFFF && h <= 0xFFFF; }

// The tile grid of getimage and getimage2 from the screen (img null) or from a decoded image.
int cutTiles(AppContext& c, Value& a, const Image* img, int x, int y, int w, int h, int cols, int rows, int key,
             int first) {
  // A bad tile size returns 0 without raising an error.
  if (!validSize(w, h)) return 0;
  const int tileCols = std::max(cols, 1), tileRows = std::max(rows, 1);
  if (first < 0 && a.type != script::kTypeStringArray) {
    // A new array holds the background and the tiles: cols below 1 gives 2 elements, while 3
    // columns by 2 rows give 7.
    int64_t n = cols < 1 ? 2 : (int64_t)tileCols * tileRows + 1;
    if (n > INT32_MAX || !makeArray(c, a, (int)n, w, h)) return 0;
  }
  if (a.type != script::kTypeStringArray) return script::RaiseError(c.interp, kErrStringArrayExpected), 0;
  const Surface s = target(c);
  // Element 0 is set up only when it has no storage. It then gets the tile size and the page
  // position, and the cleared pixels of the sizing.
  if (Text* bg = element(a, 0); bg && ElementValues(*bg) == 0) {
    if (!SizeElement(c.interp, *bg, w, h)) return 0;
    WriteElementHeader(*bg, {w, h, x, y, kNoPosition, kNoPosition});
  }
  // Tiles fill elements row by row from `first`, or from 1 when first is negative. With 3 columns
  // from 1, row 1, column 0 is element 4.
  int next = first < 0 ? 1 : first;
  for (int r = 0; r < tileRows; ++r)
    for (int k = 0; k < tileCols; ++k, ++next) {
      Text* t = element(a, next);
      // Tiles already cut before running past the array stay stored.
      if (!t) return script::RaiseError(c.interp, script::kErrBounds), 0;
      if (!SizeElement(c.interp, *t, w, h)) return 0;
      // Tile k of row r starts k tile widths right and r tile heights down from (x, y).
      const int sx = (int)((int64_t)x + (int64_t)k * w), sy = (int)((int64_t)y + (int64_t)r * h);
      if (img) cutFromImage(*t, *img, sx, sy, w, h, s.bits, key);
      else GrabElement(s, *t, toX(c, sx), toY(c, sy), w, h);
      // Replaces GrabElement's target coordinates with page coordinates, which putimage and
      // crashing compare.
      WriteElementHeader(*t, {w, h, sx, sy, kNoPosition, kNoPosition}); // page coordinates
    }
  return 1;
}

} // namespace

// ---- cutting

int GetScreen(AppContext& c, Value& a, int x, int y, int el, int w, int h) {
  Text* t;
  // Without a size, the capture takes the size of element 0. It returns 0 with no error when
  // element 0 holds no picture.
  if (w <= 0 || h <= 0) {
    if (a.type != script::kTypeStringArray) return script::RaiseError(c.interp, kErrStringArrayExpected), 0;
    ElementHeader bg;
    if (!picture(element(a, 0), bg)) return 0;
    w = bg.w, h = bg.h;
    // A negative element here means element 0, so the background itself is captured.
    if (el < 0) el = 0;
    if (!(t = writable(c, a, el, w, h))) return 0;
  } else {
    if (!validSize(w, h)) return 0;
    if (!(t = writable(c, a, el, w, h))) return 0;
  }
  // The grab uses target coordinates and the header keeps page coordinates.
  GrabElement(target(c), *t, toX(c, x), toY(c, y), w, h);
  WriteElementHeader(*t, {w, h, x, y, kNoPosition, kNoPosition});
  return 1;
}

int GetImage(AppContext& c, Value& a, int x, int y, int w, int h, int cols, int rows, std::string_view file, int key,
             int first) {
  // Without a file name the tiles are cut from the screen.
  if (file.empty()) return cutTiles(c, a, nullptr, x, y, w, h, cols, rows, key, first);
  Image img;
  std::string error;
  if (!LoadImageFile(c, file, img, error)) return 0;
  // A width of 0 means the rest of the image to the right of x, and a height of 0 the rest below
  // y.
  if (w == 0) w = restOf(img.width, x);
  if (h == 0) h = restOf(img.height, y);
  return cutTiles(c, a, &img, x, y, w, h, cols, rows, key, first);
}

int GetImage2(AppContext& c, Value& a, std::string_view file, int x, int y, int cols, int rows, int first, int w, int h,
              int destW, int destH, int key) {
  Image img;
  std::string error;
  if (!LoadImageFile(c, file, img, error)) return 0;
  // Unlike GetImage, negative sizes also take the rest of the image.
  if (w <= 0) w = restOf(img.width, x);
  if (h <= 0) h = restOf(img.height, y);
  if (!validSize(w, h)) return 0;
  if (destW > 0 || destH > 0) {
    // Scale the whole picture so that one w x h tile becomes destW x destH, then cut as usual.
    Image tile;
    tile.width = w, tile.height = h;
    // A missing destination side follows the tile's aspect: a 32 x 16 tile with destW 64 gets
    // destH 32.
    fitSize(tile, destW, destH);
    // A 128 x 64 picture with 32 x 16 tiles becoming 64 x 32 is scaled to 256 x 128.
    int64_t sw = (int64_t)img.width * destW / w, sh = (int64_t)img.height * destH / h;
    if (sw < 1 || sh < 1 || !validSize((int)std::min<int64_t>(sw, INT32_MAX), (int)std::min<int64_t>(sh, INT32_MAX))) return 0;
    img = ScaleImage(img, (int)sw, (int)sh);
    // The source corner scales by the same ratio, so x 32 becomes 64.
    x = (int)((int64_t)x * destW / w), y = (int)((int64_t)y * destH / h);
    w = destW, h = destH;
  }
  return cutTiles(c, a, &img, x, y, w, h, cols, rows, key, first);
}

int GetImageFile(AppContext& c, Value& a, std::string_view file, int destW, int destH, int brightness, int contrast,
                 int key, std::string* error, int el) {
  Image img;
  std::string message;
  if (!LoadImageFile(c, file, img, message)) {
    if (error) *error = message;
    return 0;
  }
  // Both sizes 0 or less keep the picture's size, and one missing side keeps its aspect.
  fitSize(img, destW, destH);
  if (!validSize(destW, destH)) return 0;
  if (destW != img.width || destH != img.height) img = ScaleImage(img, destW, destH);
  brightness = std::clamp(brightness, -255, 255);
  // A contrast of 0 or 100 means unchanged, so pixels are adjusted only when brightness or another
  // contrast is asked for.
  if (brightness || (contrast && contrast != 100)) {
    const int pct = contrast ? std::clamp(contrast, 0, 1000) : 100;
    auto adjust = [&](int v, int max) {
      // A field is widened to 0..255, spread around 128 by pct percent, shifted by brightness,
      // clamped and narrowed back. For example, red 16 becomes 131, and at pct 200 gives 134, back
      // to 16.
      int v8 = v * 255 / max;
      v8 = (v8 - 128) * pct / 100 + 128 + brightness;
      return std::clamp(v8, 0, 255) * max / 255;
    };
    for (uint16_t& p : img.pixels)
      p = (uint16_t)(adjust(p >> 11, 31) << 11 | adjust(p >> 5 & 63, 63) << 5 | adjust(p & 31, 31));
  }
  if (el < 0) el = 0;
  // Any other value is replaced by a String Array of el + 1 elements of 64 bytes each, which
  // StoreImageElement grows as needed.
  if (a.type != script::kTypeStringArray && !makeArray(c, a, el + 1, 0, 0)) return 0;
  Text* t = element(a, el);
  if (!t) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  // The error text is cleared only once the element exists. Later failures come from sizing errors
  // in the interpreter.
  if (error) error->clear();
  // Pixels are stored in the packing of the current draw target.
  return StoreImageElement(c.interp, *t, img, target(c).bits, key) ? 1 : 0;
}

int GetImageSize(AppContext& c, std::string_view file, int& w, int& h) {
  Image img;
  std::string error;
  // The whole file is decoded only to learn its size.
  if (!LoadImageFile(c, file, img, error)) return 0;
  w = img.width, h = img.height;
  return 1;
}

// ---- sprites

namespace {

// Draws element t at (x, y) of the surface with the look's part, turn, flips, scale, key and alpha.
void drawLook(const Surface& s, const Text& t, int x, int y, const SpriteLook& l) {
  ElementHeader h;
  if (!picture(&t, h)) return;
  // The part starts at (srcX, srcY) clamped into the picture and runs to its right and bottom
  // edges.
  const int sx = std::clamp(l.srcX, 0, h.w), sy = std::clamp(l.srcY, 0, h.h);
  const int pw = h.w - sx, ph = h.h - sy; // the part drawn
  if (pw <= 0 || ph <= 0) return;
  const bool turned = (l.quarterTurns & 1) != 0;
  // An odd number of quarter turns swaps the part's width and height.
  const int natW = turned ? ph : pw, natH = turned ? pw : ph;
  // A destination side of 0 or less keeps the natural size of the turned part.
  const int64_t dw = l.destW > 0 ? l.destW : natW, dh = l.destH > 0 ? l.destH : natH;
  int64_t x0 = x, y0 = y, x1 = x + dw, y1 = y + dh;
  if (!ClipBox(s, x0, y0, x1, y1)) return;
  const uint16_t* px = pixelsOf(t);
  // Negative turns wrap to 0..3: -1 becomes 3.
  const int turns = ((l.quarterTurns % 4) + 4) % 4;
  for (int64_t py = y0; py < y1; ++py)
    for (int64_t qx = x0; qx < x1; ++qx) {
      // Nearest-neighbour scaling: with natW 10 drawn 20 wide, a pixel 7 right of x takes column
      // 3.
      int u = (int)((qx - x) * natW / dw), v = (int)((py - y) * natH / dh); // in the turned picture
      // Flips apply to the turned picture, before mapping back to the stored part.
      if (l.flip & 1) u = natW - 1 - u;
      if (l.flip & 2) v = natH - 1 - v;
      int su = u, sv = v; // back to the unturned part
      switch (turns) {
      case 1: su = v, sv = ph - 1 - u; break;
      case 2: su = pw - 1 - u, sv = ph - 1 - v; break;
      case 3: su = pw - 1 - v, sv = u; break;
      default: break;
      }
      uint16_t p = px[(size_t)(sy + sv) * h.w + (size_t)(sx + su)];
      // A key below 0 draws every pixel, and an alpha of 0 or less writes the pixel without
      // blending.
      if (l.key >= 0 && p == (uint16_t)l.key) continue;
      uint16_t* d = PixelAt(s, (int)qx, (int)py);
      *d = l.alpha > 0 ? Blend(s.bits, p, *d, l.alpha) : p;
    }
}

// Plain looks use DrawElement's row copies. srcX and srcY at or below 0 draw from the corner, as
// the clamp in drawLook does.
bool plainLook(const SpriteLook& l) {
  return l.alpha == 0 && l.flip == 0 && l.quarterTurns % 4 == 0 && l.srcX <= 0 && l.srcY <= 0 && l.destW <= 0 &&
         l.destH <= 0;
}

} // namespace

int PutImage(AppContext& c, Value& a, int x, int y, int mode, int paint, int el, const SpriteLook& look) {
  // An empty array raises kErrArrayExpected.
  if (a.count <= 0 || !a.elems) return script::RaiseError(c.interp, script::kErrArrayExpected), 0;
  if (mode < kPutFirst || mode > kPutRestore2) mode = kPutDraw;
  // Element -1 means element 1, the first sprite.
  if (el == -1) el = 1;
  Text* sprite = element(a, el);
  if (!sprite) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  Text* bg = element(a, 0);
  const Surface s = target(c);
  const int sx = toX(c, x), sy = toY(c, y);
  ElementHeader sh, bh;
  const bool hasSprite = picture(sprite, sh);
  const bool hasBg = picture(bg, bh);
  // The restored area starts at the new position and is empty. restore replaces it, so paint
  // covers both places.
  int oldX = x, oldY = y, oldW = 0, oldH = 0; // the restored area, for the paint

  auto restore = [&] {
    if (!hasBg) return;
    // The background goes back where its last save was taken. When no previous position is
    // recorded, it goes to the new (x, y).
    if (bh.prevX != kNoPosition || bh.prevY != kNoPosition) oldX = bh.prevX, oldY = bh.prevY;
    oldW = bh.w, oldH = bh.h;
    DrawElement(s, *bg, toX(c, oldX), toY(c, oldY));
  };
  // Saves the screen under the sprite's rectangle and records where it came from, so the next
  // restore puts it back there (the first save of a move as well as every later one).
  auto save = [&] {
    // The background is resized to the sprite, so each save follows the current sprite's size.
    // Without a sprite nothing is saved or drawn.
    if (!hasSprite || !SizeElement(c.interp, *bg, sh.w, sh.h)) return false;
    GrabElement(s, *bg, sx, sy, sh.w, sh.h);
    WriteElementHeader(*bg, {sh.w, sh.h, x, y, x, y});
    return true;
  };
  auto draw = [&] {
    if (!hasSprite) return;
    if (plainLook(look)) DrawElement(s, *sprite, sx, sy, look.key);
    else drawLook(s, *sprite, sx, sy, look);
  };

  switch (mode) {
  // First saves and draws, move restores then saves and draws, restore only restores, save only
  // saves, and every other mode only draws.
  case kPutFirst: if (save()) draw(); break;
  case kPutMove: restore(); if (save()) draw(); break;
  case kPutRestore: case kPutRestore2: restore(); break;
  case kPutSave: save(); break;
  default: draw(); break;
  }
  // An error raised by sizing or earlier leaves the headers as the mode left them and returns 0.
  if (c.interp.error.number) return 0;
  // Draw mode records the sprite's page position. The other modes write the new position into the
  // background's x and y and keep its previous position.
  if (mode == kPutDraw) {
    if (hasSprite) WriteElementHeader(*sprite, {sh.w, sh.h, x, y, kNoPosition, kNoPosition});
  } else if (picture(bg, bh)) {
    bh.x = x, bh.y = y;
    WriteElementHeader(*bg, bh);
  }
  if (paint == 1 && mode != kPutSave) {
    // The rectangle over the old and the new place (the window takes whole frames).
    const int64_t w = hasSprite ? sh.w : 0, h = hasSprite ? sh.h : 0;
    // Old place (10, 10) 8 x 8 and new place (14, 12) 8 x 8 give left 10, top 10, right 22, bottom
    // 20: a 12 x 10 paint.
    const int64_t left = std::min(x, oldX), top = std::min(y, oldY);
    const int64_t right = std::max(x + w, oldX + (int64_t)oldW), bottom = std::max(y + h, oldY + (int64_t)oldH);
    PaintBuiltin(c, toX(c, (int)left), toY(c, (int)top), (int)std::min<int64_t>(right - left, INT32_MAX),
                 (int)std::min<int64_t>(bottom - top, INT32_MAX));
  }
  return 1;
}

int AnimImage(AppContext& c, Value& a, int x, int y, int from, int to, int ms, int steps, int paint, int keep, int key,
              int dx, int dy) {
  ElementHeader fh, th;
  Text* ft = element(a, from);
  Text* tt = element(a, to);
  if (!ft || !tt) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  // An empty or damaged picture at either end returns 0 with no error.
  if (!picture(ft, fh) || !picture(tt, th)) return 0;
  steps = std::clamp(steps, 1, kMaxAnimSteps);
  dx = std::clamp(dx, -kMaxGlide, kMaxGlide);
  dy = std::clamp(dy, -kMaxGlide, kMaxGlide);
  const Surface s = target(c);
  // The background under the whole path, kept in a scratch element to restore between frames.
  const int left = (int)std::min<int64_t>(x, (int64_t)x + dx), top = (int)std::min<int64_t>(y, (int64_t)y + dy);
  const int w = std::max(fh.w, th.w) + std::abs(dx), h = std::max(fh.h, th.h) + std::abs(dy);
  if (!validSize(w, h)) return 0;
  // A local element, freed when the call returns.
  Text back;
  if (!SizeElement(c.interp, back, w, h)) return 0;
  GrabElement(s, back, toX(c, left), toY(c, top), w, h);
  SpriteLook look;
  look.key = key;
  for (int i = 0; i <= steps; ++i) {
    // Frame i sits i / steps of the way along the glide: step 2 of 4 with dx 20 is at x + 10.
    const int px = toX(c, (int)((int64_t)x + dx * i / steps)), py = toY(c, (int)((int64_t)y + dy * i / steps));
    // Each frame first puts the whole saved background back, so the previous frame's pictures
    // vanish.
    DrawElement(s, back, toX(c, left), toY(c, top));
    look.alpha = 0;
    drawLook(s, *ft, px, py, look);
    // Alpha weighs the old pixel, so frame 1 of 4 gives alpha 192, a quarter of the target picture
    // over the first. Frame 0, at alpha 256, skips it.
    look.alpha = kAlphaMax - kAlphaMax * i / steps; // the new picture's weight grows
    if (look.alpha < kAlphaMax) drawLook(s, *tt, px, py, look);
    if (paint == 1) PaintBuiltin(c, -1, -1, -1, -1);
    // The pause is split over the frames, with none after the last: 1000 ms over 4 steps gives 250
    // ms each.
    if (ms > 0 && i < steps) platform::SleepMs((uint32_t)(ms / steps));
  }
  // Without keep, the screen under the glide is restored after the last frame.
  if (!keep) {
    DrawElement(s, back, toX(c, left), toY(c, top));
    if (paint == 1) PaintBuiltin(c, -1, -1, -1, -1);
  }
  return 1;
}

// ---- crashing, puttiles, copyimage, pixels

int Crashing(AppContext& c, const Value& a1, const Value& a2, int e1, int e2) {
  const Text* t1 = element(a1, e1);
  const Text* t2 = element(a2, e2);
  if (!t1 || !t2) return script::RaiseError(c.interp, script::kErrBounds), -1;
  ElementHeader h1, h2;
  // A damaged header counts as no collision. Zero-sized elements are still compared, since only
  // the header is read.
  if (!ReadElement(*t1, h1) || !ReadElement(*t2, h2)) return 0;
  auto apart = [](int64_t p1, int64_t s1, int64_t p2, int64_t s2) {
    // The spans are [p, p + s). Touching counts as overlapping: p1 10, p2 0 and s2 10 are not
    // apart, while s2 9 would be.
    return (p1 >= p2 && s2 < p1 - p2) || (p1 < p2 && s1 < p2 - p1);
  };
  // A collision needs overlap on both axes of the positions stored in the headers, which are page
  // coordinates.
  return apart(h1.x, h1.w, h2.x, h2.w) || apart(h1.y, h1.h, h2.y, h2.h) ? 0 : 1;
}

int PutTiles(AppContext& c, const Value& tiles, const Value& map, int scrollX, int scrollY, int screenX, int screenY,
             int key, int colGap, int rowGap) {
  if (map.type != script::kTypeIntArray || !map.elems) return script::RaiseError(c.interp, kErrIntArrayExpected), 0;
  if (map.ndims() != 2) return script::RaiseError(c.interp, kErr2DArrayExpected), 0;
  ElementHeader th;
  // Every tile is placed on the grid of element 0's size.
  if (!picture(element(tiles, 0), th)) return 0;
  const Surface s = target(c);
  const int64_t mapRows = map.dims[0], mapCols = map.dims[1];
  // scrollX 50 with 16-wide tiles starts at column 3, with offX = 48 - 50 = -2, so that column
  // starts 2 pixels left.
  const int64_t firstCol = scrollX / th.w, firstRow = scrollY / th.h;
  const int64_t baseX = toX(c, screenX), baseY = toY(c, screenY);
  int64_t offY = firstRow * th.h - scrollY;
  // Rows stop at the end of the map or once past the clip height. The gaps add to each tile's
  // step.
  for (int64_t r = firstRow; r < mapRows && offY <= s.clipH; ++r, offY += (int64_t)th.h + rowGap) {
    // Negative rows and columns are skipped but still advance the offsets.
    if (r < 0) continue;
    int64_t offX = firstCol * th.w - scrollX;
    for (int64_t col = firstCol; col < mapCols && offX <= s.clipW; ++col, offX += (int64_t)th.w + colGap) {
      if (col < 0) continue;
      // The map is row-major, rows by columns. Each entry is an element index, and an index
      // outside the tiles draws nothing.
      const Text* t = element(tiles, map.elems->ints[(size_t)(r * mapCols + col)]);
      if (!t) continue;
      int64_t px = baseX + offX, py = baseY + offY;
      // Positions that do not fit in int are skipped.
      if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) continue;
      DrawElement(s, *t, (int)px, (int)py, key);
    }
  }
  return 1;
}

int CopyImage(AppContext& c, const Value& src, Value& dst, int se, int de) {
  auto copyOne = [&](const Text& from, Text& to, bool resize) {
    ElementHeader h;
    // An element without a readable header counts as copied, with nothing written.
    if (!ReadElement(from, h)) return true; // nothing to copy
    const size_t values = kElementHeader + (size_t)h.w * h.h;
    if (resize) {
      if (!SizeElement(c.interp, to, h.w, h.h)) return false;
    } else if (ElementValues(to) < values || to.cap < from.cap) {
      return false;
    }
    // Only the header and the w x h pixels are copied, not the slack after them.
    std::memcpy(to.data(), from.buf.get(), values * 2);
    return true;
  };
  // Two non-negative indices copy one element, resizing the destination. A bad index or a failed
  // sizing gives -1.
  if (se >= 0 && de >= 0) {
    const Text* from = element(src, se);
    Text* to = element(dst, de);
    if (!from || !to) return -1;
    return copyOne(*from, *to, true) ? 1 : -1;
  }
  // Otherwise the copy goes element by element over the shorter array. The first failure returns
  // -1, and elements copied before it stay.
  if (src.type != script::kTypeStringArray || dst.type != script::kTypeStringArray) return -1;
  const int n = std::min(src.count, dst.count);
  for (int i = 0; i < n; ++i) {
    const Text& from = *element(src, i);
    Text& to = *element(dst, i);
    // Empty source elements leave the destination element as it is.
    if (ElementValues(from) == 0) continue;
    // A destination element without storage but with enough capacity is materialised so copyOne
    // can write into it.
    if (!to.buf && to.cap >= from.cap && !script::MaterialiseText(c.interp, to)) return -1;
    if (!copyOne(from, to, false)) return -1;
  }
  return 1;
}

namespace {

// The 16-bit value index addressed by (element, index, row); false when outside.
bool pixelSlot(const Value& a, int& el, int index, int row, size_t& slot) {
  // An element index out of range falls back to element 0. el is updated so the caller reads the
  // same element.
  if (!element(a, el)) el = 0;
  const Text* t = element(a, el);
  if (!t) return false;
  if (row >= 0) {
    ElementHeader h;
    if (!ReadElement(*t, h)) return false;
    // With a row, index counts pixels from that row's start and may run into later rows: width 10,
    // index 3, row 2 is pixel 23, value 29.
    int64_t i = (int64_t)index + (int64_t)row * h.w;
    if (index < 0 || i < 0 || i >= (int64_t)h.w * h.h) return false;
    slot = kElementHeader + (size_t)i;
    return true;
  }
  // Without a row (negative), index addresses raw values, header included: index 0 is the width.
  if (index < 0 || (size_t)index >= ElementValues(*t)) return false;
  slot = (size_t)index;
  return true;
}

} // namespace

int GetPixImage(const Value& a, int el, int index, int row) {
  size_t slot;
  // Outside the element reads 0, the same as a black pixel.
  if (!pixelSlot(a, el, index, row, slot)) return 0;
  return ElementValue(*element(a, el), slot);
}

int SetPixImage(Value& a, int el, int value, int index, int row) {
  size_t slot;
  if (!pixelSlot(a, el, index, row, slot)) return 0;
  // The value is cut to 16 bits.
  SetElementValue(*element(a, el), slot, (uint16_t)value);
  return 1;
}

// ---- saveimage, transimage

int SaveImage(AppContext& c, const Value& a, std::string_view file, int store, int format, int el, int quality) {
  if (a.count <= 0 || !a.elems) return script::RaiseError(c.interp, script::kErrArrayExpected), 0;
  const Text* t = element(a, el);
  if (!t) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  ElementHeader h;
  // No picture or an empty file name returns 0 without raising an error.
  if (!picture(t, h) || file.empty()) return 0;
  if (format == kSaveByName) {
    std::string lower(file);
    for (char& ch : lower) ch = (char)std::tolower((unsigned char)ch);
    // ".bmp" anywhere in the name, in any case, selects BMP 24. Any other name selects JPEG.
    format = lower.find(".bmp") != std::string::npos ? kSaveBmp24 : kSaveJpeg;
  }
  const int bits = target(c).bits;
  // The pixels are converted to RGB565, so each encoder gets one packing whatever the target
  // depth.
  std::vector<uint16_t> rgb(pixelsOf(*t), pixelsOf(*t) + (size_t)h.w * h.h);
  for (uint16_t& p : rgb) p = ToRgb565(p, bits);
  std::string data, error;
  if (format == kSaveBmp24) data = EncodeBmp24(rgb.data(), h.w, h.h);
  else if (format == kSaveBmp1) data = EncodeBmp1(rgb.data(), h.w, h.h);
  else if (format == kSaveJpeg || format >= kSaveNativeFrom) {
    if (!platform::EncodeJpeg(rgb.data(), h.w, h.h, quality, data, error)) return 0;
  } else {
    // Any other format (negative, or 4 to 127) returns 0.
    return 0;
  }
  // Store 0 writes into the bundle, which must be open. Any other value writes to the device path.
  if (store == 0) {
    if (!c.bundle.open) return 0;
    return bundle::BundleWriteWhole(c.bundle, file, data, 0) > 0 ? 1 : 0;
  }
  return platform::WriteOutputFile(platform::DevicePath(file), data, error) ? 1 : 0;
}

int TransImage(AppContext& c, Value& a, int el, Value& dst, int de, int op, int amount, int w, int h,
               const Value* recolour) {
  // Element -1 means element 1.
  if (el == -1) el = 1;
  const Text* from = element(a, el);
  if (!from) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  ElementHeader fh;
  if (!picture(from, fh)) return 0;
  // The pixels are copied first because the destination may be the same element (de defaults to
  // el), and sizing may replace its storage.
  const std::vector<uint16_t> src(pixelsOf(*from), pixelsOf(*from) + (size_t)fh.w * fh.h);
  int ow = fh.w, oh = fh.h;
  // Quarter turns swap the output's width and height.
  if (op == kTransRight || op == kTransLeft) std::swap(ow, oh);
  // The amount is used only by brightness.
  amount = std::clamp(amount, -255, 255);
  if (op == kTransScale) {
    Image dims;
    dims.width = fh.w, dims.height = fh.h;
    fitSize(dims, w, h);
    if (!validSize(w, h)) return 0;
    ow = w, oh = h;
  }
  // A negative destination writes back into the source element.
  if (de < 0) de = el;
  Text* to = element(dst, de);
  if (!to) return script::RaiseError(c.interp, script::kErrIndexRange), 0;
  if (!SizeElement(c.interp, *to, ow, oh)) return 0;
  const int bits = target(c).bits;
  uint16_t* out = pixelsOf(*to);
  // The pixel is converted to RGB565, widened to 0..255, changed by fn, clamped, narrowed by
  // dropping low bits and returned to the target packing: green 63 becomes 255 and back 63.
  auto channels = [&](uint16_t p, auto fn) {
    uint16_t q = ToRgb565(p, bits);
    int r = (q >> 11) * 255 / 31, g = (q >> 5 & 63) * 255 / 63, b = (q & 31) * 255 / 31;
    fn(r, g, b);
    r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
    return FromRgb565((uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3), bits);
  };
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      int sx = x, sy = y;
      switch (op) {
      case kTransMirror: sx = fh.w - 1 - x; break;
      case kTransFlip: sy = fh.h - 1 - y; break;
      // Output (x, y) of a right turn takes source (y, h - 1 - x), and a left turn takes (w - 1 -
      // y, x).
      case kTransRight: sx = y, sy = fh.h - 1 - x; break;
      case kTransLeft: sx = fh.w - 1 - y, sy = x; break;
      // Nearest-neighbour scaling of the output grid onto the source.
      case kTransScale: sx = (int)((int64_t)x * fh.w / ow), sy = (int)((int64_t)y * fh.h / oh); break;
      default: break;
      }
      uint16_t p = src[(size_t)sy * fh.w + sx];
      switch (op) {
      // The weights 77, 150 and 29 sum to 256, so the shift by 8 keeps white at 255.
      case kTransGrey: p = channels(p, [](int& r, int& g, int& b) { r = g = b = (r * 77 + g * 150 + b * 29) >> 8; }); break;
      case kTransNegative: p = channels(p, [](int& r, int& g, int& b) { r = 255 - r, g = 255 - g, b = 255 - b; }); break;
      case kTransBrightness: p = channels(p, [&](int& r, int& g, int& b) { r += amount, g += amount, b += amount; }); break;
      case kTransRecolour:
        // Pairs of from and to values, compared with the pixel in the target packing. The first
        // match wins, and a trailing odd entry is ignored.
        if (recolour && recolour->type == script::kTypeIntArray && recolour->elems)
          for (size_t i = 0; i + 1 < recolour->elems->ints.size(); i += 2)
            if (p == (uint16_t)recolour->elems->ints[i]) {
              p = (uint16_t)recolour->elems->ints[i + 1];
              break;
            }
        break;
      default: break;
      }
      out[(size_t)y * ow + x] = p;
    }
  // The output keeps the source's position and has no previous position.
  WriteElementHeader(*to, {ow, oh, fh.x, fh.y, kNoPosition, kNoPosition});
  return 1;
}

} // namespace yorv::gfx
