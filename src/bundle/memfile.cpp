// Memory files: creation, reading, seeking and release over the ten slots in BundleState.
// They share nothing with bundle files but the state record (memfile.h says why).
#include "bundle/memfile.h"

#include <algorithm>
#include <cstring>

#include "bundle/container.h"

namespace yorv::bundle {

namespace {

// Keeps in-memory byte copies in the kMemFileSlots entries of s.memFiles, using the slot index as
// the handle. MemFileCreate claims the first unused slot. Every other call looks up its handle
// through slot, which returns null for a handle out of range or not in use. MemFileFree resets the
// slot so that a later create can reuse it.
MemFile* slot(BundleState& s, int h) {
  if (h < 0 || h >= kMemFileSlots || !s.memFiles[h].used) return nullptr;
  return &s.memFiles[h];
}

} // namespace

int MemFileCreate(BundleState& s, std::span<const uint8_t> data) {
  for (int h = 0; h < kMemFileSlots; ++h) {
    MemFile& m = s.memFiles[h];
    if (m.used) continue;
    m.used = true;
    m.data.assign(data.begin(), data.end());
    m.pos = 0;
    return h;
  }
  return -1;
}

size_t MemFileRead(BundleState& s, int h, void* buf, size_t count) {
  MemFile* m = slot(s, h);
  if (!m) return 0;
  // pos never passes the size, because Seek rejects such targets and Read advances by n at most,
  // so the subtraction cannot wrap: with size 10, pos 7 and count 5, n is 3.
  size_t n = std::min(count, m->data.size() - (size_t)m->pos);
  if (n) std::memcpy(buf, m->data.data() + m->pos, n);
  m->pos += (int64_t)n;
  return n;
}

int64_t MemFileSeek(BundleState& s, int h, int64_t offset, int origin) {
  MemFile* m = slot(s, h);
  if (!m) return -1;
  int64_t size = (int64_t)m->data.size();
  // Any origin other than 1 or 2 counts from the start.
  int64_t base = origin == 1 ? m->pos : origin == 2 ? size : 0;
  // Checks for overflow before the addition, so a huge offset fails instead of wrapping.
  if (offset > 0 && base > INT64_MAX - offset) return -1;
  int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  m->pos = target;
  return target;
}

int64_t MemFileTell(BundleState& s, int h) {
  MemFile* m = slot(s, h);
  return m ? m->pos : -1;
}

int64_t MemFileSize(BundleState& s, int h) {
  MemFile* m = slot(s, h);
  return m ? (int64_t)m->data.size() : -1;
}

bool MemFileEof(BundleState& s, int h) {
  MemFile* m = slot(s, h);
  return !m || m->pos >= (int64_t)m->data.size();
}

void MemFileFree(BundleState& s, int h) {
  if (MemFile* m = slot(s, h)) *m = MemFile{};
}

} // namespace yorv::bundle
