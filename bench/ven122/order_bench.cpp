// What the report statement's ORDER BY costs before its first row, and what
// an index that serves that order does. On a scratch copy of a database:
//   1. the statement as the module runs it;
//   2. with an index on the orders by (manifest, order), the statement's
//      order, and the planner's statistics (ANALYZE);
//   3. the same, the date test written so that it cannot use the invoice
//      dates' index - the plan SQLite would take if it knew that the period
//      selects (nearly) every invoice.
// Each for the whole period and for its last month: time to the first row
// and to the last, best of three.
//   ven122_order_bench --db FILE
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <sqlite3.h>
#include <unistd.h>

#include "BenchSupport.h"
#include "ReportStatement.h"
#include "dbe/Engine.h"
#include "routines/HostRoutines.h"

namespace {

using korva::bench::Clock;
using korva::bench::Ms;

struct Timing {
  double first = 1e300, all = 1e300;
  long rows = 0;
};

Timing Run(const std::string& db, const std::string& sql, korva::TDateTime from, korva::TDateTime to) {
  Timing best;
  for (int round = 0; round < 3; ++round) {
    auto c = korva::dbe::Connection::Open(db, {.create = false});
    c->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    auto st = c->Prepare(sql);
    ven122bench::BindEverything(*st, from, to);
    const auto t0 = Clock::now();
    auto cur = st->Open();
    long rows = cur->Next() ? 1 : 0;
    const auto t1 = Clock::now();
    while (cur->Next()) ++rows;
    const auto t2 = Clock::now();
    best.first = std::min(best.first, Ms(t0, t1));
    best.all = std::min(best.all, Ms(t0, t2));
    best.rows = rows;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--db") != 0) {
    std::fprintf(stderr, "usage: %s --db FILE\n", argv[0]);
    return 2;
  }
  try {
    korva::host::InstallHostRoutines();
    const std::string copy = std::filesystem::temp_directory_path() / ("korva-order-" + std::to_string(::getpid()) + ".db");
    for (const char* part : {"", "-wal"})
      if (std::filesystem::exists(std::string(argv[2]) + part))
        std::filesystem::copy_file(std::string(argv[2]) + part, copy + part,
                                   std::filesystem::copy_options::overwrite_existing);
    korva::TDateTime last = 0;
    {
      auto c = korva::dbe::Connection::Open(copy, {.create = false});
      last = c->QueryValue("SELECT MAX(data_emissao) FROM korva_mat.nota_saida").ToDateTime();
    }
    const std::string statement = ven122bench::ReportStatement();
    const std::string unindexedDate =
        std::regex_replace(statement, std::regex(R"(n\.data_emissao(\s+)between)"), "n.data_emissao + 0$1between");
    if (unindexedDate == statement) throw korva::Exception("the statement's date test was not found");

    struct Variant {
      const char* what;
      const std::string* sql;
    };
    const Variant before[] = {{"the statement", &statement}};
    const Variant after[] = {{"+ index (manifest, order), ANALYZE", &statement},
                             {"+ the date test not indexed", &unindexedDate}};
    const struct { const char* name; korva::TDateTime from; } periods[] = {
        {"whole period", korva::EncodeDate(2000, 1, 1)}, {"last month", std::floor(last) - 30}};
    auto report = [&](const Variant& v) {
      for (const auto& p : periods) {
        const Timing t = Run(copy, *v.sql, p.from, std::floor(last));
        std::printf("  %-36s %-13s first row %8.1f ms, all %6ld rows %8.1f ms\n", v.what, p.name, t.first, t.rows,
                    t.all);
      }
    };
    for (const auto& v : before) report(v);
    sqlite3* raw = nullptr;
    if (sqlite3_open(copy.c_str(), &raw) != SQLITE_OK ||
        sqlite3_exec(raw,
                     "CREATE INDEX \"KORVA_VEN.IX_PEDIDO_ROMANEIO_PEDIDO\" ON \"KORVA_VEN.PEDIDO\""
                     " (SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO); ANALYZE;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      throw korva::Exception(std::string("cannot index the copy: ") + sqlite3_errmsg(raw));
    sqlite3_close(raw);
    for (const auto& v : after) report(v);
    for (const char* part : {"", "-wal", "-shm"}) std::filesystem::remove(copy + part);
    return 0;
  } catch (const korva::Exception& e) {
    std::fprintf(stderr, "ven122_order_bench: %s\n", e.Message.c_str());
  }
  return 1;
}
