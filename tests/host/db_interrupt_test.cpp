// Ctrl+C on korva-sql and on korva-host report while their statement waits
// on a PostgreSQL server: the statement is cancelled on the server before
// the program ends, not left to run to its end (or to wait on a lock and
// then run). Needs the server KORVA_PG_URL names.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "DbTestSupport.h"
#include "../ServerTestSupport.h"
#include "demo/DemoDatabase.h"

namespace korva::host {
namespace {

using testing::ScratchDir;
using testing::ScratchServerDb;
using testing::Tool;

// The statements other sessions of the database are running or waiting with.
int Running(PGconn* watcher, const std::string& db) {
  const std::string sql = "SELECT count(*) FROM pg_stat_activity WHERE datname = '" + db +
                          "' AND state = 'active' AND pid <> pg_backend_pid() AND query ILIKE '%romaneio%'";
  PGresult* r = PQexec(watcher, sql.c_str());
  const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
  PQclear(r);
  return n;
}

// Waits up to five seconds for the count to become `want`.
bool Becomes(PGconn* watcher, const std::string& db, int want) {
  for (int i = 0; i < 100; ++i) {
    if (Running(watcher, db) == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ServerInterrupt, CtrlCCancelsTheStatementOnTheServer) {
  if (testing::AdminUrl().empty()) GTEST_SKIP() << testing::kNoServer;
  ScratchDir dir;
  ScratchServerDb server("korva_interrupt_test");
  DemoDatabaseOptions o;
  o.data.invoices = 40;
  BuildDemoDatabase(server.Url(), o);
  // Another session holds the manifests: whoever reads them waits.
  PGconn* holder = PQconnectdb(server.Url().c_str());
  PGconn* watcher = PQconnectdb(server.Url().c_str());
  ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
  ASSERT_EQ(PQstatus(watcher), CONNECTION_OK) << PQerrorMessage(watcher);
  PQclear(PQexec(holder, "BEGIN"));
  PGresult* lock = PQexec(holder, "LOCK TABLE \"KORVA_VEN\".\"ROMANEIO\" IN ACCESS EXCLUSIVE MODE");
  ASSERT_EQ(PQresultStatus(lock), PGRES_COMMAND_OK) << PQresultErrorMessage(lock);
  PQclear(lock);

  const std::vector<std::vector<std::string>> programs = {
      {Tool("korva-sql"), "--db", server.Url(), "-c", "select count(*) from korva_ven.romaneio"},
      // As the ERP user: the administrator may see no company.
      {Tool("korva-host"), "report", "--db", server.UrlAs(o.data.user), "--company", "0", "--manifest", "1", "--pdf",
       dir.File("nunca.pdf")},
  };
  for (const auto& args : programs) {
    SCOPED_TRACE(args[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    EXPECT_TRUE(Becomes(watcher, server.Name(), 1)) << "the statement never reached the server";
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(Becomes(watcher, server.Name(), 0)) << "the statement still runs on the server";
  }
  PQclear(PQexec(holder, "ROLLBACK"));
  PQfinish(holder);
  PQfinish(watcher);
  EXPECT_FALSE(std::filesystem::exists(dir.File("nunca.pdf")));
}

}  // namespace
}  // namespace korva::host
