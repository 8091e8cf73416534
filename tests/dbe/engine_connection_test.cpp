// Connections, handles, parameters, streaming cursors, field descriptions,
// transactions and error texts of the engine.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dbe/Routines.h"
#include "engine_fixture.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace korva;
using namespace korva::dbe;
using korva::dbe::testing::DbTest;
using korva::dbe::testing::ErrorOf;

namespace {

class Engine : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    conn->Execute(
        "CREATE TABLE KORVA.PESSOA (ID NUMBER NOT NULL, NOME VARCHAR2(20), NASC DATE, "
        "OBS CLOB, FOTO BLOB, CONSTRAINT PK_PESSOA PRIMARY KEY (ID))");
    conn->Execute("INSERT INTO KORVA.PESSOA (ID, NOME, NASC) VALUES (1, 'Ana', TO_DATE('1990-05-17', 'YYYY-MM-DD'))");
    conn->Execute("INSERT INTO KORVA.PESSOA (ID, NOME) VALUES (2, 'Bruno')");
    conn->Execute("INSERT INTO KORVA.PESSOA (ID) VALUES (3)");
  }
};

}  // namespace

TEST_F(Engine, HandlesAreCheckedBeforeTheyAreTrusted) {
  DBHandle h = conn->Handle();
  EXPECT_TRUE(Connection::IsOpenHandle(h));
  EXPECT_EQ(&Connection::FromHandle(h), conn.get());
  EXPECT_EQ(conn->SessionName(), "Default");

  EXPECT_NE(ErrorOf([] { Connection::FromHandle(nullptr); }), "");
  int notAConnection = 0;
  EXPECT_NE(ErrorOf([&] { Connection::FromHandle(reinterpret_cast<DBHandle>(&notAConnection)); }), "");

  auto other = Connection::Open(path, ConnectOptions{"Reports", "maria", true});
  EXPECT_EQ(other->SessionName(), "Reports");
  EXPECT_EQ(other->Session().user, "MARIA");
  DBHandle oh = other->Handle();
  other.reset();
  EXPECT_FALSE(Connection::IsOpenHandle(oh));
  EXPECT_NE(ErrorOf([&] { Connection::FromHandle(oh); }), "");
}

TEST_F(Engine, AStatementOfAClosedConnectionFailsCleanly) {
  auto st = conn->Prepare("SELECT NOME FROM KORVA.PESSOA ORDER BY ID");
  auto cur = st->Open();
  ASSERT_TRUE(cur->Next());
  conn.reset();
  EXPECT_EQ(ErrorOf([&] { cur->Next(); }).substr(0, 9), "ORA-03114");
  EXPECT_EQ(ErrorOf([&] { st->Open(); }).substr(0, 9), "ORA-03114");
}

TEST_F(Engine, MissingFileIsCreatedUnlessForbidden) {
  std::string p = path + ".other";
  std::remove(p.c_str());
  EXPECT_NE(ErrorOf([&] { Connection::Open(p, ConnectOptions{"Default", "KORVA", false}); }), "");
  { auto c = Connection::Open(p); }
  std::ifstream f(p);
  EXPECT_TRUE(f.good());
  for (const char* s : {"", "-wal", "-shm"}) std::remove((p + s).c_str());

  std::string junk = path + ".junk";
  std::ofstream(junk) << "this is not a database file, only some text that is long enough to fill a header";
  EXPECT_EQ(ErrorOf([&] { Connection::Open(junk); }).substr(0, 9), "ORA-01157");
  std::remove(junk.c_str());
}

