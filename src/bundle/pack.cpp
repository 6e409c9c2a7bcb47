// PackDirectory: a new container from the files of one folder, checked before anything is
// written and built under OUT.part, renamed over OUT only when complete. Nothing is visible
// under OUT before the rename, so the files go in as one batch; the build is synced before the
// rename only when it replaces a file (what was stored before is then at stake).
#include "bundle/pack.h"

#include <algorithm>

#include "bundle/blocks.h"
#include "bundle/container.h"
#include "bundle/draft.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace yorv::bundle {

namespace {

std::string folded(std::string name) {
  for (char& ch : name) ch = (char)(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return name;
}

// Checks the names before anything is written; empty result = all fine.
std::string checkNames(const std::string& dir, std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!IsValidName(name, kDefaultNameLen)) return "bad file name for a bundle: \"" + name + "\"";
    std::string path = dir + "/" + name;
    if (platform::PathKindOf(path) == platform::PathKind::kLink && !platform::LeadsInside(path, dir))
      return path + ": a link that leads out of " + dir;
  }
  std::vector<std::string> byFold = names;
  std::stable_sort(byFold.begin(), byFold.end(), [](const std::string& a, const std::string& b) { return folded(a) < folded(b); });
  auto twin = std::adjacent_find(byFold.begin(), byFold.end(), SameName);
  if (twin != byFold.end()) return "names differ only in case: \"" + *twin + "\" and \"" + twin[1] + "\"";
  return {};
}

std::string packFiles(BundleState& s, const std::string& dir, const std::vector<std::string>& names, const PackFilter& filter) {
  if ((int)names.size() > s.capacity - 1)
    return "too many files: " + std::to_string(names.size()) + " (at most " + std::to_string(s.capacity - 1) + ")";
  std::vector<Draft> drafts(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::string data, error;
    if (!platform::ReadFile(dir + "/" + names[i], data, error)) return error;
    std::string refused;
    if (filter && !filter(names[i], data, refused)) return refused;
    drafts[i].name = names[i];
    if (!DraftWrite(s, drafts[i], std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size())))
      return "bundle full at " + names[i];
  }
  if (!DraftCommit(s, drafts, DraftRevision::kKeep)) return "cannot write the directory";
  return {};
}

} // namespace

int PackDirectory(BundleState& s, const std::string& dir, const std::string& outPath, std::string& error,
                  PackFilter filter) {
  if (s.open || s.store.ops->readOnly) {
    error = "no writable bundle storage free for packing";
    return 0;
  }
  if (!platform::IsDirectory(dir)) {
    error = dir + ": not a folder";
    return 0;
  }
  std::vector<std::string> names = platform::ListFiles(dir);
  error = checkNames(dir, names);
  if (!error.empty()) return 0;

  std::string tmp = outPath + ".part";
  platform::FileDelete(tmp);
  if (BundleOpen(s, tmp, 1, kMaxOpenFiles, 0) != 1) {
    error = "cannot create " + tmp;
    platform::FileDelete(tmp);
    return 0;
  }
  error = packFiles(s, dir, names, filter);
  bool synced = !platform::FileExists(outPath) || Sync(s);
  if (!BundleClose(s) || !synced) error = error.empty() ? "cannot write " + tmp : error;
  if (error.empty() && !platform::FileRename(tmp, outPath)) error = "cannot rename " + tmp + " to " + outPath;
  if (error.empty()) return 1;
  platform::FileDelete(tmp);
  return 0;
}

} // namespace yorv::bundle
