// Files inside the open bundle: open by name, read, write (direct and buffered), seek, truncate,
// revisions, delete, copy, and the whole-file helpers. Handles are small integers: slots of the
// open-file table (0..199), or entry indexes in the packed variant. Directory searches are in
// search.h, the container itself in container.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv::bundle {

struct BundleState;

// BundleFileOpen modes.
enum FileMode : int {
  kModeWrite = 2,               // create or open for writing
  kModeExisting = 3,            // open an existing file
  kModeAppend = 4,              // create or open for appending (the position still starts at 0)
  kModeCreateIgnored = 0x20,    // not looked at when deciding whether to create
  kDeleteOnClose = 0x4000000,   // delete the file when it is closed
};

constexpr size_t kWriteBufferSize = 5120; // buffered writes are stored before the fill passes this

struct OpenFile {
  bool used = false;            // slot holds an open file
  std::string name;             // as stored in the directory, at most L - 1 bytes
  int entry = 0;                // directory index; 0 = the header entry (empty, read-only)
  std::vector<int16_t> blocks;  // the file's blocks in order, ceil(size / 3072) of them
  uint32_t size = 0;            // bytes
  int64_t pos = 0;              // 0..kMaxFileSize; beyond size only in read-only containers
  int mode = 0;                 // as given to BundleFileOpen
  int32_t revision = 0;         // revision counter of the entry
  std::vector<uint8_t> pending; // buffered bytes that belong at pos, < kWriteBufferSize
};

// Returns the handle, or -1: bad name, not found (modes other than 2 and 4, or a read-only
// container), no container open. A full open-file table, a full directory and a damaged chain
// are fatal (BundleHooks); without the hook they fail with BundleState::fault set.
int BundleFileOpen(BundleState& s, std::string_view name, int mode, int32_t revision);
// Opens the file of directory entry `entry` (1 and up) as mode 3 does: for tools that walk the
// directory, where two damaged entries may carry one name. -1 when it is no file entry.
int BundleFileOpenEntry(BundleState& s, int entry);
// Flushes the write buffer, deletes the file when its mode asks for it, frees the slot.
void BundleFileClose(BundleState& s, int h);
size_t BundleFileRead(BundleState& s, int h, void* buf, size_t count); // bytes copied
// Writes at the position; null data writes count zero bytes. 1 = all written; 0 = bad handle,
// read-only, or the container is full (what fitted is stored, nothing else changes).
int BundleFileWrite(BundleState& s, int h, const void* data, size_t count);
// Collects small writes in the record's buffer. Returns count, 0 when a store failed.
size_t BundleFileWriteBuffered(BundleState& s, int h, const void* data, size_t count);
// origin 0 = start, 1 = position, 2 = end; negative targets become 0; a target past the end
// grows the file with zero bytes (not when read-only; in a full container the position stops at
// the end reached). Returns the new position, -1 for a bad handle.
int64_t BundleFileSeek(BundleState& s, int h, int64_t offset, int origin);
int64_t BundleFileTell(BundleState& s, int h); // -1 for a bad handle
int64_t BundleFileSize(BundleState& s, int h); // -1 for a bad handle
bool BundleFileEof(BundleState& s, int h);     // position at or past the size (or bad handle)
// Shortens only; returns the size afterwards, -1 for a bad handle or a read-only container.
int64_t BundleFileTruncate(BundleState& s, int h, int64_t size);
int BundleFileSetRevision(BundleState& s, int h, int32_t value); // 1, or 0 when read-only
int32_t BundleFileRevision(BundleState& s, std::string_view name); // 0 when not in the directory
// 0 in read-only mode, while a file of that name is open, or when it does not exist.
int BundleFileDelete(BundleState& s, std::string_view name);
// Copies from into to (created when missing) in pieces of chunk bytes and cuts to to the copied
// length, as one new version of to (see BundleWriteWhole). The same name (ignoring case) returns
// 1 at once. 0 on failure.
int BundleFileCopy(BundleState& s, std::string_view from, std::string_view to, size_t chunk);

// Whole files. A name starting with "!" that is not found is tried without the "!".
// ReadWhole replaces out with the content and returns its length; 0 (out untouched) when missing.
size_t BundleReadWhole(BundleState& s, std::string_view name, std::string& out);
int64_t BundleFileLength(BundleState& s, std::string_view name); // 0 when not found
bool BundleHasFile(BundleState& s, std::string_view name);       // the file exists (empty or not)
// Creates or opens name, bumps its revision, writes data at offset and cuts the file there.
// The new version is built beside the stored one and replaces it in one step: on any failure
// (a full container included) the stored version stays as it was.
int BundleWriteWhole(BundleState& s, std::string_view name, std::string_view data, int64_t offset);

} // namespace yorv::bundle
