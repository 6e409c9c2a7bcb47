// A LIST filled from a 10,000-row query and painted: the page holding it parsed (the SQL runs in
// the list's completion) and painted into a 240 x 268 client area, on a database file in a
// temporary folder. The target is under 50 ms.
//   lists_bench            milliseconds per fill + paint, and per fill alone
//   lists_bench --count N  N fills + paints without timing, for instruction counts under callgrind
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../items_db.h"
#include "../rate.h"
#include "forms/events.h"
#include "forms/item_list.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 1.0;
constexpr int kRows = 10000;
constexpr const char* kForm =
    "<TITLE VALUE=\"Items\">\nItem <LIST NAME=\"items\" W=\"150\" SQL=\"select id, name from items order by id\"/>\n";

void page(yorv::AppContext& c) {
  yorv::forms::ClearPage(c);
  yorv::forms::ParsePage(c, kForm, "!items.frm", false);
  yorv::forms::PaintPage(c);
}

} // namespace

int main(int argc, char** argv) {
  yorv::bench::ItemsDb items("lists_bench", kRows, "item number ");
  yorv::AppContext* c = items.c;
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    for (long n = std::atol(argv[2]); n > 0; --n) page(*c);
  } else {
    const double whole = 1e3 / yorv::bench::Rate([&] { page(*c); }, kRunSeconds);
    yorv::forms::FormObject& list = *c->page.objects.back();
    const double fill = 1e3 / yorv::bench::Rate([&] { yorv::forms::LoadItems(*c, list); }, kRunSeconds);
    std::printf("list of %d items from SQL\n", *yorv::forms::IntProperty(list, "ItemCount"));
    std::printf("page with the list: parse + fill + paint: %.3f ms\n", whole);
    std::printf("fill alone: %.3f ms\n", fill);
  }
  return 0;
}
