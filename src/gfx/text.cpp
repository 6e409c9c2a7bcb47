// Text drawing. Sections: one character (control codes, icons, one-bit and anti-aliased glyphs,
// the missing-glyph box), decoding strings, runs and lines, the text built-ins.
#include "gfx/text.h"

#include <algorithm>
#include <climits>

#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::gfx {

namespace {

// Alternating bits starting with bit 31, so a dotted last row lights the leftmost pixel and every
// second one after it.
constexpr uint32_t kDottedRow = 0xAAAAAAAA;
constexpr int kBuiltinRowBits = 16; // compiled-in rows are 16 bits wide
constexpr int kFileRowBits = 32;    // file glyphs are drawn from the first word of a row
constexpr int kFallbackBuiltinLast = 127; // a compiled-in fallback serves codes up to here
constexpr int kLevelText = 0;       // anti-aliased levels: full text colour ...
constexpr int kLevelBackground = 255; // ... and background untouched

// Positions are tracked in 64 bits so long runs cannot overflow; results are clamped only when
// handed back as int.
int saturate(int64_t v) { return (int)std::clamp<int64_t>(v, INT_MIN, INT_MAX); }

// Where one character may write: the surface and the horizontal clip [lo, hi).
struct Pen {
  const Surface* s = nullptr; // null: measure only
  int64_t lo = 0, hi = 0;
  uint16_t ink = 0;
  bool ok(int64_t x, int64_t y) const { return s && x >= lo && x < hi && Inside(*s, x, y); }
  void put(int64_t x, int64_t y) const {
    if (ok(x, y)) *PixelAt(*s, (int)x, (int)y) = ink;
  }
};

// The pen's horizontal clip is not applied here; charStep draws the icon only when it fits wholly
// inside [lo, hi). Icon pixels keep their own colours instead of the ink, and kIconTransparent
// ones are skipped.
void drawIcon(const Pen& pen, int64_t x, int64_t y, const Icon& icon) {
  for (int r = 0; r < icon.height; ++r)
    for (int col = 0; col < icon.width; ++col) {
      uint16_t v = icon.pixels[(size_t)r * icon.width + col];
      if (v != kIconTransparent && pen.s && Inside(*pen.s, x + col, y + r)) *PixelAt(*pen.s, (int)(x + col), (int)(y + r)) = v;
    }
}

// Each pass puts one pixel on each of the four sides of a kMissingBox square inset by
// kMissingBoxInset, so corners are written twice.
void drawBox(const Pen& pen, int64_t x, int64_t y) {
  int64_t x0 = x + kMissingBoxInset, y0 = y + kMissingBoxInset, last = kMissingBox - 1;
  for (int i = 0; i < kMissingBox; ++i) {
    pen.put(x0 + i, y0);
    pen.put(x0 + i, y0 + last);
    pen.put(x0, y0 + i);
    pen.put(x0 + last, y0 + i);
  }
}

// One-bit glyphs (compiled-in and YFNT): rows as 32-bit values, bit 31 leftmost.
void drawBits(const Pen& pen, int64_t x, int64_t y, const GlyphRef& g, int rows, int width, int drawW, int style) {
  // Only the first word of each row is read: for width 40, words is 2 and row r starts at
  // bits[2r], while drawW is capped at 32 by the caller.
  int words = (width + 31) / 32;
  for (int r = 0; r < rows; ++r) {
    uint32_t bits = 0;
    if (g.flat) {
      // Compiled-in rows hold 16 bits; shifting by 16 puts their leftmost bit at bit 31, and rows
      // past 16 are blank.
      bits = r < 16 ? (uint32_t)g.flat->rows[r] << 16 : 0;
    } else {
      size_t at = (size_t)r * (size_t)words;
      bits = at < g.glyph->bits.size() ? g.glyph->bits[at] : 0;
    }
    if (style & kTextInverse) bits = ~bits;
    // The decoration replaces the last row after any inversion, so it is never inverted; dotted
    // wins over underline.
    if (r == rows - 1) {
      if (style & kTextDotted)
        bits = kDottedRow;
      else if (style & kTextUnderline)
        bits = 0xFFFFFFFF;
    }
    for (int col = 0; col < drawW; ++col) {
      if (!(bits & (0x80000000u >> col))) continue;
      pen.put(x + col, y + r);
      // Bold repeats each lit pixel one column to the right; charStep narrows drawW by one so that
      // copy stays inside the clip.
      if (style & kTextBold) pen.put(x + col + 1, y + r);
    }
  }
}

// level is the background's weight out of 256, blended per RGB565 field; e.g. ink 0xF800 on black
// at level 64 gives red (64*0 + 192*31) >> 8 = 23. Black on white reads the grey table instead.
uint16_t level16(uint16_t ink, uint16_t bg, int level, const uint16_t* grey) {
  if (ink == 0 && bg == 0xFFFF) return grey[level];
  int inv = 256 - level;
  int r = (level * ((bg >> 11) & 31) + inv * ((ink >> 11) & 31)) >> 8;
  int g = (level * ((bg >> 5) & 63) + inv * ((ink >> 5) & 63)) >> 8;
  int b = (level * (bg & 31) + inv * (ink & 31)) >> 8;
  return (uint16_t)((r << 11) | (g << 5) | b);
}

// l5 is the background's weight out of 32, e.g. ink 31, background 0, l5 16: 31 + (-31*16)/32 = 31
// - 15 = 16; the top bit stays set.
uint16_t level15(uint16_t ink, uint16_t bg, int l5) {
  auto field = [&](int shift) {
    int t = (ink >> shift) & 31, b = (bg >> shift) & 31;
    return (t + (b - t) * l5 / 32) & 31;
  };
  return (uint16_t)(0x8000 | (field(10) << 10) | (field(5) << 5) | field(0));
}

// Anti-aliased glyphs (YFNS): the run-length levels walked across width x rows.
void drawSmooth(const Pen& pen, int64_t x, int64_t y, const Glyph& g, int rows, int drawW, int style,
                const uint16_t* grey) {
  // runs holds (length, level) pairs walked row by row across g.width; a length of 0 stands for
  // 256, and an unpaired last byte is ignored.
  int64_t total = (int64_t)g.width * rows, pos = 0;
  bool inverse = style & kTextInverse;
  for (size_t i = 0; i + 1 < g.runs.size() && pos < total; i += 2) {
    int len = g.runs[i] ? g.runs[i] : 256, level = g.runs[i + 1];
    for (int k = 0; k < len && pos < total; ++k, ++pos) {
      int64_t col = pos % g.width, row = pos / g.width;
      // Clipped columns still advance pos, which keeps later runs on the right rows.
      if (col >= drawW || !pen.ok(x + col, y + row)) continue;
      uint16_t* p = PixelAt(*pen.s, (int)(x + col), (int)(y + row));
      // Inverse paints only fully-background pixels with ink and leaves every other level
      // untouched.
      if (inverse) {
        if (level == kLevelBackground) *p = pen.ink;
        continue;
      }
      if (pen.s->bits == 15) {
        // Levels 0..7 give pure ink, and 248..255 (l5 31) leave the background.
        int l5 = level / 8;
        if (l5 == 0) *p = pen.ink;
        else if (l5 < 31) *p = level15(pen.ink, *p, l5);
      } else if (level == kLevelText) {
        *p = pen.ink;
      } else if (level != kLevelBackground) {
        *p = level16(pen.ink, *p, level, grey);
      }
    }
  }
  if (inverse) // the rest of each row up to the advance
    for (int r = 0; r < rows; ++r)
      for (int col = g.width; col < g.width + g.right; ++col) pen.put(x + col, y + r);
}

// Draws (pen.s set) or measures one character; returns the next x.
int64_t charStep(const AppContext& c, const Pen& pen, int64_t x, int64_t y, int code, int style, int slot) {
  const FontState& fs = c.fonts;
  if (slot < 0 || slot >= kFontSlots) slot = 0;
  const FontSlot& f = fs.slots[(size_t)slot];
  int bits = pen.s ? pen.s->bits : c.display.bitsPerPixel;

  if (!f.ownControlGlyphs && code >= 0 && code < 32) {
    if (code == 11) return x + fs.advance0;
    // With a null pen the icon is chosen for the display depth.
    const Icon* icon = IconFor(c, slot, code, bits);
    if (!icon) return x + fs.advance9; // 0, 1, 10, 12, 13
    if (x >= pen.lo && x + icon->width <= pen.hi) drawIcon(pen, x, y, *icon);
    return x + icon->width;
  }

  const FontSlot* gs = &f;
  // gs records the slot the glyph came from, so rows and kind follow it while the vertical offset
  // and extra advance stay those of the requested slot.
  GlyphRef g = FindGlyph(f, code);
  if (!g) {
    const FontSlot& fb = fs.slots[(size_t)fs.fallback];
    // A compiled-in fallback font is not consulted for codes above 127.
    if (!(fb.kind == kFontBuiltin && code > kFallbackBuiltinLast)) {
      g = FindGlyph(fb, code);
      gs = &fb;
    }
  }
  if (!g) {
    drawBox(pen, x, y);
    return x + fs.advance9 + f.extraAdvance;
  }

  int bold = (style & kTextBold) ? 1 : 0;
  // Compiled-in glyphs have no side bearings.
  int left = g.glyph ? g.glyph->left : 0, right = g.glyph ? g.glyph->right : 0;
  int width = g.flat ? (int)g.flat->advance : g.glyph->width;
  int rows = gs->rows;
  int64_t x0 = x;
  y += f.verticalOffset;
  if (left > 0 && (style & kTextInverse))
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < left; ++col) pen.put(x + col, y + r);
  x += left;
  // A glyph whose rows would reach above 0 or below clipH is skipped whole, yet its advance is
  // still returned.
  if (pen.s && x < pen.s->clipW && y >= 0 && y + rows <= pen.s->clipH) {
    // E.g. x 95, hi 100, width 8, bold: drawW = min(8, 100 - 95 - 1) = 4.
    int64_t drawW = std::min<int64_t>(width, pen.hi - x - bold);
    if (gs->kind == kFontSmooth) {
      drawSmooth(pen, x, y, *g.glyph, rows, (int)std::max<int64_t>(drawW, 0), style, c.display.greyLevels);
      // Smooth glyphs get the underline one row below the glyph, across the full advance from x0;
      // one-bit glyphs replace their last row instead.
      if ((style & kTextUnderline) && !(style & kTextDotted))
        for (int64_t col = x0; col < x + width + right; ++col) pen.put(col, y + rows);
    } else {
      drawW = std::min<int64_t>(drawW, g.flat ? kBuiltinRowBits : kFileRowBits);
      drawBits(pen, x, y, g, rows, width, (int)std::max<int64_t>(drawW, 0), style);
    }
  }
  return x + width + right + f.extraAdvance + bold;
}

