// EGRID columns, rows and cells.
#include "forms/grid.h"

#include <algorithm>

#include "forms/attr_values.h"
#include "forms/control_query.h"
#include "forms/name_index.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/text_flow.h"
#include "gfx/fonts.h"
#include "host/context.h"
#include "script/value.h"

namespace yorv::forms {

namespace {

// Used by RowHeightOf when neither the row's own height nor the RowHeight property is positive:
// the row is the font's line height plus 3.
constexpr int32_t kRowMargin = 3;    // a row is the font's line height + this
// Used by HeaderHeightOf when HdrHeight is not positive: the header font's line height plus 5.
constexpr int32_t kHeaderMargin = 5; // and the header

int32_t& prop(FormObject& o, std::string_view name) { return *IntProperty(o, name); }

// The [begin, end) of cell col in a row text; false when the row has fewer cells.
bool cellSpan(std::string_view row, char delim, int32_t col, size_t& begin, size_t& end) {
  // Walks past col delimiters to find the cell. Example: row "a,b,c", delimiter ',', col 1: the
  // first ',' is at 1, so begin is 2; the next ',' is at 3, so the span is [2, 3), "b". Col 3
  // finds no third ',' and returns false. The last cell runs to the end of the text.
  begin = 0;
  for (int32_t k = 0; k < col; ++k) {
    size_t d = row.find(delim, begin);
    if (d == std::string_view::npos) return false;
    begin = d + 1;
  }
  end = row.find(delim, begin);
  if (end == std::string_view::npos) end = row.size();
  return true;
}

// Runs after every change to the row list. It copies the row count into RowCount and clamps SelRow
// to 0..count-1, which becomes -1 on an empty grid because clamp(sel, -1, -1) gives -1. CurRow and
// the first row in view are clamped to 0..count-1, and stay at 0 when the grid is empty.
void rowsChanged(FormObject& o) {
  GridState& g = Grid(o);
  const int32_t count = (int32_t)g.rows.size();
  prop(o, "RowCount") = count;
  int32_t& sel = prop(o, "SelRow");
  sel = std::clamp(sel, count ? 0 : -1, count - 1);
  g.curRow = std::clamp(g.curRow, 0, std::max(0, count - 1));
  g.scrollY = std::clamp(g.scrollY, 0, std::max(0, count - 1));
}

// Text cut to the loader's limit, a UTF-8 character kept whole.
void appendCut(std::string& out, std::string_view piece) {
  // Once out has reached kGridTextMax nothing more is added. Otherwise the piece is cut to the
  // bytes left, so a whole row or header never passes the limit.
  if (out.size() >= kGridTextMax) return;
  out += CutText(piece, kGridTextMax - out.size());
}

} // namespace

GridState& Grid(FormObject& o) { return std::get<GridState>(o.state); }
const GridState& Grid(const FormObject& o) { return std::get<GridState>(o.state); }

char ColumnDelimiter(const FormObject& o) {
  const std::string* d = TextProperty(o, "ColDelim");
  // Only the first byte of ColDelim is used. When the property is missing or empty,
  // kDefaultColDelim is used.
  return d && !d->empty() ? (*d)[0] : kDefaultColDelim;
}

// Names may carry a widths list after '!'. Example: "Id,Name!40,120" gives columns Id and Name,
// first at the default width of (name length + 2) * kScrollBarWidth, then at 40 and 120. Columns
// stop at kGridColumnsMax. SelCol is clamped to the new columns, or to 0 when there are none.
void SetColumns(FormObject& o, std::string_view names) {
  GridState& g = Grid(o);
  const char delim = ColumnDelimiter(o);
  std::string_view widths;
  if (size_t bang = names.find('!'); bang != std::string_view::npos) {
    widths = names.substr(bang + 1);
    names = names.substr(0, bang);
  }
  g.columns.clear();
  while (!names.empty() && g.columns.size() < kGridColumnsMax) {
    size_t d = names.find(delim);
    std::string_view name = names.substr(0, d);
    g.columns.push_back(GridColumn{std::string(name), ((int32_t)name.size() + 2) * kScrollBarWidth});
    if (d == std::string_view::npos) break;
    names.remove_prefix(d + 1);
    // A trailing delimiter adds an empty last column. Example: "a,b," gives the columns a, b and
    // "", and the empty one is 2 * kScrollBarWidth wide.
    if (names.empty() && g.columns.size() < kGridColumnsMax) g.columns.push_back(GridColumn{"", 2 * kScrollBarWidth});
  }
  if (!widths.empty()) SetColumnWidths(o, widths);
  prop(o, "SelCol") = std::clamp(prop(o, "SelCol"), 0, std::max(0, (int32_t)g.columns.size() - 1));
}

// Widths are always split on ',', whatever ColDelim is. Columns past the last given width keep
// their width, and extra widths are ignored. A negative width becomes 0.
void SetColumnWidths(FormObject& o, std::string_view widths) {
  GridState& g = Grid(o);
  for (GridColumn& col : g.columns) {
    if (widths.empty()) break;
    size_t comma = widths.find(',');
    col.width = std::max(0, ClampCoord(ReadInt(widths.substr(0, comma))));
    widths = comma == std::string_view::npos ? std::string_view() : widths.substr(comma + 1);
  }
}

// The capacity stays within 1..kGridRowsLimit-1. Rows past a smaller capacity are dropped, and
// then the selection and scroll are clamped again.
void SetMaxRows(FormObject& o, int32_t n) {
  GridState& g = Grid(o);
  g.maxRows = std::clamp(n, 1, kGridRowsLimit - 1);
  if (g.rows.size() > (size_t)g.maxRows) g.rows.resize((size_t)g.maxRows);
  rowsChanged(o);
}

// Clears the rows and scroll, then runs the SQL property's query. When the query has columns,
// their names, joined by the delimiter, replace the header. Rows are then read up to MaxRows, each
// row's cells joined by the delimiter. Returns whether the query could be opened, even when it
// gave no rows.
bool LoadGrid(AppContext& c, FormObject& o) {
  GridState& g = Grid(o);
  g.rows.clear();
  g.scrollY = 0;
  const WorkspaceSql q = SplitWorkspace(*TextProperty(o, "SQL"));
  ControlQuery rows(c, q.workspace, q.sql);
  bool more = rows && rows.Next();
  const char delim = ColumnDelimiter(o);
  if (rows && rows.Columns() > 0) {
    std::string names;
    for (int k = 0; k < rows.Columns(); ++k) {
      if (k) appendCut(names, std::string_view(&delim, 1));
      appendCut(names, rows.Name(k));
    }
    // A name holding '!' would start a widths list: the header keeps its names whole.
    std::replace(names.begin(), names.end(), '!', ' ');
    SetColumns(o, names);
  }
  // more already holds the first row, so StartRow 2 steps twice and loading begins at the third
  // row.
  for (int32_t skip = prop(o, "StartRow"); more && skip > 0; --skip) more = rows.Next();
  for (; more && g.rows.size() < (size_t)g.maxRows; more = rows.Next()) {
    std::string text;
    for (int k = 0; k < rows.Columns(); ++k) {
      if (k) appendCut(text, std::string_view(&delim, 1));
      appendCut(text, rows.Cell(k));
    }
    g.rows.push_back(GridRow{std::move(text), 0, {}, {}});
  }
  rowsChanged(o);
  return (bool)rows;
}

// A position inside the grid whose row text has fewer cells gives an empty string and still
// returns true.
bool ReadCell(const FormObject& o, int32_t row, int32_t col, std::string& out) {
  const GridState& g = Grid(o);
  if (!InGrid(o, row, col)) return false;
  size_t begin = 0, end = 0;
  const std::string& text = g.rows[(size_t)row].text;
  out = cellSpan(text, ColumnDelimiter(o), col, begin, end) ? text.substr(begin, end - begin) : std::string();
  return true;
}

// First pads the row with delimiters so it has at least as many cells as columns, and at least col
// + 1. Example: row "a", 3 columns, col 2: 1 cell against 3 wanted gives "a,,", then the empty
// span at 3 is replaced.
bool WriteCell(FormObject& o, int32_t row, int32_t col, std::string_view text) {
  GridState& g = Grid(o);
  if (!InGrid(o, row, col)) return false;
  const char delim = ColumnDelimiter(o);
  std::string& r = g.rows[(size_t)row].text;
  const int32_t cells = (int32_t)std::count(r.begin(), r.end(), delim) + 1;
  const int32_t want = std::max<int32_t>((int32_t)g.columns.size(), col + 1);
  if (cells < want) r.append((size_t)(want - cells), delim);
  size_t begin = 0, end = 0;
  cellSpan(r, delim, col, begin, end);
  r.replace(begin, end - begin, text);
  return true;
}

// Fails at MaxRows. The new row has no height of its own and no cell formats.
bool AddRow(FormObject& o, std::string_view text) {
  GridState& g = Grid(o);
  if (g.rows.size() >= (size_t)g.maxRows) return false;
  g.rows.push_back(GridRow{std::string(text), 0, {}, {}});
  rowsChanged(o);
  return true;
}

// before may equal the row count, which appends. A selection at or after before moves down one, so
// the same row stays selected. Example: SelRow 2, insert before 1, SelRow becomes 3.
bool InsertRow(FormObject& o, int32_t before, std::string_view text) {
  GridState& g = Grid(o);
  if (before < 0 || (size_t)before > g.rows.size() || g.rows.size() >= (size_t)g.maxRows) return false;
  g.rows.insert(g.rows.begin() + before, GridRow{std::string(text), 0, {}, {}});
  int32_t& sel = prop(o, "SelRow");
  if (sel >= before) ++sel;
  rowsChanged(o);
  return true;
}

// A selection after the deleted row moves up one. The deleted row's own index stays selected, now
// on the row that followed, or is clamped by rowsChanged when it was the last.
bool DeleteRow(FormObject& o, int32_t row) {
  GridState& g = Grid(o);
  if (row < 0 || (size_t)row >= g.rows.size()) return false;
  g.rows.erase(g.rows.begin() + row);
  int32_t& sel = prop(o, "SelRow");
  if (sel > row) --sel;
  rowsChanged(o);
  return true;
}

void DeleteAll(FormObject& o) {
  Grid(o).rows.clear();
  rowsChanged(o);
}

// Outside the grid, nothing changes.
bool SelectCell(FormObject& o, int32_t row, int32_t col) {
  if (!InGrid(o, row, col)) return false;
  prop(o, "SelRow") = row;
  prop(o, "SelCol") = col;
  return true;
}

// The row's own height wins. Next comes RowHeight, capped at kPageLimit. Otherwise the font's line
// height plus kRowMargin is used. A row outside the list falls to these defaults.
int32_t RowHeightOf(const AppContext& c, const FormObject& o, int32_t row) {
  const GridState& g = Grid(o);
  if (row >= 0 && (size_t)row < g.rows.size() && g.rows[(size_t)row].height > 0) return g.rows[(size_t)row].height;
  const int32_t* all = IntProperty(o, "RowHeight");
  if (all && *all > 0) return std::min(*all, kPageLimit);
  return gfx::LineHeight(c, o.Font) + kRowMargin;
}

int32_t GridScrollX(const FormObject& o) { return std::clamp(*IntProperty(o, "ScrollX"), 0, kPageLimit); }

// A grid without columns still has column 0.
bool InGrid(const FormObject& o, int32_t row, int32_t col) {
  const GridState& g = Grid(o);
  return row >= 0 && (size_t)row < g.rows.size() && col >= 0 && (size_t)col < std::max<size_t>(g.columns.size(), 1);
}

// Coordinates are relative to the control's corner. x adds the widths of the earlier columns, less
// ScrollX. y starts below the header and counts heights from the first row in view. Rows above it
// give a negative y. Example: first row in view 5, row 3: the heights of rows 3 and 4 are taken
// off.
bool CellBoxOf(const AppContext& c, const FormObject& o, int32_t row, int32_t col, CellBox& box) {
  if (!InGrid(o, row, col)) return false;
  const GridState& g = Grid(o);
  box.x = kGridInset - GridScrollX(o);
  for (int32_t k = 0; k < col; ++k) box.x += g.columns[(size_t)k].width;
  box.w = g.columns.empty() ? std::max(0, o.W - 2 * kGridInset) : g.columns[(size_t)col].width;
  box.y = kGridInset + HeaderHeightOf(c, o);
  const int32_t first = std::clamp(g.scrollY, 0, (int32_t)g.rows.size());
  for (int32_t r = first; r < row; ++r) box.y += RowHeightOf(c, o, r);
  for (int32_t r = row; r < first; ++r) box.y -= RowHeightOf(c, o, r);
  box.h = RowHeightOf(c, o, row);
  return true;
}

int32_t HeaderHeightOf(const AppContext& c, const FormObject& o) {
  const int32_t* h = IntProperty(o, "HdrHeight");
  if (h && *h > 0) return std::min(*h, kPageLimit);
  const int32_t* font = IntProperty(o, "HdrFont");
  return gfx::LineHeight(c, font && *font > 0 ? *font : o.Font) + kHeaderMargin;
}

// Runs after property r was assigned and returns Due bits. Among text properties, only SQL and
// ColNames are accepted. On an empty grid, any SelRow or SelCol is kept. Otherwise a cell outside
// the grid restores the old value and fails.
int GridFollowUp(FormObject& o, const PropRow& r, const Assigned& a, FormError& err) {
  const int due = (r.flags & kPropRepaint) ? kDueRepaint : kDueNone;
  const int32_t n = script::TruncToInt(a.number);
  GridState& g = Grid(o);
  auto named = [&](std::string_view name) { return SameName(r.name, name); };
  if (a.isText) {
    if (named("SQL")) return due | kDueReload;
    if (named("ColNames")) return SetColumns(o, *TextProperty(o, "ColNames")), due | kDueRepaint;
    err = {kErrIllegalFieldType, {}};
    return kPropFailed;
  }
  if (named("SelRow") || named("SelCol")) {
    if (!SelectCell(o, prop(o, "SelRow"), prop(o, "SelCol")) && !g.rows.empty()) {
      *IntProperty(o, r.name) = a.before;
      err = {kErrOutOfRange, {}};
      return kPropFailed;
    }
    return due | kDueRepaint;
  }
  if (named("CurRow")) {
    // When there are no rows, only 0 is accepted.
    if (n < 0 || (size_t)n >= std::max<size_t>(g.rows.size(), 1)) return err = {kErrOutOfRange, {}}, kPropFailed;
    g.curRow = n;
    return kDueRepaint;
  }
  if (named("MaxRows")) return SetMaxRows(o, n), kDueRepaint;
  if (named("ScrollY")) {
    g.scrollY = std::clamp(n, 0, std::max(0, (int32_t)g.rows.size() - 1));
    return kDueRepaint;
  }
  if (named("HdrHeight")) {
    // H grows or shrinks by the header's change so the rows keep their area. Example: H 200,
    // HdrHeight 20 to 30, H becomes 210.
    o.H = ClampCoord((int64_t)o.H + prop(o, "HdrHeight") - a.before);
    return due | kDueRepaint;
  }
  if (named("StartRow")) return due | kDueReload;
  if (r.flags & kPropSpecial) return kDueControl; // the indexed forms: cell attributes, widths
  return due;
}

} // namespace yorv::forms
