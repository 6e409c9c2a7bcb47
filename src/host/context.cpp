// Creation and release of the application context with its start values.
#include "host/context.h"

#include "db/field_access.h"
#include "db/workspace.h"
#include "forms/page_load.h"
#include "forms/script_access.h"
#include "gfx/surface.h"
#include "host/log.h"
#include "host/modal_loop.h"

namespace yorv {

AppContext* gApp = nullptr;

AppContext* CreateContext() {
  auto* c = new AppContext(); // field initialisers hold the start values
  c->display.bitsPerPixel = gfx::DepthSetting();
  c->config.text.reserve(kConfigUsable + 8);
  gfx::FillGreyLevels(*c);
  c->interp.host = c;
  c->interp.loadPage = forms::LoadPendingPage; // loadurl, submit and error-handler pages
  c->interp.forms = &forms::ScriptAccess();
  c->interp.fields = db::ReadField;
  c->box.loop = RunMessageBoxLoop;
  c->popup.loop = RunPopupLoop;
  c->bundle.hooks.fatal = FatalError;
  c->bundle.hooks.log = [](std::string_view line) { LogPrintf("%.*s", (int)line.size(), line.data()); };
  gApp = c;
  return c;
}

void DestroyContext(AppContext* c) {
  if (!c) return;
  db::FreeWorkspace(*c);
  yFreeAll(*c);
  if (gApp == c) gApp = nullptr;
  delete c;
}

} // namespace yorv
