// Any bytes as an image file for libjpeg-turbo through our JPEG reader: a clear failure or a picture that
// draws within a guarded surface, never a read past the data or an allocation beyond the limit.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "gfx/image.h"
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  yorv::gfx::Image img;
  std::string error;
  if (yorv::gfx::DecodeImage(std::span(data, size), img, error)) yorv::fuzz::ExerciseImage(img);
  return 0;
}
