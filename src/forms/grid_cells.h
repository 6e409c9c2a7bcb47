// The per-cell attributes of an EGRID (CellStyle, CellFont, CellFG, CellBG, CellBrdr, CellEd,
// CellValign, CellWrap, CellGrad, CellGDir, CellRadius, CellCorner, CellImage) of a cell, a row
// or a column: a cell's and a row's kept on the row so they move with it; read back by scripts
// and used by the painter and by editing;
// and the script rows that set and read them (`#g.CellBG(row, col) = c`, `#g.CellX(row, col)`).
// Rows and cell texts: grid.h.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "forms/form_object.h"
#include "forms/object_methods.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Vertical placement of a cell's text (CellValign, the grid's VAlign).
enum CellVAlign : int32_t { kVAlignCentre = 0, kVAlignTop = 1, kVAlignBottom = 2 };

// What a script sets on a cell may also be set on a whole column (row kWholeColumn) or a whole
// row (column kWholeRow). A cell is drawn and edited with its own attribute, else its row's, else
// its column's, else the grid's (CellStyle: Style, CellFont: Font, CellEd: ed, CellValign:
// VAlign, CellWrap: Wrap; the colours unset, the others 0).
constexpr int32_t kWholeColumn = -1, kWholeRow = -1;

// Sets one attribute of a cell, row or column; false outside the rows and columns.
bool SetCellAttr(FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t v);
// The attribute as the cell (row or column) is drawn with it. False outside the rows and columns.
bool CellAttrOf(const FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t& out);
// What the cell takes from itself, its row and its column; the attributes left to the grid are
// clear (none for a place outside the grid).
CellFormat FormatOf(const FormObject& o, int32_t row, int32_t col);
// A key typed into cell (row, col) edits it: CellEd when set, else the grid's ed.
bool CellEditable(const FormObject& o, int32_t row, int32_t col);

// The script rows: each attribute written as a statement and read in an expression, CellX and
// CellY (the cell's screen position) read only.
std::span<const MethodRow> GridCellMethods();
std::span<const ReadRow> GridCellReads();

} // namespace yorv::forms
