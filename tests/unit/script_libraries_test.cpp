// Extension libraries against the stand-in library "yorvext.dll": the Init record, loadlib slots,
// calllibfunc argument forms and their errors, the linked-function table and the first-call
// binding of extern routines, and their release at script reset.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/context.h"
#include "host/window.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/message.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/libraries.h"
#include "script/program.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"
#include "test_support.h"

namespace yorv::script {
namespace {

const std::string kLib = YORV_EXTLIB_DIR "/yorvext.dll";

class LibrariesTest : public test::ScriptTest {
 protected:
  // The probe handle opened here never closes during the test, so the library stays mapped and
  // ExtInits/ExtDeInits return running totals; each test records them first and checks only the
  // difference.
  void SetUp() override {
    ScriptTest::SetUp();
    // Our own handle keeps the library, and so its counters, loaded across the runtime's unloads.
    probe = platform::LibraryOpen(kLib);
    ASSERT_TRUE(probe.IsOpen());
    inits = reinterpret_cast<int (*)()>(probe.Symbol("ExtInits"));
    deinits = reinterpret_cast<int (*)()>(probe.Symbol("ExtDeInits"));
    host = reinterpret_cast<const YorvHostRecord* (*)()>(probe.Symbol("ExtHost"));
  }
  // Runs an inline script with p$ naming the library; returns the error number (0 = none).
  int run(const std::string& text) {
    output().clear();
    // The p$ assignment is joined in front of the test text, so every script can name the library
    // as p$; 1 is the load's success value.
    EXPECT_EQ(LoadScriptBytes(c->interp, "p$ = \"" + kLib + "\"\n" + text, kFormInline), 1);
    RunLoadedScript(*c);
    // The error number is returned rather than the run result, so an error case reads directly as
    // the expected constant.
    return c->interp.error.number;
  }
  platform::Library probe;
  int (*inits)() = nullptr;
  int (*deinits)() = nullptr;
  const YorvHostRecord* (*host)() = nullptr;
};

TEST_F(LibrariesTest, InitGetsTheHostRecordAndDeInitRunsBeforeTheUnload) {
  // Both counters are read before loading; LoadExtension must run Init exactly once, adding one to
  // inits.
  int before = inits(), deinitsBefore = deinits();
  platform::Library lib;
  ASSERT_TRUE(LoadExtension(*c, kLib, lib));
  EXPECT_EQ(inits(), before + 1);
  const YorvHostRecord* h = host();
  // Pointer equality: the library is handed the interpreter's own host record, not a copy of it.
  ASSERT_EQ(h, &c->interp.ext.host);
  EXPECT_EQ(h->window, nullptr);
  EXPECT_EQ(h->context, c);
  for (uintptr_t w : h->reserved) EXPECT_EQ(w, 0u);
  void* block = h->alloc(16);
  ASSERT_NE(block, nullptr);
  // The 16-byte block is appended at the tail of the context's allocation list, and freeing it
  // empties the list again, so the list was empty beforehand.
  EXPECT_EQ(c->alloc.tail->block, block) << "the allocator is the page-tracked one";
  h->free(block);
  EXPECT_EQ(c->alloc.head, nullptr);

  // YBasicCall queues a copy of the call for the window; refused while quitting or after an error.
  platform::ClearMessages();
  EXPECT_EQ(h->ybasicCall(c, "OnData(5)"), 1);
  platform::Message m;
  ASSERT_TRUE(platform::PeekMessage(m));
  EXPECT_EQ(m.id, kMsgRoutineCall);
  // The unique_ptr takes the lparam payload and frees it with delete[], so the posted message must
  // carry a heap copy of the call text.
  std::unique_ptr<char[]> text(reinterpret_cast<char*>(m.lparam));
  EXPECT_STREQ(text.get(), "OnData(5)");
  SetQuit(*c, true);
  // While quitting, the call is refused with 0 and nothing is queued.
  EXPECT_EQ(h->ybasicCall(c, "OnData"), 0);
  SetQuit(*c, false);
  // A null context is also refused rather than dereferenced.
  EXPECT_EQ(h->ybasicCall(nullptr, "OnData"), 0);
  EXPECT_EQ(h->postMessage(kMsgRoutineCall, 0, 0), 0) << "the window would free a payload it does not own";
  // Only the one message queued by the accepted call was ever posted; the three refusals added
  // none.
  EXPECT_FALSE(platform::PeekMessage(m));

  UnloadExtension(lib);
  EXPECT_FALSE(lib.IsOpen());
  EXPECT_EQ(deinits(), deinitsBefore + 1);
}

TEST_F(LibrariesTest, NameIsAlsoLookedForInTheProgramFolder) {
  // A copy under a name of its own: the loaded original would answer to its own name.
  std::filesystem::copy_file(YORV_EXTLIB_DIR "/libyorvext.so", root + "/copyext.so");
  platform::Library lib;
  // Refused before programDir is set: the copy is found only through the program folder.
  EXPECT_FALSE(LoadExtension(*c, "copyext.dll", lib));
  // programDir is kept with a trailing slash, since the file name is appended to it.
  c->id.programDir = root + "/";
  EXPECT_TRUE(LoadExtension(*c, "copyext.dll", lib));
}

TEST_F(LibrariesTest, LoadlibSlots) {
  int before = inits(), deinitsBefore = deinits();
  // Trace: first loadlib gives slot 0, second gives slot 1 even for the same path, nothere.dll
  // gives -1, unloadlib(0) gives 1 then 0 on the empty slot, and the last loadlib reuses freed
  // slot 0.
  ASSERT_EQ(run("print loadlib(p$)\nprint loadlib(p$)\nprint loadlib(\"nothere.dll\")\n"
                "print unloadlib(0)\nprint unloadlib(0)\nprint loadlib(p$)\n"),
            0);
  EXPECT_EQ(output(), "0\n1\n-1\n1\n0\n0\n");
  // Three successful loads ran Init three times; the single successful unload ran DeInit once.
  EXPECT_EQ(inits(), before + 3);
  EXPECT_EQ(deinits(), deinitsBefore + 1);
  EXPECT_EQ(c->interp.ext.paths[1], kLib);

  // Slots outlive the page script; the eleventh library finds no slot.
  EXPECT_EQ(run("for i = 1 to 8\nn = loadlib(p$)\nnext\nprint n\nn = loadlib(p$)\n"), kErrTooManyLibs);
  EXPECT_EQ(output(), "9\n");
  // ReleaseInterpreter closes all ten open slots, each running DeInit once: 1 earlier plus 10 here
  // gives 11.
  ReleaseInterpreter(*c);
  EXPECT_EQ(deinits(), deinitsBefore + 11);
  for (const platform::Library& slot : c->interp.ext.slots) EXPECT_FALSE(slot.IsOpen());
}

TEST_F(LibrariesTest, CallLibFuncArguments) {
  ASSERT_EQ(run("dimi a, b, w\ndims s$\na = 2\nb = 40\nw = 1\ns$ = \"abc\"\nn = loadlib(p$)\n"
                "print calllibfunc(n, \"Add\", a, b)\n"
                "print calllibfuncpas(n, \"Add\", (int) a, (LONG)b)\n"
                "print calllibfunc(n, \"Upcase\", (char) s$)\nprint s$\n"
                "print calllibfunc(n, \"Store\", *a, b)\n"
                "print calllibfunc(n, \"Store\", (*integer) a, w)\n"
                "print calllibfunc(n, \"Weigh\", w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w, w)\n"
                "calllibfunc(n, \"Add\", a, b)\n"),
            0);
  // Trace: Add(2,40) prints 42 in both calling forms; Upcase returns 3 and rewrites s$ in place;
  // Store returns the old value it overwrites (2, then 40); Weigh with twenty 1s prints 1+2+...+20
  // = 210; the final bare call discards its result.
  EXPECT_EQ(output(), "42\n42\n3\nABC\n2\n40\n210\n");
  Variable* a = FindVariable(c->interp, "a", -1);
  ASSERT_NE(a, nullptr);
  // After the two Store calls a holds w's value, 1.
  EXPECT_EQ(a->value.integer, 1);
  EXPECT_EQ(a->value.real, 1.0) << "a store through the pointer updates both numeric forms";
}

TEST_F(LibrariesTest, CallLibFuncErrors) {
  std::string w20;
  // This loop appends 21 ", a" arguments, one more than the 20 that Weigh accepted above.
  for (int i = 0; i < 21; ++i) w20 += ", a";
  struct Case {
    std::string call;
    int error;
  } cases[] = {
      {"unloadlib(10)", kErrWorkspaceRange},
      {"unloadlib(-1)", kErrWorkspaceRange},
      {"calllibfunc(10, \"Add\")", kErrWorkspaceRange},
      {"calllibfunc(3, \"Add\")", 53},
      {"calllibfunc(0, \"Nope\")", 54},
      {"calllibfunc(0, \"Add\", (real) a, a)", kErrUnknownIdentifier},
      {"calllibfunc(0, \"Add\", (int a, a)", kErrCloseParenExpected},
      {"calllibfunc(0, \"Upcase\", *s$)", 103},
      {"calllibfunc(0, \"Upcase\", (*char) s$)", 103},
      {"calllibfunc(0, \"Add\", d, a)", kErrStringExpected},
      {"calllibfunc(0, \"Add\", arr, a)", kErrStringExpected},
      {"calllibfunc(0, \"Add\", missing, a)", kErrVariableNotFound},
      {"calllibfunc(0, \"Add\", 5, a)", kErrVariableNotFound},
      {"calllibfunc(0, \"Weigh\"" + w20 + ")", kErrParamCount},
  };
  for (const Case& t : cases) {
    // Each case starts with no libraries and a fresh interpreter, so loadlib puts the library in
    // slot 0 and no earlier error survives (the first error raised is the one kept).
    ReleaseExtensions(*c, true);
    ResetInterpreter(*c);
    // d is a double, arr an array and s$ a string, which drives the argument-form errors for those
    // names; n holds slot 0.
    EXPECT_EQ(run("dimi a, arr(3)\ndims s$\nd = 1.5\nn = loadlib(p$)\nx = " + t.call + "\n"), t.error) << t.call;
  }
}

TEST_F(LibrariesTest, LinkedFunctionTableKeepsInternalEntriesFirst) {
  // The unary plus turns the captureless lambda into a plain function pointer that can be stored
  // as void*.
  LinkedFunction internal{"Twice", reinterpret_cast<void*>(+[](int v) { return 2 * v; }), 1};
  EXPECT_EQ(AddLinkedFunction(*c, internal), 0);
  LinkedFunction external = internal;
  external.external = true;
  EXPECT_EQ(AddLinkedFunction(*c, external), 1);
  test::ExitCatcher exits;
  // A second internal entry with the same name returns -1 and goes through the exit handler once,
  // and the table keeps its two entries.
  EXPECT_EQ(AddLinkedFunction(*c, internal), -1);
  EXPECT_EQ(exits.calls, 1);
  EXPECT_EQ(c->interp.ext.linked.size(), 2u);
  const intptr_t arg[] = {21};
  // Index 0 still holds the internal Twice, so 21 comes back doubled as 42.
  EXPECT_EQ(CallLinked(c->interp.ext.linked[0], arg), 42);
}

TEST_F(LibrariesTest, CallEntryPassesEveryArgumentInOrder) {
  void* weigh = probe.Symbol("Weigh");
  std::vector<intptr_t> args(kMaxLibFuncArgs);
  int want = 0;
  for (int i = 0; i < kMaxLibFuncArgs; ++i) {
    // Arguments alternate in sign (3, -4, 5, -6, ...) and are weighted by position, so a swapped
    // or dropped argument changes the sum; the first two terms give 1*3 + 2*(-4) = -5.
    args[(size_t)i] = i % 2 ? -(i + 3) : i + 3;
    want += (i + 1) * (int)args[(size_t)i];
  }
  EXPECT_EQ(CallEntry(weigh, args), want);
  LinkedFunction f{"Weigh", weigh, kMaxLibFuncArgs};
  EXPECT_EQ(CallLinked(f, args), 0) << "an extern routine takes at most 19 arguments";
}

TEST_F(LibrariesTest, BindExternal) {
  // Logging goes to the file so the warnings from failed bindings can be compared through log().
  c->log.flags = kLogFile;
  LinkedFunction internal{"Twice", reinterpret_cast<void*>(+[](int v) { return 2 * v; }), 1};
  ASSERT_EQ(AddLinkedFunction(*c, internal), 0);
  std::vector<LibraryEntry>& libs = c->interp.script.libs;
  // Index 0 is left unused: the low bits of a binding pick a library index starting at 1, as 1 |
  // kBindExtern below picks libs[1].
  libs.resize(4);
  std::strcpy(libs[1].name, kLib.c_str());
  std::strcpy(libs[2].name, "missing.dll");
  std::strcpy(libs[3].name, "YORV");
  auto entry = [](const char* name, int params, int32_t binding) {
    LabelEntry e;
    std::strcpy(e.name, name);
    e.kind = kRoutineFunction;
    e.params = (int16_t)params;
    e.binding = binding;
    return e;
  };
  int before = inits(), deinitsBefore = deinits();

  LabelEntry add = entry("Add", 2, 1 | kBindExtern);
  // Twice holds index 0, so Add is appended at index 1, and the binding is rewritten to 1 + 1 = 2.
  EXPECT_EQ(BindExternal(*c, add), 1);
  EXPECT_EQ(add.binding, 2) << "bound entries keep index + 1";
  const LinkedFunction* f = BoundFunction(*c, add);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->external);
  EXPECT_FALSE(f->reversed);
  EXPECT_EQ(f->params, 2);
  const intptr_t args[] = {2, 40};
  EXPECT_EQ(CallLinked(*f, args), 42);

