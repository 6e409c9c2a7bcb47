// Fuzz target for the bundle container: the input is a container image. It is opened from memory
// and every file found by a "*" search is read whole and the container surveyed; then a copy on
// disk is opened read-write (which reclaims what it can) and edited (create, grow past the end,
// truncate, replace, copy, delete), surveyed and repaired. No host hooks are set, so the fatal
// conditions only fail their calls.
// Seeds in corpus/bundle/: small "0107", "0103" and packed containers (built with yorvpack add
// onto hand-made headers with few reserved blocks, so that short inputs reach the data blocks).
#include <cstddef>
#include <cstdint>
#include <string>

#include "bundle/container.h"
#include "bundle/search.h"
#include "bundle/survey.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace {

using namespace yorv;
using namespace yorv::bundle;

void readAll(BundleState& s) {
  std::string name, data;
  for (int found = BundleFindFirst(s, "*", name); found; found = BundleFindNext(s, name)) {
    BundleReadWhole(s, name, data);
    BundleFileRevision(s, name);
  }
  Survey sv;
  if (!s.packed) SurveyBundle(s, sv);
}

void edit(BundleState& s) {
  std::string first; // the entry after the header, if there is one
  if (BundleFindFirst(s, "*", first)) BundleFindNext(s, first);
  int h = BundleFileOpen(s, "fuzz.new", kModeWrite, 0);
  BundleFileWrite(s, h, nullptr, 4000);
  BundleFileSeek(s, h, 9000, 0);
  BundleFileWriteBuffered(s, h, "tail", 4);
  BundleFileTruncate(s, h, 3500);
  BundleFileClose(s, h);
  BundleWriteWhole(s, first, "replaced", 2);
  BundleFileCopy(s, first, "fuzz.copy", 1000);
  BundleFileDelete(s, first);
  readAll(s);
  Survey sv;
  if (SurveyBundle(s, sv)) Repair(s, sv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static BundleState s;
  StorageUseImage(s.store, {data, size});
  if (BundleOpen(s, "", 0, kMaxOpenFiles, 0) == 1) readAll(s);
  BundleClose(s);

  static const std::string path = platform::TempPath("fuzz_bundle.bdb");
  StorageUseHost(s.store);
  {
    platform::File f = platform::FileOpen(path, platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate);
    if (!f.WriteAll(data, size)) return 0;
  }
  if (BundleOpen(s, path, 0, kMaxOpenFiles, 0) == 1) edit(s);
  BundleClose(s);
  return 0;
}
