// Pages: the history ring, the address forms and commands, bundle pages with their scripts and
// style sheets, the configuration page and its save, the logon check in its three scrambling
// modes, submits, the page built-ins, and addresses or submits that must load nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builtins/cipher.h"
#include "builtins/digest.h"
#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "forms/builtin_pages.h"
#include "forms/name_index.h"
#include "forms/page_history.h"
#include "forms/page_load.h"
#include "forms/page_submit.h"
#include "forms/page_transition.h"
#include "host/app.h"
#include "host/config.h"
#include "host/osvars.h"
#include "platform/system.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Thirty-two pushes go into a history that keeps 30 entries, so !p0 and !p1 drop out. Twenty-nine
// steps back walk from !p31 down to !p2. The next step finds the empty slot and yields the home
// address.
TEST(PageHistory, KeepsTheLast30Addresses) {
  PageHistory h;
  for (int i = 0; i < 32; ++i) HistoryPush(h, "!p" + std::to_string(i), false);
  EXPECT_EQ(h.current, "!p31");
  for (int i = 30; i >= 2; --i) {
    HistoryBack(h, true);
    EXPECT_EQ(h.current, "!p" + std::to_string(i));
  }
  HistoryBack(h, true);
  EXPECT_EQ(h.current, kHomeAddress) << "the slot before the oldest kept entry is empty";
}

TEST(PageHistory, WhatIsRecordedAndWhereBackLeads) {
  struct Case {
    std::initializer_list<const char*> pushed;
    bool loggedOn;
    const char* back; // current after one HistoryBack
  };
  // Each case lists the addresses pushed in order, whether the user is logged on when going back,
  // and the expected current address after one step back.
  const Case kCases[] = {
      {{"!a", "!b", "!c"}, true, "!b"},
      {{"!a", "!b", "?H", "?I"}, true, "!a"},     // "?H" and "?I" are never recorded
      {{"!a", "!b", "!b", "!b"}, true, "!a"},     // repeats are skipped
      {{"?L", "?00"}, true, kHomeAddress},        // never back to the logon page once logged on
      {{"?L", "?00"}, false, kLogonAddress},
      {{"!a"}, true, kHomeAddress},
  };
  // Each case starts from a fresh history, so no case depends on another. The failure message
  // names the first pushed address and the count, which is enough to tell the cases apart.
  for (const Case& k : kCases) {
    PageHistory h;
    for (const char* a : k.pushed) HistoryPush(h, a, true);
    HistoryBack(h, k.loggedOn);
    EXPECT_EQ(h.current, k.back) << *k.pushed.begin() << " .. " << k.pushed.size();
  }
}

// A script test over its own bundle at root/app.bdb, with the display sized to 240 x 268 but no
// surface created. Pages here are read through their objects, their text runs, the history and the
// stored config.ini rather than through pixels.
class Pages : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    c->display.width = 240;
    c->display.height = 268;
    ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 1, 200, 0), 1);
  }
  void TearDown() override {
    // The page is released while the bundle it was loaded from is still open.
    ReleasePage(*c);
    bundle::BundleClose(c->bundle);
    ScriptTest::TearDown();
  }
  void put(const std::string& name, const std::string& text) {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1) << name;
  }
  // Script files in a bundle are stored coded, as the build step writes them.
  void putScript(const std::string& name, const std::string& source) { test::PutCodedScript(*c, name, source); }
  // Returns null when no object has the name; type asserts on that before writing.
  FormObject* object(std::string_view name) { return FindObject(c->page.names, c->page.objects, name, 0); }
  void type(std::string_view name, std::string_view value) {
    FormObject* o = object(name);
    ASSERT_TRUE(o) << name;
    // Sets the stored value directly, as if the user had typed it.
    o->value.assign(value);
  }
  // The named control activated, as a tap on it does.
  int activate(std::string_view name) {
    // The loop does not stop at the first match, so the last object with the name takes the focus.
    // With no match, the focus stays where it was, and ActivateFocused acts on that control
    // instead.
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (SameName(c->page.objects[i]->Name, name)) c->page.focus = (int)i;
    return ActivateFocused(*c);
  }
  std::string current() { return c->nav.history.current; }
  // Runs are joined with no separator, so a page of several runs reads as one string.
  std::string pageText() {
    std::string s;
    for (const TextRun& r : c->page.runs) s += r.text;
    return s;
  }
  // The read's return value is not checked; the tests compare whatever text it leaves.
  std::string configIni() {
    std::string text;
    bundle::BundleReadWhole(c->bundle, "config.ini", text);
    return text;
  }
  // The configuration page saved with user and password, the logon page shown after it.
  void saveConfig(const std::string& user, const std::string& password) {
    // This assert holds only while no configuration is stored. The logon-mode test deletes
    // config.ini and clears the slots before each call for that reason.
    ASSERT_EQ(LoadPage(*c, "?0"), 1);
    ASSERT_EQ(current(), kConfigAddress);
    type("UID", user);
    type("PWD", password);
    // The confirmation gets the same password, so the save passes the mismatch check.
    type("CON", password);
    // The activation result is not checked; callers judge the save by current() and the stored
    // file.
    activate("s1");
  }
};

