// The yorvpack command handlers over the bundle container (src/bundle), which they use without
// the runtime's host: no hooks are set, so a damaged file fails its call instead of ending the
// process, and the commands report it by name. Every command opens the bundle, does its work,
// closes it and reports each failure as one line on stderr.
#include "commands.h"

#include <cstdio>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "bundle/directory.h"
#include "bundle/draft.h"
#include "bundle/pack.h"
#include "bundle/survey.h"
#include "host/context.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "script/encode.h"

namespace yorv::pack {

namespace {

constexpr int kMaxOpen = bundle::kMaxOpenFiles;
constexpr size_t kCatChunk = 64 * 1024;

void report(const std::string& message) { std::fprintf(stderr, "yorvpack: %s\n", message.c_str()); }

int fail(const std::string& message) {
  report(message);
  return 1;
}

// Ends a command that wrote to standard output: a failed write there fails the command.
int finish(int status) {
  std::string error;
  if (!platform::FinishStdout(error)) return fail(error);
  return status;
}

enum OpenMode : int { kReadWrite = 0, kReadOnly = 2 };

// Opens path as a bundle; an empty string when it worked.
std::string openBundle(bundle::BundleState& s, const std::string& path, OpenMode mode) {
  platform::PathKind kind = platform::TargetKindOf(path);
  if (kind != platform::PathKind::kRegular)
    return path + (kind == platform::PathKind::kMissing ? ": no such file" : ": not a regular file");
  switch (bundle::BundleOpen(s, path, mode, kMaxOpen, 0)) {
  case 1: return {};
  case 0: return s.fault == bundle::BundleFault::kBusy ? path + ": in use by another program" : "cannot open " + path;
  case -1: return path + ": not a bundle";
  default: return path + ": unknown bundle version or damaged header";
  }
}

// A name as it may be printed: control bytes, DEL and the backslash escaped.
std::string printable(const std::string& name) {
  std::string out;
  for (unsigned char ch : name) {
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch < 0x20 || ch == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += (char)ch;
    }
  }
  return out;
}

std::string damageText(const bundle::FileReport& f) {
  return printable(f.name) + ": damaged: " + std::to_string(f.soundBlocks) + " of " +
         std::to_string(bundle::BlocksFor(f.size)) + " blocks in place";
}

// The files of an open bundle, packed or not; false (after a message) on a read error.
bool surveyFiles(bundle::BundleState& s, bundle::Survey& sv) {
  if (s.packed) {
    sv = bundle::Survey{};
    for (size_t i = 1; i < s.entries.size(); ++i)
      if (!s.entries[i].name.empty()) sv.files.push_back({(int)i, s.entries[i].name, s.entries[i].size});
    return true;
  }
  if (bundle::SurveyBundle(s, sv)) return true;
  report("cannot read the directory or the block table");
  return false;
}

int openEntry(bundle::BundleState& s, const bundle::FileReport& f) {
  return s.packed ? bundle::BundleFileOpen(s, f.name, bundle::kModeExisting, 0) : bundle::BundleFileOpenEntry(s, f.entry);
}

bool readEntry(bundle::BundleState& s, const bundle::FileReport& f, std::string& data) {
  int h = openEntry(s, f);
  if (h < 0) return false;
  data.assign((size_t)f.size, '\0');
  bool ok = bundle::BundleFileRead(s, h, data.data(), data.size()) == data.size();
  bundle::BundleFileClose(s, h);
  return ok;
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

// .bas files go in as compiled images with slot numbers, under their own names. The script
// encoder works on an interpreter's state, made on the first script.
bool compileScript(AppContext*& c, const std::string& name, std::string& data, std::string& error) {
  if (!isScript(name)) return true;
  if (!c) c = CreateContext();
  script::EncodeOptions o;
  o.image = o.slots = true;
  o.file = name;
  std::string out;
  script::EncodeFailure why;
  if (!script::EncodeScript(c->interp, data, o, out, why)) {
    error = name + ": error " + std::to_string(why.number) + " at line " + std::to_string(why.line);
    return false;
  }
  data = std::move(out);
  return true;
}

// Builds the bundle at `out`. A regular file (or a new one) is replaced by a rename; a link is
// followed to its target; a device or FIFO gets the bytes of a bundle built beside it in TMPDIR.
std::string createBundle(bundle::BundleState& s, const std::string& dir, const std::string& out, const bundle::PackFilter& filter) {
  std::string target;
  if (!platform::ResolveLinks(out, target)) return out + ": a link that cannot be followed";
  std::string error;
  switch (platform::PathKindOf(target)) {
  case platform::PathKind::kMissing:
  case platform::PathKind::kRegular:
    bundle::PackDirectory(s, dir, target, error, filter);
    return error;
  case platform::PathKind::kStream: {
    std::string tmp = platform::TempPath("yorvpack.bdb");
    std::string bytes;
    if (bundle::PackDirectory(s, dir, tmp, error, filter) && !platform::ReadFile(tmp, bytes)) error = "cannot read " + tmp;
    platform::FileDelete(tmp);
    if (error.empty()) platform::WriteOutputFile(out, bytes, error);
    return error;
  }
  default: return out + ": not a file a bundle can be written to";
  }
}

} // namespace

int Create(Args args) {
  bool compile = args.size() == 3;
  if (compile && args[0] != "--compile") return fail("unknown option " + args[0]);
  if (compile) args = args.subspan(1);
  bundle::BundleState s;
  AppContext* c = nullptr;
  bundle::PackFilter filter;
  if (compile)
    filter = [&c](const std::string& name, std::string& data, std::string& error) { return compileScript(c, name, data, error); };
  std::string error = createBundle(s, args[1], args[0], filter);
  DestroyContext(c);
  return error.empty() ? 0 : fail(error);
}

int List(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadOnly);
  if (!error.empty()) return fail(error);
  bundle::Survey sv;
  int status = surveyFiles(s, sv) ? 0 : 1;
  for (const bundle::FileReport& f : sv.files) {
    std::printf("%s\t%u\t%d\n", printable(f.name).c_str(), f.size, (int)f.revision);
    if (f.chain != bundle::ChainStatus::kWhole) status = fail(damageText(f));
  }
  bundle::BundleClose(s);
  return finish(status);
}

