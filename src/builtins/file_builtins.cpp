// File built-ins bound to their keyword rows: the numbered files (fopen, fclose, feof, fsize,
// ftell, fseek, the fwrite and fread families), whole files (loadblobfile, saveblobfile,
// loadarray), names (fdelete, frename, fmkdir, frmdir, fattr$, flist), fcopy, and the profile
// store (readprofile, writeprofile). The table of numbers is in script_files.h, the listing in
// file_list.h, copying in file_copy.h, the store in profile_store.h.
//
// Sections: numbered files -- reading -- writing -- names -- whole files -- profile -- table
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/background_copy.h"
#include "builtins/families.h"
#include "builtins/file_copy.h"
#include "builtins/file_list.h"
#include "builtins/profile_store.h"
#include "builtins/script_files.h"
#include "builtins/slash_escape.h"
#include "builtins/strings.h"
#include "builtins/whole_file.h"
#include "bundle/bundle_file.h"
#include "bundle/draft.h"
#include "host/context.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "script/errors.h"
#include "script/state.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using script::SetResult;
using script::Text;

constexpr int32_t kBinaryReadMax = 1016; // bytes freadbin$ reads for its escaped result
constexpr size_t kWipePiece = 1016;      // fdelete overwrites in pieces of this many bytes
constexpr uint8_t kWipeByte = 0xFF;
constexpr int32_t kLoadArraySpare = 128; // loadarray's string elements: the longest value + this

// Every location but 1 is the bundle, where a built-in takes both.
bool inHost(int32_t location) { return location == (int32_t)FileLocation::kHost; }

// The String variable of argument k, or null with error 15 (an array).
Text* stringVariable(AppContext& c, ParamBlock& p, int k) {
  if (p.Val(k).type == script::kTypeString) return &p.Val(k).text;
  script::RaiseError(c.interp, script::kErrStringExpected);
  return nullptr;
}

// The count variable of the fread family, when given.
void storeCount(ParamBlock& p, int k, size_t n) {
  if (p.Given(k)) script::PutInt(p.Val(k), (int32_t)n);
}

// --- Numbered files ------------------------------------------------------------------------------

// fopen name, location, mode [, data$, size]: a memory file takes the first size bytes of data$.
int32_t fopen(AppContext& c, ParamBlock& p) {
  std::string_view data;
  if (p.Given(3) && p.arg[3].text) {
    data = BinaryBytes(c.interp, *p.arg[3].text);
    data = data.substr(0, (size_t)std::max(p.Int(4), 0));
  }
  return ScriptFileOpen(c, p.Str(0), (FileLocation)p.Int(1), (OpenMode)p.Int(2), data);
}

// A free number is no error here: 0.
int32_t fclose(AppContext& c, ParamBlock& p) {
  int32_t n = p.Int(0);
  if (n < 0 || n >= kScriptFiles) return script::Fail(c.interp, script::kErrInvalidHandle);
  ScriptFile& f = c.builtins.files[(size_t)n];
  if (f.backend == FileBackend::kNone) return 0;
  return ScriptFileClose(c, f) ? 1 : 0;
}

int32_t feof(AppContext& c, ParamBlock& p) {
  int32_t n = p.Int(0);
  if (n < 0 || n >= kScriptFiles) return script::Fail(c.interp, script::kErrInvalidHandle);
  return c.builtins.files[(size_t)n].atEnd ? 1 : 0;
}

int32_t fsize(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  return f ? (int32_t)std::min<int64_t>(ScriptFileSize(c, *f), INT32_MAX) : 0;
}

int32_t ftell(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  return f ? (int32_t)std::min<int64_t>(ScriptFileTell(c, *f), INT32_MAX) : 0;
}

// Memory files report where they went (-1: outside the file); the others 1.
int32_t fseek(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  if (!f) return 0;
  int64_t at = ScriptFileSeek(c, *f, p.Int(1), p.Int(2));
  return f->backend == FileBackend::kMemory ? (int32_t)at : 1;
}

// --- Reading -------------------------------------------------------------------------------------

// Up to room bytes, the end flag set by what came back.
std::string readBytes(AppContext& c, ScriptFile& f, size_t room) {
  std::string bytes(room, '\0');
  bytes.resize(ScriptFileRead(c, f, bytes.data(), room));
  f.atEnd = ScriptFileEnded(c, f, room, bytes.size());
  return bytes;
}

