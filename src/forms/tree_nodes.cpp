// The tree's node table.
#include "forms/tree_nodes.h"

#include <algorithm>
#include <cassert>

namespace yorv::forms {

namespace {

// A missing or dead root clears the whole table, discarding any leftover nodes, and starts again
// with one expanded root.
void ensureRoot(TreeState& t) {
  if (!t.nodes.empty() && t.nodes[kRootNode].live) return;
  t.nodes.clear();
  TreeNode root;
  root.text = kRootText;
  root.state = kNodeExpanded;
  root.live = true;
  t.nodes.push_back(std::move(root));
}

// Ids are indexes into nodes and only grow. Removed slots stay behind, dead.
int32_t newNode(TreeState& t, std::string_view text, int32_t parent) {
  TreeNode n;
  n.text = text;
  n.parent = parent;
  n.live = true;
  t.nodes.push_back(std::move(n));
  return (int32_t)t.nodes.size() - 1;
}

void unlink(TreeState& t, int32_t id) {
  TreeNode* n = Node(t, id);
  if (!n || n->parent < 0) return;
  std::vector<int32_t>& siblings = t.nodes[(size_t)n->parent].children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
  n->parent = -1;
}

// Puts id into parent's children at `at` (clamped).
void link(TreeState& t, int32_t id, int32_t parent, size_t at, bool expandParent) {
  // A position past the end appends the node.
  std::vector<int32_t>& children = t.nodes[(size_t)parent].children;
  children.insert(children.begin() + (long)std::min(at, children.size()), id);
  t.nodes[(size_t)id].parent = parent;
  if (expandParent) t.nodes[(size_t)parent].state |= kNodeExpanded;
}

// Returns v.size() when id is not present.
size_t indexIn(const std::vector<int32_t>& v, int32_t id) {
  return (size_t)(std::find(v.begin(), v.end(), id) - v.begin());
}

} // namespace

// Returns null for a negative id, an id past the table or a removed node.
TreeNode* Node(TreeState& t, int32_t id) {
  return id >= 0 && (size_t)id < t.nodes.size() && t.nodes[(size_t)id].live ? &t.nodes[(size_t)id] : nullptr;
}

const TreeNode* Node(const TreeState& t, int32_t id) {
  return id >= 0 && (size_t)id < t.nodes.size() && t.nodes[(size_t)id].live ? &t.nodes[(size_t)id] : nullptr;
}

// A parent of 0 or less means the root, which is created if needed. A dead or unknown parent gives
// 0.
int32_t AddNode(TreeState& t, std::string_view text, int32_t parent, bool expandParent) {
  if (parent <= 0) {
    ensureRoot(t);
    parent = kRootNode;
  }
  if (!Node(t, parent)) return 0;
  int32_t id = newNode(t, text, parent);
  t.nodes[(size_t)id].parent = -1;
  // Only a non-root parent is expanded; ensureRoot creates the root already expanded.
  link(t, id, parent, t.nodes[(size_t)parent].children.size(), expandParent && parent != kRootNode);
  return id;
}

// The reference must be live and must have a parent, so the root cannot be one. Position 0 inserts
// before it and any other value after it: with children [4,7,9], ref 7 and position 1, at = 2,
// giving [4,7,new,9].
int32_t InsertNode(TreeState& t, std::string_view text, int32_t ref, int32_t position, bool expandParent) {
  const TreeNode* r = Node(t, ref);
  if (!r || r->parent < 0) return 0;
  const int32_t parent = r->parent;
  size_t at = indexIn(t.nodes[(size_t)parent].children, ref) + (position != 0 ? 1 : 0);
  int32_t id = newNode(t, text, -1);
  link(t, id, parent, at, expandParent && parent != kRootNode);
  return id;
}

// Moves an existing node. Position 0 makes it the parent's last child, using the root when the
// parent is dead. Position 1 places it just before the reference, and other values just after. A
// refused move returns id unmoved; 0 comes only for the root or a dead id.
int32_t AttachNode(TreeState& t, int32_t id, int32_t parent, int32_t position) {
  if (id == kRootNode || !Node(t, id)) return 0;
  if (id == parent) return id;
  if (position == 0) {
    if (!Node(t, parent)) parent = kRootNode;
    // Moving a node under one of its own descendants would make a cycle.
    if (InSubtree(t, parent, id)) return id; // into its own subtree: stays
    unlink(t, id);
    link(t, id, parent, t.nodes[(size_t)parent].children.size(), false);
    return id;
  }
  const TreeNode* ref = Node(t, parent);
  if (!ref || ref->parent < 0 || InSubtree(t, parent, id)) return id;
  unlink(t, id);
  // The reference's parent receives the node, beside the reference.
  const int32_t into = t.nodes[(size_t)parent].parent;
  size_t at = indexIn(t.nodes[(size_t)into].children, parent) + (position - 1 != 0 ? 1 : 0);
  link(t, id, into, at, false);
  return id;
}

// Removes the node and its whole subtree, with no recursion, and sends the current and previous
// selection back to the root. Removing the root empties the table.
int RemoveNode(TreeState& t, int32_t id) {
  if (!Node(t, id)) return 0;
  if (id == kRootNode) {
    RemoveAll(t);
    return 1;
  }
  unlink(t, id);
  std::vector<int32_t> stack{id};
  while (!stack.empty()) {
    int32_t k = stack.back();
    stack.pop_back();
    TreeNode& n = t.nodes[(size_t)k];
    stack.insert(stack.end(), n.children.begin(), n.children.end());
    n = TreeNode{}; // the text and children go; the id is never handed out again
  }
  t.cur = t.old = kRootNode;
  return 1;
}

// The next AddNode creates a new root.
void RemoveAll(TreeState& t) {
  t.nodes.clear();
  t.cur = t.old = kRootNode;
  t.scrollX = t.scrollY = 0;
}

// A child of 0 or less gives the first child. Both the last child and a child not in the list give
// 0, because indexIn then returns size().
int32_t NextChild(const TreeState& t, int32_t parent, int32_t child) {
  const TreeNode* p = Node(t, parent < 0 ? kRootNode : parent);
  if (!p || p->children.empty()) return 0;
  if (child <= 0) return p->children.front();
  size_t at = indexIn(p->children, child);
  return at + 1 < p->children.size() ? p->children[at + 1] : 0;
}

// Depth-first in display order from start, skipping the root itself. Returns the first match, or 0
// when there is none.
int32_t FindItem(const TreeState& t, int32_t tag, int32_t start) {
  if (start < 0) start = kRootNode;
  if (!Node(t, start)) return 0;
  std::vector<int32_t> stack{start};
  while (!stack.empty()) {
    int32_t k = stack.back();
    stack.pop_back();
    const TreeNode& n = t.nodes[(size_t)k];
    if (k != kRootNode && n.tag == tag) return k;
    stack.insert(stack.end(), n.children.rbegin(), n.children.rend()); // first child on top
  }
  return 0;
}

// Walks from id up through its parents. It is true when start is reached, including when id equals
// start, and false for a dead id.
bool InSubtree(const TreeState& t, int32_t id, int32_t start) {
  for (const TreeNode* n = Node(t, id); n; n = Node(t, n->parent)) {
    if (id == start) return true;
    id = n->parent;
  }
  return false;
}

std::vector<TreeRow> VisibleRows(const TreeState& t) {
  std::vector<TreeRow> rows;
  const TreeNode* root = Node(t, kRootNode);
  if (!root) return rows;
  // Each level keeps the list it walks and the next index in it.
  struct Level {
    const std::vector<int32_t>* list;
    size_t next;
  };
  // An explicit stack of levels keeps deep trees off the call stack.
  std::vector<Level> levels{{&root->children, 0}};
  uint64_t more = 0;
  while (!levels.empty()) {
    // lv is not used after the push_back below, which may move the levels.
    Level& lv = levels.back();
    const size_t depth = levels.size() - 1;
    if (lv.next >= lv.list->size()) {
      levels.pop_back();
      continue;
    }
    const int32_t id = (*lv.list)[lv.next++];
    const bool last = lv.next == lv.list->size();
    const uint64_t bit = depth < 64 ? uint64_t{1} << depth : 0;
    more = last ? more & ~bit : more | bit;
    rows.push_back({id, (int32_t)depth, last, more});
    const TreeNode& n = t.nodes[(size_t)id];
    assert(n.live);
    if ((n.state & kNodeExpanded) && !n.children.empty()) levels.push_back({&n.children, 0});
  }
  return rows;
}

// Returns -1 when the node is not among the visible rows.
int RowOf(const std::vector<TreeRow>& rows, int32_t id) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].id == id) return (int)i;
  return -1;
}

} // namespace yorv::forms
