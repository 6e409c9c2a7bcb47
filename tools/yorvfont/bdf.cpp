// BDF reading: a line scanner over the text, one glyph record per STARTCHAR ... ENDCHAR. A glyph
// is kept only when complete: BBX before BITMAP, exactly its height of bitmap rows, ENDCHAR.
#include "bdf.h"

#include <charconv>

#include "platform/file.h"

namespace yorvfont {

namespace {

// The line scanner: the current line split into words.
struct Scanner {
  std::string_view text;
  size_t pos = 0;
  int lineNo = 0;
  std::vector<std::string_view> words;
  std::string err;

  bool next() {
    if (pos >= text.size()) return false;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    words.clear();
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      if (i > start) words.push_back(line.substr(start, i - start));
    }
    return true;
  }
  bool fail(const std::string& what) {
    err = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  }
  // Word k (1 = the first after the keyword) as a number within [lo, hi].
  bool number(size_t k, int lo, int hi, int& out) {
    const std::string_view key = words.empty() ? std::string_view() : words[0];
    if (k >= words.size()) return fail(std::string(key) + ": a number is missing");
    if (ParseInt(words[k], lo, hi, out)) return true;
    return fail(std::string(key) + ": \"" + std::string(words[k]) + "\" is not a number in " + std::to_string(lo) +
                ".." + std::to_string(hi));
  }
};

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// One bitmap row: hex digits, the leftmost pixel in the top bit of the first; digits past the
// width are padding and are not read beyond being hex.
bool hexRow(Scanner& s, int width, std::vector<bool>& row) {
  std::string_view hex = s.words.empty() ? std::string_view() : s.words[0];
  if (s.words.size() > 1) return s.fail("bitmap row with more than one word");
  if (hex.size() < ((size_t)width + 3) / 4) return s.fail("bitmap row too short");
  for (char ch : hex)
    if (hexDigit(ch) < 0) return s.fail("bitmap row is not hexadecimal");
  row.assign((size_t)width, false);
  for (int x = 0; x < width; ++x) row[(size_t)x] = (hexDigit(hex[(size_t)x / 4]) >> (3 - x % 4)) & 1;
  return true;
}

// The lines between STARTCHAR and ENDCHAR (the STARTCHAR line is current).
bool readGlyph(Scanner& s, const BdfFont& font, BdfGlyph& g) {
  bool haveBox = false, haveBitmap = false;
  int yoff = 0;
  while (s.next()) {
    if (s.words.empty()) continue;
    std::string_view key = s.words[0];
    if (key == "ENDCHAR") {
      if (haveBox && !haveBitmap && g.height > 0) return s.fail("glyph without BITMAP");
      return true;
    }
    if (key == "STARTCHAR") return s.fail("STARTCHAR before the glyph's ENDCHAR");
    if (haveBitmap) return s.fail(std::string(key) + " after BITMAP");
    if (key == "ENCODING") {
      if (!s.number(1, INT32_MIN, INT32_MAX, g.code)) return false;
      if (g.code < 0) g.code = -1; // -1 (and an optional second number): no standard code
    } else if (key == "DWIDTH") {
      if (!s.number(1, -kMaxMetric, kMaxMetric, g.advance)) return false;
    } else if (key == "BBX") {
      if (haveBox) return s.fail("second BBX");
      if (!s.number(1, 0, kMaxGlyphSide, g.width) || !s.number(2, 0, kMaxGlyphSide, g.height) ||
          !s.number(3, -kMaxMetric, kMaxMetric, g.left) || !s.number(4, -kMaxMetric, kMaxMetric, yoff))
        return false;
      haveBox = true;
    } else if (key == "BITMAP") {
      if (!haveBox) return s.fail("BITMAP before BBX");
      haveBitmap = true;
      g.top = font.ascent - (yoff + g.height);
      g.bits.resize((size_t)g.height);
      for (auto& row : g.bits) {
        if (!s.next()) return s.fail("bitmap cut short");
        if (!hexRow(s, g.width, row)) return false;
      }
    }
  }
  return s.fail("glyph without ENDCHAR");
}

} // namespace

bool ParseInt(std::string_view text, int lo, int hi, int& out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = (int)v;
  return true;
}

bool ParseBdf(std::string_view text, BdfFont& font, std::string& err) {
  Scanner s;
  s.text = text;
  bool ok = true;
  while (ok && s.next()) {
    if (s.words.empty()) continue;
    std::string_view key = s.words[0];
    if (key == "FONT_ASCENT") {
      ok = s.number(1, -kMaxMetric, kMaxMetric, font.ascent);
    } else if (key == "FONT_DESCENT") {
      ok = s.number(1, -kMaxMetric, kMaxMetric, font.descent);
    } else if (key == "FONTBOUNDINGBOX") {
      ok = s.number(1, 0, kMaxMetric, font.boxWidth);
    } else if (key == "STARTCHAR") {
      BdfGlyph g;
      ok = readGlyph(s, font, g);
      if (ok && g.code >= 0) font.glyphs.push_back(std::move(g));
    } else if (key == "ENDCHAR") {
      ok = s.fail("ENDCHAR without STARTCHAR");
    }
  }
  if (!ok) {
    err = s.err;
    return false;
  }
  if (font.rows() <= 0 || font.rows() > kMaxRows) {
    err = "font ascent + descent must be 1.." + std::to_string(kMaxRows);
    return false;
  }
  return true;
}

bool ReadBdf(const std::string& path, BdfFont& font, std::string& err) {
  std::string text;
  if (!yorv::platform::ReadFile(path, text, err)) return false;
  if (!ParseBdf(text, font, err)) {
    err = path + ": " + err;
    return false;
  }
  return true;
}

} // namespace yorvfont
