// The engine on a PostgreSQL server: the same handle, statements, streaming
// cursors, transactions and ORA- errors as on the embedded file. Needs the
// server KORVA_PG_URL names (scripts/pg.sh start DIR prints one).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "engine_fixture.h"

using namespace korva;
using namespace korva::dbe;
using korva::dbe::testing::ErrorOf;

namespace {

class ServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* url = std::getenv("KORVA_PG_URL");
    if (!url || !*url) GTEST_SKIP() << "no PostgreSQL server given: set KORVA_PG_URL (scripts/pg.sh start DIR prints one)";
    this->url = url;
    conn = Connection::Open(url);
    ErrorOf([&] { conn->Execute("drop table srv.itens"); });
    conn->Execute("create table srv.itens (id number(6) primary key, nome varchar2(20))");
  }

  std::string url;
  std::unique_ptr<Connection> conn;
};

TEST_F(ServerTest, EmptyTextIsStoredAsNullAndReadBack) {
  conn->Execute("insert into srv.itens values (:id, :nome)", {{"ID", Variant(1.0)}, {"NOME", Variant(std::string())}});
  conn->Execute("insert into srv.itens values (2, '')");
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens where nome is null").ToInt64(), 2);
  auto st = conn->Prepare("select id, nome from srv.itens order by id");
  EXPECT_EQ(st->Fields()[1].name, "NOME");
  EXPECT_EQ(st->Fields()[1].size, 20);
  auto cur = st->Open();
  ASSERT_TRUE(cur->Next());
  EXPECT_TRUE(cur->IsNull(1));
  EXPECT_EQ(cur->Value(0).ToFloat(), 1.0);
}

// A cursor still streaming while other statements use the connection:
// its rows stay in order and complete, and the other statements run.
TEST_F(ServerTest, StatementsRunWhileACursorIsOpen) {
  for (int i = 1; i <= 50; ++i) conn->Execute("insert into srv.itens values (:i, 'x')", {{"I", Variant(double(i))}});
  auto outer = conn->Prepare("select id from srv.itens order by id");
  auto cur = outer->Open();
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->CountRows(), 50);
  conn->Execute("update srv.itens set nome = 'y' where id = 50");
  int seen = 1;
  while (cur->Next()) ++seen;
  EXPECT_EQ(seen, 50);
  EXPECT_EQ(conn->QueryValue("select nome from srv.itens where id = 50").ToString(), "y");
  // Stopped early: the next statement is not held up by the rest.
  auto again = outer->Open();
  ASSERT_TRUE(again->Next());
  again.reset();
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens").ToInt64(), 50);
}

// A long query read a page at a time, as a report's preview does, with the
// statements a page prints run between its rows: each keeps its own
// meaning. A write outside a transaction is seen by other sessions at once;
// a failing statement leaves the open query whole; a query that fails
// half-way says so at its row and the session goes on; a finished or
// closed query leaves no transaction open on the server.
TEST_F(ServerTest, StatementsBetweenTheRowsOfALongQueryKeepTheirMeaning) {
  const int n = 5000;
  conn->ExecuteServerSql("INSERT INTO \"SRV\".\"ITENS\" SELECT g, 'x' FROM generate_series(1, " + std::to_string(n) +
                         ") g");
  auto other = Connection::Open(url);
  const auto openTransactions = [&] {
    return other
        ->QueryServerSql(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
            " AND state LIKE 'idle in transaction%' AND pid <> pg_backend_pid()")
        .at(0)
        .at(0);
  };
  auto query = conn->Prepare("select id from srv.itens order by id");
  auto rows = query->Open();
  int seen = 0;
  while (rows->Next()) {
    ASSERT_EQ(rows->Value(0).ToInt64(), ++seen);
    if (seen % 997 == 1) {  // a statement between rows, as a page header's
      ASSERT_EQ(
          conn->QueryValue("select nome from srv.itens where id = :id", {{"ID", Variant(double(seen))}}).ToString(),
          "x");
    }
    if (seen == 1500) {
      EXPECT_EQ(ErrorOf([&] { conn->QueryValue("select 1/0 from dual"); }), "ORA-01476: divisor is equal to zero");
      conn->Execute("update srv.itens set nome = 'y' where id = 1");
      EXPECT_EQ(other->QueryServerSql("SELECT \"NOME\" FROM \"SRV\".\"ITENS\" WHERE \"ID\" = 1").at(0).at(0), "y");
    }
    if (seen == 2500) {
      conn->StartTransaction();
      conn->Execute("update srv.itens set nome = 'z' where id = 2");
      conn->Rollback();
    }
  }
  EXPECT_EQ(seen, n);
  EXPECT_EQ(conn->QueryValue("select nome from srv.itens where id = 2").ToString(), "x");
  EXPECT_EQ(openTransactions(), "0");

  // Two queries open at once, one stopped early, one failing at a row past
  // its first page.
  auto failing = conn->Prepare("select 1 / (id - 3000) from srv.itens order by id");
  auto first = query->Open();
  auto second = failing->Open();
  ASSERT_TRUE(first->Next());
  int before = 0;
  const std::string e = ErrorOf([&] {
    while (second->Next()) ++before;
  });
  EXPECT_EQ(e, "ORA-01476: divisor is equal to zero");
  EXPECT_LT(before, 3000);
  seen = 1;
  while (first->Next()) ++seen;
  EXPECT_EQ(seen, n);
  auto stopped = query->Open();
  ASSERT_TRUE(stopped->Next());
  stopped.reset();
  second.reset();
  EXPECT_EQ(openTransactions(), "0");
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens").ToInt64(), n);
}

