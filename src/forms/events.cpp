// Page event entry points. Nothing takes an event yet; painting the page: paint_page.cpp.
#include "forms/events.h"

namespace yorv::forms {

int OnKey(AppContext&, int) { return 0; }
int OnPenDown(AppContext&, int, int) { return 0; }
int OnPenUp(AppContext&, int, int) { return 0; }
int OnPenMove(AppContext&, int, int) { return 0; }
int OnDoubleTap(AppContext&, int, int) { return 0; }
int OnRightDown(AppContext&, int, int) { return 0; }
int OnRightUp(AppContext&, int, int) { return 0; }
int RaiseSystemEvent(AppContext&, int, long) { return 0; }
int RaiseMenuEvent(AppContext&) { return 0; }
int RaiseTimerEvent(AppContext&) { return 0; }
void Housekeeping(AppContext&) {}
bool PenRepeating(AppContext&) { return false; }
void RepeatPenDown(AppContext&) {}
void AdvanceScrollView(AppContext&) {}
void Relayout(AppContext&) {}
void CopySelection(AppContext&) {}
void PasteClipboard(AppContext&) {}

} // namespace yorv::forms
