// Opening and closing the page's pop-ups, their input and paint by kind, and the choice going into
// the field (or back to the script that waits for it).
#include "forms/popups.h"

#include <cstdlib>
#include <string>

#include "builtins/dates.h"
#include "db/index_search.h"
#include "db/workspace.h"
#include "forms/calculator.h"
#include "forms/attr_values.h"
#include "forms/calendar.h"
#include "forms/control_query.h"
#include "forms/lookup.h"
#include "forms/date_field.h"
#include "forms/events.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/popup_look.h"
#include "forms/popup_menu.h"
#include "forms/properties.h"
#include "forms/signature.h"
#include "host/context.h"
#include "script/errors.h"

namespace yorv::forms {

namespace {

// The bits of showdate's kind: 1 for four year digits, 2 for month first, so 3 sets both.
constexpr int kKindFullYear = 1, kKindMonthFirst = 2; // showdate's kind bits
// The tag may appear anywhere in the SQL. The text after it is parsed as the index query.
constexpr std::string_view kIndexSearchTag = "IDX:";  // db_showlut's SQL that is an index search
constexpr const char* kErrIndexDescription = "IDX: needs id field, table, index, show field.";

// The signature pad and the grid share kModeOther. kNone maps to kModeNormal.
PageMode modeOf(PopupKind kind) {
  switch (kind) {
    case PopupKind::kCalendar: return kModeDate;
    case PopupKind::kCalculator: return kModeCalc;
    case PopupKind::kSignature: return kModeOther;
    case PopupKind::kLookup: return kModeLookup;
    case PopupKind::kGrid: return kModeOther;
    case PopupKind::kList: return kModeList;
    case PopupKind::kNone: break;
  }
  return kModeNormal;
}

BoxRect sizeOf(AppContext& c, PopupKind kind) {
  switch (kind) {
    case PopupKind::kCalendar: return CalendarSize(c);
    case PopupKind::kCalculator: return CalculatorSize(c);
    case PopupKind::kSignature: return SignaturePadSize(c);
    // Row and list pop-ups get an empty size here, because their caller computes the box and
    // passes it as placed.
    case PopupKind::kLookup: case PopupKind::kGrid: case PopupKind::kList: case PopupKind::kNone: break;
  }
  return {};
}

// The pop-up's own state is set up by the caller first; false while another pop-up is open.
bool canOpen(const AppContext& c) { return c.events.mode == kModeNormal && c.popup.kind == PopupKind::kNone; }

// `placed`: where a row pop-up lies (PickerBox); the others are sized by their kind.
void open(AppContext& c, PopupKind kind, const ObjRef& field, int x, int y, const BoxRect* placed = nullptr) {
  PopupState& p = c.popup;
  p.kind = kind;
  p.field = field;
  // accepted is reset so that waitFor cannot read a choice left from an earlier pop-up.
  p.accepted = false;
  const BoxRect size = sizeOf(c, kind);
  // A placed box is used as it stands and is not passed through PlacePopup.
  p.box = placed ? *placed : PlacePopup(c, x, y, size.w, size.h);
  p.paintWasBlocked = c.draw.paintBlocked;
  c.draw.paintBlocked = true; // paint and update wait for the pop-up
  c.events.mode = modeOf(kind);
  c.page.repaint = true;
}

// Back to normal mode; the page is painted again without the pop-up.
void close(AppContext& c, bool accepted) {
  PopupState& p = c.popup;
  // accepted survives the close, so waitFor can read it afterwards. drawing is cleared so a pen
  // move after the close draws nothing, and the mode always returns to normal.
  p.kind = PopupKind::kNone;
  p.accepted = accepted;
  p.sign.drawing = false;
  c.draw.paintBlocked = p.paintWasBlocked;
  c.events.mode = kModeNormal;
  c.page.repaint = true;
}

// The chosen value into the field it was opened for; "<name>_Change" when it changed.
int intoField(AppContext& c, PopupKind kind) {
  FormObject* o = Live(c, c.popup.field);
  // Returns 0 when the field is gone or was never set, as for a script's pop-up.
  if (!o) return 0;
  // A copy of the old value; only a real change runs the field's Change handler further down.
  const std::string before = o->value;
  switch (kind) {
    // The date goes into the field as its decimal yyyymmdd digits.
    case PopupKind::kCalendar: SetValueText(c.page, *o, std::to_string(c.popup.cal.date)); break;
    case PopupKind::kCalculator: SetValueNumber(c, c.page, *o, CalculatorValue(c.popup.calc)); break;
    case PopupKind::kSignature: {
      Signature sig{SignatureArea(c, c.popup.box).w, SignatureArea(c, c.popup.box).h, c.popup.sign.strokes};
      // The strokes are encoded at the pad area's size and cut to the field's MaxLength.
      SetValueText(c.page, *o, EncodeSignature(sig, (size_t)o->MaxLength));
      break;
    }
    // A look-up field holds the chosen text, kLookupSeparator, then the key.
    case PopupKind::kLookup: StoreValue(*o, c.popup.lutText + kLookupSeparator + c.popup.lutKey); break;
    case PopupKind::kGrid: return kHandled; // read-only: the field keeps its value
    case PopupKind::kList: {
      int32_t& sel = *IntProperty(*o, "SelIDX");
      const std::vector<ListItem>& items = std::get<ListState>(o->state).items;
      const int32_t chosen = c.popup.list.current;
      // A choice out of range, or the same as the current SelIDX, changes nothing and runs no
      // event.
      if (chosen < 0 || (size_t)chosen >= items.size() || chosen == sel) return kHandled;
      sel = chosen;
      // A combo also takes the item's label as its value. Change runs whenever SelIDX moves, even
      // when the label is the same.
      if (o->type == kTypeCombo) StoreValue(*o, items[(size_t)chosen].label); // its edit text
      return kHandled | RunChange(c, c.popup.field.index);
    }
    case PopupKind::kNone: return 0;
  }
  if (o->value == before) return kHandled;
  return kHandled | RunChange(c, c.popup.field.index);
}

// An input's answer acted on: a choice is kept for dateval and calcval and goes into the field.
int answer(AppContext& c, PopupAnswer a) {
  if (a == PopupAnswer::kOpen) {
    // A pop-up that stays open is only repainted.
    c.page.repaint = true;
    return kHandled;
  }
  const PopupKind kind = c.popup.kind;
  bool accepted = a == PopupAnswer::kAccept;
  // dateval and calcval are updated only on an accepted choice, so a cancel keeps their previous
  // values.
  if (accepted && kind == PopupKind::kCalendar) c.builtins.dateBoxValue = c.popup.cal.date;
  if (accepted && kind == PopupKind::kCalculator) c.interp.calcValue = CalculatorValue(c.popup.calc);
  if (accepted && (kind == PopupKind::kLookup || kind == PopupKind::kGrid)) {
    std::string key, text; // the last choice stays when this one found no row
    // A look-up or grid answer counts as accepted only when PickedRow yields a row. Otherwise it
    // is treated as a cancel.
    accepted = PickedRow(c, c.popup.pick, key, text);
    if (accepted) c.popup.lutKey = std::move(key), c.popup.lutText = std::move(text);
  }
  // The pop-up is closed before intoField, so the field's Change handler runs in normal mode with
  // the paint block restored.
  close(c, accepted);
  return accepted ? intoField(c, kind) | kHandled : kHandled;
}

// Waits for a script's pop-up in the host's loop; it is closed unanswered if still open after.
bool waitFor(AppContext& c) {
  // Without a host loop the pop-up is still open here and closes unanswered, so the call returns
  // false. A quit request also gives false, even after a choice.
  if (c.popup.loop) c.popup.loop(c);
  if (c.popup.kind != PopupKind::kNone) close(c, false);
  return c.popup.accepted && !c.run.quit;
}

int32_t intProperty(const FormObject& o, const char* name) {
  const int32_t* v = IntProperty(o, name);
  // A missing property reads as 0.
  return v ? *v : 0;
}

// A field's DatX / CalX / SignX and their Y: both 0 (unset) centres the pop-up.
void fieldPlace(const FormObject& o, const char* xName, const char* yName, int& x, int& y) {
  x = intProperty(o, xName), y = intProperty(o, yName);
  // Only both being 0 centres the pop-up. A single 0 coordinate stays at 0.
  if (x == 0 && y == 0) x = y = -1;
}

// A script's row pop-up set up afresh: workspace -1 is the controls', maxRows 0 the default; a
// '?' in the SQL gives it a search line.
RowPickState& startPicker(AppContext& c, PickerMode mode, std::string_view sql, int workspace, int maxRows) {
  RowPickState& pick = c.popup.pick;
  // The whole state is reset, so nothing from an earlier look-up or grid carries over.
  pick = RowPickState{};
  pick.mode = mode;
  pick.sql = std::string(sql);
  // A negative workspace selects kControlWorkspace.
  pick.workspace = workspace < 0 ? kControlWorkspace : workspace;
  // Any '?' in the SQL gives the pop-up a search line.
  pick.searchable = pick.sql.find('?') != std::string::npos;
  pick.maxRows = maxRows > 0 ? maxRows : kPickerRowsMax;
  return pick;
}

// A look-up by index search over q: typing searches again.
void searchIndex(RowPickState& pick, db::IndexQuery q) {
  // An index search is searchable even when its SQL has no '?'.
  pick.indexed = pick.searchable = true;
  pick.index = std::move(q);
}

// A LUT's look-up over its table, searched by what the field holds in LutSearchStr: through its
// IDXName when it has one, else by "like".
bool openFieldLookup(AppContext& c, int n) {
  FormObject& o = *c.page.objects[(size_t)n];
  const std::string& id = *TextProperty(o, "IDField");
  const std::string& show = *TextProperty(o, "ShowField");
  const std::string& table = *TextProperty(o, "TableName");
  const std::string& index = *TextProperty(o, "IDXName");
  // With IDField id, ShowField name and TableName t, the SQL becomes "select id,name from t where
  // name like '?%'". The '?' makes the pop-up searchable.
  const std::string sql = "select " + id + "," + show + " from " + table + " where " + show + " like '?%'";
  RowPickState& pick = startPicker(c, PickerMode::kLookup, sql, -1, intProperty(o, "MaxRows"));
  if (!index.empty()) searchIndex(pick, {id, table, index, show});
  pick.title = *TextProperty(o, "Label");
  pick.search = *TextProperty(o, "LutSearchStr");
  // The rows are filled before placing, so PickerBox can size the box from them. If filling
  // failed, no pop-up opens.
  FillPicker(c, pick);
  if (pick.failed) return false;
  const BoxRect box = PickerBox(c, pick, intProperty(o, "LutX"), intProperty(o, "LutY"), intProperty(o, "LutW"),
                                intProperty(o, "LutH"));
  // x and y are ignored, because the box is already placed.
  open(c, PopupKind::kLookup, RefOf(c, n), 0, 0, &box);
  return true;
}

// A GRID field's read-only grid over its SQL.
bool openFieldGrid(AppContext& c, int n) {
  FormObject& o = *c.page.objects[(size_t)n];
  // The field's SQL may carry a workspace, which is split off first.
  const WorkspaceSql q = SplitWorkspace(*TextProperty(o, "SQL"));
  RowPickState& pick = startPicker(c, PickerMode::kGrid, q.sql, q.workspace, intProperty(o, "MaxRows"));
  pick.title = o.Name;
  FillPicker(c, pick);
  if (pick.failed) return false;
  SetPickerWidths(c, pick, "");
  const BoxRect box = PickerBox(c, pick, 0, 0, 0, 0);
  open(c, PopupKind::kGrid, RefOf(c, n), 0, 0, &box);
  return true;
}

} // namespace

int OpenFieldPopup(AppContext& c, int n) {
  if (!canOpen(c) || n < 0 || n >= (int)c.page.objects.size()) return 0;
  const FormObject& o = *c.page.objects[(size_t)n];
  int x = -1, y = -1;
  switch (o.kind) {
    case kKindDate: {
      // A value that does not start with digits reads as 0 for StartCalendar.
      const int32_t value = (int32_t)std::strtol(o.value.c_str(), nullptr, 10);
      StartCalendar(c.popup.cal, value, builtins::TodayBuiltin(c), intProperty(o, "DatMin"), intProperty(o, "DatMax"),
                    DateFormatOf(o));
      fieldPlace(o, "DatX", "DatY", x, y);
      open(c, PopupKind::kCalendar, RefOf(c, n), x, y);
      return kHandled;
    }
    case kKindCalc:
      StartCalculator(c.popup.calc, std::get<TextFieldState>(o.state).number, *TextProperty(o, "Format"));
      fieldPlace(o, "CalX", "CalY", x, y);
      open(c, PopupKind::kCalculator, RefOf(c, n), x, y);
      return kHandled;
    case kKindSignature:
      // Every opening starts the pad empty; strokes from earlier signing are dropped.
      c.popup.sign = SignatureState{};
      fieldPlace(o, "SignX", "SignY", x, y);
      open(c, PopupKind::kSignature, RefOf(c, n), x, y);
      return kHandled;
    case kKindLut: return openFieldLookup(c, n) ? kHandled : 0;
    case kKindGrid: return openFieldGrid(c, n) ? kHandled : 0;
    case kKindList: case kKindCombo: return OpenListPopup(c, n);
    case kKindPopup: {
      const std::string text = o.handler; // the box's loop may replace the page
      ShowMessage(c, text, kPopupMessageTitle, 0, 0, 0);
      return kHandled;
    }
    default: return 0;
  }
}

int OpenListPopup(AppContext& c, int n) {
  if (!canOpen(c) || n < 0 || n >= (int)c.page.objects.size()) return 0;
  const FormObject& o = *c.page.objects[(size_t)n];
  const ListState* list = std::get_if<ListState>(&o.state);
  // Lists without items, and full lists, open no drop-down.
  if (!list || list->items.empty() || o.kind == kKindFullList) return 0;
  const BoxRect box = StartListPopup(c, o, c.popup.list);
  open(c, PopupKind::kList, RefOf(c, n), 0, 0, &box);
  return kHandled;
}

int32_t PickDate(AppContext& c, int32_t date, int x, int y, int kind, int32_t min, int32_t max) {
  if (!canOpen(c)) return 0;
  DateFormat f;
  // kind 3 sets both fullYear and monthFirst; kind 0 sets neither.
  f.fullYear = kind & kKindFullYear;
  f.monthFirst = kind & kKindMonthFirst;
  StartCalendar(c.popup.cal, date, builtins::TodayBuiltin(c), min, max, f);
  open(c, PopupKind::kCalendar, ObjRef{}, x, y);
  // Gives 0 when the calendar could not open, was cancelled, or a quit came during the wait.
  return waitFor(c) ? c.popup.cal.date : 0;
}

bool PickNumber(AppContext& c, double start, int x, int y, double& out) {
  if (!canOpen(c)) return false;
  // The calculator starts with no format; showCalc applies the script's format to the result
  // afterwards.
  StartCalculator(c.popup.calc, start, {});
  open(c, PopupKind::kCalculator, ObjRef{}, x, y);
  if (!waitFor(c)) return false;
  // out is written only for an accepted result.
  out = CalculatorValue(c.popup.calc);
  return true;
}

int ShowLookup(AppContext& c, const LookupRequest& r) {
  // A second look-up while one is open raises an error and returns -1, which showLookup turns into
  // 0. Any other open pop-up just gives 0.
  if (c.popup.kind == PopupKind::kLookup) return script::RaiseError(c.interp, script::kErrLutOpen), -1;
  if (!canOpen(c)) return 0;
  RowPickState& pick = startPicker(c, PickerMode::kLookup, r.sql, r.workspace, r.maxRows);
  if (const size_t at = r.sql.find(kIndexSearchTag); at != std::string_view::npos) {
    db::IndexQuery q;
    // An IDX: query that fails to parse reports its message and returns before anything opens.
    if (!db::ParseIndexQuery(r.sql.substr(at + kIndexSearchTag.size()), q)) {
      db::SetMessage(c, kErrIndexDescription);
      ShowControlError(c, kErrIndexDescription);
      return 0;
    }
    searchIndex(pick, std::move(q));
  }
  // The search text is cut to kSearchMax bytes.
  pick.search = std::string(CutText(r.search, kSearchMax));
  FillPicker(c, pick);
  if (pick.failed) return 0;
  const BoxRect box = PickerBox(c, pick, r.x, r.y, r.w, r.h);
  open(c, PopupKind::kLookup, ObjRef{}, 0, 0, &box);
  return waitFor(c) ? 1 : 0;
}

int ShowGrid(AppContext& c, const GridRequest& r) {
  if (c.popup.kind == PopupKind::kGrid) return script::RaiseError(c.interp, script::kErrGridOpen), -1;
  if (!canOpen(c)) return 0;
  RowPickState& pick = startPicker(c, PickerMode::kGrid, r.sql, r.workspace, r.maxRows);
  pick.title = std::string(r.title);
  pick.headerFont = r.headerFont, pick.rowFont = r.rowFont;
  FillPicker(c, pick);
  if (pick.failed) return 0;
  SetPickerWidths(c, pick, r.widths);
  const BoxRect box = PickerBox(c, pick, 0, 0, 0, 0);
  open(c, PopupKind::kGrid, ObjRef{}, 0, 0, &box);
  // pick refers to c.popup.pick, which still holds the row after the close. Row 0 gives 1, so 0
  // stays free to mean closed.
  return waitFor(c) ? pick.current + 1 : 0;
}

// While the message box is shown, the pop-up does not take input.
bool PopupTakesInput(const AppContext& c) { return c.popup.kind != PopupKind::kNone && !c.box.shown; }

int PopupKey(AppContext& c, int code) {
  PopupState& p = c.popup;
  switch (p.kind) {
    case PopupKind::kCalendar: return answer(c, CalendarKey(p.cal, code));
    case PopupKind::kCalculator: return answer(c, CalculatorKey(p.calc, code));
    case PopupKind::kSignature: return answer(c, SignatureKey(p.sign, code));
    case PopupKind::kLookup: case PopupKind::kGrid: return answer(c, PickerKey(c, p.pick, code));
    case PopupKind::kList: {
      const FormObject* o = Live(c, p.field);
      // A list whose field has gone away is cancelled by any key.
      return answer(c, o ? ListPopupKey(p.list, *o, code) : PopupAnswer::kCancel);
    }
    case PopupKind::kNone: break;
  }
  // With no pop-up open, keys reach the menu only in menu mode.
  return c.events.mode == kModeMenu ? MenuKey(c, code) : 0;
}

int PopupPenDown(AppContext& c, int x, int y) {
  PopupState& p = c.popup;
  switch (p.kind) {
    case PopupKind::kCalendar: return answer(c, CalendarTap(c, p.cal, p.box, x, y));
    case PopupKind::kCalculator: return answer(c, CalculatorTap(c, p.calc, p.box, x, y));
    case PopupKind::kSignature: return answer(c, SignaturePenDown(c, p.sign, p.box, x, y));
    case PopupKind::kLookup: case PopupKind::kGrid: return answer(c, PickerTap(c, p.pick, p.box, x, y));
    case PopupKind::kList: {
      const FormObject* o = Live(c, p.field);
      return answer(c, o ? ListPopupTap(p.list, *o, p.box, x, y) : PopupAnswer::kCancel);
    }
    case PopupKind::kNone: break;
  }
  return c.events.mode == kModeMenu ? MenuPenDown(c, x, y) : 0;
}

int PopupPenUp(AppContext& c, int x, int y) {
  // Only the signature pad and the menu act on a pen up; the other pop-ups answer on pen down.
  if (c.popup.kind == PopupKind::kSignature) {
    SignaturePenUp(c.popup.sign);
    return kHandled;
  }
  return c.events.mode == kModeMenu ? MenuPenUp(c, x, y) : 0;
}

int PopupPenMove(AppContext& c, int x, int y) {
  PopupState& p = c.popup;
  if (p.kind == PopupKind::kList) {
    const FormObject* o = Live(c, p.field);
    // A list repaints only when the hover reports a change.
    if (!o || !ListPopupHover(p.list, *o, p.box, x, y)) return 0;
    c.page.repaint = true;
    return kHandled;
  }
  // A signature pen move draws only while the pen is down on the pad.
  if (p.kind != PopupKind::kSignature || !p.sign.drawing) return 0;
  SignaturePenMove(c, p.sign, p.box, x, y);
  c.page.repaint = true;
  return kHandled;
}

int PopupDoubleTap(AppContext& c, int x, int y) {
  // A double tap inside the calculator is handled as one more press, through PopupPenDown.
  if (c.popup.kind != PopupKind::kCalculator || !c.popup.box.Contains(x, y)) return 0;
  return PopupPenDown(c, x, y);
}

void PaintPopups(AppContext& c) {
  // The menu is painted first and checks the surface itself, so the pop-up, if any, lies over it.
  PaintMenu(c);
  PopupState& p = c.popup;
  const gfx::Surface s = PopupSurface(c);
  if (!s.pixels) return;
  switch (p.kind) {
    case PopupKind::kCalendar: PaintCalendar(c, s, p.cal, p.box); break;
    case PopupKind::kCalculator: PaintCalculator(c, s, p.calc, p.box); break;
    case PopupKind::kSignature: PaintSignaturePad(c, s, p.sign, p.box); break;
    case PopupKind::kLookup: case PopupKind::kGrid: PaintPicker(c, s, p.pick, p.box); break;
    case PopupKind::kList:
      if (const FormObject* o = Live(c, p.field)) PaintListPopup(c, s, *o, p.list, p.box);
      break;
    case PopupKind::kNone: break;
  }
}

void DropPopups(AppContext& c) {
  // An open pop-up closes unanswered, and the menu closes as well.
  if (c.popup.kind != PopupKind::kNone) close(c, false);
  HideMenu(c);
}

} // namespace yorv::forms