int Extract(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadOnly);
  if (!error.empty()) return fail(error);
  bundle::Survey sv;
  int status = surveyFiles(s, sv) ? 0 : 1;
  if (!platform::MakeDirs(args[1])) {
    bundle::BundleClose(s);
    return fail("cannot make folder " + args[1]);
  }
  for (const bundle::FileReport& f : sv.files) {
    std::string path = args[1] + "/" + f.name;
    std::string data;
    // Names from a damaged or foreign bundle must not reach outside the target folder.
    if (!bundle::IsValidName(f.name, bundle::kDefaultNameLen) || f.name == "." || f.name == "..")
      error = "unsafe file name in bundle: \"" + printable(f.name) + "\"";
    else if (f.chain != bundle::ChainStatus::kWhole)
      error = damageText(f);
    else if (platform::PathKindOf(path) == platform::PathKind::kLink)
      error = path + ": a link is in the way, not followed";
    else if (!readEntry(s, f, data))
      error = "cannot read " + printable(f.name);
    else
      platform::WriteOutputFile(path, data, error);
    if (!error.empty()) status = fail(error);
    error.clear();
  }
  bundle::BundleClose(s);
  return status;
}

int Cat(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadOnly);
  if (!error.empty()) return fail(error);
  int h = bundle::BundleFileOpen(s, args[1], bundle::kModeExisting, 0);
  if (h < 0) {
    bool damaged = s.fault == bundle::BundleFault::kDamaged;
    bundle::BundleClose(s);
    return fail(damaged ? printable(args[1]) + ": damaged" : "no file \"" + printable(args[1]) + "\" in " + args[0]);
  }
  std::vector<char> buf(kCatChunk);
  while (size_t n = bundle::BundleFileRead(s, h, buf.data(), buf.size()))
    if (std::fwrite(buf.data(), 1, n, stdout) != n) break;
  bundle::BundleClose(s);
  return finish(0);
}

