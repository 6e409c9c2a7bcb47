// Opening and closing a container: the header, the state record's life, names and the fault
// funnel. Sections: header; names; faults; open and close.
#include "bundle/container.h"

#include <algorithm>
#include <cstring>

#include "bundle/blocks.h"
#include "bundle/bundle_file.h"
#include "bundle/fields.h"
#include "bundle/survey.h"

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

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; }

std::string_view fieldText(std::span<const uint8_t> area, size_t at, size_t n) {
  if (at > area.size() || area.size() - at < n) return {};
  return {reinterpret_cast<const char*>(area.data() + at), n};
}

// --- opening ---

void resetState(BundleState& s) {
  BundleState fresh;
  fresh.hooks = s.hooks;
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
  if (s.store.ops->open(s.store, path, kStoreRead | kStoreWrite, true) != kStoreOpened) return false;
  uint32_t t = newTableOffset(maxOpen);
  int f = (int)(t / kBlockSize) + kNewReservedBlocks;
  std::vector<uint8_t> image((size_t)f * kBlockSize);
  std::memcpy(image.data(), kMark.data(), kMark.size());
  PutU32(image, kHeaderFirstData, (uint32_t)f);
  PutU32(image, kHeaderCreation, (uint32_t)creationValue);
  PutI16(image, kHeaderNameLen, kDefaultNameLen);
  PutU32(image, kDefaultNameLen, t);
  PutI16(image, kDefaultNameLen + 4, -1);
  std::memcpy(image.data() + kDefaultNameLen + 6, kVersion.data(), kVersion.size());
  return StorageWriteAt(s.store, 0, image.data(), image.size());
}

// Takes L, T, F and the capacity from entry 0 and checks that they describe regions inside the
// host file; 1, -1 (no mark) or -2 (version or values refused).
int readHeader(BundleState& s, int maxOpen) {
  s.hostSize = StorageSize(s.store);
  uint8_t head[kHeaderRead];
  if (s.hostSize < kHeaderRead || !StorageReadAt(s.store, 0, head, sizeof head)) return -1;
  std::string mark = GetName(head, kDefaultNameLen);
  if (mark == kPackedMark) return PackedOpen(s, s.hostSize);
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
    if (GetName(head, kOldNameLen) != kMark) return -1;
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
  s.cache.assign(kCacheSlots, {});
  return 1;
}

// Everything a read-write open needs for writing: the map of taken blocks, after the tails of
// interrupted writes are cut and blocks no entry reaches are freed.
bool prepareWrites(BundleState& s) {
  Survey survey;
  if (!SurveyBundle(s, survey)) return false;
  if (!survey.Damaged() && !Reclaim(s, survey)) return false;
  BuildBlockMap(s, survey);
  return true;
}

void closeHost(BundleState& s) {
  s.store.ops->close(s.store);
  resetState(s);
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

// --- faults ---

bool Fail(BundleState& s, BundleFault fault) {
  s.fault = fault;
  return false;
}

bool Fatal(BundleState& s, BundleFault fault, const char* text) {
  if (s.hooks.fatal) s.hooks.fatal(text);
  return Fail(s, fault);
}

// --- open and close ---

int BundleOpen(BundleState& s, const std::string& path, int mode, int maxOpen, int creationValue) {
  if (s.open) return 1;
  s.fault = BundleFault::kNone;
  maxOpen = std::clamp(maxOpen, 1, kMaxOpenFiles);
  s.files.assign((size_t)maxOpen, {});
  s.readOnly = mode == 2 || s.store.ops->readOnly;
  unsigned access = s.readOnly ? kStoreRead : kStoreRead | kStoreWrite;
  int opened = s.store.ops->open(s.store, path, access, false);
  if (opened != kStoreOpened) {
    if (mode != 1 && s.hooks.log) s.hooks.log("Unable to open BDB\n");
    // Only a file that is not there is created: never one that merely failed to open.
    if (mode != 1 || opened != kStoreMissing || !create(s, path, maxOpen, creationValue)) {
      BundleFault fault = opened == kStoreBusy ? BundleFault::kBusy : BundleFault::kIo;
      closeHost(s);
      s.fault = fault;
      return 0;
    }
  }
  int rc = readHeader(s, maxOpen);
  if (rc == 1 && !s.readOnly && !prepareWrites(s)) rc = 0;
  if (rc != 1) {
    closeHost(s);
    return rc;
  }
  s.open = true;
  return 1;
}

bool BundleClose(BundleState& s) {
  if (!s.open) return true;
  // Every open file is closed properly, buffered bytes included: dropping them would lose data
  // the script already counted as written.
  s.fault = BundleFault::kNone;
  for (int h = 0; h < (int)s.files.size(); ++h) BundleFileClose(s, h);
  bool ok = s.fault == BundleFault::kNone && (s.readOnly || FreeRetired(s));
  closeHost(s);
  return ok;
}

} // namespace yorv::bundle
