// A typical form page (30 controls in about 2 KB of markup: title, labels and free text, text,
// date, calc, password and multi-line fields, check boxes, radio buttons, a list, buttons, a rule)
// parsed, laid out and painted into a 240 x 268 client area.
//   page_bench            milliseconds per page (parse + layout + paint, and paint alone)
//   page_bench --count N  N pages without timing, for instruction counts: run it under
//                         callgrind with two values of N and divide the difference
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../rate.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 0.5;

constexpr const char* kForm = R"(<TITLE VALUE="New order">
<FONT FG="0x0010" STYLE="8">Customer details
<FONT FG="0x0000" STYLE="0">Name <TEXT NAME="name" X="80" W="150" VALUE="Acme Trading Ltd">
Account <TEXT NAME="acct" X="80" W="80" MAXLENGTH="10" VALUE="AC-10442">
Contact <TEXT NAME="contact" X="80" W="150" PLACEHOLDER="Who placed the order">
Phone <TEXT NAME="phone" X="80" W="100" VALUE="+44 20 7946 0018">
City <TEXT NAME="city" X="80" W="120" VALUE="Leeds">
Postcode <TEXT NAME="post" X="80" W="70" VALUE="LS1 4AP">
Vehicle <COMBO NAME="van" X="80" W="100" VALUE="Van 3" ITEMS="Van 1,Van 2,Van 3">
PIN <PASSWORD NAME="pin" X="80" W="60" VALUE="4711">
<HR W="230">
Order date <DATE NAME="odate" X="80" VALUE="20240131" FORMAT="dd/mm/yyyy">
Delivery <DATE NAME="ddate" X="80" VALUE="20240207" FORMAT="dd/mm/yyyy">
Route <LIST NAME="route" X="80" W="120" VALUE="2" ITEMS="1,North,2,South,3,East,4,West">
Depot <READONLY NAME="depot" X="80" W="120" VALUE="Leeds">
<CHECK NAME="urgent" LABEL="Urgent" CHECKED="1"><CHECK NAME="fragile" X="120" LABEL="Fragile">
<RADIO NAME="pay" VALUE="cash" LABEL="Cash" CHECKED="1"><RADIO NAME="pay" X="80" VALUE="card" LABEL="Card"><RADIO NAME="pay" X="160" VALUE="acct" LABEL="Acct">
Quantity <CALC NAME="qty" X="80" W="80" VALUE="12.00">
Price <CALC NAME="price" X="80" W="80" VALUE="3.45">
Discount <CALC NAME="disc" X="80" W="80" VALUE="0.00">
Total <READONLY NAME="total" X="80" W="80" VALUE="41.40">
<LABEL NAME="note" W="230" H="32" VALUE="Goods stay the property of the seller until paid in full; see the terms.">
Remarks
<MULTILINE NAME="remarks" W="230" H="46" VALUE="Leave at the back door.%0ARing twice.">
Signed <SIGNATURE NAME="sig" X="80" W="150" H="30">
<LINK NAME="terms" VALUE="Terms" URL="!terms.frm"> <POPUP NAME="help" X="80" W="60" MESSAGE="Fill in every field.">
<BUTTON NAME="save" W="70" H="22" VALUE="Save" RADIUS="4"><SUBMIT NAME="send" X="80" W="70" H="22" VALUE="Send" URL="!sent.frm"><CANCEL NAME="clear" X="160" W="70" H="22" VALUE="Clear">
<HIDDEN NAME="rev" VALUE="7">
)";

void page(yorv::AppContext& c) {
  yorv::forms::ClearPage(c);
  yorv::forms::ParsePage(c, kForm, "!order.frm", false);
  yorv::forms::PaintPage(c);
}

// Milliseconds per call of fn.
template <typename Fn>
double msPer(Fn fn) {
  return 1e3 / yorv::bench::Rate(fn, kRunSeconds);
}

} // namespace

int main(int argc, char** argv) {
  yorv::AppContext* c = yorv::CreateContext();
  yorv::gfx::CreateSurface(*c, 240, 268);
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    for (long n = std::atol(argv[2]); n > 0; --n) page(*c);
  } else {
    double whole = msPer([&] { page(*c); });
    double paint = msPer([&] { yorv::forms::PaintPage(*c); });
    std::printf("page of %zu bytes, %zu objects, %zu text runs\n", std::strlen(kForm), c->page.objects.size(),
                c->page.runs.size());
    std::printf("parse + layout + paint: %.3f ms\n", whole);
    std::printf("paint alone: %.3f ms\n", paint);
  }
  yorv::DestroyContext(c);
  return 0;
}
