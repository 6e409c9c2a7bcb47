// Date, clock and random-number built-ins bound to their keyword rows.
#include "builtins/families.h"

#include "builtins/dates.h"
#include "builtins/strings.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

// Each wrapper reads its script arguments by position from the parameter block and returns the
// calendar or clock function's integer unchanged as the built-in's result, with dates passed as
// yyyymmdd integers.
int32_t chkDate(AppContext&, ParamBlock& p) { return ChkDate(p.Int(0)); }
int32_t date(AppContext& c, ParamBlock&) { return TodayBuiltin(c); }
int32_t dateAdd(AppContext&, ParamBlock& p) { return DateAdd(p.Int(0), p.Int(1), p.Int(2)); }
int32_t dateDiff(AppContext&, ParamBlock& p) { return DateDiff(p.Int(0), p.Int(1), p.Int(2)); }
int32_t dateVal(AppContext& c, ParamBlock&) { return DateValBuiltin(c); }
int32_t dayOfWeek(AppContext&, ParamBlock& p) { return DayOfWeek(p.Int(0)); }
int32_t getTicks(AppContext& c, ParamBlock&) { return GetTicks(c); }
int32_t rand(AppContext& c, ParamBlock&) { return Rand(c); }
int32_t sleep(AppContext& c, ParamBlock& p) { return SleepBuiltin(c, p.Int(0)); }
int32_t time(AppContext& c, ParamBlock&) { return TimeBuiltin(c); }

// Each row pairs a lower-case keyword name with its wrapper; the keyword table looks rows up by
// these names.
constexpr script::BuiltinBinding kBindings[] = {
    {"chkdate", chkDate},
    {"date", date},
    {"dateadd", dateAdd},
    {"datediff", dateDiff},
    {"dateval", dateVal},
    {"dayofweek", dayOfWeek},
    {"getticks", getTicks},
    {"rand", rand},
    {"sleep", sleep},
    {"time", time},
};

} // namespace

// The span points into a static array, so it stays valid for the whole program.
Bindings DateBuiltins() { return kBindings; }

} // namespace yorv::builtins
