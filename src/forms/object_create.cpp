// Object creation and completion.
#include "forms/object_create.h"

#include <algorithm>
#include <cassert>

#include "forms/attr_values.h"
#include "forms/grid.h"
#include "forms/image_control.h"
#include "forms/item_list.h"
#include "forms/lookup.h"
#include "forms/page.h"
#include "forms/prop_tables.h"
#include "forms/properties.h"
#include "forms/scroll_view.h"
#include "forms/style_table.h"
#include "gfx/fonts.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// Types that share a state (text and label, list and combo, slider and spin) share their per-type
// code; any other type holds std::monostate.
TypeState stateFor(ObjType type) {
  switch (type) {
  case kTypeText:
  case kTypeLabel: return TextFieldState{};
  case kTypeList:
  case kTypeCombo: return ListState{};
  case kTypeSlider:
  case kTypeSpin: return RangeState{};
  case kTypePoly: return PolyState{};
  case kTypeYbasic: return ScriptState{};
  case kTypeImage: return ImageState{};
  case kTypeEgrid: return GridState{};
  case kTypeTree: return TreeState{};
  case kTypeFrame: return FrameState{};
  case kTypeScrollView: return ScrollViewState{};
  default: return std::monostate{};
  }
}

// When CopyClassStyles finds no style for the class, the object keeps the colours and font
// CreateObject gave it.
void applyClassStyle(AppContext& c, FormObject& o, std::string_view className) {
  if (o.kind == kKindTitle || o.kind == kKindYbasic) return; // they take no entries: colours stay unset
  ClassStyle s;
  if (!CopyClassStyles(c, className, s)) return;
  o.FG = s.FG, o.BG = s.BG, o.Brdr = s.Brdr, o.SelBG = s.SelBG, o.SelBrdr = s.SelBrdr, o.SelFG = s.SelFG;
  o.Font = s.Font, o.Style = s.Style, o.Radius = s.Radius, o.Corner = s.Corner;
  o.Grad = s.Grad, o.GradDir = s.GradDir, o.SelGrad = s.SelGrad, o.SelGradDir = s.SelGradDir;
  // Only an HR with a Thickness property takes the class's thickness.
  if (int32_t* t = IntProperty(o, "Thickness"); t && o.kind == kKindHr) *t = s.thickness;
}

// A TITLE hands its set colours to the title bar's style entries.
void passToTitleBar(AppContext& c, const FormObject& o) {
  if (o.BG != kNoColour) SetStyleValue(c, kStyleTitleBackground, o.BG);
  if (o.FG != kNoColour) SetStyleValue(c, kStyleTitleForeground, o.FG);
  // The direction is passed only with a set gradient colour, so a direction alone leaves the title
  // bar's entries as they were.
  if (o.Grad != kNoColour) {
    SetStyleValue(c, kStyleTitleGradient, o.Grad);
    SetStyleValue(c, kStyleTitleGradientDir, o.GradDir);
  }
}

} // namespace

void SetMaxLines(FormObject& o, int32_t limit) {
  // For example, 0 becomes 1 and 100000 becomes 65535; only an object with TextFieldState gets the
  // line table of limit + kLineTableSpare zeros.
  limit = std::clamp(limit, 1, kMaxLinesLimit);
  if (int32_t* m = IntProperty(o, "MaxLines")) *m = limit;
  if (auto* t = std::get_if<TextFieldState>(&o.state)) t->lineStarts.assign((size_t)limit + kLineTableSpare, 0);
}

