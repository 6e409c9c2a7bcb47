// The file built-ins over bundle and host files: the numbered files and their modes, fprint,
// whole files, names and listings, fcopy, the profile store, and the writes that replace a
// stored file killed at each of their writes. Memory files and the runtime errors are golden
// cases (tests/scripts/builtins_files.cases).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "builtins/file_list.h"
#include "builtins/profile_store.h"
#include "builtins/slash_escape.h"
#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "platform/file.h"
#include "script/interp.h"
#include "script/program.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

// SetUp clears TEMP and sets YORV_PROFILE_DIR to a single backslash. The profile file therefore
// lands at "\Yorv.prf", the path the profile tests read.
class FilesTest : public test::BundleScriptTest {
 protected:
  void SetUp() override {
    BundleScriptTest::SetUp();
    ::unsetenv("TEMP");
    ::setenv("YORV_PROFILE_DIR", "\\", 1);
  }
  void TearDown() override {
    ::unsetenv("YORV_PROFILE_DIR");
    BundleScriptTest::TearDown();
  }
};

// fopen(name, 0, mode) works on bundle files. Mode 1 fails with -1 on a missing file, and mode 2
// creates the file. Mode 3 starts at the end, where ftell is 11, and mode 4 seeks in place. A
// write through a read-mode number returns 0. fattr$ gives "A-" and a count: 1 as soon as mode 2
// has opened, 3 after the mode 3 and 4 opens, and 0 for a missing name.
TEST_F(FilesTest, BundleFilesOpenByModeAndCountRevisions) {
  EXPECT_EQ(run(R"(print fopen("new.txt", 0, 1)
n = fopen("new.txt", 0, 2)
m = fopen("new.txt", 0, 1)
print n; m; fsize(m); fattr$("new.txt", 0)
print fwrite(n, "hello world"); fwrite(m, "no"); fsize(m); fclose(n)
n = fopen("new.txt", 0, 3)
print ftell(n); fwrite(n, "!"); fseek(n, 6, 0); fread$(n); fclose(n)
n = fopen("new.txt", 0, 4)
print fseek(n, -1, 2); fwrite(n, "?"); fclose(n); fattr$("new.txt", 0); fattr$("none", 0)
)"),
            "-1\n"
            "0       1       0       A-1\n"
            "11      0       11      1\n"
            "11      1       1       world!  1\n"
            "1       1       1       A-3     A-0\n");
  // The seek of -1 from the end puts "?" over the "!".
  EXPECT_EQ(readBundle("new.txt"), "hello world?");
}

// Mode 2 on an existing bundle or host file leaves the stored content alone while the number is
// open. fsize(w) counts only the new bytes, and the reader still sees the old text.
TEST_F(FilesTest, AStoredFileOpenedToBeEmptiedKeepsItsContentUntilClosed) {
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "a.txt", "old content", 0), 1);
  writeHost("\\temp\\a.txt", "old host");
  EXPECT_EQ(run(R"(r = fopen("a.txt", 0, 1)
w = fopen("a.txt", 0, 2)
h = fopen("\\temp\\a.txt", 1, 2)
print fwrite(w, "new"); fwrite(h, "new host"); fsize(w); fread$(r)
)"),
            "3       8       3       old content\n");
  EXPECT_EQ(readBundle("a.txt"), "old content");
  EXPECT_EQ(readHost("\\temp\\a.txt"), "old host");
  // Numbers 1 and 2 are w and h, and r is 0. Once they close, reader 0 reads the new version, and
  // the bundle count reaches 2.
  EXPECT_EQ(run("print fclose(1); fclose(2); fseek(0, 0, 0); fread$(0); fattr$(\"a.txt\", 0)\n"),
            "1       1       1       new     A-2\n"); // the reader follows the new version
  EXPECT_EQ(readHost("\\temp\\a.txt"), "new host");
  // After the host file is replaced, the temp folder must hold only a.txt.
  EXPECT_TRUE(platform::ListFiles(root + "/temp") == std::vector<std::string>{"a.txt"}) << "no draft left behind";
}