namespace {

struct FileState {
  std::string bytes;
  timespec mtime{};
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileState StateOf(const std::string& path) {
  FileState f;
  std::ifstream in(path, std::ios::binary);
  f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) f.mtime = st.st_mtim;
  return f;
}

// Another program's SQLite file.
void MakeForeignDatabase(const std::string& path, bool wal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string(wal ? "PRAGMA journal_mode=WAL;" : "") +
                          "CREATE TABLE agenda(nome TEXT, fone TEXT); INSERT INTO agenda VALUES('Ana', '123');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(EngineFiles, AFileThatIsNotAKorvaDatabaseIsRefusedAndLeftAsItWas) {
  std::string dir = (std::filesystem::temp_directory_path() / "korva-dbe-files-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    bool refusedOnCreate;  // also when the caller would create a missing file
  } const cases[] = {
      {"vazio.db", [](const std::string& p) { std::ofstream{p}; }, false},
      {"texto.db", [](const std::string& p) { std::ofstream(p) << "agenda de telefones, linha por linha, nada de banco"; }, true},
      {"agenda.db", [](const std::string& p) { MakeForeignDatabase(p, false); }, true},
      {"agenda-wal.db", [](const std::string& p) { MakeForeignDatabase(p, true); }, true},
      {"sem-tabelas.db", [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = dir + "/" + c.name;
    c.make(p);
    ::utimensat(AT_FDCWD, p.c_str(), nullptr, 0);
    const FileState before = StateOf(p);
    const std::vector<std::string> files = Listing(dir);
    for (bool create : {false, true}) {
      if (create && !c.refusedOnCreate) continue;
      const std::string message = ErrorOf([&] { Connection::Open(p, ConnectOptions{"Default", "KORVA", create}); });
      EXPECT_NE(message.find(p + " is not a Korva database"), std::string::npos) << message;
      EXPECT_TRUE(StateOf(p) == before) << "the file changed";
      EXPECT_EQ(Listing(dir), files);
    }
  }
  // An empty file is where a new database may be made; a Korva database
  // opens either way, and a missing file is named when it may not be made.
  const std::string fresh = dir + "/vazio.db";
  { auto c = Connection::Open(fresh); }
  EXPECT_NO_THROW({ auto c = Connection::Open(fresh, ConnectOptions{"Default", "KORVA", false}); });
  EXPECT_NE(ErrorOf([&] { Connection::Open(dir + "/falta.db", ConnectOptions{"Default", "KORVA", false}); })
                .find(dir + "/falta.db"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/falta.db"));
  std::filesystem::remove_all(dir);
}

// The password of a server URL shows in no error, whatever form it takes: a
// URL a client library would misread (an unencoded '@' or '/' in the
// password, which it would take in part for the host or the port) is refused
// before it is sent anywhere; one it cannot read is named without it.
TEST(EngineServerUrls, NoErrorShowsTheUrlsPassword) {
  const struct {
    const char* url;
    const char* named;  // the URL as the message names it
  } cases[] = {
      {"postgresql://ana:Xq7/Zw9@Kp3@%2Fnao%2Fexiste/korva", "postgresql://ana@%2Fnao%2Fexiste/korva"},
      {"postgresql://ana:Xq7@Zw9@%2Fnao%2Fexiste/korva", "postgresql://ana@%2Fnao%2Fexiste/korva"},
      {"postgresql://ana:Xq7%Zw9@%2Fnao%2Fexiste/korva", "postgresql://ana@%2Fnao%2Fexiste/korva"},
      {"postgresql://ana:Xq7Zw9@%2Fnao%2Fexiste/korva", "postgresql://ana@%2Fnao%2Fexiste/korva"},
      {"postgresql://%2Fnao%2Fexiste/korva?password=Xq7%zzZw9&sslmode=disable",
       "postgresql://%2Fnao%2Fexiste/korva?sslmode=disable"},
  };
  for (const auto& c : cases) {
    const std::string e = ErrorOf([&] { Connection::Open(c.url); });
    EXPECT_EQ(e.substr(0, 10), "ORA-12541:") << e;
    EXPECT_NE(e.find(c.named), std::string::npos) << e;
    for (const char* piece : {"Xq7", "Zw9", "Kp3"}) EXPECT_EQ(e.find(piece), std::string::npos) << e;
  }
  const std::string first = cases[0].url;
  EXPECT_NE(ErrorOf([&] { Connection::Open(first); }).find("write '@' as %40 and '/' as %2F"), std::string::npos);
}

TEST(ParamScan, ListsDistinctNamesOutsideStringsAndComments) {
  struct Case {
    const char* sql;
    std::vector<std::string> names;
  } cases[] = {
      {"select * from t where a = :a and b = :B and c = :A", {"a", "B"}},
      {"select * from t where a = :1 and b = :2 and c = :1", {"1", "2"}},
      {"select ':x', \":y\" from t -- :z\n where d = :d /* :w */", {"d"}},
      {"select 'it''s :no' from t where e = :e", {"e"}},
      {"BEGIN x := :v; y := 1; END;", {"v"}},
      {"select to_char(d, 'hh24:mi:ss') from t", {}},
      {"select a::text, :_x1$ from t", {"_x1$"}},
      {"select : from t where a = :", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanParamNames(c.sql), c.names) << c.sql;
}

TEST_F(Engine, ParametersBindByNameIgnoringCaseOnceForEveryOccurrence) {
  auto st = conn->Prepare("SELECT ID FROM KORVA.PESSOA WHERE ID = :id OR ID = :ID + 1 OR NOME = :nome ORDER BY ID");
  EXPECT_EQ(st->ParamNames(), (std::vector<std::string>{"ID", "NOME"}));
  st->Bind("Id", Variant(1.0));
  auto cur = st->Open();
  std::vector<double> ids;
  while (cur->Next()) ids.push_back(cur->Value(0).ToFloat());
  EXPECT_EQ(ids, (std::vector<double>{1, 2}));  // NOME unbound is NULL: matches nothing

  st->Bind("NOME", Variant("Ana"));
  st->Bind("ID", Variant::Null());
  cur = st->Open();
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).ToFloat(), 1);
  EXPECT_FALSE(cur->Next());
}

TEST_F(Engine, PositionalParametersAndEmptyTextAsNull) {
  EXPECT_EQ(Rows("SELECT NOME FROM KORVA.PESSOA WHERE ID = :1", {{"1", Variant("2")}}).at(0).at(0).ToString(),
            "Bruno");
  conn->Execute("INSERT INTO KORVA.PESSOA (ID, NOME) VALUES (:id, :nome)", {{"id", 4}, {"nome", Variant("")}});
  auto rows = Rows("SELECT NOME FROM KORVA.PESSOA WHERE ID = 4");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0][0].IsNull());
  EXPECT_EQ(Rows("SELECT ID FROM KORVA.PESSOA WHERE NOME IS NULL").size(), 2u);
}

TEST_F(Engine, BindsDatesTextsAndNumbers) {
  TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0);
  conn->Execute("INSERT INTO KORVA.PESSOA (ID, NOME, NASC) VALUES (:i, :n, :d)",
                {{"i", 10.0}, {"n", Variant("Çé")}, {"d", Variant::FromDateTime(when)}});
  auto rows = Rows("SELECT ID, NOME, NASC FROM KORVA.PESSOA WHERE NASC = :d", {{"d", Variant::FromDateTime(when)}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].Type(), VarType::Float);
  EXPECT_EQ(rows[0][0].ToFloat(), 10);
  EXPECT_EQ(rows[0][1].ToString(), "Çé");
  EXPECT_EQ(rows[0][2].Type(), VarType::DateTime);
  EXPECT_DOUBLE_EQ(rows[0][2].ToDateTime(), when);
}

TEST_F(Engine, FieldDescriptionsFollowOracleTypes) {
  auto st = conn->Prepare("SELECT ID, NOME, NASC, OBS, FOTO, TRUNC(NASC) \"Dia\" FROM KORVA.PESSOA");
  const auto& f = st->Fields();
  ASSERT_EQ(f.size(), 6u);
  struct Want {
    const char* name;
    FieldType type;
    int size;
  } want[] = {{"ID", FieldType::Float, 0},      {"NOME", FieldType::Text, 20}, {"NASC", FieldType::DateTime, 0},
              {"OBS", FieldType::Memo, 0},      {"FOTO", FieldType::Blob, 0},  {"Dia", FieldType::DateTime, 0}};
  for (std::size_t i = 0; i < f.size(); ++i) {
    EXPECT_EQ(f[i].name, want[i].name) << i;
    EXPECT_EQ(f[i].type, want[i].type) << i;
    EXPECT_EQ(f[i].size, want[i].size) << i;
  }
}

// A date turned into text follows the session's format, so the same text
// reads differently for a date parameter than for a text one: the
// statement follows the types bound at each run.
TEST_F(Engine, StatementsFollowTheTypesBoundAtEachRun) {
  auto st = conn->Prepare("SELECT 'dia ' || :d T FROM DUAL");
  st->Bind("d", Variant::FromDateTime(EncodeDate(2024, 1, 2)));
  auto cur = st->Open();
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).ToString(), "dia 02-JAN-24");
  st->Bind("d", Variant("dois"));
  cur = st->Open();
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).ToString(), "dia dois");
  st->Bind("d", Variant::FromDateTime(EncodeDate(2024, 1, 3)));
  EXPECT_EQ(st->Execute(), 0);

  // A date parameter selected as it is makes a date column.
  auto bare = conn->Prepare("SELECT :d D, :n N FROM DUAL");
  bare->Bind("d", Variant::FromDateTime(EncodeDate(2024, 1, 2)));
  bare->Bind("n", Variant(1.5));
  cur = bare->Open();
  EXPECT_EQ(cur->Fields()[0].type, FieldType::DateTime);
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).Type(), VarType::DateTime);
  EXPECT_EQ(cur->Value(1).ToFloat(), 1.5);
  bare->Bind("d", Variant("texto"));
  cur = bare->Open();
  EXPECT_NE(cur->Fields()[0].type, FieldType::DateTime);
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).ToString(), "texto");
}

