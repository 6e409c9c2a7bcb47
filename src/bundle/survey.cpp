// Surveying a container, and the writes that reclaim and repair it.
#include "bundle/survey.h"

#include <algorithm>

#include "bundle/directory.h"
#include "bundle/fields.h"

namespace yorv::bundle {

namespace {

// Walks f's chain over the table read into sv, marking the blocks it reaches.
void walk(const BundleState& s, Survey& sv, const Entry& e, FileReport& f) {
  int64_t end = std::min<int64_t>(s.linkLimit, s.hostSize / kBlockSize); // valid: [F, end)
  int64_t count = BlocksFor(e.size);
  int b = e.first;
  int last = -1;
  while (f.soundBlocks < count) {
    if (b < s.firstData || b >= end || sv.owner[(size_t)b] != 0) {
      f.chain = ChainStatus::kDamaged;
      return;
    }
    sv.owner[(size_t)b] = f.entry;
    last = b;
    if (++f.soundBlocks < count) b = sv.links[(size_t)b];
  }
  f.tail = count ? sv.links[(size_t)last] != -1 : e.first != -1;
}

// Ends f's chain after its sound blocks: the last sound block links to -1, or the entry names
// no block when none is left.
bool endChain(BundleState& s, Survey& sv, const FileReport& f, const Entry& e) {
  if (f.soundBlocks == 0) {
    Entry cut = e;
    cut.first = -1;
    return WriteEntry(s, f.entry, cut);
  }
  int b = e.first;
  for (int64_t k = 1; k < f.soundBlocks; ++k) b = sv.links[(size_t)b];
  sv.links[(size_t)b] = -1;
  return WriteLink(s, b, -1);
}

} // namespace

bool Survey::Damaged() const {
  return std::any_of(files.begin(), files.end(), [](const FileReport& f) { return f.chain != ChainStatus::kWhole; });
}

bool SurveyBundle(BundleState& s, Survey& sv) {
  sv = Survey{};
  std::vector<uint8_t> table((size_t)s.linkLimit * 2);
  if (!StorageReadAt(s.store, s.tableOffset, table.data(), table.size()) || !LoadDirectory(s))
    return Fail(s, BundleFault::kIo);
  sv.links.resize((size_t)s.linkLimit);
  for (size_t b = 0; b < sv.links.size(); ++b) sv.links[b] = GetI16(table, 2 * b);
  sv.owner.assign(sv.links.size(), 0);
  for (int i = 1; i < (int)s.hashes.size(); ++i) {
    if (s.hashes[(size_t)i] == -1) continue;
    Entry e;
    if (!ReadEntry(s, i, e)) return false;
    FileReport f{i, e.name, e.size, e.revision};
    walk(s, sv, e, f);
    sv.files.push_back(std::move(f));
  }
  for (int b = s.firstData; b < s.linkLimit; ++b) sv.leaked += sv.links[(size_t)b] != 0 && sv.owner[(size_t)b] == 0;
  sv.partialBlock = s.hostSize % kBlockSize != 0;
  return true;
}

bool Reclaim(BundleState& s, Survey& sv) {
  for (FileReport& f : sv.files) {
    if (!f.tail) continue;
    // The tail first stops hanging off the file, then its blocks are freed below.
    Entry e;
    if (!ReadEntry(s, f.entry, e) || !endChain(s, sv, f, e)) return false;
    f.tail = false;
  }
  for (int b = s.firstData; b < s.linkLimit;) {
    if (sv.links[(size_t)b] == 0 || sv.owner[(size_t)b] != 0) {
      ++b;
      continue;
    }
    int from = b;
    while (b < s.linkLimit && sv.links[(size_t)b] != 0 && sv.owner[(size_t)b] == 0) sv.links[(size_t)b++] = 0;
    if (!WriteLinks(s, from, std::span(sv.links).subspan((size_t)from, (size_t)(b - from)))) return false;
  }
  sv.leaked = 0;
  if (sv.partialBlock) {
    std::vector<uint8_t> zeros((size_t)(kBlockSize - s.hostSize % kBlockSize));
    if (!WriteBytes(s, s.hostSize, zeros)) return false;
    sv.partialBlock = false;
  }
  return true;
}

bool Repair(BundleState& s, Survey& sv) {
  for (FileReport& f : sv.files) {
    if (f.chain == ChainStatus::kWhole) continue;
    Entry e;
    if (!ReadEntry(s, f.entry, e)) return false;
    // The size shrinks first: the chain is then merely longer than the size until it is ended.
    e.size = (uint32_t)std::min<int64_t>(e.size, f.soundBlocks * kBlockSize);
    if (!WriteEntry(s, f.entry, e) || !endChain(s, sv, f, e)) return false;
    f.size = e.size;
    f.chain = ChainStatus::kWhole;
    f.tail = false;
  }
  return Reclaim(s, sv);
}

void BuildBlockMap(BundleState& s, const Survey& sv) {
  s.inUse.assign((size_t)s.linkLimit, 0);
  for (int b = 0; b < s.linkLimit; ++b)
    s.inUse[(size_t)b] = b < s.firstData || sv.links[(size_t)b] != 0 || sv.owner[(size_t)b] != 0;
  s.freeHint = s.firstData;
}

} // namespace yorv::bundle
