// Runs arbitrary bytes as a script: loaded like ybasic loads a file (scrambled files, compiled
// images and pre-tokenised text recognised by their bytes, else a page's inline text), then run
// sandboxed (no processes, libraries or sleeps) under a statement limit and small memory limits.
// Every input must end in a runtime error or a normal end, without reading outside its buffers,
// and print and report the same whether its statements run compiled or from their text, and, as
// an image, with or without slot numbers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/markup.h"
#include "host/context.h"
#include "platform/system.h"
#include "script/encode.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/source.h"
#include "script/state.h"

// What a run showed: its output, its error reports and how it ended.
std::string gShown;

namespace {

using namespace yorv;

AppContext& context() {
  static AppContext* c = [] {
    AppContext* ctx = CreateContext();
    ctx->log.flags = 0;
    // A fatal error (the 64th nested built-in call, say) ends a run, not the fuzzer: it is
    // shown, and the run stops as the quit flag it sets makes it.
    platform::SetExitHook([](int status) { gShown += "[fatal " + std::to_string(status) + "]"; });
    return ctx;
  }();
  return *c;
}

// The page every run starts on: '#' names find one object of each class scripts change here.
constexpr std::string_view kPage =
    "<TEXT NAME=\"t\" VALUE=\"abc\"><TEXT NAME=\"t\"><PASSWORD NAME=\"p\"><MULTILINE NAME=\"m\">"
    "<CHECK NAME=\"c\" CHECKED=\"1\"><RADIO NAME=\"r\" VALUE=\"a\"><RADIO NAME=\"r\" VALUE=\"b\">"
    "<LIST NAME=\"l\" ITEMS=\"1,one,2,two\"><FULLLIST NAME=\"f\" ITEMS=\"1,one\"><COMBO NAME=\"cb\" ITEMS=\"x,y\">"
    "<LABEL NAME=\"lb\" VALUE=\"hi\"><BUTTON NAME=\"b\" VALUE=\"ok\"><SLIDER NAME=\"s\"><CALC NAME=\"k\">"
    "<TITLE VALUE=\"x\"><HR><POLY NAME=\"py\" COORDS=\"1,2,3,4\">";

// The first byte F1, F2 or F3 asks for the rest encoded: coded text, an image, an image with slots.
constexpr uint8_t kSlotsImage = 0xF3;

// The input as the interpreter gets it: the bytes, or their encoding with one byte spoilt.
// `form` overrides the one the first byte asks for, when not -1.
std::string prepare(AppContext& c, const uint8_t* data, size_t size, int form) {
  if (form < 0) form = size >= 2 && (data[0] & 0xFC) == 0xF0 ? data[0] & 3 : 0;
  if (form == 0) return std::string(reinterpret_cast<const char*>(data), size);
  script::EncodeOptions o;
  o.image = form >= 2;
  o.slots = form == 3;
  o.file = "f";
  std::string out;
  script::EncodeFailure why;
  if (!script::EncodeScript(c.interp, std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), o, out, why))
    return {};
  if (data[1] && !out.empty()) out[(size_t)data[1] * 7919 % out.size()] ^= (char)data[1];
  return out;
}

} // namespace

std::string run(const uint8_t* data, size_t size, bool compile, int encoding = -1) {
  AppContext& c = context();
  script::InterpState& st = c.interp;
  script::ResetInterpreter(c);
  SetQuit(c, false);
  c.run.exitCode = 0;
  c.randomSeed = 0; // both runs draw the same numbers
  builtins::BuiltinState& b = c.builtins; // and start from the same built-in state: the same XML
  b.xml = {};                               // slots and file numbers free, the same key
  builtins::CloseScriptFiles(c);
  b.aesKey = builtins::DefaultAesKey();
  b.intStrPos = 0;
  b.dateBoxValue = 0;
  b.plainPassword.clear();
  gShown.clear();
  st.compile = compile;
  st.printSink = [](AppContext&, std::string_view text) { gShown.append(text); };
  st.reportSink = [](AppContext&, std::string_view text) { gShown.append(text); };
  st.loadPage = [](AppContext&, std::string_view page, bool) {
    gShown.append("[page ").append(page).append("]");
    return 1;
  };
  st.statementLimit = 5000;
  st.sandboxed = true;
  st.maxStringBytes = 64 << 10;
  st.maxArrayBytes = 256 << 10;
  forms::ParsePage(c, kPage, "!f.frm", false); // both runs find the page as it was

  std::string bytes = prepare(c, data, size, encoding);
  st.authenticated = size > 0 && (data[0] & 1);
  script::DescrambleFile(bytes);
  int form = script::LooksPreTokenised(bytes) ? script::kFormFile : script::kFormInline;
  if (script::LoadScriptBytes(c.interp, std::move(bytes), form)) script::RunLoadedScript(c);
  gShown += "[error " + std::to_string(st.error.number) + ", exit " + std::to_string(c.run.exitCode) + "]";
  script::ReleaseInterpreter(c); // globals too: each input starts from nothing
  return gShown;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string compiled = run(data, size, true);
  std::string text = run(data, size, false);
  if (compiled != text) {
    std::fprintf(stderr, "compiled run:\n%s\n\ntext run:\n%s\n", compiled.c_str(), text.c_str());
    std::abort();
  }
  // Unspoilt, the same image without slots.
  if (size >= 2 && data[0] == kSlotsImage && data[1] == 0) {
    std::string named = run(data, size, true, 2);
    // Declaring a variable that exists says more in an image with slots (both are cut, as the
    // script may print the same words).
    for (std::string* shown : {&compiled, &named})
      for (size_t at; (at = shown->find(" (Was it created before Dim?)")) != std::string::npos;) shown->erase(at, 29);
    if (compiled != named) {
      std::fprintf(stderr, "image with slots:\n%s\n\nimage without:\n%s\n", compiled.c_str(), named.c_str());
      std::abort();
    }
  }
  return 0;
}
