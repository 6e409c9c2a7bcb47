// The scroll view: rows from SQL and their cells, painting the loaded rows, row background images,
// taps that select rows, a flick's fling and its slowing down, the elastic return, the selection
// methods, keys on the focused view and rows read ahead as it scrolls (Preload).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db/cursor.h"
#include "forms/events.h"
#include "forms/item_list.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "forms/scroll_view.h"
#include "forms_page_fixture.h"
#include "host/window.h"

namespace yorv::forms {
namespace {

class ScrollViews : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    openDatabase();
    exec("create table items(id integer, name text, picked integer)");
    exec("insert into items values(1,'Apples',0),(2,'Pears',1),(3,'Plums',0)");
  }
  int32_t prop(std::string_view name) { return *IntProperty(obj("v"), name); }
  const ScrollViewState& view() { return std::get<ScrollViewState>(obj("v").state); }
  // Ticks until the view stops: the offset after each tick.
  std::vector<int32_t> ticks() {
    std::vector<int32_t> at;
    for (int k = 0; k < 100000 && view().motion != ScrollMotion::kIdle; ++k) {
      AdvanceScrollView(*c);
      at.push_back(view().offset);
    }
    EXPECT_EQ(view().motion, ScrollMotion::kIdle);
    return at;
  }
};

constexpr const char* kEvents =
    "sub v_RowSel\n print \"sel \", #v.cursel\nendsub\n"
    "sub v_RowLongSel\n print \"long \", #v.longcursel\nendsub\n"
    "sub v_RowMouseDown(r, t, h)\n print \"down \", r, \" \", t, \" \", h\nendsub\n"
    "sub v_RowMouseUp(r, t, h)\n print \"up \", r\nendsub\n"
    "sub v_ScrollComplete\n print \"done\"\nendsub\n";

TEST_F(ScrollViews, SqlLoadsRowsAndCells) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" SQL=\"select id, name, picked from items order by id\""
       " LASTCOLISSEL=\"1\" MULTISELECT=\"1\">",
       "sub cells\n print #v.rowdata$(1, 2), \" \", #v.rowdata(0, 1), \" \", #v.reccount, \" \", #v.rowcount\nendsub\n"
       "sub outside\n print #v.rowdata$(1, 3)\nendsub\n"
       "sub reload\n #v.sql = \"select name from items where id > 1\"\n print #v.reccount, \" \", #v.rowdata$(0, 0)\nendsub\n");
  EXPECT_EQ(call("cells"), "Plums 2 3 3\n");
  EXPECT_EQ(view().marks, (std::vector<uint8_t>{0, 1, 0})); // the last column is the initial mark
  EXPECT_EQ(call("reload"), "2 Pears\n");
  EXPECT_EQ(script::RunRoutineCall(*c, "outside"), 0);
  EXPECT_EQ(c->interp.error.number, 82); // Index Out of Range.
}

TEST_F(ScrollViews, RowLimitAndFailedQuery) {
  c->scrollMaxRows = 20;
  exec("create table many(n integer)");
  exec("with recursive k(n) as (select 1 union all select n + 1 from k where n < 50) insert into many select n from k");
  show("<SCROLLVIEW NAME=\"v\" SQL=\"select n, n from many\"><SCROLLVIEW NAME=\"bad\" SQL=\"select x from nowhere\">");
  EXPECT_EQ(prop("reccount"), 20);
  EXPECT_TRUE(view().moreRows);
  EXPECT_EQ(*IntProperty(obj("bad"), "reccount"), 0);
}

TEST_F(ScrollViews, SqlRowsDrawEveryColumnButTheFirst) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" SQL=\"select name, name from items\">",
       "sub looks\n #v.setattr 0, 2, 2, 0, 0, 63488, 63488, 0, 0, 0\n"
       " #v.setattr 1, 2, 20, 0, 0, 31, 31, 0, 0, 0\nendsub\n"
       "sub bad\n #v.setattr 4, 0, 0, 0, 0, 0, 0, 0, 0, 0\nendsub\n");
  call("looks");
  paint();
  EXPECT_EQ(count(0, 0, 200, 140, 63488), 0); // the first column is the row's key
  EXPECT_GT(count(0, 18, 200, 20, 31), 0);
  EXPECT_EQ(script::RunRoutineCall(*c, "bad"), 0); // the column maximum is 4
}

