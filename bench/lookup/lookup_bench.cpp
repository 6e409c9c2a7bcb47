// The look-up's index search and a scroll view reading ahead, each over a 10,000-row table on a
// database file in a temporary folder:
//   - index search: the look-up's rows for a search text through the index over the shown field
//     (255 rows, the most a look-up reads, for "item 1"; 111 for "item 12");
//   - scroll view: a page with a SCROLLVIEW of Preload 50 parsed and painted, then moved to its
//     last row by the End key until every row is read; and, for comparison, over the first half
//     of the rows only (reading ahead costs the same per row wherever the view is).
//   lookup_bench                 milliseconds per case
//   lookup_bench --count N CASE  N runs of CASE ("search", "scroll" or "half") without timing,
//                                for instruction counts under callgrind
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../items_db.h"
#include "../rate.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/row_picker.h"
#include "forms/scroll_view.h"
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

// Moves the view to its last row, `rows` rows being all the view may read.
int scroll(yorv::AppContext& c, int rows) {
  c.scrollMaxRows = rows;
  yorv::forms::ClearPage(c);
  yorv::forms::ParsePage(c, kForm, "!v.frm", false);
  yorv::forms::PaintPage(c);
  yorv::forms::FormObject& v = *c.page.objects.back();
  for (int k = 0; k < rows && *yorv::forms::IntProperty(v, "CurSel") < rows - 1; ++k)
    yorv::forms::ScrollViewKey(c, (int)c.page.objects.size() - 1, yorv::kKeyEnd);
  yorv::forms::PaintPage(c);
  return *yorv::forms::IntProperty(v, "reccount");
}

} // namespace

int main(int argc, char** argv) {
  yorv::bench::ItemsDb items("lookup_bench", kRows, "item ");
  yorv::AppContext* c = items.c;
  items.Exec("create index byname on items(name)");
  if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
    const std::string what = argv[3];
    for (long n = std::atol(argv[2]); n > 0; --n) {
      if (what == "search") search(*c, "item 1");
      else scroll(*c, what == "half" ? kRows / 2 : kRows);
    }
  } else {
    std::printf("index search \"item 1\": %d rows, %.3f ms\n", search(*c, "item 1"),
                yorv::bench::MsPer([&] { search(*c, "item 1"); }, kRunSeconds));
    std::printf("index search \"item 12\": %d rows, %.3f ms\n", search(*c, "item 12"),
                yorv::bench::MsPer([&] { search(*c, "item 12"); }, kRunSeconds));
    for (const int rows : {kRows / 2, kRows})
      std::printf("scroll view, Preload 50, to the end: %d rows read, %.3f ms\n", scroll(*c, rows),
                  yorv::bench::MsPer([&] { scroll(*c, rows); }, kRunSeconds));
  }
  return 0;
}
