// Opening and closing a container, and the directory and block layer under bundle files.
// Sections: names; byte transfers through the block cache; blocks (chains, allocation);
// directory entries; open and close.
#include "bundle/container.h"

#include <algorithm>
#include <cstring>

#include "bundle/fields.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::bundle {

namespace {

constexpr std::string_view kMark = "bdb-bdb";
constexpr std::string_view kPackedMark = "bdb-mem";
constexpr std::string_view kVersion = "0107";
constexpr std::string_view kVersionSwapped = "7010";
constexpr std::string_view kOldVersion = "0103";
constexpr int kOldNameLen = 20;
constexpr uint32_t kOldTable = 6144;
constexpr int kOldFirstData = 3;
constexpr int kOldCapacity = 200;
constexpr int kHeaderRead = kDefaultNameLen + kEntryFields; // entry 0 as first read
constexpr uint8_t kDeletedMark = 0xFF;
constexpr char kFatalChain[] = "Storage integrity mismatch";

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; }

// The NUL-terminated name in the first len bytes of an area; the last byte counts as NUL.
std::string cName(std::span<const uint8_t> area, size_t len) {
  len = std::min(len, area.size());
  if (len == 0) return {};
  const char* p = reinterpret_cast<const char*>(area.data());
  return std::string(p, strnlen(p, len - 1));
}

std::string_view fieldText(std::span<const uint8_t> area, size_t at, size_t n) {
  if (at > area.size() || area.size() - at < n) return {};
  return {reinterpret_cast<const char*>(area.data() + at), n};
}

// --- block cache ---

CacheSlot* loadBlock(BundleState& s, int64_t b) {
  if (s.cache.empty()) return nullptr; // no container (or the packed variant): no blocks
  CacheSlot& slot = s.cache[(size_t)(b % kCacheSlots)];
  if (slot.block == b) return &slot;
  slot.data.resize(kBlockSize);
  if (!StorageReadAt(s.store, b * kBlockSize, slot.data.data(), kBlockSize)) {
    slot.block = -1;
    return nullptr;
  }
  slot.block = (int32_t)b;
  return &slot;
}

// --- links ---

bool readLink(AppContext& c, int b, int* link) {
  uint8_t raw[2];
  if (!ReadBytes(c, c.bundle.tableOffset + 2 * (int64_t)b, raw)) return false;
  *link = GetI16(raw, 0);
  return true;
}

bool writeLink(AppContext& c, int b, int link) {
  uint8_t raw[2];
  PutI16(raw, 0, (int16_t)link);
  return WriteBytes(c, c.bundle.tableOffset + 2 * (int64_t)b, raw);
}

bool integrityMismatch() {
  FatalError(kFatalChain);
  return false;
}

// --- opening ---

void resetState(BundleState& s) {
  BundleState fresh;
  fresh.store.ops = s.store.ops;
  fresh.store.image = std::move(s.store.image);
  fresh.memFiles = std::move(s.memFiles);
  s = std::move(fresh);
}

// T for a container made for maxOpen files: room for maxOpen + 48 entries of 64 bytes, rounded
// down to whole blocks.
uint32_t newTableOffset(int maxOpen) {
  return (uint32_t)((maxOpen + 48) * (kDefaultNameLen + kEntryFields)) / kBlockSize * kBlockSize;
}

bool create(BundleState& s, const std::string& path, int maxOpen, int creationValue) {
  if (!s.store.ops->open(s.store, path, kStoreRead | kStoreWrite, true)) return false;
  uint32_t t = newTableOffset(maxOpen);
  int f = (int)(t / kBlockSize) + kNewReservedBlocks;
  std::vector<uint8_t> zero(kBlockSize);
  for (int b = 0; b < f; ++b)
    if (!StorageWriteAt(s.store, (int64_t)b * kBlockSize, zero.data(), zero.size())) return false;
  uint8_t head[kHeaderRead] = {};
  std::memcpy(head, kMark.data(), kMark.size());
  PutU32(head, kHeaderFirstData, (uint32_t)f);
  PutU32(head, kHeaderCreation, (uint32_t)creationValue);
  PutI16(head, kHeaderNameLen, kDefaultNameLen);
  PutU32(head, kDefaultNameLen, t);
  PutI16(head, kDefaultNameLen + 4, -1);
  std::memcpy(head + kDefaultNameLen + 6, kVersion.data(), kVersion.size());
  return StorageWriteAt(s.store, 0, head, sizeof head);
}

