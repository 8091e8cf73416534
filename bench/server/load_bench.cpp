// Many users at once on one server: each session opens the module's session
// the way the host and the module do (hand-over rows left and read back,
// SET ROLE with the role's password, NLS and company), runs the report
// statement and a search, and checks its own work rows, round after round.
// Prints median and 95th-percentile latency of a round and the throughput
// of N sessions against one. With --restart-server DIR (a scripts/pg.sh
// folder) the server is restarted mid-run: every session must end with its
// result or an ORA- error within --timeout seconds.
//
//   KORVA_PG_URL=... bench_server_load [--sessions 30] [--rounds 20] [--days 31]
//                                      [--restart-server DIR] [--timeout 120]
//   KORVA_BENCH_SCALE sets the invoices of the database (default 20000).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerBenchData.h"
#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/ServerRoutines.h"
#include "routines/SessionHandOver.h"
#include "rtl/Exceptions.h"

namespace {

using Clock = std::chrono::steady_clock;
using korva::Variant;

struct Options {
  int sessions = 30, rounds = 20, days = 31;
  std::string restartDir;
  double timeout = 120;
};

struct SessionResult {
  std::vector<double> latencies;   // seconds per round
  int rounds = 0;
  std::string error;               // the first failure, if any
  std::string fault;               // a check that failed (lost or foreign rows)
  std::atomic<bool> done{false};
};

std::string Login(int i) {
  return std::string(i < 10 ? "BENCH_0" : "BENCH_") + std::to_string(i);
}

// One round: the module's session opened on a connection of the user's own.
void Round(const std::string& url, const std::string& user, int round, const std::string& rolePassword,
           const std::string& report, const korva::bench::ServerDemo& demo, int days, SessionResult& r) {
  auto c = korva::dbe::Connection::Open(url);
  // The host leaves the hand-over rows; the module reads and deletes them.
  const std::string mark = user + "/" + std::to_string(round);
  korva::host::LeaveHandOverRows(*c, {{"LANGUAGE", "1"}, {"DEFAULT COMPANY", "1"}, {"ROUND", mark}});
  std::vector<std::string> handOver;
  {
    auto st = c->Prepare("select * from korva.korva_session where name like '*BDE*%' order by n_value");
    for (auto cur = st->Open(); cur->Next();) handOver.push_back(cur->Value(0).ToString() + "=" + cur->Value(1).ToString());
  }
  c->Execute("delete korva.korva_session where name like '*BDE*%'");
  if (handOver.size() != 3 || handOver[2] != "*BDE*ROUND=" + mark)
    r.fault = "hand-over rows lost or foreign in round " + mark + " (" + std::to_string(handOver.size()) + " rows)";
  c->Execute("SET ROLE KORVA_USER IDENTIFIED BY \"" + rolePassword + "\"");
  c->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
  c->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {{"empresa", Variant(1.0)}});
  // The report statement, every company, the last `days` days.
  {
    auto st = c->Prepare(report);
    st->Bind({{"placa", Variant("")},
              {"sequencial_romaneio", Variant(0.0)},
              {"codigo_motorista", Variant(0.0)},
              {"empresa", Variant(0.0)},
              {"data_inicial", Variant::FromDateTime(demo.facts.periodEnd - days)},
              {"data_final", Variant::FromDateTime(demo.facts.periodEnd + 1)}});
    for (auto cur = st->Open(); cur->Next();) {
    }
  }
  // A search, as the driver search runs it.
  {
    auto st = c->Prepare(
        "SELECT F.codigo_funcionario \"Código\", F.Nome \"Nome\" FROM KORVA_RH.funcionario F, korva_ven.v_entidade e"
        " WHERE f.id_entidade = e.id_entidade AND UPPER(F.Nome) LIKE :palavra ORDER BY 2");
    st->Bind("palavra", Variant("%SILVA%"));
    for (auto cur = st->Open(); cur->Next();) {
    }
  }
  // Work rows: one inconsistency of this user, recorded, listed, cleared.
  c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, SYSDATE, :k, 'NF', :doc, 'x'); END;",
             {{"k", Variant(static_cast<double>(round))}, {"doc", Variant(mark)}});
  c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
  const auto mine = c->QueryValue("SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao WHERE documento = :d",
                                  {{"d", Variant(mark)}}).ToInt64();
  const auto all = c->QueryValue("SELECT COUNT(*) FROM korva_fis.inconsistencia_contabilizacao").ToInt64();
  if (mine != 1 || all != 1)
    r.fault = "work rows lost or foreign in round " + mark + " (own " + std::to_string(mine) + ", seen " +
              std::to_string(all) + ")";
  c->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA;"
             " DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE USUARIO = USER; END;");
}

