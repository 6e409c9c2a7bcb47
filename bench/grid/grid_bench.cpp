// An EGRID of 100 rows x 10 columns whose every cell has attributes of its own (background,
// gradient, border, text colour, style, placement, rounded corners, picture) painted on a
// 640 x 1800 surface where all of its rows show; beside it the same grid without cell attributes.
//   grid_bench            milliseconds per paint, with and without cell attributes
//   grid_bench --count N  N paints of the formatted grid without timing, for callgrind
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../rate.h"
#include "forms/events.h"
#include "forms/grid.h"
#include "forms/grid_cells.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "gfx/image_element.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 1.0;
constexpr int kRows = 100, kCols = 10;
constexpr int kSurfaceW = 640, kSurfaceH = 1800;
constexpr const char* kForm = "<EGRID NAME=\"g\" X=\"0\" Y=\"0\" W=\"640\" H=\"1790\" MAXROWS=\"100\" "
                              "COLNAMES=\"a,b,c,d,e,f,g,h,i,j!60,60,60,60,60,60,60,60,60,60\"/>";

yorv::forms::FormObject& grid(yorv::AppContext& c, bool formatted) {
  using namespace yorv::forms;
  ClearPage(c);
  ParsePage(c, kForm, "!grid.frm", false);
  FormObject& g = *c.page.objects.back();
  // The cells' picture: image 1, an 8 x 8 square.
  std::vector<yorv::script::Text>& pics = Grid(g).sprites.elements;
  pics.resize(2);
  yorv::gfx::SizeElement(c.interp, pics[1], 8, 8);
  yorv::gfx::WriteElementHeader(pics[1], yorv::gfx::ElementHeader{8, 8, 0, 0, -1, -1});
  for (size_t i = 0; i < 64; ++i) yorv::gfx::SetElementValue(pics[1], yorv::gfx::kElementHeader + i, 0xFFE0);
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    for (int k = 0; k < kCols; ++k) row += (k ? "," : "") + std::to_string(r * kCols + k);
    AddRow(g, row);
    for (int k = 0; formatted && k < kCols; ++k) {
      SetCellAttr(g, r, k, kCellBG, 0x07E0 + r);
      SetCellAttr(g, r, k, kCellGrad, 0x001F);
      SetCellAttr(g, r, k, kCellGDir, 1 + k % 4);
      SetCellAttr(g, r, k, kCellBrdr, 0x8410);
      SetCellAttr(g, r, k, kCellFG, 0xF800);
      SetCellAttr(g, r, k, kCellStyle, 0x10);
      SetCellAttr(g, r, k, kCellValign, k % 3);
      SetCellAttr(g, r, k, kCellRadius, k % 2 ? 3 : 0);
      SetCellAttr(g, r, k, kCellImage, 1);
    }
  }
  return g;
}

} // namespace

int main(int argc, char** argv) {
  yorv::AppContext* c = yorv::CreateContext();
  yorv::gfx::CreateSurface(*c, kSurfaceW, kSurfaceH);
  c->display.width = kSurfaceW;
  c->display.height = kSurfaceH;
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    grid(*c, true);
    for (long n = std::atol(argv[2]); n > 0; --n) yorv::forms::PaintPage(*c);
  } else {
    grid(*c, false);
    const double plain = 1e3 / yorv::bench::Rate([&] { yorv::forms::PaintPage(*c); }, kRunSeconds);
    grid(*c, true);
    const double formatted = 1e3 / yorv::bench::Rate([&] { yorv::forms::PaintPage(*c); }, kRunSeconds);
    std::printf("grid of %d rows x %d columns painted\n", kRows, kCols);
    std::printf("every cell with its own attributes: %.3f ms\n", formatted);
    std::printf("no cell attributes: %.3f ms\n", plain);
  }
  yorv::DestroyContext(c);
  return 0;
}