// The clip is narrowed to [0, clipW); when lo ends up at or past hi, nothing is written.
Pen penFor(const Surface& s, int64_t lo, int64_t hi, uint16_t ink) {
  Pen pen;
  pen.s = &s;
  pen.lo = std::max<int64_t>(lo, 0);
  pen.hi = std::min<int64_t>(hi, s.clipW);
  pen.ink = ink;
  return pen;
}

// A character with the byte offset it came from.
struct Decoded {
  std::vector<uint16_t> codes;
  // Byte offset in the source text of each entry in codes, so TextOutClipBuiltin can hand back the
  // undrawn rest.
  std::vector<size_t> offsets;
};

// One UTF-8 sequence at text[i]; the code and its length, or 0 when the bytes are not UTF-8.
int utf8At(std::string_view text, size_t i, uint32_t& code) {
  auto b = [&](size_t k) { return (uint8_t)text[i + k]; };
  uint8_t lead = b(0);
  int len = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (lead >= 0xF8 || len == 0 || i + len > text.size()) return 0;
  code = lead & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    code = code << 6 | (b(k) & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kMin[len] ? len : 0;
}

Decoded decode(const AppContext& c, std::string_view text, bool mnemonic) {
  Decoded d;
  for (size_t i = 0; i < text.size() && d.codes.size() < kMaxTextChars;) {
    size_t at = i;
    uint32_t code = (uint8_t)text[i];
    int len = 1;
    // A byte that does not start valid UTF-8 becomes its own code with length 1.
    if (code >= 0x80 && c.fonts.decodeUtf8) {
      uint32_t u;
      if (int n = utf8At(text, i, u)) {
        code = u > (uint32_t)kMaxCode ? 0xFFFD : u;
        len = n;
      }
    }
    i += (size_t)len;
    // A mark followed by '{' swallows everything through the next '}', or the rest of the text
    // when none follows, producing no codes.
    if (code == (uint32_t)kEmbedMark && i < text.size() && text[i] == '{') {
      size_t close = text.find('}', i);
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    // In mnemonic text a lone '&' is dropped and "&&" yields one '&'.
    if (mnemonic && code == '&') {
      if (i < text.size() && text[i] == '&') ++i;
      else continue;
    }
    d.codes.push_back((uint16_t)code);
    d.offsets.push_back(at);
  }
  return d;
}

// Font 0 means the currently selected slot.
int slotFor(const AppContext& c, int font) { return font == 0 ? c.fonts.selected : font; }

// Only the first character needing shaping calls EnsureShaping, and never after an attempt was
// made or shaping was disabled.
void noteShaping(AppContext& c, const std::vector<uint16_t>& text) {
  if (c.fonts.shaping.tried || c.fonts.shaping.disabled) return;
  for (uint16_t ch : text)
    if (NeedsShaping(ch)) {
      EnsureShaping(c);
      return;
    }
}

// Page to surface coordinates, wrapping like 32-bit arithmetic.
int64_t toSurface(int v, int origin) { return (int)((unsigned)v - (unsigned)origin); }

} // namespace

// x, y and the clips are surface coordinates; the result is the next x.
int DrawChar(AppContext& c, int x, int y, int code, int style, int slot, int leftClip, int rightClip) {
  Surface s = DrawTarget(c);
  return saturate(charStep(c, penFor(s, leftClip, rightClip, c.fonts.textColour), x, y, code, style, slot));
}

std::vector<uint16_t> DecodeText(const AppContext& c, std::string_view text, bool mnemonic) {
  return decode(c, text, mnemonic).codes;
}

int TextWidth(const AppContext& c, const std::vector<uint16_t>& text, int style, int slot) {
  Pen measure;
  int64_t x = 0;
  for (uint16_t ch : text) x = charStep(c, measure, x, 0, ch, style, slot);
  return saturate(x);
}

int DrawText(AppContext& c, int x, int y, const std::vector<uint16_t>& text, int style, int slot, int leftClip,
             int rightClip) {
  noteShaping(c, text);
  return DrawTextOn(c, DrawTarget(c), x, y, text, style, slot, c.fonts.textColour, leftClip, rightClip);
}

int DrawTextOn(const AppContext& c, const Surface& s, int x, int y, const std::vector<uint16_t>& text, int style,
               int slot, uint16_t ink, int leftClip, int rightClip) {
  Pen pen = penFor(s, leftClip, rightClip, ink);
  int64_t at = x;
  for (uint16_t ch : text) at = charStep(c, pen, at, y, ch, style, slot);
  return saturate(at);
}

// Returns [start, end) index pairs; '\n' ends a line and belongs to none, and width ≤ 0 splits
// only at newlines.
std::vector<std::pair<size_t, size_t>> BreakLines(const AppContext& c, const std::vector<uint16_t>& text, int style,
                                                  int slot, int width) {
  std::vector<std::pair<size_t, size_t>> lines;
  Pen measure;
  size_t start = 0, space = SIZE_MAX;
  int64_t x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.push_back({start, i});
      start = i + 1;
      space = SIZE_MAX;
      x = 0;
      continue;
    }
    int64_t next = charStep(c, measure, x, 0, text[i], style, slot);
    // i > start keeps at least one character per line, so a character wider than width still gets
    // a line; e.g. width 30, 10-pixel chars, "ab cd": 'c' reaches 40, giving "ab", then "cd".
    if (width > 0 && next > width && i > start) {
      if (space != SIZE_MAX) { // break at the last space; the space itself is dropped
        lines.push_back({start, space});
        start = space + 1;
      } else {
        lines.push_back({start, i});
        start = i;
      }
      space = SIZE_MAX;
      x = 0;
      // The new line's x is remeasured from start through i, since character i, and any word after
      // the space, now begin it.
      for (size_t k = start; k <= i; ++k) x = charStep(c, measure, x, 0, text[k], style, slot);
    } else {
      x = next;
    }
    if (text[i] == ' ' && i >= start) space = i;
  }
  // Empty text still yields one empty line; a trailing '\n' adds none.
  if (start < text.size() || lines.empty()) lines.push_back({start, text.size()});
  return lines;
}

