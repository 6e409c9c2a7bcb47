// The shared look of the page's pop-ups.
#include "forms/popup_look.h"

#include <algorithm>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

// The title, text and button fonts come from the message box's styles, the button one falling back
// to a second style. Each one's line height is measured here once, so a pop-up lays itself out
// from this struct alone.
PopupFonts PopupFontsOf(AppContext& c) {
  PopupFonts f;
  f.title = BoxFont(c, kStyleBoxTitleFont);
  f.text = BoxFont(c, kStyleBoxTextFont);
  f.button = BoxFont(c, kStyleBoxButtonFont, kStyleBoxButtonFontFallback);
  f.titleH = gfx::LineHeight(c, f.title);
  f.textH = gfx::LineHeight(c, f.text);
  f.buttonH = gfx::LineHeight(c, f.button);
  return f;
}

// The clip is widened to the whole surface, so a pop-up may draw anywhere on the page and not just
// inside the page's current clip.
gfx::Surface PopupSurface(AppContext& c) {
  gfx::Surface s = gfx::PageSurface(c);
  s.clipW = s.width;
  s.clipH = s.height;
  return s;
}

void ScreenSize(AppContext& c, int& w, int& h) {
  const gfx::Surface s = PopupSurface(c);
  // A surface without pixels has no usable size, so the display's size is used instead.
  w = s.pixels ? s.width : c.display.width;
  h = s.pixels ? s.height : c.display.height;
}

BoxRect PlacePopup(AppContext& c, int x, int y, int w, int h) {
  int sw = 0, sh = 0;
  ScreenSize(c, sw, sh);
  BoxRect r{x, y, w, h};
  // If either coordinate is negative, both are centred. For example, on a 320x240 screen a 100x50
  // box asked at (-1, 5) lands at (110, 95).
  if (x < 0 || y < 0) r.x = (sw - w) / 2, r.y = (sh - h) / 2;
  // Clamping pulls the box back onto the screen: asked at x 300, a 100-wide box moves to 220. A
  // box wider than the screen gets a negative bound, and max(0, …) then pins it to the left edge.
  r.x = std::max(0, std::min(r.x, sw - w));
  r.y = std::max(0, std::min(r.y, sh - h));
  return r;
}

void PaintPopupFrame(const AppContext& c, const gfx::Surface& s, const BoxRect& r) {
  gfx::Rect(s, r.x, r.y, r.w - 1, r.h - 1, 1, 1, BoxColour(c, kStyleBoxBorder), BoxColour(c, kStyleBoxBackground));
}

// The text is decoded into character codes before it is measured, the same way PaintCentred draws
// it, so widths from here match what is painted.
int PopupTextWidth(const AppContext& c, std::string_view text, int font) {
  return gfx::TextWidth(c, gfx::DecodeText(c, text, false), 0, font);
}

void PaintCentred(const AppContext& c, const gfx::Surface& s, int lo, int hi, int y, std::string_view text, int font,
                  uint16_t ink) {
  const std::vector<uint16_t> codes = gfx::DecodeText(c, text, false);
  const int w = gfx::TextWidth(c, codes, 0, font);
  // When the text is narrower than the span it is offset by half the spare room: with lo 10, hi
  // 110 and a 40-pixel text, it starts at 40. Otherwise it starts at lo and is cut at hi.
  gfx::DrawTextOn(c, s, w < hi - lo ? lo + (hi - lo - w) / 2 : lo, y, codes, 0, font, ink, lo, hi);
}

} // namespace yorv::forms
