// A page test: a script context over a bundle with a surface, where a test shows a page of its
// own markup and script and reaches its objects by name.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bundle/bundle_file.h"
#include "forms/name_index.h"
#include "forms/page_load.h"
#include "gfx/surface.h"
#include "script/callbacks.h"
#include "test_support.h"

namespace yorv::test {

class PageTest : public BundleScriptTest {
 protected:
  static constexpr int kW = 240, kH = 268;
  void SetUp() override {
    BundleScriptTest::SetUp();
    c->display.width = kW;
    c->display.height = kH;
    ASSERT_TRUE(gfx::CreateSurface(*c, kW, kH));
    c->interp.authenticated = true;
    c->popup.loop = nullptr;
    c->box.loop = nullptr;
  }
  void TearDown() override {
    forms::ReleasePage(*c);
    BundleScriptTest::TearDown();
  }
  void put(const std::string& name, const std::string& text) {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1) << name;
  }
  // Shows page "p" with its script (none when empty); what its start printed is forgotten.
  void show(const std::string& markup, const std::string& script = {}) {
    put("p.frm", markup);
    if (!script.empty()) PutCodedScript(*c, "p.bas", script);
    ASSERT_EQ(forms::LoadPage(*c, "!p.frm"), 1);
    output().clear();
  }
  forms::FormObject& obj(std::string_view name) {
    forms::FormObject* o = forms::FindObject(c->page.names, c->page.objects, name, 0);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Runs a routine of the page's script ("Name(args)"): what it printed.
  std::string call(const std::string& routine) {
    output().clear();
    EXPECT_EQ(script::RunRoutineCall(*c, routine), 1) << routine;
    std::string s = output();
    output().clear();
    return s;
  }
};

} // namespace yorv::test