TEST_F(Engine, BlobsAndMemosRoundTrip) {
  Variant::Bytes bytes{'B', 'M', 0, 1, 2, 255};
  conn->Execute("UPDATE KORVA.PESSOA SET FOTO = :f, OBS = :o WHERE ID = 1",
                {{"f", Variant(bytes)}, {"o", Variant(std::string(5000, 'x'))}});
  auto rows = Rows("SELECT FOTO, OBS FROM KORVA.PESSOA WHERE ID = 1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].AsBytes(), bytes);
  EXPECT_EQ(rows[0][1].ToString().size(), 5000u);
}

// A routine in the select list counts its calls: rows must be produced one
// Next() at a time, never all at open.
TEST_F(Engine, CursorsFetchOneRowPerNext) {
  static int calls = 0;
  calls = 0;
  RoutineRegistry::Global().DefineFunction("KORVA", "TESTE", "CONTA", FieldType::Float, 1, 1, [](CallContext& c) {
    ++calls;
    return c.Arg(0);
  });
  for (int i = 4; i <= 50; ++i) conn->Execute("INSERT INTO KORVA.PESSOA (ID) VALUES (:i)", {{"i", i}});
  auto st = conn->Prepare("SELECT KORVA.TESTE.CONTA(ID) X FROM KORVA.PESSOA ORDER BY ID");
  auto cur = st->Open();
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(cur->Next());
  EXPECT_LE(calls, 1);
  ASSERT_TRUE(cur->Next());
  EXPECT_LE(calls, 2);
  EXPECT_EQ(cur->Position(), 2);
  EXPECT_EQ(cur->CountRows(), 50);
  EXPECT_EQ(cur->Position(), 2);  // counting does not move the cursor
  EXPECT_EQ(cur->Value(0).ToFloat(), 2);

  cur->Rewind();
  ASSERT_TRUE(cur->Next());
  EXPECT_EQ(cur->Value(0).ToFloat(), 1);
  int n = 1;
  while (cur->Next()) ++n;
  EXPECT_EQ(n, 50);
  EXPECT_TRUE(cur->Eof());
  EXPECT_FALSE(cur->Next());
  RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA");
}

// The first row of an ordered query comes without running its select
// list's subqueries, or its other items, for every row first: the
// subqueries wait for the sort, and a range of dates that spans the table
// walks the index of the order instead of sorting. The rows are the same.
TEST_F(Engine, TheFirstRowOfAnOrderedQueryComesAtOnce) {
  static int calls = 0;
  RoutineRegistry::Global().DefineFunction("KORVA", "TESTE", "CONTA", FieldType::Float, 1, 1, [](CallContext& c) {
    ++calls;
    return c.Arg(0);
  });
  conn->Execute(
      "CREATE TABLE KORVA.MOV (ID NUMBER NOT NULL, DIA DATE NOT NULL, VALOR NUMBER(12,2), "
      "CONSTRAINT PK_MOV PRIMARY KEY (ID))");
  conn->Execute("CREATE INDEX KORVA.IX_MOV_DIA ON KORVA.MOV (DIA)");
  conn->StartTransaction();
  const TDateTime first = EncodeDate(2020, 1, 1);
  for (int i = 1; i <= 3000; ++i)
    conn->Execute("INSERT INTO KORVA.MOV VALUES (:i, :d, :v)",
                  {{"i", i}, {"d", Variant::FromDateTime(first + (i * 7919) % 3000)}, {"v", (i % 7) * 1000000.25 - 3}});
  conn->Commit();
  conn->GatherStatistics();
  struct Shape {
    const char* what;
    const char* sql;
    bool everyPeriod;  // at once for a short period too, not only the whole one
  };
  const Shape shapes[] = {
      {"a subquery of the select list",
       "SELECT M.ID, (SELECT KORVA.TESTE.CONTA(MAX(X.VALOR)) FROM KORVA.MOV X WHERE X.ID = M.ID) V"
       " FROM KORVA.MOV M WHERE M.DIA BETWEEN :DE AND :ATE ORDER BY M.ID DESC",
       true},
      {"a routine of the select list",
       "SELECT M.ID, KORVA.TESTE.CONTA(M.VALOR) V FROM KORVA.MOV M WHERE M.DIA BETWEEN :DE AND :ATE ORDER BY M.ID DESC",
       false},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    auto st = conn->Prepare(shape.sql);
    for (const TDateTime to : {first + 5000, first + 10, first + 4000}) {
      st->Bind({{"de", Variant::FromDateTime(first)}, {"ate", Variant::FromDateTime(to)}});
      calls = 0;
      auto cur = st->Open();
      ASSERT_TRUE(cur->Next());
      if (shape.everyPeriod || to > first + 3000) {
        EXPECT_LE(calls, 2) << "the first row";
      }
      int rows = 1;
      double sum = cur->Value(1).ToFloat(), last = cur->Value(0).ToFloat();
      bool ordered = true;
      while (cur->Next()) {
        ++rows;
        sum += cur->Value(1).ToFloat();
        ordered = ordered && cur->Value(0).ToFloat() < last;
        last = cur->Value(0).ToFloat();
      }
      EXPECT_TRUE(ordered);
      // The same rows as the statement without an ORDER BY gives.
      const std::vector<std::vector<Variant>> plain =
          Rows("SELECT COUNT(*), SUM(VALOR) FROM KORVA.MOV WHERE DIA BETWEEN :DE AND :ATE",
               {{"de", Variant::FromDateTime(first)}, {"ate", Variant::FromDateTime(to)}});
      EXPECT_EQ(rows, plain[0][0].ToFloat());
      EXPECT_DOUBLE_EQ(sum, plain[0][1].ToFloat());
    }
  }
  RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA");
}

TEST_F(Engine, ReopeningAStatementEndsItsPreviousCursor) {
  auto st = conn->Prepare("SELECT ID FROM KORVA.PESSOA ORDER BY ID");
  auto first = st->Open();
  ASSERT_TRUE(first->Next());
  auto second = st->Open();
  EXPECT_NE(ErrorOf([&] { first->Next(); }), "");
  ASSERT_TRUE(second->Next());
  EXPECT_EQ(second->Value(0).ToFloat(), 1);
}

TEST_F(Engine, ErrorsCarryOracleTexts) {
  struct Case {
    const char* sql;
    const char* code;
  } cases[] = {
      {"SELECT * FROM KORVA.NAO_EXISTE", "ORA-00942"},
      {"INSERT INTO KORVA.PESSOA (ID) VALUES (1)", "ORA-00001"},
      {"INSERT INTO KORVA.PESSOA (NOME) VALUES ('sem id')", "ORA-01400"},
      {"SELECT 1/0 FROM DUAL", "ORA-01476"},
      {"CREATE TABLE KORVA.PESSOA (X NUMBER)", "ORA-00955"},
      {"SELECT NAO_HA FROM KORVA.PESSOA", "ORA-00904"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] {
      auto st = conn->Prepare(c.sql);
      if (st->Kind() == oracle::StatementKind::Select) {
        auto cur = st->Open();
        while (cur->Next()) {
        }
      } else {
        st->Execute();
      }
    });
    EXPECT_EQ(msg.substr(0, 9), c.code) << c.sql << " -> " << msg;
  }
}

