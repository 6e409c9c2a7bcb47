// Host files over POSIX, device-path mapping and the program folder.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

namespace yorv::platform {

namespace {

// O_CLOEXEC is added to every open so descriptors are not inherited by programs this process
// executes.
int sysOpen(const char* path, int flags, unsigned mode) { return ::open(path, flags | O_CLOEXEC, mode); }
long sysRead(int fd, void* buf, size_t n) { return ::read(fd, buf, n); }
long sysWrite(int fd, const void* buf, size_t n) { return ::write(fd, buf, n); }
int64_t sysSeek(int fd, int64_t off, int whence) { return ::lseek(fd, off, whence); }
int sysTruncate(int fd, int64_t size) { return ::ftruncate(fd, size); }

// The table ResetFileCalls restores; close and fsync already have the entries' signatures and go
// in directly.
constexpr FileCalls kRealCalls = {sysOpen, ::close, sysRead, sysWrite, sysSeek, sysTruncate, ::fsync};

// Empty until SetDeviceRoot runs; DevicePath fills it with the default root on first use.
std::string gRoot; // device root, no trailing '/'

constexpr int kAtomicFileMode = 0644;
// -1 can never be a set of permission bits, so it is a safe marker for leaving the mode alone.
constexpr int kModeAsCreated = -1;  // replaceWith: keep the mode open() gave (0666 less the umask)
constexpr int kTempNameTries = 100;  // names taken by others (a crashed run's leftovers) skipped

std::string writeError(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

// Writes data into a new file beside target and renames it over target; on failure the new file
// is removed and errno tells why. mode: the new file's permission bits, or kModeAsCreated.
bool replaceWith(const std::string& target, std::string_view data, int mode, bool sync) {
  std::string tmp;
  File f = FileCreateBeside(target, tmp);
  if (!f.IsOpen()) return false;
  int fd = f.Fd();
  // fchmod sets the exact bits: open asked for 0666, which the umask may have reduced (for example
  // to 0644 under umask 022).
  bool ok = f.WriteAll(data.data(), data.size()) && (mode == kModeAsCreated || ::fchmod(fd, (mode_t)mode) == 0) &&
            (!sync || f.Sync());
  // Saved before Close, which may overwrite errno even when it succeeds.
  int saved = errno;
  // A failing close can be a delayed write error, so it fails the whole write; its errno then
  // replaces the saved one.
  if (!f.Close() && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(tmp.c_str(), target.c_str()) == 0) return true;
  if (ok) saved = errno;
  ::unlink(tmp.c_str());
  errno = saved;
  return false;
}

} // namespace

FileCalls gFileCalls = kRealCalls;
void ResetFileCalls() { gFileCalls = kRealCalls; }

File& File::operator=(File&& o) noexcept {
  // Without this guard a self-move would close the descriptor it is about to keep.
  if (this != &o) {
    Close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

bool File::Close() {
  // Closing an unopened File counts as success. fd_ is reset even when close fails, so the
  // destructor never closes it twice.
  bool ok = fd_ < 0 || gFileCalls.close(fd_) == 0;
  fd_ = -1;
  return ok;
}

long File::Read(void* buf, size_t n) {
  for (;;) {
    long r = gFileCalls.read(fd_, buf, n);
    // Only EINTR is retried; any other error returns -1 with errno kept.
    if (r >= 0 || errno != EINTR) return r < 0 ? -1 : r;
  }
}

bool File::ReadAll(void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    long r = Read(p, n);
    // An end of file before n bytes also fails; the bytes read so far stay in buf.
    if (r <= 0) return false;
    p += r;
    n -= (size_t)r;
  }
  return true;
}

bool File::ReadUpTo(std::string& out, size_t limit) {
  char buf[65536];
  while (limit > 0) {
    // Reads in chunks of at most 64 KiB and never past limit: a limit of 100000 reads 65536, then
    // 34464.
    long r = Read(buf, std::min(limit, sizeof buf));
    if (r < 0) return false;
    if (r == 0) return true;
    out.append(buf, (size_t)r);
    limit -= (size_t)r;
  }
  return true;
}

bool File::WriteAll(const void* buf, size_t n) {
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    long r = gFileCalls.write(fd_, p, n);
    if (r < 0 && errno == EINTR) continue;
    // A zero-byte write sets no errno, so EIO gives callers a reason to print.
    if (r == 0) errno = EIO; // a device that takes nothing and says no more
    if (r <= 0) return false;
    p += r;
    n -= (size_t)r;
  }
  return true;
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  // origin indexes the table directly, so it must be one of the three SeekOrigin values.
  return gFileCalls.seek(fd_, offset, kWhence[origin]);
}

int64_t File::Size() {
  struct stat st;
  // fstat is called directly, not through gFileCalls, so tests cannot fake a size.
  return ::fstat(fd_, &st) == 0 ? (int64_t)st.st_size : -1;
}

bool File::Truncate(int64_t size) { return gFileCalls.truncate(fd_, size) == 0; }
bool File::Sync() { return gFileCalls.sync(fd_) == 0; }

bool File::TryLockExclusive() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

File FileCreateBeside(const std::string& target, std::string& tmp) {
  // Shared by all threads; the pid keeps names of different processes apart and the serial keeps
  // one process's names apart.
  static std::atomic<unsigned> serial{0};
  int fd = -1;
  for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
    tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = gFileCalls.open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    // Only a name already taken (or an interrupted open) moves on to the next name. Any other
    // error, or 100 tries used up, returns an unopened File with errno from the last attempt.
    if (fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  return File(fd);
}

bool FileCommitBeside(File& f, const std::string& tmp, const std::string& target) {
  bool ok = f.Sync();
  // Close runs even when Sync failed, so the descriptor is not leaked.
  ok = f.Close() && ok && ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

File FileOpen(const std::string& path, unsigned flags) {
  int f = 0;
  // Flags with neither read nor write open for reading.
  if ((flags & kFileRead) && (flags & kFileWrite)) f = O_RDWR;
  else if (flags & kFileWrite) f = O_WRONLY;
  else f = O_RDONLY;
  if (flags & kFileCreate) f |= O_CREAT;
  if (flags & kFileTruncate) f |= O_TRUNC;
  if (flags & kFileExclusive) f |= O_EXCL;
  if (flags & kFileAppend) f |= O_APPEND;
  int fd;
  do fd = gFileCalls.open(path.c_str(), f, 0644);
  while (fd < 0 && errno == EINTR);
  // POSIX lets a folder be opened read-only, so it is rejected here after the open succeeds.
  if (fd >= 0 && IsDirectory(path)) { // a folder is never a file of ours
    gFileCalls.close(fd);
    fd = -1;
    errno = EISDIR;
  }
  return File(fd);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file that is already missing counts as deleted.
bool FileDelete(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool FileRename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (int64_t)st.st_size : -1;
}

bool MakeDirs(const std::string& path) {
  // Parents are made first by recursion: "a/b/c" makes "a", then "a/b", then "a/b/c". cut > 0
  // stops "/a" from recursing on an empty string.
  if (path.empty() || IsDirectory(path)) return true;
  size_t cut = path.find_last_of('/');
  if (cut != std::string::npos && cut > 0 && !MakeDirs(path.substr(0, cut))) return false;
  // EEXIST is accepted when another process made the folder between the check and the mkdir.
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  // Non-blocking, so that a FIFO is refused instead of waiting for a writer; O_NOCTTY, so that a
  // terminal named here does not become ours.
  int fd;
  do fd = gFileCalls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  while (fd < 0 && errno == EINTR);
  File f(fd);
  struct stat st;
  // f owns the descriptor from here on, so every return below closes it.
  if (!f.IsOpen() || ::fstat(f.Fd(), &st) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    error = "cannot read " + path + ": " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return false;
  }
  if (st.st_size > kMaxReadFileSize) {
    errno = EFBIG;
    error = "cannot read " + path + ": larger than " + std::to_string(kMaxReadFileSize) + " bytes";
    return false;
  }
  // The size taken at open is the limit, so data appended later is cut off and a file that shrinks
  // ends early.
  out.reserve((size_t)st.st_size);
  if (!f.ReadUpTo(out, (size_t)st.st_size)) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    // A partial read is never handed back.
    out.clear();
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::string error;
  return ReadFile(path, out, error);
}

bool WriteFileAtomic(const std::string& path, std::string_view data) {
  return replaceWith(path, data, kAtomicFileMode, true);
}

bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error) {
  std::string target;
  struct stat st;
  if (!ResolveLinks(path, target)) {
    error = writeError(path);
    return false;
  }
  bool exists = ::lstat(target.c_str(), &st) == 0;
  bool ok;
  if (!exists || S_ISREG(st.st_mode)) {
    // & 07777 keeps the setuid, setgid and sticky bits along with the permission bits.
    ok = replaceWith(target, data, exists ? (int)(st.st_mode & 07777) : kModeAsCreated, false);
  } else if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
    // No create or truncate flags: the device or FIFO is written as it is, and opening a FIFO
    // blocks until a reader appears.
    File f = FileOpen(target, kFileWrite);
    ok = f.IsOpen() && f.WriteAll(data.data(), data.size());
    int saved = errno;
    // errno stays from the close when only the close failed, and is restored from the write
    // otherwise.
    if (!f.Close() && ok) ok = false;
    else errno = saved;
  } else if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    ok = false;
  } else {
    // No errno fits this case, so it returns its own message and skips writeError.
    error = "cannot write " + path + ": not a regular file, character device or FIFO";
    return false;
  }
  if (!ok) error = writeError(path);
  return ok;
}

bool FinishStdout(std::string& error) {
  // A write that failed earlier left its errno behind; only the flush here can replace it.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  error = std::string("cannot write standard output: ") + std::strerror(errno ? errno : EIO);
  return false;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string full = (dir.empty() ? std::string(".") : dir) + "/" + e->d_name;
    // FileExists follows links and skips folders, so "." and ".." drop out and a link to a regular
    // file is listed.
    if (FileExists(full)) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  return names;
}

std::string ProgramDir() {
  char buf[4096];
  // readlink does not add a terminating NUL, so n bytes are taken as the length; /proc/self/exe
  // exists only on Linux, and any failure falls back to "./".
  long n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string p(buf, (size_t)n);
  return p.substr(0, p.find_last_of('/') + 1);
}

std::string ProgramFilePath(std::string_view name) {
  // An absolute host path passes through DevicePath unchanged, since it does not start with '\'.
  if (name.starts_with('\\') || name.starts_with('/')) return DevicePath(name);
  return ProgramDir() + std::string(name);
}

void SetDeviceRoot(const std::string& root) {
  gRoot = root;
  while (gRoot.size() > 1 && gRoot.back() == '/') gRoot.pop_back();
  // Making ROOT/temp creates ROOT too. Its result is ignored, so a root that cannot be made stays
  // as given.
  MakeDirs(gRoot + "/temp");
  // One spelling per folder ("a//b/", a link to a/b and a/b are one root), so that everything
  // keyed by the root agrees. A root that could not be made stays as given.
  if (std::string real = RealPath(gRoot); !real.empty()) gRoot = real;
}

const std::string& DeviceRoot() { return gRoot; }

std::string DefaultDeviceRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/yorvrun";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/yorvrun";
  return "/tmp/yorvrun";
}

std::string DevicePath(std::string_view path) {
  if (path.empty() || path[0] != '\\') return std::string(path);
  if (gRoot.empty()) SetDeviceRoot(DefaultDeviceRoot());
  std::string out = gRoot;
  // The leading '\' becomes the separator after the root: "\temp\x" with root "/r" gives
  // "/r/temp/x".
  for (char ch : path) out += ch == '\\' ? '/' : ch;
  return out;
}

} // namespace yorv::platform