TEST_F(ScrollViews, ScriptPaintsVisibleRowsIntoTheirStrips) {
  show("<SCROLLVIEW NAME=\"v\" X=\"20\" Y=\"0\" W=\"100\" H=\"140\" ROWCOUNT=\"5\" SCROLLIDX=\"3\">",
       "sub v_RowPaint(r, p)\n print \"row \", r, \" \", p\n fillrect(0, 0, 10, 10, 31)\nendsub\n");
  paint();
  EXPECT_EQ(take(), "row 3 0\nrow 4 0\n"); // the first visible row and the one below it
  EXPECT_EQ(count(20, 0, 10, 10, 31), 100);
  EXPECT_EQ(count(20, 70, 10, 10, 31), 100);
  EXPECT_EQ(count(0, 0, 20, 140, 31), 0);
}

TEST_F(ScrollViews, TapSelectsRowAndMultiSelectToggles) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWCOUNT=\"10\">"
       "<SCROLLVIEW NAME=\"m\" X=\"0\" Y=\"150\" W=\"200\" H=\"100\" ROWHEIGHT=\"20\" ROWCOUNT=\"10\" MULTISELECT=\"1\">",
       kEvents);
  tap(50, 80);
  EXPECT_EQ(take(), "down 1 70 70\nsel 1\nup 1\n");
  EXPECT_EQ(prop("CurSel"), 1);
  const auto marks = [&] { return std::get<ScrollViewState>(obj("m").state).marks; };
  tap(50, 175); // row 1 of m
  tap(50, 175);
  tap(50, 215); // row 3
  EXPECT_EQ(marks()[1], 0);
  EXPECT_EQ(marks()[3], 1);
  EXPECT_EQ(*IntProperty(obj("m"), "CurSel"), 3);
}

TEST_F(ScrollViews, FastFlickSlowsByDecelFactorAtGrowingIntervals) {
  const std::string markup = "<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"260\" ROWCOUNT=\"1000\">";
  const auto fling = [&](int decel) {
    show(markup, kEvents);
    *IntProperty(obj("v"), "DecelFactor") = decel;
    OnPenDown(*c, 50, 220);
    OnPenUp(*c, 50, 80);
    take();
    EXPECT_EQ(view().motion, ScrollMotion::kFling);
    std::vector<int32_t> at = ticks();
    EXPECT_EQ(take(), "done\n");
    std::vector<int32_t> steps;
    int32_t before = 0;
    for (int32_t o : at) steps.push_back(o - before), before = o;
    return steps;
  };
  const std::vector<int32_t> steps = fling(90);
  ASSERT_GE(steps.size(), 6u);
  // At most the row height less 4 per tick, then 10 % less after 1, 2, 3 ... ticks.
  EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 6), (std::vector<int32_t>{66, 59, 59, 53, 53, 53}));
  for (size_t k = 1; k < steps.size(); ++k) EXPECT_LE(steps[k], steps[k - 1]);
  int32_t far90 = view().offset;
  fling(99);
  EXPECT_GT(view().offset, far90);
}

TEST_F(ScrollViews, SnapEndsAFlingOnARowEdge) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"260\" ROWCOUNT=\"1000\" SNAP=\"7\">", kEvents);
  OnPenDown(*c, 50, 220);
  OnPenUp(*c, 50, 80);
  take();
  std::vector<int32_t> at = ticks();
  ASSERT_GE(at.size(), 2u);
  EXPECT_EQ(at.back() % 70, 0);
  EXPECT_LE(std::abs(at.back() - at[at.size() - 2]), 7);
  EXPECT_EQ(prop("ScrollY"), 0);
  EXPECT_EQ(prop("ScrollIDX"), at.back() / 70);
  EXPECT_EQ(take(), "done\n");
}

