// A look over a whole container: every file's chain checked against its size, the blocks that
// no entry reaches, the tails of writes cut off before their entry. A read-write open reclaims
// what it finds (when no file is damaged); `yorvpack check` reports it and `yorvpack repair`
// also cuts damaged files back to their sound blocks. Reading a survey never writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bundle/blocks.h"
#include "bundle/container.h"

namespace yorv::bundle {

struct FileReport {
  int entry = 0;             // directory index
  std::string name;
  uint32_t size = 0;         // bytes, as the entry says
  int32_t revision = 0;
  ChainStatus chain = ChainStatus::kWhole; // kWhole or kDamaged
  int64_t soundBlocks = 0;   // blocks of the chain, from the first, that are in place
  bool tail = false;         // the chain runs on past its size
};

struct Survey {
  std::vector<FileReport> files; // every file entry, in directory order
  std::vector<int16_t> links;    // the block table as read, linkLimit links
  std::vector<int32_t> owner;    // per block: the entry whose chain reaches it, 0 = none
  int64_t leaked = 0;            // linked blocks that no entry reaches (tails included)
  bool partialBlock = false;     // the host file does not end on a whole block
  bool Damaged() const;
};

// Reads the directory and the block table of the open (normal) container; false on a read
// error. Damage is reported in the survey, never fatal.
bool SurveyBundle(BundleState& s, Survey& out);
// Cuts tails, frees the blocks no entry reaches and pads a partial last block, updating the
// survey to match. Only for a survey without damage.
bool Reclaim(BundleState& s, Survey& survey);
// Cuts every damaged file to its sound blocks (the size shrinks to what they hold), then
// reclaims. The survey's files then describe the repaired container.
bool Repair(BundleState& s, Survey& survey);
// Sets the map of taken blocks from a survey (links on disk and blocks any chain reaches).
void BuildBlockMap(BundleState& s, const Survey& survey);

} // namespace yorv::bundle
