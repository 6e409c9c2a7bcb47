// The yorvpack commands, one handler each, over a bundle state of their own. A handler gets the
// words after the command name (counts already checked by main.cpp) and returns the process
// status: 0 done, 1 failed (after one line on stderr per failure).
#pragma once
#include <span>
#include <string>

namespace yorv::pack {

using Args = std::span<const std::string>;

int Create(Args args);  // [--compile] OUT.bdb DIR
int List(Args args);    // B
int Extract(Args args); // B DIR
int Cat(Args args);     // B NAME
int Add(Args args);     // B FILE...
int Remove(Args args);  // B NAME
int Check(Args args);   // B
int Repair(Args args);  // B

} // namespace yorv::pack
