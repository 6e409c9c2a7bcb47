// The packed read-only variant: reading its entry list at open, opening and reading its files.
// bundle_file.cpp dispatches here; searches over the list are in search.cpp.
#include "bundle/packed.h"

#include <algorithm>

#include "bundle/container.h"
#include "bundle/fields.h"

namespace yorv::bundle {

int PackedOpen(BundleState& s, int64_t hostSize) {
  uint8_t head[kPackedEntrySize];
  if (!StorageReadAt(s.store, 0, head, sizeof head)) return -2;
  int64_t count = GetU32(head, kPackedSize);
  if (count < 1 || count * kPackedEntrySize > hostSize) return -2;
  std::vector<uint8_t> list((size_t)(count * kPackedEntrySize));
  if (!StorageReadAt(s.store, 0, list.data(), list.size())) return -2;
  s.entries.resize((size_t)count);
  for (size_t i = 0; i < s.entries.size(); ++i) {
    std::span<const uint8_t> raw = std::span<const uint8_t>(list).subspan(i * kPackedEntrySize, kPackedEntrySize);
    PackedEntry& e = s.entries[i];
    e.name = GetName(raw, kPackedNameLen);
    e.flags = GetU32(raw, kPackedFlags);
    if (i == 0) continue; // the header: its size field is the count, it has no data
    e.offset = GetU32(raw, kPackedOffset);
    e.size = GetU32(raw, kPackedSize);
    if ((int64_t)e.offset + e.size > hostSize) return -2;
  }
  s.packed = true;
  s.readOnly = true;
  return 1;
}

int PackedFileOpen(BundleState& s, std::string_view name) {
  std::vector<PackedEntry>& entries = s.entries;
  if (name.empty()) return -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!SameName(entries[i].name, name)) continue;
    entries[i].pos = 0;
    return (int)i;
  }
  return -1;
}

PackedEntry* PackedFile(BundleState& s, int h) {
  std::vector<PackedEntry>& entries = s.entries;
  if (h < 0 || (size_t)h >= entries.size() || entries[(size_t)h].pos < 0) return nullptr;
  return &entries[(size_t)h];
}

size_t PackedRead(BundleState& s, PackedEntry& e, void* buf, size_t count) {
  if (e.pos >= e.size) return 0;
  size_t n = (size_t)std::min<int64_t>((int64_t)count, e.size - e.pos);
  if (!StorageReadAt(s.store, e.offset + e.pos, buf, n)) return 0;
  e.pos += (int64_t)n;
  return n;
}

} // namespace yorv::bundle
