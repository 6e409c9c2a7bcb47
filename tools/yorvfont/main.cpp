// yorvfont: converts BDF bitmap fonts into the runtime's font files and tables, and describes
// font files.
//   yorvfont yfnt IN.bdf OUT.fnt [--control]          one bit per pixel
//   yorvfont yfns IN.bdf OUT.fnt [--scale N] [--control]  anti-aliased, N x N source pixels each
//   yorvfont info FILE.fnt                            header and glyph count
//   yorvfont inc IN.bdf ROWS SKIP                     compiled-in table (stdout)
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bdf.h"
#include "gfx/font_file.h"
#include "platform/file.h"
#include "writer.h"

namespace {

constexpr int kBuiltinRows = 16; // a compiled-in glyph holds 16 rows
constexpr int kMaxScale = 16;    // yfns: source pixels per output pixel along each axis

int usage() {
  std::fprintf(stderr,
               "usage: yorvfont yfnt IN.bdf OUT.fnt [--control]\n"
               "       yorvfont yfns IN.bdf OUT.fnt [--scale N] [--control]\n"
               "       yorvfont info FILE.fnt\n"
               "       yorvfont inc IN.bdf ROWS SKIP\n");
  return 2;
}

// The status to end with once standard output is flushed: a failed write to it (a full disk)
// is reported and never ends with 0.
int finishStdout(int status) {
  std::string error;
  if (yorv::platform::FinishStdout(error)) return status;
  std::fprintf(stderr, "yorvfont: %s\n", error.c_str());
  return status ? status : 1;
}

int info(const std::string& path) {
  std::string bytes, error;
  if (!yorv::platform::ReadFile(path, bytes, error)) {
    std::fprintf(stderr, "yorvfont: %s\n", error.c_str());
    return 1;
  }
  yorv::gfx::FontSlot slot;
  yorv::gfx::FontFileInfo fi;
  int ok = yorv::gfx::ReadFontFile(slot, std::span((const uint8_t*)bytes.data(), bytes.size()), &fi);
  if (fi.kind == 0) {
    std::fprintf(stderr, "yorvfont: %s: not a font file (YFNT or YFNS)\n", path.c_str());
    return 1;
  }
  int stored = 0;
  for (const auto& page : *slot.table)
    if (page)
      for (const auto& g : *page) stored += g != nullptr;
  std::printf("magic %s\nglyphs %d\nflags 0x%04X\nnominal width %d\nrows %d\ncontrol glyphs %s\n"
              "glyphs stored %d\n",
              fi.kind == yorv::gfx::kFontBits ? "YFNT" : "YFNS", fi.count, fi.flags, fi.nominalWidth, fi.rows,
              fi.trailer ? "yes" : "no", stored);
  if (!ok) {
    std::fprintf(stderr, "yorvfont: %s: cut short after %d glyph records\n", path.c_str(), fi.glyphsRead);
    return finishStdout(1);
  }
  return finishStdout(0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string cmd = argv[1];
  if (cmd == "info") return argc == 3 ? info(argv[2]) : usage();

  yorvfont::BdfFont font;
  std::string err;
  if (cmd == "inc") {
    int rows = 0, skip = 0;
    if (argc != 5 || !yorvfont::ParseInt(argv[3], 1, kBuiltinRows, rows) ||
        !yorvfont::ParseInt(argv[4], -yorvfont::kMaxRows, yorvfont::kMaxRows, skip))
      return usage();
    if (!yorvfont::ReadBdf(argv[2], font, err)) {
      std::fprintf(stderr, "yorvfont: %s\n", err.c_str());
      return 1;
    }
    const char* base = std::strrchr(argv[2], '/');
    std::fputs(yorvfont::MakeBuiltinTable(font, rows, skip, base ? base + 1 : argv[2]).c_str(), stdout);
    return finishStdout(0);
  }
  if ((cmd != "yfnt" && cmd != "yfns") || argc < 4) return usage();
  yorvfont::WriteOptions opt;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--control") == 0) {
      opt.controlGlyphs = true;
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      if (!yorvfont::ParseInt(argv[++i], 1, kMaxScale, opt.scale)) return usage();
    } else {
      return usage();
    }
  }
  if (!yorvfont::ReadBdf(argv[2], font, err)) {
    std::fprintf(stderr, "yorvfont: %s\n", err.c_str());
    return 1;
  }
  auto data = cmd == "yfnt" ? yorvfont::MakeYfnt(font, opt) : yorvfont::MakeYfns(font, opt);
  if (!yorv::platform::WriteOutputFile(argv[3], std::string_view((const char*)data.data(), data.size()), err)) {
    std::fprintf(stderr, "yorvfont: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
