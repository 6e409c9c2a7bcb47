// The value record every variable, parameter, array element and temporary result uses: type codes
// and their printed names, growable NUL-terminated texts with an explicit capacity, numeric stores
// that keep the Int and Double forms together, and the text <-> number conversions of the
// language. Variables and scopes are in variables.h; operators in expr.h.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace yorv::script {

struct InterpState;
// Type codes; TypeName gives the texts printed in type-mismatch messages.
enum ValueType : int32_t {
  kTypeNone = 0,
  kTypeInt = 1,
  kTypeIntArray = 2,
  kTypeDouble = 3,
  kTypeDoubleArray = 4,
  kTypeString = 5,
  kTypeStringArray = 6,
  kTypeStringChar = 7,      // one character of a string, s$(k)
  kTypeStringArrayChar = 8, // one character of an array element, a$(i, k)
  kTypeVariant = 9,         // a name only; no operator produces it
  kTypeObject = 10,
  kTypeObjectArray = 11,
};

const char* TypeName(int type); // "Unknown" for codes outside the table

inline bool IsArrayType(int type) {
  return type == kTypeIntArray || type == kTypeDoubleArray || type == kTypeStringArray ||
         type == kTypeObjectArray;
}
inline bool IsNumericType(int type) { return type == kTypeInt || type == kTypeDouble; }

constexpr int32_t kDefaultStringCapacity = 1016; // default of `option` and of temporaries
constexpr int32_t kStringGrowth = 249;           // a string that must grow gains n + this
constexpr int kMaxDims = 4;

// A growable byte string. The buffer, when present, has cap + 1 bytes and its last byte is always
// 0, so reading never runs past it even after single characters were written anywhere below cap.
// A null buffer reads as "" whatever cap says: elements get their buffer on first write.
//
// The text knows its length: the stores of value.cpp set it, so reading, appending and comparing
// never measure. A writer that places bytes itself goes through data(), which makes the length
// unknown until the next read measures it once; a buffer whose address was handed out to
// foreign code (Escape) is measured on every read, since that code may write it at any time.
struct Text {
  static constexpr int32_t kUnknown = -1; // len: measure on the next read
  static constexpr int32_t kEscaped = -2; // len: measure on every read

  std::unique_ptr<char[]> buf; // cap + 1 bytes or null
  int32_t cap = 0;             // usable bytes (characters that may be addressed)
  mutable int32_t len = 0;     // bytes before the first NUL (0 without a buffer), or a mark above

  const char* c_str() const { return buf ? buf.get() : ""; }
  // For writers that place bytes themselves; the length is measured again afterwards.
  char* data() {
    if (len != kEscaped) len = kUnknown;
    return buf.get();
  }
  size_t size() const {
    if (len >= 0) {
      assert(len == (int32_t)std::strlen(c_str())); // every store keeps the length
      return (size_t)len;
    }
    size_t n = std::strlen(c_str());
    if (len == kUnknown) len = (int32_t)n;
    return n;
  }
  std::string_view view() const { return {c_str(), size()}; }
  // Records the length a writer knows: n bytes were written and a NUL after them.
  void SetLength(size_t n) {
    if (len != kEscaped) len = (int32_t)n;
  }
  // The buffer's address is handed out for good (addrof).
  void Escape() { len = kEscaped; }
  // Holds "" and keeps its buffer (and whatever follows the first byte in it), for reuse.
  void Clear() {
    if (buf) buf[0] = 0;
    SetLength(0);
  }
};

// Element storage of an array value; only the vector of the value's type is used.
struct ArrayStore {
  std::vector<int32_t> ints;  // Int Array
  std::vector<double> reals;  // Double Array
  std::vector<Text> strings;  // String Array: each element with its own capacity
};

// The value record. An Int keeps its number in `integer` and the same as a double in `real`; a
// Double keeps it in `real` only (readers of `integer` check the type first). Move-only; CopyValue
// makes deep copies.
struct Value {
  double real = 0;                     // a Double's number; an Int's as a double
  int32_t integer = 0;                 // an Int's number
  int32_t type = kTypeInt;             // ValueType
  Text text;                           // String: contents and capacity
  std::unique_ptr<ArrayStore> elems;   // arrays: element storage
  int32_t count = 0;                   // arrays: number of elements, product of dims; 0 for scalars
  int32_t dims[kMaxDims] = {};         // arrays: d1..d4, unused ones 0
  int32_t scope = 0;                   // 1 = local of a call frame, 2 = global

