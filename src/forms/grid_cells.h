// The per-cell attributes of an EGRID (CellStyle, CellFont, CellFG, CellBG, CellBrdr, CellEd,
// CellValign, CellWrap, CellGrad, CellGDir, CellRadius, CellCorner, CellImage): kept on the
// cell's row so they move with it, read back by scripts and used by the painter and by editing;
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

// Sets one attribute of cell (row, col); false outside the rows and columns.
bool SetCellAttr(FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t v);
// The attribute as the cell is drawn with it: what a script set, else the grid's own (CellStyle:
// Style, CellFont: Font, CellEd: ed, CellValign: VAlign, CellWrap: Wrap; the colours unset,
// the others 0). False outside the rows and columns.
bool CellAttrOf(const FormObject& o, int32_t row, int32_t col, CellAttr a, int32_t& out);
// The cell's own record, null when no attribute of it was set (also outside the grid).
const CellFormat* CellFormatOf(const FormObject& o, int32_t row, int32_t col);
// A key typed into cell (row, col) edits it: CellEd when set, else the grid's ed.
bool CellEditable(const FormObject& o, int32_t row, int32_t col);

// The script rows: each attribute written as a statement and read in an expression, CellX and
// CellY (the cell's screen position) read only.
std::span<const MethodRow> GridCellMethods();
std::span<const ReadRow> GridCellReads();

} // namespace yorv::forms
