// Word wrap of free text into runs.
#include "forms/text_flow.h"

#include <algorithm>
#include <string_view>

#include "forms/attr_values.h"
#include "forms/page.h"
#include "gfx/fonts.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// An inline sequence runs from kEmbedMark followed by '{' up to the next '}'. It is measured and
// placed as one unit.
constexpr char kInlineOpen = '{', kInlineClose = '}';

// End of the unit at i: an inline sequence, a whole UTF-8 character, or one byte.
size_t unitEnd(std::string_view s, size_t i) {
  if (s[i] == gfx::kEmbedMark && i + 1 < s.size() && s[i + 1] == kInlineOpen) {
    size_t close = s.find(kInlineClose, i + 2);
    return close == std::string_view::npos ? s.size() : close + 1;
  }
  size_t n = Utf8Trailing((unsigned char)s[i]);
  if (i + n >= s.size()) return i + 1;
  for (size_t k = 1; k <= n; ++k)
    if (((unsigned char)s[i + k] & 0xC0) != 0x80) return i + 1;
  return i + 1 + n;
}

// Each piece is decoded and then measured in the current style and font. FlushLine adds the unit
// widths together.
int64_t width(const AppContext& c, std::string_view piece) {
  const TextFormat& f = c.page.format;
  return gfx::TextWidth(c, gfx::DecodeText(c, piece, false), f.style, f.font);
}

// Empty pieces add no run. Each run grows the page extent by its width and the font's line height.
void addRun(AppContext& c, int32_t x, int32_t y, std::string_view text) {
  if (text.empty()) return;
  PageState& pg = c.page;
  const TextFormat& f = pg.format;
  pg.runs.push_back(TextRun{x, y, f.style, f.font, f.fg, f.bg, f.brdr, std::string(text)});
  GrowExtent(c, x + width(c, text), y, gfx::LineHeight(c, f.font));
}

} // namespace

int32_t ClampCoord(int64_t v) { return (int32_t)std::clamp<int64_t>(v, -kPageLimit, kPageLimit); }

void GrowExtent(AppContext& c, int64_t x, int64_t y, int64_t h) {
  PageState& pg = c.page;
  // The extent width reaches kExtentMargin beyond the run's right end.
  pg.extentW = std::max(pg.extentW, ClampCoord(x + kExtentMargin));
  pg.extentH = std::max(pg.extentH, ClampCoord(y + h));
}

int32_t WrapWidth(const AppContext& c) {
  if (c.page.format.wrapWidth > 0) return c.page.format.wrapWidth;
  int32_t w = c.display.width - (c.page.vScroll ? kScrollBarWidth : 0);
  return w > 0 ? w : kDefaultWrapWidth;
}

// Example with a wrap width of 100, x = 0 and 30-pixel characters in "ab cd": a, b and the blank
// fit (90), and the blank is recorded. 'c' would reach 120, so "ab" becomes a run and the blank is
// dropped. "cd" continues at the left margin one step lower, and pg.x ends at the left margin plus
// 60.
bool FlushLine(AppContext& c) {
  PageState& pg = c.page;
  std::string text = std::move(pg.line);
  pg.line.clear();
  std::string_view s = text;
  const int64_t limit = (int64_t)pg.x + WrapWidth(c);
  const int32_t step = gfx::LineHeight(c, pg.format.font) + pg.lineGap;
  int64_t x = pg.x, y = pg.y, w = 0;
  bool fresh = pg.x <= pg.format.leftMargin; // nothing stands before this line's first character
  size_t start = 0, blank = std::string_view::npos;
  for (size_t i = 0; i < s.size();) {
    size_t end = unitEnd(s, i);
    int64_t uw = width(c, s.substr(i, end - i));
    // The unit fits. A blank is remembered as the latest cut point.
    if (x + w + uw <= limit) {
      if (s[i] == ' ') blank = i;
      w += uw;
      i = end;
      continue;
    }
    size_t cut = i, next = i;
    // An overflowing blank is dropped itself. Otherwise the cut comes after the last blank that
    // fitted; with no blank, it comes before the overflowing unit.
    if (s[i] == ' ') cut = i, next = end;
    else if (blank != std::string_view::npos) cut = blank, next = blank + 1;
    // Nothing would go on this line, and it already starts at the left margin, so wrapping again
    // would loop forever. Runs already added stay, and the rest of the text is lost because
    // pg.line was emptied.
    if (next == start && fresh) return false;
    addRun(c, (int32_t)x, (int32_t)y, s.substr(start, cut - start));
    x = pg.format.leftMargin;
    // When the line did not start at the margin, an empty cut just moves the text to the next
    // line.
    y = ClampCoord(y + step);
    fresh = true;
    start = i = next;
    w = 0;
    blank = std::string_view::npos;
  }
  addRun(c, (int32_t)x, (int32_t)y, s.substr(start));
  pg.x = ClampCoord(x + w);
  pg.y = (int32_t)y;
  return true;
}

// The advance uses the line height gathered for the finished line, not the current font height,
// and then resets it for the new line.
void NewLine(AppContext& c) {
  PageState& pg = c.page;
  pg.y = ClampCoord((int64_t)pg.y + pg.lineHeight);
  pg.x = 0;
  pg.lineHeight = gfx::LineHeight(c, pg.format.font) + pg.lineGap;
}

} // namespace yorv::forms
