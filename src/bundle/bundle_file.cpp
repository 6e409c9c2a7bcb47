// Bundle files over the directory and block layers: the open-file table, reading, writing in
// place and the write buffer, seeking, truncation, revisions, deletion, copying, whole files.
// Every change writes the entry last (container.h says why). The packed variant is served by
// packed.cpp; the functions here only dispatch to it.
#include "bundle/bundle_file.h"

#include <algorithm>

#include "bundle/blocks.h"
#include "bundle/container.h"
#include "bundle/directory.h"
#include "bundle/draft.h"

namespace yorv::bundle {

namespace {

constexpr size_t kCopyChunkMax = 1 << 20;

OpenFile* record(BundleState& s, int h) {
  if (!s.open || s.packed || h < 0 || h >= (int)s.files.size() || !s.files[(size_t)h].used) return nullptr;
  return &s.files[(size_t)h];
}

// The header entry opens as an empty file that nothing may change.
bool writable(const BundleState& s, const OpenFile& f) { return !s.readOnly && f.entry != 0; }

// Makes f's size, chain and revision visible in one entry write; the other records of the same
// file follow it.
bool publish(BundleState& s, OpenFile& f) {
  Entry e{f.name, f.size, f.blocks.empty() ? (int16_t)-1 : f.blocks[0], f.revision};
  if (!WriteEntry(s, f.entry, e)) return false;
  for (OpenFile& g : s.files) {
    if (&g == &f || !g.used || g.entry != f.entry) continue;
    g.blocks = f.blocks;
    g.size = f.size;
    g.revision = f.revision;
    g.pos = std::min<int64_t>(g.pos, g.size);
  }
  return true;
}

// Overwrites bytes inside f's blocks from f.pos on; count must stay within them.
bool writeInPlace(BundleState& s, OpenFile& f, const uint8_t* data, size_t count) {
  static constexpr uint8_t kZeros[kBlockSize] = {};
  while (count > 0) {
    size_t at = (size_t)(f.pos % kBlockSize);
    size_t n = std::min(count, (size_t)kBlockSize - at);
    int64_t where = (int64_t)f.blocks[(size_t)(f.pos / kBlockSize)] * kBlockSize + (int64_t)at;
    if (!WriteBytes(s, where, std::span(data ? data : kZeros, n))) return false;
    f.pos += (int64_t)n;
    if (data) data += n;
    count -= n;
  }
  return true;
}

// Appends count bytes (zeros for null data) in new blocks after f's last block: data, then the
// links among them, then the link that hangs them on the file (the chain is then longer than
// the size until the entry is written). Stops at the first block that cannot be allocated.
bool writeNew(BundleState& s, OpenFile& f, const uint8_t* data, size_t count) {
  std::vector<int16_t> fresh;
  bool ok = true;
  for (int64_t need = BlocksFor((int64_t)count); ok && (int64_t)fresh.size() < need;) {
    int b = AllocateBlock(s);
    if (b < 0) ok = false;
    else fresh.push_back((int16_t)b);
  }
  size_t n = std::min(count, fresh.size() * kBlockSize);
  bool linked = WriteNewBlocks(s, fresh, data, n) && WriteChainLinks(s, fresh, -1) &&
                (f.blocks.empty() || fresh.empty() || WriteLink(s, f.blocks.back(), fresh[0]));
  if (!linked) {
    ReleaseBlocks(s, fresh); // no entry reaches them
    return false;
  }
  f.blocks.insert(f.blocks.end(), fresh.begin(), fresh.end());
  f.pos += (int64_t)n;
  return ok;
}

// Writes count bytes (zeros for null data) at f.pos and moves the position; the entry follows.
// What was written before a failure (a full container) is recorded.
bool writeAt(BundleState& s, OpenFile& f, const uint8_t* data, size_t count) {
  if (f.pos > f.size) return false; // writable records keep pos <= size; blocks[i] relies on it
  size_t inPlace = std::min<size_t>(count, (size_t)((int64_t)f.blocks.size() * kBlockSize - f.pos));
  size_t oldBlocks = f.blocks.size();
  uint32_t oldSize = f.size;
  bool ok = writeInPlace(s, f, data, inPlace);
  if (ok && count > inPlace) ok = writeNew(s, f, data ? data + inPlace : nullptr, count - inPlace);
  f.size = (uint32_t)std::max<int64_t>(f.size, f.pos);
  if (f.size != oldSize || f.blocks.size() != oldBlocks) ok = publish(s, f) && ok;
  return ok;
}

// Stores the buffered bytes; they are dropped when that fails, so a full container does not
// fail every later call.
bool flush(BundleState& s, OpenFile& f) {
  if (f.pending.empty()) return true;
  std::vector<uint8_t> bytes = std::move(f.pending);
  f.pending.clear();
  return writeAt(s, f, bytes.data(), bytes.size());
}

// A record with its buffered bytes stored, for every call that looks at position or size.
OpenFile* use(BundleState& s, int h) {
  OpenFile* f = record(s, h);
  if (f) flush(s, *f);
  return f;
}

int64_t seekTarget(int64_t pos, int64_t size, int64_t offset, int origin) {
  int64_t base = origin == 1 ? pos : origin == 2 ? size : 0;
  offset = std::clamp<int64_t>(offset, -2 * kMaxFileSize, 2 * kMaxFileSize);
  return std::clamp<int64_t>(base + offset, 0, kMaxFileSize);
}

// Deletes entry index; its blocks are freed after the next barrier.
bool removeEntry(BundleState& s, int index, std::span<const int16_t> blocks) {
  if (!MarkDeleted(s, index)) return false;
  RetireBlocks(s, blocks);
  return true;
}

int openNamed(BundleState& s, std::string_view name) {
  int h = BundleFileOpen(s, name, kModeExisting, 0);
  if (h < 0 && name.starts_with('!')) h = BundleFileOpen(s, name.substr(1), kModeExisting, 0);
  return h;
}

// Fills slot with the file of entry index: its chain is read, and a damaged one is fatal (the
// header entry, 0, opens as an empty file).
int openSlot(BundleState& s, std::vector<OpenFile>::iterator slot, int index, const Entry& e, int mode) {
  OpenFile f;
  f.used = true;
  f.mode = mode;
  f.name = e.name;
  f.entry = index;
  f.revision = e.revision;
  if (index > 0) {
    ChainStatus chain = ReadChain(s, e.first, BlocksFor(e.size), f.blocks);
    if (chain == ChainStatus::kDamaged) {
      Fatal(s, BundleFault::kDamaged, kFatalChain);
      return -1;
    }
    if (chain != ChainStatus::kWhole) return -1;
    f.size = e.size;
  }
  *slot = std::move(f);
  return (int)(slot - s.files.begin());
}

std::vector<OpenFile>::iterator freeSlot(BundleState& s) {
  auto slot = std::find_if(s.files.begin(), s.files.end(), [](const OpenFile& f) { return !f.used; });
  if (slot == s.files.end()) Fatal(s, BundleFault::kNoHandle, kFatalHandles);
  return slot;
}

} // namespace

int BundleFileOpen(BundleState& s, std::string_view name, int mode, int32_t revision) {
  if (!s.open) return -1;
  if (s.packed) return PackedFileOpen(s, name);
  if (!IsValidName(name, s.nameLen)) return -1;
  auto slot = freeSlot(s);
  if (slot == s.files.end()) return -1;
  int freeEntry;
  int index = FindEntry(s, name, &freeEntry);
  if (index == -2) return -1;
  Entry e;
  if (index >= 0) {
    if (!ReadEntry(s, index, e)) return -1;
  } else {
    int createMode = mode & ~(kModeCreateIgnored | kDeleteOnClose);
    if ((createMode != kModeWrite && createMode != kModeAppend) || s.readOnly) return -1;
    if (freeEntry < 0) {
      Fatal(s, BundleFault::kNoEntry, kFatalFiles);
      return -1;
    }
    e = Entry{std::string(name), 0, -1, revision};
    index = freeEntry;
    if (!CreateEntry(s, index, e)) return -1;
  }
  return openSlot(s, slot, index, e, mode);
}

int BundleFileOpenEntry(BundleState& s, int entry) {
  if (!s.open || s.packed || !LoadDirectory(s) || entry < 1 || entry >= (int)s.hashes.size() || s.hashes[(size_t)entry] == -1)
    return -1;
  auto slot = freeSlot(s);
  Entry e;
  if (slot == s.files.end() || !ReadEntry(s, entry, e)) return -1;
  return openSlot(s, slot, entry, e, kModeExisting);
}

void BundleFileClose(BundleState& s, int h) {
  if (s.packed) {
    if (PackedEntry* e = PackedFile(s, h)) e->pos = -1;
    return;
  }
  OpenFile* f = record(s, h);
  if (!f) return;
  if (!s.readOnly) flush(s, *f);
  if ((f->mode & kDeleteOnClose) && writable(s, *f)) removeEntry(s, f->entry, f->blocks);
  *f = OpenFile{};
}

size_t BundleFileRead(BundleState& s, int h, void* buf, size_t count) {
  if (s.packed) {
    PackedEntry* e = PackedFile(s, h);
    return e ? PackedRead(s, *e, buf, count) : 0;
  }
  OpenFile* f = use(s, h);
  if (!f || f->pos >= f->size) return 0;
  size_t n = (size_t)std::min<int64_t>((int64_t)count, f->size - f->pos);
  uint8_t* out = static_cast<uint8_t*>(buf);
  size_t done = 0;
  while (done < n) {
    // A run of consecutive blocks is one transfer; pieces under a block go through the cache.
    size_t i = (size_t)(f->pos / kBlockSize);
    size_t at = (size_t)(f->pos % kBlockSize);
    size_t run = 1;
    while (i + run < f->blocks.size() && f->blocks[i + run] == f->blocks[i] + (int)run) ++run;
    size_t piece = std::min(n - done, run * kBlockSize - at);
    int64_t where = (int64_t)f->blocks[i] * kBlockSize + (int64_t)at;
    bool ok = piece >= (size_t)kBlockSize ? StorageReadAt(s.store, where, out + done, piece)
                                          : ReadBytes(s, where, std::span(out + done, piece));
    if (!ok) {
      Fail(s, BundleFault::kIo);
      break;
    }
    done += piece;
    f->pos += (int64_t)piece;
  }
  return done;
}

int BundleFileWrite(BundleState& s, int h, const void* data, size_t count) {
  OpenFile* f = use(s, h);
  if (!f || !writable(s, *f)) return 0;
  return writeAt(s, *f, static_cast<const uint8_t*>(data), count) ? 1 : 0;
}

size_t BundleFileWriteBuffered(BundleState& s, int h, const void* data, size_t count) {
  OpenFile* f = record(s, h);
  if (!f || !writable(s, *f)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (f->pending.size() + count >= kWriteBufferSize && !flush(s, *f)) return 0;
  if (!bytes || count >= kWriteBufferSize) return writeAt(s, *f, bytes, count) ? count : 0;
  f->pending.insert(f->pending.end(), bytes, bytes + count);
  return count;
}

int64_t BundleFileSeek(BundleState& s, int h, int64_t offset, int origin) {
  if (s.packed) {
    PackedEntry* e = PackedFile(s, h);
    if (!e) return -1;
    return e->pos = seekTarget(e->pos, e->size, offset, origin);
  }
  OpenFile* f = use(s, h);
  if (!f) return -1;
  int64_t target = seekTarget(f->pos, f->size, offset, origin);
  if (target > f->size && writable(s, *f)) {
    f->pos = f->size;
    if (!writeAt(s, *f, nullptr, (size_t)(target - f->size))) return f->pos; // full: stop at the end
  }
  return f->pos = target;
}

int64_t BundleFileTell(BundleState& s, int h) {
  if (s.packed) {
    PackedEntry* e = PackedFile(s, h);
    return e ? e->pos : -1;
  }
  OpenFile* f = use(s, h);
  return f ? f->pos : -1;
}

int64_t BundleFileSize(BundleState& s, int h) {
  if (s.packed) {
    PackedEntry* e = PackedFile(s, h);
    return e ? (int64_t)e->size : -1;
  }
  OpenFile* f = use(s, h);
  return f ? (int64_t)f->size : -1;
}

bool BundleFileEof(BundleState& s, int h) {
  int64_t pos = BundleFileTell(s, h);
  return pos < 0 || pos >= BundleFileSize(s, h);
}

int64_t BundleFileTruncate(BundleState& s, int h, int64_t size) {
  OpenFile* f = use(s, h);
  if (!f || !writable(s, *f)) return -1;
  if (size >= f->size) return f->size;
  size = std::max<int64_t>(size, 0);
  size_t keep = (size_t)BlocksFor(size);
  std::vector<int16_t> cut(f->blocks.begin() + (ptrdiff_t)keep, f->blocks.end());
  f->blocks.resize(keep);
  f->size = (uint32_t)size;
  f->pos = std::min(f->pos, size);
  // The entry first: the chain is then merely longer than the size until its end is written.
  bool ok = publish(s, *f) && (cut.empty() || keep == 0 || WriteLink(s, f->blocks.back(), -1));
  if (ok) RetireBlocks(s, cut);
  return ok ? size : -1;
}

int BundleFileSetRevision(BundleState& s, int h, int32_t value) {
  OpenFile* f = record(s, h);
  if (!f || !writable(s, *f)) return 0;
  f->revision = value;
  return publish(s, *f) ? 1 : 0;
}

int32_t BundleFileRevision(BundleState& s, std::string_view name) {
  if (!s.open || s.packed) return 0;
  int freeEntry;
  int index = FindEntry(s, name, &freeEntry);
  Entry e;
  return index >= 0 && ReadEntry(s, index, e) ? e.revision : 0;
}

int BundleFileDelete(BundleState& s, std::string_view name) {
  if (!s.open || s.readOnly) return 0;
  for (const OpenFile& f : s.files)
    if (f.used && SameName(f.name, name)) return 0;
  int freeEntry;
  int index = FindEntry(s, name, &freeEntry);
  Entry e;
  if (index <= 0 || !ReadEntry(s, index, e)) return 0;
  return removeEntry(s, index, WholeChain(s, e)) ? 1 : 0;
}

int BundleFileCopy(BundleState& s, std::string_view from, std::string_view to, size_t chunk) {
  if (SameName(from, to)) return 1;
  int src = BundleFileOpen(s, from, kModeExisting, 0);
  if (src < 0) return 0;
  Draft d;
  d.name = std::string(to);
  std::vector<uint8_t> buf(std::clamp<size_t>(chunk, 1, kCopyChunkMax));
  while (size_t n = BundleFileRead(s, src, buf.data(), buf.size()))
    if (!DraftWrite(s, d, std::span(buf.data(), n))) break;
  BundleFileClose(s, src);
  return DraftCommit(s, d, DraftRevision::kKeep) ? 1 : 0;
}

size_t BundleReadWhole(BundleState& s, std::string_view name, std::string& out) {
  int h = openNamed(s, name);
  if (h < 0) return 0;
  std::string data((size_t)std::max<int64_t>(BundleFileSize(s, h), 0), '\0');
  data.resize(BundleFileRead(s, h, data.data(), data.size()));
  BundleFileClose(s, h);
  out = std::move(data);
  return out.size();
}

bool BundleHasFile(BundleState& s, std::string_view name) {
  int h = openNamed(s, name);
  if (h >= 0) BundleFileClose(s, h);
  return h >= 0;
}

int64_t BundleFileLength(BundleState& s, std::string_view name) {
  int h = openNamed(s, name);
  if (h < 0) return 0;
  int64_t size = BundleFileSize(s, h);
  BundleFileClose(s, h);
  return size;
}

int BundleWriteWhole(BundleState& s, std::string_view name, std::string_view data, int64_t offset) {
  if (!s.open || s.readOnly || s.packed || offset < 0 || offset > kMaxFileSize) return 0;
  Draft d;
  d.name = std::string(name);
  if (offset > 0) { // the new version keeps the stored bytes before offset, zeros after them
    std::vector<uint8_t> head((size_t)offset);
    int h = BundleFileOpen(s, name, kModeExisting, 0);
    if (h >= 0) BundleFileRead(s, h, head.data(), head.size());
    BundleFileClose(s, h);
    DraftWrite(s, d, head);
  }
  DraftWrite(s, d, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  return DraftCommit(s, d, DraftRevision::kBump) ? 1 : 0;
}

} // namespace yorv::bundle
