// The ".bdb" file type: keys under the classes root with their default values. The values name the
// program as the handheld did ("yorvrun.exe"), since applications may read them back.
#include "host/filetype.h"

#include "platform/registry.h"

namespace yorv {

namespace {

struct TypeKey {
  const char* key;
  const char* prefix; // value: prefix, program folder, suffix; nullptr = key created only
  const char* suffix;
  bool withDir;
};

constexpr TypeKey kTypeKeys[] = {
    {".bdb", "YorvFile", "", false},
    {"YorvFile", "Yorv File", "", false},
    {"YorvFile\\DefaultIcon", "\"", "yorvrun.exe,0\"", true},
    {"YorvFile\\shell", nullptr, nullptr, false},
    {"YorvFile\\shell\\open", nullptr, nullptr, false},
    {"YorvFile\\shell\\open\\command", "\"", "yorvrun.exe\" %1", true},
};

} // namespace

bool RegisterFileType(const std::string& programDir) {
  bool ok = true;
  for (const TypeKey& k : kTypeKeys) {
    std::string key = std::string(kClassesRoot) + "\\" + k.key;
    if (!k.prefix) {
      ok &= platform::RegCreateKey(key);
      continue;
    }
    std::string value = std::string(k.prefix) + (k.withDir ? programDir : "") + k.suffix;
    ok &= platform::RegSetString(key, "", value);
  }
  return ok;
}

} // namespace yorv
