// yorvpack: builds, lists, reads and edits bundle containers (.bdb) from the command line.
// Commands are rows of one table (name, argument counts, handler, usage); commands.cpp holds the
// handlers. Exit status: 0 done, 1 failed, 2 usage.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

namespace {

struct Command {
  std::string_view name;
  int minArgs;      // words after the command name
  int maxArgs;      // -1 = any number
  int (*run)(yorv::pack::Args args);
  const char* usage;
};

constexpr Command kCommands[] = {
    {"create", 2, 3, yorv::pack::Create,
     "create [--compile] OUT.bdb DIR\n"
     "                        pack every file of DIR into a new bundle; --compile stores .bas\n"
     "                        files as compiled script images"},
    {"list", 1, 1, yorv::pack::List, "list B.bdb            name, size and revision of every file"},
    {"extract", 2, 2, yorv::pack::Extract, "extract B.bdb DIR     write every file into DIR"},
    {"cat", 2, 2, yorv::pack::Cat, "cat B.bdb NAME        write one file to standard output"},
    {"add", 2, -1, yorv::pack::Add, "add B.bdb FILE...     store host files (replacing same names)"},
    {"rm", 2, 2, yorv::pack::Remove, "rm B.bdb NAME         delete one file"},
    {"check", 1, 1, yorv::pack::Check,
     "check B.bdb           report damaged files, blocks no file reaches and cut-off writes\n"
     "                        (status 1 when there is anything to repair)"},
    {"repair", 1, 1, yorv::pack::Repair,
     "repair B.bdb          free blocks no file reaches, cut damaged files to their whole part"},
};

int usage() {
  std::fputs("usage: yorvpack COMMAND ARGS\n", stderr);
  for (const Command& cmd : kCommands) std::fprintf(stderr, "  yorvpack %s\n", cmd.usage);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& cmd : kCommands) {
    if (cmd.name != argv[1]) continue;
    int n = (int)args.size();
    if (n < cmd.minArgs || (cmd.maxArgs >= 0 && n > cmd.maxArgs)) return usage();
    return cmd.run(args);
  }
  return usage();
}
