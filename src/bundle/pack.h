// Building a bundle from a folder of files: the library side of `yorvpack create`, also used by
// the demo build and by tests. The bundle is built under a temporary name next to the target and
// renamed at the end, so a failure never leaves a partial bundle behind.
#pragma once
#include <functional>
#include <string>

namespace yorv::bundle {

struct BundleState;

// Changes a file's bytes on their way into the bundle (yorvpack's script compiler). Returns false
// with a one-line reason in error to stop the packing.
using PackFilter = std::function<bool(const std::string& name, std::string& data, std::string& error)>;

// Packs every regular file of dir (flat, sorted by name) into a new container at outPath,
// replacing it, each file through filter when one is given. Uses s, which must not have a
// container open. Returns 1, or 0 with a one-line reason in error (bad or clashing names, too
// many files, unreadable file, refused by the filter, full bundle).
int PackDirectory(BundleState& s, const std::string& dir, const std::string& outPath, std::string& error,
                  PackFilter filter = nullptr);

} // namespace yorv::bundle