// Bytes through the first line feed (kept), at most room of them; the file is left after them.
std::string readLine(AppContext& c, ScriptFile& f, size_t room) {
  std::string line;
  char piece[256];
  bool dry = false; // a read gave nothing before a line feed
  while (line.size() < room) {
    size_t want = std::min(sizeof piece, room - line.size());
    size_t got = ScriptFileRead(c, f, piece, want);
    if (got == 0) {
      dry = true;
      break;
    }
    const char* lf = static_cast<const char*>(std::memchr(piece, '\n', got));
    size_t keep = lf ? (size_t)(lf - piece) + 1 : got;
    line.append(piece, keep);
    if (keep < got) ScriptFileSeek(c, f, -(int64_t)(got - keep), platform::kSeekCur);
    if (lf) break;
  }
  f.atEnd = ScriptFileEnded(c, f, 1, dry ? 0 : 1);
  return line;
}

// The capacity a string result reads up to.
size_t resultRoom(const ParamBlock& p) {
  return p.dest.type == script::kTypeString ? (size_t)std::max(p.dest.text.cap, 0) : (size_t)script::kDefaultStringCapacity;
}

int32_t freadText(AppContext& c, ParamBlock& p, bool line) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  if (!f) return 0;
  std::string bytes = line ? readLine(c, *f, resultRoom(p)) : readBytes(c, *f, resultRoom(p));
  storeCount(p, 1, bytes.size());
  return SetResult(c, p, bytes);
}

int32_t fread(AppContext& c, ParamBlock& p) { return freadText(c, p, false); }
int32_t freadln(AppContext& c, ParamBlock& p) { return freadText(c, p, true); }

// freadbin$ n [, count, escape]: escaped, at most 1016 bytes in the short form.
int32_t freadbin(AppContext& c, ParamBlock& p) {
  if (!p.Int(2)) return freadText(c, p, false);
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  if (!f) return 0;
  std::string bytes = readBytes(c, *f, kBinaryReadMax);
  storeCount(p, 1, bytes.size());
  return SetResult(c, p, SlashEscape(bytes, EscapeForm::kShort));
}

// The bytes into the variable: as they are, or escaped in the short form (the variable grows).
int32_t storeRead(AppContext& c, Text& t, const std::string& bytes, bool escape) {
  if (!escape) FillBuffer(c, t, bytes);
  else if (!script::AssignText(c.interp, t, SlashEscape(bytes, EscapeForm::kShort))) return 0;
  return (int32_t)bytes.size();
}

// freadbin2 n, var$ [, escape, size]: up to size bytes, or the variable's capacity.
int32_t freadbin2(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  Text* t = f ? stringVariable(c, p, 1) : nullptr;
  if (!t) return 0;
  size_t room = (size_t)std::max(t->cap, 0);
  if (p.Int(3) > 0 && (size_t)p.Int(3) < room) room = (size_t)p.Int(3);
  return storeRead(c, *t, readBytes(c, *f, room), p.Int(2) != 0);
}

int32_t freadln2(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  Text* t = f ? stringVariable(c, p, 1) : nullptr;
  if (!t) return 0;
  return storeRead(c, *t, readLine(c, *f, (size_t)std::max(t->cap, 0)), p.Int(2) != 0);
}

// --- Writing -------------------------------------------------------------------------------------

// length bytes of t (0: its text); error 20 when the length reaches its capacity.
int32_t writeText(AppContext& c, ScriptFile& f, Text& t, int32_t length) {
  if (length >= t.cap && length > 0) return script::Fail(c.interp, script::kErrBounds);
  std::string_view bytes = length > 0 ? BinaryBytes(c.interp, t).substr(0, (size_t)length) : t.view();
  return (int32_t)ScriptFileWrite(c, f, bytes);
}

// t's text decoded from slash escapes in place (it never grows), then written.
int32_t writeDecoded(AppContext& c, ScriptFile& f, Text& t) {
  std::string bytes = SlashUnescape(t.view());
  FillBuffer(c, t, bytes);
  return (int32_t)ScriptFileWrite(c, f, bytes);
}

int32_t fwrite(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  return f ? writeText(c, *f, p.Val(1).text, p.Int(2)) : 0;
}

int32_t fwritebin(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  if (!f) return 0;
  return p.Int(2) > 0 ? writeText(c, *f, p.Val(1).text, p.Int(2)) : writeDecoded(c, *f, p.Val(1).text);
}

