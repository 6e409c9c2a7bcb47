// Style table defaults and the per-class entry table.
#include "forms/style_table.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "forms/message_box.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// This is shorthand for kNoEntry, so the rows keep their columns aligned. CopyClassStyles skips an
// N field and leaves it 0.
constexpr int N = kNoEntry;

// Which defaults a class starts from besides the common ones.
enum ClassDefaults : int {
  // The bits combine. ResetStyles applies them after the common colours in the order it tests
  // them, so a later bit wins for a field that an earlier one also set.
  kPlain = 0,
  kLutBack = 1 << 0,       // background (245,245,245)
  kReadOnlyBack = 1 << 1,  // background (238,238,238)
  kWhiteBackBorders = 1 << 2, // white background and borders
  kWhiteBorders = 1 << 3,
  kGreyBack = 1 << 4,      // background (221,221,221)
  kFrameLook = 1 << 5,     // borders (153,153,153), selected text white
  kBlackBorder = 1 << 6,   // border black
  kChartLook = 1 << 7,     // borders (128,128,128), selected text white
  kBlackBorders = 1 << 8,  // borders black
  // ResetStyles skips such rows entirely. Their entries keep the zero the table was filled with
  // unless a sheet or setstyle writes them.
  kNoColours = 1 << 9,     // takes only what its row names (POLY) or nothing
};

// Unused name slots are null, and findClass skips them.
struct ClassRow {
  const char* names[3];          // the class and its aliases
  int entries[kClassFields];     // FG BG Brdr SelBG SelBrdr SelFG Font Style Radius Corner Grad GradDir SelGrad SelGradDir
  int defaults;                  // ClassDefaults
};

// findClass returns the first row that holds the name. Aliases share one set of entries: "combo"
// finds the LIST row, so a sheet line for entry 55 changes LIST, FULLLIST and COMBO together.
constexpr ClassRow kClasses[] = {
    {{"TEXT", "HIDDEN"}, {0, 1, 4, 2, 151, 3, 240, 241, 280, 302, 324, 345, 366, 387}, kPlain},
    {{"PASSWORD"}, {5, 6, 9, 7, 152, 8, 258, 259, 281, 303, 325, 346, 367, 388}, kPlain},
    {{"DATE"}, {10, 11, 14, 12, 153, 13, 246, 247, 282, 304, 326, 347, 368, 389}, kPlain},
    {{"CALC"}, {15, 16, 19, 17, 154, 18, 248, 249, 283, 305, 327, 348, 369, 390}, kPlain},
    {{"LUT"}, {20, 21, 24, 22, 155, 23, 244, 245, 284, 306, 328, 349, 370, 391}, kLutBack},
    {{"SIGNATURE"}, {25, 26, 29, 27, 156, 28, 242, 243, 285, 307, 329, 350, 371, 392}, kPlain},
    {{"MULTILINE"}, {30, 31, 34, 32, 157, 33, 252, 253, 286, 308, 330, 351, 372, 393}, kPlain},
    {{"GRID"}, {35, 36, 39, 37, 158, 38, 250, 251, 287, 309, 331, 352, 373, 394}, kPlain},
    {{"POPUP"}, {40, 41, 44, 42, 159, 43, 256, 257, 288, 310, 332, 353, 374, 395}, kPlain},
    {{"EGRID"}, {45, 46, 49, 47, 160, 48, 232, 233, 430, 431, 432, 433, 434, 435}, kBlackBorders},
    {{"LINK"}, {50, 51, 54, 52, 161, 53, 234, 235, 289, 311, 333, 354, 375, 396}, kWhiteBorders},
    {{"LIST", "FULLLIST", "COMBO"}, {55, 56, 59, 57, 162, 58, 236, 237, 290, 312, 334, 355, 376, 397}, kPlain},
    {{"LABEL"}, {67, 68, 71, 69, 164, 70, 218, 219, 292, 314, 335, 356, 377, 398}, kWhiteBorders},
    {{"READONLY"}, {72, 73, 76, 74, 165, 75, 254, 255, 293, 315, 336, 357, 378, 399}, kReadOnlyBack},
    {{"YDO", "IMAGE"}, {77, 78, 81, 79, 166, 80, 224, 225, 294, 316, 337, 358, 379, 400}, kPlain},
    {{"HR"}, {82, 83, 86, 84, 167, 85, N, N, 295, 317, 338, 359, 380, 401}, kBlackBorder},
    {{"FRAME"}, {87, 88, 91, 89, 168, 90, 260, 261, 296, 318, 339, 360, 381, 402}, kFrameLook},
    {{"CHECK"}, {92, 93, 96, 94, 169, 95, 220, 221, 297, 319, 340, 361, 382, 403}, kWhiteBackBorders},
    {{"RADIO"}, {97, 98, 101, 99, 170, 100, 222, 223, 298, 320, 341, 362, 383, 404}, kWhiteBackBorders},
    {{"SLIDER"}, {177, 178, 179, 180, 181, 182, 226, 227, 299, 321, 342, 363, 384, 405}, kGreyBack},
    {{"SPIN"}, {183, 184, 185, 186, 187, 188, 228, 229, 300, 322, 343, 364, 385, 406}, kPlain},
    {{"TREE"}, {193, 194, 197, 195, 198, 196, 230, 231, 301, 323, 344, 365, 386, 407}, kPlain},
    {{"BUTTON", "SUBMIT", "CANCEL"}, {414, 415, 418, 416, 419, 417, 428, 429, 426, 427, 422, 423, 424, 425}, kGreyBack},
    {{"CHART"}, {265, 266, 269, 267, 270, 268, 271, 272, N, N, N, N, N, N}, kChartLook},
    {{"SCROLLVIEW"}, {518, 519, 522, 520, 523, 521, 524, 525, N, N, N, N, N, N}, kChartLook},
    {{"POLY"}, {kStylePolyForeground, kStylePolyBackground, N, N, N, N, N, N, N, N, N, N, N, N}, kNoColours},
    {{"TITLE"}, {N, N, N, N, N, N, N, N, N, N, N, N, N, N}, kNoColours},
    {{"YBASIC"}, {N, N, N, N, N, N, N, N, N, N, N, N, N, N}, kNoColours},
};

