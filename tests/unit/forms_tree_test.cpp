// The TREE control: its node table (ids, the hidden root, insert, attach, remove, the child walk,
// finditem), the script's indexed properties and methods, the pen on its rows (expand area, text,
// indentation) and bars, its keys and events, and its rows on the screen.
#include <gtest/gtest.h>

#include <string>

#include "forms/properties.h"
#include "forms/tree_nodes.h"
#include "forms/tree_view.h"
#include "forms_page_fixture.h"
#include "gfx/image_element.h"
#include "host/window.h"
#include "script/interp.h"

namespace yorv::forms {
namespace {

TEST(TreeNodes, IdsTheRootAndTheirOrder) {
  TreeState t;
  const int32_t a = AddNode(t, "a", 0, false);
  EXPECT_NE(a, 0) << "the first node is a top-level node, not the root";
  EXPECT_EQ(Node(t, kRootNode)->text, "root");
  const int32_t b = AddNode(t, "b", -1, false), a1 = AddNode(t, "a1", a, false);
  EXPECT_EQ(AddNode(t, "x", 999, false), 0) << "a parent that names no node";
  const int32_t before = InsertNode(t, "a0", a1, 0, false), after = InsertNode(t, "c", b, 1, false);
  EXPECT_EQ(InsertNode(t, "x", kRootNode, 0, false), 0) << "the root has no parent";
  auto children = [&](int32_t p) {
    std::string s;
    for (int32_t k = NextChild(t, p, 0); k; k = NextChild(t, p, k)) s += Node(t, k)->text + " ";
    return s;
  };
  EXPECT_EQ(children(0), "a b c ");
  EXPECT_EQ(children(a), "a0 a1 ");
  EXPECT_FALSE(Node(t, a)->state & kNodeExpanded) << "Expanded off: a parent stays collapsed";

  EXPECT_EQ(AttachNode(t, a, a1, 0), a) << "into its own subtree: stays";
  EXPECT_EQ(children(0), "a b c ");
  EXPECT_EQ(AttachNode(t, after, a, 0), after);
  EXPECT_EQ(children(a), "a0 a1 c ");
  EXPECT_EQ(AttachNode(t, after, b, 1), after) << "position 1: before b";
  EXPECT_EQ(children(0), "a c b ");
  EXPECT_EQ(AttachNode(t, b, b, 0), b);

  Node(t, a1)->tag = 7;
  Node(t, b)->tag = 7;
  EXPECT_EQ(FindItem(t, 7, 0), a1) << "depth first in display order";
  EXPECT_EQ(FindItem(t, 7, b), b);
  EXPECT_EQ(FindItem(t, 8, 0), 0);

  t.cur = a1;
  EXPECT_EQ(RemoveNode(t, a), 1);
  for (int32_t gone : {a, a1, before}) EXPECT_EQ(Node(t, gone), nullptr) << gone;
  EXPECT_EQ(t.cur, kRootNode) << "removing clears CurNode";
  EXPECT_EQ(RemoveNode(t, a), 0);
  EXPECT_GT(AddNode(t, "new", 0, false), before) << "an old id never names a newer node";
}

TEST(TreeNodes, ExpandedSwitchAndVisibleRows) {
  TreeState t;
  const int32_t a = AddNode(t, "a", 0, true);
  const int32_t a1 = AddNode(t, "a1", a, true);
  AddNode(t, "a11", a1, true);
  AddNode(t, "b", 0, true);
  EXPECT_TRUE(Node(t, a)->state & kNodeExpanded);
  std::string rows;
  for (const TreeRow& r : VisibleRows(t)) rows += Node(t, r.id)->text + ":" + std::to_string(r.depth) + (r.last ? "L " : " ");
  EXPECT_EQ(rows, "a:0 a1:1L a11:2L b:0L ");
  Node(t, a)->state = 0;
  EXPECT_EQ(VisibleRows(t).size(), 2u);
}

class Tree : public test::PageTest {
 protected:
  // A tree of 100 x 120 at (10, 10): rows of 20, a vertical bar, the view 87 wide.
  void build(const std::string& extra = "", const std::string& subs = "") {
    show("<TREE NAME=\"t\" X=\"10\" Y=\"10\" W=\"100\" H=\"120\"" + extra + ">\n<TEXT NAME=\"after\" Y=\"150\">",
         "a = #t.addnode(\"Fruit\", 0)\n"
         "b = #t.addnode(\"Apple\", a)\n"
         "cc = #t.addnode(\"Pear\", a)\n"
         "d = #t.addnode(\"Nuts\", 0)\n" +
             subs);
  }
  TreeState& tree() { return std::get<TreeState>(obj("t").state); }
  int32_t id(std::string_view text) {
    for (size_t k = 0; k < tree().nodes.size(); ++k)
      if (tree().nodes[k].live && tree().nodes[k].text == text) return (int32_t)k;
    return -1;
  }
};

const char* const kTracer =
    "sub t_Click\n print \"click \", #t.curnode\nendsub\n"
    "sub t_Change\n print \"change \", #t.oldnode, \">\", #t.curnode\nendsub\n"
    "sub t_Expanded\n print \"expanded\"\nendsub\n"
    "sub t_Collapsed\n print \"collapsed\"\nendsub\n";

TEST_F(Tree, ScriptOperationsAndNodeFields) {
  build("", "sub go\n"
            " print #t.childcount(a), \" \", #t.nodeparent(b), \" \", #t.nodename$(cc)\n"
            " #t.itemtag(cc) = 42\n print #t.finditem(42), \" \", #t.finditem(43, 0)\n"
            " #t.nodestate(a) = 1\n print #t.nodestate(a), \" \", #t.nextchild(a), \" \", #t.nextchild(a, b)\n"
            " n = #t.insertnode(\"Plum\", b, 0)\n print #t.nodename$(#t.nextchild(a))\n"
            " print #t.removenode(a), \" [\", #t.nodename$(b), \"] \", #t.childcount(0)\n"
            " #t.curnode = d\n print #t.curnode\n"
            " print #t.attachnode(d, d), \" \", #t.removeall()\n"
            "endsub\n");
  runHandler("go");
  EXPECT_EQ(take(), "2 1 Pear\n3 0\n1 2 3\nPlum\n1 [] 1\n4\n4 1\n");
  EXPECT_EQ(tree().nodes.size(), 0u);
}

TEST_F(Tree, TapsOnTheExpandAreaTheTextAndTheIndentation) {
  build("", kTracer);
  const int row0 = 10 + 10, row1 = 10 + 30; // middles of the first two rows
  const int left0 = 10 + kTreeMargin;       // top-level left edge; the expand area is 16 wide
  tap(left0 + 3, row0);
  EXPECT_EQ(take(), "change 0>1\nexpanded\nclick 1\n");
  EXPECT_TRUE(Node(tree(), 1)->state & kNodeExpanded);
  tap(left0 + 40, row1); // the text of Apple, now the second row
  EXPECT_EQ(take(), "change 1>2\nclick 2\n");
  tap(left0 + 2, row1); // left of Apple's own edge: its indentation
  EXPECT_EQ(take(), "click 2\n");
  tap(left0 + 3, row0); // collapses Fruit
  EXPECT_EQ(take(), "change 2>1\ncollapsed\nclick 1\n");
  tap(left0 + 40, 10 + 110); // below the last row
  EXPECT_EQ(take(), "click 1\n");
}

TEST_F(Tree, KeysMoveExpandAndDelete) {
  build(" EXPANDED=\"1\"", kTracer);
  EXPECT_EQ(focused(), "t");
  auto key = [&](int code) { return OnKey(*c, code); };
  key(kKeyDown);
  EXPECT_EQ(take(), "change 0>1\n") << "from no current node to the first row";
  key(kKeyDown);
  key(kKeyDown);
  key(kKeyDown);
  EXPECT_EQ(tree().cur, id("Nuts"));
  take();
  key(kKeyUp);
  EXPECT_EQ(tree().cur, id("Pear")) << "the last visible row of the previous sibling";
  take();
  key(kKeyLeft); // Pear has no children: to its parent, which collapses
  EXPECT_EQ(take(), "change 3>1\ncollapsed\n");
  key(kKeyRight);
  EXPECT_EQ(take(), "expanded\n");
  key(kKeyDelete); // no DeleteNode sub: the runtime removes Fruit and its children
  EXPECT_EQ(id("Fruit"), -1);
  EXPECT_EQ(id("Apple"), -1);
  EXPECT_EQ(tree().cur, kRootNode);
  key(kKeyEnter);
  EXPECT_EQ(focused(), "after");
}

TEST_F(Tree, DeleteKeyLeavesTheNodeToADeleteNodeSub) {
  build("", "sub t_DeleteNode\n print \"delete \", #t.curnode\nendsub\n");
  tree().cur = id("Nuts");
  OnKey(*c, kKeyDelete);
  EXPECT_EQ(take(), "delete 4\n");
  EXPECT_EQ(id("Nuts"), 4);
}

TEST_F(Tree, ScrollsByItsBarAndToTheCurrentNode) {
  std::string adds;
  for (int i = 0; i < 30; ++i) adds += "x = #t.addnode(\"n" + std::to_string(i) + "\", 0)\n";
  show("<TREE NAME=\"t\" X=\"10\" Y=\"10\" W=\"100\" H=\"120\" SHOWSCROLL=\"3\">", adds);
  paint();
  EXPECT_EQ(tree().contentH, 30 * 20);
  const int barX = 10 + 100 - 13 + 5;
  tap(barX, 12); // the up arrow at the top: nothing above
  EXPECT_EQ(tree().scrollY, 0);
  tap(barX, 10 + 120 - 13 - 5); // the down arrow, above the horizontal bar
  EXPECT_EQ(tree().scrollY, 20);
  tap(barX, 10 + 60); // the track below the thumb: a view's height (107 pixels)
  EXPECT_EQ(tree().scrollY, 127);
  for (int i = 0; i < 40; ++i) OnKey(*c, kKeyDown);
  EXPECT_EQ(tree().cur, 30);
  EXPECT_EQ(tree().scrollY, 30 * 20 - (120 - 13)) << "the last row shows at the bottom";
}

TEST_F(Tree, RowsOnTheScreen) {
  const uint16_t kCyan = 2047, kBlue = 31, kBlack = 0;
  build(" EXPANDED=\"1\" FULLROWSEL=\"0\"");
  tree().cur = id("Apple");
  paint();
  // Fruit's plus box (expanded: a minus) at the left of the first row, in the line colour.
  const int box = 10 + kTreeMargin, mid0 = 10 + 10;
  EXPECT_EQ(at(box, mid0), kBlack);
  EXPECT_EQ(at(box + 4, mid0), kBlack) << "the minus";
  EXPECT_NE(at(box + 4, mid0 - 2), kBlack) << "no vertical stroke: expanded";
  // Apple, the current node: its text box in SelRowColor with a SelBrdrColor border, not the row.
  const int appleText = 10 + kTreeMargin + (0 + 2 / 4 + kTreeLevelBase) + 2 + kTreeLevelBase;
  EXPECT_GT(count(appleText, 30, 40, 20, kCyan), 200);
  EXPECT_GT(count(appleText, 30, 40, 20, kBlue), 20);
  EXPECT_EQ(count(10, 30, appleText - 10, 20, kCyan), 0);
  // Dotted lines join Apple and Pear to Fruit: every other pixel down Fruit's column.
  const int column = box + kTreeBoxSide / 2;
  EXPECT_GE(count(column, 30, 1, 20, kBlack), 9);
  // With FullRowSel the whole row is the selection's.
  *IntProperty(obj("t"), "FullRowSel") = 1;
  paint();
  EXPECT_GT(count(11, 31, 80, 18, kCyan), 600);
  // Nothing is drawn over the vertical bar: its track keeps its grey.
  EXPECT_EQ(count(10 + 87, 10, 13, 120, kCyan), 0);
}

TEST_F(Tree, NodeImagesFromTheSpriteArray) {
  const uint16_t kRed = 0xF800, kBlack = 0;
  build(" IMAGEWIDTH=\"12\" SHOWLINES=\"0\" SHOWPLUS=\"0\"");
  TreeState& t = tree();
  t.sprites.resize(2);
  ASSERT_TRUE(gfx::SizeElement(c->interp, t.sprites[1], 4, 4));
  gfx::WriteElementHeader(t.sprites[1], gfx::ElementHeader{4, 4, 0, 0, -1, -1});
  for (size_t i = 0; i < 16; ++i) gfx::SetElementValue(t.sprites[1], gfx::kElementHeader + i, kRed);
  Node(t, id("Fruit"))->image = 1; // Nuts keeps image 0: an empty element, a plain box
  paint();
  const int column = 10 + kTreeMargin + kTreeLevelBase; // 12 wide, rows 20 high
  EXPECT_EQ(count(column, 10, 12, 20, kRed), 16);
  EXPECT_EQ(at(column + 4, 10 + 8), kRed) << "centred: (12 - 4) / 2, (20 - 4) / 2";
  EXPECT_EQ(count(column, 30, 12, 20, kBlack), 10 * 10) << "Nuts: a plain box, the column less 2";
}

} // namespace
} // namespace yorv::forms
