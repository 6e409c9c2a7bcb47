// Font slots: reset and release, loading files into slots, selection with the cached metrics,
// per-slot settings, glyph lookup and advances, the font built-ins, and the shaping library.
#include "gfx/fonts.h"

#include <algorithm>

#include "bundle/bundle_file.h"
#include "gfx/font_builtin.h"
#include "gfx/font_file.h"
#include "host/context.h"
#include "host/log.h"
#include "platform/file.h"

namespace yorv::gfx {

namespace {

constexpr int kShapingSlotBase = 20; // loadfont: shaping number -1 means slot - 20
constexpr int kAutoKernFirst = 32;   // *SetAutoKerning clears right bearings of codes 32..127
constexpr int kAutoKernLast = 127;

// Every slot index coming from a script passes through this before it indexes slots.
bool validSlot(int slot) { return slot >= 0 && slot < kFontSlots; }

// The cached advances come from CharAdvance, so they already include the slot's extraAdvance and
// right bearings. Anything that changes these for the selected slot must call this again.
void renewMetrics(AppContext& c) {
  FontState& fs = c.fonts;
  fs.rows = fs.slots[(size_t)fs.selected].rows;
  fs.advance9 = CharAdvance(c, '9', 0, fs.selected);
  fs.advance0 = CharAdvance(c, '0', 0, fs.selected);
}

} // namespace

void ResetFonts(AppContext& c) {
  FontState& fs = c.fonts;
  // Assigning fresh slots drops every file font's glyph table through its unique_ptr. Slots 3, 4
  // and 5 get their compiled-in tables back; all the others end up empty.
  fs.slots = BuiltinSlots();
  for (auto& slotIcons : fs.icons)
    for (auto& icon : slotIcons) icon.reset();
  fs.selected = kDefaultFontSlot;
  fs.fallback = kDefaultFontSlot;
  // renewMetrics reads slots[selected], so selected must be set before it runs.
  renewMetrics(c);
}

void FreeSlot(AppContext& c, int slot) {
  if (!validSlot(slot)) return;
  FontSlot& f = c.fonts.slots[(size_t)slot];
  // Compiled-in fonts stay, so freeing slot 3, 4 or 5 does nothing.
  if (f.kind == kFontBuiltin) return;
  f = FontSlot{};
}

void FreeAllFonts(AppContext& c) {
  for (int i = 0; i < kFontSlots; ++i) FreeSlot(c, i);
}

void ReleaseFonts(AppContext& c) {
  ResetFonts(c);
  c.fonts.defaultSlot = -1;
  c.fonts.shaping.lib.Close();
  // tried is cleared after Close, so a later EnsureShaping on this context tries to load the
  // library again.
  c.fonts.shaping.tried = false;
}

bool ReadFontResource(AppContext& c, std::string_view name, std::string& out) {
  if (name.empty()) return false;
  // A bundle entry that reads as zero bytes counts as absent and falls through to the file beside
  // the program.
  if (c.bundle.open && bundle::BundleReadWhole(c.bundle, name, out) > 0) return true;
  return platform::ReadFile(platform::ProgramFilePath(name), out);
}

int LoadFontBytes(AppContext& c, std::span<const uint8_t> bytes, int slot) {
  if (!validSlot(slot)) return 0;
  int ok = ReadFontFile(c.fonts.slots[(size_t)slot], bytes);
  // This runs even when the read failed. A slot left without glyphs then makes SelectFont fall
  // back to slot 3.
  if (slot == c.fonts.selected) SelectFont(c, slot); // the metrics of the current font changed
  return ok;
}

int LoadFont(AppContext& c, std::string_view name, int slot) {
  std::string data;
  // The slot is checked before any file is read, so a bad slot costs no I/O.
  if (!validSlot(slot) || !ReadFontResource(c, name, data)) return 0;
  return LoadFontBytes(c, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), slot);
}

int LoadBundleFont(AppContext& c, int slot, std::string_view fileName) { return LoadFont(c, fileName, slot); }

