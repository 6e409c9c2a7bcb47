// The interpreter as the rest of the runtime sees it: the state's reset and release, loading a
// script (a page's inline text, a script file, raw bytes), RunScript with its modes and results,
// and the error state around page changes. The state record itself is in state.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct InterpState;
// RunScript results.
enum RunResult : int {
  kRunStopped = 0,    // an error, exit or a page change requested by a nested run
  kRunEnded = 1,      // the text ended, `end`, or the called routine returned
  kRunPageChange = 4, // this run requested a page change (loadurl, submit, error handler)
};

// Application open: the whole interpreter state back to its start (error state included).
void ResetInterpreter(AppContext& c);
// Application exit or thread end: frees the script state, checks the local stack's sentinel and,
// for the main interpreter, frees the globals.
void ReleaseInterpreter(AppContext& c);
// Before a page or thread script: page variables, loop stack, label table, frames and if depth,
// the local stack, the options and the event-handler indices. Globals and errors stay.
void ResetScript(InterpState& st);
// Clears the pending error (a page that is shown after an error runs its script again).
void ClearError(InterpState& st);

// Resets the script state and takes bytes as the script: a compiled image (recognised by its
// magic), else text of form kFormInline (a page's inline script, keywords recognised) or
// kFormFile (a script file: keywords only in coded form). Returns 1, or 0 with an error raised.
int LoadScriptBytes(InterpState& st, std::string bytes, int form);
// A script file by name ("!name" from the bundle); 0 when it cannot be read (no error raised).
int LoadScriptFile(AppContext& c, std::string_view name);

// Runs code. kText starts at entry, a position in the buffer the program pointer reads (the text
// base for a page, a thread, or execcode text). kRoutine runs the routine routineIndex (or the
// one named entry) until it returns: with noArgs false its arguments are read from the program
// pointer (a function in an expression), else it gets none (an event). kCallText runs
// "Name(args)" given in entry, for events with arguments. Returns a RunResult. When the outermost run ends
// with a page change pending, the page loader hook gets the page (the error number is cleared
// first when an error-handler page took it) and 4 is returned.
enum class RunMode : uint8_t;
int RunScript(InterpState& st, const char* entry, RunMode mode, int routineIndex, bool noArgs);

// RunScript from the loaded script's text base.
int RunLoadedScript(AppContext& c);

// One argument value an event hands to a routine: a number, or a text when `text` is set.
struct CallerArg {
  int32_t number = 0;
  const char* text = nullptr; // null: the argument is `number`
  int32_t len = 0;            // bytes of text
};
struct CallerArgs {
  const CallerArg* at = nullptr;
  int count = 0;
};
// Runs routine `index` for an event (as RunScript kRoutine) with argument values from the caller,
// bound as the text "Name(args)" of kCallText would bind them but without making or reading that
// text. A routine without parameters runs without them. Arguments that such text would bind
// otherwise (by reference, a number for a String, a function, a count that differs) go through
// the text, so that the same error is raised. Returns a RunResult (run_with.cpp).
int RunRoutineWith(InterpState& st, int index, const CallerArg* args, int count);

} // namespace yorv::script
