// The packed file format of EncodeNV/DecodeNV (fcopy "COMPRESS"/"DECOMPRESS", the sync's
// sync.zip): a header and an LZARI stream (lzari.h). Opening, writing and progress belong to the
// file built-ins; here are whole buffers.
//
//   0      2                          22         26
//   +------+--------------------------+----------+---------------------------
//   | "yZ" | source name (20 bytes),  | size     | LZARI stream, to the end
//   |      | NUL-padded; a name of 20 | u32 LE,  | of the file
//   |      | has no NUL               | unpacked |
//   +------+--------------------------+----------+---------------------------
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/lzari.h"

namespace yorv::builtins {

constexpr size_t kYzNameAt = 2;
constexpr size_t kYzNameLen = 20;
constexpr size_t kYzSizeAt = 22;
constexpr size_t kYzHeaderSize = 26;

struct YzHeader {
  std::string name;  // up to the first NUL, at most kYzNameLen bytes
  uint32_t size = 0; // bytes the stream unpacks to (stated, not yet checked)
};

// The name a header keeps of path: the part after its last backslash, else after its last slash,
// cut to kYzNameLen bytes.
std::string YzStoredName(std::string_view path);

// Header and stream of data, under the name of path: 1, or 0 when data is too large for the
// size field (4 GiB or more).
int YzPack(std::string_view path, std::string_view data, std::string& out);

// 1 with the header of a packed file; 0 when file does not start with "yZ" (DecodeNV copies it
// as it is); -1 when it does but is shorter than a header.
int YzReadHeader(std::string_view file, YzHeader& h);

// Unpacks a whole packed file (in the steps of pieces): 1 with the data in out; 0 when it is not
// packed; -1 when the header or the stream is damaged or cut short (out is then empty).
int YzUnpack(std::string_view file, std::string& out, const LzariPieces& pieces = {});

} // namespace yorv::builtins
