// Any bytes as an application's configuration text: parsed into the slots without overflow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/config.h"
#include "host/context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static yorv::AppContext* c = yorv::CreateContext();
  yorv::ReadConfig(*c, std::string_view(reinterpret_cast<const char*>(data), size), true, true);
  return 0;
}
