// Registration of the ".bdb" file type in the registry store, made on every start.
#pragma once
#include <string>

namespace yorv {

constexpr const char* kClassesRoot = "HKEY_CLASSES_ROOT";

// programDir ends in a separator. Returns false when the store could not be written.
bool RegisterFileType(const std::string& programDir);

} // namespace yorv
