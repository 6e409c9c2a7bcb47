// Host files and device paths. Everything above the platform layer names files either as host paths
// (given by the user: a bundle on the command line) or as device paths ("\temp\Yorv.log"), which
// DevicePath() maps into the device root folder. The raw calls sit in one swappable table so that
// tests can inject a failing write or a short read (see FileCalls).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv::platform {

// Open flags; combine with |.
enum FileFlag : unsigned {
  kFileRead = 1u << 0,      // read access
  kFileWrite = 1u << 1,     // write access
  kFileCreate = 1u << 2,    // create when missing
  kFileTruncate = 1u << 3,  // empty an existing file
  kFileExclusive = 1u << 4, // fail when the file exists (with kFileCreate)
  kFileAppend = 1u << 5,    // every write goes to the end
};

enum SeekOrigin : int { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

// The raw operations, one pointer each (POSIX underneath). Tests swap single entries and restore
// them; production code never touches the table.
struct FileCalls {
  int (*open)(const char* path, int flags, unsigned mode);
  int (*close)(int fd);
  long (*read)(int fd, void* buf, size_t n);
  long (*write)(int fd, const void* buf, size_t n);
  int64_t (*seek)(int fd, int64_t offset, int whence);
  int (*truncate)(int fd, int64_t size);
  int (*sync)(int fd);
};
extern FileCalls gFileCalls;
void ResetFileCalls(); // back to the real calls

// An open host file; the descriptor closes with the object.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  File& operator=(File&& o) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  bool Close(); // false when closing reported an error (a delayed write error)
  long Read(void* buf, size_t n);        // bytes read, 0 at end, -1 on error (retries EINTR)
  bool ReadAll(void* buf, size_t n);     // exactly n bytes
  // Appends what is left of the file to out, at most limit bytes; stops early at the end. False
  // on a read error (errno says why; what was read stays in out).
  bool ReadUpTo(std::string& out, size_t limit);
  bool WriteAll(const void* buf, size_t n);
  int64_t Seek(int64_t offset, SeekOrigin origin); // new position or -1
  int64_t Size();                         // -1 on error
  bool Truncate(int64_t size);
  bool Sync();
  // Takes the advisory lock that keeps a second writer of the same file out; false when another
  // open of the file (in any process) holds it. Released when the file closes.
  bool TryLockExclusive();

 private:
  int fd_ = -1;
};

// Opens a host path; check IsOpen().
File FileOpen(const std::string& path, unsigned flags);

// A new file beside target (TARGET.tmp-PID-N, made exclusively, 0666 less the umask, opened for
// reading and writing) that becomes target when renamed over it; tmp receives its path. Check
// IsOpen() (errno says why).
File FileCreateBeside(const std::string& target, std::string& tmp);
// Puts a file made by FileCreateBeside in target's place: f is synced and closed, then tmp is
// renamed over target. False when any step failed; tmp is then removed and target untouched.
bool FileCommitBeside(File& f, const std::string& tmp, const std::string& target);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool FileDelete(const std::string& path);   // true when gone afterwards
bool FileRename(const std::string& from, const std::string& to);
int64_t FileSizeOf(const std::string& path); // -1 when missing
bool MakeDirs(const std::string& path);     // like mkdir -p
// The largest file ReadFile takes: larger ones are refused rather than held in memory.
constexpr int64_t kMaxReadFileSize = int64_t{256} << 20;
// Reads a regular file whole: as many bytes as its size when it was opened (a file that grows
// meanwhile is cut there, one that shrinks ends early). Refuses, without reading or waiting, a
// folder, a device, a FIFO or a socket, and files larger than kMaxReadFileSize. False on any
// failure, with error = "cannot read PATH: REASON" and errno set (ENOENT for a missing file).
bool ReadFile(const std::string& path, std::string& out, std::string& error);
bool ReadFile(const std::string& path, std::string& out); // the same without the message
// Writes through a temporary file in the same folder and renames it over the target, so a crash
// or a full disk never leaves a half-written file behind. The data reaches the disk (fsync)
// before the rename; the file gets mode 0644. A symbolic link at path is replaced, not followed.
bool WriteFileAtomic(const std::string& path, std::string_view data);

// Writes an output file that the user named (a tool's OUT argument). By what path is:
// - a regular file, or nothing yet: data goes into a new file in the same folder (PATH.tmp-PID-N),
//   which is then renamed over path, so a failed write leaves the old file whole and no temporary
//   behind. A replaced file keeps its permission bits (not its owner, nor its other hard links);
//   a new one gets 0666 less the umask. No fsync. Needs write access to the folder.
// - a symbolic link: followed (links to links too) to its final target, which is handled as
//   above; the link itself stays. A dangling link creates its target.
// - a character device or a FIFO (/dev/null, /dev/stdout on a terminal, a named pipe): opened
//   and written directly, never replaced; a FIFO waits for its reader.
// - anything else (a folder, a socket, a block device): refused, nothing written.
// False on any failure, with error = "cannot write PATH: REASON" (PATH as given, REASON the
// system's text for the errno, e.g. "No space left on device").
bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error);

// Flushes standard output at the end of a tool's run. False, with error = "cannot write standard
// output: REASON", when any write to it failed (a full disk, a closed pipe): the tool must then
// end with a non-zero status.
bool FinishStdout(std::string& error);

// Names of the regular files in a folder, in the order the folder lists them (not sorted).
std::vector<std::string> ListFiles(const std::string& dir);

// The folder that holds the running program, with a trailing '/'.
std::string ProgramDir();
// Where a file that comes with the runtime (a font, an icon) is looked for when the application
// does not carry it: a device path maps as DevicePath maps it, an absolute host path stays, and
// any other name is taken from the program's folder, never from the current directory.
std::string ProgramFilePath(std::string_view name);

// Device paths. A path starting with '\' is a device path: it maps to the device root with '\'
// turned into '/' ("\temp\x" -> ROOT/temp/x). Any other path is a host path and stays as it is.
void SetDeviceRoot(const std::string& root); // creates ROOT and ROOT/temp; keeps its real path
const std::string& DeviceRoot();
std::string DefaultDeviceRoot();             // $XDG_DATA_HOME/yorvrun, else ~/.local/share/yorvrun
std::string DevicePath(std::string_view path);

} // namespace yorv::platform
