// Whole files for the built-ins that read a file at once: a bundle file, or a host file whose
// name maps as device paths do.
#pragma once
#include <string>
#include <string_view>

namespace yorv::bundle {
struct BundleState;
}

namespace yorv::builtins {

// The whole content of the file into out; false when it does not open or is not read whole.
bool ReadWholeFile(bundle::BundleState& b, std::string_view name, bool inBundle, std::string& out);

} // namespace yorv::builtins
