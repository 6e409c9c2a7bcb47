// The input journal (record and playback). Only its reset and the recording flag are known to the
// host so far.
#pragma once

namespace yorv {
struct AppContext;
}

namespace yorv::journal {

void ResetJournal(AppContext& c);
bool Recording(const AppContext& c);

} // namespace yorv::journal