// The three numbers are left open. ReleaseInterpreter flushes them: fprint ends each line with CR
// LF and pads items to 8-character zones, while a trailing comma leaves no line end.
TEST_F(FilesTest, ReleasingTheInterpreterClosesEveryNumberThroughItsLayer) {
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "b.txt", "old", 0), 1);
  EXPECT_EQ(run(R"(a = fopen("b.txt", 0, 2)
b = fopen("\\temp\\h.txt", 1, 3)
c = fopen("c.txt", 0, 3)
fprint a, "line"; 1
fprint b, "host"
fprint c, "x",
)"),
            "");
  script::ReleaseInterpreter(*c);
  EXPECT_EQ(readBundle("b.txt"), "line    1\r\n");
  EXPECT_EQ(readHost("\\temp\\h.txt"), "host\r\n");
  EXPECT_EQ(readBundle("c.txt"), "x");
}

// freadln$ returns the line without its LF and sets k to its length. freadbin$ returns the rest
// slash-escaped, with k at 3 and feof at 1. A write to a read-mode number gives 0.
TEST_F(FilesTest, HostFilesReadByLinesAndInBinary) {
  writeHost("\\temp\\l.txt", std::string("ab\ncd\n\0/x", 9));
  EXPECT_EQ(run(R"(n = fopen("\\temp\\l.txt", 1, 1)
a$ = freadln$(n, k)
print len(a$); k; feof(n)
r = freadln2(n, b$)
print r; b$
print freadbin$(n, k); k; feof(n); fwrite(n, "read only")
w = fopen("\\temp\\w.bin", 1, 2)
print fwritebin(w, "A/0D/0A/2F/00"); fwritebin(w, "/0", 1); fwritebin(w, "xy", 1016); fclose(w)
)"),
            "3       3       0\n"
            "3       cd\n\n"
            "/00/2Fx 3       1       0\n"
            "error 20"); // the last line stops at its error
  // The first call writes five decoded bytes. "/0" with count 1 writes only the slash. The count
  // 1016 ends the run with error 20 before "xy" is written.
  EXPECT_EQ(readHost("\\temp\\w.bin"), std::string("A\r\n/\0/", 6));
}

// fwritebin2 decodes e$ in place: e$ prints as "x/y", and its three bytes are written. The final
// call, asking for 2000 bytes of b$, ends the run with error 20.
TEST_F(FilesTest, BinaryVariablesReadAndWriteTheirWholeBuffers) {
  EXPECT_EQ(run(R"(n = fopen("bin", 0, 2)
b$ = "abc"
print fwritebin2(n, b$, 1, 4); fwrite(n, b$, 3)
e$ = "x/2Fy"
print fwritebin2(n, e$); e$; fseek(n, 0, 0)
r$ = space$(20)
print freadbin2(n, r$, 0, 4); len(r$); freadbin2(n, r$, 1); r$
print fwritebin2(n, b$, 2000, 0)
)"),
            "4       3\n"
            "3       x/y     1\n"
            "4       2       6       abcx/2Fy\n" // b$'s bytes after its text are zeros
            "error 20");
}

// saveblobfile writes exactly the count it is given: 6 pads "data" with two NULs, 3 cuts it to
// "dat", and 0 returns -1. loadblobfile returns -1 for a missing file.
TEST_F(FilesTest, WholeFilesLoadAndSave) {
  EXPECT_EQ(run(R"(b$ = "data"
print saveblobfile("blob", 0, b$, 6); saveblobfile("\\temp\\blob", 1, b$, 3); saveblobfile("x", 0, b$, 0)
print loadblobfile("blob", 0, l$); len(l$); strexpand(l$, 0); loadblobfile("\\temp\\blob", 1, h$, 1, 1); h$
print loadblobfile("none", 0, m$); fattr$("blob", 0)
)"),
            "1       3       -1\n"
            "6       4       1016    1       a\n"
            "-1      A-0\n");
  EXPECT_EQ(readBundle("blob"), std::string("data\0\0", 6));
  EXPECT_EQ(readHost("\\temp\\blob"), "dat");
}

