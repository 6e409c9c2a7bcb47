// The property tables, row for row. Names compare without case; a name that repeats in a table is
// listed once (the first row wins). Rows of special properties have no place: the control's own
// code answers them.
#include "forms/prop_tables.h"

#include <cassert>

namespace yorv::forms {

namespace {

// One-letter aliases for the flag bits keep the rows short: R read-only, P repaint after a change,
// M markup only, S answered by the control's own code.
constexpr uint32_t R = kPropReadOnly, P = kPropRepaint, M = kPropMarkupOnly, S = kPropSpecial;
using O = FormObject;

// Object fields.
constexpr PropRow oi(std::string_view n, int32_t O::*f, uint32_t fl = 0) { return {n, kPropInt | fl, 0, f, nullptr}; }
// An object colour row: a 32-bit field of FormObject with the colour bit, so wellFormed accepts it
// as an int place.
constexpr PropRow oc(std::string_view n, int32_t O::*f, uint32_t fl = 0) { return {n, kPropColour | fl, 0, f, nullptr}; }
// An object text row becomes a fixed buffer only when size is non-zero; storeText then keeps at
// most size - 1 bytes of what is assigned.
constexpr PropRow ot(std::string_view n, std::string O::*f, uint32_t fl = 0, uint16_t size = 0) {
  return {n, kPropText | fl | (size ? kPropFixed : 0u), size, nullptr, f};
}
// ExtProps slots.
constexpr PropRow xi(std::string_view n, uint32_t fl = 0) { return {n, kPropInt | kPropExt | fl}; }
// ExtProps rows carry no member pointer; their place is found by their order among the table's
// ExtProps rows of the same store, so reordering rows moves existing slots.
constexpr PropRow xc(std::string_view n, uint32_t fl = 0) { return {n, kPropColour | kPropExt | fl}; }
// Number rows are the only doubles, and they live only in ExtProps.numbers, never in an object
// field.
constexpr PropRow xn(std::string_view n, uint32_t fl = 0) { return {n, kPropNumber | kPropExt | fl}; }
// Same fixed-size rule as ot, but the text lives in ExtProps.texts.
constexpr PropRow xt(std::string_view n, uint32_t fl = 0, uint16_t size = 0) {
  return {n, kPropText | kPropExt | fl | (size ? kPropFixed : 0u), size};
}
// Specials without a place of their own.
constexpr PropRow si(std::string_view n, uint32_t fl = 0) { return {n, kPropInt | S | fl}; }
// Special rows have neither a field nor a slot; wellFormed lets them through only because of the S
// bit, and the setters return kPropSpecialDue for them.
constexpr PropRow st(std::string_view n, uint32_t fl = 0) { return {n, kPropText | S | fl}; }

// A buffer size: storeText keeps size - 1 bytes, so a Format of 60 bytes is cut to 55.
constexpr uint16_t kShort = 56; // "at most 55 bytes"

// Shared width and height rows: plain, repainting (Wp, Hp) and read-only (Wr, Hr), so each kind
// picks how scripts may change its size.
constexpr PropRow W = oi("W", &O::W), Wp = oi("W", &O::W, P), Wr = oi("W", &O::W, R);
constexpr PropRow H = oi("H", &O::H), Hp = oi("H", &O::H, P), Hr = oi("H", &O::H, R);
// Handler is markup-only, so scriptRow reports it as not found when a script names it.
constexpr PropRow Handler = ot("Handler", &O::handler, M);
// MaxLength is special, yet SetPropertyNumber stores it itself through SetMaxLength for text,
// password and multiline kinds.
constexpr PropRow MaxLength = oi("MaxLength", &O::MaxLength, S);
constexpr PropRow StartSel = oi("StartSel", &O::StartSel), EndSel = oi("EndSel", &O::EndSel);
// The "Cursor" name maps onto the object's caret field.
constexpr PropRow Cursor = oi("Cursor", &O::caret, S);

// Searched before any kind table, so a kind row with one of these names is never reached by
// FindProperty; its 26 rows are pinned by the static_assert below.
constexpr PropRow kCommon[] = {
    ot("Name", &O::Name, M, kNameSize), ot("Value", &O::value, M | P), oi("X", &O::X, P), oi("Y", &O::Y, P),
    oi("Scrollable", &O::Scrollable, P), oi("Hidden", &O::Hidden, P), oi("Disabled", &O::Disabled, P),
    {"Tag", kPropText | kPropNumber | S}, oi("Style", &O::Style), oc("FG", &O::FG), oc("BG", &O::BG),
    oc("Brdr", &O::Brdr), oc("SelFG", &O::SelFG), oc("SelBG", &O::SelBG), oc("SelBrdr", &O::SelBrdr),
    oi("Font", &O::Font), oi("Validate", &O::Validate), oc("Grad", &O::Grad), oi("GradDir", &O::GradDir),
    oc("SelGrad", &O::SelGrad), oi("SelGradDir", &O::SelGradDir), oi("Radius", &O::Radius),
    oi("Corner", &O::Corner), ot("ToolTip", &O::ToolTip), ot("PlaceHolder", &O::PlaceHolder),
    oc("PlaceHolderCol", &O::PlaceHolderCol),
};

// Label is the only ExtProps text row here, so it is ExtProps.texts[0].
constexpr PropRow kCheck[] = {W, Hr, oi("Checked", &O::Checked), xt("Label"), Handler};
// No ExtProps rows, so MakeExtProps gives a text field empty ExtProps vectors.
constexpr PropRow kText[] = {W, Hr, MaxLength, StartSel, EndSel, Handler, Cursor};
// Slots count per store, colours with ints: ItemCount ints[0], SelIDX ints[1], PopHeight ints[2],
// ShowScroll ints[3], PopRowHeight ints[4], PopSelBG ints[5]; SQL is texts[0].
constexpr PropRow kList[] = {
    W, Hr, st("Items", M), xi("ItemCount", R), xi("SelIDX", P), xi("PopHeight"), xi("ShowScroll"),
    st("ItemValue"), st("ItemLabel"), st("ItemImage"), xi("PopRowHeight"), xc("PopSelBG"), xc("PopSelFG"),
    xc("PopBG"), xc("PopGrad"), xi("PopGradDir"), xc("PopSelGrad"), xi("PopSelGradDir"), xc("PopSelBrdr"),
    xi("PopSelImage"), si("SetImage"), xi("RollOver"), xt("SQL", P), si("Selected"), Handler,
};
// Unlike a check box, a radio's Checked repaints the control when it changes.
constexpr PropRow kRadio[] = {W, Hr, oi("Checked", &O::Checked, P), xt("Label"), Handler};
// URL is the only ExtProps text of a link, texts[0].
constexpr PropRow kLink[] = {W, Hr, xt("URL"), Handler};
// Buttons keep a writable H, unlike the one-line fields above.
constexpr PropRow kButton[] = {W, H, xc("BtnLtCol"), xc("BtnDkCol"), Handler, si("SetImage")};
// A submit button's URL is stored in the object's handler field, the same field the Handler row of
// other kinds names.
constexpr PropRow kSubmit[] = {W, H, xc("BtnLtCol"), xc("BtnDkCol"), ot("URL", &O::handler), si("SetImage")};
// 81 rows, checked by the static_assert; ColDelim is a 2-byte buffer, so it keeps one byte, and
// CellFG, CellBG and CellBrdr are special colours written out without a helper.
constexpr PropRow kEgrid[] = {
    W, H, xi("SelRow", P), xi("SelCol", P), si("CurRow"), xi("CurCol", P), xi("HdrFont"), xi("HdrStyle"),
    xi("HdrGrad"), xi("HdrGradDir"), xi("HdrRadius", P), xi("HdrCorner", P), xi("HdrBrdr", P),
    xi("HdrImage", P), xi("HdrHeight", P), xi("VAlign"), xi("Wrap"), xi("ed"), xi("RowCount"),
    si("FldWidth"), si("FldHeight"), si("CellStyle"), si("CellFont"), si("CellValign"), si("CellWrap"),
    si("CellEd"), si("CellGrad"), si("CellGDir"), si("CellX"), si("CellY"), si("CellRadius"),
    si("CellCorner"), si("CellImage"), xi("RowHeight", P), si("MaxRows"), xi("StartRow", P),
    xi("ShowScroll"), xi("ScrollX", P), si("ScrollY"), xc("HdrCol"), xc("HdrBG"),
    {"CellFG", kPropColour | S}, {"CellBG", kPropColour | S}, {"CellBrdr", kPropColour | S},
    xc("RowSelCol"), xc("RowSelBrdr"), xc("RowSelGrad"), xi("RowSelGradDir"), xi("RowSelImage"),
    xc("ColSelCol"), xc("ColSelBrdr"), xc("ColSelGrad"), xi("ColSelGradDir"), xi("ColSelImage"),
    xc("RowSelFG"), xc("ColSelFG"), xc("RowSepCol"), xc("ColSepCol"), xc("OddRowFG"), xc("OddRowBG"),
    xc("OddRowBrdr"), xc("OddRowGrad"), xi("OddRowGradDir"), xi("OddRowImage"), xc("EvenRowFG"),
    xc("EvenROWBG"), xc("EvenROWBrdr"), xc("EvenROWGrad"), xi("EvenROWGradDir"), xi("EvenRowImage"),
    xc("HdrBrdrCol"), xc("HdrBrdrLtCol"), xi("RowSpacing"), xi("ColSpacing"), xt("SQL", P),
    xt("ColDelim", 0, 2), xt("ColNames", P), st("ColWidths", M), xi("LockColWidths"), si("SetImage"),
    Handler,
};
// ProgId keeps at most 247 bytes.
constexpr PropRow kYdo[] = {W, H, xt("ProgId", 0, 248), Handler};
// Min and Max are ExtProps.numbers[0] and [1]; the other rows are ints slots 0 to 2.
constexpr PropRow kSlider[] = {W, H, xi("SliderDir"), xi("SliderType"), xn("Min"), xn("Max"), xi("Snap")};
// Same Min and Max number slots as the slider, after four ints slots.
constexpr PropRow kSpin[] = {W, H, xi("SpinDir"), xi("SpinType"), xi("SpinClicked"), xn("Min"), xn("Max"), xi("Snap")};
// Most node rows are special; the control's own code answers them, and they take no ExtProps slot.
constexpr PropRow kTree[] = {
    W, H, xi("ShowScroll"), xi("RowHeight"), xi("Indent"), xi("ImageWidth"), xi("LineColor"),
    xc("SelRowColor"), xc("SelBrdrColor"), xc("SelRowGrad"), xi("SelRowGradDir"), xc("TextBgColor"),
    xc("TextBrdrColor"), xc("TextColor"), xc("TextGrad"), xi("TextGradDir"), xi("ShowLines"),
    xi("ShowPlus"), xi("FullRowSel"), xi("Expanded"), si("CurNode"), si("OldNode", R), st("NodeName"),
    si("NodeStyle"), si("NodeState"), si("NodeImage"), si("NodeTextColor"), si("NodeTextBgColor"),
    si("NodeBrdrColor"), si("NodeGrad"), si("NodeGradDir"), si("NodeParent"), si("ChildCount"),
    si("AddNode"), si("InsertNode"), si("RemoveNode"), si("RemoveAll"), si("ItemTag"), si("finditem"),
    si("SetImage"), si("NextChild"), si("AttachNode"),
};
// OldTab is read-only to scripts, while CurTab repaints when set.
constexpr PropRow kFrame[] = {
    W, H, xt("Objects"), xi("Modal", P), xi("Tabbed"), xi("Border"), xi("Align"), xi("ButtonType"),
    xc("ButtonBG"), xi("TabHeight"), xi("FrameXOffset"), xi("FrameYOffset"), xi("InitGap"), xi("CurTab", P),
    xi("OldTab", R), xc("BgGradient"), xi("BgGradientDir"), xc("ButtonGrad"), xc("ButtonSelGrad"),
    xi("ButtonGradDir"), si("AddTab"), si("RemoveTab"),
};
// A combo joins the text field's rows with the list's; its MaxLength is markup-only, so scripts
// cannot reach it as they can a text field's.
constexpr PropRow kCombo[] = {
    W, H, oi("MaxLength", &O::MaxLength, S | M), StartSel, EndSel, Handler, Cursor, st("Items", M),
    xi("ItemCount", R), xi("SelIDX", P), xi("PopHeight"), xi("ShowScroll"), st("ItemValue"), st("ItemLabel"),
    st("ItemImage"), xi("PopRowHeight"), xc("PopSelBG"), xc("PopSelFG"), xc("PopBG"), xc("PopGrad"),
    xi("PopGradDir"), xc("PopSelGrad"), xi("PopSelGradDir"), xc("PopSelBrdr"), xi("PopSelImage"),
    si("SetImage"), xi("RollOver"), xt("SQL", P),
};
// The full list adds multi-selection rows to the list rows but has no PopHeight.
constexpr PropRow kFullList[] = {
    W, H, st("Items", M), xi("ItemCount", R), xi("SelIDX", P), xi("ShowScroll"), st("ItemValue"),
    st("ItemLabel"), st("ItemImage"), xi("PopRowHeight"), xc("PopSelBG"), xc("PopSelFG"), xc("PopBG"),
    xc("PopGrad"), xi("PopGradDir"), xc("PopSelGrad"), xi("PopSelGradDir"), xc("PopSelBrdr"),
    xi("PopSelImage"), si("SetImage"), xi("RollOver"), xt("SQL", P), xi("MultiSelect"), si("ClearSel"),
    si("Selected"), xt("MulSelVal", P), Handler,
};
// Width and height are read-only to scripts; SRC repaints when changed.
constexpr PropRow kImage[] = {
    Wr, Hr, xi("focussable"), xc("TransCol", P), xi("Cache"), xi("DestW"), xi("DestH"), xi("ScaleOnLoad"),
    xi("ROFF"), xi("GOFF"), xi("BOFF"), xi("RSCALE"), xi("GSCALE"), xi("BSCALE"), xi("HUE"), xi("SAT"),
    xi("ALPHA"), xi("ScaleDown"), xi("AsyncDownload"), xt("CacheFile"), xt("SRC", P), Handler,
};
// A single ExtProps text, texts[0].
constexpr PropRow kYbasic[] = {xt("Script", P)};
// MaxLength is markup-only here, as in the combo.
constexpr PropRow kLabel[] = {
    W, H, oi("MaxLength", &O::MaxLength, S | M), xi("LineSpacing"), xi("StartLine"), xi("TotalLines", R),
    si("DispLines", R),
};
// Thickness is the only ExtProps slot, ints[0].
constexpr PropRow kHr[] = {W, Hr, xi("Thickness")};
// Coords is texts[0]; Thickness and Closed are ints[0] and ints[1].
constexpr PropRow kPoly[] = {W, Hr, xt("Coords", P), xi("Thickness"), xi("Closed")};
// Same rows as the text field.
constexpr PropRow kPassword[] = {W, Hr, MaxLength, StartSel, EndSel, Handler, Cursor};
// Format keeps at most 55 bytes; the six ints are ExtProps.ints[0..5].
constexpr PropRow kDate[] = {
    W, Hr, xi("LoadDefault"), xi("DatX"), xi("DatY"), xi("DatMin"), xi("DatMax"), xt("Format", 0, kShort), Handler,
};
// SaveSearch is read-only; SelNameField is a 255-byte buffer, so it keeps 254 bytes, the others
// 55.
constexpr PropRow kLut[] = {
    W, Hr, xi("SaveSearch", R), xi("LutX"), xi("LutY"), xi("LutW"), xi("LutH"), xi("ShowScroll"), xi("MaxRows"),
    xi("ShowButtons"), xt("Label", 0, kShort), xt("ShowField", 0, kShort), xt("IDField", 0, kShort),
    xt("TableName", 0, kShort), xt("IDXName", 0, kShort), xt("LutSearchStr", 0, kShort),
    xt("SelNameField", 0, 255), Handler,
};
// SignX and SignY are ints[0] and ints[1].
constexpr PropRow kSignature[] = {W, Hr, xi("SignX"), xi("SignY"), Handler};
// No Cursor and no MaxLength row.
constexpr PropRow kReadOnly[] = {W, Hr, StartSel, EndSel, Handler};
// MaxLength here is the special row that SetPropertyNumber handles for multiline.
constexpr PropRow kMultiline[] = {
    W, H, MaxLength, StartSel, EndSel, xi("Wrap", P), xi("ShowScroll"), xi("MaxLines", R | P), Handler,
    xi("StartLine", P), xi("LineSpacing", P), xi("TotalLines", R), Cursor, si("DispLines", R),
};
// SQL is texts[0]; MaxRows and StartRow are ints[0] and ints[1].
constexpr PropRow kGrid[] = {W, Hr, xt("SQL"), xi("MaxRows"), xi("StartRow")};
// The MESSAGE text is kept in the handler field.
constexpr PropRow kPopup[] = {W, Hr, ot("MESSAGE", &O::handler)};
// Like a button without Handler or SetImage.
constexpr PropRow kCancel[] = {W, H, xc("BtnLtCol"), xc("BtnDkCol")};
// Unlike the date's, a calculator's Format repaints when set.
constexpr PropRow kCalc[] = {W, Hr, xi("CalX"), xi("CalY"), xt("Format", P, kShort), Handler};
// Only a width row.
constexpr PropRow kFormat[] = {W};
// Both names are also in the common table, which is searched first.
constexpr PropRow kTitle[] = {oc("Grad", &O::Grad), oi("GradDir", &O::GradDir)};
// 77 rows, checked by the static_assert; most repaint, and the margins, extents and clicked values
// are read-only.
constexpr PropRow kChart[] = {
    W, H, xi("ChartTypeAll", P), xi("XDivs", P), xi("YDivs", P), xi("XHasValues", P), xi("Gap", P),
    xi("StartGap", P), xi("Thickness", P), xi("XLegFont", P), xi("YLegFont", P), xi("XLegStyle", P),
    xi("YLegStyle", P), xc("ChartBg", P), xc("ChartGrad", P), xi("ChartGradDir", P), xc("ChartBrdr", P),
    xc("XLegCol", P), xc("YLegCol", P), xc("XGridCol", P), xc("YGridCol", P), xt("YLegFormat", P, kShort),
    xt("XLegFormat", P, kShort), xt("XLegLabel", P), xi("XLegLabStyle", P), xi("ShowXLeg", P),
    xt("YLegLabel", P), xi("YLegLabStyle", P), xi("ShowYLeg", P), xi("FlipXY", P), xc("ChartLegBG", P),
    xc("ChartLegFG", P), xc("ChartLegGrad", P), xi("ChartLegGradDir", P), xi("ShowChartLeg", P),
    xi("ChartLegBtnW", P), xi("ChartGapScale", P), xi("ChartLegPos", P), xn("ClickedX", R), xn("ClickedY", R),
    xi("ClickedSeries", R), xi("LeftMargin", R), xi("BottomMargin", R), xi("TopMargin", R),
    xi("RightMargin", R), xi("ChartLegX", R), xi("ChartLegY", R), xi("ChartLegW", R), xi("ChartLegH", R),
    xi("ChartW", R), xi("ChartH", R), si("SetData"), si("ChartType"), si("ChartColor"), si("ChartLabel"),
    si("TfmX"), si("TfmY"), si("RTfmX"), si("RTfmY"), xn("XMin", R), xn("XMax", R), xn("YMin", R),
    xn("YMax", R), xn("BaseY"), xn("UserXMin"), xn("UserXMax"), xn("UserYMin"), xn("UserYMax"),
    xi("NormMaxMin"), xi("HideGrid"), xi("DispCount", P), xi("ScrollStart", P), xi("CurDispSel", P),
    xi("WrapLeg"), xi("ShowCursor"), xc("PtBrdrCol"), xi("UseKM"),
};
// W and H repaint here; several query rows are special and read-only.
constexpr PropRow kScrollView[] = {
    Wp, Hp, xi("MultiSelect"), xi("LastColIsSel"), xi("RowCount", P), xi("RowHeight", P), xt("SQL", P),
    xi("ScrollY", R), xi("ScrollIDX", P), xi("CurSel", R), xi("LongCurSel", R), st("rowdata", R),
    xi("reccount", R), si("getselected", R), si("setselected", R), xi("holdpix"), xi("clickpix"),
    xi("DecelFactor", P), xi("Preload"), xi("Snap"), xi("NoElastic"), xi("Frozen"),
};

// Indexed by Kind value, so the order must follow the Kind numbering; entries 0 and 17 are empty,
// and 17 is the HIDDEN kind per the header.
constexpr std::span<const PropRow> kKindTables[kKinds] = {
    {},        kCheck,  kText,      kList,     kRadio,   kLink,      kButton,    kSubmit,   kEgrid,
    kYdo,      kSlider, kSpin,      kTree,     kFrame,   kCombo,     kFullList,  kImage,    {},
    kYbasic,   kLabel,  kHr,        kPoly,     kPassword, kDate,     kLut,       kSignature, kReadOnly,
    kMultiline, kGrid,  kPopup,     kCancel,   kCalc,    kFormat,    kTitle,     kChart,    kScrollView,
};

// Every row of every table: a name fits, a place matches its storage, at most 100 rows.
constexpr bool wellFormed(std::span<const PropRow> t) {
  // A table longer than the searched row limit fails the static_assert at compile time.
  if (t.size() > kPropRowsMax) return false;
  for (const PropRow& r : t) {
    if (r.name.empty() || r.name.size() > kPropNameMax) return false;
    // Each row needs exactly one kind of place: an ExtProps slot, an object field, or none when
    // special.
    bool ext = r.flags & kPropExt, special = r.flags & kPropSpecial;
    bool place = r.intField || r.textField;
    // A row with both a field and an ExtProps slot would have two places; place() would use the
    // field and never the slot.
    if (ext && place) return false;
    if (!ext && !special && !place) return false;
    // The field's type must match the value kind: text fields only on text rows, int fields on int
    // or colour rows.
    if (r.textField && !(r.flags & kPropText)) return false;
    if (r.intField && !(r.flags & (kPropInt | kPropColour))) return false;
    // A fixed buffer under 2 bytes could hold no text, since storeText keeps size - 1.
    if ((r.flags & kPropFixed) && r.size < 2) return false;
  }
  return true;
}
constexpr bool allWellFormed() {
  if (!wellFormed(kCommon)) return false;
  for (std::span<const PropRow> t : kKindTables)
    if (!wellFormed(t)) return false;
  return true;
}
// Checked while compiling, so a malformed row never builds.
static_assert(allWellFormed(), "a property row has no place, two places or an over-long name");
// Pins the lengths of the three longest tables, so adding or dropping a row there breaks the build
// until the counts are updated.
static_assert(std::size(kCommon) == 26 && std::size(kEgrid) == 81 && std::size(kChart) == 77);

} // namespace

std::span<const PropRow> CommonTable() { return kCommon; }

std::span<const PropRow> KindTable(Kind kind) {
  // Kinds outside 1 to kKinds - 1 give an empty span, which search() walks without a match.
  return kind >= 1 && kind < kKinds ? kKindTables[kind] : std::span<const PropRow>();
}

// The text bit is tested first, so the Tag row, flagged text and number, counts as text; ints and
// colours share kInts.
ExtStore StoreOf(const PropRow& row) {
  if (row.flags & kPropText) return ExtStore::kTexts;
  if (row.flags & kPropNumber) return ExtStore::kNumbers;
  return ExtStore::kInts;
}

// The slot is the number of earlier ExtProps rows of the same store; for the slider's Max, the
// only earlier number row is Min, so Max is numbers[1].
size_t ExtSlot(std::span<const PropRow> table, const PropRow& row) {
  assert(row.flags & kPropExt);
  ExtStore store = StoreOf(row);
  size_t slot = 0;
  for (const PropRow& r : table) {
    // Rows are matched by address, so row must be an element of table itself, not a copy.
    if (&r == &row) return slot;
    if ((r.flags & kPropExt) && StoreOf(r) == store) ++slot;
  }
  // Reached only when row is not in table; in builds without asserts it returns the count of all
  // matching rows, one past the last slot.
  assert(false && "row not in table");
  return slot;
}

// Walks the rows in the order ExtSlot counts them, so each vector position equals that row's slot.
ExtProps MakeExtProps(Kind kind) {
  ExtProps ext;
  for (const PropRow& r : KindTable(kind)) {
    if (!(r.flags & kPropExt)) continue;
    switch (StoreOf(r)) {
    // Colour slots start as kNoColour, int slots as 0.
    case ExtStore::kInts: ext.ints.push_back((r.flags & kPropColour) ? kNoColour : 0); break;
    case ExtStore::kNumbers: ext.numbers.push_back(0); break;
    case ExtStore::kTexts: ext.texts.emplace_back(); break;
    }
  }
  return ext;
}

} // namespace yorv::forms
