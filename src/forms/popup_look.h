// What the page's pop-ups (calendar, calculator, signature pad, menu) share of their look: the
// message box's style fonts and colours, a framed box placed on the screen, centred text. Each
// pop-up lays itself out from these; popups.h opens them and hands them their input.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/message_box.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kPopupMargin = 4; // pixels between a pop-up's frame and its contents

struct PopupFonts {
  int title = 0, text = 0, button = 0; // font slots
  int titleH = 0, textH = 0, buttonH = 0; // their line heights
};
PopupFonts PopupFontsOf(AppContext& c);

// The size of the screen the pop-ups lie on.
void ScreenSize(AppContext& c, int& w, int& h);
// A box w x h at (x, y) when both are >= 0, else centred; kept on the screen when it fits.
BoxRect PlacePopup(AppContext& c, int x, int y, int w, int h);

// The page surface, unclipped (pop-ups lie over the whole screen).
gfx::Surface PopupSurface(AppContext& c);

// The frame: a one-pixel border in the box border colour around the box background.
void PaintPopupFrame(const AppContext& c, const gfx::Surface& s, const BoxRect& r);
// One line centred in [lo, hi) (from lo when wider), clipped to it.
void PaintCentred(const AppContext& c, const gfx::Surface& s, int lo, int hi, int y, std::string_view text, int font,
                  uint16_t ink);
int PopupTextWidth(const AppContext& c, std::string_view text, int font);

} // namespace yorv::forms
