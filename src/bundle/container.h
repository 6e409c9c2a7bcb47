// The bundle container (".bdb"): a flat file system of its own inside one host file. This file
// holds the layout, the in-memory state of an open container (BundleState, part of AppContext),
// opening and closing, and the directory and block layer that bundle_file.cpp builds files on.
// Neighbours: storage.h (the bytes underneath), packed.h (the "bdb-mem" variant), search.h.
//
// All integers little-endian. The host file is a row of 3072-byte blocks, block b at b * 3072.
//
//   0                        T                          F * 3072
//   +------------------------+--------------------------+------------------------------
//   | directory: entries of  | block table: int16 link  | data blocks F, F+1, ...
//   | E = L + 10 bytes       | of block b at T + 2 * b  |
//   +------------------------+--------------------------+------------------------------
//
//   directory entry i at i * E      link values
//   +--------------+------+-------+----------+   0   block free
//   | name (L)     | size | first | revision |   -1  last block of its file
//   | NUL-padded   | u32  | i16   | i32      |   b   next block of the same file
//   +--------------+------+-------+----------+   blocks below F are never allocated
//   name[0] == 0: end of the directory; name[0] == 0xFF: deleted entry.
//
//   entry 0, the header (version "0107"/"7010"; L = 54 gives E = 64)
//   0        12   16         20  22      L      L+4   L+6
//   +--------+----+----------+---+-------+------+-----+--------+
//   |"bdb-bdb"| F | creation | L | zero  |  T   | -1  | "0107" |
//   +--------+----+----------+---+-------+------+-----+--------+
//
// T and the version mark are read at 54..63 whatever L says, so L below 54 is refused (entry 1
// would overlap them). The older "0103" layout has L = 20 (E = 30), T = 6144, F = 3 and its
// version mark at 26.
// The packed read-only variant ("bdb-mem") is described in packed.h.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundle/bundle_file.h"
#include "bundle/memfile.h"
#include "bundle/packed.h"
#include "bundle/storage.h"

namespace yorv {
struct AppContext;
}

