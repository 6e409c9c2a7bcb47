// Reading and writing a whole bundle or host file at once.
#include "builtins/whole_file.h"

#include "bundle/bundle_file.h"
#include "platform/file.h"

namespace yorv::builtins {

bool ReadWholeFile(bundle::BundleState& b, std::string_view name, bool inBundle, std::string& out) {
  // A host file goes through the device-path mapping, and the bundle state is not used on that
  // path.
  if (!inBundle) return platform::ReadFile(platform::DevicePath(name), out);
  int h = bundle::BundleFileOpen(b, name, bundle::kModeExisting, 0);
  if (h < 0) return false;
  int64_t size = bundle::BundleFileSize(b, h);
  // A negative size reads as an empty file, so the read below asks for nothing.
  out.resize(size > 0 ? (size_t)size : 0);
  // Only a read of every byte counts as success, and the handle is closed whatever the outcome.
  bool whole = bundle::BundleFileRead(b, h, out.data(), out.size()) == out.size();
  bundle::BundleFileClose(b, h);
  return whole;
}

bool WriteWholeFile(bundle::BundleState& b, std::string_view name, bool inBundle, std::string_view data) {
  // BundleWriteWhole gives 1 only when its draft committed; offset 0 makes data the whole new
  // content.
  if (inBundle) return bundle::BundleWriteWhole(b, name, data, 0) == 1;
  return platform::WriteFileAtomic(platform::DevicePath(name), data);
}

} // namespace yorv::builtins
