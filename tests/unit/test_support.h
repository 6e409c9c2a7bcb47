// Helpers shared by the unit tests: a fresh context per test with its own device root, and a
// catcher for the fatal-error exit.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/context.h"

namespace yorv::test {

// A new temporary folder (removed by the fixture that made it).
std::string MakeTempDir();
void RemoveTree(const std::string& dir);

// Records ExitProcess calls instead of ending the test process.
struct ExitCatcher {
  ExitCatcher();
  ~ExitCatcher();
  static int calls;
  static int lastStatus;
};

// A context with start values and a device root of its own; gApp points at it.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  AppContext* c = nullptr;
  std::string root;
};

} // namespace yorv::test
