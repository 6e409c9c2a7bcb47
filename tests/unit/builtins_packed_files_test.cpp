// EncodeNV and DecodeNV between the bundle and the host: round trips, and failures that leave a
// stored destination as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/packed_files.h"
#include "builtins/script_events.h"
#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

// Each test opens app.bdb fresh in SetUp and closes it in TearDown, so nothing stored in the
// bundle carries over to the next test.
class PackedFilesTest : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 1, 20, 0), 1);
  }
  void TearDown() override {
    // The bundle is closed before the base class tears the context down.
    bundle::BundleClose(c->bundle);
    ContextTest::TearDown();
  }
};

TEST_F(PackedFilesTest, PacksIntoTheBundleAndUnpacksBackToTheHost) {
  std::string text;
  // Seven line variants repeated 300 times give the coder enough repeats to pack the text below a
  // quarter of its size.
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i % 7) + " of a text that repeats\n";
  writeHost("\\temp\\a.txt", text);
  // Each path is followed by a flag: false means a host path, true a name in the bundle.
  ASSERT_EQ(EncodeNV(*c, "\\temp\\a.txt", false, "a.yz", true), 1);
  std::string packed = readBundle("a.yz");
  // The stored name drops the host directory, so the file begins with "yZ" and then "a.txt".
  EXPECT_EQ(packed.substr(0, 7), std::string("yZa.txt"));
  EXPECT_LT(packed.size(), text.size() / 4);
  ASSERT_EQ(DecodeNV(*c, "a.yz", true, "\\temp\\b.txt", false), 1);
  EXPECT_EQ(readHost("\\temp\\b.txt"), text);
  // The same name in the same place does nothing.
  EXPECT_EQ(EncodeNV(*c, "a.yz", true, "a.yz", true), 1);
  EXPECT_EQ(readBundle("a.yz"), packed);
}

// A source without the "yZ" marker is copied byte for byte, including NUL and 0xFF.
TEST_F(PackedFilesTest, AnotherFileIsCopiedAsItIs) {
  std::string bytes("no packed file\0\x01\xFF", 17);
  writeHost("\\temp\\raw", bytes);
  ASSERT_EQ(DecodeNV(*c, "\\temp\\raw", false, "raw", true), 1);
  EXPECT_EQ(readBundle("raw"), bytes);
}

// Turning on the script log sends the failure messages to \temp\http.log, which is read at the end
// of the test. "kept" is stored first so that every failing case can be checked against it.
TEST_F(PackedFilesTest, FailuresLeaveTheStoredDestinationAsItWas) {
  c->log.httpScriptLog = true;
  writeHost("\\temp\\empty", "");
  writeHost("\\temp\\good", "some text to pack, some text to pack");
  ASSERT_EQ(EncodeNV(*c, "\\temp\\good", false, "good.yz", true), 1);
  std::string packed = readBundle("good.yz");
  // Dropping the last three bytes damages the stream. "yZshort" has the marker but is shorter than
  // a header.
  writeHost("\\temp\\cut.yz", packed.substr(0, packed.size() - 3));
  writeHost("\\temp\\short.yz", "yZshort");
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "kept", "stored before", 0), 1);

  struct Case {
    bool encode;
    const char* source;
  } cases[] = {
      {true, "\\temp\\missing"}, {true, "\\temp\\empty"},     {false, "\\temp\\missing"},
      {false, "\\temp\\cut.yz"}, {false, "\\temp\\short.yz"},
  };
  for (const Case& k : cases) {
    int rc = k.encode ? EncodeNV(*c, k.source, false, "kept", true) : DecodeNV(*c, k.source, false, "kept", true);
    EXPECT_EQ(rc, 0) << k.source;
    EXPECT_EQ(readBundle("kept"), "stored before") << k.source;
  }
  std::string log = readHost("\\temp\\http.log");
  // The expected log lines are matched byte for byte, spacing included.
  EXPECT_NE(log.find("EncodeNV: source file \\temp\\empty size is zero \n"), std::string::npos) << log;
  EXPECT_NE(log.find("DecodeNV: unable to open source file\\temp\\missing\n"), std::string::npos) << log;
}

// The callbacks below capture nothing, so they reach this record through the global.
struct Watched {
  std::vector<std::string> shown, events;
  std::vector<uint64_t> steps;
};
Watched gWatched;

TEST_F(PackedFilesTest, UnpackingShowsItsProgressAndNotifiesTheSync) {
  std::string text;
  for (int i = 0; text.size() < 1300; ++i) text += std::to_string(i * 7919 % 1000) + ",";
  text.resize(1300);
  writeHost("\\temp\\p.txt", text);
  writeHost("\\temp\\empty", "");
  ASSERT_EQ(EncodeNV(*c, "\\temp\\p.txt", false, "p.yz", true), 1);
  gWatched = {};
  // The fields are a null context pointer, a text callback and a progress callback. Each step is
  // packed as done * 10000 + total so a single vector can hold it.
  DecodeProgress progress{nullptr, [](void*, std::string_view t) { gWatched.shown.emplace_back(t); },
                          [](void*, uint64_t done, uint64_t total) { gWatched.steps.push_back(done * 10000 + total); }};
  // This records events in place of posting them. The default handler is put back at the end of
  // the test.
  gPostScriptEvent = [](const ScriptEvent& e) {
    gWatched.events.push_back(std::to_string(e.code) + "/" + std::to_string(e.param) + " " + std::string(e.source) + "|" +
                              std::string(e.text));
  };
  c->osvars.needSyncNotifications = 1;
  ASSERT_EQ(DecodeNV(*c, "p.yz", true, "\\temp\\q.txt", false, &progress), 1);
  EXPECT_EQ(readHost("\\temp\\q.txt"), text);
  // 1300 bytes are shown as 2 K.
  EXPECT_EQ(gWatched.shown, std::vector<std::string>{"\nDecoding 2 K"});
  // The packing decodes to 500, 1000 and then 1300 done, each out of 1300.
  EXPECT_EQ(gWatched.steps, (std::vector<uint64_t>{5001300, 10001300, 13001300}));
  EXPECT_EQ(gWatched.events, (std::vector<std::string>{"30/4 Download-Copy|", "30/4 |Done"}));

  // A file that is not packed is copied without the display; an empty one raises nothing; without
  // notifications nothing is raised.
  gWatched = {};
  ASSERT_EQ(DecodeNV(*c, "\\temp\\p.txt", false, "plain", true, &progress), 1);
  ASSERT_EQ(DecodeNV(*c, "\\temp\\empty", false, "none", true, &progress), 1);
  EXPECT_TRUE(gWatched.shown.empty() && gWatched.steps.empty());
  EXPECT_EQ(gWatched.events.size(), 2u);
  c->osvars.needSyncNotifications = 0;
  ASSERT_EQ(DecodeNV(*c, "p.yz", true, "\\temp\\q.txt", false), 1);
  EXPECT_EQ(gWatched.events.size(), 2u);
  // Restoring the poster keeps later tests from writing into gWatched.
  gPostScriptEvent = PostToMainThread;
}

} // namespace
} // namespace yorv::builtins