TEST_F(Pages, AFreshBundleShowsTheConfigurationPage) {
  ASSERT_EQ(LoadPage(*c, "?0"), 1);
  EXPECT_EQ(current(), kConfigAddress);
  EXPECT_TRUE(c->nav.builtInPage);
  // Twenty-five objects, so the valid indices run from 0 to 24.
  EXPECT_EQ(c->page.objects.size(), 25u);
  // The caption names ?A, not the requested ?0.
  EXPECT_EQ(c->nav.caption, "Yorv [?A]");
  struct Place {
    const char* name;
    int x, y, w;
    const char* value;
  };
  const Place kPlaces[] = {
      {"Label1", 3, 6, 128, "Yorv Inital Settings"}, {"link1", 120, 6, 80, "Go Home"},
      {"UID", 71, 20, 80, kDefaultUser},              {"OLD", 71, 40, 80, ""},
      {"CON", 71, 80, 80, kDefaultPassword},          {"Port", 71, 140, 30, "80"},
      {"BP", 71, 160, 80, "yorvss"},                  {"LOG", 80, 180, 80, "1"},
      {"HN", 71, 220, 80, "Yorv"},                    {"s1", 20, 240, 80, "Save"},
  };
  for (const Place& p : kPlaces) {
    const FormObject* o = object(p.name);
    ASSERT_TRUE(o) << p.name;
    EXPECT_EQ(o->X, p.x) << p.name;
    EXPECT_EQ(o->Y, p.y) << p.name;
    EXPECT_EQ(o->W, p.w) << p.name;
    EXPECT_EQ(o->value, p.value) << p.name;
  }
  EXPECT_EQ(object("Port")->MaxLength, 10);
  EXPECT_EQ(object("IP")->MaxLength, 50);
  // Label1 comes first in the page but does not take focus, so the focus goes to link1.
  EXPECT_EQ(c->page.objects[(size_t)c->page.focus]->Name, "link1") << "the first object that takes focus";
  // Hit testing runs from the last object down, so index 24, the last of the 25, comes first.
  EXPECT_EQ(c->page.hitOrder.front(), 24) << "the last object is tested first";
}

TEST_F(Pages, SavingTheConfigurationLeadsToTheLogonPage) {
  saveConfig("Clerk", "pw 1");
  EXPECT_EQ(current(), kLogonAddress);
  std::string ini = configIni();
  // In the stored text, the user comes right after the leading ?A? and is followed by the
  // scrambled password. The expected substring below pins the defaults saved with it, including an
  // empty LOG= even though the page showed "1".
  EXPECT_TRUE(ini.starts_with("?A?UID=Clerk&PWD=")) << ini;
  EXPECT_NE(ini.find("&USRID=1&IP=192.168.1.1&Port=80&BP=yorvss&UP=&PI=192.168.1.2&HN=Yorv&LOG=&"),
            std::string::npos)
      << ini;
  // Slot 1 holds the user and slot 2 holds the password, XOR-scrambled with the first default key.
  // The BP value "yorvss" becomes a base path with a slash appended.
  EXPECT_EQ(c->config.slots[1], "Clerk");
  EXPECT_EQ(c->config.slots[2], builtins::XorScramble("pw 1", builtins::kDefaultEncKey[0]));
  EXPECT_EQ(c->net.basePath, "yorvss/");
  ASSERT_TRUE(object("UID"));
  EXPECT_EQ(object("UID")->value, kDefaultUser) << "the runtime's logon page";

  // Without authentication, ?A leads to the logon page, not the configuration page.
  ASSERT_EQ(LoadPage(*c, "?A"), 1) << "not logged on: still the logon page";
  EXPECT_EQ(current(), kLogonAddress);
}

