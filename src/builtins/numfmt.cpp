// The own formatter. It mirrors the handheld's formatter rather than the C library: floats are
// always fixed notation with at most 9 decimals, the last decimal is rounded half up (2.5 with no
// decimals gives 3, where the C library rounds to even), and magnitudes above 1999999999 print
// "NaN" because the integer part was kept in 31 bits.
#include "builtins/numfmt.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/context.h"
#include "host/osvars.h"

namespace yorv::builtins {

namespace {

// Output that silently stops at size - 1; n counts what was stored.
struct Out {
  char* buf;
  size_t size;
  size_t n = 0;
  // Stores only while one byte stays free, so n never exceeds size - 1 and OwnFormatV can always
  // write its terminating NUL at buf[n].
  void put(char ch) {
    if (n + 1 < size) buf[n++] = ch;
  }
  // Padding loops stop here early, while prefix and body still go through put, which drops what
  // does not fit.
  bool full() const { return n + 1 >= size; }
};

// kSizeLongDouble ('L') also makes d, i, u, o, x and X read a long long argument.
enum SizeMod { kSizeNone, kSizeChar, kSizeShort, kSizeLong, kSizeLongLong, kSizeLongDouble };

struct Directive {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int prec = -1; // -1 = not given
  int size = kSizeNone;
};

// sign/prefix, then padding, then body. Zero padding goes between the prefix and the body.
void emit(Out& o, const Directive& s, const char* prefix, const char* body, size_t len, bool zeroPad) {
  size_t plen = std::strlen(prefix);
  size_t total = plen + len;
  // Example: width 8, prefix "-", body "3.50" gives total 5 and pad 3; a width no larger than the
  // text gives no padding.
  size_t pad = s.width > 0 && (size_t)s.width > total ? (size_t)s.width - total : 0;
  if (!s.left && !zeroPad)
    for (size_t i = 0; i < pad && !o.full(); ++i) o.put(' ');
  for (size_t i = 0; i < plen; ++i) o.put(prefix[i]);
  if (!s.left && zeroPad)
    for (size_t i = 0; i < pad && !o.full(); ++i) o.put('0');
  for (size_t i = 0; i < len; ++i) o.put(body[i]);
  if (s.left)
    for (size_t i = 0; i < pad && !o.full(); ++i) o.put(' ');
}

// Digits are produced least significant first into tmp and reversed into body; v of 0 produces
// none, so the minimum digit count supplies "0", and an explicit precision of 0 leaves the body
// empty.
void integer(Out& o, const Directive& s, uint64_t v, bool neg, int base, bool upper, const char* altPrefix) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char tmp[96];
  int n = 0;
  for (uint64_t x = v; x; x /= (uint64_t)base) tmp[n++] = digits[x % (uint64_t)base];
  int minDigits = s.prec < 0 ? 1 : s.prec;
  // Keeps the zero padding inside the 96-byte buffers.
  if (minDigits > (int)sizeof tmp - 2) minDigits = (int)sizeof tmp - 2;
  // Example: "#o" with 8 gives digits "10", then minDigits 3 adds the leading zero: "010".
  if (base == 8 && s.alt && v != 0 && minDigits <= n) minDigits = n + 1; // "#o": a leading 0
  while (n < minDigits) tmp[n++] = '0';
  char body[96];
  for (int i = 0; i < n; ++i) body[i] = tmp[n - 1 - i];
  char prefix[4] = {};
  if (neg) std::strcpy(prefix, "-");
  else if (s.plus) std::strcpy(prefix, "+");
  else if (s.space) std::strcpy(prefix, " ");
  else if (altPrefix && v != 0) std::strcpy(prefix, altPrefix);
  // As in C, the '0' flag pads with zeros only when no precision was given.
  emit(o, s, prefix, body, (size_t)n, s.zero && s.prec < 0);
}

int decimalDigits(uint64_t v) {
  int n = 1;
  while (v >= 10) v /= 10, ++n;
  return n;
}

void real(Out& o, const Directive& s, double v, char conv) {
  bool neg = v < 0;
  double mag = std::fabs(v);
  // NaN and magnitudes above kFloatMagnitudeMax print "NaN" before any digit work, so the integer
  // part below always fits in ip.
  if (std::isnan(mag) || mag > kFloatMagnitudeMax) {
    emit(o, s, "", "NaN", 3, false); // no sign, padded like any text
    return;
  }
  int prec = s.prec < 0 ? kFloatPrecisionDefault : s.prec;
  bool g = conv == 'g' || conv == 'G';
  if (g) {
    // Significant digits, still in fixed notation: the integer part is never cut.
    int sig = prec == 0 ? 1 : prec;
    // Example: 123.456 with precision 6 has 3 integer digits, leaving 3 decimals; 0.00123 has
    // floor(log10) = -3, giving 6 - 1 + 3 = 8 decimals before the trailing zeros are stripped, so
    // "0.00123".
    if (mag >= 1) prec = sig - decimalDigits((uint64_t)mag);
    else if (mag > 0) prec = sig - 1 - (int)std::floor(std::log10(mag));
    else prec = sig - 1;
    if (prec < 0) prec = 0;
  }
  if (prec > kFloatPrecisionMax) prec = kFloatPrecisionMax;
  uint64_t scale = 1;
  for (int i = 0; i < prec; ++i) scale *= 10;
  uint64_t ip = (uint64_t)mag;
  // Example: 2.5 with no decimals has scale 1 and frac = 0.5 + 0.5 = 1, which carries below into
  // ip, giving "3".
  uint64_t frac = (uint64_t)((mag - (double)ip) * (double)scale + 0.5); // half up on the last digit
  // Example: 0.9999 with 2 decimals rounds frac to 100, which carries: "1.00".
  if (frac >= scale) {
    frac -= scale; // carry into the integer part
    ++ip;
  }
  char body[48];
  int n = std::snprintf(body, sizeof body, "%llu", (unsigned long long)ip);
  if (prec > 0 || (s.alt && !g)) body[n++] = '.';
  // Decimals are written right to left, so a short frac gets leading zeros: frac 5 with 2 decimals
  // gives "05".
  for (int i = prec - 1; i >= 0; --i) {
    body[n + i] = (char)('0' + frac % 10);
    frac /= 10;
  }
  n += prec;
  // %g drops trailing zeros and then a bare point unless '#' was given.
  if (g && !s.alt && prec > 0) {
    while (body[n - 1] == '0') --n;
    if (body[n - 1] == '.') --n;
  }
  const char* prefix = neg ? "-" : s.plus ? "+" : s.space ? " " : "";
  // Unlike integers, floats honour the '0' flag even when a precision is given.
  emit(o, s, prefix, body, (size_t)n, s.zero);
}

// Digits beyond the cap are still consumed but stop growing v, so a huge width cannot overflow and
// ends above kFieldLimit.
int readNumber(const char*& p) {
  long long v = 0;
  while (*p >= '0' && *p <= '9') {
    if (v < 1000000) v = v * 10 + (*p - '0');
    ++p;
  }
  return (int)v;
}

} // namespace