int Add(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadWrite);
  if (!error.empty()) return fail(error);
  if (s.readOnly) error = args[0] + ": read-only bundle";
  // Every file goes into a draft of its own; one barrier then publishes them all.
  std::vector<bundle::Draft> drafts;
  for (size_t i = 1; i < args.size() && error.empty(); ++i) {
    std::string name = baseName(args[i]);
    std::string data;
    int freeEntry;
    bundle::Entry stored;
    if (!bundle::IsValidName(name, s.nameLen)) {
      error = "bad file name for a bundle: \"" + printable(name) + "\"";
    } else if (!platform::ReadFile(args[i], data, error)) {
    } else {
      int index = bundle::FindEntry(s, name, &freeEntry);
      if (index > 0 && bundle::ReadEntry(s, index, stored) && stored.name != name)
        report(name + " replaces " + stored.name + " (names compare without case; it keeps the stored name)");
      drafts.emplace_back().name = name;
      if (!bundle::DraftWrite(s, drafts.back(), std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size())))
        error = "cannot store " + name + (s.fault == bundle::BundleFault::kIo ? ": write error" : ": bundle full");
    }
  }
  if (!bundle::DraftCommit(s, drafts, bundle::DraftRevision::kBump) && error.empty()) error = "cannot store the files: bundle full";
  if (!bundle::BundleClose(s) && error.empty()) error = "cannot write " + args[0];
  return error.empty() ? 0 : fail(error);
}

int Remove(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadWrite);
  if (!error.empty()) return fail(error);
  if (!bundle::BundleFileDelete(s, args[1])) error = "cannot delete \"" + printable(args[1]) + "\" from " + args[0];
  if (!bundle::BundleClose(s) && error.empty()) error = "cannot write " + args[0];
  return error.empty() ? 0 : fail(error);
}

int Check(Args args) {
  bundle::BundleState s;
  std::string error = openBundle(s, args[0], kReadOnly);
  if (!error.empty()) return fail(error);
  bundle::Survey sv;
  if (!surveyFiles(s, sv)) {
    bundle::BundleClose(s);
    return 1;
  }
  int findings = 0;
  auto finding = [&findings](const std::string& text) {
    ++findings;
    report(text);
  };
  for (const bundle::FileReport& f : sv.files) {
    if (f.chain != bundle::ChainStatus::kWhole) finding(damageText(f));
    if (f.tail) finding(printable(f.name) + ": a write was cut off; blocks hang past its end");
  }
  if (sv.leaked) finding(std::to_string(sv.leaked) + " blocks that no file reaches");
  if (sv.partialBlock) finding("the bundle ends inside a block");
  bundle::BundleClose(s);
  if (findings) report("'yorvpack repair " + args[0] + "' frees unreached blocks and cuts damaged files to what is whole");
  else std::printf("%s: %zu files, no damage\n", args[0].c_str(), sv.files.size());
  return finish(findings ? 1 : 0);
}

int Repair(Args args) {
  bundle::BundleState s;
  // The read-write open reclaims what it can by itself; the survey before it says what was there.
  std::string error = openBundle(s, args[0], kReadOnly);
  if (!error.empty()) return fail(error);
  bundle::Survey before;
  bool read = surveyFiles(s, before);
  bool packed = s.packed;
  bundle::BundleClose(s);
  if (!read) return 1;
  if (packed) return fail(args[0] + ": a packed bundle cannot be repaired");
  error = openBundle(s, args[0], kReadWrite);
  if (!error.empty()) return fail(error);
  bundle::Survey sv;
  bool ok = bundle::SurveyBundle(s, sv) && bundle::Repair(s, sv);
  ok = bundle::BundleClose(s) && ok;
  if (!ok) return fail("cannot write " + args[0]);
  for (size_t i = 0; i < before.files.size(); ++i)
    if (before.files[i].chain != bundle::ChainStatus::kWhole)
      std::printf("%s: cut to %u bytes (was %u)\n", printable(before.files[i].name).c_str(), sv.files[i].size, before.files[i].size);
  std::printf("%lld blocks freed\n", (long long)before.leaked);
  return finish(0);
}

} // namespace yorv::pack