TEST_F(Pages, ConfigurationErrorsKeepThePageAndTheStoredFile) {
  saveConfig("Clerk", "old");
  std::string before = configIni();
  // Once logged on, ?A shows the configuration page again, so each case below can retype its
  // fields.
  c->interp.authenticated = true;
  struct Case {
    const char *oldTyped, *pwd, *con, *message;
  };
  // The first case types a wrong old password. The second differs from PWD only in letter case, so
  // the confirmation compare is case-sensitive.
  const Case kCases[] = {
      {"wrong", "new", "new", "Message: Old Password Invalid.\n"},
      {"old", "new", "nEw", "Message: Password and Confirm Mismatch.\n"},
  };
  for (const Case& k : kCases) {
    ASSERT_EQ(LoadPage(*c, "?A"), 1);
    type("OLD", k.oldTyped);
    type("PWD", k.pwd);
    type("CON", k.con);
    testing::internal::CaptureStderr();
    // A failed save returns 0, prints its message on stderr, keeps the configuration page and
    // leaves config.ini unchanged.
    EXPECT_EQ(activate("s1"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), k.message);
    EXPECT_EQ(current(), kConfigAddress);
    EXPECT_EQ(configIni(), before);
  }
  // The page still holds the last case's fields; only PWD is emptied, to reach the empty-field
  // check.
  type("PWD", "");
  testing::internal::CaptureStderr();
  activate("s1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Message: Error: Field Empty !\n");
  EXPECT_EQ(c->page.objects[(size_t)c->page.focus]->Name, "PWD") << "the failing field takes the focus";
}

TEST_F(Pages, LogonCheckInEachScramblingMode) {
  struct Case {
    int mode;
    const char *user, *password;
    bool logsOn;
  };
  // In mode 0 the user matches in any case, since CLERK logs on, but the password does not. Mode 1
  // also accepts "clerk". Mode 2 rejects an empty password.
  const Case kCases[] = {
      {0, "CLERK", "s3cret", true}, {0, "Clerk", "S3CRET", false}, {0, "other", "s3cret", false},
      {1, "clerk", "s3cret", true}, {1, "Clerk", "s3cre", false},  {2, "Clerk", "s3cret", true},
      {2, "Clerk", "", false},
  };
  for (const Case& k : kCases) {
    // Resets the mode, the logon state, the stored file and the slots, so that saveConfig finds a
    // fresh bundle each time.
    c->osvars.md5Password = k.mode;
    c->interp.authenticated = false;
    bundle::BundleFileDelete(c->bundle, "config.ini");
    for (std::string& slot : c->config.slots) slot.clear();
    saveConfig("Clerk", "s3cret");
    ASSERT_EQ(current(), kLogonAddress) << k.mode;
    EXPECT_EQ(c->config.slots[2], k.mode ? builtins::Md5Hex("s3cret")
                                         : builtins::XorScramble("s3cret", builtins::kDefaultEncKey[0]));
    // *CFGVAR2 gives the plain password in mode 0 and the MD5 hex in modes 1 and 2.
    EXPECT_EQ(GetOsVar(*c, "*CFGVAR2"), k.mode ? builtins::Md5Hex("s3cret") : "s3cret");
    type("UID", k.user);
    type("PWD", k.password);
    testing::internal::CaptureStderr();
    activate("SUBMIT1");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c->interp.authenticated, k.logsOn) << k.mode << " " << k.user << " " << k.password;
    EXPECT_EQ(current(), k.logsOn ? kHomeAddress : kLogonAddress);
    EXPECT_EQ(said, k.logsOn ? "" : "Message: Invalid Uid/Pwd.\n");
    EXPECT_EQ(c->builtins.plainPassword, k.mode == 1 ? k.password : "") << "only mode 1 remembers";
    // Cleared so the next case starts with no remembered password.
    c->builtins.plainPassword.clear();
  }
}

// The demo ships its configuration with the password scrambled: demo / demo logs on.
TEST_F(Pages, TheDemoLogsOnWithItsOwnConfiguration) {
  std::ifstream in(YORV_EXAMPLES_DIR "/demo/config.ini", std::ios::binary);
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty string means the example file could not be read.
  ASSERT_FALSE(ini.empty());
  put("config.ini", ini);
  ReadConfig(*c, {}, false, true);
  // With a stored configuration and no logon yet, ?0 shows the logon page, which has SUBMIT1.
  ASSERT_EQ(LoadPage(*c, "?0"), 1);
  type("UID", "demo");
  type("PWD", "demo");
  activate("SUBMIT1");
  EXPECT_EQ(current(), kHomeAddress);
}

