// After a fresh pass: the initial focus, the page script, the frames' layout (frames.h) and
// Form_Load, the caption, the page extent and the hit-test order, then the painting.
#include "forms/page_start.h"

#include "forms/events.h"
#include "forms/focus.h"
#include "forms/frames.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "host/context.h"
#include "host/window.h"
#include "platform/display.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"

namespace yorv::forms {

namespace {

// A script stopped with an error while the page started: the host closes with its text.
void noteScriptError(AppContext& c) {
  const script::ErrorState& e = c.interp.error;
  if (!e.number || c.run.pendingError) return;
  c.run.pendingError = e.number;
  c.run.errorText = e.message.empty() ? std::string(script::ErrorText(e.number)) : e.message;
}

// The first YBASIC tag's script, else the one named after the page (a missing bundle file is no
// error; a URL page's script is fetched, and the fetch logs its failure). Returns 1 when a
// script was loaded.
int loadPageScript(AppContext& c) {
  for (const auto& o : c.page.objects) {
    if (o->kind != kKindYbasic) continue;
    const std::string& script = *TextProperty(*o, "Script");
    if (!script.empty() && script[0] == '!') return script::LoadScriptFile(c, script);
    c.interp.pageName = c.page.url;
    return script::LoadScriptBytes(c.interp, script, script::kFormInline);
  }
  std::string name = PageScriptName(c.page.url);
  return name.empty() ? 0 : script::LoadScriptFile(c, name);
}

void setCaption(AppContext& c) {
  if (c.page.hasTitle || c.osvars.titleFixed) return;
  c.nav.caption = std::string(kWindowTitle) + " [" + c.page.url + "]";
  platform::Display().setTitle(c.nav.caption.c_str());
}

// The extent covers every object, and the hit-test order puts the last object first.
void finishLayout(PageState& pg) {
  pg.hitOrder.clear();
  for (int i = (int)pg.objects.size() - 1; i >= 0; --i) {
    const FormObject& o = *pg.objects[(size_t)i];
    pg.hitOrder.push_back(i);
    if (o.Hidden || o.kind == kKindHidden) continue;
    pg.extentW = std::max<int64_t>(pg.extentW, std::min<int64_t>((int64_t)o.X + o.W + kExtentMargin, kPageLimit));
    pg.extentH = std::max<int64_t>(pg.extentH, std::min<int64_t>((int64_t)o.Y + o.H, kPageLimit));
  }
}

bool stopped(const AppContext& c) { return c.run.quit || c.interp.error.number; }

} // namespace

std::string PageScriptName(std::string_view address) {
  if (address.starts_with("?0")) return "!home.bas";
  if (address.starts_with("?L")) return "!logon.bas";
  if (address.starts_with("?A")) return "!config.bas";
  bool bundlePage = address.starts_with("!") || address.starts_with("?9");
  if (bundlePage) address.remove_prefix(address[0] == '!' ? 1 : 2);
  else if (address.starts_with("?")) return {};
  std::string name(address.substr(0, address.find_first_of("?&")));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.find('/', dot) == std::string::npos) name.resize(dot);
  name += ".bas";
  return bundlePage ? "!" + name : name;
}

int RunFormEvent(AppContext& c, int event, std::string_view name) {
  script::InterpState& st = c.interp;
  if (!st.script.text) return script::kRunEnded;
  int index = st.script.events[(size_t)event];
  if (index < 0) index = script::FindRoutine(st, name);
  if (index < 0) return script::kRunEnded;
  int rc = script::RunScript(st, nullptr, script::RunMode::kRoutine, index, true);
  noteScriptError(c);
  return rc;
}

int StartParsedPage(AppContext& c) {
  PageState& pg = c.page;
  pg.focus = -1;
  for (size_t i = 0; i < pg.objects.size() && pg.focus < 0; ++i)
    if (TakesFocus(*pg.objects[i])) pg.focus = (int)i;

  script::ResetScript(c.interp);
  if (loadPageScript(c)) {
    int rc = script::RunLoadedScript(c);
    noteScriptError(c);
    if (rc == script::kRunPageChange) return kParseMovedPage;
    if (stopped(c)) return kParseFailed;
    LayOutFrames(c);
    if (RunFormEvent(c, script::kFormLoad, "Form_Load") == script::kRunPageChange) return kParseMovedPage;
    if (stopped(c)) return kParseFailed;
  } else if (c.interp.error.number) {
    noteScriptError(c);
    return kParseFailed;
  } else {
    LayOutFrames(c);
  }
  setCaption(c);
  finishLayout(pg);
  PaintPage(c);
  return kParseBuilt;
}

} // namespace yorv::forms
