// korva-sql: its CSV value rules, and whole runs of the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CsvOutput.h"
#include "rtl/DateTime.h"

using namespace korva;
using namespace korva::sqltool;

TEST(KorvaSqlCsv, NumbersPrintPlain) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{120, "120"},           {1.5, "1.5"},        {-0.25, "-0.25"},
               {0.1 + 0.2, "0.3"},     {1e-7, "0.0000001"}, {123456789012345678.0, "123456789012346000"},
               {-0.0, "0"},            {1e15, "1000000000000000"}, {2.0 / 3.0, "0.666666666666667"},
               {1234567.891, "1234567.891"}};
  for (const auto& c : cases) EXPECT_EQ(PlainNumber(c.v), c.text) << c.v;
}

TEST(KorvaSqlCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"plain", "plain"},          {"", ""},
               {"a,b", "\"a,b\""},          {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
               {"linha\nduas", "\"linha\nduas\""}, {"cr\r", "\"cr\r\""},
               {" espaços ", " espaços "}};
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
  EXPECT_EQ(CsvLine({"a", "", "b,c"}), "a,,\"b,c\"\n");
}

TEST(KorvaSqlCsv, DatesPrintToTheSecond) {
  EXPECT_EQ(IsoDateTime(EncodeDate(2024, 2, 29)), "2024-02-29 00:00:00");
  EXPECT_EQ(IsoDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 0)), "2024-02-29 23:59:59");
  // 999 ms rounds up into the next day.
  EXPECT_EQ(IsoDateTime(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999)), "2025-01-01 00:00:00");
  EXPECT_EQ(ValueText(Variant::Null(), dbe::FieldType::Text), "");
  EXPECT_EQ(ValueText(Variant(45351.0), dbe::FieldType::DateTime), "2024-02-29 00:00:00");
  EXPECT_EQ(ValueText(Variant(Variant::Bytes{0x42, 0x4d, 0x0a}), dbe::FieldType::Blob), "424D0A");
}

TEST(KorvaSqlCsv, ArgumentValuesAreStrict) {
  double d;
  struct Case {
    const char* text;
    bool ok;
  } dates[] = {{"2024-03-01", true},     {"2024-03-01 08:30:00", true}, {"2024-02-30", false},
               {"2024-3-1", false},      {"2024-03-01T08:30:00", false}, {"2024-03-01 24:00:00", false},
               {"", false},              {"2024-03- 1", false}};
  for (const auto& c : dates) EXPECT_EQ(ParseIsoDateTime(c.text, d), c.ok) << c.text;
  ASSERT_TRUE(ParseIsoDateTime("2024-03-01 08:30:00", d));
  EXPECT_DOUBLE_EQ(d, EncodeDate(2024, 3, 1) + EncodeTime(8, 30, 0, 0));
  Case numbers[] = {{"12", true}, {"-1.5", true}, {"1e3", true}, {"1,5", false}, {"", false}, {"nan", false},
                    {"12abc", false}, {" 1", false}};
  for (const auto& c : numbers) EXPECT_EQ(ParseNumber(c.text, d), c.ok) << c.text;
}

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunKorvaSql(const std::vector<std::string>& args) {
  std::string outPath = ::testing::TempDir() + "korva_sql_out_" + std::to_string(getpid());
  std::string errPath = outPath + ".err";
  pid_t pid = fork();
  if (pid == 0) {
    // A child that cannot write its outputs says so by its exit status.
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv;
    std::string exe = KORVA_SQL_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Outcome r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(outPath), e(errPath);
  r.out.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
  r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return r;
}

class KorvaSql : public ::testing::Test {
protected:
  void SetUp() override {
    db = ::testing::TempDir() + "korva_sql_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
         "_" + std::to_string(getpid()) + ".db";
    Clean();
  }
  void TearDown() override { Clean(); }
  void Clean() {
    for (const char* s : {"", "-wal", "-shm"}) std::remove((db + s).c_str());
  }
  std::string db;
};

}  // namespace

TEST_F(KorvaSql, CreatesTheFileAndPrintsQueriesAsCsv) {
  Outcome r = RunKorvaSql({"--db", db,
                    "-c", "CREATE TABLE KORVA.T (ID NUMBER, NOME VARCHAR2(30), QUANDO DATE, VALOR NUMBER)",
                    "-c", "INSERT INTO KORVA.T VALUES (1, 'Ana, \"a\"', TO_DATE('01/03/2024 08:30', 'DD/MM/YYYY HH24:MI'), 120)",
                    "-c", "INSERT INTO KORVA.T (ID, VALOR) VALUES (2, 7/2);",
                    "-c", "SELECT ID, NOME, QUANDO, VALOR, VALOR V FROM KORVA.T ORDER BY ID;"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "ID,NOME,QUANDO,VALOR,V\n"
            "1,\"Ana, \"\"a\"\"\",2024-03-01 08:30:00,120,120\n"
            "2,,,3.5,3.5\n");
}

TEST_F(KorvaSql, OneSessionForEveryStatementAndSeveralResultSets) {
  Outcome r = RunKorvaSql({"--db", db,
                    "-c", "CREATE TABLE KORVA.D (X DATE)",
                    "-c", "INSERT INTO KORVA.D VALUES (TO_DATE('2024-12-25', 'YYYY-MM-DD'))",
                    "-c", "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/RR'",
                    "-c", "SELECT 'dia ' || X \"Texto\" FROM KORVA.D",
                    "-c", "SELECT COUNT(*) FROM KORVA.D WHERE 1 = 0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Texto\ndia 25/12/24\n\nCOUNT(*)\n0\n");
}

TEST_F(KorvaSql, BindsTextNumberAndDateParameters) {
  Outcome r = RunKorvaSql({"--db=" + db, "--param", "nome=José", "--num=valor=2.50", "--date", "dia=2024-03-01 10:00:00",
                    "--param", "vazio=",
                    "-c", "SELECT :nome N, :valor * 2 V, :dia D, NVL(:vazio, 'nulo') E FROM DUAL"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "N,V,D,E\nJosé,5,2024-03-01 10:00:00,nulo\n");
}

TEST_F(KorvaSql, FailuresGoToStandardErrorWithTheirCode) {
  Outcome r = RunKorvaSql({"--db", db, "-c", "SELECT 1 UM FROM DUAL", "-c", "SELECT * FROM KORVA.NADA", "-c",
                    "CREATE TABLE KORVA.NUNCA (X NUMBER)"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "UM\n1\n");
  EXPECT_EQ(r.err.substr(0, 9), "ORA-00942") << r.err;
  // The statement after the failure never ran.
  Outcome again = RunKorvaSql({"--db", db, "-c", "SELECT * FROM KORVA.NUNCA"});
  EXPECT_EQ(again.status, 1);

  struct Case {
    std::vector<std::string> args;
  } usage[] = {{{"-c", "SELECT 1 FROM DUAL"}},
               {{"--db", db}},
               {{"--db", db, "--num", "x=abc", "-c", "SELECT 1 FROM DUAL"}},
               {{"--db", db, "--date", "x=01/02/2024", "-c", "SELECT 1 FROM DUAL"}},
               {{"--db", db, "--param", "semigual", "-c", "SELECT 1 FROM DUAL"}},
               {{"--db", db, "--bogus"}}};
  for (const auto& c : usage) {
    Outcome u = RunKorvaSql(c.args);
    EXPECT_EQ(u.status, 2) << u.err;
    EXPECT_EQ(u.out, "");
    EXPECT_NE(u.err, "");
  }
}
