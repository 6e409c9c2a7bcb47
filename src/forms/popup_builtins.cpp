// The pop-up built-ins bound to their keyword rows: showdate, showcalc and the pop-up menu.
//   showdate d [, x, y, kind, min, max]   the calendar on d at (x, y) (-1: centred); kind bit 0
//                              four year digits, bit 1 month first (3: mm/dd/yyyy); the chosen
//                              date yyyymmdd (also dateval), 0 when cancelled
//   showcalc n, format$ [, x, y]   the calculator from n; 1 when a result was chosen, which
//                              calcval then gives as format$ ("%10.2f" form, "" none) rounds it
//   loadmenu file$ [, rows, font, title$, width]   popup_menu.h; the number of entries, 0 on failure
//   showmenu [item, x, y, keep]   opens the menu (item -1: closes it); 1 when it shows
//   hidemenu                   closes it
//   getmenuid                  the id of the item highlighted or chosen last (the current menu command)
//   db_showlut sql$ [, search$, x, y, w, h, -, maxrows, -, workspace]   the look-up over sql$ (key
//                              and text columns; '?' takes the search text); 1 when a row was chosen
//   db_showgrid sql$, title$ [, widths$, maxrows, -, workspace, hdrfont, rowfont]   the read-only
//                              grid over sql$; the chosen row + 1, 0 when closed
//   lutselected$, lutselname$  the key and the text of the row chosen last (grid: columns 0 and 1)
//   setlutstr s$, getlutstr$   the search text db_showlut starts from when it is given none
#include <algorithm>

#include "builtins/families.h"
#include "builtins/numfmt.h"
#include "forms/attr_values.h"
#include "forms/popup_menu.h"
#include "forms/popups.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t showDate(AppContext& c, ParamBlock& p) {
  return forms::PickDate(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5));
}

int32_t showCalc(AppContext& c, ParamBlock& p) {
  double result = 0;
  if (!forms::PickNumber(c, p.Real(0), p.Int(2), p.Int(3), result)) return 0;
  if (!p.Str(1).empty()) {
    const std::string format = forms::NormaliseCalcFormat(p.Str(1));
    result = forms::ReadNumber(FormatReal(c, format.c_str(), result));
  }
  c.interp.calcValue = result;
  return 1;
}

int32_t loadMenu(AppContext& c, ParamBlock& p) {
  return forms::LoadMenu(c, p.Str(0), p.Int(1), p.Int(2), p.Given(3) ? p.Str(3) : "", p.Int(4));
}

int32_t showMenu(AppContext& c, ParamBlock& p) { return forms::ShowMenu(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3) != 0); }

int32_t hideMenu(AppContext& c, ParamBlock&) {
  forms::HideMenu(c);
  return 1;
}

int32_t getMenuId(AppContext& c, ParamBlock&) { return c.run.menuCommand; }

int32_t showLookup(AppContext& c, ParamBlock& p) {
  forms::LookupRequest r;
  r.sql = p.Str(0);
  r.search = p.Given(1) ? p.Str(1) : std::string_view(c.popup.lutSearch);
  r.x = p.Int(2), r.y = p.Int(3), r.w = p.Int(4), r.h = p.Int(5);
  r.maxRows = p.Int(7);
  r.workspace = p.Int(9);
  return std::max(0, forms::ShowLookup(c, r));
}

int32_t showGrid(AppContext& c, ParamBlock& p) {
  forms::GridRequest r;
  r.sql = p.Str(0);
  r.title = p.Str(1);
  r.widths = p.Given(2) ? p.Str(2) : std::string_view();
  r.maxRows = p.Int(3);
  r.workspace = p.Int(5);
  r.headerFont = p.Int(6), r.rowFont = p.Int(7);
  return std::max(0, forms::ShowGrid(c, r));
}

int32_t lutSelected(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.popup.lutKey); }
int32_t lutSelName(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.popup.lutText); }
int32_t getLutStr(AppContext& c, ParamBlock& p) { return script::SetResult(c, p, c.popup.lutSearch); }
int32_t setLutStr(AppContext& c, ParamBlock& p) {
  c.popup.lutSearch = std::string(forms::CutText(p.Str(0), forms::kSearchMax));
  return 1;
}

constexpr script::BuiltinBinding kBindings[] = {
    {"db_showgrid", showGrid},     {"db_showlut", showLookup}, {"getlutstr$", getLutStr},
    {"getmenuid", getMenuId},      {"hidemenu", hideMenu},     {"loadmenu", loadMenu},
    {"lutselected$", lutSelected}, {"lutselname$", lutSelName}, {"setlutstr", setLutStr},
    {"showcalc", showCalc},        {"showdate", showDate},     {"showmenu", showMenu},
};

} // namespace

Bindings PopupBuiltins() { return kBindings; }

} // namespace yorv::builtins
