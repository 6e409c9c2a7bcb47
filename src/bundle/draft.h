// Whole new versions of files (copy on write): a draft collects the new content in blocks that
// no entry reaches, and its commit makes it visible with one entry write. Until the commit
// every reader sees the stored version, and a failed or abandoned draft (or a crash) leaves it
// as it was. BundleWriteWhole, BundleFileCopy and the tools write whole files this way.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bundle/container.h"

namespace yorv::bundle {

constexpr size_t kDraftStage = 64 * (size_t)kBlockSize; // bytes collected before a write

struct Draft {
  std::string name;             // the file it will replace or create
  std::vector<int16_t> blocks;  // full blocks written so far, in order
  std::vector<uint8_t> staged;  // bytes not yet written, < kDraftStage
  int64_t size = 0;             // bytes taken in so far
  bool failed = false;          // a write failed (s.fault says why): the commit will refuse
};

enum class DraftRevision {
  kKeep, // the stored revision (0 for a new file)
  kBump, // the stored revision + 1 (1 for a new file)
};

// Appends bytes to the draft; false once any write has failed.
bool DraftWrite(BundleState& s, Draft& d, std::span<const uint8_t> data);
// Publishes drafts as their files' contents: their links, one barrier (when one of them replaces
// a stored file), then one entry write each, in order (a later draft of the same name wins). An entry keeps the stored name's spelling;
// other open records of the file follow the new version; the old blocks are freed after the
// next barrier. A failed write, a bad name, the header entry or a full directory (fatal through
// the hooks, like creating a file) stops the batch: the drafts before it are published, it and
// the rest are given back and their stored versions stay untouched. True when all were published.
bool DraftCommit(BundleState& s, std::span<Draft> drafts, DraftRevision revision);
bool DraftCommit(BundleState& s, Draft& d, DraftRevision revision);
// data as the whole new version of name, in one step (a draft committed at once); false, with the
// stored version untouched, when it cannot be (a read-only or packed bundle included).
bool DraftReplace(BundleState& s, std::string_view name, std::string_view data, DraftRevision revision);
// Gives the draft's blocks back without publishing anything.
void DraftAbandon(BundleState& s, Draft& d);

} // namespace yorv::bundle
