// The registry: a small store of keys with named string values, kept in one text file under the
// device root. Key paths use '\' and start with a root name ("HKEY_CLASSES_ROOT\.bdb"); names and
// keys compare without case. Every change is written through at once (atomically).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace yorv::platform {

// The store's file; RegistryPath() is DevicePath("\registry.txt") unless set.
void SetRegistryPath(const std::string& hostPath);
const std::string& RegistryPath();

bool RegCreateKey(std::string_view key);                                   // also creates parents
bool RegSetString(std::string_view key, std::string_view name, std::string_view value); // "" = default
std::optional<std::string> RegGetString(std::string_view key, std::string_view name);
bool RegKeyExists(std::string_view key);
bool RegDeleteKey(std::string_view key);                                   // with its sub-keys

} // namespace yorv::platform