bool SlotHasGlyphs(const FontSlot& f) {
  // A zero nominal width marks the slot empty whatever tables it holds, so a file with nw 0 is
  // never selected.
  if (f.nominalWidth == 0) return false;
  return f.kind == kFontBuiltin ? f.flat != nullptr : f.table != nullptr;
}

int SelectFont(AppContext& c, int slot) {
  FontState& fs = c.fonts;
  int previous = fs.selected;
  // For an invalid slot, the selection and the cached metrics stay as they were.
  if (!validSlot(slot)) return previous;
  fs.selected = SlotHasGlyphs(fs.slots[(size_t)slot]) ? slot : kDefaultFontSlot;
  renewMetrics(c);
  return previous;
}

void SetFallbackFont(AppContext& c, int slot) {
  if (validSlot(slot)) c.fonts.fallback = slot;
}

void ClearRightBearings(AppContext& c, int slot) {
  if (!validSlot(slot)) return;
  FontSlot& f = c.fonts.slots[(size_t)slot];
  // Only page 0 is touched, because codes 32..127 live there. Compiled-in fonts have no bearings
  // and are skipped.
  if ((f.kind != kFontBits && f.kind != kFontSmooth) || !f.table || !(*f.table)[0]) return;
  GlyphPage& page = *(*f.table)[0];
  for (int code = kAutoKernFirst; code <= kAutoKernLast; ++code)
    if (page[(size_t)code]) page[(size_t)code]->right = 0;
  // '9' and '0' lie in the cleared range, so their cached advances can shrink.
  if (slot == c.fonts.selected) renewMetrics(c);
}

void SetCharSpacing(AppContext& c, int slot, int pixels) {
  if (!validSlot(slot)) return;
  c.fonts.slots[(size_t)slot].extraAdvance = pixels;
  if (slot == c.fonts.selected) renewMetrics(c);
}

void SetCharYOffset(AppContext& c, int slot, int pixels) {
  // No metrics renewal is needed: the vertical offset enters no cached value.
  if (validSlot(slot)) c.fonts.slots[(size_t)slot].verticalOffset = pixels;
}

GlyphRef FindGlyph(const FontSlot& f, int code) {
  GlyphRef g;
  if (code < 0) return g;
  if (f.kind == kFontBuiltin) {
    if (!f.flat) return g;
    // Codes 256 and above draw as a space, so 0x263A gives the ' ' entry. An advance of 0 leaves g
    // empty, and callers treat the code as missing.
    const BuiltinGlyph* e = &f.flat[code < kBuiltinGlyphs ? code : ' '];
    if (e->advance != 0) g.flat = e;
    return g;
  }
  if (!f.table || code > kMaxCode) return g;
  // Either the page or the entry may be null; both give an empty GlyphRef.
  const auto& page = (*f.table)[(size_t)code >> 8];
  if (page) g.glyph = (*page)[(size_t)code & 255].get();
  return g;
}

int CharAdvance(const AppContext& c, int code, int style, int slot) {
  if (!validSlot(slot)) slot = 0;
  const FontSlot& f = c.fonts.slots[(size_t)slot];
  int advance = kMissingAdvance;
  // Example: left 1, width 6 and right 1 give 8; with extraAdvance 2 and bold that becomes 11. A
  // missing glyph starts from 8 instead.
  if (GlyphRef g = FindGlyph(f, code)) advance = g.flat ? (int)g.flat->advance : g.glyph->left + g.glyph->width + g.glyph->right;
  return advance + f.extraAdvance + ((style & kTextBold) ? 1 : 0);
}

int LineHeight(const AppContext& c, int slot) {
  if (!validSlot(slot)) slot = 0;
  const FontSlot& f = c.fonts.slots[(size_t)slot];
  if (SlotHasGlyphs(f)) return f.rows;
  // fallback only ever holds slot 3 or a value checked by SetFallbackFont, so it indexes within
  // the array.
  const FontSlot& fb = c.fonts.slots[(size_t)c.fonts.fallback];
  if (SlotHasGlyphs(fb)) return fb.rows;
  return kDefaultLineHeight;
}

