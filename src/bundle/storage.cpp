// The host-file and memory-image storage backends, and positioned transfers over either.
// Host files go through platform::File only; nothing here knows the container layout.
#include "bundle/storage.h"

#include <algorithm>
#include <cstring>

#include "platform/paths.h"

namespace yorv::bundle {

namespace {

constexpr uint32_t kChunk = 1u << 30; // largest single transfer handed to a backend

int hostOpen(Storage& s, const std::string& path, unsigned access, bool create) {
  // Only a regular file can hold a container: a FIFO would block the open, a device never end.
  platform::PathKind kind = platform::TargetKindOf(path);
  if (kind == platform::PathKind::kMissing && !create) return kStoreMissing;
  if (kind != platform::PathKind::kRegular && kind != platform::PathKind::kMissing) return kStoreFailed;
  unsigned flags = platform::kFileRead;
  if (access & kStoreWrite) flags |= platform::kFileWrite;
  if (create) flags |= platform::kFileCreate;
  s.file = platform::FileOpen(path, flags);
  s.pos = -1;
  if (!s.file.IsOpen()) return kStoreFailed;
  // Two writers would each hand out the same free blocks: the second is turned away.
  if ((access & kStoreWrite) && !s.file.TryLockExclusive()) {
    s.file.Close();
    return kStoreBusy;
  }
  return kStoreOpened;
}

void hostClose(Storage& s) { s.file.Close(); }

// Reads and writes move the position by what they moved; a failure leaves it unknown.
void advance(Storage& s, bool ok, uint32_t done) { s.pos = ok && s.pos >= 0 ? s.pos + done : -1; }

int hostRead(Storage& s, void* buf, uint32_t count, uint32_t* done) {
  uint32_t got = 0;
  while (got < count) {
    long r = s.file.Read(static_cast<uint8_t*>(buf) + got, count - got);
    if (r < 0) break;
    if (r == 0) {
      *done = got;
      advance(s, true, got);
      return 1;
    }
    got += (uint32_t)r;
  }
  *done = got;
  advance(s, got == count, got);
  return got == count ? 1 : 0;
}

int hostWrite(Storage& s, const void* buf, uint32_t count, uint32_t* done) {
  bool ok = s.file.WriteAll(buf, count);
  *done = ok ? count : 0;
  advance(s, ok, count);
  return ok ? 1 : 0;
}

// A seek to where the file already is costs no call: sequential transfers are the common case.
int64_t hostSeek(Storage& s, int64_t offset, int origin) {
  if (origin == 0 && offset == s.pos) return s.pos;
  return s.pos = s.file.Seek(offset, static_cast<platform::SeekOrigin>(origin));
}

int hostSync(Storage& s) { return s.file.Sync() ? 1 : 0; }

int imageOpen(Storage&, const std::string&, unsigned, bool) { return kStoreOpened; }

void imageClose(Storage& s) { s.pos = 0; }

int imageRead(Storage& s, void* buf, uint32_t count, uint32_t* done) {
  int64_t left = (int64_t)s.image.size() - s.pos;
  uint32_t n = (uint32_t)std::clamp<int64_t>(left, 0, count);
  if (n) std::memcpy(buf, s.image.data() + s.pos, n);
  s.pos += n;
  *done = n;
  return 1;
}

int imageWrite(Storage&, const void*, uint32_t, uint32_t* done) {
  *done = 0;
  return 0;
}

int imageSync(Storage&) { return 1; }

int64_t imageSeek(Storage& s, int64_t offset, int origin) {
  int64_t size = (int64_t)s.image.size();
  int64_t base = origin == 1 ? s.pos : origin == 2 ? size : 0;
  s.pos = offset > size - base ? size : offset < -base ? 0 : base + offset; // clamped, no overflow
  return s.pos;
}

} // namespace

const StorageOps kHostStorage = {false, hostOpen, hostClose, hostRead, hostWrite, hostSeek, hostSync};
const StorageOps kImageStorage = {true, imageOpen, imageClose, imageRead, imageWrite, imageSeek, imageSync};

void StorageUseHost(Storage& s) {
  s.ops = &kHostStorage;
  s.image = {};
  s.pos = 0;
}

void StorageUseImage(Storage& s, std::span<const uint8_t> image) {
  s.ops = &kImageStorage;
  s.image.assign(image.begin(), image.end());
  s.pos = 0;
}

bool StorageReadAt(Storage& s, int64_t offset, void* buf, size_t n) {
  if (offset < 0 || s.ops->seek(s, offset, 0) != offset) return false;
  for (size_t got = 0; got < n;) {
    uint32_t done = 0;
    uint32_t want = (uint32_t)std::min<size_t>(n - got, kChunk);
    if (!s.ops->read(s, static_cast<uint8_t*>(buf) + got, want, &done) || done != want) return false;
    got += done;
  }
  return true;
}

bool StorageWriteAt(Storage& s, int64_t offset, const void* buf, size_t n) {
  if (offset < 0 || s.ops->seek(s, offset, 0) != offset) return false;
  for (size_t put = 0; put < n;) {
    uint32_t done = 0;
    uint32_t want = (uint32_t)std::min<size_t>(n - put, kChunk);
    if (!s.ops->write(s, static_cast<const uint8_t*>(buf) + put, want, &done) || done != want) return false;
    put += done;
  }
  return true;
}

int64_t StorageSize(Storage& s) { return s.ops->seek(s, 0, 2); }

} // namespace yorv::bundle
