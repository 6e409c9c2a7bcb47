// Shared test helpers.
#include "test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "platform/file.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "script/encode.h"
#include "script/interp.h"

namespace yorv::test {

// The counters are static so the hook, a lambda without captures, can reach them. The constructor
// resets them for each test.
int ExitCatcher::calls = 0;
int ExitCatcher::lastStatus = -1;

ExitCatcher::ExitCatcher() {
  calls = 0;
  lastStatus = -1;
  platform::SetExitHook([](int status) {
    ++calls;
    lastStatus = status;
  });
}

// Clears the hook so exits after this catcher's lifetime are no longer recorded.
ExitCatcher::~ExitCatcher() { platform::SetExitHook(nullptr); }

std::string MakeTempDir() {
  // mkdtemp replaces the trailing XXXXXX in the buffer itself. A failure yields an empty string,
  // not an exception.
  std::string tmpl = ::testing::TempDir() + "yorv-XXXXXX";
  char* dir = mkdtemp(tmpl.data());
  return dir ? std::string(dir) : std::string();
}

void RemoveTree(const std::string& dir) {
  // The error_code overload keeps a missing or unremovable folder from throwing during teardown.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Standard output is read in 4096-byte chunks until fread returns 0. pclose gives a wait status,
// and a command ended by a signal maps to -1.
int RunCommand(const std::string& cmd, std::string* out) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PutCodedScript(AppContext& c, const std::string& name, const std::string& source) {
  std::string coded;
  script::EncodeFailure why;
  // An ASSERT failure here returns only from this helper, so the calling test continues unless it
  // checks for fatal failures.
  ASSERT_EQ(script::EncodeScript(c.interp, source, {}, coded, why), 1) << why.line;
  ASSERT_EQ(bundle::BundleWriteWhole(c.bundle, name, coded, 0), 1) << name;
}

void ContextTest::SetUp() {
  root = MakeTempDir();
  // Device root and registry path point into the fresh folder before CreateContext, so the new
  // context uses them.
  platform::SetDeviceRoot(root);
  platform::SetRegistryPath(root + "/registry.txt");
  c = CreateContext();
}

void ContextTest::TearDown() {
  // The context is destroyed before its folder is removed, so it never outlives the files it uses.
  DestroyContext(c);
  RemoveTree(root);
}

void ContextTest::writeHost(const std::string& name, std::string_view data) {
  std::string error;
  ASSERT_TRUE(platform::WriteOutputFile(platform::DevicePath(name), data, error)) << error;
}

std::string ContextTest::readHost(const std::string& name) {
  std::string out;
  platform::ReadFile(platform::DevicePath(name), out);
  return out;
}

std::string ContextTest::readBundle(const std::string& name) {
  std::string out;
  bundle::BundleReadWhole(c->bundle, name, out);
  return out;
}

void ScriptTest::SetUp() {
  ContextTest::SetUp();
  script::ResetInterpreter(*c);
  // Print output goes into the static string because the sink cannot capture the fixture. Reports
  // are discarded.
  c->interp.printSink = [](AppContext&, std::string_view s) { output().append(s); };
  c->interp.reportSink = [](AppContext&, std::string_view) {};
  // The buffer is static and outlives each test, so it is emptied at setup.
  output().clear();
}

void ScriptTest::TearDown() {
  script::ReleaseInterpreter(*c);
  ContextTest::TearDown();
}

std::string& ScriptTest::output() {
  static std::string s;
  return s;
}

std::string ScriptTest::log() {
  std::string text;
  platform::ReadFile(platform::DevicePath("\\temp\\Yorv.log"), text);
  return text;
}

void BundleScriptTest::SetUp() {
  ScriptTest::SetUp();
  ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 1, 20, 0), 1);
}

void BundleScriptTest::TearDown() {
  script::ReleaseInterpreter(*c); // the script's files close while their bundle is open
  bundle::BundleClose(c->bundle);
  ScriptTest::TearDown();
}

std::string BundleScriptTest::run(const std::string& text) {
  output().clear();
  EXPECT_EQ(script::LoadScriptBytes(c->interp, text, script::kFormInline), 1);
  script::RunLoadedScript(*c);
  int n = c->interp.error.number;
  // "error N" is appended straight after the printed text with no separator: output "1\n" with
  // error 5 gives "1\nerror 5".
  return output() + (n ? "error " + std::to_string(n) : "");
}

} // namespace yorv::test
