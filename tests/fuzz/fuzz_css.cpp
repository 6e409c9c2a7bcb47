// Any bytes as a style sheet: applied to the table, then every class copied.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/style_table.h"
#include "forms/styles.h"
#include "host/context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv;
  static AppContext* c = CreateContext();
  forms::ResetStyles(*c);
  forms::ApplyStyleSheet(*c, std::string_view(reinterpret_cast<const char*>(data), size));
  forms::ClassStyle s;
  for (const char* cls : {"TEXT", "HR", "POLY", "BUTTON", "SCROLLVIEW", "TITLE"}) forms::CopyClassStyles(*c, cls, s);
  return 0;
}
