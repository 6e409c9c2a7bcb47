// The TREE control's node table: nodes entered by id, the hidden root (id 0), adding, inserting,
// moving and removing nodes, the child walk, the search by item tag, and the rows the expanded
// nodes lay out as. No drawing and no events here: tree_view.h paints the rows and takes the pen
// and the keys; tree_script.cpp is what scripts call.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace yorv::forms {

constexpr int32_t kRootNode = 0;   // the root's id; 0 also means "no node" where a node is asked for
constexpr int32_t kNodeExpanded = 0x1; // NodeState bit: the children are shown
constexpr std::string_view kRootText = "root";

struct TreeNode {
  std::string text;
  int32_t tag = 0;                  // ItemTag: free for the script, searched by finditem
  int32_t parent = -1;              // id; -1 for the root and for removed nodes
  std::vector<int32_t> children;    // ids in display order
  int32_t state = 0;                // NodeState: kNodeExpanded
  int32_t style = 0;                // NodeStyle: character style of the text
  int32_t image = 0;                // NodeImage: element of the tree's sprite array
  int32_t textColour = -1, textBg = -1;        // -1: the tree's TextColor, TextBgColor
  int32_t brdr = 0, grad = 0, gradDir = 0;     // 0: the tree's TextBrdrColor, TextGrad, TextGradDir
  bool live = false;                // entered in the table and not removed
};

// The tree's own record (FormObject::state of a TREE). Ids index `nodes`; a removed id stays
// unused until RemoveAll empties the table, so an old id never names a newer node.
struct TreeState {
  std::vector<TreeNode> nodes;      // by id; nodes[0] is the root once a node was added
  int32_t cur = kRootNode;          // CurNode; 0 = none
  int32_t old = kRootNode;          // OldNode
  int32_t scrollX = 0, scrollY = 0; // pixels, kept within the content by the view
  // What the last paint found (painting keeps them, hence mutable): the widest row, rows x
  // RowHeight, and whether the content passed the view's width and height.
  mutable int32_t contentW = 0, contentH = 0;
  mutable bool wide = false, tall = false;
  std::vector<script::Text> sprites; // node images: copies of the elements of setimage's array
};

// The node of id, or null when id names none (removed, never made, out of range).
TreeNode* Node(TreeState& t, int32_t id);
const TreeNode* Node(const TreeState& t, int32_t id);

// A new last child of parent (0 or -1: the root, made on first use with the text "root"). With
// `expandParent` (the tree's Expanded switch) the parent becomes expanded. Returns the new id, 0
// when parent names no node.
int32_t AddNode(TreeState& t, std::string_view text, int32_t parent, bool expandParent);
// A new node beside ref in ref's parent: before it (position 0) or after it (else). Returns the
// new id, 0 when ref has no parent.
int32_t InsertNode(TreeState& t, std::string_view text, int32_t ref, int32_t position, bool expandParent);
// Moves node id with its subtree: position 0 appends it to parent (the root when parent names no
// node); otherwise it goes beside parent as InsertNode with position - 1. A node is never moved
// into its own subtree. Returns id, 0 when id names no node (or is the root).
int32_t AttachNode(TreeState& t, int32_t id, int32_t parent, int32_t position);
// Removes id and its descendants; CurNode and OldNode are cleared. Returns 1, 0 when id names no
// node. Removing the root empties the tree.
int RemoveNode(TreeState& t, int32_t id);
void RemoveAll(TreeState& t);
// The child after `child` of parent (the first one when child is 0); 0 at the end.
int32_t NextChild(const TreeState& t, int32_t parent, int32_t child);
// Depth-first in display order through the subtree of start (the root when 0): the first node
// whose item tag equals `tag` (start itself included unless it is the root); 0 when none.
int32_t FindItem(const TreeState& t, int32_t tag, int32_t start);
// id is start or lies in start's subtree.
bool InSubtree(const TreeState& t, int32_t id, int32_t start);

// One laid-out row: the nodes the expanded nodes show, depth-first in display order.
struct TreeRow {
  int32_t id = 0;
  int32_t depth = 0;        // 0 for top-level nodes
  bool last = false;        // the last child of its parent
  uint64_t more = 0;        // bit d: the ancestor at depth d (d < 64) has siblings after it
};
std::vector<TreeRow> VisibleRows(const TreeState& t);
// The row index of id among rows, -1 when it is not shown.
int RowOf(const std::vector<TreeRow>& rows, int32_t id);

} // namespace yorv::forms
