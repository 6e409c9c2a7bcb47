// LZARI coder. Sections: constants and the position table; the symbol model; the encoder (binary
// search trees over the ring for the longest match, then arithmetic coding); the decoder.
//
// The arithmetic coder works on 17-bit integers: [0, 2^17) split in quarters kQ1..kQ4. Its
// products stay below 2^32 (a range is at most 2^17, a cumulative count below 2^15), so 32-bit
// arithmetic gives exactly the classic results.
#include "builtins/lzari.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace yorv::builtins {

namespace {

constexpr int N = kLzariRing;
constexpr int F = kLzariLookAhead;
constexpr int kSpaces = N - F; // ring bytes preset with spaces; the look-ahead starts after them
constexpr int kNil = N;        // no node in the match trees
constexpr uint32_t kQ1 = 1u << 15;
constexpr uint32_t kQ2 = 2 * kQ1;
constexpr uint32_t kQ3 = 3 * kQ1;
constexpr uint32_t kQ4 = 4 * kQ1;
constexpr uint32_t kMaxCum = kQ1 - 1; // the symbol counts are halved when their total reaches this
constexpr int kStartBits = 17;        // bits the decoder reads before the first symbol
// The decoder reads kStartBits ahead of the encoder, which ends with two bits and pads to a
// byte: a whole stream leaves it 8 to 15 bits past the end, and its length in bytes is exactly
// (bits read - 8) / 8.
constexpr uint64_t kTailBits = 15;

// Fixed model of match positions (distance - 1): cumulative counts, the nearest most likely.
constexpr std::array<uint16_t, N + 1> kPositionCum = [] {
  std::array<uint16_t, N + 1> t{};
  for (int i = N; i >= 1; --i) t[i - 1] = (uint16_t)(t[i] + 10000 / (i + 200));
  return t;
}();
static_assert(kPositionCum[0] < kQ1);

// --- Symbol model ---

void startModel(LzariModel& m) {
  m.symCum[kLzariSymbols] = 0;
  for (int sym = kLzariSymbols; sym >= 1; --sym) {
    m.charToSym[sym - 1] = (uint16_t)sym;
    m.symToChar[sym] = (uint16_t)(sym - 1);
    m.symFreq[sym] = 1;
    m.symCum[sym - 1] = (uint16_t)(m.symCum[sym] + 1);
  }
  m.symFreq[0] = 0;
}

// Counts sym once more, moving it ahead of the symbols it now outnumbers.
void updateModel(LzariModel& m, int sym) {
  if (m.symCum[0] >= kMaxCum) {
    int c = 0;
    for (int i = kLzariSymbols; i > 0; --i) {
      m.symCum[i] = (uint16_t)c;
      m.symFreq[i] = (uint16_t)((m.symFreq[i] + 1) >> 1);
      c += m.symFreq[i];
    }
    m.symCum[0] = (uint16_t)c;
  }
  int i = sym;
  while (m.symFreq[i] == m.symFreq[i - 1]) --i;
  if (i < sym) {
    int chI = m.symToChar[i], chSym = m.symToChar[sym];
    m.symToChar[i] = (uint16_t)chSym;
    m.symToChar[sym] = (uint16_t)chI;
    m.charToSym[chI] = (uint16_t)sym;
    m.charToSym[chSym] = (uint16_t)i;
  }
  ++m.symFreq[i];
  while (--i >= 0) ++m.symCum[i];
}

// The symbol whose interval [symCum[sym], symCum[sym - 1]) holds x.
int findSymbol(const LzariModel& m, uint32_t x) {
  int i = 1, j = kLzariSymbols;
  while (i < j) {
    int k = (i + j) / 2;
    if (m.symCum[k] > x) i = k + 1;
    else j = k;
  }
  return i;
}

// The position whose interval [kPositionCum[pos + 1], kPositionCum[pos]) holds x.
int findPosition(uint32_t x) {
  int i = 1, j = N;
  while (i < j) {
    int k = (i + j) / 2;
    if (kPositionCum[k] > x) i = k + 1;
    else j = k;
  }
  return i - 1;
}

// --- Encoder ---

struct Encoder {
  // The ring, with its first F - 1 bytes repeated after it so a key compares without wrapping.
  std::array<uint8_t, N + F - 1> text{};
  // Binary search trees of ring positions, one per first byte: roots at N + 1 + byte.
  std::array<int16_t, N + 257> lson{}, rson{};
  std::array<int16_t, N + 1> dad{};
  int matchPos = 0; // distance (1..N-1) of the longest match found by insertNode
  int matchLen = 0; // its length, 0 when none is longer than kLzariThreshold
  LzariModel model;
  uint32_t low = 0, high = kQ4;
  int pending = 0;  // bits owed that take the opposite of the next bit decided
  std::string out;
  uint8_t bitBuf = 0, bitMask = 0x80;
};

void initTrees(Encoder& e) {
  for (int i = N + 1; i <= N + 256; ++i) e.rson[i] = kNil;
  for (int i = 0; i < N; ++i) e.dad[i] = kNil;
}

// Inserts the string at ring position r and finds the longest match among the strings in the
// tree (the nearest of equal ones). A string equal over all F bytes replaces the older node.
void insertNode(Encoder& e, int r) {
  const uint8_t* key = &e.text[r];
  int cmp = 1;
  int p = N + 1 + key[0];
  e.rson[r] = e.lson[r] = kNil;
  e.matchLen = 0;
  for (;;) {
    if (cmp >= 0) {
      if (e.rson[p] == kNil) {
        e.rson[p] = (int16_t)r;
        e.dad[r] = (int16_t)p;
        return;
      }
      p = e.rson[p];
    } else {
      if (e.lson[p] == kNil) {
        e.lson[p] = (int16_t)r;
        e.dad[r] = (int16_t)p;
        return;
      }
      p = e.lson[p];
    }
    int i = 1;
    for (; i < F; ++i)
      if ((cmp = key[i] - e.text[p + i]) != 0) break;
    if (i > kLzariThreshold) {
      int distance = (r - p) & (N - 1);
      if (i > e.matchLen) {
        e.matchPos = distance;
        if ((e.matchLen = i) >= F) break;
      } else if (i == e.matchLen && distance < e.matchPos) {
        e.matchPos = distance;
      }
    }
  }
  e.dad[r] = e.dad[p];
  e.lson[r] = e.lson[p];
  e.rson[r] = e.rson[p];
  e.dad[e.lson[p]] = (int16_t)r;
  e.dad[e.rson[p]] = (int16_t)r;
  if (e.rson[e.dad[p]] == p) e.rson[e.dad[p]] = (int16_t)r;
  else e.lson[e.dad[p]] = (int16_t)r;
  e.dad[p] = kNil;
}

void deleteNode(Encoder& e, int p) {
  if (e.dad[p] == kNil) return;
  int q;
  if (e.rson[p] == kNil) {
    q = e.lson[p];
  } else if (e.lson[p] == kNil) {
    q = e.rson[p];
  } else {
    q = e.lson[p];
    if (e.rson[q] != kNil) {
      do q = e.rson[q];
      while (e.rson[q] != kNil);
      e.rson[e.dad[q]] = e.lson[q];
      e.dad[e.lson[q]] = e.dad[q];
      e.lson[q] = e.lson[p];
      e.dad[e.lson[p]] = (int16_t)q;
    }
    e.rson[q] = e.rson[p];
    e.dad[e.rson[p]] = (int16_t)q;
  }
  e.dad[q] = e.dad[p];
  if (e.rson[e.dad[p]] == p) e.rson[e.dad[p]] = (int16_t)q;
  else e.lson[e.dad[p]] = (int16_t)q;
  e.dad[p] = kNil;
}

void putBit(Encoder& e, int bit) {
  if (bit) e.bitBuf |= e.bitMask;
  if ((e.bitMask >>= 1) == 0) {
    e.out += (char)e.bitBuf;
    e.bitBuf = 0;
    e.bitMask = 0x80;
  }
}

// A decided bit, then the pending ones as its opposite.
void output(Encoder& e, int bit) {
  putBit(e, bit);
  for (; e.pending > 0; --e.pending) putBit(e, !bit);
}

// Narrows [low, high) to the part [cumLow, cumHigh) of total and shifts out the decided bits.
void encodeInterval(Encoder& e, uint32_t cumLow, uint32_t cumHigh, uint32_t total) {
  uint32_t range = e.high - e.low;
  e.high = e.low + range * cumHigh / total;
  e.low += range * cumLow / total;
  for (;;) {
    if (e.high <= kQ2) {
      output(e, 0);
    } else if (e.low >= kQ2) {
      output(e, 1);
      e.low -= kQ2;
      e.high -= kQ2;
    } else if (e.low >= kQ1 && e.high <= kQ3) {
      ++e.pending;
      e.low -= kQ1;
      e.high -= kQ1;
    } else {
      break;
    }
    e.low += e.low;
    e.high += e.high;
  }
}

void encodeChar(Encoder& e, int ch) {
  LzariModel& m = e.model;
  int sym = m.charToSym[ch];
  encodeInterval(e, m.symCum[sym], m.symCum[sym - 1], m.symCum[0]);
  updateModel(m, sym);
}

void encodePosition(Encoder& e, int position) {
  encodeInterval(e, kPositionCum[position + 1], kPositionCum[position], kPositionCum[0]);
}

// Two bits that place any continuation inside the last interval, then the partial byte.
void encodeEnd(Encoder& e) {
  ++e.pending;
  output(e, e.low < kQ1 ? 0 : 1);
  for (int i = 0; i < 7; ++i) putBit(e, 0);
}

// --- Decoder ---

int getBit(LzariDecoder& d) {
  uint64_t at = d.bits++;
  return at / 8 < d.in.size() ? (uint8_t)d.in[at / 8] >> (7 - at % 8) & 1 : 0;
}

// Narrows [low, high) like the encoder and reads a bit for each one it shifted out.
void decodeInterval(LzariDecoder& d, uint32_t cumLow, uint32_t cumHigh, uint32_t total) {
  uint32_t range = d.high - d.low;
  d.high = d.low + range * cumHigh / total;
  d.low += range * cumLow / total;
  assert(d.low <= d.value && d.value < d.high);
  for (;;) {
    if (d.low >= kQ2) {
      d.value -= kQ2;
      d.low -= kQ2;
      d.high -= kQ2;
    } else if (d.low >= kQ1 && d.high <= kQ3) {
      d.value -= kQ1;
      d.low -= kQ1;
      d.high -= kQ1;
    } else if (d.high > kQ2) {
      break;
    }
    d.low += d.low;
    d.high += d.high;
    d.value = 2 * d.value + (uint32_t)getBit(d);
  }
}

// The interval of total in which value lies, scaled: every value gives one, so any bits decode.
uint32_t target(const LzariDecoder& d, uint32_t total) {
  return ((d.value - d.low + 1) * total - 1) / (d.high - d.low);
}

int decodeChar(LzariDecoder& d) {
  LzariModel& m = d.model;
  int sym = findSymbol(m, target(d, m.symCum[0]));
  decodeInterval(d, m.symCum[sym], m.symCum[sym - 1], m.symCum[0]);
  int ch = m.symToChar[sym];
  updateModel(m, sym);
  return ch;
}

int decodePosition(LzariDecoder& d) {
  int position = findPosition(target(d, kPositionCum[0]));
  decodeInterval(d, kPositionCum[position + 1], kPositionCum[position], kPositionCum[0]);
  return position;
}

// True once the decoder has read further past the end of the stream than a whole one needs.
bool cutShort(const LzariDecoder& d) { return d.bits > d.in.size() * 8 + kTailBits; }

} // namespace