  const char* str() const { return text.c_str(); }
  std::string_view view() const { return text.view(); }
  int ndims() const {
    int n = 0;
    while (n < kMaxDims && dims[n] > 0) ++n;
    return n;
  }
};

// Double -> int32 toward zero; out-of-range values saturate and NaN gives 0 (the handheld's
// conversion saturates; C leaves it undefined). Inline: every Double index and Int store takes it.
inline int32_t TruncToInt(double d) {
  if (d >= -2147483648.0 && d < 2147483648.0) return (int32_t)d;
  if (d != d) return 0;
  return d < 0 ? INT32_MIN : INT32_MAX;
}

inline void PutInt(Value& v, int32_t i) {
  v.integer = i;
  v.real = i;
}
inline void PutReal(Value& v, double d) { v.real = d; }
// Stores a number into a numeric value by that value's own type (an Int keeps the truncation).
inline void StoreNumber(Value& v, double d) {
  if (v.type == kTypeInt) PutInt(v, TruncToInt(d));
  else PutReal(v, d);
}

// Releases texts and elements; the value becomes an Int 0 (scope kept).
void ClearValue(Value& v);
// Makes v a String of capacity cap holding "" (the buffer comes with the first write).
void MakeString(Value& v, int32_t cap);

// Text stores, each checked against the interpreter's size limit (error 69 when passed, false).
// Scalar rule: a text of length n is stored in place while n + 1 is below the capacity; otherwise
// the capacity grows by n + 249 first. Appending grows by the same rule on the combined length.
bool AssignText(InterpState& st, Text& t, std::string_view s);
bool AppendText(InterpState& st, Text& t, std::string_view s);
// The same with the text of src, which holds no NUL before its length: nothing is measured.
bool AssignText(InterpState& st, Text& t, const Text& src);
bool AppendText(InterpState& st, Text& t, const Text& src);
// Array element rule: a text that does not fit grows the element to its length plus one.
bool AssignElementText(InterpState& st, Text& t, std::string_view s);
// True when a text of n bytes is within the interpreter's size limit; else false with error 69.
// Bodies that build a long text from short arguments check before they build it.
bool TextFits(InterpState& st, size_t n);
// Makes sure t has its buffer (cap + 1 bytes); false with error 69 when that is not possible.
bool MaterialiseText(InterpState& st, Text& t);
// Sets the capacity to cap, keeping as much of the text as fits below it.
bool ResizeText(InterpState& st, Text& t, int32_t cap);

// Deep copy of src into dst (type, numbers, text, elements and dimensions). False on error 69.
bool CopyValue(InterpState& st, Value& dst, const Value& src);

// Allocates the elements of an array value of `type` with the given dimensions (1..4 sizes, each
// >= 1); string elements get capacity elemCap. Raises 69 and returns false when the element count
// or memory is beyond the interpreter's limits.
bool AllocArray(InterpState& st, Value& v, int type, const int32_t* dims, int ndims, int32_t elemCap);

// Text -> number, reading only a leading numeric prefix. ParseInt: optional blanks and sign, then
// decimal digits (saturating like strtol); no digits give 0. ParseReal: blanks, sign, digits, an
// optional fraction and exponent; nothing numeric gives 0.
int32_t ParseInt(const char* s);
double ParseReal(const char* s);

// Number -> text into buf (at least kNumberTextMax bytes); returns the length.
constexpr size_t kNumberTextMax = 400;
int FormatInt(char* buf, int32_t i);           // "%d"
// Doubles go through the formatter in force (builtins/numfmt.h): halves round up, and a
// magnitude above 1999999999 is "NaN".
int FormatRounded(char* buf, double d);        // "%.0f"
int FormatFixed10(char* buf, double d);        // "%10.2f"

} // namespace yorv::script
