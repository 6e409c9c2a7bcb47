// The message box: layout from its texts and fonts, painting over the page surface, its keys and
// pen, and the show / close pair around the host's nested loop. The box keeps the pixels it
// covers and puts them back when it closes, so a script's own drawing survives it; when the page
// was painted meanwhile, the page is painted again instead.
#include "forms/message_box.h"

#include <algorithm>
#include <cassert>

#include "forms/events.h"
#include "forms/style_table.h"
#include "gfx/fonts.h"
#include "gfx/gradient.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"
#include "host/window.h"
#include "platform/display.h"

namespace yorv::forms {

namespace {

constexpr const char* kErrorBoxTitle = "Message";
constexpr int kButtonPad = 3;        // pixels above and below a caption inside its button
constexpr int kFocusGap = 2;         // the focus frame lies this far outside the button
constexpr int kLightEdge = 255, kDarkEdge = 64, kButtonDarkEdge = 128; // greys of the bevels
constexpr int64_t kLayoutLimit = 1 << 24; // sizes are kept below this so sums cannot overflow

int clampSize(int64_t v) { return (int)std::clamp<int64_t>(v, 0, kLayoutLimit); }

// A font argument of 0 takes the style entry.
int resolveFont(AppContext& c, int given, int entry, int fallbackEntry = 0) {
  return given ? given : BoxFont(c, entry, fallbackEntry);
}

int textWidth(const AppContext& c, std::string_view text, int slot, bool mnemonic) {
  return gfx::TextWidth(c, gfx::DecodeText(c, text, mnemonic), 0, slot);
}

// The page surface, unclipped: the box is centred on the screen, not on the page's clip.
gfx::Surface screen(AppContext& c) {
  gfx::Surface s = gfx::PageSurface(c);
  s.clipW = s.width;
  s.clipH = s.height;
  return s;
}

uint16_t grey(const gfx::Surface& s, int v) { return gfx::PackRgb(gfx::Packing(s.bits), v, v, v); }

void bevel(const gfx::Surface& s, const BoxRect& r, uint16_t light, uint16_t dark) {
  const int x1 = r.x + r.w - 1, y1 = r.y + r.h - 1;
  gfx::HLine(s, r.x, r.y, x1, 1, light);
  gfx::VLine(s, r.x, r.y, y1, 1, light);
  gfx::HLine(s, r.x, y1, x1, 1, dark);
  gfx::VLine(s, x1, r.y, y1, 1, dark);
}

// One line of text centred in [lo, hi) when narrower, else from lo; clipped to the span.
void centredLine(const AppContext& c, const gfx::Surface& s, int lo, int hi, int y, std::string_view text, int slot,
                 uint16_t ink, bool mnemonic) {
  const std::vector<uint16_t> codes = gfx::DecodeText(c, text, mnemonic);
  const int w = gfx::TextWidth(c, codes, 0, slot);
  const int x = w < hi - lo ? lo + (hi - lo - w) / 2 : lo;
  gfx::DrawTextOn(c, s, x, y, codes, 0, slot, ink, lo, hi);
}

// The rectangle of r that lies on the surface.
BoxRect onSurface(const gfx::Surface& s, const BoxRect& r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, s.width), y1 = std::min(r.y + r.h, s.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels the box is about to cover.
void keepUnder(AppContext& c, const BoxRect& frame) {
  MessageBoxState& b = c.box;
  b.under.clear();
  b.underRect = {};
  const gfx::Surface s = screen(c);
  if (!s.pixels) return;
  const BoxRect r = onSurface(s, frame);
  if (r.w == 0) return;
  b.under.resize((size_t)r.w * (size_t)r.h);
  for (int y = 0; y < r.h; ++y)
    std::copy_n(gfx::PixelAt(s, r.x, r.y + y), r.w, b.under.begin() + (ptrdiff_t)y * r.w);
  b.underRect = r;
}

// Puts the kept pixels back; false when they no longer fit the surface (it was made anew).
bool putBackUnder(AppContext& c) {
  MessageBoxState& b = c.box;
  const gfx::Surface s = screen(c);
  const BoxRect& r = b.underRect;
  if (!s.pixels || r.w == 0 || r.x + r.w > s.width || r.y + r.h > s.height ||
      b.under.size() != (size_t)r.w * (size_t)r.h)
    return false;
  for (int y = 0; y < r.h; ++y)
    std::copy_n(b.under.begin() + (ptrdiff_t)y * r.w, r.w, gfx::PixelAt(s, r.x, r.y + y));
  return true;
}

void showBox(AppContext& c) {
  PaintMessageBox(c);
  gfx::PresentSurface(c);
}

} // namespace

int BoxFont(AppContext& c, int entry, int fallbackEntry) {
  int slot = StyleValue(c, entry);
  if (!slot && fallbackEntry) slot = StyleValue(c, fallbackEntry);
  if (slot) return slot;
  return c.fonts.defaultSlot >= 0 ? c.fonts.defaultSlot : gfx::kDefaultFontSlot;
}

uint16_t BoxColour(const AppContext& c, int entry) { return (uint16_t)c.styles.table[(size_t)entry]; }

void PaintBoxTitle(const AppContext& c, const gfx::Surface& s, const BoxRect& bar, std::string_view title, int font) {
  const uint16_t back = BoxColour(c, kStyleBoxTitleBackground);
  const int dir = c.styles.table[(size_t)kStyleBoxTitleGradientDir];
  if (dir >= gfx::kGradientDown && dir <= gfx::kGradientLeft) {
    gfx::GradientFill(s, bar.x, bar.y, bar.w, bar.h, back, BoxColour(c, kStyleBoxTitleGradient), dir, 0);
  } else {
    gfx::Fill(s, bar.x, bar.y, bar.w, bar.h, back, 0);
    bevel(s, bar, grey(s, kLightEdge), grey(s, kDarkEdge));
  }
  const int y = bar.y + (bar.h - gfx::LineHeight(c, font)) / 2;
  const std::vector<uint16_t> codes = gfx::DecodeText(c, title, false);
  const int lo = bar.x + kBoxMargin, hi = bar.x + bar.w - kBoxMargin;
  gfx::DrawTextOn(c, s, lo, y, codes, 0, font, BoxColour(c, kStyleBoxTitleForeground), lo, hi);
}

void PaintBoxButton(const AppContext& c, const gfx::Surface& s, const BoxRect& r, std::string_view caption, int font,
                    bool focused) {
  gfx::Fill(s, r.x, r.y, r.w, r.h, BoxColour(c, kStyleBoxButtonBackground), 0);
  bevel(s, r, grey(s, kLightEdge), grey(s, kButtonDarkEdge));
  const int y = r.y + (r.h - gfx::LineHeight(c, font)) / 2;
  centredLine(c, s, r.x + 1, r.x + r.w - 1, y, caption, font, BoxColour(c, kStyleBoxButtonText), true);
  if (focused)
    gfx::Rect(s, r.x - kFocusGap, r.y - kFocusGap, r.w + 2 * kFocusGap - 1, r.h + 2 * kFocusGap - 1, 1, 0,
              BoxColour(c, kStyleBoxFocusFrame), 0);
}

BoxLayout LayoutMessageBox(const AppContext& c, const MessageBoxState& st, int width, int height) {
  BoxLayout l;
  l.lineHeight = gfx::LineHeight(c, st.textFont);
  int64_t widest = 0;
  for (size_t at = 0;;) {
    size_t end = st.text.find('\n', at);
    std::string_view line = std::string_view(st.text).substr(at, end == std::string::npos ? std::string::npos : end - at);
    l.lines.push_back(line);
    widest = std::max<int64_t>(widest, textWidth(c, line, st.textFont, false));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  const int bh = gfx::LineHeight(c, st.buttonFont);
  const bool two = st.buttons != BoxButtons::kOk;
  const int yesW = textWidth(c, two ? st.yesCaption : st.okCaption, st.buttonFont, true) + 2 * bh;
  const int noW = two ? textWidth(c, st.noCaption, st.buttonFont, true) + 2 * bh : 0;
  const int64_t row = two ? (int64_t)yesW + noW + 2 * bh : yesW;

  const int inner = clampSize(std::max<int64_t>({widest, row, kBoxMinTextWidth}));
  const int titleH = gfx::LineHeight(c, st.titleFont) * 3 / 2;
  const int textH = clampSize((int64_t)l.lines.size() * l.lineHeight);
  const int buttonH = bh + 2 * kButtonPad;
  l.frame.w = inner + 3 * kBoxMargin;
  l.frame.h = clampSize((int64_t)titleH + textH + buttonH + 3 * kBoxMargin);
  l.frame.x = std::max(0, (width - l.frame.w) / 2);
  l.frame.y = std::max(0, (height - l.frame.h) / 2);
  l.titleBar = {l.frame.x, l.frame.y, l.frame.w, titleH};
  l.textTop = l.frame.y + titleH + kBoxMargin;

  const int buttonY = l.frame.y + l.frame.h - kBoxMargin - buttonH;
  int x = l.frame.x + (l.frame.w - (int)row) / 2;
  l.buttons[0] = {x, buttonY, yesW, buttonH};
  if (two) l.buttons[1] = {x + yesW + 2 * bh, buttonY, noW, buttonH};
  return l;
}

void PaintMessageBox(AppContext& c) {
  MessageBoxState& b = c.box;
  const gfx::Surface s = screen(c);
  if (!b.shown || !s.pixels) return;
  EnsureStyles(c);
  const BoxLayout l = LayoutMessageBox(c, b, s.width, s.height);
  const BoxRect& f = l.frame;
  gfx::Rect(s, f.x, f.y, f.w - 1, f.h - 1, 1, 1, BoxColour(c, kStyleBoxBorder), BoxColour(c, kStyleBoxBackground));
  PaintBoxTitle(c, s, l.titleBar, b.title, b.titleFont);

  const uint16_t ink = BoxColour(c, kStyleBoxText);
  const int lo = f.x + kBoxMargin, hi = f.x + f.w - kBoxMargin;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const int64_t y = l.textTop + (int64_t)i * l.lineHeight;
    if (y >= s.height) break; // the lines below the screen are not drawn
    centredLine(c, s, lo, hi, (int)y, l.lines[i], b.textFont, ink, false);
  }
  const bool two = b.buttons != BoxButtons::kOk;
  PaintBoxButton(c, s, l.buttons[0], two ? b.yesCaption : b.okCaption, b.buttonFont, !two || b.focused == kAnswerYes);
  if (two) PaintBoxButton(c, s, l.buttons[1], b.noCaption, b.buttonFont, b.focused == kAnswerNo);
  b.buttonRects[0] = l.buttons[0];
  b.buttonRects[1] = two ? l.buttons[1] : BoxRect{};
}

int ShowMessage(AppContext& c, std::string_view text, std::string_view title, int titleFont, int textFont,
                int buttonFont, BoxButtons buttons, BoxWait wait) {
  MessageBoxState& b = c.box;
  if (b.shown) {
    if (wait != BoxWait::kFinal) return kAnswerNo;
    CloseMessageBox(c, kAnswerNo); // the ending application's box takes the open one's place
  }
  if (wait == BoxWait::kLive && c.run.quit) return kAnswerNo;
  b.text.assign(text);
  b.title.assign(title);
  b.titleFont = resolveFont(c, titleFont, kStyleBoxTitleFont);
  b.textFont = resolveFont(c, textFont, kStyleBoxTextFont);
  b.buttonFont = resolveFont(c, buttonFont, kStyleBoxButtonFont, kStyleBoxButtonFontFallback);
  b.buttons = buttons;
  b.wait = wait;
  b.focused = buttons == BoxButtons::kNoFocused ? kAnswerNo : kAnswerYes;
  b.answer = kAnswerNo;
  b.pageRepainted = false;
  b.paintWasBlocked = c.draw.paintBlocked;
  c.draw.paintBlocked = true; // paint and update wait for the box
  b.shown = true;
  const gfx::Surface s = screen(c);
  if (s.pixels) keepUnder(c, LayoutMessageBox(c, b, s.width, s.height).frame);
  showBox(c);
  // Nobody sees a headless surface: the text goes where the platform reports boxes.
  if (platform::DisplayIsHeadless()) platform::MessageBox(b.text.c_str(), b.title.c_str());

  if (b.loop) b.loop(c);
  if (b.shown) CloseMessageBox(c, kAnswerNo); // the loop stopped waiting: no answer
  if (wait == BoxWait::kLive && c.run.quit) return kAnswerNo;
  return buttons == BoxButtons::kOk ? kAnswerNo : b.answer;
}

int ErrorBox(AppContext& c, std::string_view text) { return ShowMessage(c, text, kErrorBoxTitle, 0, 0, 0); }

void CloseMessageBox(AppContext& c, int answer) {
  MessageBoxState& b = c.box;
  if (!b.shown) return;
  assert(answer == kAnswerYes || answer == kAnswerNo);
  b.answer = answer;
  b.shown = false;
  c.draw.paintBlocked = b.paintWasBlocked;
  if (b.pageRepainted || !putBackUnder(c)) PaintPage(c);
  b.under = {};
  b.underRect = {};
  gfx::PresentSurface(c);
}

bool MessageBoxKey(AppContext& c, int code) {
  MessageBoxState& b = c.box;
  if (!b.shown) return false;
  const bool two = b.buttons != BoxButtons::kOk;
  switch (code) {
  case kKeyEnter: case ' ': CloseMessageBox(c, two ? b.focused : kAnswerYes); break;
  case 'y': case 'Y': CloseMessageBox(c, kAnswerYes); break; // the accelerator of "&Yes"
  case kKeyEscape: case 'n': case 'N': CloseMessageBox(c, kAnswerNo); break;
  case kKeyLeft: case kKeyRight:
    if (!two) break;
    b.focused = code == kKeyLeft ? kAnswerYes : kAnswerNo;
    showBox(c);
    break;
  default: break; // the box takes every key while it is open
  }
  return true;
}

bool MessageBoxPenUp(AppContext& c, int x, int y) {
  MessageBoxState& b = c.box;
  if (!b.shown) return false;
  const bool two = b.buttons != BoxButtons::kOk;
  if (b.buttonRects[0].Contains(x, y)) CloseMessageBox(c, kAnswerYes);
  else if (two && b.buttonRects[1].Contains(x, y)) CloseMessageBox(c, kAnswerNo);
  else showBox(c);
  return true;
}

void DrawBoxMarker(AppContext& c) {
  const gfx::Surface s = screen(c);
  if (!s.pixels) return;
  const int x = (s.width - kBoxMarkerSide) / 2, y = (s.height - kBoxMarkerSide) / 2;
  const uint16_t dark = grey(s, 0), light = grey(s, kLightEdge);
  // A framed checkerboard: it shows on any page colour.
  for (int j = 0; j < kBoxMarkerSide; ++j)
    for (int i = 0; i < kBoxMarkerSide; ++i) {
      const bool edge = i == 0 || j == 0 || i == kBoxMarkerSide - 1 || j == kBoxMarkerSide - 1;
      gfx::SetPixel(s, x + i, y + j, edge || (i + j) % 2 == 0 ? dark : light);
    }
  gfx::PresentSurface(c);
}

} // namespace yorv::forms