std::string LzariEncode(std::string_view in) {
  if (in.empty()) return {};
  auto e = std::make_unique<Encoder>();
  e->out.reserve(in.size() / 2 + 16);
  initTrees(*e);
  startModel(e->model);
  std::fill(e->text.begin(), e->text.begin() + kSpaces, ' ');
  size_t next = 0; // bytes of in read into the ring
  int s = 0, r = kSpaces;
  int len = 0;
  while (len < F && next < in.size()) e->text[r + len++] = (uint8_t)in[next++];
  for (int i = 1; i <= F; ++i) insertNode(*e, r - i);
  insertNode(*e, r);
  do {
    if (e->matchLen > len) e->matchLen = len;
    if (e->matchLen <= kLzariThreshold) {
      e->matchLen = 1;
      encodeChar(*e, e->text[r]);
    } else {
      encodeChar(*e, 255 - kLzariThreshold + e->matchLen);
      encodePosition(*e, e->matchPos - 1);
    }
    int consumed = e->matchLen;
    int i = 0;
    for (; i < consumed && next < in.size(); ++i) {
      deleteNode(*e, s);
      uint8_t c = (uint8_t)in[next++];
      e->text[s] = c;
      if (s < F - 1) e->text[s + N] = c;
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      insertNode(*e, r);
    }
    for (; i < consumed; ++i) {
      deleteNode(*e, s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len) insertNode(*e, r);
    }
  } while (len > 0);
  encodeEnd(*e);
  return std::move(e->out);
}

