// The application's fonts and inline icons, loaded from the bundle when it opens. The font reader
// arrives with the fonts subsystem; until then no bundle font or icon loads, and text uses none.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr int kBundleFonts = 16;  // "f0.fnt" .. "f15.fnt"
constexpr int kDefaultFontSlot = 3;

struct FontState {
  int selected = kDefaultFontSlot; // font slot in use
  int defaultSlot = -1;            // first bundle font that loaded; -1 = "none"
};

void ResetFonts(AppContext& c);
// Loads a bundle font file into a slot. Returns 1 when loaded.
int LoadBundleFont(AppContext& c, int slot, std::string_view fileName);
void SelectFont(AppContext& c, int slot);
// Loads every "CIC*.bin" icon file of the bundle; returns how many loaded.
int LoadBundleIcons(AppContext& c);
void ReleaseFonts(AppContext& c);

} // namespace yorv::gfx