// loadarray returns the number of values it filled: 2 for the two-element integer array, and -1
// for a missing file. Strings are taken from their quotes, keeping the escaped quote, and the
// unquoted word is skipped. A plain variable as the target ends the run with error 58.
TEST_F(FilesTest, LoadArrayFillsFromTextOrFile) {
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "n.txt", "1 2\t3\n-4 x", 0), 1);
  writeHost("\\temp\\s.txt", R"("a" "b\"c" junk "dd")");
  EXPECT_EQ(run(R"(dim i(2)
dimf f(1)
dim s$(1, 4)
print loadarray(i, "n.txt"); i(0); i(1)
t$ = "1.5 2.25"
print loadarray(i, "n.txt", 1); i(4); loadarray(f, "", 1, t$); f(1) * 100
print loadarray(s$, "\\temp\\s.txt", 1); s$(1) + " " + s$(2); loadarray(s$, "missing")
x$ = "plain"
print loadarray(x$, "n.txt")
)"),
            "2       1       2\n"
            "5       0       2       225\n"
            "3       b\"c dd  -1\n"
            "error 58");
}

// flist fills an array and returns the count, with names sorted without regard to case. With the
// extra flag each name carries attribute letters and a dash. frename onto an existing name returns
// 0, and so does a second fmkdir of the same folder.
TEST_F(FilesTest, NamesAreDeletedRenamedAndListed) {
  writeHost("\\temp\\b.txt", "b");
  writeHost("\\temp\\A.txt", "a");
  ASSERT_TRUE(platform::MakeDirs(root + "/temp/sub"));
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "x.bin", "x", 0), 1);
  EXPECT_EQ(run(R"(print flist(a$, "\\temp\\*.txt", 1); a$(0) + " " + a$(1)
print flist(d$, "\\temp\\*", 1, 1); d$(0) + " " + d$(1) + " " + d$(2) + " " + d$(3) + " " + d$(4)
print flist(b$, "*", 0); b$(0) + " " + b$(1)
print frename("\\temp\\b.txt", "\\temp\\A.txt", 1); frename("\\temp\\b.txt", "\\temp\\c.txt", 1); frename("x.bin", "y.bin", 0)
print fmkdir("\\temp\\new", 1); fmkdir("\\temp\\new", 1); frmdir("\\temp\\new", 1); fmkdir("nope", 0)
n = fopen("x.bin", 0, 1)
print fdelete(0, "x.bin", 1); fread$(n); fclose(n); fdelete(0, "x.bin", 1); fdelete(0, "x.bin"); fdelete(1, "\\temp\\c.txt", 1); fdelete(1, "\\temp\\c.txt")
)"),
            "2       A.txt b.txt\n"
            "5       D-. D-.. D-sub A-A.txt A-b.txt\n"
            "2       bdb-bdb x.bin\n"
            "0       1       0\n"
            "1       0       1       0\n"
            "0       x       1       1       0       1       0\n"); // open: neither wiped nor deleted
  EXPECT_FALSE(platform::FileExists(root + "/temp/c.txt"));
}

// For host files fattr$ adds the last write time as yyyymmdd hh:mm:ss with milliseconds. A missing
// name gives an empty string.
TEST_F(FilesTest, HostAttributesCarryTheLastWriteTime) {
  writeHost("\\temp\\t.txt", "t");
  run(R"(print fattr$("\\temp\\t.txt", 1)
print fattr$("\\temp", 1) + "|" + fattr$("\\temp\\none", 1) + "|"
)");
  EXPECT_TRUE(std::regex_match(output(), std::regex("A-20\\d{6} \\d\\d:\\d\\d:\\d\\d\\.\\d{1,3}\nD-20\\d{6} [0-9:.]+\\|\\|\n"))) << output();
}

