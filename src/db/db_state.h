// The database part of the application context. The workspace record itself is in workspace.h,
// which only the database code and its callers include.
#pragma once
#include <array>
#include <memory>
#include <string>

namespace yorv::db {

constexpr int kRecordSets = 10; // record-set numbers 0..9

struct Workspace;
struct WorkspaceFree {
  void operator()(Workspace* ws) const; // closes its connection and drivers
};

struct DbState {
  std::unique_ptr<Workspace, WorkspaceFree> workspace; // from OpenApplication to Shutdown
  int handle = -1;                      // -1: no connection made yet; 0 once one was
  std::string path;                     // the database path (at most kDbPathMax bytes)
  std::array<int, kRecordSets> rsMap{}; // script record-set number -> workspace slot, -1 closed
  std::string message;                  // the last database message, db_error$
};

} // namespace yorv::db
