// The share of rows a statement's ranges over parameters select with the
// values bound now (see oracle/RangeHints.cpp for why SQLite's planner is
// told). A range is judged against its column's lowest and highest value,
// the rows taken as spread evenly between them: two probes of an index
// that leads with the column, nothing when no index does (the planner has
// no choice to make there). Shares are rounded to powers of two, so that
// periods of about the same length share one plan.
#include <algorithm>
#include <cmath>

#include "Internal.h"
#include "rtl/Exceptions.h"

namespace korva::dbe {

namespace {

bool Number(const Variant* v, double& out) {
  if (!v || v->IsNull()) return false;
  if (v->Type() == VarType::DateTime) {
    out = v->ToDateTime();
    return true;
  }
  if (!v->IsNumeric()) return false;
  out = v->ToFloat();
  return true;
}

// One value of a query of the file, or false when there is none (or no number).
bool QueryNumber(sqlite3* db, const std::string& sql, const std::string& a, const std::string& b, double& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  if (!a.empty()) sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
  if (!b.empty()) sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
  bool found = false;
  if (sqlite3_step(st) == SQLITE_ROW) {
    const int t = sqlite3_column_type(st, 0);
    found = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    if (found) out = sqlite3_column_double(st, 0);
  }
  sqlite3_finalize(st);
  return found;
}

std::string Quoted(const std::string& name) {
  std::string s = "\"";
  for (char c : name) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + "\"";
}

// The share in [0, 1] rounded to a power of two (at least 1/1024).
double Rounded(double share) {
  if (!(share > 0)) return 1.0 / 1024;
  const double k = std::clamp(std::round(-std::log2(std::min(share, 1.0))), 0.0, 10.0);
  return std::ldexp(1.0, -static_cast<int>(k));
}

}  // namespace

std::vector<double> RangeShares(Connection::Impl& conn, const oracle::Translation& t, const ParamValues& values) {
  std::vector<double> shares;
  for (const oracle::ParamRange& r : t.ranges) {
    double share = 0;  // unknown
    double lo = 0, hi = 0, least = 0, most = 0;
    const std::string table = oracle::SqliteTableName(r.schema, r.table);
    double indexed = 0;
    if (Number(values.Find(r.low), lo) && Number(values.Find(r.high), hi) &&
        QueryNumber(conn.db,
                    "SELECT 1 FROM sqlite_schema AS m, pragma_index_info(m.name) AS i"
                    " WHERE m.type = 'index' AND m.tbl_name = ?1 AND i.seqno = 0 AND i.name = ?2",
                    table, r.column, indexed)) {
      const std::string from = " FROM " + Quoted(table) + " WHERE " + Quoted(r.column) + " IS NOT NULL";
      if (QueryNumber(conn.db, "SELECT min(" + Quoted(r.column) + ")" + from, {}, {}, least) &&
          QueryNumber(conn.db, "SELECT max(" + Quoted(r.column) + ")" + from, {}, {}, most)) {
        if (hi < lo || hi < least || lo > most) share = 0;
        else if (most <= least) share = 1;
        else share = (std::min(hi, most) - std::max(lo, least)) / (most - least);
        share = Rounded(share);
      }
    }
    shares.push_back(share);
  }
  // No range judged: leave the planner to its own guess.
  if (std::all_of(shares.begin(), shares.end(), [](double s) { return s == 0; })) shares.clear();
  return shares;
}

}  // namespace korva::dbe
