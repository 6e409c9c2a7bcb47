// String, number, array and text-conversion built-ins bound to their keyword rows. Each adapter
// takes the arguments its row's signature read and hands them to the body; rows whose first
// letter is 'l' find that string already in the destination and transform it there.
#include "builtins/families.h"

#include <algorithm>
#include <cstring>

#include "builtins/arrays.h"
#include "builtins/format.h"
#include "builtins/strings.h"
#include "builtins/unicode.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using script::SetResult;

// The first argument of an in-place ('l') row: its text in the destination, or the variable
// that stood there alone (read where it is rather than copied).
std::string_view inPlace(const ParamBlock& p) { return p.Str(0); }

int32_t asc(AppContext&, ParamBlock& p) { return Asc(p.Str(0)); }
int32_t atol(AppContext&, ParamBlock& p) { return StrToInt(p.Str(0)); }
int32_t chr(AppContext& c, ParamBlock& p) { return SetResult(c, p, Chr(p.Int(0))); }
int32_t concat(AppContext& c, ParamBlock& p) { return Concat(c, *p.arg[0].text, p.Str(1)); }

int32_t find(AppContext&, ParamBlock& p) {
  return Find(p.Str(0), p.Str(1), p.Int(2), p.Int(3), p.Int(4));
}

int32_t format(AppContext& c, ParamBlock& p) {
  return SetResult(c, p, FormatNumber(c, inPlace(p), p.Real(1)));
}

int32_t ftoa(AppContext& c, ParamBlock& p) { return SetResult(c, p, Ftoa(c, p.Real(0), p.Int(1))); }

int32_t getIntStr(AppContext&, ParamBlock& p) {
  return GetIntStr(p.Val(0).text, p.Int(1), p.Int(2), p.Int(3));
}

int32_t intPart(AppContext&, ParamBlock& p) { return IntPart(p.Real(0)); }
int32_t lcase(AppContext& c, ParamBlock& p) { return SetResult(c, p, LCase(inPlace(p))); }
int32_t left(AppContext& c, ParamBlock& p) { return SetResult(c, p, Left(inPlace(p), p.Int(1))); }
int32_t len(AppContext&, ParamBlock& p) { return Len(p.Str(0)); }
int32_t ltrim(AppContext& c, ParamBlock& p) { return SetResult(c, p, LTrim(inPlace(p))); }

int32_t matchArray(AppContext& c, ParamBlock& p) {
  return MatchArray(c, p.Val(0), p.Str(1), p.Val(2), p.Int(3));
}

// Mid reads no further than start + count, so a long source is not measured whole for a short
// piece (Mid gives the same for the prefix as for the whole text).
int32_t mid(AppContext& c, ParamBlock& p) { return SetResult(c, p, Mid(p.Str(0), p.Int(1), p.Int(2))); }

// The destination grows beyond the bytes copied so a binary result keeps room behind its text.
// (Growing by the count asked for, as the handheld did, overflows for counts near the int range.)
int32_t midb(AppContext& c, ParamBlock& p) {
  std::string bytes = MidB(BinaryBytes(c.interp, p.Val(0).text), p.Int(1), p.Int(2));
  int32_t want = (int32_t)std::min<size_t>(bytes.size(), INT32_MAX - kMidbSpare) + kMidbSpare;
  if (want > p.dest.text.cap && !script::ResizeText(c.interp, p.dest.text, want)) return 0;
  return SetResult(c, p, bytes);
}

int32_t repl(AppContext& c, ParamBlock& p) {
  if (!p.Int(3) && !script::TextFits(c.interp, ReplacedLength(inPlace(p), p.Str(1), p.Str(2)))) return 0;
  return SetResult(c, p, ReplaceAll(inPlace(p), p.Str(1), p.Str(2), p.Int(3)));
}

int32_t replace(AppContext& c, ParamBlock& p) {
  return ReplaceVar(c, p.Val(0).text, p.Str(1), p.Str(2), p.Int(3));
}

int32_t right(AppContext& c, ParamBlock& p) { return SetResult(c, p, Right(inPlace(p), p.Int(1))); }
int32_t rtrim(AppContext& c, ParamBlock& p) { return SetResult(c, p, RTrim(inPlace(p))); }

int32_t setIntStr(AppContext& c, ParamBlock& p) {
  return SetIntStr(c, p.Val(0).text, p.Int(1), p.Int(2), p.Int(3));
}

int32_t sortArray(AppContext& c, ParamBlock& p) {
  return SortArray(c, p.Val(0), p.Int(1), p.arg[2].value);
}

int32_t space(AppContext& c, ParamBlock& p) {
  if (p.Int(0) > 0 && !script::TextFits(c.interp, (size_t)p.Int(0))) return 0;
  return SetResult(c, p, Space(p.Int(0)));
}
int32_t split(AppContext& c, ParamBlock& p) { return Split(c, p.Val(0), p.Str(1), p.Str(2), p.Str(3)); }
int32_t strExpand(AppContext& c, ParamBlock& p) { return StrExpand(c, p.Val(0), p.Int(1)); }

// The code points go into an array sized by the capacity of the temporary holding s.
int32_t toUnicode(AppContext& c, ParamBlock& p) {
  return ToUnicode(c, p.Val(0), p.Str(1), p.Val(1).text.cap);
}

int32_t toUtf16(AppContext& c, ParamBlock& p) { return ToUtf16(c, *p.arg[0].text, p.Str(1)); }
int32_t toUtf8(AppContext& c, ParamBlock& p) { return SetResult(c, p, ToUtf8(c, p.Val(0), p.Int(1))); }
int32_t trim(AppContext& c, ParamBlock& p) { return SetResult(c, p, Trim(inPlace(p))); }
int32_t ucase(AppContext& c, ParamBlock& p) { return SetResult(c, p, UCase(inPlace(p))); }

constexpr script::BuiltinBinding kBindings[] = {
    {"asc", asc},
    {"atol", atol},
    {"chr$", chr},
    {"concat", concat},
    {"find", find},
    {"format$", format},
    {"ftoa$", ftoa},
    {"getintstr", getIntStr},
    {"int", intPart},
    {"lcase$", lcase},
    {"left$", left},
    {"len", len},
    {"ltrim$", ltrim},
    {"matcharray", matchArray},
    {"mid$", mid},
    {"midb$", midb},
    {"repl$", repl},
    {"replace", replace},
    {"right$", right},
    {"rtrim$", rtrim},
    {"setintstr", setIntStr},
    {"sortarray", sortArray},
    {"space$", space},
    {"split", split},
    {"strexpand", strExpand},
    {"strtoint", atol},
    {"tounicode", toUnicode},
    {"toutf16", toUtf16},
    {"toutf8$", toUtf8},
    {"trim$", trim},
    {"ucase$", ucase},
};

} // namespace

Bindings StringBuiltins() { return kBindings; }

} // namespace yorv::builtins
