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

// Writes d's entry: the one write that makes its new version visible. The other open records of
// the file follow it and the old blocks are retired.
bool publish(BundleState& s, Draft& d, DraftRevision revision) {
  int freeEntry = -1;
  int index = FindEntry(s, d.name, &freeEntry);
  Entry e;
  if (index == -2 || index == 0 || (index > 0 && !ReadEntry(s, index, e))) return false;
  if (index < 0 && freeEntry < 0) return Fatal(s, BundleFault::kNoEntry, kFatalFiles);
  std::vector<int16_t> old = index > 0 ? WholeChain(s, e) : std::vector<int16_t>{};
  if (index < 0) e = Entry{d.name};
  e.size = (uint32_t)d.size;
  e.first = d.blocks.empty() ? (int16_t)-1 : d.blocks[0];
  if (revision == DraftRevision::kBump) e.revision = (int32_t)((uint32_t)e.revision + 1);
  if (!(index < 0 ? CreateEntry(s, freeEntry, e) : WriteEntry(s, index, e))) {
    // Whether the entry reached the disk is unknown: the blocks stay taken until the next open
    // sorts it out.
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

bool DraftCommit(BundleState& s, std::span<Draft> drafts, DraftRevision revision) {
  // Every draft's last block and links go out; a draft that fails stops the batch there.
  size_t ready = 0;
  bool replaces = false;
  for (; ready < drafts.size(); ++ready) {
    Draft& d = drafts[ready];
    bool ok = !d.failed && !s.readOnly && IsValidName(d.name, s.nameLen);
    if (ok && !d.staged.empty()) ok = writeBlocks(s, d, d.staged.data(), d.staged.size());
    d.staged.clear();
    if (!ok || !WriteChainLinks(s, d.blocks, -1)) break;
    int freeEntry;
    replaces = replaces || FindEntry(s, d.name, &freeEntry) != -1;
  }
  // A stored version is at stake only where an entry is replaced: the new one must be durable
  // before the entry names it. New names risk nothing stored before.
  if (ready > 0 && replaces && !Sync(s)) ready = 0;
  size_t published = 0;
  while (published < ready && publish(s, drafts[published], revision)) ++published;
  for (size_t i = published; i < drafts.size(); ++i) DraftAbandon(s, drafts[i]);
  return published == drafts.size();
}

bool DraftReplace(BundleState& s, std::string_view name, std::string_view data, DraftRevision revision) {
  if (!s.open || s.readOnly || s.packed) return false;
  Draft d;
  d.name = std::string(name);
  DraftWrite(s, d, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  return DraftCommit(s, d, revision);
}

bool DraftCommit(BundleState& s, Draft& d, DraftRevision revision) { return DraftCommit(s, std::span(&d, 1), revision); }

} // namespace yorv::bundle