// fwritebin2 n, var$ [, offset, size]: size bytes from offset; both 0 as fwritebin.
int32_t fwritebin2(AppContext& c, ParamBlock& p) {
  ScriptFile* f = ScriptFileAt(c, p.Int(0));
  Text* t = f ? stringVariable(c, p, 1) : nullptr;
  if (!t) return 0;
  int64_t offset = p.Int(2), size = p.Int(3);
  if (offset == 0 && size == 0) return writeDecoded(c, *f, *t);
  if (offset < 0 || size < 0 || offset + size >= t->cap) return script::Fail(c.interp, script::kErrBounds);
  return (int32_t)ScriptFileWrite(c, *f, BinaryBytes(c.interp, *t).substr((size_t)offset, (size_t)size));
}

// --- Names ---------------------------------------------------------------------------------------

bool bundleFileOpen(const bundle::BundleState& s, std::string_view name) {
  return std::any_of(s.files.begin(), s.files.end(), [&](const bundle::OpenFile& f) { return f.used && bundle::SameName(f.name, name); });
}

// The file's bytes overwritten from its start with 0xFF, size / 1016 + 1 pieces.
void wipe(AppContext& c, std::string_view name, bool host) {
  ScriptFile f;
  f.backend = host ? FileBackend::kHost : FileBackend::kBundle;
  f.writable = true;
  if (host) f.host = platform::FileOpen(platform::DevicePath(name), platform::kFileRead | platform::kFileWrite);
  else f.handle = bundle::BundleFileOpen(c.bundle, name, bundle::kModeExisting, 0);
  if (host ? !f.host.IsOpen() : f.handle < 0) return;
  const std::string piece(kWipePiece, (char)kWipeByte);
  for (int64_t n = ScriptFileSize(c, f) / (int64_t)kWipePiece + 1; n > 0; --n)
    if (ScriptFileWrite(c, f, piece) != piece.size()) break;
  if (host) f.host.Sync();
  ScriptFileClose(c, f);
}

// fdelete location, name [, wipe]. An open bundle file is neither wiped nor deleted.
int32_t fdelete(AppContext& c, ParamBlock& p) {
  bool host = inHost(p.Int(0));
  std::string_view name = p.Str(1);
  std::string path = platform::DevicePath(name);
  if (host ? !platform::FileExists(path) : bundleFileOpen(c.bundle, name)) return 0;
  if (p.Int(2)) wipe(c, name, host);
  return host ? platform::FileDelete(path) : bundle::BundleFileDelete(c.bundle, name);
}

// frename old, new, location: host files only; a file already at the new name stays.
int32_t frename(AppContext&, ParamBlock& p) {
  if (!inHost(p.Int(2))) return 0;
  std::string to = platform::DevicePath(p.Str(1));
  return platform::PathKindOf(to) == platform::PathKind::kMissing && platform::FileRename(platform::DevicePath(p.Str(0)), to);
}

int32_t fmkdir(AppContext&, ParamBlock& p) { return inHost(p.Int(1)) && platform::MakeFolder(platform::DevicePath(p.Str(0))); }
int32_t frmdir(AppContext&, ParamBlock& p) { return inHost(p.Int(1)) && platform::RemoveFolder(platform::DevicePath(p.Str(0))); }

// fattr$ name, location: "A-" and the revision of a bundle file; a host file's letters and its
// last-write time ("" when absent).
int32_t fattr(AppContext& c, ParamBlock& p) {
  if (!inHost(p.Int(1))) return SetResult(c, p, "A-" + std::to_string(bundle::BundleFileRevision(c.bundle, p.Str(0))));
  platform::FileFacts facts;
  if (!platform::FileFactsOf(platform::DevicePath(p.Str(0)), facts)) return SetResult(c, p, "");
  const platform::LocalTime& t = facts.written;
  char time[64];
  std::snprintf(time, sizeof time, "%d%02d%02d %02d:%02d:%02d.%d", t.year, t.month, t.day, t.hour, t.minute, t.second, t.millis);
  return SetResult(c, p, AttributeLetters(facts.attributes) + time);
}

// flist a$, pattern [, location, attributes, sort]: a$ becomes a String Array of the names (left
// as it is when there are none); the count.
int32_t flist(AppContext& c, ParamBlock& p) {
  bool attributes = p.Int(3) != 0;
  std::vector<std::string> names = ListNames(c.bundle, p.Str(1), inHost(p.Int(2)), attributes);
  if (p.Int(4)) SortNames(names, attributes);
  auto count = (int32_t)names.size();
  if (count == 0) return 0;
  script::Value& a = p.Val(0);
  if (!script::AllocArray(c.interp, a, script::kTypeStringArray, &count, 1, c.interp.options.stringCapacity)) return 0;
  for (size_t i = 0; i < names.size(); ++i)
    if (!script::AssignElementText(c.interp, a.elems->strings[i], names[i])) return 0;
  return count;
}

