// The journal's built-ins bound to their keyword rows: jrec, jstop, jstate, jsave, jload. The
// jplay row is a statement (script/statements.cpp).
#include "builtins/families.h"
#include "host/context.h"
#include "journal/journal.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

int32_t jrec(AppContext& c, ParamBlock&) { return journal::StartRecording(c); }
int32_t jstop(AppContext& c, ParamBlock&) { return journal::StopJournal(c), 1; }
int32_t jstate(AppContext& c, ParamBlock&) { return (int32_t)c.journal.mode; }
int32_t jsave(AppContext& c, ParamBlock& p) { return journal::SaveJournal(c, p.Str(0)); }
int32_t jload(AppContext& c, ParamBlock& p) { return journal::LoadJournal(c, p.Str(0)); }

constexpr script::BuiltinBinding kBindings[] = {
    {"jload", jload}, {"jrec", jrec}, {"jsave", jsave}, {"jstate", jstate}, {"jstop", jstop},
};

} // namespace

Bindings JournalBuiltins() { return kBindings; }

} // namespace yorv::builtins
