// The script file table and its operations, one switch over the backends in each. Bundle files
// are written directly, never through the container's write buffer, so numbers open on one file
// see each other's writes in the order they were made.
#include "builtins/script_files.h"

#include <algorithm>
#include <cstring>

#include "bundle/bundle_file.h"
#include "bundle/draft.h"
#include "host/context.h"
#include "platform/paths.h"
#include "script/errors.h"

namespace yorv::builtins {

namespace {

using bundle::BundleState;

// A packed bundle is treated as read-only. openBundle then opens only existing files, and opens
// them for reading.
bool readOnlyBundle(const BundleState& s) { return s.readOnly || s.packed; }

// The index of the first free slot becomes the file number that ScriptFileOpen returns.
ScriptFile* freeNumber(AppContext& c) {
  for (ScriptFile& f : c.builtins.files)
    if (f.backend == FileBackend::kNone) return &f;
  return nullptr;
}

// Modes other than kRead count as a new revision of the stored file.
void bumpRevision(BundleState& s, int h) {
  // The increment is done on unsigned 32 bits, so the largest revision wraps around and does not
  // overflow a signed int.
  bundle::BundleFileSetRevision(s, h, (int32_t)((uint32_t)s.files[(size_t)h].revision + 1));
}

bool openBundle(AppContext& c, ScriptFile& f, std::string_view name, OpenMode mode) {
  BundleState& s = c.bundle;
  // h below 0 means the file is not stored in the bundle.
  int h = bundle::BundleFileOpen(s, name, bundle::kModeExisting, 0);
  if (mode == OpenMode::kRead || readOnlyBundle(s)) { // a read-only bundle still opens for reading
    f.handle = h;
    f.backend = FileBackend::kBundle;
    return h >= 0;
  }
  // The stored handle is closed, and the draft starts empty. The stored file is replaced only when
  // ScriptFileClose runs DraftReplace.
  if (mode == OpenMode::kCreate && h >= 0) { // stored: the new version waits in memory
    bundle::BundleFileClose(s, h);
    f.backend = FileBackend::kBundleDraft;
    f.target = std::string(name);
    f.writable = true;
    return true;
  }
  // A file that is not stored is created only in kCreate and kAppend. Other modes that write need
  // an existing file.
  if (h < 0 && mode != OpenMode::kCreate && mode != OpenMode::kAppend) return false;
  if (h < 0) h = bundle::BundleFileOpen(s, name, bundle::kModeWrite, 0);
  if (h < 0) return false;
  // Every open for writing bumps the revision here, even if nothing is written afterwards.
  bumpRevision(s, h);
  // Append seeks to the end only once, at open, and later seeks can still move the position.
  if (mode == OpenMode::kAppend) bundle::BundleFileSeek(s, h, 0, platform::kSeekEnd);
  f.backend = FileBackend::kBundle;
  f.handle = h;
  f.writable = true;
  return true;
}

bool openHost(AppContext& c, ScriptFile& f, std::string_view name, OpenMode mode) {
  using namespace platform;
  std::string path = DevicePath(name);
  bool writing = mode == OpenMode::kCreate || mode == OpenMode::kAppend;
  // A background copy writing the same path key would overwrite these writes, so writing is
  // refused.
  if (writing && CopyWritesTo(c.builtins.copies, FilePathKey(path))) return false; // its copy would replace our writes
  // FileCreateBeside fills draftPath. ScriptFileClose later commits the new file over path.
  if (mode == OpenMode::kCreate && FileExists(path)) { // stored: the new version grows beside it
    f.host = FileCreateBeside(path, f.draftPath);
  } else if (mode == OpenMode::kCreate) {
    f.host = FileOpen(path, kFileWrite | kFileCreate | kFileTruncate);
  } else if (mode == OpenMode::kAppend) {
    f.host = FileOpen(path, kFileRead | kFileWrite);
    // When the file does not exist, it is created. The truncate flag applies only to this newly
    // created file.
    if (!f.host.IsOpen()) f.host = FileOpen(path, kFileRead | kFileWrite | kFileCreate | kFileTruncate);
    if (f.host.IsOpen()) f.host.Seek(0, kSeekEnd);
  } else {
    f.host = FileOpen(path, kFileRead);
  }
  // draftPath is cleared so that nothing is left to commit for a failed open.
  if (!f.host.IsOpen()) {
    f.draftPath.clear();
    return false;
  }
  f.backend = FileBackend::kHost;
  f.writable = writing;
  // target is set only when writing, and that is what HostFileBusy compares against.
  if (writing) f.target = path;
  return true;
}

bool openMemory(AppContext& c, ScriptFile& f, OpenMode mode, std::string_view data) {
  // Memory files only read, so any other mode fails.
  if (mode != OpenMode::kRead) return false;
  f.handle = bundle::MemFileCreate(c.bundle, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  f.backend = FileBackend::kMemory;
  return f.handle >= 0;
}

} // namespace

int32_t ScriptFileOpen(AppContext& c, std::string_view name, FileLocation where, OpenMode mode,
                       std::string_view memoryData) {
  // The free-number check comes before the name check. A full table raises error 76 even for an
  // empty name, while an empty name alone returns -1 with no error.
  ScriptFile* f = freeNumber(c);
  if (!f) {
    script::RaiseError(c.interp, script::kErrTooManyFiles);
    return -1;
  }
  if (name.empty()) return -1;
  bool ok = false;
  switch (where) {
    case FileLocation::kBundle: ok = openBundle(c, *f, name, mode); break;
    // A sandboxed interpreter never opens host files.
    case FileLocation::kHost: ok = !c.interp.sandboxed && openHost(c, *f, name, mode); break;
    case FileLocation::kMemory: ok = openMemory(c, *f, mode, memoryData); break;
  }
  if (!ok) {
    *f = ScriptFile{};
    return -1;
  }
  f->atEnd = false;
  return (int32_t)(f - c.builtins.files.data());
}

ScriptFile* ScriptFileAt(AppContext& c, int32_t n) {
  // A number outside 0..9 raises kErrInvalidHandle. A free number raises kErrFileNotOpen.
  if (n < 0 || n >= kScriptFiles) {
    script::RaiseError(c.interp, script::kErrInvalidHandle);
    return nullptr;
  }
  ScriptFile& f = c.builtins.files[(size_t)n];
  if (f.backend != FileBackend::kNone) return &f;
  script::RaiseError(c.interp, script::kErrFileNotOpen);
  return nullptr;
}

bool ScriptFileClose(AppContext& c, ScriptFile& f) {
  bool ok = true;
  switch (f.backend) {
    case FileBackend::kNone: break;
    case FileBackend::kBundle: bundle::BundleFileClose(c.bundle, f.handle); break;
    // The draft replaces the stored bundle file here. Until then the bundle still holds the old
    // version.
    case FileBackend::kBundleDraft: ok = bundle::DraftReplace(c.bundle, f.target, f.draft, bundle::DraftRevision::kBump); break;
    case FileBackend::kHost:
      // A host file written beside the old one is committed over target. Other host files are just
      // closed.
      ok = f.draftPath.empty() ? f.host.Close() : platform::FileCommitBeside(f.host, f.draftPath, f.target);
      break;
    case FileBackend::kMemory: bundle::MemFileFree(c.bundle, f.handle); break;
  }
  // The slot is freed even when the replacement failed, so a failed close cannot be retried.
  f = ScriptFile{};
  return ok;
}

void CloseScriptFiles(AppContext& c) {
  for (ScriptFile& f : c.builtins.files) ScriptFileClose(c, f);
}

size_t ScriptFileRead(AppContext& c, ScriptFile& f, char* buf, size_t n) {
  switch (f.backend) {
    case FileBackend::kNone: return 0;
    case FileBackend::kBundle: return bundle::BundleFileRead(c.bundle, f.handle, buf, n);
    case FileBackend::kBundleDraft: {
      // draftPos stays within 0..draft.size(), so this subtraction cannot underflow.
      size_t got = std::min(n, f.draft.size() - (size_t)f.draftPos);
      std::memcpy(buf, f.draft.data() + f.draftPos, got);
      f.draftPos += (int64_t)got;
      return got;
    }
    case FileBackend::kHost: {
      size_t got = 0;
      // Short reads are joined until n bytes arrive or a read returns 0 or less.
      for (long r; got < n && (r = f.host.Read(buf + got, n - got)) > 0;) got += (size_t)r;
      return got;
    }
    case FileBackend::kMemory: return bundle::MemFileRead(c.bundle, f.handle, buf, n);
  }
  return 0;
}

size_t ScriptFileWrite(AppContext& c, ScriptFile& f, std::string_view bytes) {
  if (!f.writable) return 0;
  switch (f.backend) {
    case FileBackend::kBundle: return bundle::BundleFileWrite(c.bundle, f.handle, bytes.data(), bytes.size()) ? bytes.size() : 0;
    case FileBackend::kBundleDraft: {
      size_t end = (size_t)f.draftPos + bytes.size();
      // The draft never grows past the bundle's largest file size. A write that would go beyond it
      // is refused whole.
      if (end > (size_t)bundle::kMaxFileSize) return 0;
      if (end > f.draft.size()) f.draft.resize(end);
      std::memcpy(f.draft.data() + f.draftPos, bytes.data(), bytes.size());
      f.draftPos = (int64_t)end;
      return bytes.size();
    }
    case FileBackend::kHost: return f.host.WriteAll(bytes.data(), bytes.size()) ? bytes.size() : 0;
    default: return 0;
  }
}

int64_t ScriptFileSeek(AppContext& c, ScriptFile& f, int64_t offset, int origin) {
  // Any origin other than current or end counts as the start.
  if (origin != platform::kSeekCur && origin != platform::kSeekEnd) origin = platform::kSeekSet;
  switch (f.backend) {
    case FileBackend::kNone: return -1;
    case FileBackend::kBundle: return bundle::BundleFileSeek(c.bundle, f.handle, offset, origin);
    case FileBackend::kBundleDraft: { // as a bundle file: clamped, grown with zeros
      int64_t base = origin == platform::kSeekCur ? f.draftPos : origin == platform::kSeekEnd ? (int64_t)f.draft.size() : 0;
      // offset is clamped first so that base + offset cannot overflow. For example, a 10-byte
      // draft with end +5 gives position 15, and the draft grows to 15 bytes, padded with zeros.
      offset = std::clamp<int64_t>(offset, -2 * bundle::kMaxFileSize, 2 * bundle::kMaxFileSize);
      f.draftPos = std::clamp<int64_t>(base + offset, 0, bundle::kMaxFileSize);
      if ((size_t)f.draftPos > f.draft.size()) f.draft.resize((size_t)f.draftPos);
      return f.draftPos;
    }
    case FileBackend::kHost: return f.host.Seek(offset, (platform::SeekOrigin)origin);
    case FileBackend::kMemory: return bundle::MemFileSeek(c.bundle, f.handle, offset, origin);
  }
  return -1;
}

int64_t ScriptFileTell(AppContext& c, ScriptFile& f) {
  switch (f.backend) {
    case FileBackend::kBundle: return bundle::BundleFileTell(c.bundle, f.handle);
    case FileBackend::kBundleDraft: return f.draftPos;
    case FileBackend::kHost: return f.host.Seek(0, platform::kSeekCur);
    case FileBackend::kMemory: return bundle::MemFileTell(c.bundle, f.handle);
    default: return -1;
  }
}

int64_t ScriptFileSize(AppContext& c, ScriptFile& f) {
  switch (f.backend) {
    case FileBackend::kBundle: return bundle::BundleFileSize(c.bundle, f.handle);
    case FileBackend::kBundleDraft: return (int64_t)f.draft.size();
    case FileBackend::kHost: return f.host.Size();
    case FileBackend::kMemory: return bundle::MemFileSize(c.bundle, f.handle);
    default: return -1;
  }
}

bool ScriptFileEnded(AppContext& c, ScriptFile& f, size_t asked, size_t got) {
  // For host files the end is detected by a short read. The other backends compare the position
  // with the size.
  if (f.backend == FileBackend::kHost) return got < asked;
  return ScriptFileTell(c, f) >= ScriptFileSize(c, f);
}

bool HostFileBusy(AppContext& c, const std::string& key) {
  // An empty key means a file that cannot be named, and it is never busy.
  if (key.empty()) return false;
  if (CopyWritesTo(c.builtins.copies, key)) return true;
  for (const ScriptFile& f : c.builtins.files)
    if (f.backend == FileBackend::kHost && f.writable && platform::FilePathKey(f.target) == key) return true;
  return false;
}

bool ScriptFilePrint(AppContext& c, int32_t n, std::string_view text) {
  ScriptFile* f = ScriptFileAt(c, n);
  if (!f) return false;
  // Anything short of the full text raises kErrFileWrite.
  if (ScriptFileWrite(c, *f, text) == text.size()) return true;
  script::RaiseError(c.interp, script::kErrFileWrite);
  return false;
}

} // namespace yorv::builtins
