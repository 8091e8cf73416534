// The engine on a PostgreSQL server: the same handle, statements, streaming
// cursors, transactions and ORA- errors as on the embedded file. Needs the
// server KORVA_PG_URL names (scripts/pg.sh start DIR prints one).
#include <gtest/gtest.h>

#include <cstdlib>

#include "dbe/Engine.h"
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
}

}  // namespace
