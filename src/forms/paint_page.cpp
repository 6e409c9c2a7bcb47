// The text browser painter's steps: the page background, one control by the paint function of
// its class (table below), the free text runs over the controls in their format, the scroll bars
// when the page is taller or wider than the client area, and the tag-error screen of a page that
// failed to parse. The order they run in, with the paint events around them: paint_order.cpp.
// The control families: paint.h.
#include <algorithm>
#include <vector>

#include "forms/events.h"
#include "forms/image_control.h"
#include "forms/paint.h"
#include "forms/page.h"
#include "forms/scroll_bars.h"
#include "forms/scroll_view.h"
#include "forms/style_table.h"
#include "forms/tag_error.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// How the page places a class's box.
enum PlaceRule : int {
  kBoxed,       // the object's X, Y, W, H; not painted when wholly outside the client area
  kSpansClient, // across the client width at the object's Y (TITLE)
  kUnbounded,   // draws outside its box (POLY's points): always painted, the primitives clip
};

struct PaintRow {
  Kind kind;
  PaintFn paint; // null: the class draws nothing
  PlaceRule rule = kBoxed;
};

constexpr PaintRow kPainters[] = {
    {kKindCheck, PaintCheck},          {kKindText, PaintTextField},      {kKindList, PaintListBox},
    {kKindRadio, PaintRadio},          {kKindLink, PaintLink},           {kKindButton, PaintButton},
    {kKindSubmit, PaintButton},        {kKindEgrid, PaintGrid},          {kKindYdo, PaintPlain},
    {kKindSlider, PaintSlider},        {kKindSpin, PaintSpin},           {kKindTree, PaintTree},
    {kKindFrame, PaintFrame},          {kKindCombo, PaintListBox},         {kKindFullList, PaintFullList},
    {kKindImage, PaintImage},          {kKindHidden, nullptr},           {kKindYbasic, nullptr},
    {kKindLabel, PaintLabel},          {kKindHr, PaintRule},             {kKindPoly, PaintPoly, kUnbounded},
    {kKindPassword, PaintTextField},   {kKindDate, PaintTextField},      {kKindLut, PaintPlain},
    {kKindSignature, PaintSignature},  {kKindReadOnly, PaintTextField},  {kKindMultiline, PaintMultiline},
    {kKindGrid, PaintPlain},           {kKindPopup, PaintTextField},     {kKindCancel, PaintButton},
    {kKindCalc, PaintTextField},       {kKindFormat, nullptr},           {kKindTitle, PaintTitle, kSpansClient},
    {kKindChart, PaintPlain},          {kKindScrollView, PaintScrollView},
};

constexpr bool inKindOrder() {
  for (size_t i = 0; i < std::size(kPainters); ++i)
    if (kPainters[i].kind != (Kind)(i + 1)) return false;
  return true;
}
static_assert(std::size(kPainters) == kKinds - 1 && inKindOrder(), "one row per kind, in kind order");

constexpr int kPlaceLimit = 1 << 28; // places are kept within +-this so sums inside a painter cannot overflow
constexpr int kArrowRows = 4;        // scroll-bar arrows: a triangle this many rows high

// Greys (0..255) of the page background and the scroll bar.
constexpr int kBackgroundGrey = 255;
constexpr int kTrackGrey = 238, kButtonGrey = 212, kThumbGrey = 192, kEdgeGrey = 128;

uint16_t grey(const gfx::Surface& s, int v) { return gfx::PackRgb(gfx::Packing(s.bits), v, v, v); }

int clampPlace(int64_t v) { return (int)std::clamp<int64_t>(v, -kPlaceLimit, kPlaceLimit); }

// The page's free-text colour (also the title bar's foreground).
uint16_t textColour(const AppContext& c) { return (uint16_t)c.styles.table[(size_t)kStyleTitleForeground]; }

Place placeOf(const AppContext& c, const gfx::Surface& s, const FormObject& o, PlaceRule rule, int index) {
  const PageState& pg = c.page;
  const int64_t ox = o.Scrollable ? c.draw.scrollX : 0, oy = o.Scrollable ? c.draw.scrollY : 0;
  Place p;
  p.x = clampPlace((int64_t)o.X - ox);
  p.y = clampPlace((int64_t)o.Y - oy);
  p.w = std::clamp(o.W, 0, kPlaceLimit);
  p.h = std::clamp(o.H, 0, kPlaceLimit);
  if (rule == kSpansClient) p.x = 0, p.w = s.clipW;
  p.focused = index == pg.focus;
  p.pressed = index == pg.pressed;
  return p;
}

bool inClient(const gfx::Surface& s, const Place& p) {
  return p.x < s.clipW && p.y < s.clipH && p.x + p.w > 0 && p.y + p.h > 0;
}

// Free text: each run in its font and style, over its background and inside its border when
// the text format gave them.
void paintRuns(const Canvas& cv) {
  const AppContext& c = cv.c;
  const uint16_t pageInk = textColour(c);
  for (const TextRun& r : c.page.runs) {
    const int x = clampPlace((int64_t)r.x - c.draw.scrollX), y = clampPlace((int64_t)r.y - c.draw.scrollY);
    const int lh = gfx::LineHeight(c, r.font);
    if (y >= cv.s.clipH || y + lh <= 0 || x >= cv.s.clipW) continue;
    std::vector<uint16_t> codes = gfx::DecodeText(c, r.text, false);
    if (HasColour(r.bg) || HasColour(r.brdr)) {
      const int w = gfx::TextWidth(c, codes, r.style, r.font);
      if (HasColour(r.bg)) gfx::Fill(cv.s, x, y, w, lh, (uint16_t)r.bg, 0);
      if (HasColour(r.brdr)) gfx::Rect(cv.s, x - 1, y - 1, w + 1, lh + 1, 1, 0, (uint16_t)r.brdr, 0);
    }
    gfx::DrawTextOn(c, cv.s, x, y, codes, r.style, r.font, HasColour(r.fg) ? (uint16_t)r.fg : pageInk, 0, cv.s.clipW);
  }
}

