// EGRID cell attributes and the script rows that reach them.
#include "forms/grid_cells.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "forms/grid.h"
#include "forms/object_value.h"
#include "forms/properties.h"
#include "forms/script_access.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

using script::Value;

constexpr uint64_t kGrid = ClassBit(kTypeEgrid);

// Each attribute with the grid property an unset cell takes it from ("" for none).
struct AttrRow {
  std::string_view name;
  CellAttr attr;
  std::string_view gridProperty;
  bool colour;
};
constexpr AttrRow kAttrs[] = {
    {"CellStyle", kCellStyle, "Style", false},     {"CellFont", kCellFont, "Font", false},
    {"CellFG", kCellFG, "", true},                 {"CellBG", kCellBG, "", true},
    {"CellBrdr", kCellBrdr, "", true},             {"CellEd", kCellEd, "ed", false},
    {"CellValign", kCellValign, "VAlign", false},  {"CellWrap", kCellWrap, "Wrap", false},
    {"CellGrad", kCellGrad, "", true},             {"CellGDir", kCellGDir, "", false},
    {"CellRadius", kCellRadius, "", false},        {"CellCorner", kCellCorner, "", false},
    {"CellImage", kCellImage, "", false},
};
static_assert(std::size(kAttrs) == kCellAttrs, "a row per cell attribute");
constexpr bool inOrder() {
  for (size_t i = 0; i < std::size(kAttrs); ++i)
    if (kAttrs[i].attr != (CellAttr)i) return false;
  return true;
}
static_assert(inOrder(), "rows in CellAttr order");

// The value an attribute takes when no cell, row or column sets it: colour attributes give
// kNoColour, attributes without a grid property give 0, Style and Font come from the object's
// fields, and the rest are looked up by property name (0 when the grid has no such property); e.g.
// an unset CellValign yields the grid's VAlign.
int32_t gridDefault(const FormObject& o, CellAttr a) {
  const AttrRow& r = kAttrs[a];
  if (r.colour) return kNoColour;
  if (r.gridProperty.empty()) return 0;
  if (a == kCellStyle) return o.Style;
  if (a == kCellFont) return o.Font;
  const int32_t* v = IntProperty(o, r.gridProperty);
  return v ? *v : 0;
}

// Raises out-of-range and returns false; the int-returning script rows call it as `return fail(c),
// 0` so the failure also reports 0 to the interpreter.
bool fail(AppContext& c) {
  RaiseFormError(c, {kErrOutOfRange, {}});
  return false;
}

