// Path kinds and resolution over lstat and realpath.
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace yorv::platform {

namespace {

// Caps ResolveLinks at this many links followed; one more link fails with ELOOP.
constexpr int kMaxLinkHops = 40; // as the kernel's own limit

// Character devices and FIFOs both count as kStream; sockets and block devices fall through to
// kOther.
PathKind kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return PathKind::kRegular;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  if (S_ISLNK(st.st_mode)) return PathKind::kLink;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return PathKind::kStream;
  return PathKind::kOther;
}

} // namespace

// lstat does not follow a final symlink, so a link reports kLink; any lstat failure, not only a
// missing path, reads as kMissing.
PathKind PathKindOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? kindOf(st) : PathKind::kMissing;
}

// stat follows links, so a dangling link reports kMissing.
PathKind TargetKindOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? kindOf(st) : PathKind::kMissing;
}

// Follows one link per pass until the path is no link; a path that does not exist (ENOENT) still
// returns true, so a dangling link resolves to its missing target.
bool ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinkHops) {
      errno = ELOOP;
      return false;
    }
    char buf[PATH_MAX];
    long n = ::readlink(target.c_str(), buf, sizeof buf);
    if (n < 0) return false;
    // readlink does not terminate and silently truncates, so a result that fills the whole buffer
    // cannot be told from a cut one and is refused.
    if (n == (long)sizeof buf) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string link(buf, (size_t)n);
    size_t slash = target.find_last_of('/');
    // A relative link is taken from the link's own folder: target "a/b" holding "c" becomes "a/c";
    // with no slash in target the link text is used as it stands.
    target = link[0] == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out(real);
  std::free(real);
  return out;
}

// For a path that does not exist yet, canonicalizes its folder and appends the last name:
// "out/x.png" with out resolving to "/home/u/out" gives "/home/u/out/x.png", and "/x" gives "/x".
std::string FilePathKey(const std::string& path) {
  std::string real = RealPath(path);
  if (!real.empty()) return real;
  size_t slash = path.rfind('/');
  std::string dir = RealPath(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  if (dir.empty()) return {};
  return (dir == "/" ? dir : dir + "/") + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool LeadsInside(const std::string& path, const std::string& dir) {
  std::string p = RealPath(path);
  std::string d = RealPath(dir);
  if (p.empty() || d.empty()) return false;
  // The trailing slash stops "/a/bc" from matching folder "/a/b", and the folder itself ("/a/b")
  // does not count as inside.
  if (d.back() != '/') d += '/';
  return p.compare(0, d.size(), d) == 0;
}

// The process id keeps two processes that use the same name apart; an empty TMPDIR falls back to
// /tmp.
std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + std::to_string(::getpid()) + "-" + name;
}

} // namespace yorv::platform
