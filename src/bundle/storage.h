// The five storage operations a container reaches its bytes through (open, close, read, write,
// seek), modelled on SQLite's VFS: one table over host files, one over a read-only image held in
// memory. The container code above never names a backend; start-up picks the table (StorageUse*).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace yorv::bundle {

struct Storage;

// Access bits for open. Host files have no share modes here: POSIX does not lock on open.
enum StorageAccess : unsigned {
  kStoreRead = 1u << 0,  // read access
  kStoreWrite = 1u << 1, // write access
};

// Results of StorageOps::open.
enum StorageOpen : int {
  kStoreOpened = 1,
  kStoreFailed = 0,   // it exists but cannot be opened (or is no regular file)
  kStoreMissing = -1, // nothing there (and create was not asked for)
  kStoreBusy = -2,    // opened for writing elsewhere: one writer at a time
};

struct StorageOps {
  bool readOnly; // the backend stores nothing: containers on it open read-only
  // A StorageOpen result; create = open always (make the file when missing), else open existing
  // only. Write access takes the file's writer lock.
  int (*open)(Storage& s, const std::string& path, unsigned access, bool create);
  void (*close)(Storage& s);
  // 1 = no error; *done = bytes moved (a read stops short only at the end).
  int (*read)(Storage& s, void* buf, uint32_t count, uint32_t* done);
  int (*write)(Storage& s, const void* buf, uint32_t count, uint32_t* done);
  int64_t (*seek)(Storage& s, int64_t offset, int origin); // origin 0/1/2; new position, -1 on error
  int (*sync)(Storage& s); // 1 = every write so far is durable
};

extern const StorageOps kHostStorage;  // a host file through platform::File
extern const StorageOps kImageStorage; // Storage::image; open and write do nothing, seeks clamp

struct Storage {
  const StorageOps* ops = &kHostStorage; // the backend in use
  platform::File file;                   // host backend: the open file
  std::vector<uint8_t> image;            // image backend: the container bytes (owned copy)
  int64_t pos = 0;                       // image: 0..image.size(); host: the file's position,
                                         // -1 = unknown (a seek there then goes to the file)
};

// Picks the backend for the next BundleOpen; the image is copied.
void StorageUseHost(Storage& s);
void StorageUseImage(Storage& s, std::span<const uint8_t> image);

// Positioned transfers of exactly n bytes; false on an error or a short read.
bool StorageReadAt(Storage& s, int64_t offset, void* buf, size_t n);
bool StorageWriteAt(Storage& s, int64_t offset, const void* buf, size_t n);
int64_t StorageSize(Storage& s); // bytes, -1 on error

} // namespace yorv::bundle
