// Whole files for the built-ins that read or write a file at once: a bundle file, or a host file
// whose name maps as device paths do.
#pragma once
#include <string>
#include <string_view>

namespace yorv::bundle {
struct BundleState;
}

namespace yorv::builtins {

// The whole content of the file into out; false when it does not open or is not read whole.
bool ReadWholeFile(bundle::BundleState& b, std::string_view name, bool inBundle, std::string& out);
// data as the file's new content, replacing the stored one only once it is complete: a new version
// in the bundle (its revision + 1), or a new host file renamed over the old one once on the disk.
bool WriteWholeFile(bundle::BundleState& b, std::string_view name, bool inBundle, std::string_view data);

} // namespace yorv::builtins
