// ybasic: runs one YBasic script without a window, on a headless application context.
//   ybasic [OPTIONS] FILE      runs FILE (plain text like a page's inline script; pre-tokenised
//                              text and compiled images are recognised by their bytes)
//   ybasic [OPTIONS] -e TEXT   runs TEXT
//   ybasic --builtins          lists the keyword table: per row its id, kind, signature and
//                              whether its body exists ("built"), is still to come ("pending"),
//                              or the row is a keyword or an intrinsic
// Options: -b BUNDLE, --db FILE, --screen WxH, --screenshot FILE.png.
// print goes to standard output. A runtime error writes the framed report to standard error,
// then "error N", and the status is 1; exit(n) ends with n, a normal end with 0. -b opens a
// bundle read-only, so "!name" scripts and error-handler pages can be found, and gives the
// database the bundle's workspace path as yorvrun does (BUNDLE.db); --db names the database file
// instead; without either the database lives in memory for the run. Drawing needs a
// surface: --screen or --screenshot makes one (240x320 unless --screen says otherwise), and
// --screenshot writes it as PNG when the script has ended, whether it ended well or not.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bundle/container.h"
#include "db/workspace.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "platform/display.h"
#include "platform/file.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/params.h"
#include "script/program.h"
#include "script/source.h"
#include "script/state.h"

namespace {

using namespace yorv;

void toStdout(AppContext&, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void toStderr(AppContext&, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

int pageRequested(AppContext&, std::string_view page, bool) {
  std::fprintf(stderr, "ybasic: page change requested: %.*s\n", (int)page.size(), page.data());
  return 1;
}

int usage() {
  std::fprintf(stderr, "usage: ybasic [-b BUNDLE] [--db FILE] [--screen WxH] [--screenshot FILE.png] FILE\n"
                       "       ybasic [-b BUNDLE] [--db FILE] [--screen WxH] [--screenshot FILE.png] -e TEXT\n");
  return 2;
}

// "WxH" with both sides positive; CreateSurface applies its own limits.
bool parseSize(const char* text, int& w, int& h) {
  char x = 0;
  int n = 0;
  return std::sscanf(text, "%d%c%d%n", &w, &x, &h, &n) == 3 && (x == 'x' || x == 'X') && text[n] == 0 && w > 0 &&
         h > 0;
}

// The form a buffer runs as: images and pre-tokenised text are script files; anything else is
// plain text with its keywords recognised.
int formOf(std::string& bytes) {
  script::DescrambleFile(bytes);
  if (bytes.size() >= 4) {
    uint32_t magic = (uint8_t)bytes[0] | (uint8_t)bytes[1] << 8 | (uint8_t)bytes[2] << 16 | (uint32_t)(uint8_t)bytes[3] << 24;
    if ((magic & 0xFFFFFE00u) == 0xFEFFFE00u) return script::kFormFile;
  }
  return script::LooksPreTokenised(bytes) ? script::kFormFile : script::kFormInline;
}

// The status to end with once standard output is flushed: a failed write to it (a full disk)
// is reported and never ends with 0.
int finishStdout(int status) {
  std::string error;
  if (platform::FinishStdout(error)) return status;
  std::fprintf(stderr, "ybasic: %s\n", error.c_str());
  return status ? status : 2;
}

int listBuiltins() {
  int built = 0, pending = 0;
  for (const script::KeywordRow& r : script::KeywordTable()) {
    const char* status = "keyword";
    if (script::IsIntrinsic(r.id)) status = "intrinsic";
    else if (script::RowHandler(r)) status = "built", ++built;
    else if ((r.kind & (script::kKindString | script::kKindValue | script::kKindReal)) && !(r.kind & script::kKindBlock))
      status = "pending", ++pending;
    std::printf("%-16.*s %3d %3d %-9s \"%.*s\"\n", (int)r.name.size(), r.name.data(), r.id, r.kind, status,
                (int)r.signature.size(), r.signature.data());
  }
  std::printf("%d of %d built-ins have a body\n", built, built + pending);
  return finishStdout(0);
}

} // namespace

int main(int argc, char** argv) {
  std::string bundlePath, dbPath, text, file, screenshot;
  bool inlineText = false, surface = false;
  int width = 240, height = 320;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--builtins") return listBuiltins();
    if (a == "-b" && i + 1 < argc) bundlePath = argv[++i];
    else if (a == "--db" && i + 1 < argc) dbPath = argv[++i];
    else if (a == "-e" && i + 1 < argc) text = argv[++i], inlineText = true;
    else if (a == "--screen" && i + 1 < argc) {
      if (!parseSize(argv[++i], width, height)) return usage();
      surface = true;
    } else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i], surface = true;
    else if (!a.empty() && a[0] == '-') return usage();
    else if (file.empty() && !inlineText) file = std::string(a);
    else return usage();
  }
  if (file.empty() && !inlineText) return usage();
  std::string error;
  if (!inlineText && !platform::ReadFile(file, text, error)) {
    std::fprintf(stderr, "ybasic: %s\n", error.c_str());
    return 2;
  }

  AppContext& c = *CreateContext();
  c.log.flags = 0;
  if (surface) {
    c.display.screenWidth = width;
    c.display.screenHeight = height;
    if (!gfx::CreateSurface(c, width, height)) {
      std::fprintf(stderr, "ybasic: cannot make a %dx%d surface\n", width, height);
      DestroyContext(&c);
      return 2;
    }
  }
  if (!bundlePath.empty() && bundle::BundleOpen(c.bundle, bundlePath, 2, 200, 0) != 1) {
    std::fprintf(stderr, "ybasic: cannot open bundle %s\n", bundlePath.c_str());
    DestroyContext(&c);
    return 2;
  }
  db::CreateWorkspace(c, bundlePath);
  if (!dbPath.empty() || bundlePath.empty()) c.db.path = dbPath.empty() ? ":memory:" : dbPath;
  script::InterpState& st = c.interp;
  script::ResetInterpreter(c);
  st.printSink = toStdout;
  st.reportSink = toStderr;
  st.loadPage = pageRequested;
  st.pageName = inlineText ? "-e" : file;

  int form = formOf(text);
  if (script::LoadScriptBytes(c.interp, std::move(text), form)) script::RunLoadedScript(c);

  int outStatus = finishStdout(0); // before "error N", so the two streams stay in order
  int status = 0;
  if (st.error.number) {
    std::fprintf(stderr, "error %d\n", st.error.number);
    status = 1;
  } else if (c.run.quit) {
    status = c.run.exitCode;
  }
  if (status == 0) status = outStatus;
  const DisplayState& d = c.display;
  if (!screenshot.empty() && !platform::WritePng(screenshot, d.frame.data(), d.width, d.height, d.width,
                                                 gfx::Packing(d.bitsPerPixel).format, error)) {
    std::fprintf(stderr, "ybasic: %s\n", error.c_str());
    if (status == 0) status = 2;
  }
  script::ReleaseInterpreter(c); // closes the script's files, then the database and the bundle go
  db::FreeWorkspace(c);
  if (!bundlePath.empty()) bundle::BundleClose(c.bundle);
  DestroyContext(&c);
  return status;
}
