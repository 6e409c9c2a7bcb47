// Fuzz target for the bundle container: the input is a container image. It is opened from memory
// and every file found by a "*" search is read whole; then a copy on disk is opened read-write and
// edited (create, grow past the end, truncate, delete). Fatal errors return instead of exiting.
// Seeds in corpus/bundle/: small "0107", "0103" and packed containers (built with yorvpack add
// onto hand-made headers with few reserved blocks, so that short inputs reach the data blocks).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bundle/container.h"
#include "bundle/search.h"
#include "host/context.h"
#include "platform/file.h"
#include "platform/system.h"

namespace {

using namespace yorv;
using namespace yorv::bundle;

AppContext& context() {
  static AppContext* c = [] {
    platform::SetExitHook([](int) {});
    AppContext* ctx = CreateContext();
    ctx->log.flags = 0;
    return ctx;
  }();
  return *c;
}

void readAll(AppContext& c) {
  std::string name, data;
  for (int found = BundleFindFirst(c, "*", name); found; found = BundleFindNext(c, name)) {
    BundleReadWhole(c, name, data);
    BundleFileRevision(c, name);
  }
}

void edit(AppContext& c) {
  std::string first; // the entry after the header, if there is one
  if (BundleFindFirst(c, "*", first)) BundleFindNext(c, first);
  int h = BundleFileOpen(c, "fuzz.new", kModeWrite, 0);
  BundleFileWrite(c, h, nullptr, 4000);
  BundleFileSeek(c, h, 9000, 0);
  BundleFileWriteBuffered(c, h, "tail", 4);
  BundleFileTruncate(c, h, 3500);
  BundleFileClose(c, h);
  BundleWriteWhole(c, first, "replaced", 2);
  BundleFileCopy(c, first, "fuzz.copy", 1000);
  BundleFileDelete(c, first);
  readAll(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppContext& c = context();
  StorageUseImage(c.bundle.store, {data, size});
  if (BundleOpen(c, "", 0, kMaxOpenFiles, 0) == 1) readAll(c);
  BundleClose(c);

  static const std::string path = "/tmp/fuzz_bundle." + std::to_string(getpid()) + ".bdb";
  StorageUseHost(c.bundle.store);
  {
    platform::File f = platform::FileOpen(path, platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate);
    if (!f.WriteAll(data, size)) return 0;
  }
  if (BundleOpen(c, path, 0, kMaxOpenFiles, 0) == 1) edit(c);
  BundleClose(c);
  return 0;
}