FormObject& CreateObject(AppContext& c, ObjType type, Kind kind, int32_t subtype, std::string_view className) {
  PageState& pg = c.page;
  // The object lives on the heap, so the reference returned below stays good after the pointer
  // moves into pg.objects.
  auto owned = std::make_unique<FormObject>();
  FormObject& o = *owned;
  o.type = type, o.kind = kind, o.subtype = subtype;
  o.X = pg.x, o.Y = pg.y;
  o.H = gfx::LineHeight(c, c.fonts.selected);
  o.Font = c.fonts.selected;
  o.handlers.fill(kHandlerUnknown);
  o.ext = MakeExtProps(kind);
  if (kind == kKindCalc) *TextProperty(o, "Format") = kCalcDefaultFormat; // FORMAT replaces it
  if (kind == kKindSignature) o.MaxLength = kSignatureValueMax; // strokes take room; MaxLength may lower it
  // The state is set before the kind-specific steps, because SetMaxLines and the image step below
  // read it.
  o.state = stateFor(type);
  if (kind == kKindFormat) {
    // Everything unset: the format tag changes only what its attributes give. W 0 keeps the
    // default wrap width unless W is written.
    o.X = o.Y = o.Style = o.Font = -1;
    o.W = 0;
  } else {
    applyClassStyle(c, o, className);
  }
  if (kind == kKindMultiline) SetMaxLines(o, kDefaultMaxLines);
  if (kind == kKindScrollView) InitScrollView(c, o);
  if (kind == kKindEgrid) {
    *TextProperty(o, "ColDelim") = std::string(1, kDefaultColDelim);
    *IntProperty(o, "SelRow") = -1;
    // The header starts from its style entries; 0 keeps the grid's own font and height.
    *IntProperty(o, "HdrCol") = StyleValue(c, kStyleGridHeaderInk) & 0xFFFF;
    *IntProperty(o, "HdrBG") = StyleValue(c, kStyleGridHeaderBackground) & 0xFFFF;
    *IntProperty(o, "HdrFont") = StyleValue(c, kStyleGridHeaderFont);
    *IntProperty(o, "HdrStyle") = StyleValue(c, kStyleGridHeaderStyle);
    *IntProperty(o, "HdrHeight") = StyleValue(c, kStyleGridHeaderHeight);
    *IntProperty(o, "HdrGrad") = StyleValue(c, kStyleGridHeaderGradient) & 0xFFFF;
    *IntProperty(o, "HdrGradDir") = StyleValue(c, kStyleGridHeaderGradientDir);
    *IntProperty(o, "HdrRadius") = StyleValue(c, kStyleGridHeaderRadius);
    *IntProperty(o, "HdrCorner") = StyleValue(c, kStyleGridHeaderCorner);
  }
  // Only kinds whose tables have PopRowHeight take the style entry.
  if (int32_t* rowH = IntProperty(o, "PopRowHeight")) *rowH = StyleValue(c, kStylePopRowHeight);
  if (std::holds_alternative<ListState>(o.state)) *IntProperty(o, "SelIDX") = -1;
  if (kind == kKindImage) {
    // A style value of 0 means no transparent colour; otherwise its low 16 bits become TransCol.
    int trans = StyleValue(c, kStyleImageTransparent);
    if (trans != 0) {
      *IntProperty(o, "TransCol") = trans & 0xFFFF;
      std::get<ImageState>(o.state).transparent = true;
    }
  }
  // slot counts only the ext integer rows, so the third such row in the table reads entry
  // kStyleTreeFirst + 2; rows past kTreeStyleEntries keep their defaults.
  if (kind == kKindTree) { // its first own fields come from the style table, in table order
    const std::span<const PropRow> table = KindTable(kind);
    size_t slot = 0;
    for (const PropRow& r : table) {
      if (!(r.flags & kPropExt) || StoreOf(r) != ExtStore::kInts || slot >= (size_t)kTreeStyleEntries) continue;
      const int v = StyleValue(c, kStyleTreeFirst + (int)slot);
      // For a colour row, 0x12345 is stored as 0x2345, while -1 stays -1.
      o.ext.ints[slot++] = (r.flags & kPropColour) && v != -1 ? (int32_t)(uint16_t)v : v;
    }
  }
  pg.objects.push_back(std::move(owned));
  return o;
}

void CompleteObject(AppContext& c, FormObject& o) {
  PageState& pg = c.page;
  // The object must be the one CreateObject appended last, because its index number is taken from
  // its place at the end of pg.objects.
  assert(!pg.objects.empty() && pg.objects.back().get() == &o);
  switch (o.kind) {
  case kKindCheck:
  case kKindRadio:
    if (o.value.empty()) o.value.push_back('1'); // the default value (push_back: gcc 12 misreads an assign here)
    break;
  case kKindCalc: std::get<TextFieldState>(o.state).number = ReadNumber(o.value); break;
  case kKindDate:
    // This width replaces any W attribute: the width of the date pattern in the object's style and
    // font, plus kDateMargin.
    o.W = gfx::TextWidth(c, gfx::DecodeText(c, kDatePattern, false), o.Style, o.Font) + kDateMargin;
    break;
  case kKindSlider:
  case kKindSpin: {
    double& pos = std::get<RangeState>(o.state).position;
    double lo = *NumberProperty(o, "Min"), hi = *NumberProperty(o, "Max");
    // With Min 0 and Max 10, a position of 15 is reset to 0.
    if (pos < lo || pos > hi) pos = lo;
    break;
  }
  case kKindList:
  case kKindFullList:
  case kKindCombo:
    ItemsChanged(c, o);
    // SQL loading runs only after ItemsChanged has handled the items from the markup.
    if (!TextProperty(o, "SQL")->empty()) LoadItems(c, o);
    break;
  case kKindEgrid:
    *IntProperty(o, "RowCount") = (int32_t)Grid(o).rows.size();
    if (!TextProperty(o, "SQL")->empty()) LoadGrid(c, o);
    break;
  case kKindLut: CompleteLookup(c, o); break;
  case kKindScrollView: LoadScrollView(c, o); break;
  case kKindImage:
    // A handler makes the image focusable.
    if (!o.handler.empty()) *IntProperty(o, "focussable") = 1;
    LoadImageControl(c, o);
    break;
  case kKindYbasic: {
    const std::string& script = *TextProperty(o, "Script");
    // A Script starting with '!' names a file and is cut to kNameSize - 1 bytes; any other script
    // is embedded.
    std::get<ScriptState>(o.state).fileName =
        !script.empty() && script[0] == '!' ? std::string(CutText(script, kNameSize - 1)) : kEmbeddedScript;
    pg.hasScript = true;
    break;
  }
  case kKindTitle:
    o.W = 0; // takes no width in the flow
    pg.hasTitle = true;
    // A TITLE with a value fixes the page caption.
    if (!o.value.empty()) {
      pg.caption = o.value;
      pg.captionLocked = true;
    }
    passToTitleBar(c, o);
    break;
  default: break;
  }
  // The object is indexed last, so name look-ups find only completed objects, in the order they
  // were created.
  IndexObject(pg.names, o, (int)pg.objects.size() - 1);
}

} // namespace yorv::forms