// Colours of entries outside the class table that the drawing needs other than black.
struct EntryColour {
  int entry;
  uint8_t r, g, b;
};
// ResetStyles packs these into the display format after the class rows. Every other entry outside
// the classes and the TREE block stays 0.
constexpr EntryColour kEntryColours[] = {
    {kStyleBoxBackground, 255, 255, 255}, {kStyleBoxBorder, 64, 64, 64},
    {kStyleBoxTitleBackground, 0, 0, 128}, {kStyleBoxTitleForeground, 255, 255, 255},
    {kStyleBoxButtonBackground, 221, 221, 221}, {kStyleGridHeaderBackground, 221, 221, 221},
};

// A TREE's own defaults: scroll bar, rows of 20, image column 2, lines black, the current row
// cyan in a blue border, no text background, border or gradients, lines and plus boxes shown.
constexpr int16_t kTreeDefaults[kTreeStyleEntries] = {1, 20, 0, 2, 0, 2047, 31, -1, 0, -1, -1, 0, -1, 0, 1, 1};

// The match is case-insensitive and exact. The length test comes first because strncasecmp
// compares only name.size() bytes; without it "TEX" would match TEXT. An unknown name gives
// nullptr.
const ClassRow* findClass(std::string_view name) {
  for (const ClassRow& row : kClasses)
    for (const char* n : row.names)
      if (n && name.size() == std::strlen(n) && strncasecmp(n, name.data(), name.size()) == 0) return &row;
  return nullptr;
}

bool validEntry(int entry) { return entry >= 0 && entry < kStyleEntries; }

// The first six ClassField values, FG through SelFG, and the two gradient colours count as
// colours. CopyClassStyles widens these without sign, so a stored 0xF800 arrives as 0xF800 and not
// as a negative number. Fonts, sizes and directions keep their sign.
bool isColour(int field) {
  return field <= kFieldSelFG || field == kFieldGrad || field == kFieldSelGrad;
}

} // namespace

