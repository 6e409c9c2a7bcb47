// A tree of 1,000 nodes (one top-level node over 999 children) on a 240 x 268 page: a tap on the
// top node's plus box expands it and the page is painted, then a second tap collapses it again.
//   tree_bench            milliseconds per expand + paint (and per collapse + paint, and per
//                         paint of the expanded tree alone)
//   tree_bench --count N  N expand-and-collapse pairs without timing, for instruction counts:
//                         run it under callgrind with two values of N and divide the difference
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../rate.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/tree_nodes.h"
#include "forms/tree_view.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 0.5;
constexpr int kNodes = 1000;
// The top node's plus box: the tree at (0, 0), the first row's middle.
constexpr int kBoxX = yorv::forms::kTreeMargin + 3, kBoxY = 10;

yorv::forms::TreeState& build(yorv::AppContext& c) {
  using namespace yorv::forms;
  ClearPage(c);
  ParsePage(c, "<TREE NAME=\"t\" X=\"0\" Y=\"0\" W=\"240\" H=\"268\" SHOWSCROLL=\"3\">", "!tree.frm", false);
  TreeState& t = std::get<TreeState>(c.page.objects[0]->state);
  const int32_t top = AddNode(t, "All stock items", 0, false);
  for (int i = 1; i < kNodes; ++i) AddNode(t, "Item number " + std::to_string(i), top, false);
  return t;
}

// One tap on the plus box and the paint after it.
void toggle(yorv::AppContext& c) {
  yorv::forms::OnPenDown(c, kBoxX, kBoxY);
  yorv::forms::OnPenUp(c, kBoxX, kBoxY);
  yorv::forms::PaintPage(c);
}

} // namespace

int main(int argc, char** argv) {
  yorv::AppContext* c = yorv::CreateContext();
  yorv::gfx::CreateSurface(*c, 240, 268);
  yorv::forms::TreeState& t = build(*c);
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    for (long n = std::atol(argv[2]); n > 0; --n) toggle(*c), toggle(*c);
  } else {
    double pair = yorv::bench::MsPer([&] { toggle(*c), toggle(*c); }, kRunSeconds);
    toggle(*c); // expanded
    double paint = yorv::bench::MsPer([&] { yorv::forms::PaintPage(*c); }, kRunSeconds);
    std::printf("tree of %zu nodes, %zu rows when expanded\n", t.nodes.size() - 1, yorv::forms::VisibleRows(t).size());
    std::printf("expand + paint and collapse + paint: %.3f ms the pair\n", pair);
    std::printf("paint of the expanded tree alone: %.3f ms\n", paint);
  }
  yorv::DestroyContext(c);
  return 0;
}
