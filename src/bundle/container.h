// The bundle container (".bdb"): a flat file system of its own inside one host file. This file
// holds the layout, the in-memory state of an open container (BundleState) and opening and
// closing. The layers underneath: blocks.h (bytes, links, allocation, chains), directory.h
// (entries); above: bundle_file.h (files), draft.h (whole new versions), survey.h (integrity).
// Neighbours: storage.h (the bytes underneath), packed.h (the "bdb-mem" variant), search.h.
// Nothing here knows the host: fatal conditions and log lines go through BundleHooks.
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
//
// Crash safety. A file's directory entry is what makes its data visible, and one entry is one
// small write inside one block. Every change is ordered so that the entry is written last:
// new data goes into blocks no entry reaches, their links are written, then the entry. A file's
// chain may therefore run on past the blocks its size needs (a write cut off after its links):
// readers follow only the blocks the size needs, and the next read-write open cuts such tails
// and frees blocks that no entry reaches (survey.h). Blocks an entry stopped naming are freed
// only after a barrier (a sync of the host file), so a lost entry write can never find its old
// blocks taken; and a whole new version of a stored file is synced before its entry names it.
// A file grown in place gets no barrier: should a power cut keep its entry but lose its new
// links, the file reads as damaged, and a repair cuts it back to the blocks it had before.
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

// The fatal conditions of the container, by their messages.
constexpr char kFatalChain[] = "Storage integrity mismatch";
constexpr char kFatalHandles[] = "Maximum number of open file handles reached";
constexpr char kFatalFiles[] = "Maximum number of files reached";

// What the host lends the container. A tool leaves them unset: a fatal condition then only
// fails the call, and BundleState::fault says why.
struct BundleHooks {
  void (*fatal)(std::string_view text) = nullptr; // shows, logs and ends the process
  void (*log)(std::string_view line) = nullptr;   // one log line
};

// Why the last failing call failed (kept until the next failure or the next open).
enum class BundleFault {
  kNone,
  kDamaged,     // a file's chain does not hold the blocks its size needs
  kFull,        // no free block (or block number) is left
  kNoEntry,     // the directory has no free entry
  kNoHandle,    // the open-file table is full
  kIo,          // the host file refused a read, a write or a sync
  kBusy,        // another writer has the container open
};

struct CacheSlot {
  int32_t block = -1;        // block held, -1 = none
  std::vector<uint8_t> data; // kBlockSize bytes once the slot is first used
};

struct BundleState {
  Storage store;                   // the host handle and its five storage operations
  BundleHooks hooks;               // set by the host; kept across open and close
  bool open = false;               // a container is open
  bool readOnly = false;           // mode 2, a read-only backend, or the packed variant
  bool packed = false;             // "bdb-mem": only `entries` below describes the files
  BundleFault fault = BundleFault::kNone;
  int nameLen = kDefaultNameLen;   // L, bytes of an entry's name area
  int entrySize = kDefaultNameLen + kEntryFields; // E
  uint32_t tableOffset = 0;        // T, byte offset of the block table
  int firstData = 0;               // F, first data block (>= 1)
  int capacity = 0;                // directory entries usable, header included (>= 1)
  int linkLimit = 0;               // block numbers stay below this (table room, kMaxBlocks)
  int64_t hostSize = 0;            // bytes of the host file
  std::vector<uint8_t> inUse;      // writable containers: per block below linkLimit, 1 = taken
                                   // (linked on disk, or reserved for data being written)
  int freeHint = 0;                // no free block lies in [F, freeHint)
  std::vector<int16_t> retired;    // blocks no entry names any more, freed at the next barrier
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
// be opened or created (fault kBusy: another writer has it open; one writer at a time), -1 = no
// container mark or too short, -2 = unknown version, or header values this code refuses (L, T,
// F or the packed list outside the file). A read-write open cuts the tails of interrupted
// writes and frees blocks no entry reaches, unless a file is damaged (that is left to an
// explicit repair).
int BundleOpen(BundleState& s, const std::string& path, int mode, int maxOpen, int creationValue);
// Closes every open file (flushing its write buffer), syncs, frees retired blocks, closes.
// False when a buffered write or the sync failed (the container is closed all the same).
bool BundleClose(BundleState& s);

// Names: 1..L-1 bytes of letters, digits, space and ! $ ( ) - . _ ~. No folders.
bool IsValidName(std::string_view name, int nameLen);
// The directory's name hash: ASCII case folded, top bit clear; "" hashes to 0.
uint32_t NameHash(std::string_view name);
bool SameName(std::string_view a, std::string_view b); // equal ignoring ASCII case

// Reports a fatal condition: through the host's hook when one is set, and as s.fault. Always
// returns false, for `return Fatal(...)` in the callers that fail afterwards.
bool Fatal(BundleState& s, BundleFault fault, const char* text);
// Records why a call failed; returns false likewise.
bool Fail(BundleState& s, BundleFault fault);

} // namespace yorv::bundle
