// Journal state (recording and playback arrive with the journal subsystem).
#include "journal/journal.h"

namespace yorv::journal {

void ResetJournal(AppContext&) {}
bool Recording(const AppContext&) { return false; }

} // namespace yorv::journal
