// getformdata and setformdata on a page of 20 fields (text fields, a password, a date, check
// boxes, a radio group, a list and a combo box): the page's form data built, then read back into
// the page, as a script that saves and restores a form does.
//   formdata_bench            microseconds per build + read
//   formdata_bench --count N  N rounds without timing, for instruction counts: run it under
//                             callgrind with two values of N and divide the difference
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../rate.h"
#include "forms/form_data.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 0.5;
constexpr size_t kCapacity = 4096; // the destination string of getformdata

constexpr const char* kForm = R"(<TEXT NAME="name" VALUE="Acme Trading Ltd"><TEXT NAME="acct" VALUE="AC-10442">
<TEXT NAME="contact" VALUE="J. Smith %26 Sons"><TEXT NAME="phone" VALUE="+44 20 7946 0018">
<TEXT NAME="street" VALUE="12 Park Row"><TEXT NAME="city" VALUE="Leeds"><TEXT NAME="post" VALUE="LS1 4AP">
<TEXT NAME="qty" VALUE="12"><TEXT NAME="price" VALUE="3.45"><TEXT NAME="note" VALUE="Ring twice; back door">
<PASSWORD NAME="pin" VALUE="4711"><DATE NAME="odate" VALUE="20240131"><DATE NAME="ddate" VALUE="20240207">
<CHECK NAME="urgent" CHECKED="1"><CHECK NAME="fragile"><CHECK NAME="paid" VALUE="yes" CHECKED="1">
<RADIO NAME="pay" VALUE="cash" CHECKED="1"><RADIO NAME="pay" VALUE="card"><RADIO NAME="pay" VALUE="acct">
<LIST NAME="route" ITEMS="1,North,2,South,3,East,4,West" VALUE="2"><COMBO NAME="van" ITEMS="Van 1,Van 2,Van 3" VALUE="Van 3">
<HIDDEN NAME="rev" VALUE="7">
)";

void round(yorv::AppContext& c, std::string& data) {
  yorv::forms::BuildFormData(c.page, "", kCapacity, data);
  yorv::forms::ApplyFormData(c.page, data);
}

} // namespace

int main(int argc, char** argv) {
  yorv::AppContext* c = yorv::CreateContext();
  yorv::gfx::CreateSurface(*c, 240, 268);
  yorv::forms::ParsePage(*c, kForm, "!order.frm", false);
  std::string data;
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    for (long n = std::atol(argv[2]); n > 0; --n) round(*c, data);
  } else {
    double us = 1e6 / yorv::bench::Rate([&] { round(*c, data); }, kRunSeconds);
    std::printf("%zu objects, %zu bytes of form data, %d pairs read back\n", c->page.objects.size(), data.size(),
                yorv::forms::ApplyFormData(c->page, data));
    std::printf("getformdata + setformdata: %.2f us\n", us);
  }
  yorv::DestroyContext(c);
  return 0;
}
