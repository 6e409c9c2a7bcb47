// A page fixture for the forms tests: a 240 x 268 client area, a bundle of the test's own where
// show() stores a page and its (coded) script and loads it, the page's objects by name, the print
// output of its handlers, taps, and the frame buffer's pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/page_load.h"
#include "gfx/surface.h"
#include "script/encode.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::test {

class PageTest : public ScriptTest {
 protected:
  static constexpr int kW = 240, kH = 268;

  void SetUp() override {
    ScriptTest::SetUp();
    c->display.width = kW;
    c->display.height = kH;
    ASSERT_TRUE(gfx::CreateSurface(*c, kW, kH));
    ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 1, 200, 0), 1);
    c->interp.authenticated = true;
  }
  void TearDown() override {
    forms::ReleasePage(*c);
    script::ReleaseInterpreter(*c);
    bundle::BundleClose(c->bundle);
    ScriptTest::TearDown();
  }
  // Shows page "p.frm" with its script "p.bas" (none when empty) and forgets what its start printed.
  void show(const std::string& markup, const std::string& script = "") {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "p.frm", markup, 0), 1);
    if (!script.empty()) {
      std::string coded;
      script::EncodeFailure why;
      ASSERT_EQ(script::EncodeScript(c->interp, script, {}, coded, why), 1) << why.line;
      ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "p.bas", coded, 0), 1);
    }
    ASSERT_EQ(forms::LoadPage(*c, "!p.frm"), 1);
    output().clear();
  }
  int number(std::string_view name) {
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (forms::SameName(c->page.objects[i]->Name, name)) return (int)i;
    ADD_FAILURE() << "no object " << name;
    return -1;
  }
  forms::FormObject& obj(std::string_view name) { return *c->page.objects[(size_t)number(name)]; }
  std::string focused() {
    int f = c->page.focus;
    return f >= 0 && f < (int)c->page.objects.size() ? c->page.objects[(size_t)f]->Name : "";
  }
  // What the handlers printed since the last take.
  std::string take() {
    std::string s = output();
    output().clear();
    return s;
  }
  int tap(int x, int y) { return forms::OnPenDown(*c, x, y) | forms::OnPenUp(*c, x, y); }
  // Runs a sub of the page's script as an event handler would; its result bits.
  int call(std::string_view sub) {
    int index = script::FindRoutine(c->interp, sub);
    EXPECT_GE(index, 0) << sub;
    return forms::RunHandlerRoutine(*c, index);
  }
  void paint() { forms::PaintPage(*c); }
  uint16_t at(int x, int y) const { return c->display.frame[(size_t)y * kW + x]; }
  int count(int x, int y, int w, int h, uint16_t colour) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += at(i, j) == colour;
    return n;
  }
};

} // namespace yorv::test
