// The block layer of an open container: byte transfers through the block cache, links of the
// block table, allocation from the in-memory map of taken blocks, chains, and the barrier that
// orders writes. The directory is in directory.h, the layout in container.h.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "bundle/container.h"

namespace yorv::bundle {

// Byte transfers inside the host file: reads through the block cache, writes straight to the
// file with the cached copies kept equal. False on a host error (s.fault = kIo).
bool ReadBytes(BundleState& s, int64_t offset, std::span<uint8_t> out);
bool WriteBytes(BundleState& s, int64_t offset, std::span<const uint8_t> data);

bool ReadLink(BundleState& s, int b, int* link);
bool WriteLink(BundleState& s, int b, int link);
// Writes values[i] as the link of block first + i, in one write.
bool WriteLinks(BundleState& s, int first, std::span<const int16_t> values);
// Writes the links that chain `blocks` in order, the last one pointing at `last` (-1 ends the
// file). Runs of consecutive block numbers go out as one write each.
bool WriteChainLinks(BundleState& s, std::span<const int16_t> blocks, int last);

// Takes the lowest free block for new data, -1 when none is left (s.fault = kFull). Nothing is
// written: the block stays free on disk until a link names it, so a write cut off before that
// leaves nothing behind.
int AllocateBlock(BundleState& s);
// Gives blocks that nothing on disk names back to the map (data written, links never).
void ReleaseBlocks(BundleState& s, std::span<const int16_t> blocks);
// Writes data (at most count * 3072 bytes, zero-filled to whole blocks; null = zeros) into the
// new blocks given, one write per run of consecutive numbers.
bool WriteNewBlocks(BundleState& s, std::span<const int16_t> blocks, const uint8_t* data, size_t size);
// Blocks no entry names any more: they are freed (links set to 0) only once the entry writes
// that dropped them are durable (FreeRetired).
void RetireBlocks(BundleState& s, std::span<const int16_t> blocks);
// The barrier: makes every write so far durable (a sync of the host file).
bool Sync(BundleState& s);
// Frees the retired blocks, after a barrier; nothing to do (and no sync) when there are none.
bool FreeRetired(BundleState& s);

enum class ChainStatus { kWhole, kDamaged, kIoError };

// Follows a chain from `first` for exactly `count` blocks into `blocks`. Every block must lie
// in [F, end of the table and the host file) and appear once. What the last block links to is
// not looked at: a longer chain is a write cut off before its entry (container.h).
ChainStatus ReadChain(BundleState& s, int first, int64_t count, std::vector<int16_t>& blocks);

// Blocks a file of size bytes takes.
inline int64_t BlocksFor(int64_t size) { return (size + kBlockSize - 1) / kBlockSize; }

} // namespace yorv::bundle
