// A fixture for drawing scripts run in-process on a 32 x 24 surface.
#pragma once
#include <string>
#include <string_view>

#include "gfx/surface.h"
#include "script/interp.h"
#include "script/operands.h"
#include "script/source.h"
#include "script/state.h"
#include "script/variables.h"
#include "test_support.h"

namespace yorv::test {

class DrawScript : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_TRUE(gfx::CreateSurface(*c, 32, 24));
    script::ResetInterpreter(*c);
    c->interp.printSink = [](AppContext&, std::string_view) {};
    c->interp.reportSink = [](AppContext&, std::string_view) {};
  }
  void TearDown() override {
    script::ReleaseInterpreter(*c);
    ContextTest::TearDown();
  }
  // Loads text, lets prepare set variables up, runs; the error number (0 = none).
  template <typename Prepare>
  int run(const std::string& text, Prepare prepare) {
    script::ClearError(c->interp);
    if (script::LoadScriptBytes(c->interp, text, script::kFormInline)) {
      prepare();
      script::RunLoadedScript(*c);
    }
    return c->interp.error.number;
  }
  int run(const std::string& text) {
    return run(text, [] {});
  }
  int intVar(std::string_view name) {
    return script::TruncToInt(script::RealOf(script::FindVariable(c->interp, name, -1)->value));
  }
};

} // namespace yorv::test
