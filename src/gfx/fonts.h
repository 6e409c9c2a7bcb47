// The font slots of a context: 32 slots holding the compiled-in fonts (font_builtin.h) or fonts
// read from files (font_file.h), the current and fallback slots with the cached metrics of the
// current font, per-slot spacing and offset settings, and the loading done when an application
// opens, and the optional complex-script shaping library. Icons: icons.h; drawing characters and
// strings: text.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/icons.h"
#include "platform/library.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr int kFontSlots = 32;         // slots 0..31
constexpr int kBundleFonts = 16;       // "f0.fnt" .. "f15.fnt"
constexpr int kDefaultFontSlot = 3;    // compiled-in 8 x 14; the fallback at start
constexpr int kFirstLoadableSlot = 5;  // loadfont refuses slots below this
constexpr int kMissingAdvance = 8;     // advance of a glyph a file font lacks
constexpr int kDefaultLineHeight = 14; // line height when neither slot nor fallback has glyphs
constexpr int kGlyphPages = 256;       // file fonts: page = code >> 8, entry = code & 255
constexpr int kMaxCode = 0xFFFF;       // characters are UCS-2

enum FontKind : int {
  kFontEmpty = 0,
  kFontBuiltin = 1, // compiled-in flat table
  kFontBits = 3,    // "YFNT": one bit per pixel
  kFontSmooth = 4,  // "YFNS": anti-aliased run-length levels
};

// Style flags of a character.
enum TextStyle : int {
  kTextInverse = 1 << 0,   // box painted, strokes left
  kTextUnderline = 1 << 1, // solid underline
  kTextDotted = 1 << 2,    // dotted underline (wins over solid)
  kTextBold = 1 << 3,      // every pixel doubled to the right; advance + 1
};

// A compiled-in glyph: nine 32-bit words, the advance then sixteen 16-bit rows (bit 15 leftmost).
// An advance of 0 marks a code the font does not draw.
struct BuiltinGlyph {
  uint32_t advance;
  uint16_t rows[16];
};
static_assert(sizeof(BuiltinGlyph) == 36, "a compiled-in glyph is nine 32-bit words");

// A glyph of a file font.
struct Glyph {
  int left = 0;                // left bearing, pixels (signed)
  int right = 0;               // right bearing, pixels (signed)
  int width = 0;               // pixels, 0..255
  std::vector<uint32_t> bits;  // kFontBits: rows * ((width + 31) / 32) words, bit 31 leftmost
  std::vector<uint8_t> runs;   // kFontSmooth: (length, level) pairs, length 0 = 256
};
using GlyphPage = std::array<std::unique_ptr<Glyph>, 256>;
using GlyphTable = std::array<std::unique_ptr<GlyphPage>, kGlyphPages>;

struct FontSlot {
  int nominalWidth = 0;                // header byte; 0 = the slot is empty
  int rows = 0;                        // glyph height and line height, pixels
  int kind = kFontEmpty;               // FontKind
  const BuiltinGlyph* flat = nullptr;  // kFontBuiltin: 256 entries (codes >= 256 use ' ')
  std::unique_ptr<GlyphTable> table;   // kFontBits, kFontSmooth
  bool ownControlGlyphs = false;       // the file had the trailer: codes 0..31 are glyphs
  int extraAdvance = 0;                // "*CharSpacing", added to every advance
  int verticalOffset = 0;              // "*CharYOffset", added to every glyph's y
  int shapingFont = 0;                 // number handed to the shaping library (loadfont)
};

// The optional complex-script shaping library ("yorvshape", else "yorvshape2").
struct ShapingState {
  platform::Library lib;
  bool tried = false;     // loading was attempted (once per context)
  bool disabled = false;  // "*DontUseIndicProc"
};

// Slots with the three compiled-in fonts installed (3: 8 x 14, 4: 8 x 12, 5: 6 x 10).
std::array<FontSlot, kFontSlots> BuiltinSlots();

struct FontState {
  std::array<FontSlot, kFontSlots> slots = BuiltinSlots();
  std::array<std::array<std::unique_ptr<Icon>, kIconCodes>, kFontSlots> icons; // per slot, by code
  int selected = kDefaultFontSlot;  // current slot
  int defaultSlot = -1;             // first bundle font that loaded; -1 = none
  int fallback = kDefaultFontSlot;  // "*FallBackFont"
  uint16_t textColour = 0;          // colour of drawn text
  int rows = 14;                    // cached: rows of the current font
  int advance9 = 8;                 // cached: advance of '9' in the current font
  int advance0 = 8;                 // cached: advance of '0'
  bool decodeUtf8 = true;           // strings are UTF-8 ("*DONTDECUTF8" clears it)
  ShapingState shaping;
};

