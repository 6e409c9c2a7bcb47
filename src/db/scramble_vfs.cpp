// The scrambling file layer and the conversion of a plain file (see scramble_vfs.h). Each file
// opened through the layer keeps a pointer to the flag of the workspace current when it opened
// and reads it on every transfer, so a flag set after the open takes effect at once. The layer
// offers no shared memory and no memory mapping (version 1 methods): every byte passes through
// xRead and xWrite, where it is scrambled.
#include "db/scramble_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "db/workspace.h"
#include "platform/file.h"

namespace yorv::db {

namespace {

// SQLite allocates szOsFile bytes for each open file. This record comes first, so the
// sqlite3_file* SQLite hands over can be cast to it, and the default layer's file follows it.
struct ScrambledFile {
  sqlite3_file base;
  const int* scrambled; // the workspace's flag, or null
  // Points into the same allocation, so it needs no separate free.
  sqlite3_file* real;   // the default layer's file, right after this record
};

// pAppData holds the default layer that every call is passed through to.
sqlite3_vfs* root(sqlite3_vfs* vfs) { return (sqlite3_vfs*)vfs->pAppData; }
sqlite3_file* real(sqlite3_file* f) { return ((ScrambledFile*)f)->real; }
// The flag is read on each call, not copied at open.
bool on(sqlite3_file* f) {
  const int* flag = ((ScrambledFile*)f)->scrambled;
  return flag && *flag;
}

int fileClose(sqlite3_file* f) {
  int rc = real(f)->pMethods->xClose(real(f));
  // Marks the inner file as closed once its close has run.
  real(f)->pMethods = nullptr;
  return rc;
}

int fileRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
  // Scrambling XORs with a fixed key, so the read-side call undoes the write-side one.
  int rc = real(f)->pMethods->xRead(real(f), buf, amt, off);
  if (!on(f)) return rc;
  if (rc == SQLITE_OK) ScrambleBytes(buf, (size_t)amt);
  if (rc == SQLITE_IOERR_SHORT_READ) { // the bytes past the end were zero-filled and stay zero
    sqlite3_int64 size = 0;
    real(f)->pMethods->xFileSize(real(f), &size);
    // Only bytes that exist in the file are unscrambled. Reading 1024 bytes at offset 3584 of a
    // 4096-byte file gives got = 512, so the first 512 bytes are unscrambled and SQLite's zero
    // fill stays zero.
    sqlite3_int64 got = size - off;
    if (got > 0) ScrambleBytes(buf, (size_t)std::min<sqlite3_int64>(got, amt));
  }
  return rc;
}

int fileWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
  if (!on(f)) return real(f)->pMethods->xWrite(real(f), buf, amt, off);
  // SQLite's buffer is const, so a per-thread copy is scrambled instead; thread_local lets one
  // allocation be reused across writes on the same thread.
  thread_local std::vector<uint8_t> copy;
  copy.assign((const uint8_t*)buf, (const uint8_t*)buf + amt);
  ScrambleBytes(copy.data(), copy.size());
  return real(f)->pMethods->xWrite(real(f), copy.data(), amt, off);
}

int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1 with null slots for the later methods, so SQLite never asks for shared memory or
// memory-mapped pages.
const sqlite3_io_methods kMethods = {
    1,        fileClose,  fileRead,     fileWrite,   fileTruncate, fileSync,   fileSize, fileLock,
    fileUnlock, fileReserved, fileControl, fileSector, fileDevice, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* s = (ScrambledFile*)f;
  // real must be set before xOpen, which initialises the inner file in place.
  s->real = (sqlite3_file*)(s + 1);
  // Binds to whichever workspace is current at the open; that workspace must outlive every file
  // opened while it was current.
  s->scrambled = gCurrentWorkspace ? &gCurrentWorkspace->scrambled : nullptr;
  int rc = root(vfs)->xOpen(root(vfs), name, s->real, flags, outFlags);
  // If the inner open left no methods, pMethods stays null, so SQLite does not call xClose on a
  // file that never opened.
  f->pMethods = s->real->pMethods ? &kMethods : nullptr;
  return rc;
}