// fcopy source, location, destination, location [, operation, background]: a plain copy between
// host files runs in the background when asked (the slot number); anything else at once. A host
// destination that a running copy or an open number is writing is refused (-2): replacing it
// under them would lose what they write next.
int32_t fcopy(AppContext& c, ParamBlock& p) {
  FilePlace from{p.Str(0), inHost(p.Int(1))}, to{p.Str(2), inHost(p.Int(3))};
  std::string_view operation = p.Str(4);
  if (!operation.empty()) return CodeFile(c, operation, from, to);
  std::string toPath = to.inHost ? platform::DevicePath(to.name) : std::string();
  if (to.inHost && HostFileBusy(c, platform::FilePathKey(toPath))) return kCopyNoDestination;
  if (p.Int(5) && from.inHost && to.inHost) return StartBackgroundCopy(c.builtins.copies, platform::DevicePath(from.name), toPath);
  return CopyFile(c, from, to);
}

// --- Whole files ---------------------------------------------------------------------------------

// loadblobfile name, location, var$ [, offset, size]: the variable sized for the whole file (at
// least 1016 bytes, never shrunk) and filled with size bytes (0: as many as it holds) from offset.
int32_t loadBlobFile(AppContext& c, ParamBlock& p) {
  Text* t = stringVariable(c, p, 2);
  if (!t) return 0;
  std::string data;
  if (!ReadWholeFile(c.bundle, p.Str(0), !inHost(p.Int(1)), data)) return -1;
  if (data.size() > (size_t)INT32_MAX - 1 || !script::TextFits(c.interp, data.size())) return 0;
  int32_t cap = std::max({(int32_t)data.size(), script::kDefaultStringCapacity, t->cap});
  if (cap != t->cap && !script::ResizeText(c.interp, *t, cap)) return 0;
  size_t offset = std::min((size_t)std::max(p.Int(3), 0), data.size());
  size_t size = p.Int(4) > 0 ? std::min(p.Int(4), cap) : (size_t)cap;
  return FillBuffer(c, *t, std::string_view(data).substr(offset, size));
}

// saveblobfile name, location, var$, size: the first size bytes as the file's new content.
int32_t saveBlobFile(AppContext& c, ParamBlock& p) {
  int32_t size = p.Int(3);
  if (size <= 0) return -1;
  std::string_view bytes = BinaryBytes(c.interp, *p.arg[2].text).substr(0, (size_t)size); // a String or an element
  if (!inHost(p.Int(1))) return bundle::DraftReplace(c.bundle, p.Str(0), bytes, bundle::DraftRevision::kKeep) ? 1 : 0;
  return platform::WriteFileAtomic(platform::DevicePath(p.Str(0)), bytes) ? (int32_t)bytes.size() : 0;
}

// The quoted parts of text; a backslash before a quote keeps the quote and is dropped.
std::vector<std::string> quotedParts(std::string_view text) {
  std::vector<std::string> parts;
  for (size_t i = text.find('"'); i != std::string_view::npos; i = text.find('"', i + 1)) {
    std::string part;
    size_t k = i + 1;
    for (; k < text.size() && text[k] != '"'; ++k) {
      if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == '"') ++k;
      part += text[k];
    }
    if (k >= text.size()) break; // no closing quote
    parts.push_back(std::move(part));
    i = k;
  }
  return parts;
}

// Runs of characters from '!' upward.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::string run;
  for (char ch : text) {
    if ((unsigned char)ch > ' ') {
      run += ch;
    } else if (!run.empty()) {
      out.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) out.push_back(std::move(run));
  return out;
}

// The array made again with count elements of capacity cap (elementBytes each): error 20 when
// that passes the interpreter's array limit (the allocator's own failures stay error 69).
bool remake(AppContext& c, script::Value& a, int32_t count, int32_t cap, size_t elementBytes) {
  if ((uint64_t)count * elementBytes > c.interp.maxArrayBytes) {
    script::RaiseError(c.interp, script::kErrBounds);
    return false;
  }
  return script::AllocArray(c.interp, a, a.type, &count, 1, cap);
}