TEST_F(Engine, FailedStatementsLeaveNothingBehind) {
  conn->StartTransaction();
  conn->Execute("INSERT INTO KORVA.PESSOA (ID) VALUES (7)");
  // The second row collides: the statement fails as a whole, the
  // transaction's earlier work stays.
  EXPECT_NE(ErrorOf([&] { conn->Execute("INSERT INTO KORVA.PESSOA (ID) SELECT ID + 6 FROM KORVA.PESSOA"); }), "");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM KORVA.PESSOA").at(0).at(0).ToFloat(), 4);
  conn->Commit();
}

TEST_F(Engine, AutocommitByDefaultAndExplicitTransactions) {
  auto other = Connection::Open(path);
  auto count = [&](Connection& c) { return c.QueryValue("SELECT COUNT(*) FROM KORVA.PESSOA").ToFloat(); };

  conn->Execute("DELETE FROM KORVA.PESSOA WHERE ID = 3");
  EXPECT_EQ(count(*other), 2);  // committed at once

  conn->StartTransaction();
  EXPECT_TRUE(conn->InTransaction());
  EXPECT_NE(ErrorOf([&] { conn->StartTransaction(); }), "");
  conn->Execute("DELETE KORVA.PESSOA WHERE ID = 2");
  EXPECT_EQ(count(*conn), 1);
  EXPECT_EQ(count(*other), 2);
  conn->Rollback();
  EXPECT_FALSE(conn->InTransaction());
  EXPECT_EQ(count(*conn), 2);

  conn->StartTransaction();
  conn->Execute("DELETE KORVA.PESSOA WHERE ID = 2");
  conn->Execute("COMMIT");
  EXPECT_EQ(count(*other), 1);
}

