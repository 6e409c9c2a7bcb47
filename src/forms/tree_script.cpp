// What scripts call on a TREE: the node operations and node fields as indexed properties
// (`#t.addnode("a", 0)`, `#t.nodestate(n)`), the node fields written as statements
// (`#t.nodestate(n) = 1`), the operations also as statements, and CurNode assigned. An id that
// names no node makes an operation do nothing and give 0.
#include <array>
#include <string>
#include <utility>

#include "forms/object_methods.h"
#include "forms/script_access.h"
#include "forms/tree_view.h"
#include "gfx/image_element.h"
#include "host/context.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::forms {

namespace {

using script::Value;

// std::get throws std::bad_variant_access when the object's state holds no TreeState; every row
// built below carries kTree as its class mask.
TreeState& treeOf(FormObject& o) { return std::get<TreeState>(o.state); }
// The tree's Expanded property, read through PropsOf; any nonzero value makes AddNode and
// InsertNode expand the new node's parent.
bool expandsParents(const FormObject& o) { return PropsOf(o).expanded != 0; }

// The node fields a script reads and writes by id.
struct FieldRow {
  std::string_view name;
  // A pointer to member, so that one template instance per row reads or writes that int32_t of any
  // TreeNode.
  int32_t TreeNode::*field;
};
// A row's position here is the K of writeField and readField and its place at the head of kMethods
// and kReads. NodeName is not here: its field is text, handled by writeName and readName.
constexpr FieldRow kFields[] = {
    {"NodeStyle", &TreeNode::style},          {"NodeState", &TreeNode::state},
    {"ItemTag", &TreeNode::tag},              {"NodeImage", &TreeNode::image},
    {"NodeTextColor", &TreeNode::textColour}, {"NodeTextBgColor", &TreeNode::textBg},
    {"NodeBrdrColor", &TreeNode::brdr},       {"NodeGrad", &TreeNode::grad},
    {"NodeGradDir", &TreeNode::gradDir},
};

// The name the interpreter handed over is in the token buffer no more once arguments are read:
// each row knows its own.
template <size_t K>
int writeField(AppContext& c, FormObject& o) {
  int32_t id = 0, v = 0;
  if (!ReadIndexedWrite(c, id, &v, "i")) return 0;
  TreeState& t = treeOf(o);
  // An id that names no node still takes the statement and returns 1; nothing is stored, yet the
  // repaint is asked for. Values are stored as given, e.g. NodeState = 3 keeps bit 0x1
  // (kNodeExpanded) and bit 0x2.
  if (TreeNode* n = Node(t, id)) n->*kFields[K].field = v;
  c.page.repaint = true;
  return 1;
}

template <size_t K>
int readField(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t id = 0;
  if (!ReadIndexArgument(c, withArgs, id)) return 0;
  const TreeNode* n = Node(treeOf(o), id);
  // An unknown id reads as 0, which a script cannot tell from a live node's field that holds 0.
  SetNumberResult(out, n ? n->*kFields[K].field : 0);
  return 1;
}

int writeName(AppContext& c, FormObject& o) {
  int32_t id = 0;
  Value text;
  // The string gets a buffer of the default capacity before ReadIndexedWrite fills it through the
  // "s" format.
  script::MakeString(text, script::kDefaultStringCapacity);
  if (!ReadIndexedWrite(c, id, &text, "s")) return 0;
  // The view's characters are copied into the node's std::string, so the Value may go away after
  // this.
  if (TreeNode* n = Node(treeOf(o), id)) n->text = text.view();
  c.page.repaint = true;
  return 1;
}

int readName(AppContext& c, FormObject& o, bool text, bool withArgs, Value& out) {
  int32_t id = 0;
  if (!ReadIndexArgument(c, withArgs, id)) return 0;
  const TreeNode* n = Node(treeOf(o), id);
  // The conditional yields a temporary string, whose life the const reference extends to the end
  // of the function; an unknown id thus reads as an empty name.
  const std::string& name = n ? n->text : std::string();
  // A numeric read of NodeName gives 0. Only a text read copies the name, and a failed AssignText
  // makes the read fail.
  if (!text) return SetNumberResult(out, 0), 1;
  return script::AssignText(c.interp, out.text, name) ? 1 : 0;
}

// A read whose result is one number computed from the tree: the operations below.
using script::Variable;
using Operation = int32_t (*)(AppContext& c, FormObject& o, const int32_t* args, const Value& text, Variable* array);

// runOperation picks its argument pointers by the first letter of sig and by the whole string, so
// a new row needs a sig that one of its branches knows.
struct OperationRow {
  std::string_view name;
  std::string_view sig; // 's' comes first when there is one, 'b' likewise
  Operation fn;
};

// a[0] is the parent. The repaint is asked for even when AddNode makes nothing and gives 0.
int32_t opAdd(AppContext& c, FormObject& o, const int32_t* a, const Value& text, Variable*) {
  c.page.repaint = true;
  return AddNode(treeOf(o), text.view(), a[0], expandsParents(o));
}
int32_t opInsert(AppContext& c, FormObject& o, const int32_t* a, const Value& text, Variable*) {
  c.page.repaint = true;
  return InsertNode(treeOf(o), text.view(), a[0], a[1], expandsParents(o));
}
int32_t opRemove(AppContext& c, FormObject& o, const int32_t* a, const Value&, Variable*) {
  c.page.repaint = true;
  return RemoveNode(treeOf(o), a[0]);
}
int32_t opRemoveAll(AppContext& c, FormObject& o, const int32_t*, const Value&, Variable*) {
  c.page.repaint = true;
  RemoveAll(treeOf(o));
  return 1;
}
int32_t opParent(AppContext&, FormObject& o, const int32_t* a, const Value&, Variable*) {
  const TreeNode* n = Node(treeOf(o), a[0]);
  // A top-level node has parent 0 (the root) and the root has -1; both read as 0, so a script sees
  // no parent.
  return n && n->parent > 0 ? n->parent : 0;
}
int32_t opChildCount(AppContext&, FormObject& o, const int32_t* a, const Value&, Variable*) {
  // A negative id counts the root's children, the same as 0.
  const TreeNode* n = Node(treeOf(o), a[0] < 0 ? kRootNode : a[0]);
  return n ? (int32_t)n->children.size() : 0;
}
int32_t opFind(AppContext&, FormObject& o, const int32_t* a, const Value&, Variable*) {
  return FindItem(treeOf(o), a[0], a[1]);
}
int32_t opAttach(AppContext& c, FormObject& o, const int32_t* a, const Value&, Variable*) {
  c.page.repaint = true;
  return AttachNode(treeOf(o), a[0], a[1], a[2]);
}
int32_t opNextChild(AppContext&, FormObject& o, const int32_t* a, const Value&, Variable*) {
  return NextChild(treeOf(o), a[0], a[1]);
}
int32_t opCurNode(AppContext&, FormObject& o, const int32_t*, const Value&, Variable*) { return treeOf(o).cur; }
int32_t opOldNode(AppContext&, FormObject& o, const int32_t*, const Value&, Variable*) { return treeOf(o).old; }
// setimage(sprites, width): the node images are the array's elements (copied, so the script may
// change or drop the array); a width above 0 becomes ImageWidth.
int32_t opSetImage(AppContext& c, FormObject& o, const int32_t* a, const Value&, Variable* array) {
  TreeState& t = treeOf(o);
  // The whole image list is replaced, so images set by an earlier setimage are dropped.
  t.sprites = gfx::CopyElements(script::Val(array));
  // A width of 0 or less leaves ImageWidth as it is.
  if (a[0] > 0) *IntProperty(o, "ImageWidth") = a[0];
  c.page.repaint = true;
  // The count of copied elements, i.e. how many NodeImage values can draw a sprite.
  return (int32_t)t.sprites.size();
}

// A row's position here is the K of runOperation, readOperation and callOperation. curnode,
// oldnode and removeall have an empty sig, so only they may be read bare.
constexpr OperationRow kOperations[] = {
    {"addnode", "s i,0", opAdd},         {"insertnode", "s ii,0,0", opInsert},
    {"removenode", "i", opRemove},       {"removeall", "", opRemoveAll},
    {"nodeparent", "i", opParent},       {"childcount", "i", opChildCount},
    {"finditem", "i i,0", opFind},       {"attachnode", "ii i,0", opAttach},
    {"nextchild", "i i,0", opNextChild}, {"curnode", "", opCurNode},
    {"oldnode", "", opOldNode},          {"setimage", "b i,0", opSetImage},
};

// Reads the operation's arguments (in parentheses when `paren`) and runs it.
template <size_t K>
bool runOperation(AppContext& c, FormObject& o, bool paren, int32_t& result) {
  const OperationRow& row = kOperations[K];
  int32_t a[3] = {0, 0, 0};
  Value text;
  Variable* array = nullptr;
  bool ok;
  // Only addnode ("s i,0") and insertnode ("s ii,0,0") start with 's': the text first, then one or
  // two integers into a[0] and a[1].
  if (row.sig.starts_with('s')) {
    script::MakeString(text, script::kDefaultStringCapacity);
    ok = row.sig == "s i,0" ? ReadArguments(c, row.sig, {&text, &a[0]}, paren)
                            : ReadArguments(c, row.sig, {&text, &a[0], &a[1]}, paren);
  } else if (row.sig.starts_with('b')) {
    // Only setimage: the array variable, then the width into a[0].
    ok = ReadArguments(c, row.sig, {&array, &a[0]}, paren);
  } else if (row.sig.empty()) {
    // No arguments: a bare call passes, and with parentheses only the empty pair is read.
    ok = !paren || ReadArguments(c, "", {}, true);
  } else {
    // "i" has 1 (removenode, nodeparent, childcount); "i i,0" is 5 characters long, so 2
    // (finditem, nextchild); anything else 3, here only "ii i,0" (attachnode).
    const size_t given = row.sig == "i" ? 1 : row.sig.size() == 5 ? 2 : 3; // "i", "i i,0", "ii i,0"
    ok = given == 1   ? ReadArguments(c, row.sig, {&a[0]}, paren)
         : given == 2 ? ReadArguments(c, row.sig, {&a[0], &a[1]}, paren)
                      : ReadArguments(c, row.sig, {&a[0], &a[1], &a[2]}, paren);
  }
  if (!ok) return false;
  // Slots the signature does not fill stay 0 from the initialiser above.
  result = row.fn(c, o, a, text, array);
  return true;
}

template <size_t K>
int readOperation(AppContext& c, FormObject& o, bool, bool withArgs, Value& out) {
  int32_t result = 0;
  // Only rows with an empty sig may be read without arguments; the others raise method-not-found
  // with the row's name.
  if (!withArgs && !kOperations[K].sig.empty()) // the property named bare, without its arguments
    return RaiseFormError(c, {kErrMethodNotFound, std::string(kOperations[K].name)}), 0;
  // withArgs doubles as paren: an indexed read has its arguments in parentheses.
  if (!runOperation<K>(c, o, withArgs, result)) return 0;
  SetNumberResult(out, result);
  return 1;
}

template <size_t K>
int callOperation(AppContext& c, FormObject& o) {
  int32_t result = 0;
  // As a statement the parentheses are optional: the next non-blank character of the program
  // decides whether runOperation reads them. The result is dropped.
  return runOperation<K>(c, o, *script::SkipBlanks(c.interp.tok.at.prog) == '(', result) ? 1 : 0;
}

constexpr uint64_t kTree = ClassBit(kTypeTree);

template <size_t... K>
constexpr auto fieldMethods(std::index_sequence<K...>) {
  // The pack expansion builds one row per index, each pointing at its own instance writeField<K>,
  // so the handler knows its field without the name.
  return std::array<MethodRow, sizeof...(K)>{MethodRow{kFields[K].name, kTree, writeField<K>}...};
}
template <size_t... K>
constexpr auto fieldReads(std::index_sequence<K...>) {
  return std::array<ReadRow, sizeof...(K)>{ReadRow{kFields[K].name, kTree, readField<K>}...};
}
template <size_t... K>
constexpr auto operationMethods(std::index_sequence<K...>) {
  return std::array<MethodRow, sizeof...(K)>{MethodRow{kOperations[K].name, kTree, callOperation<K>}...};
}
template <size_t... K>
constexpr auto operationReads(std::index_sequence<K...>) {
  return std::array<ReadRow, sizeof...(K)>{ReadRow{kOperations[K].name, kTree, readOperation<K>}...};
}

template <class Row, size_t A, size_t B>
constexpr std::array<Row, A + B + 1> join(const std::array<Row, A>& a, const std::array<Row, B>& b, Row last) {
  // out{} needs Row to be default-constructible; each slot is then overwritten.
  std::array<Row, A + B + 1> out{};
  for (size_t i = 0; i < A; ++i) out[i] = a[i];
  for (size_t i = 0; i < B; ++i) out[A + i] = b[i];
  out[A + B] = last;
  return out;
}

// Twenty-two rows in all: the nine fields, the twelve operations, then NodeName last.
constexpr auto kMethods = join(fieldMethods(std::make_index_sequence<std::size(kFields)>()),
                               operationMethods(std::make_index_sequence<std::size(kOperations)>()),
                               MethodRow{"NodeName", kTree, writeName});
constexpr auto kReads = join(fieldReads(std::make_index_sequence<std::size(kFields)>()),
                             operationReads(std::make_index_sequence<std::size(kOperations)>()),
                             ReadRow{"NodeName", kTree, readName});

} // namespace

// Spans over the namespace-scope arrays, which live as long as the program.
std::span<const MethodRow> TreeMethods() { return kMethods; }
std::span<const ReadRow> TreeReads() { return kReads; }

int TreeAssigned(AppContext& c, FormObject& o, std::string_view name, const Assigned& a, FormError& err) {
  // For any name but CurNode, a property flagged kPropSpecial fails with property-not-found; any
  // other only asks for a repaint.
  if (!SameName(name, "CurNode")) {
    const PropRef p = FindProperty(o.kind, name, kPropValueKinds);
    if (p && (p.row->flags & kPropSpecial)) {
      err = {kErrPropertyNotFoundCode, std::string(name)};
      return kPropFailed;
    }
    c.page.repaint = true;
    return kDueRepaint;
  }
  TreeState& t = treeOf(o);
  const int32_t id = script::TruncToInt(a.number);
  // 0 clears the current node; an id naming no node leaves CurNode unchanged but still repaints.
  // OldNode is not touched and no Change event runs here.
  if (id == kRootNode || Node(t, id)) t.cur = id;
  c.page.repaint = true;
  return kDueRepaint;
}

} // namespace yorv::forms