// Plain names sort without regard to case. With attributes, any D before the dash marks a folder;
// folders come first, "." and ".." lead them, and each group is then sorted by name, so "AD-x"
// comes after "D-Alpha".
TEST(FileListTest, SortsFoldersFirstWithDotsAtTheirHead) {
  struct Case {
    bool attributes;
    std::vector<std::string> in, want;
  };
  const Case cases[] = {
      {false, {"b", "C", "a", "B"}, {"a", "b", "B", "C"}},
      {true, {"A-zeta", "D-..", "AR-Beta", "DH-.git", "D-Alpha", "D-.", "AD-x"},
       {"D-.", "D-..", "DH-.git", "D-Alpha", "AD-x", "AR-Beta", "A-zeta"}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> names = k.in;
    SortNames(names, k.attributes);
    EXPECT_EQ(names, k.want);
  }
  // Each of the 13 low bits gives one letter in a fixed order, and 0x1FFF sets all of them.
  EXPECT_EQ(AttributeLetters(0x1FFF), "ADRHSNCET123-");
}

// The short form escapes only the slash and the NUL. The full form also escapes CR and bytes of
// 0x80 and above. Both forms leave 0x7F as it is. Unescaping accepts hex digits in either case.
TEST(SlashEscapeTest, BothFormsAndDecoding) {
  const std::string bytes("a/\0\x7F\x80\r", 6);
  EXPECT_EQ(SlashEscape(bytes, EscapeForm::kShort), std::string("a/2F/00\x7F\x80\r"));
  EXPECT_EQ(SlashEscape(bytes, EscapeForm::kFull), "a/2F/00\x7F/80/0D");
  EXPECT_EQ(SlashUnescape("a/2F/00\x7F/80/0D"), bytes);
  EXPECT_EQ(SlashUnescape("/0d/0A"), "\r\n");
  EXPECT_EQ(SlashUnescape("/4Zq/"), std::string("\x04q\0", 3)); // digits up to the first other one
}

TEST_F(FilesTest, CopiesAtOnceAndNeverEmptyTheirDestinationFirst) {
  std::string big(100000, 'x');
  // Every seventh byte is set to the low byte of its index, so the data contains NULs and high
  // bytes.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = (char)i;
  writeHost("\\temp\\big", big);
  // fcopy returns the bytes copied. A missing source gives -1 and a missing destination folder
  // gives -2. The codec names are matched without regard to case, and an unknown name, or a
  // direction with no codec, returns 0.
  EXPECT_EQ(run(R"(print fcopy("\\temp\\big", 1, "big", 0); fcopy("big", 2, "\\temp\\back", 1, "", 1)
print fcopy("big", 0, "big", 0); fcopy("\\temp\\big", 1, "\\temp\\big", 1); fcopy("none", 0, "x", 0); fcopy("big", 0, "\\nofolder\\x", 1)
print fcopy("\\temp\\big", 1, "b64", 0, "encode base64"); fcopy("b64", 0, "\\temp\\dec", 1, "Decode Base64"); fcopy("big", 0, "x", 0, "ENCODE"); fcopy("big", 0, "x", 0, "odd")
)"),
            "100000  100000\n"
            "100000  100000  -1      -2\n"
            "1       1       0       0\n");
  EXPECT_EQ(readBundle("big"), big);
  EXPECT_EQ(readHost("\\temp\\big"), big);
  EXPECT_EQ(readHost("\\temp\\back"), big);
  EXPECT_EQ(readHost("\\temp\\dec"), big);
}

// A number writing in place while another writes a new version of the same file: the new version
// replaces the old one whole when it is closed, the writer in place goes on in it, and no other
// file's blocks are touched.
TEST_F(FilesTest, AWriterInPlaceFollowsANewVersionWrittenBesideIt) {
  // The 3000-byte b.txt occupies bundle space next to a.txt. The later check confirms that
  // replacing a.txt never touches it.
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "a.txt", "old content", 0), 1);
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "b.txt", std::string(3000, 'b'), 0), 1);
  // u writes "OLD" at offset 0, then w replaces the file with "brand new version". u's second
  // write lands at offset 3 of the new version, which turns it into "braXYZnew version".
  EXPECT_EQ(run(R"(u = fopen("a.txt", 0, 4)
w = fopen("a.txt", 0, 2)
print fwrite(u, "OLD"); fwrite(w, "brand new version"); fclose(w)
print fwrite(u, "XYZ"); fseek(u, 0, 0); fread$(u); fclose(u)
s = fopen("c.txt", 0, 2)
print fwrite(s, "another file"); fclose(s)
)"),
            "3       17      1\n"
            "3       1       braXYZnew version       1\n"
            "12      1\n");
  EXPECT_EQ(readBundle("a.txt"), "braXYZnew version");
  EXPECT_EQ(readBundle("b.txt"), std::string(3000, 'b'));
  EXPECT_EQ(readBundle("c.txt"), "another file");
}

TEST_F(FilesTest, AReadOnlyBundleStillOpensForReading) {
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "r.txt", "kept", 0), 1);
  bundle::BundleClose(c->bundle);
  // The bundle is reopened with the argument 2. The test name takes that to be read-only.
  ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 2, 20, 0), 1);
  // fopen in mode 2 still gives number 0 on an existing file, which reads but does not write. A
  // new name gives -1, saveblobfile gives 0 and fcopy gives -2.
  EXPECT_EQ(run(R"(n = fopen("r.txt", 0, 2)
b$ = "new"
print n; fwrite(n, "x"); fread$(n); fopen("s.txt", 0, 2); saveblobfile("r.txt", 0, b$, 3); fcopy("r.txt", 0, "t.txt", 0)
)"),
            "0       0       kept    -1      0       -2\n");
}