TEST_F(ServerTest, TransactionsAndFailedStatementsLeaveNothing) {
  conn->StartTransaction();
  conn->Execute("insert into srv.itens values (1, 'a')");
  // A failing statement inside the transaction loses itself only.
  EXPECT_EQ(ErrorOf([&] { conn->Execute("insert into srv.itens values (1, 'b')"); }).substr(0, 10), "ORA-00001:");
  conn->Execute("insert into srv.itens values (2, 'b')");
  EXPECT_TRUE(conn->InTransaction());
  conn->Rollback();
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens").ToInt64(), 0);
  // A block is all or nothing.
  EXPECT_NE(ErrorOf([&] { conn->Execute("BEGIN insert into srv.itens values (3, 'c'); insert into srv.itens values (3, 'd'); END;"); }), "");
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens").ToInt64(), 0);
}

TEST_F(ServerTest, ServerFaultsAreOracleErrors) {
  EXPECT_EQ(ErrorOf([&] { conn->QueryValue("select 1/0 from dual"); }), "ORA-01476: divisor is equal to zero");
  // A server that is not there: the URL is named without its password.
  const std::string down = ErrorOf([] { Connection::Open("postgresql://ana:s3gredo@%2Fnonexistent%2Fsocket/korva"); });
  EXPECT_EQ(down.substr(0, 10), "ORA-12541:");
  EXPECT_EQ(down.find("s3gredo"), std::string::npos) << down;
  // A server that is there: a login it does not know is the logon refused,
  // a database it does not have an unknown service.
  const auto scheme = url.find("://") + 3;
  const std::string stranger = url.substr(0, scheme) + "ninguem_" + url.substr(url.find('@', scheme));
  EXPECT_EQ(ErrorOf([&] { Connection::Open(stranger); }), "ORA-01017: invalid username/password; logon denied");
  const std::string noDb = url.substr(0, url.rfind('/')) + "/nao_existe";
  EXPECT_EQ(ErrorOf([&] { Connection::Open(noDb); }).substr(0, 10), "ORA-12514:");
}

TEST_F(ServerTest, AQueryTheUserStopsIsCancelledOnTheServer) {
  ErrorOf([&] { conn->Execute("drop table srv.muitos"); });
  conn->Execute("create table srv.muitos (n number)");
  for (int i = 0; i < 60; ++i) conn->Execute("insert into srv.muitos values (:n)", {{"n", i}});
  // 60^5 rows counted: longer than anyone waits for.
  int asked = 0;
  conn->SetProgressHandler([&] { return ++asked < 3; });
  auto st = conn->Prepare("select count(*) from srv.muitos a, srv.muitos b, srv.muitos c, srv.muitos d, srv.muitos e");
  const std::string e = ErrorOf([&] { st->Open()->Next(); });
  conn->SetProgressHandler(nullptr);
  EXPECT_EQ(e.substr(0, 10), "ORA-01013:") << e;
  EXPECT_GE(asked, 3);
  // The session goes on.
  EXPECT_EQ(conn->QueryValue("select count(*) from srv.muitos").ToInt64(), 60);
}

// A login whose password the server checks: the password travels apart from
// the URL and appears in no message.
TEST_F(ServerTest, ALoginsPasswordIsCheckedByTheServer) {
  const std::string password = "pw-" + std::to_string(::getpid());
  auto admin = Connection::Open(url);
  if (RoleExists(*admin, "KORVA_USER")) SetRolePassword(*admin, "KORVA_USER", password);
  else CreateRole(*admin, "KORVA_USER", password);
  // The role's login, as this server's pg_hba.conf asks it for a password (scripts/pg.sh).
  const auto scheme = url.find("://") + 3;
  const auto at = url.find('@', scheme);
  const std::string asRole = url.substr(0, scheme) + "korva_user" + url.substr(at);
  ConnectOptions right, wrong;
  right.password = password;
  wrong.password = "errada-" + password;
  EXPECT_EQ(Connection::Open(asRole, right)->QueryValue("select user from dual").ToString(), "KORVA_USER");
  const std::string e = ErrorOf([&] { Connection::Open(asRole, wrong); });
  EXPECT_EQ(e, "ORA-01017: invalid username/password; logon denied");
}

