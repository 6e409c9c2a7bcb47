// yorvrun: runs an application bundle.
//   yorvrun [--headless] [--screen WxH] [--root DIR] [--debug] [--play FILE.jrn]
//           [--screenshot FILE.png [--after MS]] [BUNDLE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/startup.h"

namespace {

// Prints the usage text to standard error and returns 2, which main hands back as the exit status
// for any unknown, repeated or malformed argument.
int usage() {
  std::fprintf(stderr,
               "usage: yorvrun [--headless] [--screen WxH] [--root DIR] [--debug] [--play FILE.jrn]\n"
               "               [--screenshot FILE.png [--after MS]] [BUNDLE]\n");
  return 2;
}

// Accepts only "WxH" or "WXH": sscanf must fill all three fields and %n must stop on the
// terminating zero, so "320x240px" fails. Width must be 2..8192 and height 53..8192, so "320x240"
// gives w=320, h=240.
bool parseSize(const char* text, int& w, int& h) {
  char x = 0;
  int n = 0;
  return std::sscanf(text, "%d%c%d%n", &w, &x, &h, &n) == 3 && (x == 'x' || x == 'X') && text[n] == 0 &&
         w >= 2 && h > 52 && w <= 8192 && h <= 8192;
}

} // namespace

int main(int argc, char** argv) {
  yorv::RunOptions opt;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // An option that needs a value but comes last skips its branch and reaches the "--" test
    // below, so "--play" alone ends in usage.
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(a, "--headless")) opt.headless = true;
    else if (!std::strcmp(a, "--debug")) opt.debugOutput = true;
    else if (!std::strcmp(a, "--screen") && hasValue) {
      if (!parseSize(argv[++i], opt.screenWidth, opt.screenHeight)) return usage();
    } else if (!std::strcmp(a, "--root") && hasValue) opt.root = argv[++i];
    else if (!std::strcmp(a, "--screenshot") && hasValue) opt.screenshot = argv[++i];
    else if (!std::strcmp(a, "--play") && hasValue) opt.play = argv[++i];
    else if (!std::strcmp(a, "--after") && hasValue) opt.screenshotAfterMs = std::atoi(argv[++i]);
    else if (a[0] == '-' && a[1] == '-') return usage();
    else if (opt.cmdLine.empty()) opt.cmdLine = a;
    else return usage();
  }
  return yorv::RunYorv(opt);
}