TEST(ProfileFileTest, ThreeLinesPerRecordEachLineCutAtItsLimit) {
  using Records = std::vector<std::tuple<std::string, std::string, std::string>>;
  struct Case {
    std::string text;
    Records want;
  };
  const Case cases[] = {
      {"Yorv\nk\nv\n\nk2\nv2\n", {{"Yorv", "k", "v"}, {"", "k2", "v2"}}},
      {"Yorv\nk\nvw", {{"Yorv", "k", "v"}}}, // the last character goes, line feed or not
      {"Yorv\nk\n", {}},                    // a record cut short
      // A key line holds 255 characters (the last dropped); the rest runs on as the value.
      {"\n" + std::string(300, 'k') + "\nv\n", {{"", std::string(254, 'k'), std::string(45, 'k')}}},
      {std::string("\0\n\0\n\0\n", 6), {{std::string(1, '\0'), std::string(1, '\0'), std::string(1, '\0')}}},
  };
  for (const Case& k : cases) {
    Records got;
    for (const ProfileRecord& r : ParseProfile(k.text)) got.emplace_back(r.section, r.key, r.value);
    EXPECT_EQ(got, k.want) << k.text;
  }
  // An empty section is written as an empty line, and parsing the formatted text gives back both
  // records.
  std::vector<ProfileRecord> r = {{"Yorv", "a", "1"}, {"", "a", "2"}};
  EXPECT_EQ(FormatProfile(r), "Yorv\na\n1\n\na\n2\n");
  EXPECT_EQ(ParseProfile(FormatProfile(r)).size(), 2u);
}

// A third argument of 1 puts an entry under "Yorv"; without it the section is empty. The "tmp"
// entry with its extra 0 does not reach the saved file. A missing key returns 0 and leaves the
// variable empty.
TEST_F(FilesTest, ProfileEntriesAreKeptPerSectionAndSaved) {
  EXPECT_EQ(run(R"(print writeprofile("user", "ann", 1); writeprofile("user", "bob"); writeprofile("tmp", "x", 0, 0)
print readprofile("user", a$, 1); a$; readprofile("user", b$); b$; readprofile("none", c$); "[" + c$ + "]"
)"),
            "1       1       1\n"
            "1       ann     1       bob     0       []\n");
  EXPECT_EQ(readHost("\\Yorv.prf"), "Yorv\nuser\nann\n\nuser\nbob\n");
  // Replacing the store drops the loaded entries, so the next readprofile loads the file written
  // just below.
  c->builtins.profile = ProfileStore{}; // the next use loads the file
  writeHost("\\Yorv.prf", "Yorv\nk\nfrom file\n");
  EXPECT_EQ(run("print readprofile(\"k\", v$, 1); v$\n"), "1       from file\n");
}

// --- Killed half-way ------------------------------------------------------------------------------

// The script run in a child that the system kills on entry to its Nth write (0: never).
int gKillAt = 0;
// Counts the write calls made in the child.
int gWrites = 0;
// Installed as the platform's write call in the child. The kill comes before the counted write, so
// that write never reaches the file and no cleanup runs.
long killingWrite(int fd, const void* buf, size_t n) {
  if (++gWrites == gKillAt) ::raise(SIGKILL);
  return ::write(fd, buf, n);
}

// Each run happens in a forked child, so a kill part-way through a write leaves the parent free to
// inspect what is stored.
class KilledFilesTest : public FilesTest {
 protected:
  // Runs text on the bundle in a child killed at write n; the writes it made when n is 0.
  int runKilledAt(const std::string& text, int n) {
    // The parent closes its bundle before forking. The child opens its own, and the parent reopens
    // the bundle afterwards to see what the child left.
    bundle::BundleClose(c->bundle);
    // Flushes stdio so that buffered output is not written twice, once by the parent and once by
    // the child.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      gKillAt = n;
      gWrites = 0;
      platform::gFileCalls.write = killingWrite;
      bundle::BundleOpen(c->bundle, root + "/app.bdb", 0, 20, 0);
      run(text);
      script::ReleaseInterpreter(*c);
      bundle::BundleClose(c->bundle);
      ::_exit(gWrites > 255 ? 255 : gWrites);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 0, 20, 0), 1);
    // The exit status carries the count of writes, capped at 255, the largest exit status. A child
    // ended by the signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// A first run with no kill counts the writes. A run is then killed at each write from 1 up to that