TEST_F(ScrollViews, PulledPastTheTopSpringsBack) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWCOUNT=\"10\">", kEvents);
  OnPenDown(*c, 50, 20);
  OnPenMove(*c, 50, 22); // within holdpix: nothing moves
  EXPECT_EQ(view().offset, 0);
  OnPenMove(*c, 50, 130);
  EXPECT_EQ(view().offset, -70); // one row at most
  OnPenUp(*c, 50, 130);
  take();
  std::vector<int32_t> at = ticks();
  EXPECT_EQ(at.back(), 0);
  EXPECT_EQ(prop("ScrollY"), 0);
  EXPECT_EQ(take(), "done\n");
}

// A Frozen view moves only when the script moves it: a fling under way stops, drags and flicks
// leave it, content pulled past the top is put back at once; taps still select (without Snap).
TEST_F(ScrollViews, FrozenStopsEveryMotionButNotSelection) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"260\" ROWCOUNT=\"1000\" SNAP=\"7\">", kEvents);
  OnPenDown(*c, 50, 220);
  OnPenUp(*c, 50, 80);
  AdvanceScrollView(*c);
  ASSERT_EQ(view().motion, ScrollMotion::kFling);
  const int32_t at = view().offset;
  ASSERT_NE(at % 70, 0);
  *IntProperty(obj("v"), "Frozen") = 1;
  take();
  AdvanceScrollView(*c);
  EXPECT_EQ(view().motion, ScrollMotion::kIdle);
  EXPECT_EQ(view().offset, at);
  EXPECT_EQ(take(), "done\n");
  OnPenDown(*c, 50, 220);
  OnPenMove(*c, 50, 80);
  OnPenUp(*c, 50, 80);
  EXPECT_EQ(view().motion, ScrollMotion::kIdle);
  EXPECT_EQ(view().offset, at);
  take();
  tap(50, 30); // row (30 + 66) / 70
  EXPECT_EQ(take(), "down 1 4 70\nsel 1\nup 1\n");
  EXPECT_EQ(view().offset, at);
  EXPECT_EQ(view().motion, ScrollMotion::kIdle);
  // Frozen half-way through a pull past the top.
  *IntProperty(obj("v"), "Frozen") = 0;
  *IntProperty(obj("v"), "ScrollIDX") = 0;
  LayOutScrollView(*c, obj("v"));
  OnPenDown(*c, 50, 20);
  OnPenMove(*c, 50, 130);
  ASSERT_LT(view().offset, 0);
  *IntProperty(obj("v"), "Frozen") = 1;
  OnPenUp(*c, 50, 130);
  EXPECT_EQ(view().motion, ScrollMotion::kIdle);
  EXPECT_EQ(view().offset, 0);
}

TEST_F(ScrollViews, SelectionMethodsAndLongTap) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWCOUNT=\"5\" MULTISELECT=\"1\">",
       std::string(kEvents) +
           "sub all\n #v.selectall\nendsub\nsub none\n #v.selectnone\nendsub\n"
           "sub one\n #v.select 2\nendsub\nsub bad\n #v.select 5\nendsub\n");
  call("all");
  EXPECT_EQ(view().marks, (std::vector<uint8_t>{1, 1, 1, 1, 1}));
  call("none");
  call("one");
  EXPECT_EQ(view().marks, (std::vector<uint8_t>{0, 0, 1, 0, 0}));
  EXPECT_EQ(prop("CurSel"), 2);
  EXPECT_EQ(script::RunRoutineCall(*c, "bad"), 0);
  OnRightDown(*c, 50, 100);
  EXPECT_EQ(take(), "");
  OnRightUp(*c, 50, 100);
  EXPECT_EQ(take(), "long 1\n");
  EXPECT_EQ(prop("LongCurSel"), 1);
}

