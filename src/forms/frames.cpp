// Frames: members, the modal stack, tabs and their strip, the frame's paint and its script rows.
// Sections: members and showing; tabs; taps and follow-ups; painting; script rows.
#include "forms/frames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/event_state.h"
#include "forms/events.h"
#include "forms/focus.h"
#include "forms/focus_change.h"
#include "forms/handlers.h"
#include "forms/name_index.h"
#include "forms/object_methods.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/paint.h"
#include "forms/row_selection.h"
#include "forms/script_access.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/state.h"
#include "script/tokens.h"

namespace yorv::forms {

namespace {

constexpr size_t kMaxNesting = 64; // frames a show or hide passes through
constexpr int kTabPadding = 6;  // left and right of a tab's label
constexpr int kCloseInset = 3;  // the close box's cross stops this far inside it
constexpr int kErrTooManyFrames = 96;

int32_t& ext(FormObject& f, std::string_view name) { return *IntProperty(f, name); }
int32_t ext(const FormObject& f, std::string_view name) { return *IntProperty(f, name); }
std::string& objectsOf(FormObject& f) { return *TextProperty(f, "Objects"); }
const std::string& objectsOf(const FormObject& f) { return *TextProperty(f, "Objects"); }
FrameState& framed(FormObject& f) { return std::get<FrameState>(f.state); }
const FrameState& framed(const FormObject& f) { return std::get<FrameState>(f.state); }

bool tabbed(const FormObject& f) { return ext(f, "Tabbed") != 0; }

std::vector<std::string> splitNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) names.emplace_back(item);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// Calls f for every object of the page named by the frame's Objects (all objects of a name).
template <class F>
void forMembers(PageState& pg, const FormObject& frame, F f) {
  const std::string& members = objectsOf(frame);
  if (members.empty()) return;
  for (auto& o : pg.objects)
    if (o.get() != &frame && ListsName(members, o->Name)) f(*o);
}

// The member shown by tab k: every object of its name.
template <class F>
void forTab(PageState& pg, const FormObject& frame, size_t k, F f) {
  const std::vector<FrameTab>& tabs = framed(frame).tabs;
  if (k >= tabs.size()) return;
  for (int i = 0; FormObject* o = FindObject(pg.names, pg.objects, tabs[k].name, i); ++i)
    if (o != &frame) f(*o);
}

// Shows or hides o, and the members of a frame (a tabbed one: its current tab only). Each frame
// passes the change on once per call, so frames that list each other end.
void setShownOnce(PageState& pg, FormObject& o, bool shown, std::vector<const FormObject*>& seen) {
  o.Hidden = shown ? 0 : 1;
  if (o.type != kTypeFrame || seen.size() >= kMaxNesting || std::find(seen.begin(), seen.end(), &o) != seen.end())
    return;
  seen.push_back(&o);
  if (!tabbed(o)) {
    forMembers(pg, o, [&](FormObject& m) { setShownOnce(pg, m, shown, seen); });
    return;
  }
  const std::vector<FrameTab>& tabs = framed(o).tabs;
  const size_t cur = (size_t)ext(o, "CurTab");
  const bool showsTab = shown && cur < tabs.size();
  forMembers(pg, o, [&](FormObject& m) {
    if (!showsTab || !SameName(m.Name, tabs[cur].name)) setShownOnce(pg, m, false, seen);
  });
  if (showsTab) forTab(pg, o, cur, [&](FormObject& m) { setShownOnce(pg, m, true, seen); });
}

void setShown(PageState& pg, FormObject& o, bool shown) {
  std::vector<const FormObject*> seen;
  setShownOnce(pg, o, shown, seen);
}

void buildTabs(FormObject& f) {
  std::vector<FrameTab> tabs;
  for (std::string& name : splitNames(objectsOf(f))) {
    FrameTab tab{std::move(name), {}};
    for (const FrameTab& old : framed(f).tabs) // a label addtab gave stays with its object
      if (SameName(old.name, tab.name)) tab.label = old.label;
    tabs.push_back(std::move(tab));
  }
  framed(f).tabs = std::move(tabs);
  int32_t& cur = ext(f, "CurTab");
  cur = std::clamp<int32_t>(cur, 0, std::max<int32_t>((int32_t)framed(f).tabs.size() - 1, 0));
}

// Whether the focus may stay where it is; else it moves on (or goes when nothing may take it).
int refocus(AppContext& c) {
  PageState& pg = c.page;
  if (pg.focus < 0 || CanTakeFocus(c, pg.focus)) return 0;
  const int before = pg.focus;
  int result = FocusNext(c);
  if (!(result & kMovedPage) && pg.focus == before) result |= ChangeFocus(c, -1);
  return result;
}

// Selects tab k of a shown frame: its member shows, the others hide.
void selectTab(PageState& pg, FormObject& f, int32_t k) {
  ext(f, "CurTab") = k;
  if (!f.Hidden) setShown(pg, f, true);
  pg.repaint = true;
}

int tabHeight(const FormObject& f) {
  const int32_t h = ext(f, "TabHeight");
  return h < kTabHeightMin ? kTabHeightDefault : std::min(h, f.H > 0 ? f.H : h);
}

std::string labelOf(const PageState& pg, const FrameTab& tab) {
  if (!tab.label.empty()) return tab.label;
  const FormObject* o = FindObject(pg.names, pg.objects, tab.name, 0);
  return o && !o->value.empty() ? o->value : tab.name;
}

// The tabs' boxes along the top of the frame at (x, y), in order.
struct TabBox {
  int x, y, w, h;
  std::string label;
};
std::vector<TabBox> tabBoxes(const AppContext& c, const FormObject& f, int x, int y) {
  std::vector<TabBox> boxes;
  int at = x + ext(f, "FrameXOffset") + ext(f, "InitGap");
  const int top = y + ext(f, "FrameYOffset"), h = tabHeight(f);
  for (const FrameTab& tab : framed(f).tabs) {
    std::string label = labelOf(c.page, tab);
    const int w = gfx::TextWidth(c, gfx::DecodeText(c, label, false), f.Style & kStyleCharMask, f.Font) + 2 * kTabPadding;
    boxes.push_back({at, top, w, h, std::move(label)});
    at += w;
  }
  return boxes;
}

int clientX(const AppContext& c, const FormObject& o) { return o.X - (o.Scrollable ? c.draw.scrollX : 0); }
int clientY(const AppContext& c, const FormObject& o) { return o.Y - (o.Scrollable ? c.draw.scrollY : 0); }

} // namespace

