// yorvtok: the build step of script files. Reads plain YBasic source and writes it pre-tokenised
// (keywords as codes, names as name units, stored jump targets, a position marker per line), or
// as a compiled image.
//   yorvtok IN.bas -o OUT [--image] [--slots] [--scramble] [--no-lines]
//     --image     header, library table and label table before the text
//     --slots     image whose names carry variable slots (implies --image)
//     --scramble  image text XOR-ed with the build key; without --image the whole file scrambled
//     --no-lines  no position markers: error reports and the debugger cannot name the line
// An error of the label scan ends it with "error N at line L" on stderr, status 1 and no output
// file. Usage errors give status 2.
#include <cstdio>
#include <string>
#include <string_view>

#include "host/context.h"
#include "platform/file.h"
#include "script/encode.h"

namespace {

int usage() {
  std::fputs("usage: yorvtok IN.bas -o OUT [--image] [--slots] [--scramble] [--no-lines]\n", stderr);
  return 2;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
  std::string in, outPath;
  yorv::script::EncodeOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "-o" && i + 1 < argc) outPath = argv[++i];
    else if (a == "--image") o.image = true;
    else if (a == "--slots") o.slots = true;
    else if (a == "--scramble") o.scramble = true;
    else if (a == "--no-lines") o.lines = false;
    else if (!a.empty() && a[0] == '-') return usage();
    else if (in.empty()) in = std::string(a);
    else return usage();
  }
  if (in.empty() || outPath.empty()) return usage();
  std::string source, error;
  if (!yorv::platform::ReadFile(in, source, error)) {
    std::fprintf(stderr, "yorvtok: %s\n", error.c_str());
    return 2;
  }
  o.file = baseName(in);

  yorv::AppContext* c = yorv::CreateContext();
  c->log.flags = 0;
  std::string out;
  yorv::script::EncodeFailure why;
  int ok = yorv::script::EncodeScript(c->interp, source, o, out, why);
  yorv::DestroyContext(c);
  if (!ok) {
    std::fprintf(stderr, "error %d at line %d\n", why.number, why.line);
    return 1;
  }
  if (!yorv::platform::WriteOutputFile(outPath, out, error)) {
    std::fprintf(stderr, "yorvtok: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
