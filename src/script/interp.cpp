// Interpreter state reset and release (no interpreter state exists yet).
#include "script/interp.h"

namespace yorv::script {

void ResetInterpreter(AppContext&) {}
void ReleaseInterpreter(AppContext&) {}

} // namespace yorv::script
