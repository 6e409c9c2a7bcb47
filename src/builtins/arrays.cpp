// split, matcharray and sortarray. Arrays are the interpreter's own records (script/value.h);
// string elements without a buffer read as "".
#include "builtins/arrays.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/context.h"
#include "script/errors.h"
#include "script/state.h"

namespace yorv::builtins {

namespace {

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch + 32) : ch; }

// strcmp / stricmp over bytes (unsigned), on at most n bytes when n >= 0.
int compare(const char* a, const char* b, bool noCase, long n = -1) {
  for (long i = 0; n < 0 || i < n; ++i) {
    unsigned char x = (unsigned char)(noCase ? lower(a[i]) : a[i]);
    unsigned char y = (unsigned char)(noCase ? lower(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

bool sortable(int type) {
  return type == script::kTypeIntArray || type == script::kTypeDoubleArray || type == script::kTypeStringArray;
}

void exchange(script::Value& v, int32_t i, int32_t j) {
  if (v.type == script::kTypeIntArray) std::swap(v.elems->ints[(size_t)i], v.elems->ints[(size_t)j]);
  else if (v.type == script::kTypeDoubleArray) std::swap(v.elems->reals[(size_t)i], v.elems->reals[(size_t)j]);
  else std::swap(v.elems->strings[(size_t)i], v.elems->strings[(size_t)j]);
}

// Does element j belong before element i?
bool before(const script::Value& a, int32_t j, int32_t i, int32_t order) {
  if (a.type == script::kTypeIntArray) {
    int32_t x = a.elems->ints[(size_t)j], y = a.elems->ints[(size_t)i];
    return order == 0 ? x < y : x > y;
  }
  if (a.type == script::kTypeDoubleArray) {
    double x = a.elems->reals[(size_t)j], y = a.elems->reals[(size_t)i];
    return order == 0 ? x < y : x > y;
  }
  int cmp = compare(a.elems->strings[(size_t)j].c_str(), a.elems->strings[(size_t)i].c_str(), !(order & 2));
  return order & 1 ? cmp > 0 : cmp < 0;
}

// Stores a field into a fresh element, growing it in kSplitElementStep steps.
bool putField(AppContext& c, script::Text& t, const std::string& field) {
  if ((int64_t)field.size() >= (int64_t)t.cap) {
    int64_t cap = t.cap;
    while (cap <= (int64_t)field.size()) cap += kSplitElementStep;
    if (cap > INT32_MAX - 1 || !script::ResizeText(c.interp, t, (int32_t)cap)) return false;
  }
  if (!script::MaterialiseText(c.interp, t)) return false;
  char* p = t.data();
  std::memcpy(p, field.data(), field.size());
  p[field.size()] = 0;
  t.SetLength(strnlen(field.data(), field.size()));
  return true;
}

} // namespace

// Only the first character of separator and of quote count. A quote opens a quoted part outside
// quotes; the next quote not preceded by a backslash closes it and must be followed by the
// separator or the end. With a quote character, text outside quoted parts is dropped (fields are
// expected to be quoted); escaped quotes are kept with their backslash.
int32_t Split(AppContext& c, script::Value& a, std::string_view textIn, std::string_view separator,
              std::string_view quote) {
  const std::string copy(textIn); // the text may live in a, which is remade below
  std::string_view text = copy;
  char sep = separator.empty() ? 0 : separator[0];
  char q = quote.empty() ? 0 : quote[0];
  int32_t fields = 1;
  bool inQuote = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inQuote) {
      if (ch == q && text[i - 1] != '\\') {
        inQuote = false;
        if (i + 1 < text.size() && text[i + 1] != sep) return 0;
      }
    } else if (sep && ch == sep) {
      ++fields;
    } else if (q && ch == q) {
      inQuote = true;
    }
  }
  if (!script::AllocArray(c.interp, a, script::kTypeStringArray, &fields, 1, c.interp.options.stringCapacity)) return 0;
  std::string field;
  int32_t k = 0;
  inQuote = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inQuote) {
      if (ch == q && text[i - 1] != '\\') inQuote = false;
      else field += ch;
    } else if (sep && ch == sep) {
      if (!putField(c, a.elems->strings[(size_t)k++], field)) return 0;
      field.clear();
    } else if (q && ch == q) {
      inQuote = true;
    } else if (!q) {
      field += ch;
    }
  }
  if (!putField(c, a.elems->strings[(size_t)k], field)) return 0;
  return fields;
}

int32_t MatchArray(AppContext& c, const script::Value& a, std::string_view pattern, script::Value& r, int32_t flags) {
  if (!a.elems || !r.elems || r.type != script::kTypeIntArray) return 0;
  std::string pat(pattern);
  size_t room = r.elems->ints.size();
  size_t n = 0;
  auto hit = [&](size_t idx) { r.elems->ints[n++] = (int32_t)idx; };
  if (a.type == script::kTypeIntArray) {
    int32_t want = script::ParseInt(pat.c_str());
    for (size_t i = 0; i < a.elems->ints.size() && n < room; ++i)
      if (a.elems->ints[i] == want) hit(i);
  } else if (a.type == script::kTypeDoubleArray) {
    double want = script::ParseReal(pat.c_str());
    for (size_t i = 0; i < a.elems->reals.size() && n < room; ++i)
      if (a.elems->reals[i] == want) hit(i);
  } else if (a.type == script::kTypeStringArray && flags >= 0 && flags <= 3) {
    long len = (flags & 2) ? (long)pat.size() : -1;
    for (size_t i = 0; i < a.elems->strings.size() && n < room; ++i) {
      const script::Text& t = a.elems->strings[i];
      if (t.buf && compare(t.c_str(), pat.c_str(), flags & 1, len) == 0) hit(i);
    }
  }
  return (int32_t)n;
}

// Strings are exchanged by swapping whole elements (buffer and capacity together), so a long text
// never has to fit a shorter neighbour's capacity.
int32_t SortArray(AppContext& c, script::Value& a, int32_t order, script::Value* companion) {
  if (!sortable(a.type) || !a.elems || (companion && (!sortable(companion->type) || !companion->elems))) {
    script::RaiseError(c.interp, script::kErrArrayExpected);
    return -2;
  }
  if (companion && companion->count < a.count) {
    script::RaiseError(c.interp, script::kErrBounds);
    return -1;
  }
  if (a.type == script::kTypeStringArray && (order < 0 || order > 3)) return 1;
  if (companion == &a) companion = nullptr; // exchanging twice would undo every step
  for (int32_t i = 0; i < a.count; ++i)
    for (int32_t j = i + 1; j < a.count; ++j)
      if (before(a, j, i, order)) {
        exchange(a, i, j);
        if (companion) exchange(*companion, i, j);
      }
  return 1;
}

} // namespace yorv::builtins
