// What a host path names, without opening it: the kind of the entry itself (a symbolic link is
// reported as one, not followed) and the path with every link resolved. Tools use these to
// decide how to write an output and whether a name in a folder leads out of it.
#pragma once
#include <string>

namespace yorv::platform {

enum class PathKind {
  kMissing, // nothing there (or it cannot be looked at)
  kRegular, // a regular file
  kFolder,
  kLink,    // a symbolic link (its target may be anything, or missing)
  kStream,  // a character device or a FIFO: written and read in order, never replaced
  kOther,   // a block device, a socket
};

PathKind PathKindOf(const std::string& path);
// The kind of what the path leads to, links followed (kMissing for a dangling link).
PathKind TargetKindOf(const std::string& path);
// Follows symbolic links from path to the final target, which may be missing (a dangling link
// names the file to create). False on a loop of links or a link that cannot be read.
bool ResolveLinks(const std::string& path, std::string& target);
// The absolute path with every link and "." / ".." resolved; "" when some part is missing.
std::string RealPath(const std::string& path);
// The one name of a file however a path reaches it (links, "..", a relative folder): RealPath,
// or for a file not there yet its folder's real path and its own name; "" when the folder is
// missing. Two paths of one file give the same name (hard links aside).
std::string FilePathKey(const std::string& path);
// True when `path`, resolved, lies inside the folder `dir`, resolved.
bool LeadsInside(const std::string& path, const std::string& dir);
// A path for a scratch file of this process in the temporary folder ($TMPDIR, else /tmp):
// "DIR/PID-name".
std::string TempPath(const std::string& name);

} // namespace yorv::platform
