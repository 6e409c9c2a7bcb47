// yorvrun as a user starts it: exit statuses, the headless screenshot of the first page, quoted
// bundle paths, and one running copy per device root.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "bundle/container.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

const std::string kYorvrun = YORV_BIN_DIR "/yorvrun";

// Runs a shell command line; returns its exit status (-1 when it did not exit normally).
int run(const std::string& cmd) {
  int rc = std::system(("bash -c '" + cmd + "' >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool pngSize(const std::string& path, unsigned& w, unsigned& h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  w = img.width;
  h = img.height;
  png_image_free(&img);
  return true;
}

class YorvrunTest : public test::ContextTest {
 protected:
  // An empty container made by the runtime itself.
  std::string makeBundle(const std::string& name) {
    std::string path = root + "/" + name;
    EXPECT_EQ(bundle::BundleOpen(c->bundle, path, 1, 200, 0), 1);
    bundle::BundleClose(c->bundle);
    return path;
  }
  std::string headless() { return "timeout 20 " + kYorvrun + " --headless --root " + root + "/dev "; }
};

TEST_F(YorvrunTest, MissingBundleEndsWithFailure) {
  EXPECT_EQ(run(headless() + root + "/none.bdb"), 1);
  EXPECT_EQ(run(kYorvrun + " --screen 10"), 2) << "bad option: usage";
}

// One writer at a time: a bundle another program writes is not opened, and the reason is said.
TEST_F(YorvrunTest, BundleInUseEndsWithFailure) {
  std::string path = makeBundle("busy.bdb");
  std::string out;
  EXPECT_EQ(test::RunCommand("flock -x " + path + " " + headless() + path + " 2>&1", &out), 1);
  EXPECT_NE(out.find(path + ": in use by another program"), std::string::npos) << out;
}

TEST_F(YorvrunTest, HeadlessScreenshotOfTheFirstPage) {
  std::string bdb = makeBundle("app.bdb");
  std::string png = root + "/first.png";
  ASSERT_EQ(run(headless() + "--screenshot " + png + " " + bdb), 0);
  unsigned w = 0, h = 0;
  ASSERT_TRUE(pngSize(png, w, h));
  EXPECT_EQ(w, 240u);
  EXPECT_EQ(h, 268u) << "the screen less the top bar and the menu bar";

  ASSERT_EQ(run(headless() + "--screen 320x240 --screenshot " + png + " \"\\\"" + bdb + "\\\"\""), 0)
      << "a quoted path opens the same bundle";
  ASSERT_TRUE(pngSize(png, w, h));
  EXPECT_EQ(w, 320u);
  EXPECT_EQ(h, 188u);
}

TEST_F(YorvrunTest, SecondStartOnTheSameRootDefersToTheFirst) {
  std::string bdb = makeBundle("app.bdb");
  std::string script = kYorvrun + " --headless --root " + root + "/dev " + bdb + " & first=$!; sleep 1; " +
                       headless() + bdb + "; second=$?; kill -TERM $first; wait $first; first=$?; " +
                       "exit $(( second * 16 + first ))";
  EXPECT_EQ(run(script), 0) << "second start exits 0, first shuts down cleanly on SIGTERM";
}

} // namespace
} // namespace yorv
