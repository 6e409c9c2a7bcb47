// The block layer: the block cache, links, the map of taken blocks, new blocks, retiring and the
// barrier, chains. Sections in that order.
#include "bundle/blocks.h"

#include <algorithm>
#include <cstring>

#include "bundle/fields.h"

namespace yorv::bundle {

namespace {

// --- block cache ---

CacheSlot* loadBlock(BundleState& s, int64_t b) {
  if (s.cache.empty()) return nullptr; // no container (or the packed variant): no blocks
  // Block b can only sit in slot b % kCacheSlots, so two blocks with the same remainder evict each
  // other.
  CacheSlot& slot = s.cache[(size_t)(b % kCacheSlots)];
  if (slot.block == b) return &slot;
  slot.data.resize(kBlockSize);
  if (!StorageReadAt(s.store, b * kBlockSize, slot.data.data(), kBlockSize)) {
    // A failed load leaves the slot untagged, so its partly filled bytes are never returned under
    // any block number.
    slot.block = -1;
    return nullptr;
  }
  slot.block = (int32_t)b;
  return &slot;
}

// --- links ---

// Length of the run of consecutive block numbers that starts at blocks[i].
size_t runAt(std::span<const int16_t> blocks, size_t i) {
  size_t j = i + 1;
  while (j < blocks.size() && blocks[j] == blocks[j - 1] + 1) ++j;
  // A run always holds at least one block: for {7,8,9,12} and i 0 it is 3.
  return j - i;
}

void markFree(BundleState& s, int b) {
  if (b >= 0 && b < (int)s.inUse.size()) s.inUse[(size_t)b] = 0;
  // Lowering the hint makes the next allocation search from the freed block.
  s.freeHint = std::min(s.freeHint, b);
}

} // namespace

// --- byte transfers ---

bool ReadBytes(BundleState& s, int64_t offset, std::span<uint8_t> out) {
  while (!out.empty()) {
    CacheSlot* slot = loadBlock(s, offset / kBlockSize);
    if (!slot) return Fail(s, BundleFault::kIo);
    size_t at = (size_t)(offset % kBlockSize);
    // Each pass stops at the end of the current block: 100 bytes at offset 3050 are copied as 22
    // from one block and 78 from the next.
    size_t n = std::min(out.size(), (size_t)kBlockSize - at);
    std::memcpy(out.data(), slot->data.data() + at, n);
    out = out.subspan(n);
    offset += (int64_t)n;
  }
  return true;
}

bool WriteBytes(BundleState& s, int64_t offset, std::span<const uint8_t> data) {
  if (s.cache.empty()) return false;
  // The host write goes out in one piece, and the cached copies are then patched instead of
  // reloaded.
  bool ok = StorageWriteAt(s.store, offset, data.data(), data.size());
  int64_t end = offset + (int64_t)data.size();
  for (int64_t b = offset / kBlockSize; b * kBlockSize < end; ++b) {
    CacheSlot& slot = s.cache[(size_t)(b % kCacheSlots)];
    if (slot.block != b) continue;
    if (!ok) {
      slot.block = -1; // the host bytes are unknown now
      continue;
    }
    int64_t from = std::max(offset, b * kBlockSize);
    int64_t to = std::min(end, (b + 1) * kBlockSize);
    // Only the overlap of the write with this block is copied into its slot.
    std::memcpy(slot.data.data() + (from - b * kBlockSize), data.data() + (from - offset), (size_t)(to - from));
  }
  if (!ok) return Fail(s, BundleFault::kIo);
  // hostSize only grows here, and AllocateBlock and ReadChain use it to tell whether a block lies
  // inside the file.
  s.hostSize = std::max(s.hostSize, end);
  return true;
}

// --- links ---

bool ReadLink(BundleState& s, int b, int* link) {
  uint8_t raw[2];
  // Block b's link is the 16-bit value 2*b bytes into the table.
  if (!ReadBytes(s, s.tableOffset + 2 * (int64_t)b, raw)) return false;
  *link = GetI16(raw, 0);
  return true;
}

bool WriteLinks(BundleState& s, int first, std::span<const int16_t> values) {
  std::vector<uint8_t> raw(values.size() * 2);
  for (size_t i = 0; i < values.size(); ++i) PutI16(raw, 2 * i, values[i]);
  return WriteBytes(s, s.tableOffset + 2 * (int64_t)first, raw);
}

bool WriteLink(BundleState& s, int b, int link) {
  const int16_t value = (int16_t)link;
  return WriteLinks(s, b, std::span(&value, 1));
}

bool WriteChainLinks(BundleState& s, std::span<const int16_t> blocks, int last) {
  std::vector<int16_t> values;
  for (size_t i = 0; i < blocks.size();) {
    size_t n = runAt(blocks, i);
    values.resize(n);
    // Each block links to the next one in the list, and the last one links to last. For {4,5,9}
    // with -1, links 5 and 9 go to blocks 4 and 5 in one write, then -1 goes to block 9.
    for (size_t k = 0; k < n; ++k) values[k] = i + k + 1 < blocks.size() ? blocks[i + k + 1] : (int16_t)last;
    if (!WriteLinks(s, blocks[i], values)) return false;
    i += n;
  }
  return true;
}

// --- the map of taken blocks ---

int AllocateBlock(BundleState& s) {
  auto lowestFree = [&s] {
    // The search starts at the hint but never below the first data block, and it is clamped to the
    // map.
    size_t from = std::min((size_t)std::max(s.freeHint, s.firstData), s.inUse.size());
    return (int)(std::find(s.inUse.begin() + (ptrdiff_t)from, s.inUse.end(), 0) - s.inUse.begin());
  };
  int b = lowestFree();
  // Before the host file grows (or the table runs out), blocks waiting for a barrier are freed.
  if (b >= s.hostSize / kBlockSize && !s.retired.empty() && FreeRetired(s)) b = lowestFree();
  // find returns the map's size when every block is taken.
  if (b == (int)s.inUse.size()) {
    s.freeHint = b;
    Fail(s, BundleFault::kFull);
    return -1;
  }
  s.inUse[(size_t)b] = 1;
  // Everything from the old hint up to b is now taken, so the next search starts after b.
  s.freeHint = b + 1;
  return b;
}

void ReleaseBlocks(BundleState& s, std::span<const int16_t> blocks) {
  for (int16_t b : blocks) markFree(s, b);
}

bool WriteNewBlocks(BundleState& s, std::span<const int16_t> blocks, const uint8_t* data, size_t size) {
  std::vector<uint8_t> pad;
  size_t done = 0;
  for (size_t i = 0; i < blocks.size();) {
    size_t n = runAt(blocks, i);
    size_t room = n * kBlockSize;
    // take is what remains of the data, capped by the run: 5000 bytes over runs of 1 and 2 blocks
    // take 3072, then 1928.
    size_t take = std::min(size - std::min(size, done), room);
    int64_t at = (int64_t)blocks[i] * kBlockSize;
    // A full run is written straight from data; a partial or null one goes through a zeroed copy,
    // so the last block ends in zeros.
    if (data && take == room) {
      if (!WriteBytes(s, at, std::span(data + done, room))) return false;
    } else {
      pad.assign(room, 0);
      if (data) std::copy_n(data + done, take, pad.begin());
      if (!WriteBytes(s, at, pad)) return false;
    }
    done += take;
    i += n;
  }
  return true;
}

// --- retiring and the barrier ---

void RetireBlocks(BundleState& s, std::span<const int16_t> blocks) {
  s.retired.insert(s.retired.end(), blocks.begin(), blocks.end());
}

bool Sync(BundleState& s) { return s.store.ops->sync(s.store) ? true : Fail(s, BundleFault::kIo); }

bool FreeRetired(BundleState& s) {
  if (s.retired.empty()) return true;
  if (!Sync(s)) return false;
  // The entries that stopped naming the retired blocks are durable now: they can be reused.
  std::vector<int16_t> blocks = std::move(s.retired);
  // clear makes the moved-from vector reliably empty for later retirements.
  s.retired.clear();
  // Sorting groups consecutive numbers into runs, so each run's links are zeroed in one write.
  std::sort(blocks.begin(), blocks.end());
  bool ok = true;
  for (size_t i = 0; i < blocks.size();) {
    size_t n = runAt(blocks, i);
    std::vector<int16_t> zeros(n, 0);
    // A failed free only leaks the blocks until the next open finds them.
    if (WriteLinks(s, blocks[i], zeros))
      for (size_t k = 0; k < n; ++k) markFree(s, blocks[i + k]);
    else
      ok = false;
    i += n;
  }
  return ok;
}

// --- chains ---

ChainStatus ReadChain(BundleState& s, int first, int64_t count, std::vector<int16_t>& blocks) {
  blocks.clear();
  int64_t end = std::min<int64_t>(s.linkLimit, s.hostSize / kBlockSize); // valid: [F, end)
  // A count above the number of data blocks is rejected before anything is reserved.
  if (count > std::max<int64_t>(0, end - s.firstData)) return ChainStatus::kDamaged;
  // The bitmap is needed only for two or more blocks, and it turns a loop in the links into
  // kDamaged.
  std::vector<bool> seen(count > 1 ? (size_t)end : 0);
  blocks.reserve((size_t)count);
  for (int b = first; (int64_t)blocks.size() < count;) {
    if (b < s.firstData || b >= end) return ChainStatus::kDamaged;
    if (!seen.empty()) {
      if (seen[(size_t)b]) return ChainStatus::kDamaged;
      seen[(size_t)b] = true;
    }
    blocks.push_back((int16_t)b);
    // The last block's link is never read, so a chain of count 1 reads no link at all.
    if ((int64_t)blocks.size() < count && !ReadLink(s, b, &b)) return ChainStatus::kIoError;
  }
  return ChainStatus::kWhole;
}

} // namespace yorv::bundle
