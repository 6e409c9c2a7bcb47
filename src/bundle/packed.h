// The packed read-only container variant ("bdb-mem"): a list of fixed entries followed by the
// file data, written by the bundle-building tool. Files are read straight from the list; there is
// no directory, block table or write path.
//
//   entry i at i * 66
//   +-----------+--------+------+-------+
//   | name (54) | offset | size | flags |   entry 0: name "bdb-mem", size = number of entries
//   | NUL-pad   | u32    | u32  | u32   |   (header included); data at offset, contiguous
//   +-----------+--------+------+-------+
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yorv::bundle {

struct BundleState;

constexpr int kPackedEntrySize = 66;
constexpr int kPackedNameLen = 54;
constexpr int kPackedOffset = 54; // u32
constexpr int kPackedSize = 58;   // u32; the header's holds the entry count
constexpr int kPackedFlags = 62;  // u32

struct PackedEntry {
  std::string name;    // up to the first NUL (at most 53 bytes)
  uint32_t offset = 0; // of the data in the host file
  uint32_t size = 0;   // bytes; offset + size lies inside the file (0 for the header)
  uint32_t flags = 0;  // kept as read; not interpreted
  int64_t pos = -1;    // read position; -1 = the file is closed
};

// Reads the entry list of a packed container of hostSize bytes; 1, or -2 when a count or an
// offset lies outside the file.
int PackedOpen(BundleState& s, int64_t hostSize);
int PackedFileOpen(BundleState& s, std::string_view name); // entry index, -1 when not there
PackedEntry* PackedFile(BundleState& s, int h);            // an open file, else null
size_t PackedRead(BundleState& s, PackedEntry& e, void* buf, size_t count);

} // namespace yorv::bundle
