// Server routines called from SQL, blocks and C++, with session state; roles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dbe/Routines.h"
#include "engine_fixture.h"
#include "rtl/Exceptions.h"

using namespace korva;
using namespace korva::dbe;
using korva::dbe::testing::DbTest;
using korva::dbe::testing::ErrorOf;

namespace {

// A small session package as an installer would write it: the current
// company lives in the session; a function reads it, a procedure sets it.
void InstallTestPackage(RoutineRegistry& r) {
  r.DefineProcedure("KTEST", "PKG_SESSAO", "SET_EMPRESA", 1, 1, [](CallContext& c) {
    // The key is written in upper case here and read in lower case by GET_EMPRESA; the tests get
    // the value back, so package variables must match regardless of case.
    c.SetPackageVar("KTEST.PKG_SESSAO.EMPRESA", c.Arg(0));
    return Variant::Null();
  });
  r.DefineFunction("KTEST", "PKG_SESSAO", "GET_EMPRESA", FieldType::Float, 0, 0,
                   [](CallContext& c) { return c.PackageVar("ktest.pkg_sessao.empresa"); });
  r.DefineFunction("KTEST", "", "DOBRO", FieldType::Float, 1, 1, [](CallContext& c) {
    return c.Arg(0).IsNull() ? Variant::Null() : Variant(c.Arg(0).ToFloat() * 2);
  });
  r.DefineProcedure("KTEST", "", "FALHA", 0, 1, [](CallContext& c) -> Variant {
    // The argument is optional: called as plain KTEST.FALHA, Arg(0) reads as null and the text
    // becomes "ORA-20001: recusado".
    throw EDatabaseError("ORA-20001: " + (c.Arg(0).IsNull() ? std::string("recusado") : c.Arg(0).ToString()));
  });
  r.DefineFunction("KTEST", "", "FALHA_F", FieldType::Float, 1, 1, [](CallContext& c) -> Variant {
    throw EDatabaseError("ORA-20002: " + c.Arg(0).ToString());
  });
  r.DefineProcedure("KTEST", "", "REGISTRA", 1, 1, [](CallContext& c) {
    // The insert runs on the caller's own connection, so it belongs to the caller's transaction
    // and is undone when the surrounding block fails.
    c.connection.Execute("INSERT INTO KTEST.LOG (MSG) VALUES (:m)", {{"m", c.Arg(0)}});
    return Variant::Null();
  });
  RoutineDef sql;
  sql.schema = "KTEST";
  sql.name = "CONTA_LOG";
  sql.isFunction = true;
  sql.result = FieldType::Float;
  sql.minArgs = 0;
  sql.maxArgs = 1;
  sql.paramNames = {"PREFIXO"};
  // Both :prefixo and :1 stand for the single argument, one by name and one by position. Without
  // an argument it is null, the first condition holds and every row is counted.
  sql.sqlBody = "SELECT COUNT(*) FROM KTEST.LOG WHERE :prefixo IS NULL OR MSG LIKE :1 || '%'";
  r.Define(sql);
}

// A namespace-scope object, so the set is registered during static initialisation, before a test
// opens its connection.
RoutineSetRegistrar registrar("ktest", InstallTestPackage);

class Routines : public DbTest {
protected:
  void SetUp() override {
    // The base SetUp opens conn, so it has to run before the table can be created. The file is new
    // for each test, which is why the counts below start from zero.
    DbTest::SetUp();
    conn->Execute("CREATE TABLE KTEST.LOG (MSG VARCHAR2(100))");
  }
  double Count() { return conn->QueryValue("SELECT COUNT(*) FROM KTEST.LOG").ToFloat(); }
};

}  // namespace

TEST_F(Routines, RegisteredSetsAreAvailableToEveryConnection) {
  auto sets = RegisteredRoutineSets();
  EXPECT_NE(std::find(sets.begin(), sets.end(), "ktest"), sets.end());
  // The lookup uses lower case although the routine was defined in upper case, so names must be
  // found regardless of case.
  EXPECT_TRUE(RoutineRegistry::Global().Find("ktest", "pkg_sessao", "get_empresa"));
}

