// Opening an application, the close routine and the shutdown order.
#include "host/app.h"

#include <string>

#include "builtins/cipher.h"
#include "bundle/container.h"
#include "forms/message_box.h"
#include "db/workspace.h"
#include "forms/page_load.h"
#include "forms/styles.h"
#include "gfx/fonts.h"
#include "host/config.h"
#include "host/context.h"
#include "host/debugger.h"
#include "host/log.h"
#include "journal/journal.h"
#include "platform/file.h"
#include "platform/system.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/libraries.h"

namespace yorv {

namespace {

constexpr int kPushRecvTimeoutStart = 20;
constexpr size_t kErrorBoxMax = 511;        // characters of a pending error shown at close

// The random seed at opening: today as yyyymmdd plus now as HHmmss.
uint32_t dateTimeSeed() {
  platform::LocalTime t = platform::NowLocal();
  return (uint32_t)(t.year * 10000 + t.month * 100 + t.day) + (uint32_t)(t.hour * 10000 + t.minute * 100 + t.second);
}

void loadFonts(AppContext& c) {
  for (int n = 0; n < gfx::kBundleFonts; ++n) {
    if (!gfx::LoadBundleFont(c, n, "f" + std::to_string(n) + ".fnt")) continue;
    if (c.fonts.defaultSlot < 0) c.fonts.defaultSlot = n;
    if (n == c.fonts.selected) gfx::SelectFont(c, n);
  }
  gfx::LoadBundleIcons(c);
}

} // namespace

int OpenApplication(AppContext& c, std::string_view path, int mode) {
  c.run.pageState = 0;
  c.randomSeed = dateTimeSeed();
  script::LoadExtension(c, "yorvcrypt.dll", c.libs.crypt); // its Init gets the host record
  c.builtins.aesKey = builtins::DefaultAesKey();
  c.builtins.xml = {};
  c.run.flags = 0;

  c.id.platformName = "PPC"; // "*PLATFORM" is empty until a script sets it
  c.fonts.defaultSlot = -1;

  std::string bundlePath = path.empty() ? platform::DevicePath(kDefaultBundle) : std::string(path);
  script::ResetInterpreter(c);
  gfx::ResetFonts(c);
  forms::ReleaseStyles(c); // a second application starts from the built-in styles
  journal::ResetJournal(c);

  int rc = bundle::BundleOpen(c.bundle, bundlePath, mode, kMaxOpenBundleFiles, 0);
  if (rc != 1) return rc;
  c.id.bundlePath = bundlePath;

  db::CreateWorkspace(c, path); // the connection is made at the first database use
  forms::LoadStyleSheet(c, "global.css");
  ReadConfig(c, {}, false, true);
  loadFonts(c);

  c.pushRecvTimeout = kPushRecvTimeoutStart;
  c.libs.image = platform::LibraryOpen("yorvimage.dll");
  return 1;
}

void CloseRoutine(AppContext& c) {
  SetQuit(c, true);
  if (!c.run.pendingError) return;
  c.run.exitCode = 1; // the application ends on an error
  std::string text = c.run.errorText.empty() ? std::string(script::ErrorText(c.run.pendingError)) : c.run.errorText;
  if (text.size() > kErrorBoxMax) text.resize(kErrorBoxMax);
  forms::ShowMessage(c, text, "Error", 0, 0, 0, forms::BoxButtons::kOk, forms::BoxWait::kFinal);
}

void Shutdown(AppContext& c) {
  // Worker threads are stopped and waited for first (transfers and script threads once they
  // exist): a copy left running would still be writing while the files close.
  builtins::StopBackgroundCopies(c.builtins.copies);
  forms::ReleasePage(c);
  forms::ReleaseStyles(c);
  script::ReleaseInterpreter(c);
  journal::ResetJournal(c);
  yFreeAll(c);
  db::FreeWorkspace(c);
  bundle::BundleClose(c.bundle);
  gfx::ReleaseFonts(c);
  for (std::string& slot : c.config.slots) slot.clear();
  DebuggerDisconnect(c);
  script::UnloadExtension(c.libs.crypt);
  c.libs.image.Close();
}

} // namespace yorv
