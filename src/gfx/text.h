// Drawing text: one character (glyph, control code or inline icon) at a time with the font slots
// of fonts.h, strings decoded to 16-bit characters, single lines and wrapped blocks, and the
// text built-ins (textout, textoutclip, gettextwidth, gettextheight).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr size_t kMaxTextChars = 1024;  // characters drawn per call
constexpr int kMissingBox = 4;          // a character no font holds: a 4 x 4 box outline
constexpr int kMissingBoxInset = 2;
constexpr int kEmbedMark = 31;          // 31 followed by '{' starts an embedded element up to '}'

// Layout flags of textout (and gettextheight).
enum TextLayout : int {
  kLayoutMnemonic = 1 << 0, // a single '&' is skipped, "&&" draws one '&'
  kLayoutNoWrap = 1 << 1,   // with a width: one line cut at the width instead of wrapping
};
enum TextAlign : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Draws one character with its top-left at (x, y) into the drawing target in the current text
// colour; returns the x of the next character. style: TextStyle bits. Pixels left of leftClip or
// at and right of rightClip are not drawn (icons are drawn whole or not at all).
int DrawChar(AppContext& c, int x, int y, int code, int style, int slot, int leftClip, int rightClip);

// The string as 16-bit characters (UTF-8 unless decoding is off, bytes that are not UTF-8 taken
// as Latin-1), at most 1024, with mnemonics resolved when asked and embedded elements removed.
std::vector<uint16_t> DecodeText(const AppContext& c, std::string_view text, bool mnemonic);
// Width of characters as drawn one after the other.
int TextWidth(const AppContext& c, const std::vector<uint16_t>& text, int style, int slot);
// Draws a run of characters from x; returns the x after the last one.
int DrawText(AppContext& c, int x, int y, const std::vector<uint16_t>& text, int style, int slot, int leftClip,
             int rightClip);
// As DrawText, into `s` in colour `ink`: the context's font selection, text colour and drawing
// target are neither used nor changed (the page painter draws many colours into the page).
int DrawTextOn(const AppContext& c, const Surface& s, int x, int y, const std::vector<uint16_t>& text, int style,
               int slot, uint16_t ink, int leftClip, int rightClip);
// Breaks text into lines no wider than width (at spaces when it can, inside a word when a word
// alone is too wide; a line feed always breaks). Returns [begin, end) index pairs.
std::vector<std::pair<size_t, size_t>> BreakLines(const AppContext& c, const std::vector<uint16_t>& text, int style,
                                                  int slot, int width);

// textout "iisik iiiiii,0,0,0,0,0,0": x, y, text, style, colour, then font slot (0 = the current
// one), width (0 = one line, else lines wrapped or cut at it), height (0 = unlimited, else lines
// below y + height are not drawn), alignment (TextAlign, with a width), layout flags
// (TextLayout), extra pixels between lines. Selects the font and colour for the call and restores
// them. Returns the page x after the last character drawn.
int TextOutBuiltin(AppContext& c, int x, int y, std::string_view text, int style, int colour, int font, int width,
                   int height, int align, int flags, int lineSpacing);
// textoutclip "iisik iii,0,0,-1": x, y, text, style, colour, then font slot (0 = current), left
// and right clip in page coordinates (-1 = the right edge of the target). Leaves the font and
// colour selected. Draws characters until one would pass the right clip; `rest` receives the text
// from that character on (UTF-8). Returns the number of characters drawn.
int TextOutClipBuiltin(AppContext& c, int x, int y, std::string_view text, int style, int colour, int font,
                       int leftClip, int rightClip, std::string& rest);
// gettextwidth "sii": text, font slot (0 = current), style.
int GetTextWidthBuiltin(AppContext& c, std::string_view text, int font, int style);
// gettextheight "sii ii,0,0": text, font slot (0 = current), width (0 = one line per line feed),
// then extra pixels between lines and layout flags. Lines x (line height + spacing).
int GetTextHeightBuiltin(AppContext& c, std::string_view text, int font, int width, int lineSpacing, int flags);

} // namespace yorv::gfx