int vfsDelete(sqlite3_vfs* v, const char* name, int sync) { return root(v)->xDelete(root(v), name, sync); }
int vfsAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return root(v)->xAccess(root(v), name, flags, out); }
int vfsFullPath(sqlite3_vfs* v, const char* name, int n, char* out) { return root(v)->xFullPathname(root(v), name, n, out); }
void* vfsDlOpen(sqlite3_vfs* v, const char* name) { return root(v)->xDlOpen(root(v), name); }
void vfsDlError(sqlite3_vfs* v, int n, char* out) { root(v)->xDlError(root(v), n, out); }
void (*vfsDlSym(sqlite3_vfs* v, void* lib, const char* sym))(void) { return root(v)->xDlSym(root(v), lib, sym); }
void vfsDlClose(sqlite3_vfs* v, void* lib) { root(v)->xDlClose(root(v), lib); }
int vfsRandom(sqlite3_vfs* v, int n, char* out) { return root(v)->xRandomness(root(v), n, out); }
int vfsSleep(sqlite3_vfs* v, int us) { return root(v)->xSleep(root(v), us); }
int vfsTime(sqlite3_vfs* v, double* out) { return root(v)->xCurrentTime(root(v), out); }
int vfsLastError(sqlite3_vfs* v, int n, char* out) { return root(v)->xGetLastError(root(v), n, out); }
int vfsTime64(sqlite3_vfs* v, sqlite3_int64* out) { return root(v)->xCurrentTimeInt64(root(v), out); }

} // namespace

// XOR with the same key is its own inverse, so one function both scrambles and unscrambles.
void ScrambleBytes(void* data, size_t n) {
  auto* p = (uint8_t*)data;
  for (size_t k = 0; k < n; ++k) p[k] ^= kScrambleKey;
}

void RegisterScrambleVfs() {
  // Registration happens once however often this is called, and concurrent first calls are safe.
  static std::once_flag once;
  std::call_once(once, [] {
    // Static because SQLite keeps the registered pointer for as long as the program runs.
    static sqlite3_vfs vfs{};
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base) return; // no SQLite: opening fails and says why
    vfs.iVersion = 2;
    // Room for the ScrambledFile record plus the default layer's own file, which vfsOpen places
    // right after it.
    vfs.szOsFile = (int)sizeof(ScrambledFile) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = kScrambleVfsName;
    // The layer is registered as version 2 so that xCurrentTimeInt64 is used.
    vfs.pAppData = base;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPath;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandom;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsTime;
    vfs.xGetLastError = vfsLastError;
    vfs.xCurrentTimeInt64 = vfsTime64;
    // makeDflt 0: only opens that name this layer use it; other opens keep the default layer.
    sqlite3_vfs_register(&vfs, 0);
  });
}

int ScrambleDatabaseFile(const std::string& path, std::string& msg) {
  // A scrambled copy is written next to the original and then committed over it, so on failure the
  // original stays as it was.
  platform::File in = platform::FileOpen(path, platform::kFileRead | platform::kFileWrite);
  if (!in.IsOpen()) return msg = "Unable to open DB.", 0;
  std::vector<uint8_t> block(kScrambleBlock);
  long got = in.Read(block.data(), block.size());
  // A plain SQLite file begins with these four bytes. A file shorter than 4 bytes, or one that
  // starts with anything else, is left unchanged and reported as success.
  if (got < 4 || std::memcmp(block.data(), "SQLi", 4) != 0) return 1; // scrambled already, or no database
  std::string tmp;
  platform::File out = platform::FileCreateBeside(path, tmp);
  if (!out.IsOpen()) return msg = "Unable to write DB.", 0;
  // The first block has already been read and is scrambled first. After the loop, got is 0 at the
  // end, negative on a read error and positive when a write broke the loop.
  for (; got > 0; got = in.Read(block.data(), block.size())) {
    ScrambleBytes(block.data(), (size_t)got);
    if (!out.WriteAll(block.data(), (size_t)got)) break;
  }
  // Any nonzero got or a failed commit discards the temporary file and reports the failure.
  if (got != 0 || !platform::FileCommitBeside(out, tmp, path)) {
    out.Close();
    platform::FileDelete(tmp);
    return msg = "Unable to write DB.", 0;
  }
  return 1;
}

} // namespace yorv::db
