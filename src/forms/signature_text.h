// The text a SIGNATURE field keeps its pen strokes in, as its value:
//
//   "sig" W "x" H, then each stroke after a ';' as points "x,y" separated by blanks, in the pad's
//   pixels (0 <= x < W, 0 <= y < H):  sig200x90;10,20 11,24 15,30;50,50
//
// An empty value is no signature; any other text that does not read this way shows none. The pad
// that captures the strokes and the drawing: signature.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv::forms {

struct SignPoint {
  int16_t x = 0, y = 0; // pad pixels
  bool operator==(const SignPoint&) const = default;
};
using SignStroke = std::vector<SignPoint>;

constexpr int kSignPadMax = 4096; // W and H of a stored signature at most

struct Signature {
  int w = 0, h = 0; // the pad's size the points are in
  std::vector<SignStroke> strokes;
};

// The text of a signature, at most `limit` bytes: when the whole does not fit, every other point
// of the strokes is dropped (their ends kept) until it does, and last whole strokes when even that
// is not enough.
std::string EncodeSignature(const Signature& sig, size_t limit);
// Reads a value; false (sig empty) for anything that is not one.
bool DecodeSignature(std::string_view text, Signature& sig);

} // namespace yorv::forms
