// SCROLLVIEW: a touch-scrolled view of rows. Rows come from SQL (drawn by the runtime in the
// column looks of setattr) or from the script (RowPaint). The pen drags the rows; a flick leaves
// a fling that the periodic tick slows down; content pulled past an end springs back.
#pragma once
#include <span>

#include "forms/object_methods.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct FormObject;
struct Canvas;
struct Place;

// At creation: the defaults (RowHeight 70, holdpix and clickpix 5, DecelFactor 90, no selection).
void InitScrollView(const AppContext& c, FormObject& o);
// After the markup's attributes, and when SQL changes: loads the rows and lays the view out.
void LoadScrollView(AppContext& c, FormObject& o);
// RowCount, RowHeight, ScrollIDX, W or H changed: bounds them and places the content again.
void LayOutScrollView(const AppContext& c, FormObject& o);

void PaintScrollView(const Canvas& cv, const FormObject& o, const Place& p);
// After the view painted itself: a view without SQL runs "<name>_RowPaint(row, pressed)" for each
// visible row below RowCount, drawing into the row's strip, which then goes into the view.
// HandlerResult bits.
int PaintScriptRows(AppContext& c, int n);

// The pen on view n (focused, enabled): down starts a touch, moves drag the rows, up ends it as a
// tap or a fling. A right tap coming up on the view picks LongCurSel. HandlerResult bits.
int ScrollViewDown(AppContext& c, int n, int x, int y);
bool ScrollViewDrag(AppContext& c, int n, int x, int y);
int ScrollViewUp(AppContext& c, int n, int x, int y);
int ScrollViewLongTap(AppContext& c, int n, int x, int y);

// A key on the focused view: up and down move CurSel by a row, page up and down by a view, home
// and end to the first and last row, each bringing it into view; Enter selects it (a MultiSelect
// view toggles its mark) and runs "<name>_RowSel". HandlerResult bits, 0 for other keys.
int ScrollViewKey(AppContext& c, int n, int code);

// One periodic tick for every moving view of the page.
void StepScrollViews(AppContext& c);

std::span<const MethodRow> ScrollViewMethods();
std::span<const ReadRow> ScrollViewReads();

} // namespace yorv::forms