// --- Members and showing ------------------------------------------------------------------------

void LayOutFrames(AppContext& c) {
  PageState& pg = c.page;
  for (auto& o : pg.objects) {
    if (o->type != kTypeFrame) continue;
    if (tabbed(*o)) buildTabs(*o);
    if (ext(*o, "Modal")) setShown(pg, *o, false);
    else if (tabbed(*o)) setShown(pg, *o, !o->Hidden);
  }
  // The first focus was chosen before the frames hid what they hide.
  if (pg.focus >= 0 && pg.focus < (int)pg.objects.size() && !TakesFocus(*pg.objects[(size_t)pg.focus])) {
    pg.focus = -1;
    for (size_t i = 0; i < pg.objects.size() && pg.focus < 0; ++i)
      if (TakesFocus(*pg.objects[i])) pg.focus = (int)i;
  }
}

int ShowFrame(AppContext& c, FormObject& f, bool shown) {
  PageState& pg = c.page;
  const bool modal = ext(f, "Modal") != 0;
  std::vector<int32_t>& stack = c.events.modalFrames;
  const int n = ObjectNumber(pg, f);
  pg.repaint = true;
  if (!shown || !modal) {
    setShown(pg, f, shown);
    if (modal) TopModalFrame(c); // drops it when it was on top
    refocus(c);
    return 1;
  }
  if (std::find(stack.begin(), stack.end(), n) == stack.end()) {
    TopModalFrame(c);
    if ((int)stack.size() >= kMaxModalFrames) {
      script::RaiseError(c.interp, kErrTooManyFrames);
      return 0;
    }
    stack.push_back(n);
  }
  setShown(pg, f, true);
  if (!CanTakeFocus(c, pg.focus)) FocusNext(c);
  return 1;
}

void MoveMembers(AppContext& c, const FormObject& f, int32_t dx, int32_t dy) {
  forMembers(c.page, f, [&](FormObject& m) {
    m.X = (int32_t)((uint32_t)m.X + (uint32_t)dx);
    m.Y = (int32_t)((uint32_t)m.Y + (uint32_t)dy);
  });
  c.page.repaint = true;
}

// --- Taps and follow-ups ------------------------------------------------------------------------

int TabAt(const AppContext& c, const FormObject& f, int x, int y) {
  if (f.type != kTypeFrame || !tabbed(f)) return -1;
  const std::vector<TabBox> boxes = tabBoxes(c, f, clientX(c, f), clientY(c, f));
  const int right = clientX(c, f) + std::max(f.W, 0);
  for (size_t k = 0; k < boxes.size(); ++k) {
    const TabBox& b = boxes[k];
    if (x >= b.x && x < std::min(b.x + b.w, right) && y >= b.y && y < b.y + b.h) return (int)k;
  }
  return -1;
}