// The URL of this test's server with extra connection settings.
std::string With(const std::string& url, const std::string& query) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

// Faults that reach the error handling as ORA- errors, with the server's wording.
TEST_F(ServerTest, FaultsReachTheErrorHandlingAsOracleErrors) {
  auto admin = Connection::Open(url);
  auto kill = [&](const char* name) {
    admin->ExecuteServerSql(std::string("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '") +
                            name + "'");
  };
  // A session the administrator killed: its next statement says so, and
  // the ones after it that the connection is gone.
  {
    auto victim = Connection::Open(With(url, "application_name=korva_killed"));
    kill("korva_killed");
    const std::string e = ErrorOf([&] { victim->QueryValue("select 1 from dual"); });
    EXPECT_EQ(e.rfind("ORA-00028: your session has been killed", 0), 0u) << e;
    EXPECT_NE(e.find("terminating connection due to administrator command"), std::string::npos) << e;
    EXPECT_EQ(ErrorOf([&] { victim->QueryValue("select 1 from dual"); }).substr(0, 10), "ORA-03114:");
    // Undoing what the server already undid does not hide the first error.
    EXPECT_NO_THROW(victim->Rollback());
  }
  // The connection lost in the middle of a long report: the cursor ends
  // with an error, not as if the rows were all there.
  {
    admin->ExecuteServerSql("INSERT INTO \"SRV\".\"ITENS\" SELECT g, repeat('x', 20) FROM generate_series(1, 200000) g");
    auto reader = Connection::Open(With(url, "application_name=korva_lost"));
    auto st = reader->Prepare("select a.id, a.nome from srv.itens a order by a.id");
    auto cur = st->Open();
    ASSERT_TRUE(cur->Next());
    kill("korva_lost");
    std::int64_t rows = 1;
    const std::string e = ErrorOf([&] {
      while (cur->Next()) ++rows;
    });
    EXPECT_LT(rows, 200000);
    EXPECT_EQ(e.substr(0, 4), "ORA-") << e;
  }
  // A statement that runs past the server's statement timeout.
  {
    auto slow = Connection::Open(With(url, "options=-c%20statement_timeout%3D50"));
    const std::string e = ErrorOf([&] {
      slow->QueryValue("select count(*) from srv.itens a, srv.itens b where a.id < 3000 and b.id < 3000 and a.nome = b.nome");
    });
    EXPECT_EQ(e.rfind("ORA-01013: user requested cancel of current operation", 0), 0u) << e;
    EXPECT_NE(e.find("statement timeout"), std::string::npos) << e;
  }
  // Two sessions waiting for each other: one is chosen, gets the deadlock
  // and ends its transaction (as the module's error handling does); the
  // other goes on.
  {
    conn->Execute("delete from srv.itens");
    conn->Execute("insert into srv.itens values (1, 'a')");
    conn->Execute("insert into srv.itens values (2, 'b')");
    auto other = Connection::Open(url);
    conn->StartTransaction();
    other->StartTransaction();
    conn->Execute("update srv.itens set nome = 'c' where id = 1");
    other->Execute("update srv.itens set nome = 'd' where id = 2");
    auto crossing = [](Connection& c, int id) {
      const std::string e = ErrorOf([&] { c.Execute("update srv.itens set nome = 'x' where id = :id", {{"ID", Variant(double(id))}}); });
      if (e.empty()) c.Commit();
      else c.Rollback();
      return e;
    };
    auto first = std::async(std::launch::async, crossing, std::ref(*conn), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto second = std::async(std::launch::async, crossing, std::ref(*other), 1);
    const std::string a = first.get(), b = second.get();
    EXPECT_TRUE(a.empty() != b.empty()) << a << " / " << b;
    const std::string e = a.empty() ? b : a;
    EXPECT_EQ(e.rfind("ORA-00060: deadlock detected while waiting for resource", 0), 0u) << e;
    EXPECT_NE(e.find("deadlock detected"), std::string::npos);
    // The winner's two changes are there; the loser's first one is undone.
    EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens where nome = 'x'").ToInt64(), 1);
    EXPECT_EQ(conn->QueryValue("select count(*) from srv.itens where nome = :n", {{"N", Variant(a.empty() ? "c" : "d")}}).ToInt64(), 1);
  }
}

}  // namespace
