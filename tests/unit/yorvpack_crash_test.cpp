// yorvpack add killed at chosen writes: strace stops the tool with SIGKILL on entry to its Nth
// write call, as a power cut or a kill would. Afterwards the bundle lists, every file stored
// before comes back byte for byte, the file being added is either its old or its new version,
// and a clean add works; interrupted adds do not keep their blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/file.h"
#include "test_support.h"
#include "yorvpack_fixture.h"

namespace yorv {
namespace {

constexpr int kKilled = 128 + 9; // the shell's status for a child ended by SIGKILL
constexpr size_t kMb = 1 << 20;

class YorvpackCrashTest : public test::YorvpackTest {
 protected:
  void SetUp() override {
    YorvpackTest::SetUp();
    if (test::RunCommand("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
    platform::MakeDirs(dir + "/in");
    stored = {{"small.txt", "a small file\n"}, {"mid.bin", test::RandomBytes(10000, 1)}, {"old.bin", test::RandomBytes(3 * kMb, 2)}};
    for (const auto& [name, data] : stored) write(dir + "/in/" + name, data);
    ASSERT_EQ(run("create " + dir + "/base.bdb " + dir + "/in"), 0) << stderrText();
  }

  // `yorvpack add BUNDLE FILE` under strace, killed at write n (0: never); its exit status.
  // LeakSanitizer cannot run under a tracer, so a sanitizer build leaves leaks to other tests.
  int traced(const std::string& straceArgs, const std::string& bundle, const std::string& file) {
    return test::RunCommand("ASAN_OPTIONS=detect_leaks=0 strace " + straceArgs + " -e trace=write " + test::kYorvpack + " add " +
                            bundle + " " + file + " 2>/dev/null");
  }
  int addKilledAt(const std::string& bundle, const std::string& file, int n) {
    return traced(n > 0 ? "-o /dev/null -e inject=write:signal=SIGKILL:when=" + std::to_string(n) : "-o /dev/null", bundle, file);
  }

  // The write calls a clean add of file makes, counted on a copy of bundle.
  int writesOfAdd(const std::string& bundle, const std::string& file) {
    std::string copy = dir + "/count.bdb", log = dir + "/strace.log";
    write(copy, read(bundle));
    traced("-o " + log, copy, file);
    std::string text = read(log);
    int n = 0;
    for (size_t at = text.find("write("); at != std::string::npos; at = text.find("write(", at + 1)) ++n;
    return n;
  }

  std::string fileIn(const std::string& bundle, const std::string& name) {
    std::string out;
    EXPECT_EQ(run("cat " + bundle + " " + name, &out), 0) << stderrText();
    return out;
  }

  std::vector<std::pair<std::string, std::string>> stored; // name, content of the base bundle
};

TEST_F(YorvpackCrashTest, AKilledAddLosesNothingStoredBefore) {
  const struct {
    const char* what;
    const char* name;
    std::string content;
  } cases[] = {
      {"new name", "new.bin", test::RandomBytes(kMb + 1000, 3)},
      {"replace", "old.bin", test::RandomBytes(kMb + 5, 4)},
  };
  for (const auto& k : cases) {
    std::string file = dir + "/" + k.name;
    write(file, k.content);
    int total = writesOfAdd(dir + "/base.bdb", file);
    ASSERT_GT(total, 5) << k.what << ": data, links and entry go out in several writes";
    for (int n = 1; n <= total; ++n) {
      SCOPED_TRACE(std::string(k.what) + ", killed at write " + std::to_string(n) + " of " + std::to_string(total));
      std::string bundle = dir + "/k.bdb";
      write(bundle, read(dir + "/base.bdb"));
      EXPECT_EQ(addKilledAt(bundle, file, n), kKilled);
      std::string listing;
      ASSERT_EQ(run("list " + bundle, &listing), 0) << stderrText();
      for (const auto& [name, data] : stored) {
        std::string now = fileIn(bundle, name);
        if (name == k.name) {
          EXPECT_TRUE(now == data || now == k.content) << name << " is neither version";
        } else {
          EXPECT_EQ(now, data) << name;
        }
      }
      bool isNew = std::none_of(stored.begin(), stored.end(), [&](const auto& f) { return f.first == k.name; });
      if (isNew && listing.find(k.name) != std::string::npos) {
        EXPECT_EQ(fileIn(bundle, k.name), k.content) << "visible only whole";
      }
      ASSERT_EQ(addKilledAt(bundle, file, 0), 0) << "a clean add after the kill";
      EXPECT_EQ(fileIn(bundle, k.name), k.content);
      EXPECT_EQ(run("check " + bundle), 0) << stderrText();
    }
  }
}

TEST_F(YorvpackCrashTest, InterruptedAddsDoNotKeepTheirBlocks) {
  std::string file = dir + "/large.bin";
  std::string content = test::RandomBytes(20 * kMb, 5);
  write(file, content);
  std::string bundle = dir + "/k.bdb";
  write(bundle, read(dir + "/base.bdb"));
  // Twice while the data goes out, once just before the entry (its last write) would name it.
  for (int part : {2, 4, 0}) {
    int total = writesOfAdd(bundle, file);
    EXPECT_EQ(addKilledAt(bundle, file, part ? total * (part - 1) / part : total), kKilled);
  }
  EXPECT_EQ(run("check " + bundle), 1) << "the last interrupted add left linked blocks behind";
  ASSERT_EQ(addKilledAt(bundle, file, 0), 0);
  EXPECT_EQ(fileIn(bundle, "large.bin"), content);
  int64_t base = platform::FileSizeOf(dir + "/base.bdb");
  EXPECT_LT(platform::FileSizeOf(bundle), base + (int64_t)(content.size() * 11 / 10)) << "about one copy, not four";
  EXPECT_EQ(run("check " + bundle), 0) << stderrText();
}

} // namespace
} // namespace yorv
