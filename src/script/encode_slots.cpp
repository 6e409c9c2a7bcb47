// Name operands. Looked up by name, only labels and routines carry their index. With slot
// numbers every name is decided at build time, following how the interpreter resolves it by name:
// inside a routine, its parameters (slots 1..n), a function's own name (slot 0, unless a call
// follows) and the names it declares or creates are locals, in order of first appearance; a name
// the top level creates is a page variable; a routine name nothing creates is no variable; a name
// nothing creates is looked up by name (computed names and execcode make such variables).
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "script/encode_parts.h"
#include "script/keywords.h"
#include "script/tokens.h"

namespace yorv::script::encoding {

namespace {

bool isDelimiter(const SourceToken& k, char ch) { return k.type == kTokDelimiter && k.text[0] == ch; }

bool isDeclaration(int id) {
  return id == kIdDim || id == kIdDimI || id == kIdDimF || id == kIdDimS || id == kIdDimO || id == kIdRedim;
}

// The argument letters of a built-in's signature (tokens.h, params.h): those before the defaults.
std::string letters(int id) {
  const KeywordRow* row = KeywordById(id);
  std::string out;
  if (!row) return out;
  for (char ch : row->signature.substr(0, row->signature.find(',')))
    if (ch != ' ') out += ch;
  return out;
}

// Letters whose argument is a variable the built-in creates when it is unknown.
bool createsArgument(char letter) { return letter == 'a' || letter == 'd' || letter == 'j' || letter == 'x'; }

// Names in places where a statement creates the variable when it is unknown: the start of a
// statement, a for counter, a built-in's output argument (kCreates); the names a declaration
// lists (kDeclares).
enum Place : uint8_t { kReads, kCreates, kDeclares };

std::vector<uint8_t> creatingPlaces(const std::vector<SourceToken>& ts) {
  struct Call {
    std::string letters;
    int depth = 0; // parentheses around its arguments
    size_t arg = 0;
  };
  std::vector<uint8_t> at(ts.size(), kReads);
  std::vector<Call> calls;
  std::string pending; // letters of a built-in whose "(" may come next
  bool start = true, declaring = false;
  int depth = 0;
  for (size_t i = 0; i < ts.size(); ++i) {
    const SourceToken& k = ts[i];
    const SourceToken* prev = i ? &ts[i - 1] : nullptr;
    if (k.type == kTokVariable || k.type == kTokStrVar) {
      bool listed = declaring && depth == 0 && prev && (prev->type == kTokCommand || isDelimiter(*prev, ','));
      bool direct = !calls.empty() && calls.back().depth == depth && prev &&
                    (isDelimiter(*prev, '(') || isDelimiter(*prev, ',') || prev->type == kTokCommand);
      bool output = direct && calls.back().arg < calls.back().letters.size() &&
                    createsArgument(calls.back().letters[calls.back().arg]);
      if (listed) at[i] = kDeclares;
      else if (start || output || (prev && prev->type == kTokCommand && prev->id == kIdFor)) at[i] = kCreates;
    }
    bool opens = isDelimiter(k, '(');
    if (opens) ++depth;
    if (opens && !pending.empty()) calls.push_back(Call{pending, depth, 0});
    pending.clear();
    if (k.type == kTokCommand) {
      if (isDeclaration(k.id) && start) declaring = true, depth = 0;
      std::string l = letters(k.id);
      bool paren = i + 1 < ts.size() && isDelimiter(ts[i + 1], '(');
      if (!l.empty() && paren) pending = l;
      else if (!l.empty() && start) calls.push_back(Call{l, depth, 0}); // statement form, no parentheses
    }
    if (isDelimiter(k, ',') && !calls.empty() && calls.back().depth == depth) ++calls.back().arg;
    if (isDelimiter(k, ')')) {
      if (!calls.empty() && calls.back().depth == depth) calls.pop_back();
      --depth;
    }
    if (k.type == kTokEol) declaring = false, calls.clear(), depth = 0;
    start = k.type == kTokEol || k.type == kTokLabel ||
            (k.type == kTokCommand && (k.id == kIdThen || k.id == kIdElse));
  }
  return at;
}

int32_t routineOperand(const Source& s, int label) {
  return label >= 0 ? s.order[(size_t)label] : -1;
}

} // namespace

void AssignIndices(Source& s) {
  for (SourceToken& k : s.tokens) {
    if (k.type == kTokLabel || IsPlainName(k)) {
      int label = LabelOf(s, k.text);
      bool fits = label >= 0 && (k.type == kTokLabel) == (s.labels[(size_t)label].kind == kRoutineLabel);
      k.operand = fits ? routineOperand(s, label) : -1;
    }
  }
}

void AssignSlots(Source& s) {
  AssignIndices(s); // labels; names are decided below
  std::vector<SourceToken>& ts = s.tokens;
  std::vector<uint8_t> creating = creatingPlaces(ts);
  std::vector<int> routineOf(ts.size(), -1);
  for (size_t r = 0; r < s.routines.size(); ++r)
    for (int i = s.routines[r].keyword; i <= s.routines[r].close && i < (int)ts.size(); ++i)
      routineOf[(size_t)i] = (int)r;

  std::set<std::string> created, page;
  std::vector<std::set<std::string>> declared(s.routines.size());
  auto ownValue = [&](size_t i) { // a function's own name inside it, without a call
    int r = routineOf[i];
    if (r < 0 || (int)i == s.routines[(size_t)r].name) return false;
    const LabelEntry& e = s.labels[(size_t)s.routines[(size_t)r].label];
    bool call = i + 1 < ts.size() && isDelimiter(ts[i + 1], '(') && ts[i + 1].start == ts[i].end;
    return IsFunctionKind(e.kind) && !call && NameKey(e.name) == NameKey(ts[i].text);
  };
  for (size_t i = 0; i < ts.size(); ++i) {
    if (!IsPlainName(ts[i]) || !creating[i] || ownValue(i)) continue;
    std::string k = NameKey(ts[i].text);
    created.insert(k);
    if (routineOf[i] < 0) page.insert(k);
    else if (creating[i] == kDeclares) declared[(size_t)routineOf[i]].insert(k);
  }

  std::map<std::string, int32_t> pageSlots;
  std::vector<std::map<std::string, int32_t>> locals(s.routines.size());
  for (size_t r = 0; r < s.routines.size(); ++r) { // parameters first: slots 1..n in order
    const Routine& rt = s.routines[r];
    int depth = 0;
    for (size_t i = (size_t)rt.name + 1; i < ts.size() && ts[i].type != kTokEol; ++i) {
      bool name = ts[i].type == kTokVariable || ts[i].type == kTokStrVar;
      if (isDelimiter(ts[i], '(')) ++depth;
      else if (isDelimiter(ts[i], ')')) --depth;
      // Every parameter holds its slot, also one whose name no slot stands for (~global).
      else if (depth == 1 && name) locals[r].emplace(NameKey(ts[i].text), (int32_t)locals[r].size() + 1);
    }
  }
  for (size_t i = 0; i < ts.size(); ++i) {
    SourceToken& k = ts[i];
    if (!IsPlainName(k)) continue;
    std::string key = NameKey(k.text);
    int r = routineOf[i];
    int label = LabelOf(s, k.text);
    bool routineName = label >= 0 && s.labels[(size_t)label].kind != kRoutineLabel;
    if (r >= 0 && (int)i == s.routines[(size_t)r].name) {
      k.operand = kSlotNotVariable | routineOperand(s, label);
      continue;
    }
    if (ownValue(i)) {
      k.operand = kSlotLocal; // slot 0: the return value
      continue;
    }
    if (routineName && !created.count(key)) {
      k.operand = kSlotNotVariable | routineOperand(s, label);
      continue;
    }
    if (!created.count(key) && !(r >= 0 && locals[(size_t)r].count(key))) {
      k.operand = -1; // made only while running (computed names, execcode): found by name
      continue;
    }
    if (r >= 0 && (locals[(size_t)r].count(key) || declared[(size_t)r].count(key) || !page.count(key))) {
      auto& m = locals[(size_t)r];
      auto it = m.emplace(key, (int32_t)m.size() + 1).first;
      k.operand = kSlotLocal | it->second;
      continue;
    }
    auto it = pageSlots.emplace(key, (int32_t)pageSlots.size()).first;
    k.operand = it->second;
  }
  s.pageSlots = (int32_t)pageSlots.size();
  for (size_t r = 0; r < s.routines.size(); ++r) {
    LabelEntry& e = s.labels[(size_t)s.routines[r].label];
    e.locals = (int16_t)std::min<size_t>(std::max<size_t>(locals[r].size(), (size_t)e.params) + 1, INT16_MAX);
  }
}

} // namespace yorv::script::encoding
