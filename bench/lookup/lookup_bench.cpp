// The look-up's index search and a scroll view reading ahead, each over a 10,000-row table on a
// database file in a temporary folder:
//   - index search: the look-up's rows for a search text through the index over the shown field
//     (255 rows for "item 1", and the 10 rows of "item 12" followed by three digits);
//   - scroll view: a page with a SCROLLVIEW of Preload 50 parsed and painted, then moved to its
//     last row by the End key until every row is read.
//   lookup_bench                 milliseconds per case
//   lookup_bench --count N CASE  N runs of CASE ("search" or "scroll") without timing, for
//                                instruction counts under callgrind
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../rate.h"
#include "db/execute.h"
#include "db/workspace.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/row_picker.h"
#include "forms/scroll_view.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "host/window.h"

namespace {

constexpr double kRunSeconds = 1.0;
constexpr int kRows = 10000;
constexpr const char* kForm =
    "<SCROLLVIEW NAME=\"v\" W=\"230\" H=\"250\" ROWHEIGHT=\"25\" PRELOAD=\"50\""
    " SQL=\"select id, name from items order by id\">\n";

int search(yorv::AppContext& c, const char* text) {
  yorv::forms::RowPickState p;
  p.indexed = p.searchable = true;
  p.index = {"id", "items", "byname", "name"};
  p.search = text;
  yorv::forms::FillPicker(c, p);
  return (int)p.rows.size();
}

int scroll(yorv::AppContext& c) {
  yorv::forms::ClearPage(c);
  yorv::forms::ParsePage(c, kForm, "!v.frm", false);
  yorv::forms::PaintPage(c);
  yorv::forms::FormObject& v = *c.page.objects.back();
  for (int k = 0; k < kRows && *yorv::forms::IntProperty(v, "CurSel") < kRows - 1; ++k)
    yorv::forms::ScrollViewKey(c, (int)c.page.objects.size() - 1, yorv::kKeyEnd);
  yorv::forms::PaintPage(c);
  return *yorv::forms::IntProperty(v, "reccount");
}

} // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() /
                       ("lookup_bench." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  yorv::AppContext* c = yorv::CreateContext();
  yorv::gfx::CreateSurface(*c, 240, 268);
  c->scrollMaxRows = kRows;
  yorv::db::CreateWorkspace(*c, (dir / "bench.bdb").string());
  yorv::db::EnsureConnection(*c);
  std::string msg;
  yorv::db::Workspace* ws = c->db.workspace.get();
  yorv::db::Execute(ws, c->db.handle, 9, "create table items (id integer primary key, name text)", msg);
  yorv::db::Execute(ws, c->db.handle, 9,
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                        std::to_string(kRows) + ") insert into items select i, 'item ' || i from n",
                    msg);
  yorv::db::Execute(ws, c->db.handle, 9, "create index byname on items(name)", msg);
  if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
    const bool scrolling = std::strcmp(argv[3], "scroll") == 0;
    for (long n = std::atol(argv[2]); n > 0; --n) scrolling ? scroll(*c) : search(*c, "item 1");
  } else {
    std::printf("index search \"item 1\": %d rows, %.3f ms\n", search(*c, "item 1"),
                yorv::bench::MsPer([&] { search(*c, "item 1"); }, kRunSeconds));
    std::printf("index search \"item 12\" + 3 digits: %d rows, %.3f ms\n", search(*c, "item 12"),
                yorv::bench::MsPer([&] { search(*c, "item 12"); }, kRunSeconds));
    std::printf("scroll view, Preload 50, to the end: %d rows read, %.3f ms\n", scroll(*c),
                yorv::bench::MsPer([&] { scroll(*c); }, kRunSeconds));
  }
  yorv::DestroyContext(c);
  fs::remove_all(dir);
  return 0;
}
