// Device paths, atomic writes under injected faults, output files by the kind of path, the
// registry store, libraries by ".dll" name, the scanner hook and the single-instance claim.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "host/filetype.h"
#include "host/scanner_hook.h"
#include "platform/file.h"
#include "platform/instance.h"
#include "platform/library.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "test_support.h"

namespace yorv {
namespace {

using namespace platform;

// Tests below create their files under the fixture's root, which already holds a temp directory.
class PlatformTest : public test::ContextTest {};

TEST_F(PlatformTest, DevicePathsMapIntoTheRoot) {
  // A path starting with a backslash is a device path placed under root with backslashes turned
  // into slashes; relative and slash-absolute paths come back unchanged.
  EXPECT_EQ(DevicePath("\\temp\\Yorv.log"), root + "/temp/Yorv.log");
  EXPECT_EQ(DevicePath("\\Yorv.prf"), root + "/Yorv.prf");
  EXPECT_EQ(DevicePath("apps/a.bdb"), "apps/a.bdb");
  EXPECT_EQ(DevicePath("/abs/a.bdb"), "/abs/a.bdb");
  EXPECT_TRUE(IsDirectory(root + "/temp"));
}

TEST_F(PlatformTest, AtomicWriteKeepsOldContentWhenTheWriteFails) {
  std::string path = root + "/data.txt";
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  // Every write through the injectable file calls now fails with ENOSPC, as on a full disk, until
  // ResetFileCalls restores the real call.
  gFileCalls.write = [](int, const void*, size_t) -> long {
    errno = ENOSPC;
    return -1;
  };
  EXPECT_FALSE(WriteFileAtomic(path, "new content"));
  ResetFileCalls();
  std::string got;
  ASSERT_TRUE(ReadFile(path, got));
  EXPECT_EQ(got, "old");
  EXPECT_EQ(ListFiles(root), std::vector<std::string>{"data.txt"}) << "no temporary file left";
}

// Only regular files are read, never past the size they had when opened, and never one beyond
// the limit: a FIFO must not wait for a writer, /dev/zero must not fill the memory.
TEST_F(PlatformTest, ReadFileTakesRegularFilesUpToTheirStatedSize) {
  const std::string fifo = root + "/pipe", big = root + "/big";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    File f = FileOpen(big, kFileWrite | kFileCreate);
    // One byte over the read limit; Truncate extends the file without writing any data.
    ASSERT_TRUE(f.Truncate(kMaxReadFileSize + 1)); // sparse: no disk space taken
  }
  const struct {
    std::string path, reason;
    int err;
  } kCases[] = {
      {fifo, "not a regular file", EINVAL},
      {"/dev/zero", "not a regular file", EINVAL},
      {root + "/temp", "Is a directory", EISDIR},
      {root + "/missing", "No such file or directory", ENOENT},
      {big, "larger than " + std::to_string(kMaxReadFileSize) + " bytes", EFBIG},
  };
  for (const auto& k : kCases) {
    // out starts as "stale" to show that a failed read clears it rather than leaving old content.
    std::string out = "stale", error;
    EXPECT_FALSE(ReadFile(k.path, out, error));
    EXPECT_EQ(errno, k.err) << k.path;
    EXPECT_EQ(error, "cannot read " + k.path + ": " + k.reason);
    EXPECT_EQ(out, "");
  }

