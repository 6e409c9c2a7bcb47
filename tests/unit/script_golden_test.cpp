// The golden scripts: every case of tests/scripts/*.cases runs through the ybasic command, and its
// standard output, error number and exit status are compared with the case's expectations. Each
// case runs three times: as plain text, pre-tokenised by yorvtok, and as a yorvtok image with
// slot numbers. Plain text has no position markers, so a case's error report (when it gives one)
// is compared with the position line in the two coded forms and without it in plain text; a
// case yorvtok refuses must fail there with the expected number ("error N at line L").
//
// A .cases file is a table of cases:
//   === name                 starts a case; the lines up to the next marker are the script
//   --- out                  the lines up to the next marker are the expected standard output
//   --- error N              the run must end with runtime error N (status 1, last line "error N")
//   --- status N             the run must end with exit status N
//   --- end                  ends a case whose last lines are empty (kept as they are)
//   --- plain                the case tests a rule of a page's inline text: it runs as plain text
//                            only (coded text and images are script files)
//   --- report               the lines up to the next marker are the error report between its
//                            frame lines: the position text ("case.bas$$L"), then the token and
//                            message lines. Plain text has no position markers, so there the
//                            report starts at the second line.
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
#include <tuple>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kScriptDir = fs::path(YORV_TEST_DATA).parent_path().string() + "/scripts";
const std::string kYbasic = std::string(YORV_BIN_DIR) + "/tools/ybasic";
const std::string kYorvtok = std::string(YORV_BIN_DIR) + "/tools/yorvtok";

// How a case reaches ybasic: the yorvtok options, or none for the plain text.
struct Form {
  const char* name;
  const char* options; // null: plain text
};
constexpr Form kForms[] = {{"plain", nullptr}, {"coded", ""}, {"slots", "--slots"}};
void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

struct Case {
  std::string file, name, script, out;
  int error = 0;   // expected error number, 0 = none
  int status = -1; // expected exit status, -1 = from the error
  bool keepEnd = false;
  bool plainOnly = false;
  bool hasReport = false;
  std::string report; // expected report lines, position first (see "--- report")
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.file << ": " << k.name; }

void trimEmptyLines(std::string& s) {
  while (s.size() >= 2 && s[s.size() - 1] == '\n' && s[s.size() - 2] == '\n') s.pop_back();
  if (s == "\n") s.clear();
}

void finish(Case& k) {
  trimEmptyLines(k.report);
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
        if (section == "plain") cur->plainOnly = true;
        if (section == "report") cur->hasReport = true;
      } else if (cur && section == "script") {
        cur->script += line + "\n";
      } else if (cur && section == "out") {
        cur->out += line + "\n";
      } else if (cur && section == "report") {
        cur->report += line + "\n";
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

// Runs cmd with its output in dir/out and dir/err; the exit status, or -1 when it did not exit.
int run(const std::string& cmd, const std::string& dir, std::string& out, std::string& err) {
  int rc = std::system((cmd + " > '" + dir + "/out' 2> '" + dir + "/err'").c_str());
  out = readAll(dir + "/out");
  err = readAll(dir + "/err");
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The lines between the frame of the first error report in text ("" when there is none), with
// carriage returns dropped and empty lines at the end trimmed, as in an expectation.
std::string reportOf(const std::string& text) {
  const std::string top = "*****************************\nYorv: YBasic Error : ", bottom = " \n*****************************\n";
  size_t from = text.find(top);
  if (from == std::string::npos) return {};
  from += top.size();
  size_t to = text.find(bottom, from);
  std::string body = to == std::string::npos ? std::string() : text.substr(from, to - from);
  std::erase(body, '\r');
  trimEmptyLines(body);
  return body;
}

class GoldenScript : public ::testing::TestWithParam<std::tuple<Case, Form>> {};

TEST_P(GoldenScript, Runs) {
  const auto& [k, form] = GetParam();
  if (form.options && k.plainOnly) GTEST_SKIP() << "a rule of plain page text";
  std::string dir = yorv::test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string script = dir + "/case.bas", stdoutText, stderrText;
  std::ofstream(script, std::ios::binary) << k.script;
  if (form.options) {
    std::string coded = dir + "/case.out";
    int rc = run("'" + kYorvtok + "' '" + script + "' -o '" + coded + "' " + form.options, dir, stdoutText, stderrText);
    if (rc == 1 && stderrText.rfind("error ", 0) == 0) { // refused: the label scan's error
      yorv::test::RemoveTree(dir);
      EXPECT_EQ(std::atoi(stderrText.c_str() + 6), k.error) << stderrText;
      return;
    }
    ASSERT_EQ(rc, 0) << stderrText;
    script = coded;
  }
  int status = run("'" + kYbasic + "' '" + script + "'", dir, stdoutText, stderrText);
  yorv::test::RemoveTree(dir);
  ASSERT_GE(status, 0);

  EXPECT_EQ(stdoutText, k.out) << "stderr:\n" << stderrText;
  int wantStatus = k.status >= 0 ? k.status : (k.error ? 1 : 0);
  EXPECT_EQ(status, wantStatus) << "stderr:\n" << stderrText;
  if (k.error) {
    std::string tail = "error " + std::to_string(k.error) + "\n";
    ASSERT_GE(stderrText.size(), tail.size()) << stderrText;
    EXPECT_EQ(stderrText.substr(stderrText.size() - tail.size()), tail) << stderrText;
    if (k.hasReport) {
      std::string want = form.options ? k.report : k.report.substr(k.report.find('\n') + 1);
      EXPECT_EQ(reportOf(stderrText), want) << stderrText;
    }
  } else {
    EXPECT_EQ(stderrText.find("YBasic Error"), std::string::npos) << stderrText;
  }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, Form>>& info) {
  const auto& [k, form] = info.param;
  std::string n = k.file + "_" + k.name + "_" + form.name;
  for (char& ch : n)
    if (!std::isalnum((unsigned char)ch)) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScript,
                         ::testing::Combine(::testing::ValuesIn(loadCases()), ::testing::ValuesIn(kForms)), caseName);

} // namespace