  LabelEntry store = entry("Store", 2, 1 | kBindExternPas);
  // kBindExternPas marks the entry as reversed, the argument order of the Pascal calling form.
  EXPECT_EQ(BindExternal(*c, store), 2);
  EXPECT_TRUE(BoundFunction(*c, store)->reversed);
  EXPECT_EQ(inits(), before + 1) << "the library is loaded once";

  // A fresh entry still holds its declaration binding, so BoundFunction finds nothing until
  // BindExternal runs.
  LabelEntry unbound = entry("Add", 2, 1 | kBindExtern);
  EXPECT_EQ(BoundFunction(*c, unbound), nullptr) << "not bound before the first call";
  struct Case {
    LabelEntry e;
    int want;
  } cases[] = {
      {entry("Nope", 0, 1 | kBindExtern), -1},
      {entry("Gone", 0, 2 | kBindExtern), -1},
      {entry("Add", 2, 2 | kBindExtern), 1},    // unloadable library: a linked function of that name
      {entry("twice", 1, 3 | kBindExtern), 0},  // "yorv": the program's own functions
      {entry("Add", 2, 3 | kBindExtern), -1},   // ... only
  };
  for (Case& t : cases) {
    EXPECT_EQ(BindExternal(*c, t.e), t.want) << t.e.name;
    // A failed bind stores -1 + 1 = 0, so a binding of zero marks an entry that did not resolve.
    EXPECT_EQ(t.e.binding, t.want + 1) << t.e.name;
  }
  // missing.dll is reported on each of the two attempts, so a failed library load is retried
  // rather than remembered; only Gone, which has no linked entry of its name, also gets a Cannot
  // Resolve line.
  EXPECT_EQ(log(), "Yorv Warning: Funtion [Nope] not exported in [" + kLib +
                       "] \nYorv Warning: Unable to Load [missing.dll] \nCannot Resolve Gone: Unable to load 2\n"
                       "Yorv Warning: Unable to Load [missing.dll] \n");