namespace yorv::bundle {

constexpr int kBlockSize = 3072;
constexpr int kDefaultNameLen = 54;   // L of new containers, and of the first header read
constexpr int kEntryFields = 10;      // E = L + kEntryFields
constexpr int kMinNameLen = 54;       // "0107": entry 0 must hold T and the version mark at 54..63
constexpr int kMaxNameLen = 256;      // larger L values in a header are refused as nonsense
constexpr int kMaxOpenFiles = 200;    // open-file table slots at most (handles 0..199)
constexpr int kCacheSlots = 256;      // block b lives in slot b % kCacheSlots
constexpr int kMaxBlocks = 32768;     // links are int16: block numbers stay below this
constexpr int64_t kMaxFileSize = (int64_t)kMaxBlocks * kBlockSize;
constexpr uint32_t kSmallTable = 3136; // below this T the capacity is bounded by maxOpen
constexpr int kNewReservedBlocks = 20; // a new container's F = T / kBlockSize + this
constexpr size_t kPatternMax = 110;   // search pattern bytes kept, NUL included

// Header name area and the fields after every entry's name (offsets within the entry).
constexpr int kHeaderFirstData = 12;  // F, u32
constexpr int kHeaderCreation = 16;   // creation value, u32
constexpr int kHeaderNameLen = 20;    // L, i16

struct CacheSlot {
  int32_t block = -1;        // block held, -1 = none
  std::vector<uint8_t> data; // kBlockSize bytes once the slot is first used
};

struct BundleState {
  Storage store;                   // the host handle and its five storage operations
  bool open = false;               // a container is open
  bool readOnly = false;           // mode 2, a read-only backend, or the packed variant
  bool packed = false;             // "bdb-mem": only `entries` below describes the files
  int nameLen = kDefaultNameLen;   // L, bytes of an entry's name area
  int entrySize = kDefaultNameLen + kEntryFields; // E
  uint32_t tableOffset = 0;        // T, byte offset of the block table
  int firstData = 0;               // F, first data block (>= 1)
  int capacity = 0;                // directory entries usable, header included (>= 1)
  int linkLimit = 0;               // block numbers stay below this (table room, kMaxBlocks)
  int freeHint = 0;                // no free block lies in [F, freeHint)
  int64_t hostSize = 0;            // bytes of the host file
  bool dirLoaded = false;          // `hashes` is built (on the first file open)
  std::vector<int32_t> hashes;     // per entry before the end mark: NameHash, -1 = deleted
  std::vector<OpenFile> files;     // open-file table; the index is the handle
  std::vector<CacheSlot> cache;    // kCacheSlots slots while open, write-through
  std::string pattern;             // current search pattern, < kPatternMax bytes
  int searchPos = 0;               // next entry the search examines
  std::vector<PackedEntry> entries; // packed variant; entry 0 is the header
  std::array<MemFile, kMemFileSlots> memFiles; // independent of the container
};

// Opens the container at path. mode 0 = existing, read and write; 1 = as 0 but create a new
// container when the file does not exist; 2 = read-only. maxOpen (1..200) sizes the open-file
// table. Returns 1 = open (also when one is open already: nothing happens), 0 = the file cannot
// be opened or created, -1 = no container mark or too short, -2 = unknown version, or header
// values this code refuses (L, T, F or the packed list outside the file).
int BundleOpen(AppContext& c, const std::string& path, int mode, int maxOpen, int creationValue);
// Closes every open file (flushing its write buffer), then the container.
void BundleClose(AppContext& c);

// Names: 1..L-1 bytes of letters, digits, space and ! $ ( ) - . _ ~. No folders.
bool IsValidName(std::string_view name, int nameLen);
// The directory's name hash: ASCII case folded, top bit clear; "" hashes to 0.
uint32_t NameHash(std::string_view name);
bool SameName(std::string_view a, std::string_view b); // equal ignoring ASCII case

// --- Directory and block layer (for the files of this folder) ---

struct Entry {
  std::string name;     // up to the first NUL of the name area (at most L - 1 bytes)
  uint32_t size = 0;    // bytes
  int16_t first = -1;   // first block, -1 = none
  int32_t revision = 0;
};

bool ReadEntry(AppContext& c, int index, Entry& e);
// Builds `hashes` once; false on a read error.
bool LoadDirectory(AppContext& c);
// The entry index of name, or -1 (not found) with *freeEntry set to the first deleted entry, else
// the end mark when it lies below the capacity, else -1. -2 on a read error.
int FindEntry(AppContext& c, std::string_view name, int* freeEntry);
// Writes f's entry, then the links of its chain from block index fromBlock - 1 on (the links
// before that are unchanged). Pass f.blocks.size() when no link changed.
bool WriteEntry(AppContext& c, const OpenFile& f, size_t fromBlock);
// Writes the new file f (name, size 0, no block, its revision) at f.entry, a free entry from
// FindEntry, and records its hash.
bool CreateEntry(AppContext& c, const OpenFile& f);
// Marks entry index deleted on disk and in `hashes`.
bool MarkDeleted(AppContext& c, int index);
// Follows e's chain into blocks; a chain that does not hold exactly ceil(size / 3072) valid blocks
// is the fatal "Storage integrity mismatch" (false when FatalError returns).
bool ReadChain(AppContext& c, const Entry& e, std::vector<int16_t>& blocks);
// Allocates a block holding `initial` at its start (rest zero) with link -1; -1 when the container
// is full (no free link, the host file not whole blocks, or the link table at its limit).
int AllocateBlock(AppContext& c, std::span<const uint8_t> initial);
bool FreeBlocks(AppContext& c, std::span<const int16_t> blocks); // links set to 0
// Byte transfers inside the host file: reads through the block cache, writes through it.
bool ReadBytes(AppContext& c, int64_t offset, std::span<uint8_t> out);
bool WriteBytes(AppContext& c, int64_t offset, std::span<const uint8_t> data);

} // namespace yorv::bundle
