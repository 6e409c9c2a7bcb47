// Memory files: read-only byte blocks handed over in memory (page images, font data), reached
// through a handle space of their own (0..9) that is separate from bundle file handles.
// The slots live in BundleState but do not depend on an open container.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace yorv::bundle {

struct BundleState;

constexpr int kMemFileSlots = 10;

struct MemFile {
  bool used = false;         // slot taken (the data may be empty)
  std::vector<uint8_t> data; // a copy of the block given at creation
  int64_t pos = 0;           // 0..data.size()
};

// Copies data into the first free slot; returns the handle, -1 when all slots are taken.
int MemFileCreate(BundleState& s, std::span<const uint8_t> data);
// Bytes copied to buf, 0 at the end or for a bad handle.
size_t MemFileRead(BundleState& s, int h, void* buf, size_t count);
// origin 0 = start, 1 = position, 2 = end. Returns the new position; a target outside
// 0..size (or a bad handle) gives -1 and leaves the position.
int64_t MemFileSeek(BundleState& s, int h, int64_t offset, int origin);
int64_t MemFileTell(BundleState& s, int h);  // -1 for a bad handle
int64_t MemFileSize(BundleState& s, int h);  // -1 for a bad handle
bool MemFileEof(BundleState& s, int h);      // position at the size (true for a bad handle)
void MemFileFree(BundleState& s, int h);     // a bad or free handle is ignored

} // namespace yorv::bundle
