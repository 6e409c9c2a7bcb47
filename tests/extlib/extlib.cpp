// A stand-in extension library for the tests ("yorvext.dll"): keeps the host record Init gives it,
// counts Init and DeInit, and exports small functions that show how arguments arrive.
#include <cctype>
#include <cstdint>

#include "script/libraries.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int gInits = 0;
int gDeInits = 0;
const YorvHostRecord* gHost = nullptr;
} // namespace

EXPORT int Init(const YorvHostRecord* host) {
  ++gInits;
  gHost = host;
  return 1;
}

EXPORT int DeInit() { return ++gDeInits; }

EXPORT int Add(int a, int b) { return a + b; }

// Upper-cases the text in place: the caller's buffer itself arrives, not a copy.
EXPORT int Upcase(char* s) {
  int n = 0;
  for (; s[n]; ++n) s[n] = (char)std::toupper((unsigned char)s[n]);
  return n;
}

// Stores v through p and returns what was there.
EXPORT int Store(int* p, int v) {
  int old = *p;
  *p = v;
  return old;
}

// Every argument weighted by its position, so a lost or reordered one changes the sum.
EXPORT int Weigh(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11,
                 int a12, int a13, int a14, int a15, int a16, int a17, int a18, int a19, int a20) {
  const int a[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20};
  int sum = 0;
  for (int i = 0; i < 20; ++i) sum += (i + 1) * a[i];
  return sum;
}

EXPORT int ExtInits() { return gInits; }
EXPORT int ExtDeInits() { return gDeInits; }
EXPORT const YorvHostRecord* ExtHost() { return gHost; }

// As the encryption library: a key of one byte, and a cipher that XORs every byte with it.
namespace {
unsigned char gEncKey = 0;
} // namespace

EXPORT int SetEncKey(const char* key, int length) {
  gEncKey = length > 0 ? (unsigned char)key[0] : 0;
  return 1;
}

EXPORT int Encrypt(unsigned char* buffer, int length) {
  for (int i = 0; i < length; ++i) buffer[i] ^= gEncKey;
  return length;
}

EXPORT int Decrypt(unsigned char* buffer, int length) { return Encrypt(buffer, length); }