  // The file grows at every read: what was there at the open is what comes back.
  static std::string growing;
  // Static so that the captureless lambda given to gFileCalls.read can reach them.
  static int reads;
  growing = root + "/grows.txt";
  reads = 0;
  ASSERT_TRUE(WriteFileAtomic(growing, "abc"));
  gFileCalls.read = [](int fd, void* buf, size_t n) -> long {
    // The first 99 reads each append four bytes while at most two bytes come back per read, so a
    // reader that went on to end of file would return far more than the three bytes present at the
    // open.
    if (++reads < 100) {
      File more = FileOpen(growing, kFileWrite | kFileAppend);
      more.WriteAll("more", 4);
    }
    return ::read(fd, buf, n < 2 ? n : 2);
  };
  std::string out;
  EXPECT_TRUE(ReadFile(growing, out));
  ResetFileCalls();
  EXPECT_EQ(out, "abc");
}

// Links are followed to the file they name, which is replaced whole; the links stay links.
TEST_F(PlatformTest, OutputFileReplacesTheFileALinkLeadsTo) {
  const std::string file = root + "/out.bin";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  // Mode 0600 is set so the check at the end can tell whether the replacement kept the old file's
  // mode.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("out.bin", (root + "/rel.lnk").c_str()), 0);
  ASSERT_EQ(::symlink((root + "/rel.lnk").c_str(), (root + "/abs.lnk").c_str()), 0);
  // rel.lnk names out.bin relative to root, abs.lnk names rel.lnk by absolute path to make a chain
  // of two, and dangling.lnk names temp/made.bin, which does not exist yet.
  ASSERT_EQ(::symlink("temp/made.bin", (root + "/dangling.lnk").c_str()), 0);
  // Each case pairs the path written with the file that must hold the data: a chain resolves to
  // its last target, a dangling link creates its target, and a new path is created.
  const struct {
    std::string path, written;
  } kCases[] = {
      {file, file}, {root + "/abs.lnk", file}, {root + "/dangling.lnk", root + "/temp/made.bin"}, {root + "/new.bin", root + "/new.bin"}};
  for (const auto& k : kCases) {
    std::string error, got;
    EXPECT_TRUE(WriteOutputFile(k.path, "data of " + k.path, error)) << error;
    ASSERT_TRUE(ReadFile(k.written, got)) << k.path;
    EXPECT_EQ(got, "data of " + k.path);
  }
  struct stat st;
  for (const char* link : {"/rel.lnk", "/abs.lnk", "/dangling.lnk"}) {
    ASSERT_EQ(::lstat((root + link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "a replaced file keeps its mode";
  // Temporaries carry .tmp- in their names, and none may remain after the writes.
  for (const std::string& name : ListFiles(root)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(PlatformTest, OutputFileRefusalsNameThePathAndTheReason) {
  const std::string file = root + "/keep.bin";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  // A link naming itself cannot be resolved and fails with ELOOP.
  ASSERT_EQ(::symlink("loop", (root + "/loop").c_str()), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = root + "/sock";
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  // addr was zeroed, so copying the path without its terminator still leaves it terminated.
  memcpy(addr.sun_path, sockPath.c_str(), sockPath.size());
  // Binding creates a socket file at sockPath, a file type WriteOutputFile must refuse.
  ASSERT_EQ(::bind(sock, (sockaddr*)&addr, sizeof addr), 0);
  // /dev/full is a character device whose writes fail with ENOSPC, so it shows that an accepted
  // device can still fail in the write itself.
  const struct {
    std::string path, reason;
  } kCases[] = {
      {root + "/temp", "Is a directory"},
      {"/dev/full", "No space left on device"},
      {root + "/loop", "Too many levels of symbolic links"},
      {root + "/none/x.bin", "No such file or directory"},
      {sockPath, "not a regular file, character device or FIFO"},
  };
  for (const auto& k : kCases) {
    std::string error;
    EXPECT_FALSE(WriteOutputFile(k.path, "new", error));
    EXPECT_EQ(error, "cannot write " + k.path + ": " + k.reason);
  }
  ::close(sock);

  // With writes failing, a regular file's old content and the directory listing must stay as they
  // were.
  gFileCalls.write = [](int, const void*, size_t) -> long {
    errno = ENOSPC;
    return -1;
  };
  std::string error, got;
  EXPECT_FALSE(WriteOutputFile(file, "new", error));
  ResetFileCalls();
  EXPECT_EQ(error, "cannot write " + file + ": No space left on device");
  ASSERT_TRUE(ReadFile(file, got));
  EXPECT_EQ(got, "old");
  EXPECT_EQ(ListFiles(root), std::vector<std::string>{"keep.bin"}) << "no temporary file left";
}

// A FIFO is written through and stays a FIFO; a reader waits on it first so the open returns.
TEST_F(PlatformTest, OutputFileWritesIntoDevicesAndPipes) {
  std::string error;
  EXPECT_TRUE(WriteOutputFile("/dev/null", "gone", error)) << error;
  const std::string fifo = root + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the read end first with O_NONBLOCK returns at once and gives the writer's open a
  // reader to find.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteOutputFile(fifo, "through", error)) << error;
  char buf[16] = {};
  // Seven bytes for "through" and no terminator; buf was zeroed, so the string compare still
  // works.
  EXPECT_EQ(::read(reader, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "through");
  ::close(reader);
  struct stat st;
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  // lstat shows the FIFO was written into rather than replaced by a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PlatformTest, RegistryStoresEscapedValuesCaseInsensitively) {
  // The value holds a quote, a backslash, a newline and a closing bracket, each of which the file
  // format must escape for the value to read back whole.
  std::string tricky = "\"q\" back\\slash\nline2 ]";
  ASSERT_TRUE(RegSetString("HKEY_CURRENT_USER\\Software\\Yorv", "Name", tricky));
  // An empty name addresses the key's default value.
  ASSERT_TRUE(RegSetString("HKEY_CURRENT_USER\\Software\\Yorv", "", "default"));
  // Both the key path and the value name match regardless of case.
  EXPECT_EQ(RegGetString("hkey_current_user\\SOFTWARE\\yorv", "NAME"), tricky);
  EXPECT_EQ(RegGetString("HKEY_CURRENT_USER\\Software\\Yorv", ""), "default");
  EXPECT_TRUE(RegKeyExists("HKEY_CURRENT_USER\\Software")) << "parents are created";
  EXPECT_FALSE(RegGetString("HKEY_CURRENT_USER\\Software\\Yorv", "Missing"));
  // Deleting a parent key removes its sub-keys too.
  ASSERT_TRUE(RegDeleteKey("HKEY_CURRENT_USER\\Software"));
  EXPECT_FALSE(RegKeyExists("HKEY_CURRENT_USER\\Software\\Yorv"));
}

TEST_F(PlatformTest, RegistrySkipsDamagedLines) {
  // Lines that parse as nothing are skipped: text before any key, an unquoted value, a name with
  // no closing quote and a lone [; the @ line after that [ still belongs to K, so a broken header
  // does not start a new key.
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), "garbage\n[K]\n\"a\"=\"1\"\n\"b\"=unquoted\n\"c\n[\n@=\"d\"\n"));
  EXPECT_EQ(RegGetString("K", "a"), "1");
  EXPECT_FALSE(RegGetString("K", "b"));
  EXPECT_EQ(RegGetString("K", ""), "d");
}

// Each case: the file before, one change, the file after. Lines the store did not write stay
// byte for byte and in their place; only the changed value's line is written anew.
TEST_F(PlatformTest, RegistryRewriteKeepsLinesItDoesNotOwn) {
  // set defers the change so that each case runs it only after its own before-file is written.
  const auto set = [](const char* key, const char* name, const char* value) {
    return [=] { return RegSetString(key, name, value); };
  };
  // The value named H replaces h because names match regardless of case, and the hex value's
  // continuation line goes with it; a key appended to a file with no final line end gets one
  // first.
  const struct {
    const char* what;
    const char* before;
    std::function<bool()> change;
    const char* after;
  } kCases[] = {
      {"other types, comments and a preamble",
       "REGEDIT4\n\n[K]\n; note\n\"n\"=dword:00000001\n\"s\"=\"old\"\n\"h\"=hex:01,\\\n  02\n\n[L]\n@=\"x\"\n",
       set("K", "s", "new"),
       "REGEDIT4\n\n[K]\n; note\n\"n\"=dword:00000001\n\"s\"=\"new\"\n\"h\"=hex:01,\\\n  02\n\n[L]\n@=\"x\"\n"},
      {"CRLF line ends", "[K]\r\n\"a\"=\"1\"\r\nodd line\r\n", set("K", "a", "2"),
       "[K]\r\n\"a\"=\"2\"\r\nodd line\r\n"},
      {"a new value before the blank line ending its key", "[K]\n\"a\"=\"1\"\n\n[L]\n", set("K", "b", "2"),
       "[K]\n\"a\"=\"1\"\n\"b\"=\"2\"\n\n[L]\n"},
      {"a value of another type replaced whole", "[K]\n\"h\"=hex:01,\\\n  02\n\"z\"=\"1\"\n", set("K", "H", "s"),
       "[K]\n\"h\"=\"s\"\n\"z\"=\"1\"\n"},
      {"escapes the store does not write", "[K]\n\"p\"=\"a\\tb\"\n\"q\"=\"1\"\n", set("K", "q", "2"),
       "[K]\n\"p\"=\"a\\tb\"\n\"q\"=\"2\"\n"},
      {"a new key at the end, no line end before", "[K]\n;c", set("K\\S", "", "v"), "[K]\n;c\n[K\\S]\n@=\"v\"\n"},
      {"a deleted key takes its lines and sub-keys", "x\n[K]\n;c\n[K\\S]\n;d\n[L]\n;e\n", [] { return RegDeleteKey("K"); },
       "x\n[L]\n;e\n"},
  };
  for (const auto& k : kCases) {
    ASSERT_TRUE(WriteFileAtomic(RegistryPath(), k.before));
    EXPECT_TRUE(k.change()) << k.what;
    std::string got;
    ASSERT_TRUE(ReadFile(RegistryPath(), got));
    EXPECT_EQ(got, k.after) << k.what;
  }
}

TEST_F(PlatformTest, RegistryReadsCrlfAndOnlyStringValues) {
  // The space between "d" and the CRLF does not stop the default value from reading; the dword
  // line is present but is not a string.
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), "[K]\r\n\"a\"=\"1\"\r\n\"n\"=dword:00000001\r\n@=\"d\" \r\n[L]\r\n"));
  EXPECT_EQ(RegGetString("K", "a"), "1");
  EXPECT_FALSE(RegGetString("K", "n")) << "not a string";
  EXPECT_EQ(RegGetString("K", ""), "d");
  // A key with no values still exists.
  EXPECT_TRUE(RegKeyExists("L"));
}

TEST_F(PlatformTest, RegistryThatCannotBeReadIsNotWrittenOver) {
  // A directory where the registry file belongs makes every read fail, and each change then
  // refuses rather than putting a fresh file in its place.
  ASSERT_TRUE(MakeDirs(RegistryPath()));
  EXPECT_FALSE(RegSetString("K", "a", "1"));
  EXPECT_FALSE(RegCreateKey("K"));
  EXPECT_FALSE(RegDeleteKey("K"));
  EXPECT_TRUE(IsDirectory(RegistryPath()));
}

TEST_F(PlatformTest, FileTypeRegistration) {
  // The directory is joined to the program name as given, trailing slash included.
  ASSERT_TRUE(RegisterFileType("/opt/yorv/"));
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\.bdb", ""), "YorvFile");
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile", ""), "Yorv File");
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile\\DefaultIcon", ""), "\"/opt/yorv/yorvrun.exe,0\"");
  EXPECT_TRUE(RegKeyExists("HKEY_CLASSES_ROOT\\YorvFile\\shell\\open"));
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile\\shell\\open\\command", ""),
            "\"/opt/yorv/yorvrun.exe\" %1");
}

TEST_F(PlatformTest, DllNameFindsTheSharedObject) {
  // The .dll name given here still opens the library, and Symbol returns null for a name it does
  // not export.
  Library lib = LibraryOpen(YORV_HOOK_DIR "/yorvscan.dll");
  ASSERT_TRUE(lib.IsOpen());
  EXPECT_NE(lib.Symbol("HookOnEvent"), nullptr);
  EXPECT_EQ(lib.Symbol("NoSuchEntry"), nullptr);
  EXPECT_FALSE(LibraryOpen("no-such-library.dll").IsOpen());
}

TEST_F(PlatformTest, ScannerHookGetsItsRangeAndTypesIntoTheQueue) {
  ClearMessages();
  ScannerHook hook;
  // The upper-case spelling of the same name also loads.
  ASSERT_TRUE(LoadScannerHook(*c, hook, YORV_HOOK_DIR "/YORVSCAN.DLL"));
  // low and high bound the codes the hook takes, both ends included: 1535 and 1539 are refused,
  // 1536 and 1538 accepted, and the module counts two offers.
  EXPECT_EQ(hook.low, 1536u);
  EXPECT_EQ(hook.high, 1538u);
  auto offered = reinterpret_cast<int (*)()>(c->libs.scanHook.Symbol("TestHookOffered"));
  ASSERT_TRUE(offered);
  int before = offered();
  EXPECT_FALSE(OfferToScannerHook(hook, {1535, 0, 0, 0}));
  EXPECT_TRUE(OfferToScannerHook(hook, {1538, 0, 0, 0}));
  EXPECT_TRUE(OfferToScannerHook(hook, {1536, 0, 0, 0}));
  EXPECT_FALSE(OfferToScannerHook(hook, {1539, 0, 0, 0}));
  EXPECT_EQ(offered() - before, 2);
  Message m;
  // After the offers the queue holds kMsgChar messages for A and then B.
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.id, (uint32_t)kMsgChar);
  EXPECT_EQ(m.wparam, (uintptr_t)'A');
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.wparam, (uintptr_t)'B');
  // This second open keeps the library loaded after FreeScannerHook closes the hook's handle, so
  // its test entry points can still be called.
  Library probe = LibraryOpen(YORV_HOOK_DIR "/yorvscan.dll"); // keeps the module's state readable
  FreeScannerHook(*c, hook);
  auto freedWith = reinterpret_cast<uintptr_t (*)()>(probe.Symbol("TestHookFreedWith"));
  EXPECT_EQ(freedWith(), 0x5CA7u);
  // The free closes the hook's library handle.
  EXPECT_FALSE(c->libs.scanHook.IsOpen());
}