// count, and each time the stored file must be whole, either the old or the new version.
TEST_F(KilledFilesTest, EveryReplacingWriteLeavesTheOldOrTheNewVersion) {
  struct Case {
    const char* what;
    const char* script;
    std::string name; // a device path for host files
  };
  const Case cases[] = {
      {"fopen mode 2 in the bundle", "n = fopen(\"f\", 0, 2)\nfwrite(n, b$)\nfclose(n)\n", "f"},
      {"saveblobfile in the bundle", "saveblobfile(\"f\", 0, b$, len(b$))\n", "f"},
      {"fcopy onto a bundle file", "fcopy(\"\\\\temp\\\\src\", 1, \"f\", 0)\n", "f"},
      {"fcopy of a bundle file onto itself", "fcopy(\"f\", 0, \"f\", 0)\n", "f"},
      {"fopen mode 2 on the host", "n = fopen(\"\\\\temp\\\\f\", 1, 2)\nfwrite(n, b$)\nfclose(n)\n", "\\temp\\f"},
      {"saveblobfile on the host", "saveblobfile(\"\\\\temp\\\\f\", 1, b$, len(b$))\n", "\\temp\\f"},
      {"writeprofile", "writeprofile(\"k\", b$)\n", "\\Yorv.prf"},
  };
  const std::string oldData(9000, 'o'), newData(7000, 'n');
  for (const Case& k : cases) {
    // Host names begin with a backslash, and bundle names do not.
    bool host = k.name[0] == '\\';
    auto stored = [&] { return host ? readHost(k.name) : readBundle(k.name); };
    auto reset = [&] {
      if (host) {
        // The profile starts as one record with an empty section, the key k and the old data, the
        // record that writeprofile("k", b$) replaces.
        writeHost(k.name, k.name == "\\Yorv.prf" ? "\nk\n" + oldData + "\n" : oldData);
      } else {
        ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, k.name, oldData, 0), 1);
      }
      writeHost("\\temp\\src", newData);
      // The fresh store makes the child load the profile from the file rather than from memory
      // inherited through the fork.
      c->builtins.profile = ProfileStore{};
    };
    // Builds b$ as 7000 'n' characters with space$ and replace before each case's script runs.
    std::string script = "b$ = space$(" + std::to_string(newData.size()) + ")\nreplace b$, \" \", \"n\"\n" + k.script;
    reset();
    std::string before = stored();
    int total = runKilledAt(script, 0);
    std::string after = stored();
    bool itself = std::string(k.what).find("itself") != std::string::npos;
    // Only the copy of a file onto itself leaves it equal to its state before the run.
    ASSERT_EQ(before == after, itself) << k.what;
    // A count of zero would let the kill loop below check nothing.
    ASSERT_GT(total, 0) << k.what;
    for (int n = 1; n <= total; ++n) {
      reset();
      runKilledAt(script, n);
      std::string now = stored();
      if (itself) EXPECT_EQ(now, before) << k.what << ", killed at write " << n;
      else EXPECT_TRUE(now == before || now == after) << k.what << ", killed at write " << n << " of " << total;
    }
  }
}

// The example that writes, packs, unpacks, digests and parses runs to its end and finds the
// unpacked file equal to the original.
TEST(FilesExample, RoundTripEndsWithTheOriginal) {
  // Runs the example through the ybasic tool, with XDG_DATA_HOME pointing at a fresh folder that
  // is removed afterwards. Standard error is merged into out, so a failure shows its messages.
  std::string home = test::MakeTempDir();
  std::string out;
  int rc = test::RunCommand("XDG_DATA_HOME=" + home + " " + YORV_BIN_DIR + "/tools/ybasic " + YORV_EXAMPLES_DIR +
                                "/roundtrip.bas 2>&1",
                            &out);
  test::RemoveTree(home);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("the unpacked file is the original"), std::string::npos) << out;
  EXPECT_NE(out.find("\\reply\\order\\item = ink"), std::string::npos) << out;
}

} // namespace
} // namespace yorv::builtins
