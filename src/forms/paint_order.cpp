// The page paint with its events: the background, Form_PrePaint, each shown object between its
// "<name>_PrePaint" and "<name>_Paint", the free text, the scroll bar, and last Form_Paint (normal
// mode, no message box); an open pop-up and then an open message box are drawn over it all. The painter's steps:
// paint_page.cpp.
//
// A handler may load another page, set a new surface size or ask for a paint itself: the surface
// is taken again after every handler, the objects are counted again, the paint stops when the
// page went, and a page that arrived meanwhile is painted after it (once for each arrival, a few
// times at most). A paint asked for while one runs (update in Form_Paint) is not started.
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/message_box.h"
#include "forms/paint.h"
#include "forms/page.h"
#include "forms/popups.h"
#include "forms/scroll_view.h"
#include "forms/soft_keyboard.h"
#include "forms/styles.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr int kMaxPaintPasses = 4; // pages painted in one call when handlers keep loading others

// The paint events of one pass: after a script error no more of them run in it; a page change
// (or quitting) ends the pass.
struct PaintEvents {
  AppContext& c;
  uint32_t epoch;
  bool on = true;
  bool gone = false;
  // Runs one event's result through; false when the pass must stop.
  bool after(int result) {
    if (c.events.pageEpoch != epoch || (result & kMovedPage) || Ends(c, result & ~kScriptError)) gone = true;
    if (result & kScriptError) on = false;
    return !gone;
  }
  bool form(FormEvent e) { return !on || after(RaiseFormEvent(c, e)); }
  bool object(int n, ObjEvent e) { return !on || after(RaiseObjectEvent(c, n, e)); }
  bool rows(int n) { return !on || after(PaintScriptRows(c, n)); }
};

// One paint of the page as it is; stops when a handler moved away from it.
void paintOnce(AppContext& c) {
  if (!gfx::PageSurface(c).pixels) return;
  EnsureStyles(c);
  if (c.page.failed) {
    Canvas cv{c, gfx::PageSurface(c)};
    PaintBackground(cv);
    PaintErrorScreen(cv);
    return;
  }
  PaintEvents ev{c, c.events.pageEpoch};
  PaintBackground(Canvas{c, gfx::PageSurface(c)});
  if (!ev.form(kEvPrePaint)) return;
  for (size_t i = 0; i < c.page.objects.size(); ++i) {
    const int n = (int)i;
    if (!ObjectShows(Canvas{c, gfx::PageSurface(c)}, n)) continue;
    if (!ev.object(n, kObjPrePaint)) return;
    PaintObjectAt(Canvas{c, gfx::PageSurface(c)}, n); // checks again that it shows
    if (!ev.rows(n) || !ev.object(n, kObjPaint)) return;
  }
  const Canvas cv{c, gfx::PageSurface(c)};
  if (!cv.s.pixels) return;
  PaintRuns(cv);
  PaintScrollBar(cv);
  if (c.events.mode == kModeNormal && !c.box.shown) ev.form(kEvPaint);
}

} // namespace

void PaintPage(AppContext& c) {
  EventState& ev = c.events;
  if (ev.paintDepth > 0) return; // update inside a paint handler, or a page shown from one
  ++ev.paintDepth;
  for (int pass = 0; pass < kMaxPaintPasses; ++pass) {
    const uint32_t epoch = ev.pageEpoch;
    paintOnce(c);
    if (ev.pageEpoch == epoch) break; // else a handler showed another page, whose own paint was not started
  }
  --ev.paintDepth;
  PaintKeyboard(c);
  PaintPopups(c);
  if (c.box.shown) { // an open box stays over the page
    c.box.pageRepainted = true;
    PaintMessageBox(c);
  }
}

void PaintFocused(AppContext& c) {
  EventState& ev = c.events;
  const int n = c.page.focus;
  if (ev.paintDepth > 0 || c.page.failed || !ObjectShows(Canvas{c, gfx::PageSurface(c)}, n)) return;
  ++ev.paintDepth;
  PaintEvents events{c, ev.pageEpoch};
  if (events.object(n, kObjPrePaint)) {
    PaintObjectAt(Canvas{c, gfx::PageSurface(c)}, n);
    if (events.rows(n)) events.object(n, kObjPaint);
  }
  --ev.paintDepth;
  PaintPopups(c);
}

} // namespace yorv::forms
