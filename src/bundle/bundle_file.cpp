// Bundle files over the directory and block layer (container.h): the open-file table, reading,
// writing and the write buffer, seeking, truncation, revisions, deletion, copying, whole files.
// The packed variant is served by packed.cpp; the functions here only dispatch to it.
#include "bundle/bundle_file.h"

#include <algorithm>

#include "bundle/container.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::bundle {

namespace {

constexpr uint8_t kZeros[kBlockSize] = {};
constexpr size_t kCopyChunkMax = 1 << 20;

OpenFile* record(AppContext& c, int h) {
  BundleState& s = c.bundle;
  if (!s.open || s.packed || h < 0 || h >= (int)s.files.size() || !s.files[(size_t)h].used) return nullptr;
  return &s.files[(size_t)h];
}

// The header entry opens as an empty file that nothing may change.
bool writable(AppContext& c, const OpenFile& f) { return !c.bundle.readOnly && f.entry != 0; }

// Writes count bytes (zeros for null data) at f.pos and moves the position. Stops at the first
// block that cannot be allocated; what was written by then is recorded in the entry.
bool writeAt(AppContext& c, OpenFile& f, const uint8_t* data, size_t count) {
  if (f.pos > f.size) return false; // writable records keep pos <= size; blocks[i] relies on it
  size_t firstNew = f.blocks.size();
  bool grew = false;
  bool ok = true;
  while (count > 0) {
    size_t i = (size_t)(f.pos / kBlockSize);
    size_t at = (size_t)(f.pos % kBlockSize);
    std::span<const uint8_t> piece(data ? data : kZeros, std::min(count, (size_t)kBlockSize - at));
    bool stored;
    if (i == f.blocks.size()) { // pos == size at a block boundary: at is 0
      int b = AllocateBlock(c, piece);
      stored = b >= 0;
      if (stored) f.blocks.push_back((int16_t)b);
    } else {
      stored = WriteBytes(c, (int64_t)f.blocks[i] * kBlockSize + (int64_t)at, piece);
    }
    if (!stored) {
      ok = false;
      break;
    }
    f.pos += (int64_t)piece.size();
    if (data) data += piece.size();
    count -= piece.size();
    if (f.pos > f.size) {
      f.size = (uint32_t)f.pos;
      grew = true;
    }
  }
  if (grew || f.blocks.size() > firstNew) ok = WriteEntry(c, f, firstNew) && ok;
  return ok;
}

// Stores the buffered bytes; they are dropped when that fails, so a full container does not
// fail every later call.
bool flush(AppContext& c, OpenFile& f) {
  if (f.pending.empty()) return true;
  std::vector<uint8_t> bytes = std::move(f.pending);
  f.pending.clear();
  return writeAt(c, f, bytes.data(), bytes.size());
}

// A record with its buffered bytes stored, for every call that looks at position or size.
OpenFile* use(AppContext& c, int h) {
  OpenFile* f = record(c, h);
  if (f) flush(c, *f);
  return f;
}

int64_t seekTarget(int64_t pos, int64_t size, int64_t offset, int origin) {
  int64_t base = origin == 1 ? pos : origin == 2 ? size : 0;
  offset = std::clamp<int64_t>(offset, -2 * kMaxFileSize, 2 * kMaxFileSize);
  return std::clamp<int64_t>(base + offset, 0, kMaxFileSize);
}

bool removeFile(AppContext& c, const OpenFile& f) {
  // The entry goes first: should freeing fail, blocks leak rather than end up in two files.
  return MarkDeleted(c, f.entry) && FreeBlocks(c, f.blocks);
}

int openNamed(AppContext& c, std::string_view name) {
  int h = BundleFileOpen(c, name, kModeExisting, 0);
  if (h < 0 && name.starts_with('!')) h = BundleFileOpen(c, name.substr(1), kModeExisting, 0);
  return h;
}

} // namespace

