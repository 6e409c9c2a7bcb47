// The database tests' fixture: a script context whose application has a workspace on a file
// database in the test's device root, with scripts run inline.
#pragma once
#include <string>

#include "db/workspace.h"
#include "script/interp.h"
#include "script/program.h"
#include "test_support.h"

namespace yorv::test {

class DbTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    db::CreateWorkspace(*c, root + "/app.bdb");
    ws = c->db.workspace.get();
  }
  void TearDown() override {
    db::FreeWorkspace(*c);
    ScriptTest::TearDown();
  }
  // Runs an inline script: its print output, and "error N" when it ended with one.
  std::string run(const std::string& text) {
    output().clear();
    c->interp.error = {};
    EXPECT_EQ(script::LoadScriptBytes(c->interp, text, script::kFormInline), 1);
    script::RunLoadedScript(*c);
    std::string out = output();
    if (c->interp.error.number) out += "error " + std::to_string(c->interp.error.number);
    return out;
  }
  std::string dbPath() const { return root + "/app.bdb.db"; }
  db::Workspace* ws = nullptr;
  std::string msg;
};

} // namespace yorv::test
