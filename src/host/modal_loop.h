// The nested message loops of a modal message box and of a script's pop-up: the main loop's work
// goes on underneath (ticks, repaints, posted calls) while the box or the pop-up takes keys and
// pen. The box itself: forms/message_box.h; the pop-ups: forms/popups.h.
#pragma once

namespace yorv {

struct AppContext;

// Takes messages until the open box is answered. A live box also ends when the runtime stops; a
// final box (the application is ending) waits regardless, until answered or the window closes.
// Both end when the quit message comes (posted again for the main loop) and, headless, as soon as
// no message is ready: nobody could answer. Installed as MessageBoxState::loop.
void RunMessageBoxLoop(AppContext& c);

// Takes messages until the open pop-up of a waiting script (showdate, showcalc) closes: its keys
// and pen reach it through the window procedure, the menu's commands are dropped. Ends as the
// box's loop ends when the runtime stops or the quit message comes, and headless as soon as no
// message is ready. Installed as PopupState::loop.
void RunPopupLoop(AppContext& c);

} // namespace yorv
