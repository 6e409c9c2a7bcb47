// Built-in signatures parsed, and the table of what a call needs of each row (signature.h).
#include "script/signature.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "builtins/families.h"
#include "host/log.h"
#include "script/expr.h"

namespace yorv::script {

// The letters are taken from the text before the first comma, skipping spaces, and required is the
// index of the first space, which equals the letters before it. For "s iiii,0,0,1,80": letters
// s,i,i,i,i give count 5, required 1, and defaults[1..4] become 0,0,1,80.
Signature ParseSignature(std::string_view sig) {
  Signature s;
  size_t space = sig.find(' ');
  size_t comma = sig.find(',');
  std::string_view letters = sig.substr(0, comma);
  // Optional letters without a comma have no defaults, which is fatal.
  if (space != std::string_view::npos && comma == std::string_view::npos) {
    FatalError("Yorv Internal:Default Values Missing in Paramlist.\n");
    return Signature{};
  }
  for (char ch : letters) {
    if (ch == ' ') continue;
    if (s.count >= kMaxArgs) {
      FatalError("Yorv Internal:Tommany Default Value Parameters\n");
      return Signature{};
    }
    s.letters[s.count++] = ch;
  }
  s.required = space == std::string_view::npos ? s.count : (int)space;
  if (comma == std::string_view::npos) return s;
  int position = s.required, given = 0;
  std::string_view rest = sig.substr(comma + 1);
  // The loop runs at least once even when nothing follows the comma, so "s i," gives position 1 a
  // default of 0 from the empty text.
  while (!rest.empty() || given == 0) {
    size_t next = rest.find(',');
    std::string value(rest.substr(0, next));
    if (position >= s.count) {
      FatalError("Yorv Internal:Tommany Default Values\n");
      return Signature{};
    }
    s.defaults[position++] = (int32_t)std::strtol(value.c_str(), nullptr, 10);
    ++given;
    if (next == std::string_view::npos) break;
    rest.remove_prefix(next + 1);
  }
  // Every optional position needs a default: "s ii,5" fills only position 1 and fails here.
  if (position < s.count) {
    FatalError("Yorv Internal:Count Mismatch.\n");
    return Signature{};
  }
  return s;
}

namespace {

// Rows a sandboxed interpreter refuses: they reach outside the process, change host files or
// stall it. (fopen refuses host files there itself: memory files stay open to it.)
constexpr std::string_view kRefusedInSandbox[] = {
    "calllibfunc", "calllibfuncpas", "fcopy",       "fdelete",  "fmkdir", "frename",      "frmdir",
    "loadlib",     "os_exec",        "playsound",   "recordsound", "saveblobfile", "setosvar", "sleep",
    "writeprofile"};

// One RowCall per keyword row, at the same index as in KeywordTable.
struct RowTable {
  RowCall row[kKeywordRows];
  std::string fault; // first binding that names no row or a row bound before
};

const RowTable& rowTable() {
  // Built on the first call only, since the static is initialised once. Rows are indexed by their
  // pointer difference from rows.data().
  static const auto table = [] {
    auto t = std::make_unique<RowTable>();
    const auto& rows = KeywordTable();
    for (size_t i = 0; i < kKeywordRows; ++i) {
      RowCall& r = t->row[i];
      r.sig = ParseSignature(rows[i].signature);
      r.readsOnly = RowReadsOnly(&rows[i]);
      r.intrinsic = IsIntrinsic(rows[i].id);
      for (int k = 0; k < r.sig.count; ++k)
        if (r.sig.letters[k] == 's') r.temps |= 1u << k;
    }
    for (std::string_view name : kRefusedInSandbox)
      if (const KeywordRow* row = LookupKeywordRow(name)) t->row[row - rows.data()].refused = true;
    for (const builtins::Bindings& family : builtins::AllFamilies())
      for (const BuiltinBinding& b : family) {
        const KeywordRow* row = LookupKeywordRow(b.name);
        // A binding counts only when the lookup yields a row of exactly its name. Only the first
        // fault is kept, and a second binding still replaces the body.
        if (!row || row->name != b.name) {
          if (t->fault.empty()) t->fault = "no row " + std::string(b.name);
          continue;
        }
        BuiltinFn& slot = t->row[row - rows.data()].fn;
        if (slot && t->fault.empty()) t->fault = "bound twice " + std::string(b.name);
        slot = b.fn;
      }
    return t;
  }();
  return *table;
}

} // namespace

const RowCall& RowCallOf(const KeywordRow& row) { return rowTable().row[&row - KeywordTable().data()]; }

BuiltinFn RowHandler(const KeywordRow& row) { return RowCallOf(row).fn; }

// Intrinsic rows never run as statements. Other rows do when their kind has a result bit, or is a
// page row with a bound body.
bool CallsAsStatement(const KeywordRow& row) {
  if (IsIntrinsic(row.id)) return false;
  return (row.kind & (kKindString | kKindValue | kKindReal)) || ((row.kind & kKindPage) && RowCallOf(row).fn);
}

std::string_view BindingFault() { return rowTable().fault; }

bool TakesPlainArguments(const KeywordRow& row, int given) {
  const Signature& s = RowCallOf(row).sig;
  bool intrinsic = IsIntrinsic(row.id);
  // Intrinsic rows, except atof and calcval, need exactly count arguments. Other rows need a bound
  // body.
  if (intrinsic ? row.id == kIdAtof || row.id == kIdCalcVal || given != s.count : !RowCallOf(row).fn) return false;
  if (given < s.required || given > s.count) return false;
  // Every given argument's letter must be one of i, k, n, s, l.
  for (int k = 0; k < given; ++k)
    if (!std::strchr("iknsl", s.letters[k])) return false;
  return true;
}

int RowArgumentCount(const KeywordRow& row) { return RowCallOf(row).sig.count; }

} // namespace yorv::script
