// Directory entries: reading and writing them, the name-hash array, look-up, creation, deletion.
#include "bundle/directory.h"

#include <algorithm>
#include <vector>

#include "bundle/blocks.h"
#include "bundle/fields.h"

namespace yorv::bundle {

namespace {

// Reads and writes the directory's fixed-size entries, each s.entrySize bytes at index *
// entrySize: a name area of nameLen bytes, then the size (u32), the first block (i16) and the
// revision (u32). LoadDirectory fills s.hashes with one name hash per entry up to the end mark,
// with -1 for deleted ones. FindEntry compares hashes before reading any entry, and CreateEntry
// and MarkDeleted update s.hashes together with their disk writes so the two stay in step.
constexpr uint8_t kDeletedMark = 0xFF;

} // namespace

bool ReadEntry(BundleState& s, int index, Entry& e) {
  std::vector<uint8_t> raw((size_t)s.entrySize);
  if (!ReadBytes(s, (int64_t)index * s.entrySize, raw)) return false;
  // A deleted entry keeps only the mark in its first byte, so its name is returned empty.
  e.name = raw[0] == kDeletedMark ? std::string() : GetName(raw, (size_t)s.nameLen);
  e.size = GetU32(raw, (size_t)s.nameLen);
  e.first = GetI16(raw, (size_t)s.nameLen + 4);
  e.revision = (int32_t)GetU32(raw, (size_t)s.nameLen + 6);
  return true;
}

bool WriteEntry(BundleState& s, int index, const Entry& e) {
  std::vector<uint8_t> raw((size_t)s.entrySize);
  // At most nameLen - 1 bytes are copied into the zero-filled buffer, so a NUL always ends the
  // name: with nameLen 12, a 15-byte name keeps 11 bytes.
  std::copy_n(e.name.begin(), std::min<size_t>(e.name.size(), (size_t)s.nameLen - 1), raw.begin());
  PutU32(raw, (size_t)s.nameLen, e.size);
  PutI16(raw, (size_t)s.nameLen + 4, e.first);
  PutU32(raw, (size_t)s.nameLen + 6, (uint32_t)e.revision);
  return WriteBytes(s, (int64_t)index * s.entrySize, raw);
}

bool LoadDirectory(BundleState& s) {
  if (s.dirLoaded) return true;
  s.hashes.clear();
  std::vector<uint8_t> area((size_t)s.nameLen);
  for (int i = 0; i < s.capacity; ++i) {
    if (!ReadBytes(s, (int64_t)i * s.entrySize, area)) return false;
    // A zero first byte is the end mark, so later entries are never hashed and s.hashes.size()
    // counts only live and deleted entries.
    if (area[0] == 0) break;
    s.hashes.push_back(area[0] == kDeletedMark ? -1 : (int32_t)NameHash(GetName(area, area.size())));
  }
  s.dirLoaded = true;
  return true;
}

int FindEntry(BundleState& s, std::string_view name, int* freeEntry) {
  *freeEntry = -1;
  if (!LoadDirectory(s)) return -2;
  int32_t h = (int32_t)NameHash(name);
  for (int i = 0; i < (int)s.hashes.size(); ++i) {
    if (s.hashes[(size_t)i] == -1) {
      // The first deleted entry found is kept as the slot to reuse.
      if (*freeEntry < 0) *freeEntry = i;
      continue;
    }
    // Equal hashes can still come from different names, so the entry is read and compared by
    // SameName.
    if (s.hashes[(size_t)i] != h) continue;
    Entry e;
    if (!ReadEntry(s, i, e)) return -2;
    if (SameName(e.name, name)) return i;
  }
  // With no deleted entry, the end mark becomes the free slot while it lies below capacity: 10
  // hashes and capacity 64 give 10.
  if (*freeEntry < 0 && (int)s.hashes.size() < s.capacity) *freeEntry = (int)s.hashes.size();
  return -1;
}

bool CreateEntry(BundleState& s, int index, const Entry& e) {
  if (!WriteEntry(s, index, e)) return false;
  int32_t h = (int32_t)NameHash(e.name);
  // An index at the end of s.hashes was the end mark, so the array grows by one.
  if (index < (int)s.hashes.size())
    s.hashes[(size_t)index] = h;
  else
    s.hashes.push_back(h); // index was the end mark
  return true;
}

std::vector<int16_t> WholeChain(BundleState& s, const Entry& e) {
  std::vector<int16_t> blocks;
  // Any chain status other than kWhole returns an empty list.
  if (ReadChain(s, e.first, BlocksFor(e.size), blocks) != ChainStatus::kWhole) blocks.clear();
  return blocks;
}

bool MarkDeleted(BundleState& s, int index) {
  if (index < (int)s.hashes.size()) s.hashes[(size_t)index] = -1;
  const uint8_t mark[1] = {kDeletedMark};
  // Only the first byte is overwritten; the rest of the entry stays on disk.
  return WriteBytes(s, (int64_t)index * s.entrySize, mark);
}

} // namespace yorv::bundle