int BundleFileOpen(AppContext& c, std::string_view name, int mode, int32_t revision) {
  BundleState& s = c.bundle;
  if (!s.open) return -1;
  if (s.packed) return PackedFileOpen(c, name);
  if (!IsValidName(name, s.nameLen)) return -1;
  auto slot = std::find_if(s.files.begin(), s.files.end(), [](const OpenFile& f) { return !f.used; });
  if (slot == s.files.end()) {
    FatalError("Maximum number of open file handles reached");
    return -1;
  }
  int freeEntry;
  int index = FindEntry(c, name, &freeEntry);
  if (index == -2) return -1;
  OpenFile f;
  f.used = true;
  f.mode = mode;
  if (index >= 0) {
    Entry e;
    if (!ReadEntry(c, index, e)) return -1;
    f.name = e.name;
    f.entry = index;
    f.revision = e.revision;
    if (index > 0) {
      if (!ReadChain(c, e, f.blocks)) return -1;
      f.size = e.size;
    }
  } else {
    int createMode = mode & ~(kModeCreateIgnored | kDeleteOnClose);
    if ((createMode != kModeWrite && createMode != kModeAppend) || s.readOnly) return -1;
    if (freeEntry < 0) {
      FatalError("Maximum number of files reached");
      return -1;
    }
    f.name = std::string(name);
    f.entry = freeEntry;
    f.revision = revision;
    if (!CreateEntry(c, f)) return -1;
  }
  *slot = std::move(f);
  return (int)(slot - s.files.begin());
}

void BundleFileClose(AppContext& c, int h) {
  if (c.bundle.packed) {
    if (PackedEntry* e = PackedFile(c, h)) e->pos = -1;
    return;
  }
  OpenFile* f = record(c, h);
  if (!f) return;
  if (!c.bundle.readOnly) flush(c, *f);
  if ((f->mode & kDeleteOnClose) && writable(c, *f)) removeFile(c, *f);
  *f = OpenFile{};
}

size_t BundleFileRead(AppContext& c, int h, void* buf, size_t count) {
  if (c.bundle.packed) {
    PackedEntry* e = PackedFile(c, h);
    return e ? PackedRead(c, *e, buf, count) : 0;
  }
  OpenFile* f = use(c, h);
  if (!f || f->pos >= f->size) return 0;
  size_t n = (size_t)std::min<int64_t>((int64_t)count, f->size - f->pos);
  size_t done = 0;
  while (done < n) {
    size_t at = (size_t)(f->pos % kBlockSize);
    std::span<uint8_t> piece(static_cast<uint8_t*>(buf) + done, std::min(n - done, (size_t)kBlockSize - at));
    if (!ReadBytes(c, (int64_t)f->blocks[(size_t)(f->pos / kBlockSize)] * kBlockSize + (int64_t)at, piece)) break;
    done += piece.size();
    f->pos += (int64_t)piece.size();
  }
  return done;
}

int BundleFileWrite(AppContext& c, int h, const void* data, size_t count) {
  OpenFile* f = use(c, h);
  if (!f || !writable(c, *f)) return 0;
  return writeAt(c, *f, static_cast<const uint8_t*>(data), count) ? 1 : 0;
}

