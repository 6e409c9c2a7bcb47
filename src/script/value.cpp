// Value records: type names, text buffers and their growth rules, deep copies, array allocation,
// and the number <-> text conversions. Memory limits come from the interpreter state; passing
// one raises error 69 instead of allocating.
#include "script/state.h"
#include "script/value.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "builtins/numfmt.h"
#include "script/errors.h"

namespace yorv::script {

namespace {

constexpr const char* kTypeNames[] = {
    "Unknown", "Int", "Int Array", "Double", "Double Array", "String", "String Array",
    "String Char", "String Array Char", "Varnt", "Object", "Object Array",
};

bool tooBig(InterpState& st, size_t bytes) {
  if (bytes <= st.maxStringBytes) return false;
  RaiseError(st, kErrNoMemory);
  return true;
}

// A zeroed buffer of cap + 1 bytes holding the first `keep` bytes of old.
std::unique_ptr<char[]> newBuffer(int32_t cap, const char* old, size_t keep) {
  std::unique_ptr<char[]> b(new (std::nothrow) char[(size_t)cap + 1]);
  if (!b) return b;
  if (keep) std::memcpy(b.get(), old, keep);
  std::memset(b.get() + keep, 0, (size_t)cap + 1 - keep); // every byte below cap reads as written or 0
  return b;
}

// Gives t a new buffer of cap bytes holding the first n bytes of src. src may point into t's own
// buffer: the new buffer is filled before the old one goes.
bool replaceBuffer(InterpState& st, Text& t, size_t cap, const char* src, size_t n) {
  if (cap > INT32_MAX - 1 || tooBig(st, cap)) {
    if (!st.error.number) RaiseError(st, kErrNoMemory);
    return false;
  }
  auto b = newBuffer((int32_t)cap, src, n);
  if (!b) {
    RaiseError(st, kErrNoMemory);
    return false;
  }
  t.buf = std::move(b);
  t.cap = (int32_t)cap;
  t.len = (int32_t)strnlen(t.buf.get(), n); // a new buffer: its address has not escaped
  return true;
}

bool setCapacity(InterpState& st, Text& t, size_t cap, size_t keep) { return replaceBuffer(st, t, cap, t.c_str(), keep); }

} // namespace

const char* TypeName(int type) { return type >= 1 && type <= kTypeObjectArray ? kTypeNames[type] : kTypeNames[0]; }

bool TextFits(InterpState& st, size_t n) { return !tooBig(st, n); }

void ClearValue(Value& v) {
  v.real = 0;
  v.integer = 0;
  v.type = kTypeInt;
  v.text = Text{};
  v.elems.reset();
  v.count = 0;
  for (int32_t& d : v.dims) d = 0;
}

void MakeString(Value& v, int32_t cap) {
  ClearValue(v);
  v.type = kTypeString;
  v.text.cap = cap;
}

bool MaterialiseText(InterpState& st, Text& t) {
  if (t.buf) return true;
  return setCapacity(st, t, (size_t)std::max(t.cap, 0), 0);
}

namespace {

// The index of the first zero byte among the w low bytes of v (read little-endian), or w or more
// when there is none.
static_assert(std::endian::native == std::endian::little);
inline size_t firstZero(uint64_t v, size_t w) {
  if (w < 8) v |= ~0ull << (8 * w);
  uint64_t z = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull; // exact for the lowest zero
  return z ? (size_t)std::countr_zero(z) / 8 : 8;
}

// Copies n bytes, sizeof(W) to twice that, as two words that may overlap, both read before either
// is written (src may lie in dst's own buffer). Returns the index of the first NUL copied, or n.
template <typename W>
size_t copyTwoWords(char* dst, const char* src, size_t n) {
  constexpr size_t w = sizeof(W);
  W a, b;
  std::memcpy(&a, src, w);
  std::memcpy(&b, src + n - w, w);
  std::memcpy(dst, &a, w);
  std::memcpy(dst + n - w, &b, w);
  size_t z = firstZero(a, w);
  return z < w ? z : std::min(n, n - w + firstZero(b, w));
}

// copyTwoWords for 1 to 16 bytes, without a call.
size_t copyShort(char* dst, const char* src, size_t n) {
  if (n >= 8) return copyTwoWords<uint64_t>(dst, src, n);
  if (n >= 4) return copyTwoWords<uint32_t>(dst, src, n);
  char c0 = src[0], c1 = src[n / 2], c2 = src[n - 1];
  dst[0] = c0;
  dst[n / 2] = c1;
  dst[n - 1] = c2;
  return !c0 ? 0 : n > 1 && !c1 ? 1 : n > 2 && !c2 ? 2 : n; // n / 2 is 1 for n of 2 and 3
}

// The stores below keep the text up to the first NUL of s; `plain`: s holds none.
bool assignText(InterpState& st, Text& t, std::string_view s, bool plain) {
  size_t n = s.size();
  if (n + 1 >= (size_t)t.cap) return replaceBuffer(st, t, (size_t)std::max(t.cap, 0) + n + kStringGrowth, s.data(), n);
  if (!t.buf && !setCapacity(st, t, (size_t)t.cap, 0)) return false;
  if (n && n <= 16) { // most texts are short
    size_t len = copyShort(t.buf.get(), s.data(), n);
    t.buf[n] = 0;
    t.SetLength(plain ? n : len);
    return true;
  }
  if (n) std::memmove(t.buf.get(), s.data(), n); // an empty view may carry a null pointer
  t.buf[n] = 0;
  t.SetLength(plain ? n : strnlen(t.buf.get(), n));
  return true;
}

// Costs in proportion to s: the text's own length is known.
bool appendText(InterpState& st, Text& t, std::string_view s, bool plain) {
  size_t len = t.size();
  size_t total = len + s.size();
  if (total + 1 >= (size_t)t.cap) {
    size_t cap = (size_t)std::max(t.cap, 0) + total + kStringGrowth;
    if (cap > INT32_MAX - 1 || tooBig(st, cap)) {
      if (!st.error.number) RaiseError(st, kErrNoMemory);
      return false;
    }
    auto b = newBuffer((int32_t)cap, t.c_str(), len);
    if (!b) {
      RaiseError(st, kErrNoMemory);
      return false;
    }
    std::memcpy(b.get() + len, s.data(), s.size()); // s may be t itself: copy before freeing
    t.buf = std::move(b);
    t.cap = (int32_t)cap;
    t.len = (int32_t)(len + strnlen(t.buf.get() + len, s.size()));
    return true;
  }
  if (!t.buf && !setCapacity(st, t, (size_t)t.cap, 0)) return false;
  std::memmove(t.buf.get() + len, s.data(), s.size());
  t.buf[total] = 0;
  t.SetLength(len + (plain ? s.size() : strnlen(t.buf.get() + len, s.size())));
  return true;
}

} // namespace

bool AssignText(InterpState& st, Text& t, std::string_view s) { return assignText(st, t, s, false); }
bool AssignText(InterpState& st, Text& t, const Text& src) { return assignText(st, t, src.view(), true); }
bool AppendText(InterpState& st, Text& t, std::string_view s) { return appendText(st, t, s, false); }
bool AppendText(InterpState& st, Text& t, const Text& src) { return appendText(st, t, src.view(), true); }

bool AssignElementText(InterpState& st, Text& t, std::string_view s) {
  size_t n = s.size();
  if (n > (size_t)std::max(t.cap, 0)) {
    if (n + 1 > INT32_MAX - 1 || tooBig(st, n + 1)) {
      if (!st.error.number) RaiseError(st, kErrNoMemory);
      return false;
    }
    auto b = newBuffer((int32_t)(n + 1), s.data(), n);
    if (!b) {
      RaiseError(st, kErrNoMemory);
      return false;
    }
    t.buf = std::move(b);
    t.cap = (int32_t)(n + 1);
    t.len = (int32_t)strnlen(t.buf.get(), n);
    return true;
  }
  if (!t.buf && !setCapacity(st, t, (size_t)t.cap, 0)) return false;
  if (n) std::memmove(t.buf.get(), s.data(), n); // an empty view may carry a null pointer
  t.buf[n] = 0;
  t.SetLength(strnlen(t.buf.get(), n));
  return true;
}

bool ResizeText(InterpState& st, Text& t, int32_t cap) {
  if (cap < 0) cap = 0;
  size_t keep = std::min(t.size(), (size_t)cap);
  if (!t.buf) {
    t.cap = cap;
    return true;
  }
  return setCapacity(st, t, (size_t)cap, keep);
}

bool CopyValue(InterpState& st, Value& dst, const Value& src) {
  if (&dst == &src) return true;
  ClearValue(dst);
  dst.type = src.type;
  dst.real = src.real;
  dst.integer = src.integer;
  dst.count = src.count;
  std::memcpy(dst.dims, src.dims, sizeof dst.dims);
  if (src.type == kTypeString) {
    dst.text.cap = src.text.cap;
    if (src.text.buf && !replaceBuffer(st, dst.text, (size_t)src.text.cap, src.text.c_str(), src.text.size())) return false;
  }
  if (src.elems) {
    dst.elems = std::make_unique<ArrayStore>();
    dst.elems->ints = src.elems->ints;
    dst.elems->reals = src.elems->reals;
    dst.elems->strings.resize(src.elems->strings.size());
    for (size_t i = 0; i < src.elems->strings.size(); ++i) {
      const Text& from = src.elems->strings[i];
      Text& to = dst.elems->strings[i];
      to.cap = from.cap;
      if (from.buf && !replaceBuffer(st, to, (size_t)from.cap, from.c_str(), from.size())) return false;
    }
  }
  return true;
}

bool AllocArray(InterpState& st, Value& v, int type, const int32_t* dims, int ndims, int32_t elemCap) {
  int64_t count = 1;
  for (int i = 0; i < ndims; ++i) {
    count *= dims[i];
    if (dims[i] <= 0 || count > INT32_MAX) {
      RaiseError(st, dims[i] <= 0 ? kErrDimSize : kErrNoMemory);
      return false;
    }
  }
  size_t each = type == kTypeIntArray ? sizeof(int32_t) : type == kTypeDoubleArray ? sizeof(double) : sizeof(Text);
  if ((uint64_t)count * each > st.maxArrayBytes) {
    RaiseError(st, kErrNoMemory);
    return false;
  }
  ClearValue(v);
  auto store = std::unique_ptr<ArrayStore>(new (std::nothrow) ArrayStore());
  if (!store) {
    RaiseError(st, kErrNoMemory);
    return false;
  }
  // std::vector reports a failed allocation by exception; it stops here, at the one place
  // arrays are sized, and becomes error 69.
  try {
    if (type == kTypeIntArray) store->ints.assign((size_t)count, 0);
    else if (type == kTypeDoubleArray) store->reals.assign((size_t)count, 0.0);
    else {
      store->strings.resize((size_t)count);
      for (Text& t : store->strings) t.cap = elemCap;
    }
  } catch (const std::bad_alloc&) {
    RaiseError(st, kErrNoMemory);
    return false;
  }
  v.type = type;
  v.elems = std::move(store);
  v.count = (int32_t)count;
  for (int i = 0; i < ndims; ++i) v.dims[i] = dims[i];
  return true;
}

int32_t ParseInt(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    if (v > (int64_t)INT32_MAX + 1) v = (int64_t)INT32_MAX + 1;
  }
  if (neg) return v > INT32_MAX ? INT32_MIN : (int32_t)-v;
  return v > INT32_MAX ? INT32_MAX : (int32_t)v;
}

double ParseReal(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v') ++s;
  // Only the plain decimal form: strtod alone would also take "inf", "nan" and hex floats.
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (p == digits || (p == digits + 1 && *digits == '.')) return 0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (*e >= '0' && *e <= '9') {
      while (*e >= '0' && *e <= '9') ++e;
      p = e;
    }
  }
  std::string clean(s, (size_t)(p - s));
  return std::strtod(clean.c_str(), nullptr);
}

int FormatInt(char* buf, int32_t i) { return std::snprintf(buf, kNumberTextMax, "%d", i); }
int FormatRounded(char* buf, double d) { return builtins::FormatText(buf, kNumberTextMax, "%.0f", d); }
int FormatFixed10(char* buf, double d) { return builtins::FormatText(buf, kNumberTextMax, "%10.2f", d); }

} // namespace yorv::script