// Frees every slot and icon and installs the compiled-in fonts; the current and fallback slots
// go back to 3.
void ResetFonts(AppContext& c);
// Frees glyph data and pages of a slot (nothing for compiled-in fonts); FreeAllFonts every slot.
void FreeSlot(AppContext& c, int slot);
void FreeAllFonts(AppContext& c);
// At shutdown: fonts, icons and the shaping library.
void ReleaseFonts(AppContext& c);

// Loads a font file into a slot: the name is looked up in the bundle, then where
// platform::ProgramFilePath puts it (a relative name: the program's folder, never the current
// directory). 1 on success, 0 on failure (a missing file leaves the slot as it was).
int LoadFont(AppContext& c, std::string_view name, int slot);
int LoadFontBytes(AppContext& c, std::span<const uint8_t> bytes, int slot);
// Reads a named font or icon file whole: the bundle first, then platform::ProgramFilePath(name).
// False when missing.
bool ReadFontResource(AppContext& c, std::string_view name, std::string& out);
// The seam the application opening uses for "f%d.fnt".
int LoadBundleFont(AppContext& c, int slot, std::string_view fileName);

// Slots outside 0..31 are ignored. Returns the previous slot. Renews the cached metrics; a slot
// without glyphs selects slot 3 instead.
int SelectFont(AppContext& c, int slot);
bool SlotHasGlyphs(const FontSlot& f);
void SetFallbackFont(AppContext& c, int slot);       // 0..31 only
void ClearRightBearings(AppContext& c, int slot);    // file fonts: codes 32..127 get right bearing 0
void SetCharSpacing(AppContext& c, int slot, int pixels);
void SetCharYOffset(AppContext& c, int slot, int pixels);

// The glyph of a code in one slot: a compiled-in entry or a file glyph; both null when missing.
struct GlyphRef {
  const BuiltinGlyph* flat = nullptr;
  const Glyph* glyph = nullptr;
  explicit operator bool() const { return flat || glyph; }
};
GlyphRef FindGlyph(const FontSlot& f, int code);

// Advance of a code: compiled-in table advance, or left + width + right (8 when missing), plus
// the slot's extra advance, plus 1 for bold. Slots outside 0..31 mean slot 0.
int CharAdvance(const AppContext& c, int code, int style, int slot);
// The slot's rows; the fallback's when the slot has no glyphs; 14 when neither has.
int LineHeight(const AppContext& c, int slot);

// loadfont "si sivi,0,-1,0,0": file name (or, when bytes is not empty, a memory block), slot
// 5..31, shaping font name, shaping font number (-1 = slot - 20). Returns 1 or 0.
int LoadFontBuiltin(AppContext& c, std::string_view name, int slot, std::string_view shapingName, int shapingNumber,
                    std::span<const uint8_t> bytes);
// unloadfont "i": frees the slot. Returns 1, or 0 for a slot outside 0..31.
int UnloadFontBuiltin(AppContext& c, int slot);

// --- The optional complex-script shaping library ---
// Loaded on first use ("yorvshape", else "yorvshape2"); when neither loads, complex scripts are
// drawn without shaping and one line is logged. Drawing calls only its font loader: text is
// always drawn unshaped by our glyph code; encode mode 4 calls its shaper.

constexpr int kMaxShapingFont = 10; // the library's font numbers are 0..10
constexpr const char* kShapingMissingLog = "Unalble to load IndicProcessor DLL. Indic Scripts will not be supported.\n";

// Loads the library once per context (logging once when it cannot be had). False when it is not
// available or shaping is switched off ("*DontUseIndicProc").
bool EnsureShaping(AppContext& c);
// Hands a font to the library's font loader ("LoadFont": int (int number, const char* name)).
// Returns its result, 0 when the library, the entry point or a number in 0..10 is missing.
int ShapingLoadFont(AppContext& c, int number, std::string_view name);
constexpr size_t kShapeUnits = 2048; // the shaper's output buffer, in 16-bit units

// Shapes units in place through the library's "ShapeText" (int (const uint16_t* in, int count,
// uint16_t* out, int capacity): the units written, negative on failure), the output cut at
// kShapeUnits. Returns its result; without the library, or with shaping switched off, the units
// stay as they are and their count is returned.
int ShapeText(AppContext& c, std::vector<uint16_t>& units);
// Codes of the scripts the library shapes (the Indic blocks U+0900..U+0DFF).
bool NeedsShaping(int code);

} // namespace yorv::gfx
