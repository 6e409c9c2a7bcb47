// The golden scripts: every case of tests/scripts/*.cases runs through the ybasic command, and its
// standard output, error number and exit status are compared with the case's expectations.
//
// A .cases file is a table of cases:
//   === name                 starts a case; the lines up to the next marker are the script
//   --- out                  the lines up to the next marker are the expected standard output
//   --- error N              the run must end with runtime error N (status 1, last line "error N")
//   --- status N             the run must end with exit status N
//   --- end                  ends a case whose last lines are empty (kept as they are)
// Empty lines at the end of a script or an output are dropped otherwise. Without "--- error" the
// run must end without an error; without "--- status", status 0 (1 with an error). Lines
// starting with "#" before the first case are comments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kScriptDir = fs::path(YORV_TEST_DATA).parent_path().string() + "/scripts";
const std::string kYbasic = std::string(YORV_BIN_DIR) + "/tools/ybasic";

struct Case {
  std::string file, name, script, out;
  int error = 0;   // expected error number, 0 = none
  int status = -1; // expected exit status, -1 = from the error
  bool keepEnd = false;
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.file << ": " << k.name; }

void trimEmptyLines(std::string& s) {
  while (s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\n') s.pop_back();
  if (s == "\n") s.clear();
}

void finish(Case& k) {
  if (k.keepEnd) return;
  trimEmptyLines(k.script);
  trimEmptyLines(k.out);
}

std::vector<Case> loadCases() {
  std::vector<Case> cases;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kScriptDir, ec))
    if (e.path().extension() == ".cases") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f);
    std::string line, section;
    Case* cur = nullptr;
    while (std::getline(in, line)) {
      if (line.rfind("=== ", 0) == 0) {
        if (cur) finish(*cur);
        cur = &cases.emplace_back();
        cur->file = f.stem().string();
        cur->name = line.substr(4);
        section = "script";
      } else if (cur && line.rfind("--- ", 0) == 0) {
        std::istringstream words(line.substr(4));
        words >> section;
        if (section == "error") words >> cur->error;
        if (section == "status") words >> cur->status;
        if (section == "end") cur->keepEnd = true;
      } else if (cur && section == "script") {
        cur->script += line + "\n";
      } else if (cur && section == "out") {
        cur->out += line + "\n";
      }
    }
    if (cur) finish(*cur);
    cur = nullptr;
  }
  return cases;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GoldenScript : public ::testing::TestWithParam<Case> {};

TEST_P(GoldenScript, Runs) {
  const Case& k = GetParam();
  std::string dir = yorv::test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string script = dir + "/case.bas", out = dir + "/out", err = dir + "/err";
  std::ofstream(script, std::ios::binary) << k.script;
  std::string cmd = "'" + kYbasic + "' '" + script + "' > '" + out + "' 2> '" + err + "'";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << cmd;
  int status = WEXITSTATUS(rc);
  std::string stdoutText = readAll(out), stderrText = readAll(err);
  yorv::test::RemoveTree(dir);

  EXPECT_EQ(stdoutText, k.out) << "stderr:\n" << stderrText;
  int wantStatus = k.status >= 0 ? k.status : (k.error ? 1 : 0);
  EXPECT_EQ(status, wantStatus) << "stderr:\n" << stderrText;
  if (k.error) {
    std::string tail = "error " + std::to_string(k.error) + "\n";
    ASSERT_GE(stderrText.size(), tail.size()) << stderrText;
    EXPECT_EQ(stderrText.substr(stderrText.size() - tail.size()), tail) << stderrText;
  } else {
    EXPECT_EQ(stderrText.find("YBasic Error"), std::string::npos) << stderrText;
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = info.param.file + "_" + info.param.name;
  for (char& ch : n)
    if (!std::isalnum((unsigned char)ch)) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScript, ::testing::ValuesIn(loadCases()), caseName);

} // namespace