int FrameTap(AppContext& c, int n, int x, int y) {
  FormObject& f = *c.page.objects[(size_t)n];
  const int k = TabAt(c, f, x, y);
  if (k < 0 || k == ext(f, "CurTab")) return kHandled;
  ext(f, "OldTab") = ext(f, "CurTab");
  selectTab(c.page, f, k);
  int result = kHandled | refocus(c);
  if (Ends(c, result)) return result;
  return result | RunNamedEvent(c, n, "Change");
}

int FrameAssigned(AppContext& c, FormObject& f, std::string_view name, int32_t before, FormError& err) {
  (void)err;
  if (SameName(name, "X")) MoveMembers(c, f, f.X - before, 0);
  else if (SameName(name, "Y")) MoveMembers(c, f, 0, f.Y - before);
  else if (SameName(name, "Hidden")) ShowFrame(c, f, f.Hidden == 0);
  else if (SameName(name, "Modal") && ext(f, "Modal")) ShowFrame(c, f, false);
  else if (SameName(name, "CurTab") || SameName(name, "Tabbed") || SameName(name, "Objects")) {
    if (tabbed(f)) {
      buildTabs(f);
      selectTab(c.page, f, ext(f, "CurTab"));
    }
  }
  c.page.repaint = true;
  return kDueRepaint;
}

// --- Painting -----------------------------------------------------------------------------------

void PaintFrame(const Canvas& cv, const FormObject& o, const Place& p) {
  const AppContext& c = cv.c;
  Look l = LookOf(o, false);
  const int32_t bgGrad = ext(o, "BgGradient");
  const bool modal = ext(o, "Modal") != 0;
  if (!modal) l.bg = kNoColour; // members may come before a plain frame in page order: only its border
  else if (HasColour(bgGrad)) l.grad = bgGrad, l.gradDir = ext(o, "BgGradientDir");
  if (!tabbed(o)) {
    PaintBox(cv.s, o, p, l);
  } else {
    // The body below the strip, then the tabs; the current one opens into the body.
    const int th = tabHeight(o);
    PaintBox(cv.s, o, Place{p.x, p.y + th - 1, p.w, p.h - th + 1}, l);
    const int32_t cur = ext(o, "CurTab");
    const int32_t buttonBg = ext(o, "ButtonBG");
    const std::vector<TabBox> boxes = tabBoxes(c, o, p.x, p.y);
    gfx::Surface strip = cv.s;
    strip.clipW = std::clamp(p.x + p.w, 0, cv.s.clipW); // tabs past the frame's width are cut
    for (size_t k = 0; k < boxes.size(); ++k) {
      const TabBox& b = boxes[k];
      const bool selected = (int32_t)k == cur;
      Look tl{o.FG, selected ? o.SelBG : (HasColour(buttonBg) ? buttonBg : o.BG), o.Brdr,
              selected ? ext(o, "ButtonSelGrad") : ext(o, "ButtonGrad"), ext(o, "ButtonGradDir")};
      const Place tp{b.x, b.y, b.w, b.h - (selected ? 0 : 1)};
      PaintBox(strip, o, tp, tl);
      if (selected && HasColour(tl.bg)) gfx::HLine(strip, b.x + 1, b.y + b.h - 1, b.x + b.w - 2, 1, (uint16_t)tl.bg);
      PaintBoxText(Canvas{c, strip}, o, tp, b.label, tl.fg, (o.Style & kStyleCharMask) | kStyleCentre);
    }
  }
  if (!modal || !HasColour(l.fg)) return;
  // The caption (its value) along the top and the close box at the top right, a cross in a square
  // of the frame font's line height: a tap there acts as the cancel key.
  const int side = gfx::LineHeight(c, o.Font);
  PaintBoxText(cv, o, Place{p.x, p.y, p.w - side, side}, o.value, l.fg, o.Style);
  const int x = p.x + p.w - side, y = p.y;
  gfx::Rect(cv.s, x, y, side - 1, side - 1, 1, 0, (uint16_t)l.fg, 0);
  gfx::Line(cv.s, x + kCloseInset, y + kCloseInset, x + side - 1 - kCloseInset, y + side - 1 - kCloseInset, 1, (uint16_t)l.fg);
  gfx::Line(cv.s, x + side - 1 - kCloseInset, y + kCloseInset, x + kCloseInset, y + side - 1 - kCloseInset, 1, (uint16_t)l.fg);
}

// --- Script rows --------------------------------------------------------------------------------

