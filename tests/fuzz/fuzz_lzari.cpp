// Any bytes as a "yZ" packed file: unpacked whole, then again in pieces of a size taken from the
// input, which must give the same result; a damaged stream must fail without reading past it.
// Then the bytes themselves are packed and must unpack to what they were.
// Seeds in corpus/lzari/: small packed files of text, of a run and of random bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builtins/lzari.h"
#include "builtins/yz_format.h"

using namespace yorv::builtins;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string whole;
  int rc = YzUnpack(file, whole);
  YzHeader h;
  if (YzReadHeader(file, h) == 1) {
    LzariDecoder d;
    LzariDecodeStart(d, file.substr(kYzHeaderSize), h.size);
    std::string pieces, buf(1 + (size > kYzHeaderSize ? data[size - 1] : 0), '\0');
    ptrdiff_t n;
    while ((n = LzariDecodeSome(d, buf)) > 0) pieces.append(buf, 0, (size_t)n);
    if ((n == 0) != (rc == 1) || (rc == 1 && pieces != whole)) std::abort();
    if (rc == 1 && whole.size() != h.size) std::abort();
  }
  std::string packed, back;
  if (YzPack("fuzz.bin", file, packed) != 1 || YzUnpack(packed, back) != 1 || back != file) std::abort();
  return 0;
}