// Selects the font and colour only for this call and restores both at the end; x and y are page
// coordinates.
int TextOutBuiltin(AppContext& c, int x, int y, std::string_view text, int style, int colour, int font, int width,
                   int height, int align, int flags, int lineSpacing) {
  FontState& fs = c.fonts;
  int prevFont = fs.selected;
  uint16_t prevColour = fs.textColour;
  SelectFont(c, slotFor(c, font));
  fs.textColour = (uint16_t)colour;
  int slot = fs.selected;
  std::vector<uint16_t> codes = DecodeText(c, text, flags & kLayoutMnemonic);
  int64_t sx = toSurface(x, c.draw.scrollX), sy = toSurface(y, c.draw.scrollY);
  int64_t end = sx;
  if (width <= 0) {
    end = DrawText(c, (int)sx, (int)sy, codes, style, slot, 0, INT_MAX);
  } else {
    auto lines = (flags & kLayoutNoWrap) ? BreakLines(c, codes, style, slot, 0) : BreakLines(c, codes, style, slot, width);
    // With no wrap only the first newline-separated line is drawn.
    if (flags & kLayoutNoWrap) lines.resize(1);
    int64_t step = (int64_t)LineHeight(c, slot) + lineSpacing;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lines stop once the next would reach past height, e.g. step 12, height 30: two lines,
      // since a third would end at 36.
      if (height > 0 && (int64_t)(i + 1) * step > height) break;
      std::vector<uint16_t> line(codes.begin() + (long)lines[i].first, codes.begin() + (long)lines[i].second);
      int64_t lx = sx, lw = TextWidth(c, line, style, slot);
      if (align == kAlignCentre) lx = sx + (width - lw) / 2;
      if (align == kAlignRight) lx = sx + width - lw;
      end = DrawText(c, saturate(lx), saturate(sy + (int64_t)i * step), line, style, slot, saturate(sx),
                     saturate(sx + width));
    }
  }
  SelectFont(c, prevFont);
  fs.textColour = prevColour;
  // The last line's end x goes back to page coordinates; with no line drawn it is the start x.
  return saturate(end + c.draw.scrollX);
}

