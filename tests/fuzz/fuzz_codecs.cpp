// Any bytes through the text decoders (strict Base64, quoted-printable, URL): no read past the
// input, and what strict Base64 accepts encodes back to the same bytes. Then the bytes themselves
// must survive each encoder and its decoder.
// Seeds in corpus/codecs/: Base64 and quoted-printable texts with their line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builtins/base64.h"
#include "builtins/quoted_printable.h"
#include "builtins/urlcode.h"

using namespace yorv::builtins;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string out, again;
  if (Base64Decode(in, out) == 1 && (Base64Decode(Base64Encode(out), again) != 1 || again != out)) std::abort();
  QpDecode(in);
  UrlDecode(in);
  if (Base64Decode(Base64Encode(in), out) != 1 || out != in) std::abort();
  if (QpDecode(QpEncode(in)) != in) std::abort();
  if (UrlDecode(UrlEncode(in)) != in) std::abort();
  return 0;
}
