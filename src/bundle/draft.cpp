// Drafts: staging and writing new blocks, and the commit that swaps a file's entry.
#include "bundle/draft.h"

#include <algorithm>

#include "bundle/blocks.h"
#include "bundle/directory.h"

namespace yorv::bundle {

namespace {

// Writes size bytes (zero-filled to whole blocks) into newly allocated blocks of the draft.
bool writeBlocks(BundleState& s, Draft& d, const uint8_t* data, size_t size) {
  std::vector<int16_t> fresh((size_t)BlocksFor((int64_t)size));
  for (int16_t& b : fresh) {
    int n = AllocateBlock(s);
    if (n < 0) {
      ReleaseBlocks(s, std::span(fresh.data(), (size_t)(&b - fresh.data())));
      return false;
    }
    b = (int16_t)n;
  }
  if (!WriteNewBlocks(s, fresh, data, size)) {
    ReleaseBlocks(s, fresh);
    return false;
  }
  d.blocks.insert(d.blocks.end(), fresh.begin(), fresh.end());
  return true;
}

// The entry's blocks when its chain is whole; a damaged chain is left for the next open to
// reclaim, since its blocks may belong to another file.
std::vector<int16_t> oldChain(BundleState& s, const Entry& e) {
  std::vector<int16_t> blocks;
  if (ReadChain(s, e.first, BlocksFor(e.size), blocks) != ChainStatus::kWhole) blocks.clear();
  return blocks;
}

} // namespace

bool DraftWrite(BundleState& s, Draft& d, std::span<const uint8_t> data) {
  if (d.failed) return false;
  if (d.size + (int64_t)data.size() > kMaxFileSize) {
    d.failed = true;
    return Fail(s, BundleFault::kFull);
  }
  d.size += (int64_t)data.size();
  while (!data.empty() && !d.failed) {
    if (d.staged.empty() && data.size() >= (size_t)kBlockSize) { // whole blocks go straight out
      size_t n = std::min(data.size() / kBlockSize * kBlockSize, kDraftStage);
      d.failed = !writeBlocks(s, d, data.data(), n);
      data = data.subspan(n);
      continue;
    }
    size_t n = std::min(data.size(), kDraftStage - d.staged.size());
    d.staged.insert(d.staged.end(), data.begin(), data.begin() + (ptrdiff_t)n);
    data = data.subspan(n);
    if (d.staged.size() == kDraftStage) {
      d.failed = !writeBlocks(s, d, d.staged.data(), d.staged.size());
      d.staged.clear();
    }
  }
  return !d.failed;
}

void DraftAbandon(BundleState& s, Draft& d) {
  ReleaseBlocks(s, d.blocks); // no entry reaches them, whatever their links say
  d = Draft{};
}

bool DraftCommit(BundleState& s, Draft& d, DraftRevision revision) {
  bool ok = !d.failed && !s.readOnly && IsValidName(d.name, s.nameLen);
  if (ok && !d.staged.empty()) ok = writeBlocks(s, d, d.staged.data(), d.staged.size());
  d.staged.clear();
  int freeEntry = -1;
  int index = ok ? FindEntry(s, d.name, &freeEntry) : -2;
  Entry e;
  ok = index != -2 && (index < 0 || ReadEntry(s, index, e)) && index != 0;
  if (ok && index < 0 && freeEntry < 0) ok = Fatal(s, BundleFault::kNoEntry, kFatalFiles);
  ok = ok && WriteChainLinks(s, d.blocks, -1) && Barrier(s);
  if (!ok) {
    DraftAbandon(s, d);
    return false;
  }
  std::vector<int16_t> old = index > 0 ? oldChain(s, e) : std::vector<int16_t>{};
  if (index < 0) e = Entry{d.name};
  e.size = (uint32_t)d.size;
  e.first = d.blocks.empty() ? (int16_t)-1 : d.blocks[0];
  if (revision == DraftRevision::kBump) e.revision = (int32_t)((uint32_t)e.revision + 1);
  // The one write that makes the new version visible. Should it fail, its blocks stay taken:
  // whether the entry reached the disk is unknown, and the next open sorts it out.
  if (!(index < 0 ? CreateEntry(s, freeEntry, e) : WriteEntry(s, index, e))) {
    d = Draft{};
    return false;
  }
  int entry = index < 0 ? freeEntry : index;
  for (OpenFile& f : s.files) {
    if (!f.used || f.entry != entry) continue;
    f.blocks = d.blocks;
    f.size = e.size;
    f.revision = e.revision;
    f.pos = std::min<int64_t>(f.pos, f.size);
  }
  RetireBlocks(s, old);
  d = Draft{};
  return true;
}

} // namespace yorv::bundle
