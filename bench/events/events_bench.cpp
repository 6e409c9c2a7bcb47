// Event dispatch benchmark: one pen down on a link whose click handler does nothing, on a parsed
// page with its inline script (the pen down focuses nothing new, runs Form_MouseClick's empty
// slot, hit-tests, and activates the link: "go_Click" by its routine index). A second page does
// the same through a Handler clause ("onclick call Nop").
//   events_bench                  nanoseconds per pen down, for both pages
//   events_bench --count N [h]    N pen downs without timing (h: the Handler page), for
//                                 instruction counts: run it under callgrind with two values of
//                                 N and divide the difference
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../rate.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "script/interp.h"

namespace {

constexpr double kRunSeconds = 0.5;

constexpr const char* kSubPage = "<LINK NAME=\"go\" X=\"0\" Y=\"0\" W=\"100\" VALUE=\"Go\">\n"
                                 "<TEXT NAME=\"t\" X=\"0\" Y=\"40\" W=\"100\" VALUE=\"abc\">\n"
                                 "<YBASIC script='sub go_Click\nendsub\n'>\n";
constexpr const char* kClausePage = "<LINK NAME=\"go\" X=\"0\" Y=\"0\" W=\"100\" VALUE=\"Go\" HANDLER=\"onclick call Nop\">\n"
                                    "<TEXT NAME=\"t\" X=\"0\" Y=\"40\" W=\"100\" VALUE=\"abc\">\n"
                                    "<YBASIC script='sub Nop\nendsub\n'>\n";

bool load(yorv::AppContext& c, const char* markup) {
  yorv::forms::ClearPage(c);
  return yorv::forms::ParsePage(c, markup, "!bench.frm", false) == yorv::forms::kParseBuilt && c.interp.script.text;
}

int tap(yorv::AppContext& c) { return yorv::forms::OnPenDown(c, 5, 5); }

} // namespace

int main(int argc, char** argv) {
  yorv::AppContext* c = yorv::CreateContext();
  c->display.width = 240;
  c->display.height = 268;
  yorv::gfx::CreateSurface(*c, 240, 268);
  int status = 0;
  if (argc >= 3 && std::strcmp(argv[1], "--count") == 0) {
    if (!load(*c, argc >= 4 && argv[3][0] == 'h' ? kClausePage : kSubPage)) return 1;
    for (long n = std::atol(argv[2]); n > 0; --n) tap(*c);
  } else {
    for (const char* markup : {kSubPage, kClausePage}) {
      if (!load(*c, markup)) {
        std::fprintf(stderr, "the page did not load\n");
        status = 1;
        break;
      }
      if (!(tap(*c) & yorv::forms::kLink) || c->interp.error.number) {
        std::fprintf(stderr, "the pen down did not activate the link\n");
        status = 1;
        break;
      }
      double ns = 1e9 / yorv::bench::Rate([&] { tap(*c); }, kRunSeconds);
      std::printf("pen down, %s: %.0f ns\n", markup == kSubPage ? "go_Click" : "Handler onclick clause", ns);
    }
  }
  yorv::DestroyContext(c);
  return status;
}