TEST_F(Pages, BackTwiceReturnsToTheFirstPage) {
  c->interp.authenticated = true;
  for (const char* p : {"a", "b", "c"}) put(std::string(p) + ".frm", std::string("page ") + p);
  // ?H steps back in the history and is not itself recorded. After a, b, c it leads to b; a second
  // ?H leads to a.
  for (const char* a : {"!a.frm", "!b.frm", "!c.frm", "?H"}) ASSERT_EQ(LoadPage(*c, a), 1) << a;
  EXPECT_EQ(current(), "!b.frm");
  ASSERT_EQ(LoadPage(*c, "?H"), 1);
  EXPECT_EQ(current(), "!a.frm");
  // The page is reloaded from its file, not just renamed in the history.
  EXPECT_EQ(pageText(), "page a");
}

TEST_F(Pages, AddressForms) {
  c->interp.authenticated = true;
  put("home.txt", "my home");
  struct Case {
    const char* address;
    const char* text;    // in the page's free text
    const char* current; // the history's current address
  };
  // ?0 and ?2 both show home.txt when logged on, and are recorded as ?00. Unknown ?Z addresses and
  // ?L after logon show "No Content" under their own address. In ?9missing.frm&x=1 the file name
  // ends at the &.
  const Case kCases[] = {
      {"?0", "my home", "?00"},
      {"?2", "my home", "?00"},
      {"?Zq", "No Content", "?Zq"},
      {"?L", "No Content", "?L"},
      {"!missing.frm", "File Not Found missing.frm ", "!missing.frm"},
      {"?9missing.frm&x=1", "File Not Found missing.frm ", "?9missing.frm&x=1"},
      {"!gone.bas", " [gone.bas] File Not Found", "!gone.bas"},
      {"http://example.invalid/p", "[http://example.invalid/p]", "http://example.invalid/p"},
  };
  for (const Case& k : kCases) {
    // LoadPage returns 1 even for missing files, because it shows an error page in their place.
    ASSERT_EQ(LoadPage(*c, k.address), 1) << k.address;
    EXPECT_NE(pageText().find(k.text), std::string::npos) << k.address << ": " << pageText();
    EXPECT_EQ(current(), k.current) << k.address;
  }
}

TEST_F(Pages, ABundlePageRunsItsScriptAndStyleSheet) {
  c->interp.authenticated = true;
  put("report.frm", "Report");
  put("report.css", "240=7\n");
  putScript("report.bas",
            "print \"body\"\nsub Form_Load()\n  print \"load \" + loadedpage$\nendsub\n"
            "sub Form_Complete()\n  print \"complete\"\nendsub\n");
  ASSERT_EQ(LoadPage(*c, "!report.frm?id=4"), 1);
  EXPECT_EQ(output(), "body\nload !report.frm?id=4\ncomplete\n");
  EXPECT_EQ(c->styles.table[240], 7);
  EXPECT_EQ(c->nav.request, "?id=4");
  EXPECT_EQ(c->nav.caption, "Yorv [!report.frm?id=4]");
}

TEST_F(Pages, RequestFindsTheExactKey) {
  c->interp.authenticated = true;
  c->config.slots[3] = "77";
  put("r.frm", "<YBASIC script='print request$(\"ID\") + \"|\" + request$(\"uid\") + \"|\" + "
               "request$(\"no\") + \"|\" + getusrid$'>");
  // "ID" matches only the key ID, not the tail of UID, while "uid" matches UID in another case.
  // The value 7%26x+y decodes to "7&x y", the missing key "no" gives an empty string, and
  // getusrid$ reads slot 3.
  ASSERT_EQ(LoadPage(*c, "!r.frm?UID=5&ID=7%26x+y"), 1);
  EXPECT_EQ(output(), "7&x y|5||77\n");
}

TEST_F(Pages, LoadurlTwiceLoadsTheFirstPage) {
  c->interp.authenticated = true;
  // The first loadurl wins: b runs and prints, and c is never loaded.
  put("a.frm", "<YBASIC script='loadurl \"!b.frm\" : loadurl \"!c.frm\"'>");
  put("b.frm", "<YBASIC script='print \"b\"'>");
  put("c.frm", "<YBASIC script='print \"c\"'>");
  ASSERT_EQ(LoadPage(*c, "!a.frm"), 1);
  EXPECT_EQ(output(), "b\n");
  EXPECT_EQ(current(), "!b.frm");
}

