// The pop-ups that show the rows of a query to choose from: the look-up of a LUT field and of
// db_showlut (key and text columns, a search line that re-runs the query as it is typed), and the
// read-only grid of a GRID field and of db_showgrid (every column, the title on top, a search line
// when the SQL holds '?'). popups.h opens them and hands them their input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/index_search.h"
#include "forms/message_box.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

enum class PopupAnswer : uint8_t;

constexpr int kPickerRowsMax = 255;          // rows read when the caller gives 0
constexpr size_t kSearchMax = 55;            // bytes of the search text
constexpr const char* kNoData = "No Data";
constexpr const char* kErrLookupColumns = "Atleast two cols required.";

enum class PickerMode : uint8_t {
  kLookup, // column 0 the key, column 1 the text shown
  kGrid,   // every column shown
};

struct RowPickState {
  PickerMode mode = PickerMode::kLookup;
  std::string title;
  std::string sql;               // the first '?' stands for the search text
  bool indexed = false;          // rows from the index search over `index` (the sql is unused):
  db::IndexQuery index;          // column 0 holds row ids, the chosen row is fetched by its id
  int workspace = 9;             // record set the query runs on
  int maxRows = kPickerRowsMax;  // rows read, 1..
  bool searchable = false;       // a search line is shown and typing re-runs the query
  std::string search;            // at most kSearchMax bytes
  std::vector<std::string> names;   // grid: column names
  std::vector<int32_t> widths;      // grid: column widths in pixels (from the caller, else measured)
  std::vector<std::vector<std::string>> rows;
  int current = 0;               // the highlighted row
  int top = 0;                   // first row in view
  int headerFont = 0, rowFont = 0; // font slots, 0: the box's
  bool failed = false;           // the query failed or had too few columns: the pop-up closes
};

// Runs the query with the search text and keeps its rows; a failure is shown in the error box.
void FillPicker(AppContext& c, RowPickState& p);
// The chosen row's key and text: columns 0 and 1 of the current row, or for an index search the
// row fetched by its row id. False when there is none (no rows, the fetch found nothing).
bool PickedRow(AppContext& c, const RowPickState& p, std::string& key, std::string& text);
// The grid's column widths from a comma-separated list ("" or missing numbers: measured).
void SetPickerWidths(AppContext& c, RowPickState& p, std::string_view widths);

// Look-up: as the caller places it (w or h 0: the screen's); grid: the whole screen.
BoxRect PickerBox(AppContext& c, const RowPickState& p, int x, int y, int w, int h);

PopupAnswer PickerKey(AppContext& c, RowPickState& p, int code);
PopupAnswer PickerTap(AppContext& c, RowPickState& p, const BoxRect& box, int x, int y);
void PaintPicker(AppContext& c, const gfx::Surface& s, RowPickState& p, const BoxRect& box);

} // namespace yorv::forms
