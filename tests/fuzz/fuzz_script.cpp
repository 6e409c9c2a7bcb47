// Runs arbitrary bytes as a script: loaded like ybasic loads a file (scrambled files, compiled
// images and pre-tokenised text recognised by their bytes, else a page's inline text), then run
// sandboxed (no processes, libraries or sleeps) under a statement limit and small memory limits.
// Every input must end in a runtime error or a normal end, without reading outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/context.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/source.h"
#include "script/state.h"

namespace {

using namespace yorv;

AppContext& context() {
  static AppContext* c = [] {
    AppContext* ctx = CreateContext();
    ctx->log.flags = 0;
    return ctx;
  }();
  return *c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AppContext& c = context();
  script::InterpState& st = c.interp;
  script::ResetInterpreter(c);
  c.run.quit = 0;
  c.run.exitCode = 0;
  st.printSink = [](AppContext&, std::string_view) {};
  st.reportSink = [](AppContext&, std::string_view) {};
  st.loadPage = [](AppContext&, std::string_view) { return 1; };
  st.statementLimit = 5000;
  st.sandboxed = true;
  st.maxStringBytes = 64 << 10;
  st.maxArrayBytes = 256 << 10;
  st.authenticated = size > 0 && (data[0] & 1);

  std::string bytes(reinterpret_cast<const char*>(data), size);
  script::DescrambleFile(bytes);
  int form = script::LooksPreTokenised(bytes) ? script::kFormFile : script::kFormInline;
  if (script::LoadScriptBytes(c, std::move(bytes), form)) script::RunLoadedScript(c);
  script::ReleaseInterpreter(c); // globals too: each input starts from nothing
  return 0;
}
