// The directory of an open container: entries read and written, the name-hash array built on
// the first file open, look-up by name. Layout in container.h; files over it in bundle_file.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/container.h"

namespace yorv::bundle {

struct Entry {
  std::string name;     // up to the first NUL of the name area (at most L - 1 bytes)
  uint32_t size = 0;    // bytes
  int16_t first = -1;   // first block, -1 = none
  int32_t revision = 0;
};

bool ReadEntry(BundleState& s, int index, Entry& e);
// Writes entry `index` whole, in one write of E bytes inside one block: the step that makes a
// file's new size, chain and revision visible together.
bool WriteEntry(BundleState& s, int index, const Entry& e);
// Builds `hashes` once; false on a read error.
bool LoadDirectory(BundleState& s);
// The entry index of name, or -1 (not found) with *freeEntry set to the first deleted entry, else
// the end mark when it lies below the capacity, else -1. -2 on a read error.
int FindEntry(BundleState& s, std::string_view name, int* freeEntry);
// Writes the new entry e at `index`, a free entry from FindEntry, and records its hash.
bool CreateEntry(BundleState& s, int index, const Entry& e);
// The blocks of e's chain when it is whole, else none: a damaged chain is never freed by hand,
// since its blocks may belong to another file; the next open reclaims what no entry reaches.
std::vector<int16_t> WholeChain(BundleState& s, const Entry& e);
// Marks entry index deleted on disk and in `hashes`.
bool MarkDeleted(BundleState& s, int index);

} // namespace yorv::bundle