size_t BundleFileWriteBuffered(AppContext& c, int h, const void* data, size_t count) {
  OpenFile* f = record(c, h);
  if (!f || !writable(c, *f)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (f->pending.size() + count >= kWriteBufferSize && !flush(c, *f)) return 0;
  if (!bytes || count >= kWriteBufferSize) return writeAt(c, *f, bytes, count) ? count : 0;
  f->pending.insert(f->pending.end(), bytes, bytes + count);
  return count;
}

int64_t BundleFileSeek(AppContext& c, int h, int64_t offset, int origin) {
  if (c.bundle.packed) {
    PackedEntry* e = PackedFile(c, h);
    if (!e) return -1;
    return e->pos = seekTarget(e->pos, e->size, offset, origin);
  }
  OpenFile* f = use(c, h);
  if (!f) return -1;
  int64_t target = seekTarget(f->pos, f->size, offset, origin);
  if (target > f->size && writable(c, *f)) {
    f->pos = f->size;
    if (!writeAt(c, *f, nullptr, (size_t)(target - f->size))) return f->pos; // full: stop at the end
  }
  return f->pos = target;
}

int64_t BundleFileTell(AppContext& c, int h) {
  if (c.bundle.packed) {
    PackedEntry* e = PackedFile(c, h);
    return e ? e->pos : -1;
  }
  OpenFile* f = use(c, h);
  return f ? f->pos : -1;
}

int64_t BundleFileSize(AppContext& c, int h) {
  if (c.bundle.packed) {
    PackedEntry* e = PackedFile(c, h);
    return e ? (int64_t)e->size : -1;
  }
  OpenFile* f = use(c, h);
  return f ? (int64_t)f->size : -1;
}

bool BundleFileEof(AppContext& c, int h) {
  int64_t pos = BundleFileTell(c, h);
  return pos < 0 || pos >= BundleFileSize(c, h);
}

int64_t BundleFileTruncate(AppContext& c, int h, int64_t size) {
  OpenFile* f = use(c, h);
  if (!f || !writable(c, *f)) return -1;
  if (size >= f->size) return f->size;
  size = std::max<int64_t>(size, 0);
  size_t keep = (size_t)((size + kBlockSize - 1) / kBlockSize);
  std::vector<int16_t> freed(f->blocks.begin() + (ptrdiff_t)keep, f->blocks.end());
  f->blocks.resize(keep);
  f->size = (uint32_t)size;
  f->pos = std::min(f->pos, size);
  // The entry first: it must stop naming the blocks before they can be handed out again.
  bool ok = WriteEntry(c, *f, keep) && FreeBlocks(c, freed);
  return ok ? size : -1;
}

int BundleFileSetRevision(AppContext& c, int h, int32_t value) {
  OpenFile* f = record(c, h);
  if (!f || !writable(c, *f)) return 0;
  f->revision = value;
  return WriteEntry(c, *f, f->blocks.size()) ? 1 : 0;
}

int32_t BundleFileRevision(AppContext& c, std::string_view name) {
  if (!c.bundle.open || c.bundle.packed) return 0;
  int freeEntry;
  int index = FindEntry(c, name, &freeEntry);
  Entry e;
  return index >= 0 && ReadEntry(c, index, e) ? e.revision : 0;
}

int BundleFileDelete(AppContext& c, std::string_view name) {
  BundleState& s = c.bundle;
  if (!s.open || s.readOnly) return 0;
  for (const OpenFile& f : s.files)
    if (f.used && SameName(f.name, name)) return 0;
  int h = BundleFileOpen(c, name, kModeExisting, 0);
  if (h < 0) return 0;
  OpenFile& f = s.files[(size_t)h];
  bool ok = writable(c, f) && removeFile(c, f);
  f = OpenFile{};
  return ok ? 1 : 0;
}

int BundleFileCopy(AppContext& c, std::string_view from, std::string_view to, size_t chunk) {
  if (SameName(from, to)) return 1;
  int src = BundleFileOpen(c, from, kModeExisting, 0);
  if (src < 0) return 0;
  int dst = BundleFileOpen(c, to, kModeWrite, 0);
  if (dst < 0) {
    BundleFileClose(c, src);
    return 0;
  }
  std::vector<uint8_t> buf(std::clamp<size_t>(chunk, 1, kCopyChunkMax));
  int64_t total = 0;
  bool ok = true;
  while (size_t n = BundleFileRead(c, src, buf.data(), buf.size())) {
    if (!BundleFileWrite(c, dst, buf.data(), n)) {
      ok = false;
      break;
    }
    total += (int64_t)n;
  }
  ok = ok && BundleFileTruncate(c, dst, total) == total;
  BundleFileClose(c, src);
  BundleFileClose(c, dst);
  return ok ? 1 : 0;
}

size_t BundleReadWhole(AppContext& c, std::string_view name, std::string& out) {
  int h = openNamed(c, name);
  if (h < 0) return 0;
  std::string data((size_t)std::max<int64_t>(BundleFileSize(c, h), 0), '\0');
  data.resize(BundleFileRead(c, h, data.data(), data.size()));
  BundleFileClose(c, h);
  out = std::move(data);
  return out.size();
}

int64_t BundleFileLength(AppContext& c, std::string_view name) {
  int h = openNamed(c, name);
  if (h < 0) return 0;
  int64_t size = BundleFileSize(c, h);
  BundleFileClose(c, h);
  return size;
}

int BundleWriteWhole(AppContext& c, std::string_view name, std::string_view data, int64_t offset) {
  if (c.bundle.readOnly || offset < 0) return 0;
  int h = BundleFileOpen(c, name, kModeWrite, 0);
  if (h < 0) return 0;
  int64_t end = offset + (int64_t)data.size();
  bool ok = BundleFileSetRevision(c, h, (int32_t)((uint32_t)record(c, h)->revision + 1)) && BundleFileSeek(c, h, offset, 0) == offset &&
            BundleFileWrite(c, h, data.data(), data.size()) && BundleFileTruncate(c, h, end) == end;
  BundleFileClose(c, h);
  return ok ? 1 : 0;
}

} // namespace yorv::bundle
