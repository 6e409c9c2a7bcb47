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

constexpr script::BuiltinBinding kBindings[] = {
    {"getmenuid", getMenuId}, {"hidemenu", hideMenu}, {"loadmenu", loadMenu},
    {"showcalc", showCalc},   {"showdate", showDate}, {"showmenu", showMenu},
};

} // namespace

Bindings PopupBuiltins() { return kBindings; }

} // namespace yorv::builtins