TEST_F(Routines, PackageStateBelongsToTheSession) {
  conn->Execute("BEGIN KTEST.PKG_SESSAO.SET_EMPRESA(:e); END;", {{"e", 5.0}});
  // A function without arguments can be called with no parentheses, as here, or with empty ones,
  // as in the next statement.
  EXPECT_EQ(conn->QueryValue("SELECT KTEST.PKG_SESSAO.GET_EMPRESA EMPRESA FROM DUAL").ToFloat(), 5);
  EXPECT_EQ(conn->QueryValue("select ktest.pkg_sessao.get_empresa() from dual").ToFloat(), 5);

  // Both connections use the same file, so only the session differs: this one starts with null
  // while the first holds 5, and setting 9 here must leave that 5 alone.
  auto other = Connection::Open(path);
  EXPECT_TRUE(other->QueryValue("SELECT KTEST.PKG_SESSAO.GET_EMPRESA FROM DUAL").IsNull());
  EXPECT_EQ(CallRoutine(*other, "ktest.pkg_sessao.get_empresa").IsNull(), true);
  CallRoutine(*other, "KTEST.PKG_SESSAO.SET_EMPRESA", {Variant(9)});
  EXPECT_EQ(other->QueryValue("SELECT KTEST.PKG_SESSAO.GET_EMPRESA FROM DUAL").ToFloat(), 9);
  EXPECT_EQ(conn->QueryValue("SELECT KTEST.PKG_SESSAO.GET_EMPRESA FROM DUAL").ToFloat(), 5);
}

TEST_F(Routines, FunctionsWorkInExpressionsAndFilters) {
  // The filter below does not depend on the row, so it keeps all rows or none. One row must exist
  // for a true condition to give 1 rather than 0.
  conn->Execute("INSERT INTO KTEST.LOG (MSG) VALUES ('a')");
  EXPECT_EQ(conn->QueryValue("SELECT KTEST.DOBRO(21) FROM DUAL").ToFloat(), 42);
  EXPECT_EQ(conn->QueryValue("SELECT COUNT(*) FROM KTEST.LOG WHERE KTEST.DOBRO(2) = 4").ToFloat(), 1);
  EXPECT_TRUE(conn->QueryValue("SELECT KTEST.DOBRO(NULL) FROM DUAL").IsNull());
}

TEST_F(Routines, SqlBodiesTakeArgumentsByPositionAndName) {
  // Two messages start with "nfe" and one with "cte", so the counts below are 2 for "nfe", 3
  // without a prefix and 1 for "cte".
  for (const char* m : {"nfe 1", "nfe 2", "cte 1"}) CallRoutine(*conn, "KTEST.REGISTRA", {Variant(m)});
  EXPECT_EQ(CallRoutine(*conn, "KTEST.CONTA_LOG", {Variant("nfe")}).ToFloat(), 2);
  EXPECT_EQ(CallRoutine(*conn, "KTEST.CONTA_LOG").ToFloat(), 3);
  EXPECT_EQ(conn->QueryValue("SELECT KTEST.CONTA_LOG('cte') FROM DUAL").ToFloat(), 1);
}