TEST_F(Engine, ExecuteReportsChangedRows) {
  EXPECT_EQ(conn->Execute("UPDATE KORVA.PESSOA SET NOME = 'x' WHERE ID > 1"), 2);
  EXPECT_EQ(conn->Execute("DELETE FROM KORVA.PESSOA WHERE ID = 99"), 0);
}

TEST_F(Engine, CatalogLivesInTheFile) {
  conn->Execute("CREATE VIEW KORVA_VEN.V_NOMES AS SELECT ID, NOME FROM KORVA.PESSOA");
  conn.reset();
  conn = Connection::Open(path);
  const oracle::CatalogTable* t = conn->Catalog().FindTable("KORVA", "PESSOA");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->columns.size(), 5u);
  EXPECT_EQ(t->columns[1].name, "NOME");
  EXPECT_EQ(t->columns[1].type, FieldType::Text);
  EXPECT_EQ(t->columns[1].size, 20);
  EXPECT_FALSE(t->columns[0].nullable);
  const oracle::CatalogTable* v = conn->Catalog().FindTable("KORVA_VEN", "V_NOMES");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isView);
  EXPECT_EQ(conn->Schemas(), (std::vector<std::string>{"KORVA", "KORVA_VEN"}));
  EXPECT_EQ(Rows("SELECT NOME FROM KORVA_VEN.V_NOMES WHERE ID = 2").at(0).at(0).ToString(), "Bruno");

  // A table another connection creates is seen at the next statement.
  auto other = Connection::Open(path);
  other->Execute("CREATE TABLE KORVA_FIN.CONTA (N NUMBER)");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM KORVA_FIN.CONTA").at(0).at(0).ToFloat(), 0);

  conn->Execute("DROP TABLE KORVA_FIN.CONTA");
  EXPECT_EQ(conn->Catalog().FindTable("KORVA_FIN", "CONTA"), nullptr);
  EXPECT_EQ(ErrorOf([&] { Rows("SELECT * FROM KORVA_FIN.CONTA"); }).substr(0, 9), "ORA-00942");
}

