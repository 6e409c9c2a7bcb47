// The editable grid EGRID: its columns (names, widths), its rows of delimited cell texts, loading
// them from SQL, reading and writing cells, and the row operations scripts call. Cell attributes:
// grid_cells.h; drawing: paint_lists.cpp; keys and taps: list_input.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_object.h"
#include "forms/properties.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct Assigned;

constexpr char kDefaultColDelim = ',';
constexpr int32_t kGridRowsLimit = 1 << 20; // MaxRows stays below this
constexpr int kGridInset = 1; // pixels between the grid's border and its header and rows

// The grid's state; the object must be an EGRID.
GridState& Grid(FormObject& o);
const GridState& Grid(const FormObject& o);
// The column delimiter: the first byte of ColDelim, ',' when it is empty.
char ColumnDelimiter(const FormObject& o);

// COLNAMES / setfld / an SQL header: names split at the delimiter, up to a '!' after which the
// text is a COLWIDTHS list. Each column starts (characters of its name + 2) unit cells wide.
void SetColumns(FormObject& o, std::string_view names);
// COLWIDTHS: comma-separated widths in column order; extra numbers are ignored.
void SetColumnWidths(FormObject& o, std::string_view widths);
// MAXROWS: the row capacity, 1 .. kGridRowsLimit - 1 (rows beyond it are dropped).
void SetMaxRows(FormObject& o, int32_t n);

// Replaces the rows by those of the grid's SQL from StartRow on, up to MaxRows; the result's
// column names become the columns. A failed query shows its message and leaves no rows.
bool LoadGrid(AppContext& c, FormObject& o);

// Cell (row, col) into out; false (out untouched) outside the rows or columns.
bool ReadCell(const FormObject& o, int32_t row, int32_t col, std::string& out);
// Rebuilds the row with the new cell, adding empty cells up to the column count first.
bool WriteCell(FormObject& o, int32_t row, int32_t col, std::string_view text);

// Row operations; false when the capacity or the index refuses them. Each keeps SelRow on the
// row it was on (or within the rows) and RowCount current.
bool AddRow(FormObject& o, std::string_view text);
bool InsertRow(FormObject& o, int32_t before, std::string_view text);
bool DeleteRow(FormObject& o, int32_t row);
void DeleteAll(FormObject& o);
// Selects a cell; false outside the grid.
bool SelectCell(FormObject& o, int32_t row, int32_t col);

// The height of a row in pixels: FldHeight, RowHeight, or the font's line height + 3; and of the
// header. Both at most kPageLimit.
int32_t RowHeightOf(const AppContext& c, const FormObject& o, int32_t row);
int32_t HeaderHeightOf(const AppContext& c, const FormObject& o);
// ScrollX kept within 0..kPageLimit: pixels the columns are shifted left.
int32_t GridScrollX(const FormObject& o);
// Whether (row, col) is a cell of the grid (a grid without column names has one column).
bool InGrid(const FormObject& o, int32_t row, int32_t col);
// The box of cell (row, col) relative to the grid's top-left corner as the painter lays it out:
// the header on top, rows from ScrollY on (rows before it lie above), columns shifted by
// ScrollX. False outside the grid.
struct CellBox {
  int64_t x = 0, y = 0;
  int w = 0, h = 0;
};
bool CellBoxOf(const AppContext& c, const FormObject& o, int32_t row, int32_t col, CellBox& box);

// After a script set a grid property (the setter returned 2 or 3): select, scroll, resize or
// reload. Returns Due bits, or kPropFailed with err set.
int GridFollowUp(FormObject& o, const PropRow& r, const Assigned& a, FormError& err);

} // namespace yorv::forms