TEST_F(PlatformTest, MissingScannerLibraryIsSkipped) {
  ScannerHook hook;
  // A library that cannot be found fails the load; the unloaded hook then takes no offer and can
  // still be freed.
  EXPECT_FALSE(LoadScannerHook(*c, hook, "no-such-scanner.dll"));
  EXPECT_FALSE(OfferToScannerHook(hook, {1536, 0, 0, 0}));
  FreeScannerHook(*c, hook);
}

TEST_F(PlatformTest, SecondClaimOfTheSameRootFails) {
  std::string why;
  ASSERT_EQ(ClaimInstance("YMICORBROW-test", 1, 0, why), InstanceClaim::First);
  ClearMessages();
  // Same process, second lock: the lock is taken, the running copy is told to come forward.
  EXPECT_EQ(ClaimInstance("YMICORBROW-test", 2, 10, why), InstanceClaim::Notified);
  Message m;
  bool raised = false;
  // Polls up to 200 times 5 ms, about a second, for the bring-to-front request the second claim
  // sent to the first.
  for (int i = 0; i < 200 && !raised; ++i) {
    while (PeekMessage(m)) raised |= m.id == kMsgBringToFront;
    if (!raised) SleepMs(5);
  }
  EXPECT_TRUE(raised);
  ReleaseInstance();
  // After the release the name can be claimed afresh.
  EXPECT_EQ(ClaimInstance("YMICORBROW-test", 1, 0, why), InstanceClaim::First);
  ReleaseInstance();
}