TEST_F(Engine, SessionSettingsHoldForTheSession) {
  conn->Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
  EXPECT_EQ(conn->Session().nlsDateFormat, "DD/MM/YYYY");
  EXPECT_EQ(conn->QueryValue("SELECT 'em ' || NASC FROM KORVA.PESSOA WHERE ID = 1").ToString(), "em 17/05/1990");
  auto other = Connection::Open(path);
  EXPECT_EQ(other->Session().nlsDateFormat, "DD-MON-RR");
  EXPECT_EQ(conn->QueryValue("SELECT USER FROM DUAL").ToString(), "KORVA");
}

// The module reads while the host (same session) or another connection
// writes: an open cursor does not block changes and keeps streaming.
TEST_F(Engine, WritesWhileACursorIsOpen) {
  auto st = conn->Prepare("SELECT ID FROM KORVA.PESSOA ORDER BY ID");
  auto cur = st->Open();
  ASSERT_TRUE(cur->Next());
  conn->Execute("UPDATE KORVA.PESSOA SET NOME = 'Zé' WHERE ID = 3");
  conn->Execute("INSERT INTO KORVA.PESSOA (ID) VALUES (100)");
  auto other = Connection::Open(path);
  other->Execute("INSERT INTO KORVA.PESSOA (ID) VALUES (101)");
  std::vector<double> ids{cur->Value(0).ToFloat()};
  while (cur->Next()) ids.push_back(cur->Value(0).ToFloat());
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(other->QueryValue("SELECT NOME FROM KORVA.PESSOA WHERE ID = 3").ToString(), "Zé");
  EXPECT_EQ(other->QueryValue("SELECT COUNT(*) FROM KORVA.PESSOA").ToFloat(), 5);
}