int32_t loadStrings(AppContext& c, script::Value& a, std::string_view text, bool grow) {
  std::vector<std::string> parts = quotedParts(text);
  size_t longest = 0;
  for (const std::string& s : parts) longest = std::max(longest, s.size());
  auto want = (int32_t)std::min<size_t>(parts.size(), INT32_MAX);
  auto cap = (int32_t)std::min<size_t>(longest + kLoadArraySpare, INT32_MAX - 1);
  bool narrow = std::any_of(a.elems->strings.begin(), a.elems->strings.end(), [&](const Text& t) { return t.cap < cap; });
  if (grow && want > 0 && (a.count < want || narrow) && !remake(c, a, want, cap, sizeof(Text) + (size_t)cap)) return 0;
  size_t n = std::min(parts.size(), a.elems->strings.size());
  for (size_t i = 0; i < n; ++i)
    if (a.elems->strings[i].cap > 0) FillBuffer(c, a.elems->strings[i], parts[i]);
  return (int32_t)n;
}

int32_t loadNumbers(AppContext& c, script::Value& a, std::string_view text, bool grow) {
  std::vector<std::string> values = words(text);
  auto want = (int32_t)std::min<size_t>(values.size(), INT32_MAX);
  if (grow && a.count < want && !remake(c, a, want, 0, sizeof(double))) return 0;
  size_t n = std::min(values.size(), (size_t)a.count);
  for (size_t i = 0; i < n; ++i) {
    if (a.type == script::kTypeIntArray) a.elems->ints[i] = script::ParseInt(values[i].c_str());
    else a.elems->reals[i] = script::ParseReal(values[i].c_str());
  }
  return (int32_t)n;
}

// loadarray a, name [, parse quotes, text$]: the text, else the bundle file, else the host file.
int32_t loadArray(AppContext& c, ParamBlock& p) {
  script::Value& a = p.Val(0);
  bool strings = a.type == script::kTypeStringArray;
  if ((!strings && a.type != script::kTypeIntArray && a.type != script::kTypeDoubleArray) || !a.elems) {
    script::RaiseError(c.interp, script::kErrArrayExpected);
    return -2;
  }
  std::string text;
  if (p.Given(3)) text = p.Str(3);
  else if (!ReadWholeFile(c.bundle, p.Str(1), true, text) && !ReadWholeFile(c.bundle, p.Str(1), false, text)) return -1;
  bool grow = p.Int(2) != 0;
  return strings ? loadStrings(c, a, text, grow) : loadNumbers(c, a, text, grow);
}

// --- Profile -------------------------------------------------------------------------------------

std::string_view section(int32_t global) { return global ? kGlobalSection : std::string_view(); }

// readprofile key, var$ [, global]: 1 with the value, or 0 with "".
int32_t readProfile(AppContext& c, ParamBlock& p) {
  Text* t = stringVariable(c, p, 1);
  if (!t) return 0;
  const std::string* value = ProfileFind(Profile(c), section(p.Int(2)), p.Str(0));
  if (!script::AssignText(c.interp, *t, value ? *value : std::string_view())) return 0;
  return value ? 1 : 0;
}

// writeprofile key, value [, global, save]: with save 1 the file is written too.
int32_t writeProfile(AppContext& c, ParamBlock& p) {
  ProfileStore& store = Profile(c);
  ProfileSet(store, section(p.Int(2)), p.Str(0), p.Str(1));
  if (p.Int(3) == 1) SaveProfile(store);
  return 1;
}

// --- Table ---------------------------------------------------------------------------------------

constexpr script::BuiltinBinding kBindings[] = {
    {"fattr$", fattr},       {"fclose", fclose},         {"fcopy", fcopy},
    {"fdelete", fdelete},    {"feof", feof},             {"flist", flist},
    {"fmkdir", fmkdir},      {"fopen", fopen},           {"fread$", fread},
    {"freadbin$", freadbin}, {"freadbin2", freadbin2},   {"freadln$", freadln},
    {"freadln2", freadln2},  {"frename", frename},       {"frmdir", frmdir},
    {"fseek", fseek},        {"fsize", fsize},           {"ftell", ftell},
    {"fwrite", fwrite},      {"fwritebin", fwritebin},   {"fwritebin2", fwritebin2},
    {"loadarray", loadArray}, {"loadblobfile", loadBlobFile}, {"readprofile", readProfile},
    {"saveblobfile", saveBlobFile}, {"writeprofile", writeProfile},
};

} // namespace

Bindings FileBuiltins() { return kBindings; }

} // namespace yorv::builtins
