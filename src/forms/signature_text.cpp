// The text of a signature: writing it within a size, reading it back.
#include "forms/signature_text.h"

#include <charconv>

namespace yorv::forms {

namespace {

constexpr std::string_view kMagic = "sig";

std::string encode(const Signature& sig) {
  // A stroke (10,20),(11,24) on a 200x90 pad becomes "sig200x90;10,20 11,24": ';' before each
  // stroke's first point, a blank between points.
  std::string out = std::string(kMagic) + std::to_string(sig.w) + "x" + std::to_string(sig.h);
  for (const SignStroke& stroke : sig.strokes) {
    char sep = ';';
    for (const SignPoint& p : stroke) {
      out += sep;
      out += std::to_string(p.x);
      out += ',';
      out += std::to_string(p.y);
      sep = ' ';
    }
  }
  return out;
}

// Every other inner point goes; false when no stroke had one to lose.
bool thin(Signature& sig) {
  bool lost = false;
  for (SignStroke& stroke : sig.strokes) {
    // Strokes of one or two points are left whole, so thin returns false once every stroke is that
    // short.
    if (stroke.size() <= 2) continue;
    SignStroke kept;
    for (size_t i = 0; i < stroke.size(); ++i)
      if (i % 2 == 0 || i + 1 == stroke.size()) kept.push_back(stroke[i]);
    lost = lost || kept.size() < stroke.size();
    stroke = std::move(kept);
  }
  return lost;
}

// A decimal in [0, limit) from the front of text.
bool number(std::string_view& text, int limit, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Rejects a missing number, a minus sign (out < 0), and anything at or above limit.
  if (ec != std::errc() || end == text.data() || out < 0 || out >= limit) return false;
  text.remove_prefix((size_t)(end - text.data()));
  return true;
}

bool take(std::string_view& text, char ch) {
  if (text.empty() || text[0] != ch) return false;
  text.remove_prefix(1);
  return true;
}

} // namespace

std::string EncodeSignature(const Signature& sig, size_t limit) {
  if (sig.strokes.empty()) return {};
  Signature fit = sig;
  std::string text = encode(fit);
  // Each pass thins every stroke once. Only when nothing can be thinned does it drop the last
  // stroke, so each pass shortens the text and the loop ends, at worst with an empty string.
  while (text.size() > limit && !fit.strokes.empty()) {
    if (!thin(fit)) fit.strokes.pop_back();
    text = fit.strokes.empty() ? std::string() : encode(fit);
  }
  return text;
}

bool DecodeSignature(std::string_view text, Signature& sig) {
  // Reset first, so every failing return leaves sig empty.
  sig = Signature{};
  if (text.substr(0, kMagic.size()) != kMagic) return false;
  text.remove_prefix(kMagic.size());
  Signature out;
  // W and H must be 1 to kSignPadMax; each point must then lie inside them.
  if (!number(text, kSignPadMax + 1, out.w) || !take(text, 'x') || !number(text, kSignPadMax + 1, out.h) ||
      out.w == 0 || out.h == 0)
    return false;
  while (take(text, ';')) {
    SignStroke stroke;
    // A ';' needs at least one point, so "sig10x10;" fails.
    do {
      int x = 0, y = 0;
      if (!number(text, out.w, x) || !take(text, ',') || !number(text, out.h, y)) return false;
      stroke.push_back({(int16_t)x, (int16_t)y});
    } while (take(text, ' '));
    out.strokes.push_back(std::move(stroke));
  }
  // Trailing text of any kind makes the whole value unreadable.
  if (!text.empty()) return false;
  sig = std::move(out);
  return true;
}

} // namespace yorv::forms