// Values the server would refuse are refused, not stored.
TEST_F(Engine, ColumnLimitsAreEnforced) {
  conn->Execute("CREATE TABLE KORVA.LIMITE (SIGLA VARCHAR2(2), CODIGO CHAR(3), QTD NUMBER(5,2), ID NUMBER(3), LIVRE NUMBER)");
  struct Case {
    const char* sql;
    const char* code;  // "" when accepted
  } cases[] = {
      {"INSERT INTO KORVA.LIMITE (SIGLA) VALUES ('SP')", ""},
      {"INSERT INTO KORVA.LIMITE (SIGLA) VALUES ('SPX')", "ORA-12899"},
      {"INSERT INTO KORVA.LIMITE (SIGLA) VALUES ('ÇÃ')", ""},  // characters, not bytes
      {"INSERT INTO KORVA.LIMITE (CODIGO) VALUES ('ABCD')", "ORA-12899"},
      {"INSERT INTO KORVA.LIMITE (QTD) VALUES (999.99)", ""},
      {"INSERT INTO KORVA.LIMITE (QTD) VALUES (999.995)", "ORA-01438"},
      {"INSERT INTO KORVA.LIMITE (QTD) VALUES (-1000)", "ORA-01438"},
      {"INSERT INTO KORVA.LIMITE (ID) VALUES (999)", ""},
      {"INSERT INTO KORVA.LIMITE (ID) VALUES (1000)", "ORA-01438"},
      {"INSERT INTO KORVA.LIMITE (LIVRE) VALUES (123456789012)", ""},
      {"UPDATE KORVA.LIMITE SET SIGLA = 'RJ!' WHERE SIGLA = 'SP'", "ORA-12899"},
  };
  for (const auto& c : cases) {
    std::string msg = ErrorOf([&] { conn->Execute(c.sql); });
    EXPECT_EQ(msg.substr(0, 9), c.code) << c.sql << " -> " << msg;
  }
  EXPECT_EQ(ErrorOf([&] { conn->Execute("INSERT INTO KORVA.LIMITE (SIGLA) VALUES ('ABC')"); }),
            "ORA-12899: value too large for column \"KORVA\".\"LIMITE\".\"SIGLA\" (actual: 3, maximum: 2)");
  EXPECT_EQ(conn->QueryValue("SELECT COUNT(*) FROM KORVA.LIMITE").ToFloat(), 5);
}
