// The conformance tables' second backend: the same statements run through
// the engine on a PostgreSQL server, rows returned as text the way the
// SQLite bench shows them. The server is the one KORVA_PG_URL names
// (scripts/pg.sh start DIR prints it); without it the cases are skipped.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dbe/Engine.h"
#include "oracle_harness.h"

namespace korva::dbe::oracle::testing {

inline std::string ServerUrl() {
  const char* url = std::getenv("KORVA_PG_URL");
  return url ? url : "";
}

inline constexpr const char* kNoServer =
    "no PostgreSQL server given: set KORVA_PG_URL (scripts/pg.sh start DIR prints one)";

class ServerBench {
public:
  explicit ServerBench(const std::string& url) : conn(Connection::Open(url)) {}

  Rows Run(const std::string& sql, const Binds& binds = {}) {
    auto st = conn->Prepare(sql);
    for (const auto& [name, v] : binds) st->Bind(name, v);
    if (st->Kind() != StatementKind::Select) {
      st->Execute();
      return {};
    }
    auto cur = st->Open();
    Rows rows;
    while (cur->Next()) {
      Row r;
      for (int i = 0; i < static_cast<int>(cur->Fields().size()); ++i) r.push_back(Cell(cur->Value(i)));
      rows.push_back(std::move(r));
    }
    return rows;
  }

  std::string ErrorOf(const std::string& sql, const Binds& binds = {}) {
    try {
      Run(sql, binds);
    } catch (const korva::Exception& e) {
      return e.Message;
    }
    return "";
  }

  // Numbers as the SQLite bench shows its INTEGER and REAL values.
  static std::string Cell(const Variant& v) {
    switch (v.Type()) {
      case VarType::Null:
      case VarType::Empty: return "<null>";
      case VarType::Integer:
      case VarType::Float:
      case VarType::DateTime: {
        const double d = v.Type() == VarType::DateTime ? v.ToDateTime() : v.ToFloat();
        if (d == std::trunc(d) && std::fabs(d) < 9.0e15) return std::to_string(static_cast<long long>(d));
        return Shown(d);
      }
      default: return v.ToString();
    }
  }

  std::unique_ptr<Connection> conn;
};

}  // namespace korva::dbe::oracle::testing
