// LZARI: LZSS over a 4096-byte ring with adaptive arithmetic coding (Okumura's public-domain
// method of 1989), the coder of the "yZ" packed files (yz_format.h). Streams are those of the
// classic coder with these parameters, bit for bit, so files pack and unpack both ways.
//
// A stream holds no size and no check; the caller knows the size. The decoder never reads past
// its input, and fails on a stream that is cut short, whose length does not fit its bits, or
// whose match runs past the size, so a damaged file is found in almost every case; a stream
// holds no checksum, so a change that still decodes to the same number of bits is not.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yorv::builtins {

constexpr int kLzariRing = 4096;     // ring buffer; its first kLzariRing - kLzariLookAhead bytes start as spaces
constexpr int kLzariLookAhead = 60;  // longest match
constexpr int kLzariThreshold = 2;   // a match must be longer than this
constexpr int kLzariSymbols = 256 - kLzariThreshold + kLzariLookAhead; // 256 bytes + match lengths 3..60

// Adaptive model of the literal and match-length symbols (1-based; the most frequent first).
struct LzariModel {
  std::array<uint16_t, kLzariSymbols> charToSym{};
  std::array<uint16_t, kLzariSymbols + 1> symToChar{};
  std::array<uint16_t, kLzariSymbols + 1> symFreq{}; // symFreq[0] = 0 stops the search for equals
  std::array<uint16_t, kLzariSymbols + 1> symCum{};  // symCum[0] = total, below 2^15
};

// A decoding in progress, so that a large file can be written piece by piece.
struct LzariDecoder {
  std::string_view in;                   // the stream; never read past its end
  uint64_t bits = 0;                     // bits taken from in, the zeros read past its end included
  uint64_t left = 0;                     // bytes still to produce
  uint32_t low = 0, high = 0, value = 0; // coder interval [low, high) holds value
  int r = 0;                             // ring position of the next byte
  int copyFrom = 0;                      // ring position of a match being copied
  int copyLeft = 0;                      // its bytes still to copy
  bool failed = false;                   // the stream was found damaged; stays so
  LzariModel model;
  std::array<uint8_t, kLzariRing> ring{};
};

// The stream of in; empty for empty in.
std::string LzariEncode(std::string_view in);

// Starts decoding size bytes from in. A size of 0 reads nothing.
void LzariDecodeStart(LzariDecoder& d, std::string_view in, uint64_t size);

// Decodes the next bytes into out: the number written, which is out.size() unless the size is
// reached; -1 once the stream is found damaged (what was written before it is not to be used).
// The end of the size is checked against the stream's length, so the last call can fail too.
ptrdiff_t LzariDecodeSome(LzariDecoder& d, std::span<char> out);

// The steps of a whole decoding: out grows by at most `bytes` at a time (never to a stated size
// no data backs yet), and done() hears of each step with the bytes decoded and the size.
struct LzariPieces {
  size_t bytes = size_t{1} << 16;
  void* owner = nullptr;
  void (*done)(void* owner, uint64_t decoded, uint64_t size) = nullptr;
};

// Decodes size bytes from in whole: 1 with them in out, 0 with out empty for a damaged stream.
int LzariDecode(std::string_view in, uint64_t size, std::string& out, const LzariPieces& pieces = {});

} // namespace yorv::builtins
