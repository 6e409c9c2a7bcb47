// The yorvpack command handlers over the bundle subsystem (src/bundle). Every command opens the
// bundle, does its work, closes it and reports a failure as one line on stderr.
#include "commands.h"

#include <cstdio>

#include "bundle/container.h"
#include "bundle/pack.h"
#include "bundle/search.h"
#include "host/context.h"
#include "platform/file.h"
#include "script/encode.h"

namespace yorv::pack {

namespace {

constexpr int kMaxOpen = bundle::kMaxOpenFiles;
constexpr size_t kCatChunk = 64 * 1024;

int fail(const std::string& message) {
  std::fprintf(stderr, "yorvpack: %s\n", message.c_str());
  return 1;
}

// Opens path as a bundle (mode 0 read-write, 2 read-only); an empty string when it worked.
std::string openBundle(AppContext& c, const std::string& path, int mode) {
  switch (bundle::BundleOpen(c, path, mode, kMaxOpen, 0)) {
  case 1: return {};
  case 0: return "cannot open " + path;
  case -1: return path + ": not a bundle";
  default: return path + ": unknown bundle version or damaged header";
  }
}

// The file names in directory order, the header entry left out.
std::vector<std::string> fileNames(AppContext& c) {
  std::vector<std::string> names;
  std::string name;
  for (int found = bundle::BundleFindFirst(c, "*", name); found; found = bundle::BundleFindNext(c, name))
    if (c.bundle.searchPos - 1 != 0) names.push_back(name);
  return names;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isScript(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& ch : ext) ch = (char)(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return ext == ".bas";
}

// .bas files go in as compiled images with slot numbers, under their own names.
bool compileScript(AppContext& c, const std::string& name, std::string& data, std::string& error) {
  if (!isScript(name)) return true;
  script::EncodeOptions o;
  o.image = o.slots = true;
  o.file = name;
  std::string out;
  script::EncodeFailure why;
  if (!script::EncodeScript(c, data, o, out, why)) {
    error = name + ": error " + std::to_string(why.number) + " at line " + std::to_string(why.line);
    return false;
  }
  data = std::move(out);
  return true;
}

} // namespace

int Create(AppContext& c, Args args) {
  bool compile = args.size() == 3;
  if (compile && args[0] != "--compile") return fail("unknown option " + args[0]);
  if (compile) args = args.subspan(1);
  std::string error;
  return bundle::PackDirectory(c, args[1], args[0], error, compile ? compileScript : nullptr) ? 0 : fail(error);
}

int List(AppContext& c, Args args) {
  std::string error = openBundle(c, args[0], 2);
  if (!error.empty()) return fail(error);
  for (const std::string& name : fileNames(c))
    std::printf("%s\t%lld\t%d\n", name.c_str(), (long long)bundle::BundleFileLength(c, name),
                (int)bundle::BundleFileRevision(c, name));
  bundle::BundleClose(c);
  return 0;
}

int Extract(AppContext& c, Args args) {
  std::string error = openBundle(c, args[0], 2);
  if (!error.empty()) return fail(error);
  if (!platform::MakeDirs(args[1])) error = "cannot make folder " + args[1];
  for (const std::string& name : fileNames(c)) {
    if (!error.empty()) break;
    // Names from a damaged or foreign bundle must not reach outside the target folder.
    if (!bundle::IsValidName(name, bundle::kDefaultNameLen) || name == "." || name == "..") {
      error = "unsafe file name in bundle: \"" + name + "\"";
      break;
    }
    std::string data;
    bundle::BundleReadWhole(c, name, data);
    if (!platform::WriteFileAtomic(args[1] + "/" + name, data)) error = "cannot write " + args[1] + "/" + name;
  }
  bundle::BundleClose(c);
  return error.empty() ? 0 : fail(error);
}

int Cat(AppContext& c, Args args) {
  std::string error = openBundle(c, args[0], 2);
  if (!error.empty()) return fail(error);
  int h = bundle::BundleFileOpen(c, args[1], bundle::kModeExisting, 0);
  if (h < 0) {
    bundle::BundleClose(c);
    return fail("no file \"" + args[1] + "\" in " + args[0]);
  }
  std::vector<char> buf(kCatChunk);
  bool ok = true;
  while (size_t n = bundle::BundleFileRead(c, h, buf.data(), buf.size()))
    ok = ok && std::fwrite(buf.data(), 1, n, stdout) == n;
  bundle::BundleClose(c);
  ok = std::fflush(stdout) == 0 && ok;
  return ok ? 0 : fail("cannot write to standard output");
}

int Add(AppContext& c, Args args) {
  std::string error = openBundle(c, args[0], 0);
  if (!error.empty()) return fail(error);
  if (c.bundle.readOnly) error = args[0] + ": read-only bundle";
  for (size_t i = 1; i < args.size() && error.empty(); ++i) {
    std::string name = baseName(args[i]);
    std::string data;
    if (!bundle::IsValidName(name, c.bundle.nameLen))
      error = "bad file name for a bundle: \"" + name + "\"";
    else if (!platform::ReadFile(args[i], data))
      error = "cannot read " + args[i];
    else if (!bundle::BundleWriteWhole(c, name, data, 0))
      error = "cannot store " + name + " (bundle full?)";
  }
  bundle::BundleClose(c);
  return error.empty() ? 0 : fail(error);
}

int Remove(AppContext& c, Args args) {
  std::string error = openBundle(c, args[0], 0);
  if (!error.empty()) return fail(error);
  if (!bundle::BundleFileDelete(c, args[1])) error = "cannot delete \"" + args[1] + "\" from " + args[0];
  bundle::BundleClose(c);
  return error.empty() ? 0 : fail(error);
}

} // namespace yorv::pack
