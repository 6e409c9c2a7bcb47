// Device paths, atomic writes under injected faults, the registry store, libraries by ".dll" name,
// the scanner hook and the single-instance claim.
#include <gtest/gtest.h>

#include <cerrno>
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

class PlatformTest : public test::ContextTest {};

TEST_F(PlatformTest, DevicePathsMapIntoTheRoot) {
  EXPECT_EQ(DevicePath("\\temp\\Yorv.log"), root + "/temp/Yorv.log");
  EXPECT_EQ(DevicePath("\\Yorv.prf"), root + "/Yorv.prf");
  EXPECT_EQ(DevicePath("apps/a.bdb"), "apps/a.bdb");
  EXPECT_EQ(DevicePath("/abs/a.bdb"), "/abs/a.bdb");
  EXPECT_TRUE(IsDirectory(root + "/temp"));
}

TEST_F(PlatformTest, AtomicWriteKeepsOldContentWhenTheWriteFails) {
  std::string path = root + "/data.txt";
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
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

TEST_F(PlatformTest, RegistryStoresEscapedValuesCaseInsensitively) {
  std::string tricky = "\"q\" back\\slash\nline2 ]";
  ASSERT_TRUE(RegSetString("HKEY_CURRENT_USER\\Software\\Yorv", "Name", tricky));
  ASSERT_TRUE(RegSetString("HKEY_CURRENT_USER\\Software\\Yorv", "", "default"));
  EXPECT_EQ(RegGetString("hkey_current_user\\SOFTWARE\\yorv", "NAME"), tricky);
  EXPECT_EQ(RegGetString("HKEY_CURRENT_USER\\Software\\Yorv", ""), "default");
  EXPECT_TRUE(RegKeyExists("HKEY_CURRENT_USER\\Software")) << "parents are created";
  EXPECT_FALSE(RegGetString("HKEY_CURRENT_USER\\Software\\Yorv", "Missing"));
  ASSERT_TRUE(RegDeleteKey("HKEY_CURRENT_USER\\Software"));
  EXPECT_FALSE(RegKeyExists("HKEY_CURRENT_USER\\Software\\Yorv"));
}

TEST_F(PlatformTest, RegistrySkipsDamagedLines) {
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), "garbage\n[K]\n\"a\"=\"1\"\n\"b\"=unquoted\n\"c\n[\n@=\"d\"\n"));
  EXPECT_EQ(RegGetString("K", "a"), "1");
  EXPECT_FALSE(RegGetString("K", "b"));
  EXPECT_EQ(RegGetString("K", ""), "d");
}

// Each case: the file before, one change, the file after. Lines the store did not write stay
// byte for byte and in their place; only the changed value's line is written anew.
TEST_F(PlatformTest, RegistryRewriteKeepsLinesItDoesNotOwn) {
  const auto set = [](const char* key, const char* name, const char* value) {
    return [=] { return RegSetString(key, name, value); };
  };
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
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), "[K]\r\n\"a\"=\"1\"\r\n\"n\"=dword:00000001\r\n@=\"d\" \r\n[L]\r\n"));
  EXPECT_EQ(RegGetString("K", "a"), "1");
  EXPECT_FALSE(RegGetString("K", "n")) << "not a string";
  EXPECT_EQ(RegGetString("K", ""), "d");
  EXPECT_TRUE(RegKeyExists("L"));
}

TEST_F(PlatformTest, RegistryThatCannotBeReadIsNotWrittenOver) {
  ASSERT_TRUE(MakeDirs(RegistryPath()));
  EXPECT_FALSE(RegSetString("K", "a", "1"));
  EXPECT_FALSE(RegCreateKey("K"));
  EXPECT_FALSE(RegDeleteKey("K"));
  EXPECT_TRUE(IsDirectory(RegistryPath()));
}

TEST_F(PlatformTest, FileTypeRegistration) {
  ASSERT_TRUE(RegisterFileType("/opt/yorv/"));
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\.bdb", ""), "YorvFile");
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile", ""), "Yorv File");
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile\\DefaultIcon", ""), "\"/opt/yorv/yorvrun.exe,0\"");
  EXPECT_TRUE(RegKeyExists("HKEY_CLASSES_ROOT\\YorvFile\\shell\\open"));
  EXPECT_EQ(RegGetString("HKEY_CLASSES_ROOT\\YorvFile\\shell\\open\\command", ""),
            "\"/opt/yorv/yorvrun.exe\" %1");
}

TEST_F(PlatformTest, DllNameFindsTheSharedObject) {
  Library lib = LibraryOpen(YORV_HOOK_DIR "/yorvscan.dll");
  ASSERT_TRUE(lib.IsOpen());
  EXPECT_NE(lib.Symbol("HookOnEvent"), nullptr);
  EXPECT_EQ(lib.Symbol("NoSuchEntry"), nullptr);
  EXPECT_FALSE(LibraryOpen("no-such-library.dll").IsOpen());
}

TEST_F(PlatformTest, ScannerHookGetsItsRangeAndTypesIntoTheQueue) {
  ClearMessages();
  ScannerHook hook;
  ASSERT_TRUE(LoadScannerHook(*c, hook, YORV_HOOK_DIR "/YORVSCAN.DLL"));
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
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.id, (uint32_t)kMsgChar);
  EXPECT_EQ(m.wparam, (uintptr_t)'A');
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.wparam, (uintptr_t)'B');
  Library probe = LibraryOpen(YORV_HOOK_DIR "/yorvscan.dll"); // keeps the module's state readable
  FreeScannerHook(*c, hook);
  auto freedWith = reinterpret_cast<uintptr_t (*)()>(probe.Symbol("TestHookFreedWith"));
  EXPECT_EQ(freedWith(), 0x5CA7u);
  EXPECT_FALSE(c->libs.scanHook.IsOpen());
}

TEST_F(PlatformTest, MissingScannerLibraryIsSkipped) {
  ScannerHook hook;
  EXPECT_FALSE(LoadScannerHook(*c, hook, "no-such-scanner.dll"));
  EXPECT_FALSE(OfferToScannerHook(hook, {1536, 0, 0, 0}));
  FreeScannerHook(*c, hook);
}

TEST_F(PlatformTest, SecondClaimOfTheSameRootFails) {
  ASSERT_EQ(ClaimInstance("YMICORBROW-test", 1, 0), InstanceClaim::First);
  ClearMessages();
  // Same process, second lock: the lock is taken, the running copy is told to come forward.
  EXPECT_EQ(ClaimInstance("YMICORBROW-test", 2, 10), InstanceClaim::Notified);
  Message m;
  bool raised = false;
  for (int i = 0; i < 200 && !raised; ++i) {
    while (PeekMessage(m)) raised |= m.id == kMsgBringToFront;
    if (!raised) SleepMs(5);
  }
  EXPECT_TRUE(raised);
  ReleaseInstance();
  EXPECT_EQ(ClaimInstance("YMICORBROW-test", 1, 0), InstanceClaim::First);
  ReleaseInstance();
}

} // namespace
} // namespace yorv
