// Helpers shared by the unit tests: a fresh context per test with its own device root, and a
// catcher for the fatal-error exit.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/context.h"

namespace yorv::test {

// A new temporary folder (removed by the fixture that made it).
std::string MakeTempDir();
void RemoveTree(const std::string& dir);

// Runs a shell command line; returns its exit status (-1 when it did not exit), its standard
// output in *out.
int RunCommand(const std::string& cmd, std::string* out = nullptr);

// Records ExitProcess calls instead of ending the test process.
struct ExitCatcher {
  ExitCatcher();
  ~ExitCatcher();
  static int calls;
  static int lastStatus;
};

// Stores a script file in the context's open bundle coded, as the build step writes script files.
void PutCodedScript(AppContext& c, const std::string& name, const std::string& source);

// A context with start values and a device root of its own; gApp points at it.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Whole files: a host file by its device path, a file of the context's bundle.
  void writeHost(const std::string& name, std::string_view data);
  std::string readHost(const std::string& name);
  std::string readBundle(const std::string& name);
  AppContext* c = nullptr;
  std::string root;
};

// A context whose interpreter is reset, with print output collected in output(); the interpreter
// is released at the end.
class ScriptTest : public ContextTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static std::string& output();
  // The device log file ("\\temp\\Yorv.log"), for tests that turn kLogFile on.
  std::string log();
};

// Pixels of `colour` in the rectangle (x, y, w, h) of a frame `stride` pixels wide.
inline int CountColour(const std::vector<uint16_t>& frame, int stride, int x, int y, int w, int h, uint16_t colour) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) n += frame[(size_t)j * stride + i] == colour;
  return n;
}

// A script context with a read-write bundle of its own (ROOT/app.bdb) open.
class BundleScriptTest : public ScriptTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs an inline script; its print output, with "error N" when it ended with one.
  std::string run(const std::string& text);
};

} // namespace yorv::test
