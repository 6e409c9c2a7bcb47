// ybasic: runs one YBasic script without a window, on a headless application context.
//   ybasic [-b BUNDLE] FILE      runs FILE (plain text like a page's inline script; pre-tokenised
//                                text and compiled images are recognised by their bytes)
//   ybasic [-b BUNDLE] -e TEXT   runs TEXT
// print goes to standard output. A runtime error writes the framed report to standard error,
// then "error N", and the status is 1; exit(n) ends with n, a normal end with 0. -b opens a
// bundle read-only, so "!name" scripts and error-handler pages can be found.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "bundle/container.h"
#include "host/context.h"
#include "platform/file.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/source.h"
#include "script/state.h"

namespace {

using namespace yorv;

void toStdout(AppContext&, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void toStderr(AppContext&, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

int pageRequested(AppContext&, std::string_view page) {
  std::fprintf(stderr, "ybasic: page change requested: %.*s\n", (int)page.size(), page.data());
  return 1;
}

int usage() {
  std::fprintf(stderr, "usage: ybasic [-b BUNDLE] FILE\n       ybasic [-b BUNDLE] -e TEXT\n");
  return 2;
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

} // namespace

int main(int argc, char** argv) {
  std::string bundlePath, text, file;
  bool inlineText = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "-b" && i + 1 < argc) bundlePath = argv[++i];
    else if (a == "-e" && i + 1 < argc) text = argv[++i], inlineText = true;
    else if (!a.empty() && a[0] == '-') return usage();
    else if (file.empty() && !inlineText) file = std::string(a);
    else return usage();
  }
  if (file.empty() && !inlineText) return usage();
  if (!inlineText && !platform::ReadFile(file, text)) {
    std::fprintf(stderr, "ybasic: cannot read %s\n", file.c_str());
    return 2;
  }

  AppContext& c = *CreateContext();
  c.log.flags = 0;
  if (!bundlePath.empty() && bundle::BundleOpen(c, bundlePath, 2, 200, 0) != 1) {
    std::fprintf(stderr, "ybasic: cannot open bundle %s\n", bundlePath.c_str());
    DestroyContext(&c);
    return 2;
  }
  script::InterpState& st = c.interp;
  script::ResetInterpreter(c);
  st.printSink = toStdout;
  st.reportSink = toStderr;
  st.loadPage = pageRequested;
  st.pageName = inlineText ? "-e" : file;

  int form = formOf(text);
  if (script::LoadScriptBytes(c, std::move(text), form)) script::RunLoadedScript(c);
  std::fflush(stdout);

  int status = 0;
  if (st.error.number) {
    std::fprintf(stderr, "error %d\n", st.error.number);
    status = 1;
  } else if (c.run.quit) {
    status = c.run.exitCode;
  }
  if (!bundlePath.empty()) bundle::BundleClose(c);
  script::ReleaseInterpreter(c);
  DestroyContext(&c);
  return status;
}
