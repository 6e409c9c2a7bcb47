// Any bytes as form data given to setformdata: applied to a page with one control of each kind
// that takes a value, then the page's form data is built again and its values read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/events.h"
#include "forms/form_data.h"
#include "forms/markup.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "gfx/surface.h"
#include "host/context.h"
#include "platform/system.h"

namespace {

constexpr const char* kPage =
    "<TEXT NAME=\"t\" VALUE=\"abc\"><TEXT NAME=\"n\" MAXLENGTH=\"5\"><MULTILINE NAME=\"m\"><PASSWORD NAME=\"p\">"
    "<DATE NAME=\"d\"><CALC NAME=\"k\"><LUT NAME=\"u\"><CHECK NAME=\"c\"><RADIO NAME=\"r\" VALUE=\"a\">"
    "<RADIO NAME=\"r\" VALUE=\"b\"><LIST NAME=\"l\" ITEMS=\"1,one,2,two\"><COMBO NAME=\"cb\" ITEMS=\"x,y\">"
    "<LABEL NAME=\"lb\"><BUTTON NAME=\"b\"><HIDDEN NAME=\"h\"><TITLE NAME=\"ti\"><SLIDER NAME=\"s\">"
    "<SUBMIT NAME=\"go\" URL=\"!x.frm\">";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv;
  static AppContext* c = [] {
    AppContext* ctx = CreateContext();
    gfx::CreateSurface(*ctx, 240, 268);
    platform::SetExitHook([](int) {});
    return ctx;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  forms::ClearPage(*c);
  forms::ParsePage(*c, kPage, "!fuzz.frm", false);
  forms::ApplyFormData(c->page, text);
  std::string out;
  forms::BuildFormData(c->page, "!x.frm", 1 << 16, out);
  forms::FormPairReader reader(out);
  std::string_view name;
  std::string value;
  while (reader.Next(name, value)) {
  }
  for (auto& o : c->page.objects) forms::ValueText(c->page, *o);
  forms::PaintPage(*c);
  return 0;
}