// The URL, "Tag Error Near " and the excerpt wrapped in a box, in the free-text colour.
void paintErrorScreen(const Canvas& cv) {
  const AppContext& c = cv.c;
  const uint16_t ink = textColour(c);
  for (const ErrorScreenText& t : TagErrorScreen(c)) {
    const int x = clampPlace((int64_t)t.x - c.draw.scrollX), y = clampPlace((int64_t)t.y - c.draw.scrollY);
    std::vector<uint16_t> codes = gfx::DecodeText(c, t.text, false);
    if (t.boxWidth <= 0) {
      gfx::DrawTextOn(c, cv.s, x, y, codes, 0, t.font, ink, 0, cv.s.clipW);
      continue;
    }
    const int inner = t.boxWidth - 2 * kTextInset, lh = gfx::LineHeight(c, t.font);
    auto lines = gfx::BreakLines(c, codes, 0, t.font, inner);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::vector<uint16_t> line(codes.begin() + (long)lines[i].first, codes.begin() + (long)lines[i].second);
      gfx::DrawTextOn(c, cv.s, x + kTextInset, y + kTextInset + (int)i * lh, line, 0, t.font, ink, x + kTextInset,
                      x + kTextInset + inner);
    }
    gfx::Rect(cv.s, x, y, t.boxWidth - 1, (int)lines.size() * lh + 2 * kTextInset - 1, 1, 0, ink, 0);
  }
}

// An arrow button of a scroll bar: a grey square with a triangle pointing along the bar, back
// (up, left) or on (down, right).
void paintArrow(const gfx::Surface& s, int x, int y, bool vertical, bool back) {
  const int side = kScrollBarWidth, mid = side / 2, start = (side - kArrowRows) / 2;
  gfx::Rect(s, x, y, side - 1, side - 1, 1, 1, grey(s, kEdgeGrey), grey(s, kButtonGrey));
  for (int i = 0; i < kArrowRows; ++i) {
    const int half = back ? i : kArrowRows - 1 - i;
    if (vertical) gfx::HLine(s, x + mid - half, y + start + i, x + mid + half, 1, grey(s, 0));
    else gfx::VLine(s, x + start + i, y + mid - half, y + mid + half, 1, grey(s, 0));
  }
}

} // namespace

void PaintScrollBarOf(const gfx::Surface& s, const ScrollBar& b) {
  if (!b.shown) return;
  // (x, y) of a point `along` the bar
  auto px = [&](int along) { return b.vertical ? b.at : b.start + along; };
  auto py = [&](int along) { return b.vertical ? b.start + along : b.at; };
  const int w = b.vertical ? kScrollBarWidth : b.length, h = b.vertical ? b.length : kScrollBarWidth;
  gfx::Fill(s, px(0), py(0), w, h, grey(s, kTrackGrey), 0);
  paintArrow(s, px(0), py(0), b.vertical, true);
  paintArrow(s, px(b.length - kScrollBarWidth), py(b.length - kScrollBarWidth), b.vertical, false);
  if (b.thumbLen <= 0) return;
  const int tw = b.vertical ? kScrollBarWidth : b.thumbLen, th = b.vertical ? b.thumbLen : kScrollBarWidth;
  gfx::Rect(s, px(b.thumbStart), py(b.thumbStart), tw - 1, th - 1, 1, 1, grey(s, kEdgeGrey), grey(s, kThumbGrey));
}

namespace {

void paintScrollBar(const Canvas& cv) {
  PaintScrollBarOf(cv.s, VerticalBar(cv.c, cv.s.clipW, cv.s.clipH));
  PaintScrollBarOf(cv.s, HorizontalBar(cv.c, cv.s.clipW, cv.s.clipH));
}

} // namespace

void PaintBackground(const Canvas& cv) { gfx::Fill(cv.s, 0, 0, cv.s.clipW, cv.s.clipH, grey(cv.s, kBackgroundGrey), 0); }

bool ObjectShows(const Canvas& cv, int index) {
  const PageState& pg = cv.c.page;
  if (index < 0 || index >= (int)pg.objects.size()) return false;
  const FormObject& o = *pg.objects[(size_t)index];
  if (o.Hidden || o.kind < 1 || o.kind >= kKinds) return false;
  const PaintRow& row = kPainters[(size_t)o.kind - 1];
  if (!row.paint) return false;
  return row.rule == kUnbounded || inClient(cv.s, placeOf(cv.c, cv.s, o, row.rule, index));
}

void PaintObjectAt(const Canvas& cv, int index) {
  if (!ObjectShows(cv, index)) return;
  const FormObject& o = *cv.c.page.objects[(size_t)index];
  const PaintRow& row = kPainters[(size_t)o.kind - 1];
  row.paint(cv, o, placeOf(cv.c, cv.s, o, row.rule, index));
}

void PaintRuns(const Canvas& cv) { paintRuns(cv); }
void PaintScrollBar(const Canvas& cv) { paintScrollBar(cv); }
void PaintErrorScreen(const Canvas& cv) { paintErrorScreen(cv); }

} // namespace yorv::forms
