// Any bytes as page markup: a fresh pass (which starts the page's scripts), then the same bytes
// appended; the page is painted, taps, drags and keys go to whatever controls were made (trees,
// tab strips, sliders, spins, modal frames' close boxes), and the error screen, values and
// properties of the objects are read back. Lists, grids and look-ups run their SQL on an in-memory
// database that holds one small table and cannot attach files; a grid's cells are written and read
// back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "db/execute.h"
#include "db/workspace.h"
#include "forms/events.h"
#include "forms/grid.h"
#include "forms/markup.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/tag_error.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "platform/system.h"
#include "script/interp.h"
#include "script/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv;
  static AppContext* c = [] {
    AppContext* ctx = CreateContext();
    gfx::CreateSurface(*ctx, 240, 268);
    // A fresh page runs its YBASIC tags: bounded, without processes or libraries, no page loads.
    script::InterpState& st = ctx->interp;
    st.statementLimit = 5000;
    st.sandboxed = true;
    st.maxStringBytes = 64 << 10;
    st.maxArrayBytes = 256 << 10;
    st.reportSink = [](AppContext&, std::string_view) {};
    st.loadPage = [](AppContext&, std::string_view, bool) { return 1; };
    platform::SetExitHook([](int) {}); // a fatal error ends the input, not the fuzzer
    db::CreateWorkspace(*ctx, "");
    ctx->db.path = ":memory:";
    db::EnsureConnection(*ctx);
    if (db::Workspace* ws = ctx->db.workspace.get(); ws && ws->db) {
      sqlite3_limit(ws->db.get(), SQLITE_LIMIT_ATTACHED, 0);
      std::string msg;
      db::Execute(ws, 0, 9, "create table t (id integer, name text, n int)", msg);
      db::Execute(ws, 0, 9, "insert into t values (1, 'a,b', 3), (2, 'x~y', null), (3, '', 7)", msg);
    }
    return ctx;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  script::ResetInterpreter(*c);
  SetQuit(*c, false);
  c->run.pendingError = 0;
  forms::ClearPage(*c);
  forms::ParsePage(*c, text, "!fuzz.frm", false);
  forms::ParsePage(*c, text, "!fuzz.frm", true);
  forms::TagErrorScreen(*c);
  forms::PaintPage(*c);
  for (int y = 5; y < 268; y += 37)
    for (int x = 5; x < 240; x += 41) {
      forms::OnPenDown(*c, x, y);
      forms::OnPenMove(*c, x + 17, y + 9);
      forms::OnPenUp(*c, x + 17, y + 9);
    }
  for (int key : {24, 21, 23, 20, 22, 16, 17, 13, 15}) forms::OnKey(*c, key);
  forms::PaintPage(*c);
  forms::FormError err;
  std::string out;
  double v = 0;
  for (auto& o : c->page.objects) {
    forms::ValueNumber(*o);
    forms::ValueText(c->page, *o);
    forms::GetPropertyText(*o, "Value", out, 64, err);
    forms::GetPropertyNumber(*o, "X", v, err);
    forms::SetValueText(c->page, *o, text.substr(0, 300));
    if (o->kind == forms::kKindEgrid) {
      forms::WriteCell(*o, 0, 3, text.substr(0, 20));
      forms::AddRow(*o, text.substr(0, 50));
      forms::InsertRow(*o, 1, text.substr(0, 10));
      forms::ReadCell(*o, 1, 2, out);
      forms::SetColumns(*o, text.substr(0, 100));
      forms::DeleteRow(*o, 0);
    }
  }
  return 0;
}
