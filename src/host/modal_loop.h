// The nested message loop of a modal message box: the main loop's work goes on underneath (ticks,
// repaints, posted calls) while the box alone takes keys and pen. The box itself:
// forms/message_box.h.
#pragma once

namespace yorv {

struct AppContext;

// Takes messages until the open box is answered. A live box also ends when the runtime stops; a
// final box (the application is ending) waits regardless, until answered or the window closes.
// Both end when the quit message comes (posted again for the main loop) and, headless, as soon as
// no message is ready: nobody could answer. Installed as MessageBoxState::loop.
void RunMessageBoxLoop(AppContext& c);

} // namespace yorv