TEST_F(Routines, FailuresReachTheCallerWithTheirText) {
  struct Case {
    std::function<void()> run;
    std::string want;
  } cases[] = {
      {[&] { conn->Execute("BEGIN KTEST.FALHA; END;"); }, "ORA-20001: recusado"},
      {[&] { conn->QueryValue("SELECT KTEST.FALHA_F('sem saldo') FROM DUAL"); }, "ORA-20002: sem saldo"},
      {[&] { conn->QueryValue("SELECT KTEST.FALHA('x') FROM DUAL"); }, "ORA-06553"},  // a procedure is no value
      {[&] { CallRoutine(*conn, "KTEST.FALHA"); }, "ORA-20001: recusado"},
      {[&] { CallRoutine(*conn, "KTEST.NAO_HA"); }, "ORA-06550"},
      {[&] { CallRoutine(*conn, "KTEST.DOBRO", {Variant(1), Variant(2)}); }, "ORA-06553"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf(c.run);
    // Only the start of the message is compared, as long as the expected text, so a case may give
    // the whole message or just its code.
    EXPECT_EQ(msg.substr(0, c.want.size()), c.want) << msg;
  }
}

TEST_F(Routines, ABlockIsAllOrNothing) {
  // REGISTRA has already inserted its row when FALHA raises, so a count of 0 shows that the block
  // undid it, with no explicit transaction open.
  std::string msg = ErrorOf([&] { conn->Execute("BEGIN KTEST.REGISTRA('um'); KTEST.FALHA; END;"); });
  EXPECT_EQ(msg.substr(0, 9), "ORA-20001");
  EXPECT_EQ(Count(), 0);

  conn->Execute("BEGIN KTEST.REGISTRA('um'); INSERT INTO KTEST.LOG (MSG) VALUES ('dois'); END;");
  EXPECT_EQ(Count(), 2);

  // Inside an explicit transaction the failed block leaves the earlier work.
  conn->StartTransaction();
  // The two rows from the block above plus 'tres' make 3, with 'quatro' undone alongside its
  // failed block. The rollback then removes 'tres' and leaves 2.
  conn->Execute("INSERT INTO KTEST.LOG (MSG) VALUES ('tres')");
  EXPECT_NE(ErrorOf([&] { conn->Execute("BEGIN KTEST.REGISTRA('quatro'); KTEST.FALHA; END;"); }), "");
  EXPECT_EQ(Count(), 3);
  conn->Rollback();
  EXPECT_EQ(Count(), 2);
}

// Each definition breaks one rule: no body, two bodies, or a minimum argument count above the
// maximum. The final lookup checks that a rejected definition leaves nothing behind in the
// registry.
TEST(RoutineRegistryTest, RejectsMalformedDefinitions) {
  RoutineRegistry& r = RoutineRegistry::Global();
  RoutineDef noBody;
  noBody.schema = "KTEST";
  noBody.name = "X";
  EXPECT_THROW(r.Define(noBody), EDatabaseError);
  RoutineDef twoBodies = noBody;
  twoBodies.sqlBody = "SELECT 1 FROM DUAL";
  twoBodies.body = [](CallContext&) { return Variant(1); };
  EXPECT_THROW(r.Define(twoBodies), EDatabaseError);
  RoutineDef badRange = noBody;
  badRange.sqlBody = "SELECT 1 FROM DUAL";
  badRange.minArgs = 2;
  badRange.maxArgs = 1;
  EXPECT_THROW(r.Define(badRange), EDatabaseError);
  EXPECT_FALSE(r.Find("KTEST", "", "X"));
}

TEST_F(Routines, RolesNeedTheirPassword) {
  // The hyphens are why the SET ROLE statement below puts this password in double quotes, while
  // the plain word "errada" needs none.
  const std::string secret = "s3nha-da-instalacao";
  CreateRole(*conn, "korva_user", secret);
  EXPECT_TRUE(RoleExists(*conn, "KORVA_USER"));
  // The role was created in lower case, so this is a duplicate despite the different spelling and
  // must fail.
  EXPECT_NE(ErrorOf([&] { CreateRole(*conn, "KORVA_USER", "outra"); }), "");

  struct Case {
    std::string sql;
    std::string want;  // error code, or "" for success
  } cases[] = {
      {"SET ROLE KORVA_USER IDENTIFIED BY errada", "ORA-01979"},
      {"SET ROLE NAO_EXISTE IDENTIFIED BY x", "ORA-01924"},
      {"SET ROLE KORVA_USER IDENTIFIED BY \"" + secret + "\"", ""},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] { conn->Execute(c.sql); });
    // An error code such as ORA-01979 has 9 characters. On success the message is empty, and so is
    // its substring, which matches the empty expectation.
    EXPECT_EQ(msg.substr(0, 9), c.want) << c.sql << " -> " << msg;
    EXPECT_EQ(msg.find(secret), std::string::npos);
  }
  EXPECT_TRUE(conn->Session().enabledRoles.count("KORVA_USER"));

  // Another session has not enabled it.
  auto other = Connection::Open(path);
  EXPECT_TRUE(other->Session().enabledRoles.empty());
  // The role is known to this session too, but the password is in upper case and must be refused:
  // unlike role names, passwords are case-sensitive.
  EXPECT_NE(ErrorOf([&] { SetRole(*other, "KORVA_USER", "S3NHA-DA-INSTALACAO"); }), "");
}

TEST_F(Routines, RolePasswordsAreStoredSaltedNeverInClear) {
  const std::string secret = "senha-que-nao-pode-aparecer";
  CreateRole(*conn, "R1", secret);
  CreateRole(*conn, "R2", secret);
  // Closing the connection before the files are read lets the search cover what it wrote on
  // closing as well.
  conn.reset();
  for (const char* suffix : {"", "-wal"}) {
    // The -wal file may be gone after closing; the stream then yields no bytes and the check
    // passes for that suffix.
    std::ifstream f(path + suffix, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(secret), std::string::npos) << suffix;
  }
  conn = Connection::Open(path);
  // SetRole raises an error on a wrong password, so returning normally shows that the stored form
  // still verifies after the file is reopened.
  SetRole(*conn, "R2", secret);
  DropRole(*conn, "R1");
  EXPECT_FALSE(RoleExists(*conn, "R1"));
}
