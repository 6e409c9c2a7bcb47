// The profile store of readprofile and writeprofile: (section, key, value) records kept for the
// life of the process, loaded from the profile file on first use and written back whole. The
// file holds three lines per record: section, key, value. The bodies are in file_builtins.cpp.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr std::string_view kGlobalSection = "Yorv"; // global entries; the others have ""
constexpr std::string_view kProfileFile = "Yorv.prf";
// Characters a line of the file is read with at most (its last one is then dropped): longer
// lines run on into the next field, as they always did.
constexpr size_t kProfileSectionMax = 255;
constexpr size_t kProfileKeyMax = 255;
constexpr size_t kProfileValueMax = 2899;

struct ProfileRecord {
  std::string section; // kGlobalSection or ""
  std::string key;
  std::string value;
};

struct ProfileStore {
  bool loaded = false;                 // the file was looked at (or there is none)
  std::vector<ProfileRecord> records;  // in the order they were added
};

// The records of a profile file's text; a record cut short at the end is dropped.
std::vector<ProfileRecord> ParseProfile(std::string_view text);
std::string FormatProfile(const std::vector<ProfileRecord>& records);

// The profile file's name: "\Yorv.prf" in the folder that YORV_PROFILE_DIR, else TEMP, names (a
// device path when it starts with '\'); "" when neither is set, and then the store is never saved.
std::string ProfileFileName();

// The store, loaded from the file the first time it is asked for.
ProfileStore& Profile(AppContext& c);
// The value of (section, key), or null.
const std::string* ProfileFind(const ProfileStore& p, std::string_view section, std::string_view key);
void ProfileSet(ProfileStore& p, std::string_view section, std::string_view key, std::string_view value);
// Writes the store whole, replacing the file only once the new one is complete.
bool SaveProfile(const ProfileStore& p);

} // namespace yorv::builtins
