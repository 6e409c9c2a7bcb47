// The input built-ins of event dispatch bound to their keyword rows: keyhandled, mousehandled,
// setfocus, settimer, getkey, getmousex, getmousey, getscrlval, showscroll and setscrlwidth.
//   getkey [what]         the code of the last key handed to the page (0 none); what 1: its flag
//   getmousex/y [where]   the last pen position in client pixels; where 1: in page coordinates
//   getscrlval x, y, mx, my  the scroll position and the largest one (Int variables)
//   showscroll on         whether the page's scroll bars may show; returns the previous setting
//   setscrlwidth w        the page's width for sideways scrolling, 0 its laid-out extent; returns
//                         the previous setting
#include <algorithm>
#include <string>

#include "builtins/families.h"
#include "forms/focus_change.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/page_timer.h"
#include "forms/scroll_bars.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/variables.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t keyHandled(AppContext& c, ParamBlock& p) {
  c.events.keyHandled = p.Int(0);
  c.events.replacementKey = p.Int(1);
  return 1;
}

int32_t mouseHandled(AppContext& c, ParamBlock& p) {
  c.events.mouseHandled = p.Int(0) != 0;
  return 1;
}

// "name" or "name[index]"; index 0 without brackets. False when the brackets do not close.
bool splitName(std::string_view text, std::string_view& name, int& index) {
  index = 0;
  size_t open = text.find('[');
  name = text.substr(0, open);
  if (open == std::string_view::npos) return true;
  size_t close = text.find(']', open);
  if (close == std::string_view::npos) return false;
  std::string digits(text.substr(open + 1, close - open - 1));
  index = std::atoi(digits.c_str());
  return true;
}

int32_t setFocus(AppContext& c, ParamBlock& p) {
  std::string_view name;
  int index = 0;
  forms::FormObject* o = nullptr;
  if (splitName(p.Str(0), name, index)) o = forms::FindObject(c.page.names, c.page.objects, name, index);
  int n = -1;
  for (size_t i = 0; o && i < c.page.objects.size(); ++i)
    if (c.page.objects[i].get() == o) n = (int)i;
  if (n < 0) {
    script::RaiseErrorDetail(c.interp, "Variable Not Found", p.Str(0), script::kErrVariableNotFound);
    return 0;
  }
  forms::ChangeFocus(c, n);
  c.page.repaint = true;
  return 1;
}

int32_t setTimer(AppContext& c, ParamBlock& p) { return forms::SetPageTimer(c, p.Int(0), p.Given(1) ? p.Str(1) : ""); }

int32_t getKey(AppContext& c, ParamBlock& p) { return p.Int(0) == 1 ? c.events.keyFlag : c.events.key; }
int32_t getMouseX(AppContext& c, ParamBlock& p) { return c.events.mouseX + (p.Int(0) ? c.draw.scrollX : 0); }
int32_t getMouseY(AppContext& c, ParamBlock& p) { return c.events.mouseY + (p.Int(0) ? c.draw.scrollY : 0); }

int32_t getScrlVal(AppContext& c, ParamBlock& p) {
  int w = 0, h = 0;
  forms::ClientSize(c, w, h);
  const int32_t values[4] = {c.draw.scrollX, c.draw.scrollY, std::max(0, forms::PageWidth(c) - w),
                             std::max(0, c.page.extentH - h)};
  for (int k = 0; k < 4; ++k)
    if (script::Value* v = p.arg[(size_t)k].value) script::PutInt(*v, values[k]);
  return 1;
}

int32_t showScroll(AppContext& c, ParamBlock& p) {
  int previous = c.events.scrollBars ? 1 : 0;
  c.events.scrollBars = p.Int(0) != 0;
  c.page.repaint = true;
  return previous;
}

// The page's width for sideways scrolling (0: its laid-out extent); returns the previous setting.
int32_t setScrlWidth(AppContext& c, ParamBlock& p) {
  const int32_t previous = c.events.scrollWidth;
  c.events.scrollWidth = std::clamp(p.Int(0), 0, forms::kPageLimit);
  int w = 0, h = 0;
  forms::ClientSize(c, w, h);
  c.draw.scrollX = std::clamp(c.draw.scrollX, 0, std::max(0, forms::PageWidth(c) - w));
  c.page.repaint = true;
  return previous;
}

constexpr script::BuiltinBinding kBindings[] = {
    {"getkey", getKey},         {"getmousex", getMouseX},       {"getmousey", getMouseY},
    {"getscrlval", getScrlVal}, {"keyhandled", keyHandled},     {"mousehandled", mouseHandled},
    {"setfocus", setFocus},     {"setscrlwidth", setScrlWidth}, {"settimer", setTimer},
    {"showscroll", showScroll},
};

} // namespace

Bindings EventBuiltins() { return kBindings; }

} // namespace yorv::builtins