// The whole table is rebuilt from zero. Each class row not marked kNoColours gets the common
// colours and then its ClassDefaults bits; after that come the fixed entry colours and the TREE
// block. Fonts, styles, radii and the other non-colour entries end up 0.
void ResetStyles(AppContext& c) {
  StyleState& st = c.styles;
  st.table.fill(0);
  const gfx::PixelPacking& p = gfx::Packing(c.display.bitsPerPixel);
  // Grey helper: it packs v into all three channels at the context's bits per pixel. Packed values
  // above 0x7FFF are stored as negative int16_t.
  auto rgb = [&](int v) { return (int16_t)gfx::PackRgb(p, v, v, v); };
  const int16_t black = rgb(0), white = rgb(255), light = rgb(221), border = rgb(170);
  for (const ClassRow& row : kClasses) {
    if (row.defaults & kNoColours) continue;
    // Only the six colour fields are written here, and every row that reaches this point has a
    // real entry in each of them.
    auto set = [&](int field, int16_t v) { st.table[(size_t)row.entries[field]] = v; };
    set(kFieldFG, black);
    set(kFieldSelFG, black);
    set(kFieldBG, white);
    set(kFieldSelBG, light);
    set(kFieldBrdr, border);
    set(kFieldSelBrdr, border);
    int d = row.defaults;
    if (d & kLutBack) set(kFieldBG, rgb(245));
    if (d & kReadOnlyBack) set(kFieldBG, rgb(238));
    // The grey background is the same 221 grey as the common selected background.
    if (d & kGreyBack) set(kFieldBG, light);
    // The background is already the common white, so both bits only change the two borders.
    if (d & (kWhiteBackBorders | kWhiteBorders)) {
      set(kFieldBrdr, white);
      set(kFieldSelBrdr, white);
    }
    if (d & kFrameLook) {
      set(kFieldBrdr, rgb(153));
      set(kFieldSelBrdr, rgb(153));
      set(kFieldSelFG, white);
    }
    // Only the plain border turns black; the selected border keeps the common 170 grey.
    if (d & kBlackBorder) set(kFieldBrdr, black);
    if (d & kBlackBorders) {
      set(kFieldBrdr, black);
      set(kFieldSelBrdr, black);
    }
    if (d & kChartLook) {
      set(kFieldBrdr, rgb(128));
      set(kFieldSelBrdr, rgb(128));
      set(kFieldSelFG, white);
    }
  }
  for (const EntryColour& e : kEntryColours) st.table[(size_t)e.entry] = (int16_t)gfx::PackRgb(p, e.r, e.g, e.b);
  // The sixteen TREE values are copied as they stand, without packing for the display format.
  std::copy(std::begin(kTreeDefaults), std::end(kTreeDefaults), st.table.begin() + kStyleTreeFirst);
  st.ready = true;
}

// Defaults are written lazily on first use. After ReleaseStyles clears ready, they are written
// again.
void EnsureStyles(AppContext& c) {
  if (!c.styles.ready) ResetStyles(c);
}

// The stored int16_t is sign-extended, so a colour stored as 0xFFFF reads back as -1.
int StyleValue(AppContext& c, int entry) {
  EnsureStyles(c);
  return validEntry(entry) ? c.styles.table[(size_t)entry] : 0;
}

// Only the low 16 bits are kept. For example, 70000 stores 70000 - 65536 = 4464, and 0xFFFF stores
// -1.
void SetStyleValue(AppContext& c, int entry, int value) {
  EnsureStyles(c);
  if (validEntry(entry)) c.styles.table[(size_t)entry] = (int16_t)(uint16_t)value;
}

// An unknown class returns 0 before anything is touched, so out is left as the caller passed it.
int CopyClassStyles(AppContext& c, std::string_view className, ClassStyle& out) {
  const ClassRow* row = findClass(className);
  if (!row) return 0;
  EnsureStyles(c);
  // Fields without an entry keep this 0.
  int32_t values[kClassFields] = {};
  for (int f = 0; f < kClassFields; ++f) {
    int e = row->entries[f];
    if (e == kNoEntry) continue;
    int16_t v = c.styles.table[(size_t)e];
    values[f] = isColour(f) ? (int32_t)(uint16_t)v : (int32_t)v;
  }
  // The aggregate follows ClassStyle's member order, and thickness starts at 0.
  out = ClassStyle{values[kFieldFG],     values[kFieldBG],      values[kFieldBrdr],    values[kFieldSelBG],
                   values[kFieldSelBrdr], values[kFieldSelFG],  values[kFieldFont],    values[kFieldStyle],
                   values[kFieldRadius], values[kFieldCorner],  values[kFieldGrad],    values[kFieldGradDir],
                   values[kFieldSelGrad], values[kFieldSelGradDir], 0};
  // HR is the only class given a line thickness, and it starts at 1.
  if (strcasecmp(row->names[0], "HR") == 0) out.thickness = 1;
  return 1;
}

} // namespace yorv::forms