void RunSession(int i, const Options& o, const std::string& report, const korva::bench::ServerDemo& demo,
                SessionResult& r) {
  const std::string user = Login(i);
  const std::string url = korva::host::testing::ServerUrl(korva::host::testing::AdminUrl(), user, demo.db.Name());
  for (int round = 1; round <= o.rounds && r.error.empty(); ++round) {
    const auto t0 = Clock::now();
    try {
      Round(url, user, round, demo.rolePassword, report, demo, o.days, r);
      r.latencies.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      ++r.rounds;
    } catch (const korva::Exception& e) {
      r.error = e.Message;
    } catch (const std::exception& e) {
      r.error = std::string("not an ORA- error: ") + e.what();
    }
  }
  r.done = true;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[k];
}

void RestartServer(const std::string& dir) {
  for (const char* cmd : {"stop", "start"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string script = std::string(KORVA_SOURCE_DIR) + "/scripts/pg.sh";
      ::execl("/bin/bash", "bash", script.c_str(), cmd, dir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
  }
}

struct Outcome {
  double seconds = 0;
  int rounds = 0, failed = 0, hung = 0, faults = 0;
  std::vector<double> latencies;
  std::vector<std::string> errors;
};

Outcome Run(int sessions, const Options& o, const std::string& report, const korva::bench::ServerDemo& demo,
            bool restart) {
  std::vector<std::unique_ptr<SessionResult>> results;
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int i = 1; i <= sessions; ++i) {
    results.push_back(std::make_unique<SessionResult>());
    threads.emplace_back(RunSession, i, std::cref(o), std::cref(report), std::cref(demo), std::ref(*results.back()));
  }
  if (restart) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::fprintf(stderr, "restarting the server ...\n");
    RestartServer(o.restartDir);
  }
  // Nothing may hang: sessions still running at the deadline are counted and left.
  const auto deadline = t0 + std::chrono::duration<double>(o.timeout);
  for (auto& r : results)
    while (!r->done && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Outcome out;
  out.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  for (std::size_t i = 0; i < results.size(); ++i) {
    SessionResult& r = *results[i];
    if (!r.done) {
      ++out.hung;
      threads[i].detach();
      continue;
    }
    threads[i].join();
    out.rounds += r.rounds;
    out.latencies.insert(out.latencies.end(), r.latencies.begin(), r.latencies.end());
    if (!r.error.empty()) {
      ++out.failed;
      out.errors.push_back(Login(static_cast<int>(i) + 1) + ": " + r.error.substr(0, r.error.find('\n')));
    }
    if (!r.fault.empty()) {
      ++out.faults;
      out.errors.push_back(Login(static_cast<int>(i) + 1) + ": " + r.fault);
    }
  }
  return out;
}

// What the scratch database's destructor would do, for an exit that runs
// none: a hung session's thread cannot be joined.
void DropDatabase(const std::string& name) {
  try {
    korva::host::testing::ScratchServerDb::Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
  } catch (const korva::Exception& e) {
    std::fprintf(stderr, "bench_server_load: %s is left: %s\n", name.c_str(), e.Message.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--sessions") o.sessions = std::atoi(next());
    else if (a == "--rounds") o.rounds = std::atoi(next());
    else if (a == "--days") o.days = std::atoi(next());
    else if (a == "--restart-server") o.restartDir = next();
    else if (a == "--timeout") o.timeout = std::atof(next());
    else {
      std::fprintf(stderr, "usage: %s [--sessions N] [--rounds N] [--days N] [--restart-server DIR] [--timeout S]\n", argv[0]);
      return 2;
    }
  }
  if (korva::host::testing::AdminUrl().empty()) {
    std::fprintf(stderr, "%s\n", korva::host::testing::kNoServer);
    return 2;
  }
  try {
    korva::bench::ServerDemo demo("korva_load_bench", korva::bench::ScaleFromEnvironment(20000));
    // The logins are the server's, not the scratch database's: the ones made
    // here go again however the run ends.
    std::vector<std::string> made;
    struct DropLogins {
      std::vector<std::string>& logins;
      void Now() {
        if (logins.empty()) return;
        try {
          auto admin = korva::dbe::Connection::Open(korva::host::testing::AdminUrl());
          for (const auto& l : logins) korva::dbe::DropRole(*admin, l);
        } catch (const korva::Exception& e) {
          std::fprintf(stderr, "bench_server_load: the logins it made could not all be removed: %s\n",
                       e.Message.c_str());
        }
        logins.clear();
      }
      ~DropLogins() { Now(); }
    } dropLogins{made};
    {
      auto admin = korva::dbe::Connection::Open(demo.db.Url());
      for (int i = 1; i <= o.sessions; ++i) {
        if (!korva::dbe::RoleExists(*admin, Login(i))) made.push_back(Login(i));
        korva::host::CreateErpLogin(*admin, Login(i));
        for (int company : demo.facts.visibleCompanies)
          admin->Execute("INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) VALUES (:u, :c)",
                         {{"u", Variant(Login(i))}, {"c", Variant(company)}});
      }
    }
    const std::string report = korva::bench::ReportStatement();
    if (!o.restartDir.empty()) {
      const Outcome f = Run(o.sessions, o, report, demo, true);
      std::printf("server restarted under %d sessions: %d ended with their result, %d with an error, %d hung"
                  " (%.1f s)\n", o.sessions, o.sessions - f.failed - f.hung, f.failed, f.hung, f.seconds);
      for (const auto& e : f.errors) std::printf("  %s\n", e.c_str());
      const bool clear = std::all_of(f.errors.begin(), f.errors.end(),
                                     [](const std::string& e) { return e.find(": ORA-") != std::string::npos; });
      if (f.hung > 0) {
        std::fflush(stdout);
        dropLogins.Now();
        DropDatabase(demo.db.Name());
        std::_Exit(1);  // a hung session's thread cannot be joined
      }
      return clear && f.faults == 0 ? 0 : 1;
    }
    const Outcome one = Run(1, o, report, demo, false);
    const Outcome many = Run(o.sessions, o, report, demo, false);
    for (const Outcome* r : {&one, &many}) {
      const int n = r == &one ? 1 : o.sessions;
      std::printf("%2d session%s: %d rounds in %.2f s, %.2f rounds/s; round median %.3f s, p95 %.3f s;"
                  " errors %d, lost or foreign rows %d, hung %d\n",
                  n, n == 1 ? " " : "s", r->rounds, r->seconds, r->rounds / r->seconds,
                  Percentile(r->latencies, 0.5), Percentile(r->latencies, 0.95), r->failed, r->faults, r->hung);
      for (const auto& e : r->errors) std::printf("  %s\n", e.c_str());
    }
    std::printf("throughput of %d sessions against 1: %.2fx\n", o.sessions,
                (many.rounds / many.seconds) / (one.rounds / one.seconds));
    if (many.hung || one.hung) {
      std::fflush(stdout);
      dropLogins.Now();
      DropDatabase(demo.db.Name());
      std::_Exit(1);
    }
    return many.failed + many.faults + one.failed + one.faults == 0 ? 0 : 1;
  } catch (const korva::Exception& e) {
    std::fprintf(stderr, "bench_server_load: %s\n", e.Message.c_str());
    return 1;
  }
}
