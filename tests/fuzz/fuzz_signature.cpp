// Any bytes as a SIGNATURE field's value: read without overflow; what is read lies within its pad
// and is written back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/signature_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::forms;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Signature sig, again;
  if (!DecodeSignature(text, sig)) {
    if (sig.w || sig.h || !sig.strokes.empty()) std::abort();
    return 0;
  }
  if (sig.w < 1 || sig.h < 1 || sig.w > kSignPadMax || sig.h > kSignPadMax) std::abort();
  for (const SignStroke& stroke : sig.strokes) {
    if (stroke.empty()) std::abort();
    for (const SignPoint& p : stroke)
      if (p.x < 0 || p.y < 0 || p.x >= sig.w || p.y >= sig.h) std::abort();
  }
  const std::string written = EncodeSignature(sig, text.size() + 1);
  if (!sig.strokes.empty() && written.size() > text.size() + 1) std::abort();
  if (!sig.strokes.empty() && (!DecodeSignature(written, again) || again.strokes != sig.strokes)) std::abort();
  return 0;
}