// Takes L, T, F and the capacity from entry 0 and checks that they describe regions inside the
// host file; 1, -1 (no mark) or -2 (version or values refused).
int readHeader(AppContext& c, int maxOpen) {
  BundleState& s = c.bundle;
  s.hostSize = StorageSize(s.store);
  uint8_t head[kHeaderRead];
  if (s.hostSize < kHeaderRead || !StorageReadAt(s.store, 0, head, sizeof head)) return -1;
  std::string mark = cName(head, kDefaultNameLen);
  if (mark == kPackedMark) return PackedOpen(c, s.hostSize);
  if (mark != kMark) return -1;

  int64_t capacity;
  std::string_view version = fieldText(head, kDefaultNameLen + 6, 4);
  if (version == kVersion || version == kVersionSwapped) {
    int nameLen = GetI16(head, kHeaderNameLen);
    s.nameLen = nameLen < 1 ? kDefaultNameLen : nameLen;
    if (s.nameLen < kMinNameLen || s.nameLen > kMaxNameLen) return -2;
    s.tableOffset = GetU32(head, kDefaultNameLen);
    uint32_t firstData = GetU32(head, kHeaderFirstData);
    if (firstData < 1 || firstData >= (uint32_t)kMaxBlocks) return -2;
    s.firstData = (int)firstData;
    capacity = s.tableOffset < kSmallTable ? maxOpen : s.tableOffset / (kDefaultNameLen + kEntryFields) - 1;
  } else {
    if (cName(head, kOldNameLen) != kMark) return -1;
    if (fieldText(head, kOldNameLen + 6, 4) != kOldVersion) return -2;
    s.nameLen = kOldNameLen;
    s.tableOffset = kOldTable;
    s.firstData = kOldFirstData;
    capacity = kOldCapacity;
  }
  s.entrySize = s.nameLen + kEntryFields;
  int64_t reserved = (int64_t)s.firstData * kBlockSize;
  // The directory must hold the header and one entry, the table at least one link, and the
  // host file every reserved block. Capacity never reaches past T, whatever E is.
  if (s.tableOffset < 2u * (uint32_t)s.entrySize || (int64_t)s.tableOffset + 2 > reserved || s.hostSize < reserved)
    return -2;
  s.capacity = (int)std::min<int64_t>(capacity, s.tableOffset / s.entrySize - 1);
  s.linkLimit = (int)std::min<int64_t>(kMaxBlocks, (reserved - s.tableOffset) / 2);
  s.freeHint = s.firstData;
  s.cache.assign(kCacheSlots, {});
  return 1;
}

} // namespace

// --- names ---