void LzariDecodeStart(LzariDecoder& d, std::string_view in, uint64_t size) {
  d.in = in;
  d.bits = 0;
  d.left = size;
  d.low = 0;
  d.high = kQ4;
  d.value = 0;
  d.r = kSpaces;
  d.copyFrom = d.copyLeft = 0;
  d.failed = false;
  startModel(d.model);
  std::fill(d.ring.begin(), d.ring.begin() + kSpaces, ' ');
  std::fill(d.ring.begin() + kSpaces, d.ring.end(), 0);
  if (size)
    for (int i = 0; i < kStartBits; ++i) d.value = 2 * d.value + (uint32_t)getBit(d);
}

ptrdiff_t LzariDecodeSome(LzariDecoder& d, std::span<char> out) {
  size_t n = 0;
  while (!d.failed && n < out.size() && d.left > 0) {
    uint8_t c;
    if (d.copyLeft > 0) {
      c = d.ring[d.copyFrom];
      d.copyFrom = (d.copyFrom + 1) & (N - 1);
      --d.copyLeft;
    } else {
      int sym = decodeChar(d);
      if (sym >= 256) {
        d.copyLeft = sym - 255 + kLzariThreshold;
        d.failed = (uint64_t)d.copyLeft > d.left; // the classic decoder wrote past the size
        if (!d.failed) d.copyFrom = (d.r - decodePosition(d) - 1) & (N - 1);
        d.failed = d.failed || cutShort(d);
        continue;
      }
      d.failed = cutShort(d);
      if (d.failed) break;
      c = (uint8_t)sym;
    }
    d.ring[d.r] = c;
    d.r = (d.r + 1) & (N - 1);
    out[n++] = (char)c;
    --d.left;
  }
  // At the end the stream must have exactly the bytes its bits need: fewer means it was cut,
  // more that its bits decoded differently from what was written.
  if (!d.failed && d.left == 0 && d.bits > 0 && d.in.size() != (d.bits - 8) / 8) d.failed = true;
  return d.failed ? -1 : (ptrdiff_t)n;
}

int LzariDecode(std::string_view in, uint64_t size, std::string& out, const LzariPieces& pieces) {
  assert(pieces.bytes > 0);
  LzariDecoder d;
  LzariDecodeStart(d, in, size);
  out.clear();
  while (d.left > 0) {
    size_t at = out.size();
    out.resize(at + (size_t)std::min<uint64_t>(d.left, pieces.bytes));
    ptrdiff_t n = LzariDecodeSome(d, std::span(out.data() + at, out.size() - at));
    if (n < 0) {
      out.clear();
      return 0;
    }
    out.resize(at + (size_t)n);
    if (pieces.done) pieces.done(pieces.owner, out.size(), size);
  }
  return 1;
}

} // namespace yorv::builtins
