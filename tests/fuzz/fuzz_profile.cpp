// Any bytes as the profile file: whatever records are read from it are written and read back as
// they were, and look-ups and changes work on them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "builtins/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::builtins;
  ProfileStore p;
  p.records = ParseProfile(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<ProfileRecord> again = ParseProfile(FormatProfile(p.records));
  if (again.size() != p.records.size()) std::abort();
  for (size_t i = 0; i < again.size(); ++i) {
    const ProfileRecord &a = again[i], &r = p.records[i];
    if (a.section != r.section || a.key != r.key || a.value != r.value) std::abort();
    if (!ProfileFind(p, r.section, r.key)) std::abort();
  }
  ProfileSet(p, kGlobalSection, "key", "value");
  if (!ProfileFind(p, kGlobalSection, "key")) std::abort();
  return 0;
}