// A page that passes itself on for ever stops after a bounded number of hops.
TEST_F(Pages, APageThatLoadsItselfEnds) {
  c->interp.authenticated = true;
  put("loop.frm", "<YBASIC script='loadurl \"!loop.frm\"'>");
  // The return value is not checked; the test only requires that the hops stop and leave no load
  // in progress and no address pending.
  LoadPage(*c, "!loop.frm");
  EXPECT_EQ(c->nav.loading, 0);
  EXPECT_TRUE(c->nav.pending.empty());
}

TEST_F(Pages, SubmitSendsTheFormDataToTheButtonsUrl) {
  c->interp.authenticated = true;
  // The expected query follows the markup order. "a b&c  " loses its trailing spaces and encodes
  // as a+b%26c. The unchecked box sends x= with no value, the radio group sends only its checked
  // value 2, and the button sends its own name and value.
  put("f.frm", "<TEXT NAME=\"t\" VALUE=\"a b&c  \"/><CHECK NAME=\"x\"/><RADIO NAME=\"r\" VALUE=\"1\"/>"
               "<RADIO NAME=\"r\" VALUE=\"2\" CHECKED=\"1\"/><SUBMIT NAME=\"go\" VALUE=\"Go\" URL=\"!g.frm\"/>");
  put("g.frm", "<YBASIC script='print request$(\"t\") + \"|\" + request$(\"r\")'>");
  ASSERT_EQ(LoadPage(*c, "!f.frm"), 1);
  object("x")->Checked = 0;
  EXPECT_EQ(activate("go"), 1);
  EXPECT_EQ(current(), "!g.frm?t=a+b%26c&x=&r=2&go=Go");
  EXPECT_EQ(output(), "a b&c|2\n");
}

// The submit statement activates the focused control: here the first one, a submit button.
TEST_F(Pages, TheSubmitStatementSubmitsTheFocusedButton) {
  c->interp.authenticated = true;
  // The button is the first control, so it holds the focus; with no VALUE it sends go=. The hidden
  // field's "v 1" travels as v+1.
  put("f.frm", "<SUBMIT NAME=\"go\" URL=\"!g.frm\"/><HIDDEN NAME=\"h\" VALUE=\"v 1\"/><YBASIC script='submit'>");
  put("g.frm", "<YBASIC script='print request$(\"h\")'>");
  ASSERT_EQ(LoadPage(*c, "!f.frm"), 1);
  EXPECT_EQ(current(), "!g.frm?go=&h=v+1");
  EXPECT_EQ(output(), "v 1\n");
}

// An empty address asks for no page: the page stays and nothing is submitted.
TEST_F(Pages, LoadurlOfNothingNeitherLoadsNorSubmits) {
  c->interp.authenticated = true;
  put("f.frm", "<SUBMIT NAME=\"go\" URL=\"!g.frm\"/><YBASIC script='loadurl \"\"'>");
  put("g.frm", "<YBASIC script='print \"submitted\"'>");
  // The page's start returns no checked value; the page still shows f.frm and g.frm prints
  // nothing.
  LoadPage(*c, "!f.frm");
  EXPECT_EQ(current(), "!f.frm");
  EXPECT_EQ(output(), "");
}

