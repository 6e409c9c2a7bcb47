// The style table: 526 signed 16-bit entries (colours in the display format, fonts, style flags,
// sizes, switches) with their built-in defaults, and the per-class entry table that form objects
// copy from when they are created. Reading style sheets into it: styles.h.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kStyleEntries = 526;  // entries 0..525
constexpr int kNoEntry = -1;        // a class field without an entry ("none")
constexpr int kTreeStyleEntries = 16;

// Entries the page and the controls read besides the class entries.
enum StyleEntry : int {
  kStyleTitleBackground = 148,
  kStyleTitleGradient = 211,
  kStyleTitleGradientDir = 212,
  kStyleTitleForeground = 213, // also the colour of the page's free text
  kStylePolyForeground = 175,
  kStylePolyBackground = 176,
  kStyleKeyFrameOuter = 189, // a pressed key of a keyboard without a pressed picture
  kStyleKeyFrameInner = 190,
  kStyleImageTransparent = 488,
  kStyleTreeFirst = 489, // 489..504: a TREE's first sixteen own fields, ShowScroll to ShowPlus in
                         // its property table's order; -1 in a colour entry means none
  kStylePopRowHeight = 516,
  kStyleGridHeaderInk = 117,        // EGRID HdrCol
  kStyleGridHeaderBackground = 118, // EGRID HdrBG
  kStyleGridHeaderFont = 486,       // 0: the grid's own font
  kStyleGridHeaderStyle = 487,
  kStyleGridHeaderHeight = 515,     // 0: the header font's height + 5
  kStyleGridHeaderGradient = 436,   // HdrGrad, HdrGradDir
  kStyleGridHeaderGradientDir = 437,
  kStyleGridHeaderRadius = 513,     // HdrRadius, HdrCorner
  kStyleGridHeaderCorner = 514,
};

// Part of AppContext (AppContext::styles).
struct StyleState {
  std::array<int16_t, kStyleEntries> table{}; // valid once `ready`
  bool ready = false;        // defaults written (the first use writes them)
  bool reloadGlobal = true;  // "global.css" is read again before the next page's sheet
};

// The fourteen fields an object takes from its class, in this order.
enum ClassField : int {
  kFieldFG, kFieldBG, kFieldBrdr, kFieldSelBG, kFieldSelBrdr, kFieldSelFG, kFieldFont, kFieldStyle,
  kFieldRadius, kFieldCorner, kFieldGrad, kFieldGradDir, kFieldSelGrad, kFieldSelGradDir, kClassFields
};

// What an object copies at creation. Colours are 16-bit display colours in 32-bit fields
// (0x10000 would mean "not set"; a class always sets them); fields without an entry stay 0.
struct ClassStyle {
  int32_t FG = 0, BG = 0, Brdr = 0, SelBG = 0, SelBrdr = 0, SelFG = 0;
  int32_t Font = 0, Style = 0, Radius = 0, Corner = 0;
  int32_t Grad = 0, GradDir = 0, SelGrad = 0, SelGradDir = 0;
  int32_t thickness = 0; // HR starts at 1
};

// Writes the built-in defaults (colours in the context's pixel format).
void ResetStyles(AppContext& c);
// Writes the defaults unless they are there.
void EnsureStyles(AppContext& c);
// The entry's value, 0 outside 0..525.
int StyleValue(AppContext& c, int entry);
// Stores value (as 16 bits) when entry is in 0..525.
void SetStyleValue(AppContext& c, int entry, int value);
// Copies the class's entries (class names as in markup, any case). 1 for a known class (TITLE and
// YBASIC are known and take none), 0 for an unknown one (out left as it was).
int CopyClassStyles(AppContext& c, std::string_view className, ClassStyle& out);

} // namespace yorv::forms