namespace {

// addtab(label, object): the object's tab, appended to Objects when it has none; its index.
int addTab(AppContext& c, FormObject& f, bool paren, script::Value* out) {
  script::Value label, name;
  script::MakeString(label, script::kDefaultStringCapacity);
  script::MakeString(name, script::kDefaultStringCapacity);
  if (!ReadArguments(c, "s s,0", {&label, &name}, paren)) return 0;
  if (!tabbed(f)) ext(f, "Tabbed") = 1;
  buildTabs(f);
  std::vector<FrameTab>& tabs = framed(f).tabs;
  std::string object(name.view());
  int32_t index = -1;
  for (size_t k = 0; k < tabs.size(); ++k)
    if (SameName(tabs[k].name, object)) index = (int32_t)k;
  if (index < 0 && !object.empty()) {
    std::string& members = objectsOf(f);
    members += (members.empty() ? "" : ",") + object;
    tabs.push_back({object, std::string(label.view())});
    index = (int32_t)tabs.size() - 1;
  } else if (index >= 0 && label.view().size()) {
    tabs[(size_t)index].label = label.view();
  }
  selectTab(c.page, f, ext(f, "CurTab"));
  if (out) SetNumberResult(*out, index);
  return 1;
}

// removetab(i): tab i goes from the strip and from Objects; its object is hidden.
int removeTab(AppContext& c, FormObject& f, bool paren, script::Value* out) {
  int32_t k = 0;
  if (!ReadArguments(c, "i", {&k}, paren)) return 0;
  buildTabs(f);
  std::vector<FrameTab>& tabs = framed(f).tabs;
  const bool inRange = k >= 0 && (size_t)k < tabs.size();
  if (inRange) {
    forTab(c.page, f, (size_t)k, [&](FormObject& m) { setShown(c.page, m, false); });
    tabs.erase(tabs.begin() + k);
    std::string joined;
    for (const FrameTab& t : tabs) joined += (joined.empty() ? "" : ",") + t.name;
    objectsOf(f) = joined;
    int32_t& cur = ext(f, "CurTab");
    if (cur > k || cur >= (int32_t)tabs.size()) cur = std::max(cur - 1, 0);
    selectTab(c.page, f, cur);
    refocus(c);
  }
  if (out) SetNumberResult(*out, inRange ? 1 : 0);
  return 1;
}

bool paren(AppContext& c) { return *script::SkipBlanks(c.interp.tok.at.prog) == '('; }

int addTabMethod(AppContext& c, FormObject& f) { return addTab(c, f, paren(c), nullptr); }
int removeTabMethod(AppContext& c, FormObject& f) { return removeTab(c, f, paren(c), nullptr); }
int addTabRead(AppContext& c, FormObject& f, bool, bool withArgs, script::Value& out) {
  if (!withArgs) return RaiseFormError(c, {kErrMethodNotFound, "addtab"}), 0;
  return addTab(c, f, true, &out);
}
int removeTabRead(AppContext& c, FormObject& f, bool, bool withArgs, script::Value& out) {
  if (!withArgs) return RaiseFormError(c, {kErrMethodNotFound, "removetab"}), 0;
  return removeTab(c, f, true, &out);
}

// A frame's rows are its tabs, and like a scroll view without MultiSelect it has one selected:
// the current tab. A frame without tabs has none selected and takes no selection.
std::vector<int32_t> selectedTab(const FormObject& f) {
  const int32_t cur = ext(f, "CurTab");
  if (!tabbed(f) || cur < 0 || (size_t)cur >= framed(f).tabs.size()) return {};
  return {cur};
}

// The first listed tab becomes the current one, as when the script sets CurTab (no Change).
int32_t selectTabOf(AppContext& c, FormObject& f, std::span<const int32_t> rows) {
  if (!tabbed(f)) return 0;
  buildTabs(f);
  for (const int32_t k : rows) {
    if (k < 0 || (size_t)k >= framed(f).tabs.size()) continue;
    selectTab(c.page, f, k);
    return 1;
  }
  return 0;
}

constexpr SelectionOps kSelection{selectedTab, selectTabOf};

constexpr uint64_t kFrame = ClassBit(kTypeFrame);
constexpr MethodRow kMethods[] = {{"addtab", kFrame, addTabMethod},
                                  {"removetab", kFrame, removeTabMethod},
                                  {"getselected", kFrame, SelectionMethod<kSelection, false>},
                                  {"setselected", kFrame, SelectionMethod<kSelection, true>}};
constexpr ReadRow kReads[] = {{"addtab", kFrame, addTabRead},
                              {"removetab", kFrame, removeTabRead},
                              {"getselected", kFrame, SelectionRead<kSelection, false>},
                              {"setselected", kFrame, SelectionRead<kSelection, true>}};

} // namespace

std::span<const MethodRow> FrameMethods() { return kMethods; }
std::span<const ReadRow> FrameReads() { return kReads; }

} // namespace yorv::forms