// Draws characters while each one's full advance ends at or before the right clip, puts the
// undrawn bytes of text into rest and returns how many were drawn; the font and colour chosen here
// stay selected afterwards.
int TextOutClipBuiltin(AppContext& c, int x, int y, std::string_view text, int style, int colour, int font,
                       int leftClip, int rightClip, std::string& rest) {
  FontState& fs = c.fonts;
  SelectFont(c, slotFor(c, font));
  fs.textColour = (uint16_t)colour;
  int slot = fs.selected;
  Decoded d = decode(c, text, false);
  noteShaping(c, d.codes);
  Surface s = DrawTarget(c);
  int64_t lo = toSurface(leftClip, c.draw.scrollX);
  // A right clip of -1 means the surface clip width.
  int64_t hi = rightClip == -1 ? (int64_t)s.clipW : toSurface(rightClip, c.draw.scrollX);
  Pen pen = penFor(s, lo, hi, c.fonts.textColour), measure;
  int64_t at = toSurface(x, c.draw.scrollX), sy = toSurface(y, c.draw.scrollY);
  size_t i = 0;
  for (; i < d.codes.size(); ++i) {
    // The character is measured first with a null pen, so one that would cross the clip is never
    // partly drawn.
    if (charStep(c, measure, at, sy, d.codes[i], style, slot) > hi) break;
    at = charStep(c, pen, at, sy, d.codes[i], style, slot);
  }
  rest = i < d.codes.size() ? std::string(text.substr(d.offsets[i])) : std::string();
  return (int)i;
}