TEST_F(PlatformTest, OneRootSpelledAnyWayIsOneInstance) {
  ASSERT_TRUE(MakeDirs(root + "/dev"));
  // link is a symlink to dev, giving one directory more spellings.
  ASSERT_EQ(::symlink((root + "/dev").c_str(), (root + "/link").c_str()), 0);
  SetDeviceRoot(root + "/dev");
  const std::string real = DeviceRoot();
  std::string why;
  ASSERT_EQ(ClaimInstance("YMICORBROW-test", 1, 0, why), InstanceClaim::First) << why;
  // Doubled slashes, a trailing slash, "." and the link all resolve to the same root, so each
  // claim finds the first claim's lock.
  for (const std::string& spelling : {root + "//dev/", root + "/link", root + "/./link//"}) {
    SetDeviceRoot(spelling);
    EXPECT_EQ(DeviceRoot(), real) << spelling;
    EXPECT_EQ(ClaimInstance("YMICORBROW-test", 2, 10, why), InstanceClaim::Notified) << spelling << ": " << why;
  }
  ReleaseInstance();
  ClearMessages();
}

// Each failure names the file and the system's reason, not a guess at another copy.
TEST_F(PlatformTest, FailedClaimsSayWhatFailedAndWhy) {
  const std::string base = DeviceRoot(); // the root as SetDeviceRoot spells it
  ASSERT_TRUE(WriteFileAtomic(root + "/file", ""));
  // A directory stands where the lock file would be opened.
  ASSERT_TRUE(MakeDirs(root + "/dirlock/YMICORBROW-test.lock"));
  ASSERT_TRUE(MakeDirs(root + "/held"));
  File held = FileOpen(root + "/held/YMICORBROW-test.lock", kFileRead | kFileWrite | kFileCreate);
  ASSERT_EQ(::flock(held.Fd(), LOCK_EX | LOCK_NB), 0); // a holder that does not listen
  // Each root fails its own way: a device root below a regular file cannot be created, a lock path
  // that is a directory cannot be opened, and a lock held with no listener gives Connection
  // refused.
  const struct {
    std::string root, why;
  } kCases[] = {
      {base + "/file/dev", "cannot create the device root " + base + "/file/dev: Not a directory"},
      {base + "/dirlock",
       "cannot open the instance lock " + base + "/dirlock/YMICORBROW-test.lock: Is a directory"},
      {base + "/held",
       "another copy holds " + base + "/held/YMICORBROW-test.lock and does not answer: Connection refused"},
  };
  for (const auto& k : kCases) {
    SetDeviceRoot(k.root);
    std::string why;
    EXPECT_EQ(ClaimInstance("YMICORBROW-test", 2, 1, why), InstanceClaim::Failed) << k.root;
    EXPECT_EQ(why, k.why);
  }
}

} // namespace
} // namespace yorv
