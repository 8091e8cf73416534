// A demo database on the PostgreSQL server KORVA_PG_URL names, in a
// database of its own for one benchmark run, and the report statement.
#pragma once
#include <sys/random.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ServerTestSupport.h"
#include "demo/DemoDatabase.h"

namespace korva::bench {

inline std::string ReportStatement() {
  std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/ven122_relatorio.sql");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A password made for this run only (the role's; never printed).
inline std::string RunPassword() {
  unsigned char b[12];
  if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) std::abort();
  std::string s;
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : b) s += hex[c >> 4], s += hex[c & 15];
  return s;
}

struct ServerDemo {
  host::testing::ScratchServerDb db;
  host::DemoFacts facts;
  std::string rolePassword = RunPassword();

  ServerDemo(const std::string& name, long long invoices) : db(name) {
    host::DemoDatabaseOptions o;
    o.data.invoices = invoices;
    o.rolePassword = rolePassword;
    std::fprintf(stderr, "building %lld invoices in %s ...\n", invoices, db.Name().c_str());
    facts = host::BuildDemoDatabase(db.Url(), o);
  }
};

inline long long ScaleFromEnvironment(long long dflt) {
  const char* s = std::getenv("KORVA_BENCH_SCALE");
  return s && *s ? std::atoll(s) : dflt;
}

}  // namespace korva::bench
