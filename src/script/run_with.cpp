// Routine runs for events with argument values from the caller (interp.h, RunRoutineWith): the
// values are bound straight into the parameters' locals by CallRoutine, so an event costs no
// text. What such a binding cannot match exactly takes the text path of RunScript kCallText.
#include <cstdio>
#include <string>

#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"

namespace yorv::script {

namespace {

// The values bind as the text would: one per parameter of a sub, each by value, a text for a
// String and a number for an Int or Double.
bool bindsDirectly(const LabelEntry& e, const CallerArg* args, int count) {
  if (e.kind != kRoutineSub || e.binding || e.params != count) return false;
  for (int i = 0; i < count; ++i) {
    uint8_t d = e.descriptors[i];
    int type = d & 15, high = (d >> 4) & 7;
    if (high != 0) return false; // by reference, or an array
    bool text = args[i].text != nullptr;
    if (text ? type != kTypeString : type != kTypeInt && type != kTypeDouble) return false;
  }
  return true;
}

// "Name(a, b)" with numbers as decimals and texts in quotes.
std::string callText(const LabelEntry& e, const CallerArg* args, int count) {
  std::string text = e.name;
  text += '(';
  for (int i = 0; i < count; ++i) {
    if (i) text += ',';
    if (args[i].text) text.append("\"").append(args[i].text, (size_t)args[i].len).append("\"");
    else text += std::to_string(args[i].number);
  }
  text += ')';
  return text;
}

} // namespace

int RunRoutineWith(InterpState& st, int index, const CallerArg* args, int count) {
  const LabelEntry* e = RoutineAt(st.script, index);
  if (!e || count <= 0 || e->params == 0) return RunScript(st, nullptr, RunMode::kRoutine, index, true);
  if (!bindsDirectly(*e, args, count)) {
    std::string text = callText(*e, args, count);
    return RunScript(st, text.c_str(), RunMode::kCallText, -1, true);
  }
  CallerArgs given{args, count};
  st.callerArgs = &given;
  int rc = RunScript(st, nullptr, RunMode::kRoutine, index, true);
  st.callerArgs = nullptr; // not taken when the run stopped before the routine was entered
  return rc;
}

} // namespace yorv::script
