// Font and icon loading (not built yet: nothing loads; the selection is remembered).
#include "gfx/fonts.h"

#include "host/context.h"

namespace yorv::gfx {

void ResetFonts(AppContext& c) { c.fonts = {}; }
int LoadBundleFont(AppContext&, int, std::string_view) { return 0; }
void SelectFont(AppContext& c, int slot) { c.fonts.selected = slot; }
int LoadBundleIcons(AppContext&) { return 0; }
void ReleaseFonts(AppContext& c) { c.fonts = {}; }

} // namespace yorv::gfx