TEST_F(ScrollViews, RowImagesFromSetImage) {
  constexpr uint16_t kNormal = 0x001F, kPressed = 0xF800, kSelected = 0x07E0, kBoth = 0xFFE0;
  std::string images = "sub images\n dims a$(5)\n"; // images 1 to 4; element 0 is the background buffer
  const uint16_t colours[] = {kNormal, kPressed, kSelected, kBoth};
  for (int k = 0; k < 4; ++k)
    images += "fillrect(0, 0, 10, 10, " + std::to_string(colours[k]) + ")\nr = getscreen(a$, 0, 0, " +
              std::to_string(k + 1) + ", 10, 10)\n";
  images += " #v.setimage a$\n #v.setattr 1, 100, 0, 0, 0, 0, 0, 0, 0, 0\nendsub\n";
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWHEIGHT=\"20\" SQL=\"select id, name from items\">"
       "<SCROLLVIEW NAME=\"s\" X=\"0\" Y=\"150\" W=\"200\" H=\"40\" ROWHEIGHT=\"20\" ROWCOUNT=\"2\">",
       images + "sub few\n dims b$(4)\n #v.setimage b$\nendsub\nsub pick\n #v.select 2\nendsub\n"
                "sub scriptimages\n dims a$(5)\n"
                " for k = 1 to 4\n  r = getscreen(a$, 0, 0, k, 10, 10)\n next\n #s.setimage a$\nendsub\n");
  ASSERT_EQ(script::RunRoutineCall(*c, "images"), 1) << c->interp.error.message;
  call("pick");
  OnPenDown(*c, 5, 25); // row 1 pressed
  paint();
  EXPECT_EQ(at(5, 5), kNormal);
  EXPECT_EQ(at(5, 25), kPressed);
  EXPECT_EQ(at(5, 45), kSelected);
  EXPECT_EQ(at(60, 5), at(60, 65)) << "beside the picture: the view as before";
  OnPenUp(*c, 5, 25); // a tap: row 1 becomes the current row
  call("pick");
  OnPenDown(*c, 5, 45); // the selected row pressed
  paint();
  EXPECT_EQ(at(5, 45), kBoth);
  OnPenUp(*c, 5, 45);
  // A view painted by the script gets the picture under what the script draws.
  call("scriptimages");
  paint();
  EXPECT_EQ(at(5, 155), at(5, 5));
  EXPECT_EQ(script::RunRoutineCall(*c, "few"), 0);
  EXPECT_NE(c->interp.error.message.find("Array Not Big Enough"), std::string::npos) << c->interp.error.message;
  EXPECT_NE(c->interp.error.message.find("Need 4 Sprites"), std::string::npos) << c->interp.error.message;
}

TEST_F(ScrollViews, SelectedRowsIntoAndFromAnArray) {
  const auto roundTrip = [](const std::string& v) {
    return "sub go_" + v + "\n dim a(5)\n a(0) = 3\n a(1) = -1\n a(2) = 1\n a(3) = 99\n a(4) = 3\n"
           " print #" + v + ".setselected(a, 5)\n dim b(1)\n b(0) = 7\n print #" + v + ".getselected(b), \" \", b(0)\n"
           " #" + v + ".setselected a, 1000\n dim c(3)\n"
           " print #" + v + ".getselected(c), \" \", c(0), \" \", c(1), \" \", c(2)\n"
           " print #" + v + ".setselected(a, -2), \" \", #" + v + ".getselected(c)\nendsub\n";
  };
  show("<SCROLLVIEW NAME=\"m\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWCOUNT=\"5\" MULTISELECT=\"1\">"
       "<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"150\" W=\"200\" H=\"100\" ROWCOUNT=\"5\">",
       roundTrip("m") + roundTrip("v") + "sub bare\n print #m.getselected\nendsub\n");
  // Out-of-range rows are passed over, a row listed twice counts once; n beyond the array stops
  // at its end, below 0 selects nothing; an array too small takes what fits.
  EXPECT_EQ(call("go_m"), "2\n2 1\n2 1 3 0\n0 0\n");
  EXPECT_EQ(call("go_v"), "1\n1 3\n1 3 0 0\n0 0\n"); // one current row: the first listed
  EXPECT_EQ(prop("CurSel"), -1);
  EXPECT_EQ(script::RunRoutineCall(*c, "bare"), 0);
}

