// Attribute syntax and the markup-only actions.
#include "forms/markup_attrs.h"

#include <cstdint>

#include "forms/attr_values.h"
#include "forms/grid.h"
#include "forms/item_list.h"
#include "forms/name_index.h"
#include "forms/object_create.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/text_flow.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr unsigned char kAttrStartMin = 65; // lowest byte that starts a name
constexpr unsigned char kBlankMax = 32;     // blanks and control bytes separate attributes

using Action = void (*)(AppContext& c, FormObject& o, std::string_view value);

// One bit per Kind in a 64-bit mask, so every Kind used in kActions must be below 64.
constexpr uint64_t bit(Kind k) { return uint64_t{1} << k; }

// Geometry from markup is kept within the page limit, so that the flow's sums cannot overflow.
void clampGeometry(FormObject& o) {
  o.X = ClampCoord(o.X), o.Y = ClampCoord(o.Y), o.W = ClampCoord(o.W), o.H = ClampCoord(o.H);
}

void actX(AppContext& c, FormObject& o, std::string_view) {
  clampGeometry(o);
  // Following objects continue the flow from this object's X.
  c.page.x = o.X;
}
void actY(AppContext& c, FormObject& o, std::string_view) {
  clampGeometry(o);
  // Following objects continue the flow from this object's Y.
  c.page.y = o.Y;
}
void actSize(AppContext&, FormObject& o, std::string_view) { clampGeometry(o); }
void actTag(AppContext&, FormObject& o, std::string_view v) { o.Tag = DecodePercent(v); }
void actMaxLength(AppContext&, FormObject& o, std::string_view v) { SetMaxLength(o, ReadInt(v)); }
// Actions run after SetPropertyMarkup has stored the value, so this reads back the stored property
// rather than the raw attribute text.
void actMaxLines(AppContext&, FormObject& o, std::string_view) { SetMaxLines(o, *IntProperty(o, "MaxLines")); }
void actCalcFormat(AppContext&, FormObject& o, std::string_view) {
  std::string& f = *TextProperty(o, "Format");
  f = NormaliseCalcFormat(f);
}
void actItems(AppContext&, FormObject& o, std::string_view v) { ParseItems(o, DecodePercent(v)); }
// Rebuilds the columns from the ColNames property already stored.
void actColNames(AppContext&, FormObject& o, std::string_view) { SetColumns(o, *TextProperty(o, "ColNames")); }
void actColWidths(AppContext&, FormObject& o, std::string_view v) { SetColumnWidths(o, DecodePercent(v)); }
void actMaxRows(AppContext&, FormObject& o, std::string_view v) { SetMaxRows(o, ReadInt(v)); }
// Only marks the image transparent; the attribute's value is not read here.
void actTransCol(AppContext&, FormObject& o, std::string_view) { std::get<ImageState>(o.state).transparent = true; }
void actCoords(AppContext&, FormObject& o, std::string_view) {
  // Parses the stored Coords text into the polygon's state.
  ParseCoords(*TextProperty(o, "Coords"), std::get<PolyState>(o.state));
}

struct ActionRow {
  std::string_view name;
  uint64_t kinds; // bit per Kind; 0 = every kind
  Action act;
};

// External controls (YDO ProgId) are set up by their completion.
constexpr ActionRow kActions[] = {
    {"X", 0, actX},
    {"Y", 0, actY},
    {"W", 0, actSize},
    {"H", 0, actSize},
    {"Tag", 0, actTag},
    {"MaxLength", bit(kKindText) | bit(kKindPassword) | bit(kKindMultiline) | bit(kKindCombo) | bit(kKindLabel),
     actMaxLength},
    {"MaxLines", bit(kKindMultiline), actMaxLines},
    {"Format", bit(kKindCalc), actCalcFormat},
    {"Items", bit(kKindList) | bit(kKindFullList) | bit(kKindCombo), actItems},
    {"ColNames", bit(kKindEgrid), actColNames},
    {"ColWidths", bit(kKindEgrid), actColWidths},
    {"MaxRows", bit(kKindEgrid), actMaxRows},
    {"TransCol", bit(kKindImage), actTransCol},
    {"Coords", bit(kKindPoly), actCoords},
};

// The first row with a matching name and kind wins; a name with no row, or a row for other kinds,
// does nothing.
void markupAction(AppContext& c, FormObject& o, std::string_view name, std::string_view value) {
  for (const ActionRow& a : kActions)
    if (SameName(a.name, name) &&
        (a.kinds == 0 || (a.kinds & bit(o.kind)))) {
      a.act(c, o, value);
      return;
    }
}

} // namespace

bool ApplyAttributes(AppContext& c, FormObject& o, std::string_view body) {
  // Starts at 1 because an attribute must follow a blank byte, so the tag's name at body[0] never
  // starts one.
  for (size_t i = 1; i < body.size(); ++i) {
    // Bytes inside a name or after a non-blank are skipped, and a digit or symbol never starts an
    // attribute.
    if ((unsigned char)body[i] < kAttrStartMin || (unsigned char)body[i - 1] > kBlankMax) continue;
    size_t eq = body.find('=', i);
    if (eq == std::string_view::npos) return false;
    // With body TEXT X="5": the name starts at 5, eq is 6, open is 7, close is 9, so the name is
    // "X" and the value is "5".
    size_t open = eq + 1;
    if (open >= body.size() || (body[open] != '"' && body[open] != '\'')) return false;
    size_t close = body.find(body[open], open + 1);
    if (close == std::string_view::npos) return false;
    std::string_view name = body.substr(i, eq - i), value = body.substr(open + 1, close - open - 1);
    // Markup actions run only for names the property setter knows.
    if (SetPropertyMarkup(o, name, value) != kPropNotFound) markupAction(c, o, name, value);
    // The scan resumes after the closing quote, so blanks and letters inside a value never start
    // an attribute.
    i = close;
  }
  return true;
}

} // namespace yorv::forms
