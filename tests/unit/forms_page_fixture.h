// A page test: a script context over a bundle with a 240 x 268 surface, where a test shows a page
// of its own markup and script, reaches its objects by name, runs its subs, taps it and reads the
// frame buffer's pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "bundle/bundle_file.h"
#include "db/execute.h"
#include "db/workspace.h"
#include "forms/events.h"
#include "forms/handlers.h"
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
    return take();
  }
  // Connects the application's database, for pages whose controls read SQL.
  void openDatabase() {
    if (!c->db.workspace) db::CreateWorkspace(*c, root + "/app.bdb");
    ASSERT_EQ(db::EnsureConnection(*c), 1);
  }
  // Runs SQL on workspace 9, the one controls use without a prefix.
  void exec(const std::string& sql) {
    std::string msg;
    ASSERT_EQ(db::Execute(c->db.workspace.get(), c->db.handle, 9, sql, msg), 1) << msg;
  }
  // Runs a sub of the page's script as an event handler would; its result bits.
  int runHandler(std::string_view sub) {
    int index = script::FindRoutine(c->interp, sub);
    EXPECT_GE(index, 0) << sub;
    return forms::RunHandlerRoutine(*c, index);
  }
  int number(std::string_view name) {
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (forms::SameName(c->page.objects[i]->Name, name)) return (int)i;
    ADD_FAILURE() << "no object " << name;
    return -1;
  }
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
  void paint() { forms::PaintPage(*c); }
  uint16_t at(int x, int y) const { return c->display.frame[(size_t)y * kW + x]; }
  int count(int x, int y, int w, int h, uint16_t colour) const {
    return CountColour(c->display.frame, kW, x, y, w, h, colour);
  }
};

} // namespace yorv::test
