// The yorvpack commands, one handler each, over an application context whose bundle state they
// use. A handler gets the words after the command name (counts already checked by main.cpp) and
// returns the process status: 0 done, 1 failed (after one line on stderr).
#pragma once
#include <span>
#include <string>

namespace yorv {
struct AppContext;
}

namespace yorv::pack {

using Args = std::span<const std::string>;

int Create(AppContext& c, Args args);  // [--compile] OUT.bdb DIR
int List(AppContext& c, Args args);    // B
int Extract(AppContext& c, Args args); // B DIR
int Cat(AppContext& c, Args args);     // B NAME
int Add(AppContext& c, Args args);     // B FILE...
int Remove(AppContext& c, Args args);  // B NAME

} // namespace yorv::pack