// Addresses of any length and bytes, and submits whose data overflow the page buffer, load
// nothing and lose nothing.
TEST_F(Pages, BadAddressesAndOversizedSubmitsLoadNothing) {
  c->interp.authenticated = true;
  put("k.frm", "kept");
  ASSERT_EQ(LoadPage(*c, "!k.frm"), 1);
  // With the leading "!", this address is kAddressMax + 1 characters long.
  EXPECT_EQ(LoadPage(*c, "!" + std::string(kAddressMax, 'x')), 0);
  EXPECT_EQ(LoadPage(*c, "?"), 0);
  EXPECT_EQ(LoadPage(*c, "!"), 0);
  // The address names a real file but starts with a NUL byte.
  EXPECT_EQ(LoadPage(*c, std::string("\0!k.frm", 7)), 0);
  EXPECT_EQ(current(), "!k.frm");
  EXPECT_EQ(pageText(), "kept");

  // A linear congruential generator feeds bits 16 to 23 of each state to one byte. This makes 200
  // addresses of length 1 + (i * 7 mod 97), that is 1 to 97, whose outcomes are not checked.
  uint32_t seed = 12345;
  for (int i = 0; i < 200; ++i) {
    std::string address(1 + i * 7 % 97, '\0');
    for (char& ch : address) ch = (char)((seed = seed * 1103515245 + 12345) >> 16);
    LoadPage(*c, address);
  }

  std::string big;
  // Each & encodes as %26, so 200 fields of 200 of them come to about 120,000 bytes of form data.
  // MAXLENGTH 300 lets each 200-character value fit its field.
  for (int i = 0; i < 200; ++i) big += "<TEXT NAME=\"f" + std::to_string(i) + "\" MAXLENGTH=\"300\" VALUE=\"" +
                                      std::string(200, '&') + "\"/>";
  put("big.frm", big + "<SUBMIT NAME=\"go\" URL=\"!k.frm\"/>");
  ASSERT_EQ(LoadPage(*c, "!big.frm"), 1);
  EXPECT_EQ(activate("go"), 0);
  EXPECT_EQ(current(), "!big.frm");
  // The 200 fields plus the submit button: the page is kept whole.
  EXPECT_EQ(c->page.objects.size(), 201u);
}

TEST_F(Pages, AScriptErrorWhileAPageStartsIsThePendingError) {
  c->interp.authenticated = true;
  put("e.frm", "<YBASIC script='x = 1 / 0'>");
  // The divide-by-zero aborts the page's start, so LoadPage returns 0 and the error is left
  // pending as code 91.
  EXPECT_EQ(LoadPage(*c, "!e.frm"), 0) << "the page did not start";
  EXPECT_EQ(c->run.pendingError, 91);
  testing::internal::CaptureStderr();
  CloseRoutine(*c);
  // The message appears only when CloseRoutine reports the pending error, which also sets exit
  // code 1.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Divide By Zero.\n");
  EXPECT_EQ(c->run.exitCode, 1);
  SetQuit(*c, false);
}

TEST_F(Pages, AuthsuccessLogsOnWithTheGivenConfiguration) {
  put("s.frm", "<YBASIC script='print authsuccess(\"?UID=z&USRID=9\") : print getusrid$ + loadedpage$'>");
  put("config.ini", "?UID=a");
  c->interp.authenticated = true;
  ASSERT_EQ(LoadPage(*c, "!s.frm"), 1);
  // authsuccess returns 1, and its configuration string replaces the stored ?UID=a. getusrid$ then
  // gives 9, joined directly to "!s.frm".
  EXPECT_EQ(output(), "1\n9!s.frm\n");
  EXPECT_EQ(c->config.slots[1], "z");
}

TEST(PageTransition, DurationOutsideItsRangeIsTheMinimum) {
  // Durations from 500 to 10000 inclusive pass through; 0, 499, 10001 and -5 all fall back to 500.
  const int kCases[][2] = {{0, 500}, {499, 500}, {500, 500}, {2000, 2000}, {10000, 10000}, {10001, 500}, {-5, 500}};
  for (const auto& k : kCases) EXPECT_EQ(TransitionMs(k[0]), k[1]) << k[0];
}

// The blend runs its course in time and ends on the new page whole.
TEST_F(Pages, TransitionEndsOnTheNewPage) {
  c->interp.authenticated = true;
  c->osvars.formTransition = 1;
  // The old page is all 0xF800, the red of the paint tests. TransitionStart keeps a copy of it the
  // size of the frame.
  c->display.frame.assign(240 * 268, 0xF800);
  std::vector<uint16_t> before = TransitionStart(*c);
  ASSERT_EQ(before.size(), c->display.frame.size());
  // The new page is all 0x001F, blue. The blend between the two must end on it unmixed.
  std::fill(c->display.frame.begin(), c->display.frame.end(), 0x001F);
  uint32_t start = platform::TickCount();
  TransitionEnd(*c, before);
  // The bound is 490 rather than 500, leaving room for the coarseness of the tick count at the 500
  // ms minimum.
  EXPECT_GE(platform::TickCount() - start, 490u);
  EXPECT_EQ(c->display.frame, std::vector<uint16_t>(240 * 268, 0x001F));
  c->osvars.formTransition = 0;
  // With transitions off, TransitionStart keeps no copy, so there is nothing to blend.
  EXPECT_TRUE(TransitionStart(*c).empty());
}

} // namespace
} // namespace yorv::forms