int OwnFormatV(char* buf, size_t size, const char* fmt, va_list ap) {
  if (!buf || size == 0) return 0;
  Out o{buf, size};
  for (const char* p = fmt; *p;) {
    if (*p != '%') {
      o.put(*p++);
      continue;
    }
    const char* start = p++;
    Directive s;
    for (;; ++p) {
      if (*p == '-') s.left = true;
      else if (*p == '+') s.plus = true;
      else if (*p == ' ') s.space = true;
      else if (*p == '#') s.alt = true;
      else if (*p == '0') s.zero = true;
      else break;
    }
    if (*p == '*') {
      ++p;
      s.width = va_arg(ap, int);
      if (s.width < 0) {
        s.left = true;
        // Negating INT32_MIN would overflow, so that width becomes 0.
        s.width = s.width == INT32_MIN ? 0 : -s.width;
      }
    } else {
      s.width = readNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        s.prec = va_arg(ap, int);
        // A negative '*' precision counts as not given, as in C.
        if (s.prec < 0) s.prec = -1;
      } else {
        s.prec = readNumber(p);
      }
    }
    // Either value over the limit replaces both: "%300d" with 5 becomes width 12 with 6 minimum
    // digits, "      000005".
    if (s.width > kFieldLimit || s.prec > kFieldLimit) {
      s.width = kFieldFallbackWidth;
      s.prec = kFloatPrecisionDefault;
    }
    if (*p == 'h') s.size = *++p == 'h' ? (++p, kSizeChar) : kSizeShort;
    else if (*p == 'l') s.size = *++p == 'l' ? (++p, kSizeLongLong) : kSizeLong;
    else if (*p == 'L') ++p, s.size = kSizeLongDouble;
    char conv = *p;
    // A format ending right after '%', flags, width or size copies that directive text from its
    // '%' and ends the scan.
    if (!conv) {
      while (*start) o.put(*start++); // a cut-off directive is copied as it stands
      break;
    }
    ++p;
    switch (conv) {
      case 'd':
      case 'i': {
        long long v = s.size == kSizeLong ? va_arg(ap, long)
                      : s.size == kSizeLongLong || s.size == kSizeLongDouble ? va_arg(ap, long long)
                                                                           : va_arg(ap, int);
        if (s.size == kSizeShort) v = (short)v;
        else if (s.size == kSizeChar) v = (signed char)v;
        // Unsigned negation gives the magnitude even for the most negative long long.
        uint64_t mag = v < 0 ? 0 - (uint64_t)v : (uint64_t)v;
        integer(o, s, mag, v < 0, 10, false, nullptr);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        unsigned long long v = s.size == kSizeLong ? va_arg(ap, unsigned long)
                               : s.size == kSizeLongLong || s.size == kSizeLongDouble ? va_arg(ap, unsigned long long)
                                                                                    : va_arg(ap, unsigned);
        if (s.size == kSizeShort) v = (unsigned short)v;
        else if (s.size == kSizeChar) v = (unsigned char)v;
        // The unsigned conversions ignore '+' and ' '.
        Directive u = s;
        u.plus = u.space = false;
        int base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
        // Only x and X get a "#" prefix, and integer adds it only for a nonzero value.
        const char* alt = s.alt && base == 16 ? (conv == 'X' ? "0X" : "0x") : nullptr;
        integer(o, u, v, false, base, conv == 'X', alt);
        break;
      }
      case 'p': {
        // Only width and '-' carry over to %p; a null pointer prints "0" without the prefix.
        Directive u;
        u.width = s.width;
        u.left = s.left;
        integer(o, u, (uint64_t)(uintptr_t)va_arg(ap, void*), false, 16, false, "0x");
        break;
      }
      case 'c': {
        char ch = (char)va_arg(ap, int);
        emit(o, s, "", &ch, 1, false);
        break;
      }
      case 's': {
        const char* str = va_arg(ap, const char*);
        if (!str) str = "(null)";
        // With a precision, strnlen reads at most that many bytes of the string.
        size_t len = s.prec < 0 ? std::strlen(str) : strnlen(str, (size_t)s.prec);
        emit(o, s, "", str, len, false);
        break;
      }
      case 'n': {
        // Stores the bytes actually stored so far, which after truncation is less than the full
        // length.
        if (s.size == kSizeShort) *va_arg(ap, short*) = (short)o.n;
        else if (s.size == kSizeLong) *va_arg(ap, long*) = (long)o.n;
        else if (s.size == kSizeLongLong) *va_arg(ap, long long*) = (long long)o.n;
        else *va_arg(ap, int*) = (int)o.n;
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        // e and E share the fixed-notation path with f.
        double v = s.size == kSizeLongDouble ? (double)va_arg(ap, long double) : va_arg(ap, double);
        real(o, s, v, conv);
        break;
      }
      case '%':
        o.put('%');
        break;
      default:
        o.put(conv); // unknown conversion: the character itself, no argument taken
        break;
    }
  }
  // Safe because put keeps n at or below size - 1.
  o.buf[o.n] = 0;
  return (int)o.n;
}

int OwnFormat(char* buf, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = OwnFormatV(buf, size, fmt, ap);
  va_end(ap);
  return n;
}

int FormatText(char* buf, size_t size, const char* fmt, ...) {
  if (!buf || size == 0) return 0;
  va_list ap;
  va_start(ap, fmt);
  int n;
  // vsnprintf returns the length the full text would have had; it is clamped to size - 1 so the
  // result counts only the bytes in buf, matching OwnFormatV.
  if (gProcessOptions.useNativeSprintf) {
    n = std::vsnprintf(buf, size, fmt, ap);
    if (n < 0) { // an encoding or overflow failure gives an empty text
      buf[0] = 0;
      n = 0;
    }
    if ((size_t)n >= size) n = (int)(size - 1);
  } else {
    n = OwnFormatV(buf, size, fmt, ap);
  }
  va_end(ap);
  return n;
}

std::string FormatReal(const AppContext& c, const char* fmt, double x) {
  // One byte more than kFormatResultMax for the NUL, so any longer result is cut to
  // kFormatResultMax bytes.
  char buf[kFormatResultMax + 1];
  int n = FormatText(buf, sizeof buf, fmt, x);
  return std::string(buf, (size_t)n);
}

} // namespace yorv::builtins