int GetTextWidthBuiltin(AppContext& c, std::string_view text, int font, int style) {
  int slot = slotFor(c, font);
  // An out-of-range slot or one without glyphs is measured with kDefaultFontSlot.
  if (slot < 0 || slot >= kFontSlots || !SlotHasGlyphs(c.fonts.slots[(size_t)slot])) slot = kDefaultFontSlot;
  return TextWidth(c, DecodeText(c, text, false), style, slot);
}

int GetTextHeightBuiltin(AppContext& c, std::string_view text, int font, int width, int lineSpacing, int flags) {
  int slot = slotFor(c, font);
  if (slot < 0 || slot >= kFontSlots || !SlotHasGlyphs(c.fonts.slots[(size_t)slot])) slot = kDefaultFontSlot;
  std::vector<uint16_t> codes = DecodeText(c, text, flags & kLayoutMnemonic);
  // Empty text has height 0 rather than the one empty line BreakLines would report.
  if (codes.empty()) return 0;
  // Lines are broken with style 0, so bold's extra width is not counted; e.g. 3 lines at line
  // height 12 with spacing 2 give 42.
  size_t lines = BreakLines(c, codes, 0, slot, (flags & kLayoutNoWrap) ? 0 : width).size();
  return saturate((int64_t)lines * ((int64_t)LineHeight(c, slot) + lineSpacing));
}

} // namespace yorv::gfx
