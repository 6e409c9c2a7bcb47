// PackDirectory: a new container from the files of one folder, checked before anything is
// written and built under OUT.part, renamed over OUT only when complete.
#include "bundle/pack.h"

#include <algorithm>

#include "bundle/container.h"
#include "host/context.h"
#include "platform/file.h"

namespace yorv::bundle {

namespace {

// Checks the names before anything is written; empty result = all fine.
std::string checkNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (!IsValidName(name, kDefaultNameLen)) return "bad file name for a bundle: \"" + name + "\"";
  std::vector<std::string> folded = names;
  for (std::string& n : folded)
    for (char& ch : n) ch = (char)(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  std::sort(folded.begin(), folded.end());
  auto twin = std::adjacent_find(folded.begin(), folded.end());
  if (twin != folded.end()) return "names differ only in case: \"" + *twin + "\"";
  return {};
}

std::string packFiles(AppContext& c, const std::string& dir, const std::vector<std::string>& names, PackFilter filter) {
  if ((int)names.size() > c.bundle.capacity - 1)
    return "too many files: " + std::to_string(names.size()) + " (at most " + std::to_string(c.bundle.capacity - 1) + ")";
  for (const std::string& name : names) {
    std::string data;
    if (!platform::ReadFile(dir + "/" + name, data)) return "cannot read " + dir + "/" + name;
    std::string refused;
    if (filter && !filter(c, name, data, refused)) return refused;
    int h = BundleFileOpen(c, name, kModeWrite, 0);
    bool ok = h >= 0 && BundleFileWrite(c, h, data.data(), data.size());
    BundleFileClose(c, h);
    if (!ok) return "bundle full at " + name;
  }
  return {};
}

} // namespace

int PackDirectory(AppContext& c, const std::string& dir, const std::string& outPath, std::string& error,
                  PackFilter filter) {
  if (c.bundle.open || c.bundle.store.ops->readOnly) {
    error = "no writable bundle storage free for packing";
    return 0;
  }
  if (!platform::IsDirectory(dir)) {
    error = dir + ": not a folder";
    return 0;
  }
  std::vector<std::string> names = platform::ListFiles(dir);
  error = checkNames(names);
  if (!error.empty()) return 0;

  std::string tmp = outPath + ".part";
  platform::FileDelete(tmp);
  if (BundleOpen(c, tmp, 1, kMaxOpenFiles, 0) != 1) {
    error = "cannot create " + tmp;
    platform::FileDelete(tmp);
    return 0;
  }
  error = packFiles(c, dir, names, filter);
  BundleClose(c);
  if (error.empty() && !platform::FileRename(tmp, outPath)) error = "cannot rename " + tmp + " to " + outPath;
  if (error.empty()) return 1;
  platform::FileDelete(tmp);
  return 0;
}

} // namespace yorv::bundle
