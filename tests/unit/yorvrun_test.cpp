// yorvrun as a user starts it: exit statuses, the headless screenshot of the first page, quoted
// bundle paths, and one running copy per device root.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bundle/bundle_file.h"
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

// The pixels of a PNG as RGB triples, row by row.
struct Picture {
  unsigned w = 0, h = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(unsigned x, unsigned y) const {
    const uint8_t* p = &rgb[(y * w + x) * 3];
    return (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
  }
  // Some pixel of the rectangle differs from colour.
  bool marked(unsigned x0, unsigned y0, unsigned rw, unsigned rh, uint32_t colour) const {
    for (unsigned y = y0; y < y0 + rh && y < h; ++y)
      for (unsigned x = x0; x < x0 + rw && x < w; ++x)
        if (at(x, y) != colour) return true;
    return false;
  }
};

bool readPng(const std::string& path, Picture& pic) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGB;
  pic.w = img.width;
  pic.h = img.height;
  pic.rgb.resize(PNG_IMAGE_SIZE(img));
  return png_image_finish_read(&img, nullptr, pic.rgb.data(), 0, nullptr) != 0;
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
  void putFile(const std::string& bdb, const std::string& name, const std::string& text) {
    ASSERT_EQ(bundle::BundleOpen(c->bundle, bdb, 0, 200, 0), 1);
    EXPECT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1);
    bundle::BundleClose(c->bundle);
  }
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

// A fresh bundle opens on the configuration page; once it holds config.ini, on the logon page.
TEST_F(YorvrunTest, TheFirstPageFollowsConfigIni) {
  std::string bdb = makeBundle("app.bdb");
  std::string png = root + "/first.png";
  Picture config, logon;
  ASSERT_EQ(run(headless() + "--screenshot " + png + " " + bdb), 0);
  ASSERT_TRUE(readPng(png, config));
  putFile(bdb, "config.ini", "?UID=a&PWD=");
  ASSERT_EQ(run(headless() + "--screenshot " + png + " " + bdb), 0);
  ASSERT_TRUE(readPng(png, logon));
  uint32_t paper = config.at(0, 0);
  if (!config.marked(0, 0, config.w, config.h, paper)) GTEST_SKIP() << "this build paints no controls";
  struct Spot {
    const char* what;
    unsigned x, y, w, h; // the control's box on the configuration page
  };
  const Spot kSpots[] = {
      {"UID field", 71, 20, 80, 14}, {"Port field", 71, 140, 30, 14}, {"Save button", 20, 240, 80, 14},
  };
  for (const Spot& s : kSpots) EXPECT_TRUE(config.marked(s.x, s.y, s.w, s.h, paper)) << s.what;
  EXPECT_FALSE(config.marked(170, 100, 60, 60, paper)) << "right of the fields the page is blank";
  EXPECT_TRUE(logon.marked(0, 0, logon.w, 80, paper)) << "the logon page's fields";
  EXPECT_FALSE(logon.marked(20, 240, 80, 14, paper)) << "the logon page has no Save button";
}

// A script error while the first page starts ends the program with the error's own text.
TEST_F(YorvrunTest, AScriptErrorOnTheFirstPageEndsTheRun) {
  std::string bdb = makeBundle("app.bdb");
  putFile(bdb, "config.ini", "?UID=a");
  putFile(bdb, "logon.frm", "<YBASIC script='x = 1 / 0'>");
  std::string out;
  EXPECT_EQ(test::RunCommand(headless() + bdb + " 2>&1", &out), 1);
  EXPECT_NE(out.find("Error: Divide By Zero."), std::string::npos) << out;
}

// The demo's page of controls, shown as the first page: its script fills it without an error.
TEST_F(YorvrunTest, TheDemoControlsPageStartsCleanly) {
  std::string text, script;
  ASSERT_TRUE(platform::ReadFile(std::string(YORV_EXAMPLES_DIR) + "/demo/controls.frm", text));
  ASSERT_TRUE(platform::ReadFile(std::string(YORV_EXAMPLES_DIR) + "/demo/controls.bas", script));
  std::string bdb = makeBundle("app.bdb");
  putFile(bdb, "config.ini", "?UID=a");
  putFile(bdb, "logon.frm", text);
  putFile(bdb, "controls.bas", script);
  std::string png = root + "/controls.png", out;
  EXPECT_EQ(test::RunCommand(headless() + "--screenshot " + png + " " + bdb + " 2>&1", &out), 0) << out;
  Picture pic;
  ASSERT_TRUE(readPng(png, pic));
  EXPECT_TRUE(pic.marked(0, 0, pic.w, pic.h, pic.at(pic.w - 1, pic.h - 1))) << "the page shows its controls";
}

// An author's check after a change: a journal played on the first page, the surface written
// once it has ended, status 0.
TEST_F(YorvrunTest, PlaysAJournalThenWritesTheScreen) {
  std::string bdb = makeBundle("app.bdb");
  putFile(bdb, "config.ini", "?UID=a");
  putFile(bdb, "logon.frm", "<TEXT NAME=\"t\" X=\"10\" W=\"100\">");
  std::string jrn = root + "/check.jrn", png = root + "/end.png", out;
  ASSERT_TRUE(platform::WriteFileAtomic(jrn, ":Journal Record Start 1\n03|0020|0010|000100\n05|0020|0010|000050\n"
                                             "01|0065|0000|000200\n"));
  EXPECT_EQ(test::RunCommand(headless() + "--debug --play " + jrn + " --screenshot " + png + " " + bdb + " 2>&1", &out),
            0) << out;
  EXPECT_NE(out.find("Journal Ended (J-LNo:4)"), std::string::npos) << out;
  unsigned w = 0, h = 0;
  EXPECT_TRUE(pngSize(png, w, h));
}

// A journal that cannot be played, or an application that fails while it plays, ends the run
// with status 1 and says why.
TEST_F(YorvrunTest, PlayFailuresEndWithStatusOne) {
  std::string bdb = makeBundle("app.bdb");
  putFile(bdb, "config.ini", "?UID=a");
  std::string good = root + "/good.jrn", bad = root + "/bad.jrn";
  ASSERT_TRUE(platform::WriteFileAtomic(good, "01|0065|0000|0\n"));
  ASSERT_TRUE(platform::WriteFileAtomic(bad, "01|0065|0000|0\n09|0000|0000|0\n"));
  struct Case {
    std::string journal, page, said;
  } cases[] = {
      {root + "/none.jrn", "", "Unable to Load Journal " + root + "/none.jrn: No such file or directory"},
      {bad, "", "Unable to Load Journal " + bad + ": line 2: unknown event type 9"},
      {good, "<YBASIC script='x = 1 / 0'>", "Error: Divide By Zero."},
  };
  for (const Case& k : cases) {
    putFile(bdb, "logon.frm", k.page);
    std::string png = root + "/end.png", out;
    EXPECT_EQ(test::RunCommand(headless() + "--play " + k.journal + " --screenshot " + png + " " + bdb + " 2>&1", &out),
              1) << out;
    EXPECT_NE(out.find(k.said), std::string::npos) << out;
  }
  EXPECT_EQ(run(headless() + "--play " + good + " --screenshot " + root + "/x.png " + root + "/none.bdb"), 1)
      << "no bundle";
}

} // namespace
} // namespace yorv