int LoadFontBuiltin(AppContext& c, std::string_view name, int slot, std::string_view shapingName, int shapingNumber,
                    std::span<const uint8_t> bytes) {
  // Slots 0..4 are refused, which keeps loadfont off the compiled-in fonts of slots 3 and 4. Slot
  // 5 holds one too, but it may be replaced.
  if (slot < kFirstLoadableSlot || slot >= kFontSlots) return 0;
  int ok = bytes.empty() ? LoadFont(c, name, slot) : LoadFontBytes(c, bytes, slot);
  if (!ok) return 0;
  // Slot 22 with -1 gives number 2. Slot 7 gives -13, which ShapingLoadFont refuses. A shaping
  // failure never changes the 1 returned for the font itself.
  int number = shapingNumber == -1 ? slot - kShapingSlotBase : shapingNumber;
  c.fonts.slots[(size_t)slot].shapingFont = number;
  if (!shapingName.empty() && !c.fonts.shaping.disabled) ShapingLoadFont(c, number, shapingName);
  return 1;
}

int UnloadFontBuiltin(AppContext& c, int slot) {
  if (!validSlot(slot)) return 0;
  FreeSlot(c, slot);
  // Freeing a file font leaves the selected slot without glyphs, so this moves the selection to
  // slot 3. A compiled-in slot is kept and only reselected.
  if (slot == c.fonts.selected) SelectFont(c, slot);
  return 1;
}

// --- Shaping library ---

namespace {

constexpr int kIndicFirst = 0x0900;
constexpr int kIndicLast = 0x0DFF;
using LoadFontFn = int (*)(int, const char*);
using ShapeTextFn = int (*)(const uint16_t*, int, uint16_t*, int);

} // namespace

bool EnsureShaping(AppContext& c) {
  ShapingState& sh = c.fonts.shaping;
  if (sh.disabled) return false;
  if (!sh.tried) {
    // tried is set before the attempt, so a missing library is searched for and logged once rather
    // than on every call.
    sh.tried = true;
    sh.lib = platform::LibraryOpen("yorvshape.dll");
    if (!sh.lib.IsOpen()) sh.lib = platform::LibraryOpen("yorvshape2.dll");
    if (!sh.lib.IsOpen()) LogPrintf("%s", kShapingMissingLog);
  }
  return sh.lib.IsOpen();
}

int ShapingLoadFont(AppContext& c, int number, std::string_view name) {
  if (number < 0 || number > kMaxShapingFont || !EnsureShaping(c)) return 0;
  auto fn = reinterpret_cast<LoadFontFn>(c.fonts.shaping.lib.Symbol("LoadFont"));
  if (!fn) return 0;
  // The copy supplies the terminating NUL that a string_view need not have.
  std::string z(name);
  return fn(number, z.c_str());
}

int ShapeText(AppContext& c, std::vector<uint16_t>& units) {
  // The input is cut to the buffer size before shaping. It stays cut even when the library is
  // missing or refuses.
  if (units.size() > kShapeUnits) units.resize(kShapeUnits);
  auto fn = EnsureShaping(c) ? reinterpret_cast<ShapeTextFn>(c.fonts.shaping.lib.Symbol("ShapeText")) : nullptr;
  if (!fn) return (int)units.size();
  std::vector<uint16_t> shaped(kShapeUnits);
  int n = fn(units.data(), (int)units.size(), shaped.data(), (int)shaped.size());
  if (n < 0) return n; // the library refused: the text stays unshaped
  // A count larger than the buffer is clamped for the vector, but it is still returned as the
  // library gave it.
  shaped.resize(std::min((size_t)n, kShapeUnits));
  units = std::move(shaped);
  return n;
}

bool NeedsShaping(int code) { return code >= kIndicFirst && code <= kIndicLast; }

} // namespace yorv::gfx
