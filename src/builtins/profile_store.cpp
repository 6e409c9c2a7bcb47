// The profile store: the file's line format, its place, and the records.
#include "builtins/profile_store.h"

#include <cstdlib>

#include "builtins/whole_file.h"
#include "host/context.h"
#include "platform/file.h"

namespace yorv::builtins {

namespace {

// The next line of at most max characters (through its line feed), its last character dropped;
// false at the end of the text.
bool nextLine(std::string_view text, size_t& at, size_t max, std::string& out) {
  // A line longer than max loses its character at max-1, and the rest runs on into the next field.
  // For example, with max 255 and a 300-character line, the field gets 254 characters. A last line
  // with no line feed also loses its final character.
  if (at >= text.size()) return false;
  size_t n = std::min(max, text.size() - at);
  size_t lf = text.substr(at, n).find('\n');
  if (lf != std::string_view::npos) n = lf + 1;
  out.assign(text.substr(at, n - 1));
  at += n;
  return true;
}

// The first variable that is set and non-empty wins, checked in this order.
const char* folderVariable() {
  for (const char* name : {"YORV_PROFILE_DIR", "TEMP"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return nullptr;
}

} // namespace

std::vector<ProfileRecord> ParseProfile(std::string_view text) {
  std::vector<ProfileRecord> records;
  size_t at = 0;
  ProfileRecord r;
  // A record needs all three lines. Once any line is missing, the loop stops, so one or two lines
  // left at the end are dropped. r is reused for each record.
  while (nextLine(text, at, kProfileSectionMax, r.section) && nextLine(text, at, kProfileKeyMax, r.key) &&
         nextLine(text, at, kProfileValueMax, r.value))
    records.push_back(r);
  return records;
}

std::string FormatProfile(const std::vector<ProfileRecord>& records) {
  std::string out;
  for (const ProfileRecord& r : records) out += r.section + "\n" + r.key + "\n" + r.value + "\n";
  return out;
}

std::string ProfileFileName() {
  const char* dir = folderVariable();
  if (!dir) return {};
  std::string folder = dir;
  // folder is non-empty here. "/tmp" gives "/tmp/Yorv.prf", and "\temp" gives "\temp\Yorv.prf".
  char separator = folder[0] == '\\' ? '\\' : '/';
  if (folder.back() != separator) folder += separator;
  return folder + std::string(kProfileFile);
}

ProfileStore& Profile(AppContext& c) {
  ProfileStore& p = c.builtins.profile;
  // loaded is set before the read, so a missing or unreadable file is not tried again, and the
  // store stays empty.
  if (p.loaded) return p;
  p.loaded = true;
  std::string name = ProfileFileName(), text;
  if (!name.empty() && ReadWholeFile(c.bundle, name, false, text)) p.records = ParseProfile(text);
  return p;
}

const std::string* ProfileFind(const ProfileStore& p, std::string_view section, std::string_view key) {
  for (const ProfileRecord& r : p.records)
    if (r.section == section && r.key == key) return &r.value;
  return nullptr;
}

// The first matching record is updated, and a record is appended only when none matches.
// Duplicates that came from the file stay, and ProfileFind sees the first one.
void ProfileSet(ProfileStore& p, std::string_view section, std::string_view key, std::string_view value) {
  for (ProfileRecord& r : p.records)
    if (r.section == section && r.key == key) {
      r.value = value;
      return;
    }
  p.records.push_back({std::string(section), std::string(key), std::string(value)});
}

bool SaveProfile(const ProfileStore& p) {
  std::string name = ProfileFileName();
  // With no file name the store is not written, and the result is still true.
  return name.empty() || platform::WriteFileAtomic(platform::DevicePath(name), FormatProfile(p.records));
}

} // namespace yorv::builtins
