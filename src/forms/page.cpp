// Clearing the page record.
#include "forms/page.h"

#include "forms/handlers.h"
#include "gfx/fonts.h"
#include "host/context.h"

namespace yorv::forms {

void ClearPage(AppContext& c) {
  PageState& pg = c.page;
  pg = PageState{};
  ForgetPageEvents(c);
  pg.format.font = c.fonts.selected;
  // The height uses the lineGap that the reset just restored, so after ClearPage it is the
  // selected font's height plus kLineGap.
  pg.lineHeight = gfx::LineHeight(c, pg.format.font) + pg.lineGap;
}

void DropObjects(PageState& pg) {
  pg.objects.clear();
  pg.names = NameIndex{};
  pg.focus = pg.pressed = -1;
}

} // namespace yorv::forms
