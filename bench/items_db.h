// The database the list and look-up benchmarks read: a context with a 240 x 268 surface whose
// workspace is a file in a fresh temporary folder, holding items(id integer primary key, name
// text) with rows 1..rows named prefix || id. The folder goes with the ItemsDb.
#pragma once
#include <chrono>
#include <filesystem>
#include <string>

#include "db/execute.h"
#include "db/workspace.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::bench {

struct ItemsDb {
  std::filesystem::path dir;
  AppContext* c = nullptr;

  ItemsDb(const std::string& name, int rows, const std::string& prefix) {
    dir = std::filesystem::temp_directory_path() /
          (name + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    c = CreateContext();
    gfx::CreateSurface(*c, 240, 268);
    db::CreateWorkspace(*c, (dir / "bench.bdb").string());
    db::EnsureConnection(*c);
    Exec("create table items (id integer primary key, name text)");
    Exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(rows) +
         ") insert into items select i, '" + prefix + "' || i from n");
  }
  ~ItemsDb() {
    DestroyContext(c);
    std::filesystem::remove_all(dir);
  }
  ItemsDb(const ItemsDb&) = delete;
  ItemsDb& operator=(const ItemsDb&) = delete;

  void Exec(const std::string& sql) {
    std::string msg;
    db::Execute(c->db.workspace.get(), c->db.handle, 9, sql, msg);
  }
};

} // namespace yorv::bench
