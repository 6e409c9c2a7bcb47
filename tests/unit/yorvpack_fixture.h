// The fixture of the yorvpack tests: the tool run as a separate program in a temporary folder,
// with its standard error kept.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/file.h"
#include "test_support.h"

namespace yorv::test {

inline const std::string kYorvpack = YORV_BIN_DIR "/tools/yorvpack";

class YorvpackTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir(); }
  void TearDown() override { test::RemoveTree(dir); }

  // Runs the tool with args (shell words); returns its exit status, stdout in *out.
  int run(const std::string& args, std::string* out = nullptr) {
    std::string cmd = kYorvpack + " " + args + " 2>" + dir + "/stderr";
    return test::RunCommand(cmd, out);
  }
  std::string stderrText() {
    std::string s;
    platform::ReadFile(dir + "/stderr", s);
    return s;
  }
  void write(const std::string& path, const std::string& data) { ASSERT_TRUE(platform::WriteFileAtomic(path, data)); }
  std::string read(const std::string& path) {
    std::string s;
    platform::ReadFile(path, s);
    return s;
  }
  std::string dir;
};

inline std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& ch : s) ch = (char)(rng() & 0xFF);
  return s;
}

} // namespace yorv::test