// `#g.CellBG(row, col) = value`.
template <size_t K>
int writeAttr(AppContext& c, FormObject& o) {
  // ReadCellWrite fills row, col and one integer ("i"); when it fails it has already reported, so
  // this only returns 0. A place outside the grid raises out-of-range; a stored attribute asks for
  // a repaint.
  int32_t row = 0, col = 0, v = 0;
  if (!ReadCellWrite(c, row, col, &v, "i")) return 0;
  if (!SetCellAttr(o, row, col, kAttrs[K].attr, v)) return fail(c), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// `#g.CellBG(row, col)`; named without its arguments: "Method not Found.".
bool cellArguments(AppContext& c, bool withArgs, int32_t& row, int32_t& col) {
  // The attribute name used as a bare property, without (row, col), is refused as an unknown
  // method rather than read.
  if (!withArgs) return RaiseFormError(c, {kErrMethodNotFound, {}}), false;
  return ReadArguments(c, "ii", {&row, &col}, true);
}

template <size_t K>
int readAttr(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t row = 0, col = 0, v = 0;
  if (!cellArguments(c, withArgs, row, col)) return 0;
  if (!CellAttrOf(o, row, col, kAttrs[K].attr, v)) return fail(c), 0;
  SetNumberResult(out, v);
  return 1;
}

// CellX, CellY: where the cell's top-left corner is on the screen.
template <bool vertical>
int readPlace(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t row = 0, col = 0;
  if (!cellArguments(c, withArgs, row, col)) return 0;
  CellBox box;
  if (!CellBoxOf(c, o, row, col, box)) return fail(c), 0;
  // On a scrollable form the drawing scroll offset is subtracted, giving the screen position: o.X
  // 100, box.x 40 and scrollX 30 give 110.
  const int64_t scroll = o.Scrollable ? (vertical ? c.draw.scrollY : c.draw.scrollX) : 0;
  SetNumberResult(out, (double)((vertical ? (int64_t)o.Y + box.y : (int64_t)o.X + box.x) - scroll));
  return 1;
}

// One MethodRow per attribute, each bound to writeAttr<K>, so row K always writes kAttrs[K].attr;
// the static_asserts above keep K equal to the CellAttr value.
template <size_t... K>
constexpr auto methodRows(std::index_sequence<K...>) {
  return std::array<MethodRow, sizeof...(K)>{MethodRow{kAttrs[K].name, kGrid, writeAttr<K>}...};
}
template <size_t... K>
constexpr auto readRows(std::index_sequence<K...>) {
  // The two extra entries are CellX and CellY, which have no kAttrs row and are read only, hence
  // the + 2.
  return std::array<ReadRow, sizeof...(K) + 2>{ReadRow{kAttrs[K].name, kGrid, readAttr<K>}...,
                                                ReadRow{"CellX", kGrid, readPlace<false>},
                                                ReadRow{"CellY", kGrid, readPlace<true>}};
}

constexpr auto kMethods = methodRows(std::make_index_sequence<kCellAttrs>());
constexpr auto kReads = readRows(std::make_index_sequence<kCellAttrs>());

bool inColumns(const FormObject& o, int32_t col) {
  // At least one column counts, so a grid without column names still has column 0.
  return col >= 0 && (size_t)col < std::max<size_t>(Grid(o).columns.size(), 1);
}
bool inRows(const FormObject& o, int32_t row) { return row >= 0 && (size_t)row < Grid(o).rows.size(); }

// The record that keeps what a script sets on (row, col): a column's (row -1), a row's
// (column -1) or a cell's; null outside the grid.
CellFormat* slotOf(FormObject& o, int32_t row, int32_t col) {
  GridState& g = Grid(o);
  std::vector<CellFormat>* line = nullptr;
  size_t at = (size_t)col;
  // kWholeColumn and kWholeRow are both -1, so the tests go in this order: (-1, c) is column c,
  // (r, -1) is row r, and (-1, -1) fails all three and gives null.
  if (row == kWholeColumn && inColumns(o, col)) line = &g.columnFormats;
  else if (col == kWholeRow && inRows(o, row)) return &g.rows[(size_t)row].format;
  else if (InGrid(o, row, col)) line = &g.rows[(size_t)row].cells;
  if (!line) return nullptr;
  // Format vectors grow only when written: setting column 3 of a row with one cell format resizes
  // it to 4, and the new records have no bits set.
  if (line->size() <= at) line->resize(at + 1);
  return &(*line)[at];
}

// The attribute's place in the chain cell, row, column; null when none of them has it set.
const int32_t* ownAttr(const FormObject& o, int32_t row, int32_t col, CellAttr a) {
  const GridState& g = Grid(o);
  const auto has = [a](const CellFormat& f) { return (f.set & (1u << a)) != 0; };
  // Callers pass only rows already checked against the grid; a whole-column query (row -1) skips
  // straight to the column format.
  if (row >= 0) {
    const GridRow& r = g.rows[(size_t)row];
    if (col >= 0 && (size_t)col < r.cells.size() && has(r.cells[(size_t)col])) return &r.cells[(size_t)col].v[a];
    if (has(r.format)) return &r.format.v[a];
  }
  if (col >= 0 && (size_t)col < g.columnFormats.size() && has(g.columnFormats[(size_t)col]))
    return &g.columnFormats[(size_t)col].v[a];
  return nullptr;
}

// (row, col) names a cell, a whole row or a whole column of the grid.
bool inReach(const FormObject& o, int32_t row, int32_t col) {
  if (row == kWholeColumn) return inColumns(o, col);
  if (col == kWholeRow) return inRows(o, row);
  return InGrid(o, row, col);
}

} // namespace

bool SetCellAttr(FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t v) {
  assert(a < kCellAttrs);
  CellFormat* f = slotOf(o, row, col);
  if (!f) return false;
  f->v[a] = v;
  // set holds one bit per attribute, which is what ownAttr tests to tell an attribute set to 0
  // from one never set.
  f->set |= (uint16_t)(1u << a);
  return true;
}

CellFormat FormatOf(const FormObject& o, int32_t row, int32_t col) {
  CellFormat f;
  // Only attributes found on the cell, its row or its column are copied; those left to the grid
  // keep their bit clear.
  if (!InGrid(o, row, col)) return f;
  for (size_t a = 0; a < kCellAttrs; ++a)
    if (const int32_t* v = ownAttr(o, row, col, (CellAttr)a)) f.v[a] = *v, f.set |= (uint16_t)(1u << a);
  return f;
}

bool CellAttrOf(const FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t& out) {
  if (!inReach(o, row, col)) return false;
  const int32_t* v = ownAttr(o, row, col, a);
  // The chain cell, row, column wins; the grid default is used only when none of them has the bit
  // set.
  out = v ? *v : gridDefault(o, a);
  return true;
}

bool CellEditable(const FormObject& o, int32_t row, int32_t col) {
  int32_t ed = 0;
  // A place outside the grid is never editable, since CellAttrOf fails there.
  return CellAttrOf(o, row, col, kCellEd, ed) && ed != 0;
}

// The spans view the namespace-scope constexpr tables, which live for the whole program.
std::span<const MethodRow> GridCellMethods() { return kMethods; }
std::span<const ReadRow> GridCellReads() { return kReads; }

} // namespace yorv::forms
