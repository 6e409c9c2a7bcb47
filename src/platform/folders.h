// Folders and what the device knows of a host file: its attribute word and last-write time, the
// wildcard search over a folder, and making and removing folders. Files themselves are in
// file.h; every path here is a host path (map device paths with DevicePath first).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"

namespace yorv::platform {

// The device's attribute bits of a file, as the file system reports them.
enum FileAttribute : uint32_t {
  kAttrReadOnly = 0x1,    // the owner may not write it
  kAttrHidden = 0x2,      // its name starts with '.' (not "." and "..")
  kAttrSystem = 0x4,      // a device, FIFO or socket
  kAttrFolder = 0x10,
  kAttrArchive = 0x20,    // a regular file
  kAttrNormal = 0x80,     // no other bit applies
};

struct FileFacts {
  uint32_t attributes = 0; // FileAttribute bits
  LocalTime written;       // last write, local time (weekday unset)
};

// The attributes and last-write time of what path names (links followed); false when missing.
bool FileFactsOf(const std::string& path, FileFacts& out);

struct FolderEntry {
  std::string name;        // without its folder
  uint32_t attributes = 0; // FileAttribute bits
};

// The entries of a folder whose names match pattern ('*' any run, '?' any one character, other
// characters equal ignoring ASCII case), "." and ".." included, in the order the folder lists them.
// pattern is "FOLDER/NAME-PATTERN" or a bare name pattern (the current folder).
std::vector<FolderEntry> FindFiles(const std::string& pattern);

bool MakeFolder(const std::string& path);   // one level; false when it exists or cannot be made
bool RemoveFolder(const std::string& path); // only an empty folder

} // namespace yorv::platform