  // A script reset drops the external entries and unloads the libraries of the declarations.
  ResetScript(c->interp);
  ASSERT_EQ(c->interp.ext.linked.size(), 1u);
  EXPECT_STREQ(c->interp.ext.linked[0].name, "Twice");
  EXPECT_EQ(deinits(), deinitsBefore + 1);
}

// Plain text read as a script file (whose libraries extern may name), with keywords recognised as
// the coded form would have them.
TEST_F(LibrariesTest, ExternRoutinesAreCalledThroughTheirLibrary) {
  // Three extern declarations against the library: Add, Store taking p by reference, and Nope,
  // which the library does not export.
  const std::string decls = "function extern \"" + kLib + "\" Add(dimi a, dimi b)\nendfunction\n" +
                            "sub extern \"" + kLib + "\" Store(byref dimi p, dimi v)\nendsub\n" +
                            "function extern \"" + kLib + "\" Nope()\nendfunction\n";
  auto runFile = [&](const std::string& body) {
    output().clear();
    ClearError(c->interp);
    // Loading with kFormFile turns keywords off; they are switched back on, labels cleared and
    // tokens forgotten, so ScanLabels rescans the text with the words read as keywords.
    EXPECT_EQ(LoadScriptBytes(c->interp, decls + body, kFormFile), 1);
    c->interp.tok.keywordsOff = false;
    c->interp.script.labels.clear();
    ForgetTokens(c->interp);
    EXPECT_EQ(ScanLabels(c->interp), 1);
    RunLoadedScript(*c);
    return c->interp.error.number;
  };
  // Store writes 9 into k by reference, so 42 + 9 prints as 51.
  EXPECT_EQ(runFile("dimi k\ncall Store(k, 9)\nprint Add(2, 40) + k\n"), 0);
  EXPECT_EQ(output(), "51\n");
  // One argument against Add's two declared parameters is refused with kErrParamCount.
  EXPECT_EQ(runFile("x = Add(1)\n"), kErrParamCount);
  EXPECT_EQ(runFile("x = Nope()\n"), 54) << "a missing export is not a silent 0";
}
TEST_F(LibrariesTest, AnEncryptionLibraryTakesModeTwoWhenItHasTheEntryPoints) {
  // Before the library is loaded the flag prints 0, and the mode 2 and mode 1 ciphertexts compare
  // equal, printing 1.
  ASSERT_EQ(run("print getosvar$(\"*ISEXTENCDLLLOADED\"); encrypt$(\"abc\", 2) = encrypt$(\"abc\", 1)\n"), 0);
  EXPECT_EQ(output(), "0       1\n") << "without the library, mode 2 is AES";
  // The library is loaded into the context's crypt slot, which the script runtime consults for
  // mode 2.
  ASSERT_TRUE(LoadExtension(*c, kLib, c->libs.crypt));
  ASSERT_EQ(run("setenckey \"K\", 2\n"
                "e$ = encrypt$(\"abc\", 2)\n"
                "print getosvar$(\"*ISEXTENCDLLLOADED\"); len(e$); left$(e$, 8); decrypt$(e$, 2)\n"),
            0);
  // 'K' is 0x4B: a 61 ^ 4B = 2A, b 29, c 28, and the zero padding turns into the key.
  EXPECT_EQ(output(), "1       64      2A29284B        abc\n");
  // Unloaded here so later tests do not find the library in the crypt slot.
  UnloadExtension(c->libs.crypt);
}

} // namespace
} // namespace yorv::script
