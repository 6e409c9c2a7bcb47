// Any bytes as the registry store's file: every lookup and a rewrite survive it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/yorv-fuzz-registry-" + std::to_string(getpid()) + ".txt";
  yorv::platform::SetRegistryPath(path);
  yorv::platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
  yorv::platform::RegGetString("HKEY_CLASSES_ROOT\\.bdb", "");
  yorv::platform::RegKeyExists("K");
  yorv::platform::RegSetString("HKEY_CLASSES_ROOT\\YorvFile", "x", "y");
  yorv::platform::RegDeleteKey("K");
  return 0;
}