bool IsValidName(std::string_view name, int nameLen) {
  if (name.empty() || name.size() > (size_t)nameLen - 1) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              std::string_view(" !$()-._~").find(ch) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

uint32_t NameHash(std::string_view name) {
  uint32_t h = 0;
  for (char ch : name) h = (uint8_t)lower(ch) ^ (h << 3) ^ h;
  return h & 0x7FFFFFFFu;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// --- byte transfers ---

bool ReadBytes(AppContext& c, int64_t offset, std::span<uint8_t> out) {
  BundleState& s = c.bundle;
  while (!out.empty()) {
    CacheSlot* slot = loadBlock(s, offset / kBlockSize);
    if (!slot) return false;
    size_t at = (size_t)(offset % kBlockSize);
    size_t n = std::min(out.size(), (size_t)kBlockSize - at);
    std::memcpy(out.data(), slot->data.data() + at, n);
    out = out.subspan(n);
    offset += (int64_t)n;
  }
  return true;
}

bool WriteBytes(AppContext& c, int64_t offset, std::span<const uint8_t> data) {
  BundleState& s = c.bundle;
  if (s.cache.empty()) return false;
  bool ok = StorageWriteAt(s.store, offset, data.data(), data.size());
  for (int64_t b = offset / kBlockSize; b * kBlockSize < offset + (int64_t)data.size(); ++b) {
    CacheSlot& slot = s.cache[(size_t)(b % kCacheSlots)];
    if (slot.block != b) continue;
    if (!ok) {
      slot.block = -1; // the host bytes are unknown now
      continue;
    }
    int64_t from = std::max(offset, b * kBlockSize);
    int64_t to = std::min(offset + (int64_t)data.size(), (b + 1) * kBlockSize);
    std::memcpy(slot.data.data() + (from - b * kBlockSize), data.data() + (from - offset), (size_t)(to - from));
  }
  return ok;
}

// --- blocks ---

bool ReadChain(AppContext& c, const Entry& e, std::vector<int16_t>& blocks) {
  BundleState& s = c.bundle;
  blocks.clear();
  int64_t end = std::min<int64_t>(s.linkLimit, s.hostSize / kBlockSize); // valid: [F, end)
  int64_t count = ((int64_t)e.size + kBlockSize - 1) / kBlockSize;
  if (count > std::max<int64_t>(0, end - s.firstData)) return integrityMismatch();
  for (int b = e.first; b != -1;) {
    if ((int64_t)blocks.size() == count || b < s.firstData || b >= end) return integrityMismatch();
    blocks.push_back((int16_t)b);
    if (!readLink(c, b, &b)) return false;
  }
  if ((int64_t)blocks.size() != count) return integrityMismatch();
  return true;
}

int AllocateBlock(AppContext& c, std::span<const uint8_t> initial) {
  BundleState& s = c.bundle;
  int64_t hostBlocks = s.hostSize / kBlockSize;
  int64_t end = std::min<int64_t>(hostBlocks, s.linkLimit);
  int b = -1;
  for (int i = std::max(s.freeHint, s.firstData); i < end && b < 0; ++i) {
    int link;
    if (!readLink(c, i, &link)) return -1;
    if (link == 0) b = i;
  }
  if (b < 0) {
    s.freeHint = (int)std::max<int64_t>(end, s.firstData); // the scan found every link taken
    if (s.hostSize % kBlockSize != 0 || hostBlocks >= s.linkLimit) return -1;
    b = (int)hostBlocks;
  }
  // Data first, link last: a failure in between leaves the block free, never half-owned.
  std::vector<uint8_t> block(kBlockSize);
  std::copy_n(initial.begin(), std::min(initial.size(), block.size()), block.begin());
  if (!WriteBytes(c, (int64_t)b * kBlockSize, block)) return -1;
  if (b == hostBlocks) s.hostSize = (hostBlocks + 1) * kBlockSize;
  if (!writeLink(c, b, -1)) return -1;
  s.freeHint = b + 1;
  return b;
}

bool FreeBlocks(AppContext& c, std::span<const int16_t> blocks) {
  bool ok = true;
  for (int16_t b : blocks) {
    ok = writeLink(c, b, 0) && ok;
    c.bundle.freeHint = std::min<int>(c.bundle.freeHint, b);
  }
  return ok;
}

// --- directory ---

bool ReadEntry(AppContext& c, int index, Entry& e) {
  BundleState& s = c.bundle;
  std::vector<uint8_t> raw((size_t)s.entrySize);
  if (!ReadBytes(c, (int64_t)index * s.entrySize, raw)) return false;
  e.name = raw[0] == kDeletedMark ? std::string() : cName(raw, (size_t)s.nameLen);
  e.size = GetU32(raw, (size_t)s.nameLen);
  e.first = GetI16(raw, (size_t)s.nameLen + 4);
  e.revision = (int32_t)GetU32(raw, (size_t)s.nameLen + 6);
  return true;
}

bool LoadDirectory(AppContext& c) {
  BundleState& s = c.bundle;
  if (s.dirLoaded) return true;
  s.hashes.clear();
  std::vector<uint8_t> area((size_t)s.nameLen);
  for (int i = 0; i < s.capacity; ++i) {
    if (!ReadBytes(c, (int64_t)i * s.entrySize, area)) return false;
    if (area[0] == 0) break;
    s.hashes.push_back(area[0] == kDeletedMark ? -1 : (int32_t)NameHash(cName(area, area.size())));
  }
  s.dirLoaded = true;
  return true;
}

int FindEntry(AppContext& c, std::string_view name, int* freeEntry) {
  BundleState& s = c.bundle;
  *freeEntry = -1;
  if (!LoadDirectory(c)) return -2;
  int32_t h = (int32_t)NameHash(name);
  for (int i = 0; i < (int)s.hashes.size(); ++i) {
    if (s.hashes[i] == -1) {
      if (*freeEntry < 0) *freeEntry = i;
      continue;
    }
    if (s.hashes[i] != h) continue;
    Entry e;
    if (!ReadEntry(c, i, e)) return -2;
    if (SameName(e.name, name)) return i;
  }
  if (*freeEntry < 0 && (int)s.hashes.size() < s.capacity) *freeEntry = (int)s.hashes.size();
  return -1;
}

bool WriteEntry(AppContext& c, const OpenFile& f, size_t fromBlock) {
  BundleState& s = c.bundle;
  std::vector<uint8_t> raw((size_t)s.entrySize);
  std::copy_n(f.name.begin(), std::min<size_t>(f.name.size(), (size_t)s.nameLen - 1), raw.begin());
  PutU32(raw, (size_t)s.nameLen, f.size);
  PutI16(raw, (size_t)s.nameLen + 4, f.blocks.empty() ? (int16_t)-1 : f.blocks[0]);
  PutU32(raw, (size_t)s.nameLen + 6, (uint32_t)f.revision);
  bool ok = WriteBytes(c, (int64_t)f.entry * s.entrySize, raw);
  for (size_t i = fromBlock ? fromBlock - 1 : 0; ok && i < f.blocks.size(); ++i)
    ok = writeLink(c, f.blocks[i], i + 1 < f.blocks.size() ? f.blocks[i + 1] : -1);
  return ok;
}

bool CreateEntry(AppContext& c, const OpenFile& f) {
  BundleState& s = c.bundle;
  if (!WriteEntry(c, f, 0)) return false;
  int32_t h = (int32_t)NameHash(f.name);
  if (f.entry < (int)s.hashes.size())
    s.hashes[(size_t)f.entry] = h;
  else
    s.hashes.push_back(h); // f.entry was the end mark
  return true;
}

bool MarkDeleted(AppContext& c, int index) {
  BundleState& s = c.bundle;
  if (index < (int)s.hashes.size()) s.hashes[index] = -1;
  const uint8_t mark[1] = {kDeletedMark};
  return WriteBytes(c, (int64_t)index * s.entrySize, mark);
}

// --- open and close ---

int BundleOpen(AppContext& c, const std::string& path, int mode, int maxOpen, int creationValue) {
  BundleState& s = c.bundle;
  if (s.open) return 1;
  maxOpen = std::clamp(maxOpen, 1, kMaxOpenFiles);
  s.files.assign((size_t)maxOpen, {});
  s.readOnly = mode == 2 || s.store.ops->readOnly;
  unsigned access = s.readOnly ? kStoreRead : kStoreRead | kStoreWrite;
  if (!s.store.ops->open(s.store, path, access, false)) {
    if (mode != 1) LogPrintf("Unable to open BDB\n");
    if (mode != 1 || !create(s, path, maxOpen, creationValue)) {
      s.store.ops->close(s.store);
      resetState(s);
      return 0;
    }
  }
  int rc = readHeader(c, maxOpen);
  if (rc != 1) {
    s.store.ops->close(s.store);
    resetState(s);
    return rc;
  }
  s.open = true;
  return 1;
}

void BundleClose(AppContext& c) {
  BundleState& s = c.bundle;
  if (!s.open) return;
  // Every open file is closed properly, buffered bytes included: dropping them would lose data
  // the script already counted as written.
  for (int h = 0; h < (int)s.files.size(); ++h) BundleFileClose(c, h);
  s.store.ops->close(s.store);
  resetState(s);
}

} // namespace yorv::bundle