TEST_F(ScrollViews, KeysMoveTheCurrentRowAndEnterSelects) {
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWCOUNT=\"10\" MULTISELECT=\"1\">"
       "<TEXT NAME=\"t\" X=\"0\" Y=\"150\">",
       kEvents);
  c->page.focus = number("v");
  const struct {
    int key;
    int32_t cur, offset;
  } moves[] = {
      {kKeyDown, 0, 0},        // from no row: the first in view
      {kKeyDown, 1, 0},        {kKeyDown, 2, 70},  // brought into view at the bottom
      {kKeyPageDown, 4, 210},  {kKeyEnd, 9, 560},  {kKeyDown, 9, 560},
      {kKeyPageUp, 7, 490},    {kKeyUp, 6, 420},   // at the top
      {kKeyHome, 0, 0},        {kKeyUp, 0, 0},
  };
  for (const auto& m : moves) {
    EXPECT_EQ(OnKey(*c, m.key) & kHandled, kHandled) << m.key;
    EXPECT_EQ(prop("CurSel"), m.cur) << m.key;
    EXPECT_EQ(view().offset, m.offset) << m.key;
  }
  EXPECT_EQ(take(), "");
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(take(), "sel 0\n");
  EXPECT_EQ(view().marks[0], 1);
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(view().marks[0], 0);
  OnKey(*c, kKeyRight);
  EXPECT_EQ(focused(), "t");
}

TEST_F(ScrollViews, PreloadReadsRowsAsTheViewNearsThem) {
  exec("create table many(n integer)");
  exec("with recursive k(n) as (select 1 union all select n + 1 from k where n < 200) insert into many select n from k");
  show("<SCROLLVIEW NAME=\"v\" X=\"0\" Y=\"0\" W=\"200\" H=\"140\" ROWHEIGHT=\"20\" PRELOAD=\"30\""
       " SQL=\"select n, n from many order by n\">"
       "<LIST NAME=\"l\" SQL=\"select n, n from many\">",
       "sub cell(r)\n print #v.rowdata$(1, r)\nendsub\n");
  EXPECT_EQ(prop("reccount"), 30);
  EXPECT_EQ(prop("RowCount"), 30);
  EXPECT_TRUE(view().moreRows);
  EXPECT_EQ(std::get<ListState>(obj("l").state).items.size(), 200u) << "no cursor is held open";
  // Dragging the rows up by 120 pixels shows rows 6..12: 30 past row 12 are wanted.
  OnPenDown(*c, 50, 130);
  OnPenMove(*c, 50, 10);
  OnPenUp(*c, 50, 10);
  EXPECT_EQ(prop("reccount"), 60);
  EXPECT_EQ(call("cell(59)"), "60\n");
  // The query stays open at its next row, and ends with the connection; the next read runs it
  // again past the rows loaded.
  ASSERT_TRUE(view().cursor && view().cursor->stmt);
  db::Workspace* ws = c->db.workspace.get();
  db::CloseDatabase(ws);
  EXPECT_FALSE(view().cursor->stmt);
  std::string msg;
  ASSERT_EQ(db::OpenDatabase(ws, c->db.path, msg), 0) << msg;
  for (int k = 0; k < 5 && prop("reccount") == 60; ++k) {
    OnPenDown(*c, 50, 130);
    OnPenMove(*c, 50, 10);
    OnPenUp(*c, 50, 10);
  }
  EXPECT_EQ(prop("reccount"), 90);
  EXPECT_EQ(call("cell(60)"), "61\n");
  // A fling reads ahead on its ticks.
  OnPenDown(*c, 50, 130);
  OnPenUp(*c, 50, 10);
  ticks();
  EXPECT_GT(prop("reccount"), 60);
  // Keys to the end until every row is read.
  c->page.focus = number("v");
  for (int k = 0; k < 20 && view().moreRows; ++k) OnKey(*c, kKeyEnd);
  OnKey(*c, kKeyEnd);
  EXPECT_FALSE(view().moreRows);
  EXPECT_EQ(prop("reccount"), 200);
  EXPECT_EQ(prop("RowCount"), 200);
  EXPECT_EQ(call("cell(199)"), "200\n");
  EXPECT_EQ(prop("CurSel"), 199);
}

} // namespace
} // namespace yorv::forms
