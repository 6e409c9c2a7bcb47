// Methods and indexed properties (object_methods.h): one table of statements and one of reads,
// each row naming the classes it serves; TREE, FRAME, SCROLLVIEW and the EGRID's cell attributes
// bring tables of their own. The controls whose own code comes later (CHART, YDO, button images)
// have no rows yet: their names are not found.
#include "forms/object_methods.h"

#include <cstdint>
#include <string>

#include "forms/attr_values.h"
#include "forms/focus.h"
#include "forms/focus_change.h"
#include "forms/frames.h"
#include "forms/grid.h"
#include "forms/grid_cells.h"
#include "forms/item_list.h"
#include "forms/name_index.h"
#include "forms/object_value.h"
#include "forms/script_access.h"
#include "forms/scroll_view.h"
#include "forms/text_flow.h"
#include "gfx/fonts.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/params.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::forms {

namespace {

using script::ParamOut;
using script::Value;

// Shorthand for ClassBit: each class owns bit 1 << type, so testing whether a row serves a class
// takes one AND.
constexpr uint64_t bit(ObjType t) { return ClassBit(t); }
// Every bit is set, so serves() holds for any type number from 0 to 63.
constexpr uint64_t kAll = ~uint64_t{0};
constexpr uint64_t kLists = bit(kTypeList) | bit(kTypeCombo); // FULLLIST is a LIST kind
// Only the TEXT type bit. The text kinds (plain, MULTILINE, CALC, LUT, as handled under kTypeText
// in object_value.cpp) share it, so these rows reach all of them.
constexpr uint64_t kTextFields = bit(kTypeText);
// Classes with methods of their own: a name none of their rows knows is "Method not Found.".
constexpr uint64_t kOwnMethods = kLists | bit(kTypeButton) | bit(kTypeSubmit) | bit(kTypeYdo) | bit(kTypeChart) |
                                 bit(kTypeScrollView) | bit(kTypeEgrid) | bit(kTypeTree) | bit(kTypeFrame);

// True when the row's class mask contains the object's type bit.
bool serves(uint64_t types, const FormObject& o) { return (types & bit(o.type)) != 0; }

script::InterpState& interp(AppContext& c) { return c.interp; }

// --- Reading arguments from the program pointer -------------------------------------------------

// The next token is the delimiter ch; else the error `missing` (none when reading stopped).
bool expect(AppContext& c, char ch, int missing) {
  script::InterpState& st = interp(c);
  // A token is read whatever it turns out to be. kTokNone means reading has stopped, and the
  // reason is already reported, so no second error is stacked on it.
  int type = script::GetToken(st);
  if (script::IsDelimiter(st.tok, type, ch)) return true;
  if (type != script::kTokNone) script::RaiseError(st, missing);
  return false;
}

// Arguments by signature, in parentheses when `paren` (a missing ')' is "',' Expected "), else as
// they stand before the statement's end.
bool arguments(AppContext& c, std::string_view sig, std::initializer_list<ParamOut> outs, bool paren) {
  // Without a '(' where one is required, the error is "'(' Expected" and nothing further is read.
  if (paren && !expect(c, '(', script::kErrOpenParenExpected)) return false;
  // An empty signature skips the parameter reader, so "()" or nothing at all counts as a complete
  // argument list. A negative result from GetYBasicParams means it failed and has already raised
  // its error.
  if (!sig.empty() && script::GetYBasicParams(c, nullptr, sig, outs) < 0) return false;
  return !paren || expect(c, ')', script::kErrCommaExpected);
}

// Optional parentheses around a statement's arguments.
bool methodArguments(AppContext& c, std::string_view sig, std::initializer_list<ParamOut> outs) {
  // The first non-blank character is only peeked at, not consumed. Both `#l.removeitem(3)` and
  // `#l.removeitem 3` therefore arrive at i = 3.
  bool paren = *script::SkipBlanks(interp(c).tok.at.prog) == '(';
  return arguments(c, sig, outs, paren);
}

// `(index) = value` of an indexed property written as a statement.
bool indexedWrite(AppContext& c, int32_t& index, ParamOut value, std::string_view valueSig) {
  // The steps run in source order: the index in parentheses, then '=', then the value by valueSig.
  // For `#l.selected(2) = 1`, index is 2 and the value is 1. The first failure stops the chain.
  return arguments(c, "i", {&index}, true) && expect(c, '=', script::kErrEqualsExpected) &&
         script::GetYBasicParams(c, nullptr, valueSig, {value}) >= 0;
}

bool cellWrite(AppContext& c, int32_t& row, int32_t& col, ParamOut value, std::string_view valueSig) {
  // Same as indexedWrite but with two indices. `#g.cell(1, 2) = "x"` gives row 1, col 2 and "x".
  return arguments(c, "ii", {&row, &col}, true) && expect(c, '=', script::kErrEqualsExpected) &&
         script::GetYBasicParams(c, nullptr, valueSig, {value}) >= 0;
}

// Raises a form error without detail and returns false. Int-returning callers use it as `return
// fail(...), 0`.
bool fail(AppContext& c, std::string_view message) {
  RaiseFormError(c, {message, {}});
  return false;
}

// --- Items of LIST, FULLLIST and COMBO ----------------------------------------------------------

ListState& items(FormObject& o) { return std::get<ListState>(o.state); }
// Precondition: every list object carries an integer SelIDX property. It is dereferenced directly,
// and -1 means no selection.
int32_t& selection(FormObject& o) { return *IntProperty(o, "SelIDX"); }
bool multiSelect(FormObject& o) {
  // When the MultiSelect property is absent, the list counts as single-select.
  const int32_t* m = IntProperty(o, "MultiSelect");
  return m && *m;
}

// Keeps the ItemCount property equal to the item vector's size. The removals in this file call it
// after changing the vector.
void countItems(FormObject& o) { *IntProperty(o, "ItemCount") = (int32_t)items(o).items.size(); }

// Item i, or null after "Value Out Of Range.".
ListItem* item(AppContext& c, FormObject& o, int32_t i) {
  std::vector<ListItem>& list = items(o).items;
  // Negative indices and indices past the end both fail. The comma expression raises the error
  // first and then yields null.
  if (i < 0 || (size_t)i >= list.size()) return fail(c, kErrOutOfRange), nullptr;
  return &list[(size_t)i];
}

int addItem(AppContext& c, FormObject& o) {
  Value value, label;
  script::MakeString(value, script::kDefaultStringCapacity);
  script::MakeString(label, script::kDefaultStringCapacity);
  // A COMBO takes only a label, and its value stays the empty string made above. LIST and FULLLIST
  // take value then label, as in `#l.additem "k","Key"`.
  bool ok = o.type == kTypeCombo ? methodArguments(c, "s", {&label}) : methodArguments(c, "ss", {&value, &label});
  // When the arguments fail to read, no item is added.
  if (!ok) return 0;
  AddItem(c, o, value.view(), label.view());
  return 1;
}

int removeAll(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  // After clearing, the selection goes back to -1 and ItemCount to 0.
  items(o).items.clear();
  selection(o) = -1;
  countItems(o);
  return 1;
}

int removeItem(AppContext& c, FormObject& o) {
  int32_t i = 0;
  // item() checks the range first, so the erase below always has a valid position.
  if (!methodArguments(c, "i", {&i}) || !item(c, o, i)) return 0;
  std::vector<ListItem>& list = items(o).items;
  list.erase(list.begin() + i);
  int32_t& sel = selection(o);
  // Keeps SelIDX pointing at the same item. With five items and sel 3: removing 1 gives sel 2,
  // removing 3 gives -1, removing 4 leaves 3.
  if (sel == i) sel = -1;
  else if (sel > i) --sel;
  countItems(o);
  return 1;
}

int clearMarks(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  // Only the marks are cleared; a single selection in SelIDX stays.
  for (ListItem& it : items(o).items) it.marked = false;
  return 1;
}

int setSelected(AppContext& c, FormObject& o) {
  int32_t i = 0, flag = 0;
  if (!indexedWrite(c, i, &flag, "i")) return 0;
  ListItem* it = item(c, o, i);
  if (!it) return 0;
  // With MultiSelect the flag sets or clears the item's mark. Otherwise the flag is not looked at
  // and i becomes the selection, so `#l.selected(2) = 0` still selects item 2.
  if (multiSelect(o)) it->marked = flag != 0;
  else selection(o) = i;
  return 1;
}

int setItemImage(AppContext& c, FormObject& o) {
  int32_t i = 0, image = 0;
  if (!indexedWrite(c, i, &image, "i")) return 0;
  ListItem* it = item(c, o, i);
  if (!it) return 0;
  it->image = image;
  // The item's picture changes on screen, so a repaint is queued.
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// ItemLabel$(i) = text, and ItemValue$(i) = text of LIST and FULLLIST.
template <std::string ListItem::*field>
int setItemText(AppContext& c, FormObject& o) {
  // COMBO items carry no value, so ItemValue on a COMBO fails before any argument is read.
  if (field == &ListItem::value && o.type == kTypeCombo) return fail(c, kErrMethodNotFound), 0;
  int32_t i = 0;
  Value text;
  script::MakeString(text, script::kDefaultStringCapacity);
  if (!indexedWrite(c, i, &text, "s")) return 0;
  ListItem* it = item(c, o, i);
  // The text is stored only when the index was valid. The return value reports that same check.
  if (it) it->*field = std::string(text.view());
  return it ? 1 : 0;
}

// setimage(sprites, first) of the lists and the grid: their pictures become copies of the array's
// elements, image 1 being element `first` (0: element 1, after the background buffer). The array
// must hold image 1 ("Need n Sprites": n elements). A list's items all start with image 1.
int setImages(AppContext& c, FormObject& o) {
  script::Variable* array = nullptr;
  int32_t first = 0;
  if (!methodArguments(c, "b i,0", {&array, &first})) return 0;
  const Value& v = script::Val(array);
  // A first of 0 or below maps to element 1.
  const int32_t from = first > 0 ? first : 1;
  // Anything other than a string array counts as holding no elements, so it always fails below.
  const int32_t have = v.elems && v.type == script::kTypeStringArray ? (int32_t)v.elems->strings.size() : 0;
  // have must exceed from. With first = 3 the array needs at least 4 elements, otherwise the
  // message is "Need 4 Sprites". With first = 0 it is "Need 2 Sprites".
  if (have <= from) return RaiseFormError(c, {kErrArrayTooSmall, "Need " + std::to_string(from + 1) + " Sprites"}), 0;
  gfx::SpriteSet set{gfx::CopyElements(v), from};
  // A grid only keeps the set. Lists also switch images on and reset each item to image 1,
  // overwriting images set earlier with ItemImage.
  if (o.type == kTypeEgrid) {
    Grid(o).sprites = std::move(set);
  } else {
    ListState& list = items(o);
    list.sprites = std::move(set);
    list.images = true;
    for (ListItem& it : list.items) it.image = 1;
  }
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// --- Rows and columns of EGRID -----------------------------------------------------------------

int gridText(AppContext& c, FormObject& o, bool (*op)(FormObject&, std::string_view)) {
  Value text;
  script::MakeString(text, script::kDefaultStringCapacity);
  if (!methodArguments(c, "s", {&text})) return 0;
  // A false result from op is reported as out of range, and no repaint is queued.
  if (!op(o, text.view())) return fail(c, kErrOutOfRange), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int addRow(AppContext& c, FormObject& o) { return gridText(c, o, AddRow); }

int setFields(AppContext& c, FormObject& o) {
  // The raw names are kept in ColNames before SetColumns rebuilds the columns. The lambda always
  // returns true, so setfld never reports out of range.
  return gridText(c, o, [](FormObject& g, std::string_view names) {
    *TextProperty(g, "ColNames") = std::string(names);
    SetColumns(g, names);
    return true;
  });
}

int insertRow(AppContext& c, FormObject& o) {
  int32_t before = 0;
  Value text;
  script::MakeString(text, script::kDefaultStringCapacity);
  if (!methodArguments(c, "is", {&before, &text})) return 0;
  // InsertRow refusing `before` is reported as out of range.
  if (!InsertRow(o, before, text.view())) return fail(c, kErrOutOfRange), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int deleteRow(AppContext& c, FormObject& o) {
  int32_t row = 0;
  if (!methodArguments(c, "i", {&row})) return 0;
  if (!DeleteRow(o, row)) return fail(c, kErrOutOfRange), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int deleteAll(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  DeleteAll(o);
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int selectCell(AppContext& c, FormObject& o) {
  int32_t row = 0, col = 0;
  if (!methodArguments(c, "ii", {&row, &col})) return 0;
  if (!SelectCell(o, row, col)) return fail(c, kErrOutOfRange), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// fldwidth(i) = w of column i, fldheight(i) = h of row i.
template <class Line, std::vector<Line> GridState::*lines, int32_t Line::*size>
int setFieldSize(AppContext& c, FormObject& o) {
  int32_t i = 0, n = 0;
  if (!indexedWrite(c, i, &n, "i")) return 0;
  // The member pointers pick the vector (columns or rows) and its size field, so one body serves
  // both fldwidth and fldheight.
  std::vector<Line>& all = Grid(o).*lines;
  if (i < 0 || (size_t)i >= all.size()) return fail(c, kErrOutOfRange), 0;
  // The size is clamped as a coordinate and then floored at 0. A width of -5 becomes 0.
  all[(size_t)i].*size = std::max(0, ClampCoord(n));
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// --- Methods every class has --------------------------------------------------------------------

int setFocus(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  ChangeFocus(c, ObjectNumber(c.page, o)); // Blur and Focus run; the object may be gone after them
  // Because o may be gone, only the page-wide repaint flag is set after ChangeFocus.
  c.page.repaint = true;
  return 1;
}

int show(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  // A FRAME is shown through ShowFrame, whose result is returned directly. Hidden and ApplyDue
  // here are skipped for it.
  if (o.type == kTypeFrame) return ShowFrame(c, o, true);
  o.Hidden = 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int hide(AppContext& c, FormObject& o) {
  if (!methodArguments(c, "", {})) return 0;
  if (o.type == kTypeFrame) return ShowFrame(c, o, false);
  o.Hidden = 1;
  // Hiding also asks for the focus to move on, in case this object held it.
  ApplyDue(c, o, kDueRepaint | kDueFocusNext);
  return 1;
}

int paint(AppContext& c, FormObject& o) {
  int32_t flush = 0;
  if (!methodArguments(c, "i", {&flush})) return 0;
  // paint consumes its argument and queues a repaint of the object.
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

int move(AppContext& c, FormObject& o) {
  int32_t dx = 0, dy = 0, flush = 0;
  if (!methodArguments(c, "iii", {&dx, &dy, &flush})) return 0;
  // The addition is done in unsigned arithmetic so that it wraps instead of overflowing a signed
  // int. X = INT32_MAX with dx = 1 gives INT32_MIN.
  o.X = (int32_t)((uint32_t)o.X + (uint32_t)dx);
  o.Y = (int32_t)((uint32_t)o.Y + (uint32_t)dy);
  // A frame's members move by the same delta as the frame.
  if (o.type == kTypeFrame) MoveMembers(c, o, dx, dy);
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

// CallMethod takes the first row whose class mask includes the object and whose name matches by
// SameName. Names appear in mixed case.
constexpr MethodRow kMethods[] = {
    {"setfocus", kAll, setFocus},
    {"show", kAll, show},
    {"hide", kAll, hide},
    {"paint", kAll, paint},
    {"move", kAll, move},
    {"additem", kLists, addItem},
    {"removeall", kLists, removeAll},
    {"removeitem", kLists, removeItem},
    {"ClearSel", kLists, clearMarks},
    {"selected", kLists, setSelected},
    {"ItemImage", kLists, setItemImage},
    {"setimage", kLists | bit(kTypeEgrid), setImages},
    {"ItemLabel", kLists, setItemText<&ListItem::label>},
    {"ItemValue", kLists, setItemText<&ListItem::value>},
    {"addrow", bit(kTypeEgrid), addRow},
    {"insertrow", bit(kTypeEgrid), insertRow},
    {"deleterow", bit(kTypeEgrid), deleteRow},
    {"deleteall", bit(kTypeEgrid), deleteAll},
    {"selcell", bit(kTypeEgrid), selectCell},
    {"setfld", bit(kTypeEgrid), setFields},
    {"fldwidth", bit(kTypeEgrid), setFieldSize<GridColumn, &GridState::columns, &GridColumn::width>},
    {"fldheight", bit(kTypeEgrid), setFieldSize<GridRow, &GridState::rows, &GridRow::height>},
};

// --- Indexed properties read in expressions -----------------------------------------------------

// The argument list of an indexed read: "(i)" when it has one.
bool readIndex(AppContext& c, bool withArgs, int32_t& i) {
  // A bare indexed property (no "(i)") is reported as "Method not Found.".
  if (!withArgs) return fail(c, kErrMethodNotFound);
  return arguments(c, "i", {&i}, true);
}

// No argument list, or an empty one.
bool noArguments(AppContext& c, bool withArgs) { return !withArgs || arguments(c, "", {}, true); }

int readCursor(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  // `#t.cursor` and `#t.cursor()` are both accepted; any argument inside the parentheses is an
  // error.
  if (!noArguments(c, withArgs)) return 0;
  // The absolute position is the scroll plus the caret: scroll 10 and caret 3 read as 13.
  return SetNumberResult(out, o.scroll + o.caret), 1;
}

int readMaxLength(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  if (!noArguments(c, withArgs)) return 0;
  return SetNumberResult(out, o.MaxLength), 1;
}

int readDispLines(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  if (!noArguments(c, withArgs)) return 0;
  int line = gfx::LineHeight(c, o.Font);
  // Whole visible lines by integer division: H 100 with 16-pixel lines gives 6. A line height of
  // zero or less gives 0 rather than dividing.
  return SetNumberResult(out, line > 0 ? o.H / line : 0), 1;
}

int readSelected(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t i = 0;
  if (!readIndex(c, withArgs, i)) return 0;
  ListItem* it = item(c, o, i);
  if (!it) return 0;
  // Multi-select reports the item's mark. Single-select reports 1 only when i is the current
  // selection.
  return SetNumberResult(out, multiSelect(o) ? it->marked : selection(o) == i), 1;
}

int readItemImage(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t i = 0;
  if (!readIndex(c, withArgs, i)) return 0;
  ListItem* it = item(c, o, i);
  return it ? (SetNumberResult(out, it->image), 1) : 0;
}

template <std::string ListItem::*field>
int readItemText(AppContext& c, FormObject& o, bool text, bool withArgs, Value& out) {
  // Same COMBO rule as the write: there is no ItemValue, and no arguments are read.
  if (field == &ListItem::value && o.type == kTypeCombo) return fail(c, kErrMethodNotFound), 0;
  int32_t i = 0;
  if (!readIndex(c, withArgs, i)) return 0;
  ListItem* it = item(c, o, i);
  if (!it) return 0;
  // The number form parses the stored text with ReadNumber.
  if (!text) return SetNumberResult(out, ReadNumber(it->*field)), 1;
  // The text form goes into the caller's string. A failing AssignText gives 0.
  return script::AssignText(c.interp, out.text, it->*field) ? 1 : 0;
}

// The values of the marked items of a FULLLIST, joined by commas.
int readMarkedValues(AppContext& c, FormObject& o, bool text, bool withArgs, Value& out) {
  // The row serves every list, but only the FULLLIST kind answers.
  if (o.kind != kKindFullList) return fail(c, kErrMethodNotFound), 0;
  if (!noArguments(c, withArgs)) return 0;
  std::string joined;
  for (const ListItem& it : items(o).items)
    if (it.marked) joined += (joined.empty() ? "" : ",") + it.value;
  if (!text) return SetNumberResult(out, ReadNumber(joined)), 1;
  return script::AssignText(c.interp, out.text, joined) ? 1 : 0;
}

int readCurRow(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  if (!noArguments(c, withArgs)) return 0;
  return SetNumberResult(out, Grid(o).curRow), 1;
}

int readMaxRows(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  if (!noArguments(c, withArgs)) return 0;
  return SetNumberResult(out, Grid(o).maxRows), 1;
}

int readScrollY(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  if (!noArguments(c, withArgs)) return 0;
  return SetNumberResult(out, Grid(o).scrollY), 1;
}

int readFieldWidth(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t i = 0;
  if (!readIndex(c, withArgs, i)) return 0;
  const GridState& g = Grid(o);
  // Column index range is checked against the grid's column vector.
  if (i < 0 || (size_t)i >= g.columns.size()) return fail(c, kErrOutOfRange), 0;
  return SetNumberResult(out, g.columns[(size_t)i].width), 1;
}

int readFieldHeight(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t i = 0;
  if (!readIndex(c, withArgs, i)) return 0;
  if (i < 0 || (size_t)i >= Grid(o).rows.size()) return fail(c, kErrOutOfRange), 0;
  // The height is read through RowHeightOf, not from the rows[i].height field that fldheight
  // writes.
  return SetNumberResult(out, RowHeightOf(c, o, i)), 1;
}

// Read names are mostly lower case, and DispLines also serves LABEL. "selected" and "fldwidth"
// exist here and in kMethods; statements and expressions search separate tables.
constexpr ReadRow kReads[] = {
    {"cursor", kTextFields, readCursor},
    {"maxlength", kTextFields, readMaxLength},
    {"DispLines", kTextFields | bit(kTypeLabel), readDispLines},
    {"selected", kLists, readSelected},
    {"itemimage", kLists, readItemImage},
    {"itemvalue", kLists, readItemText<&ListItem::value>},
    {"itemlabel", kLists, readItemText<&ListItem::label>},
    {"mulselval", kLists, readMarkedValues},
    {"currow", bit(kTypeEgrid), readCurRow},
    {"maxrows", bit(kTypeEgrid), readMaxRows},
    {"scrolly", bit(kTypeEgrid), readScrollY},
    {"fldwidth", bit(kTypeEgrid), readFieldWidth},
    {"fldheight", bit(kTypeEgrid), readFieldHeight},
};

} // namespace

bool ReadArguments(AppContext& c, std::string_view sig, std::initializer_list<ParamOut> outs, bool paren) {
  // Exported wrappers so rows kept beside other controls' code read their arguments the same way.
  return arguments(c, sig, outs, paren);
}
bool ReadMethodArguments(AppContext& c, std::string_view sig, std::initializer_list<ParamOut> outs) {
  return methodArguments(c, sig, outs);
}
bool ReadIndexedWrite(AppContext& c, int32_t& index, ParamOut value, std::string_view valueSig) {
  return indexedWrite(c, index, value, valueSig);
}
bool ReadCellWrite(AppContext& c, int32_t& row, int32_t& col, ParamOut value, std::string_view valueSig) {
  return cellWrite(c, row, col, value, valueSig);
}
bool ReadIndexArgument(AppContext& c, bool withArgs, int32_t& i) { return readIndex(c, withArgs, i); }
bool ReadNoArguments(AppContext& c, bool withArgs) { return noArguments(c, withArgs); }

int CallMethod(AppContext& c, FormObject& o, std::string_view name) {
  // Shared rows are searched first, then tree, frame, scroll view and grid-cell rows. The first
  // match wins, so a name here shadows the same name there for a class both serve.
  for (std::span<const MethodRow> table : {std::span<const MethodRow>(kMethods), TreeMethods(), FrameMethods(),
                                                  ScrollViewMethods(), GridCellMethods()})
    for (const MethodRow& row : table)
      if (serves(row.types, o) && SameName(row.name, name)) return row.fn(c, o);
  // Classes with their own methods get "Method not Found."; every other class gets
  // kErrMethodNotFoundProperty.
  if (serves(kOwnMethods, o)) return RaiseFormError(c, {kErrMethodNotFound, std::string(name)}), 0;
  RaiseFormError(c, {kErrMethodNotFoundProperty, std::string(name)});
  return 0;
}

int ReadIndexed(AppContext& c, FormObject& o, std::string_view name, bool text, bool withArgs, Value& out) {
  for (std::span<const ReadRow> table :
       {std::span<const ReadRow>(kReads), TreeReads(), FrameReads(), ScrollViewReads(), GridCellReads()})
    for (const ReadRow& row : table)
      if (serves(row.types, o) && SameName(row.name, name)) return row.fn(c, o, text, withArgs, out);
  // A bare name that matches nothing is "Property not found"; one followed by an argument list is
  // "Method not Found.".
  if (!withArgs) return RaiseFormError(c, {kErrPropertyNotFound, std::string(name)}), 0;
  RaiseFormError(c, {kErrMethodNotFound, std::string(name)});
  return 0;
}

// Only an EGRID has cells.
int GridCell(AppContext& c, FormObject& o, bool text, Value& out) {
  // The error names the object rather than a property.
  if (o.type != kTypeEgrid) return RaiseFormError(c, {kErrMethodNotFound, o.Name}), 0;
  int32_t row = 0, col = 0;
  // Both indices must be inside parentheses.
  if (!arguments(c, "ii", {&row, &col}, true)) return 0;
  std::string cell;
  // ReadCell refusing the row or column is reported as out of range.
  if (!ReadCell(o, row, col, cell)) return fail(c, kErrOutOfRange), 0;
  if (!text) return SetNumberResult(out, ReadNumber(cell)), 1;
  return script::AssignText(c.interp, out.text, cell) ? 1 : 0;
}

int WriteGridCell(AppContext& c, FormObject& o) {
  if (o.type != kTypeEgrid) return RaiseFormError(c, {kErrMethodNotFound, o.Name}), 0;
  int32_t row = 0, col = 0;
  Value text;
  script::MakeString(text, script::kDefaultStringCapacity);
  if (!cellWrite(c, row, col, &text, "s")) return 0;
  // WriteCell refusing the position is reported as out of range, and no repaint is queued.
  if (!WriteCell(o, row, col, text.view())) return fail(c, kErrOutOfRange), 0;
  ApplyDue(c, o, kDueRepaint);
  return 1;
}

} // namespace yorv::forms
