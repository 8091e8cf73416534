// Oracle meaning of SQL run through the dialect layer: tables of
// statements, fixture data and the rows Oracle returns for them, on raw
// SQLite and, through the engine, on a PostgreSQL server.
#include <gtest/gtest.h>

#include "oracle_harness.h"
#include "server_bench.h"
#include "rtl/DateTime.h"

using namespace korva;
using namespace korva::dbe;
using namespace korva::dbe::oracle::testing;

namespace {

// One row of a test table. Rows are compared in order as well as in content, and every value is
// given as the text the bench shows for it, with a NULL written as "<null>" and a number such as
// 0.5 as ".5" once Oracle has made it text.
struct Case {
  const char* what;
  const char* sql;
  // An empty list is the expectation for statements that give no rows, such as DDL, DML and PL/SQL
  // blocks.
  Rows rows;
  // Keyed by the placeholder's name in upper case without the colon: :data_inicial is bound as
  // "DATA_INICIAL" and :1 as "1". Left out when the statement has no placeholders.
  Binds binds = {};
};

// A statement that has to fail. It has no binds, so a value that provokes the error is written
// into the SQL itself.
struct ErrorCase {
  const char* what;
  const char* sql;
  // A bare code such as "ORA-01790" accepts whatever text follows it, while a longer string also
  // pins the wording and the position.
  const char* error;   // expected start of the message
};

// The backend is the parameter: "sqlite" or "postgres".
class Conformance : public ::testing::TestWithParam<const char*> {
protected:
  // The parameter is a const char*, so it goes through std::string to compare the characters; ==
  // on two pointers would compare addresses.
  bool Server() const { return std::string(GetParam()) == "postgres"; }

  // Sends the statement to the server when SetUp has opened one and to the SQLite bench otherwise.
  // A failing statement throws korva::Exception, which Check turns into a test failure; a bare
  // call from a test body or SetUp lets it end the test.
  Rows Run(const std::string& sql, const Binds& binds = {}) {
    return server ? server->Run(sql, binds) : b.Run(sql, binds);
  }

  // The text the backend ran last, for failure messages.
  std::string Text() const { return server ? std::string() : "sqlite: " + b.last.sqlite; }

  // Builds the same fixture on either backend. The rows are chosen for their gaps: client 4 has ''
  // as its name, client 3 has no sector, client 2 points to sector 20 which does not exist, sector
  // 30 has no client, and order 103 names a client 9 that is not there and has no date. Many
  // expected results count on exactly these rows, so a new or changed one has to be checked
  // against every table below.
  void SetUp() override {
    if (Server()) {
      // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so without a
      // server address the "postgres" variants are reported as skipped rather than failed.
      if (ServerUrl().empty()) GTEST_SKIP() << kNoServer;
      // Server tables outlive a test, unlike those of the bench, which is a new member object for
      // each test. The view is dropped before the table it reads. ErrorOf hands back the message
      // instead of throwing, and it is ignored here because on a fresh database there is nothing
      // to drop.
      server = std::make_unique<ServerBench>(ServerUrl());
      // Each test starts from the same tables.
      for (const char* drop : {"drop view korva_ven.v_rom", "drop table korva_ven.romaneio", "drop table korva.cli",
                               "drop table korva.setor", "drop table korva.ped"})
        server->ErrorOf(drop);
    }
    // Getter and setter share one entry in the session's packageVars, so the key must be spelled
    // the same in both. This stands in for an Oracle package variable, which lives as long as the
    // session.
    b.AddRoutine("KORVA", "PKG_KORVA", "GET_EMPRESA", true, FieldType::Float, 0, 0,
                 [](SessionState& s, const std::vector<Variant>&) {
                   // Looks the key up with find, since indexing the map would create an entry on a
                   // mere read. Before the first SET_EMPRESA the function gives NULL.
                   auto it = s.packageVars.find("KORVA.PKG_KORVA.EMPRESA");
                   return it == s.packageVars.end() ? Variant::Null() : it->second;
                 });
    b.AddRoutine("KORVA", "PKG_KORVA", "SET_EMPRESA", false, FieldType::Unknown, 1, 1,
                 [](SessionState& s, const std::vector<Variant>& a) {
                   // Stores the argument as it came, replacing an earlier value: after a call with
                   // 5 and then one with 7, the getter returns 7.
                   s.packageVars["KORVA.PKG_KORVA.EMPRESA"] = a.at(0);
                   return Variant::Null();
                 });
    // A standalone function outside any package, called both as korva.dobro and, through the
    // default schema, as plain dobro. It returns a number whatever it is given: 7.5 gives 15.
    b.AddRoutine("KORVA", "", "DOBRO", true, FieldType::Float, 1, 1,
                 [](SessionState&, const std::vector<Variant>& a) { return Variant(a.at(0).ToFloat() * 2); });
    // The fixture goes through Run like the statements under test, so it is Oracle SQL that has to
    // pass the dialect layer too. An error here throws out of SetUp, and GoogleTest then fails the
    // test without running its body. The inserts name no columns, so their values follow the order
    // in the create statements.
    for (const char* sql : {
             "create table korva.cli (id number(6) not null, nome varchar2(30), cidade varchar2(20), setor number)",
             "create table korva.setor (id number not null, descr varchar2(20))",
             "create table korva.ped (id number not null, cli number, valor number(12,2), data date, obs clob, foto blob)",
             "insert into korva.cli values (1, 'Ana', 'Recife', 10)",
             "insert into korva.cli values (2, 'bruno', null, 20)",
             "insert into korva.cli values (3, 'Ção', 'Natal', null)",
             "insert into korva.cli values (4, '', 'Recife', 10)",
             "insert into korva.setor values (10, 'Norte')",
             "insert into korva.setor values (30, 'Sul')",
             "insert into korva.ped values (100, 1, 120, to_date('05/03/2026 14:30', 'DD/MM/YYYY HH24:MI'), 'obs', null)",
             "insert into korva.ped values (101, 1, 7.5, to_date('06/03/2026', 'DD/MM/YYYY'), null, null)",
             "insert into korva.ped values (102, 2, null, to_date('10/03/2026', 'DD/MM/YYYY'), null, null)",
             "insert into korva.ped values (103, 9, 3, null, null, null)",
         })
      Run(sql);
  }


  // Runs the cases in order on one session, which lets a later case read what an earlier one
  // stored. Failures are non-fatal, so one run reports every bad row; in a table whose statements
  // build on each other, look at the first failure, as the rest may only follow from it.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Adds the case's name and SQL to any failure raised in this iteration; without it the
      // report would only point at the shared EXPECT line.
      SCOPED_TRACE(std::string(c.what) + ": " + c.sql);
      Rows rows;
      try {
        rows = Run(c.sql, c.binds);
      } catch (const korva::Exception& e) {
        // A case that throws is reported once and skipped, because comparing the still empty rows
        // would add a second, misleading failure or even pass where no rows are expected.
        ADD_FAILURE() << e.Message << "\n  " << Text();
        continue;
      }
      EXPECT_EQ(rows, c.rows) << Text();
    }
  }

  // The counterpart of Check for statements that must fail.
  void CheckErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ": " + c.sql);
      const std::string e = server ? server->ErrorOf(c.sql) : b.ErrorOf(c.sql);
      // Compares only as many characters as the case gives. If the message is shorter, substr
      // returns all of it and the comparison fails, so a statement that went through without an
      // error does not pass.
      EXPECT_EQ(e.substr(0, std::string(c.error).size()), c.error) << e;
    }
  }

  // Present for both backends: SetUp registers the routines on it even when the statements go to
  // the server.
  Bench b;
  // Set only by SetUp for the "postgres" parameter. Run, Text and CheckErrors choose the backend
  // by testing this pointer, so it has to be filled before the first statement runs.
  std::unique_ptr<ServerBench> server;
};

// Cases that look into the SQLite bench (its catalog, routines, translation):
// the embedded backend only.
class BenchConformance : public Conformance {};

// Midnight of the given day, as a date bind value. The missing time matters in range tests: as an
// upper bound it leaves out everything later on that day.
Variant Day(int y, int m, int d) { return Variant::FromDateTime(EncodeDate(y, m, d)); }

}  // namespace

TEST_P(Conformance, NullsAndEmptyText) {
  // Oracle has no empty text apart from NULL. So nome = '' compares with NULL and matches nothing,
  // not even client 4, while nome is null finds that client. Concatenation is the exception to
  // NULL spreading: 'x' || NULL || 'y' is 'xy', where the standard || of SQLite and PostgreSQL
  // would give NULL. The NVL around several calls proves that their result really is NULL and not
  // text of length zero.
  Check({
      {"'' is NULL", "select count(*) from korva.cli where nome = ''", {{"0"}}},
      {"'' IS NULL holds", "select count(*) from korva.cli where nome is null", {{"1"}}},
      {"NVL of ''", "select nvl('', 'vazio') from dual", {{"vazio"}}},
      {"NULL || x is x", "select null || 'a' || null from dual", {{"a"}}},
      {"concatenating a null column", "select 'x' || nome || 'y' from korva.cli where id = 4", {{"xy"}}},
      {"all-null concatenation stays NULL", "select nvl(null || '', 'n') from dual", {{"n"}}},
      {"TRIM of blanks is NULL", "select nvl(trim('   '), 'nulo'), trim('  a b  ') from dual", {{"nulo", "a b"}}},
      {"SUBSTR past the end is NULL", "select nvl(substr('abc', 5), 'nulo') from dual", {{"nulo"}}},
      {"REPLACE to nothing is NULL", "select nvl(replace('aa', 'a'), 'nulo') from dual", {{"nulo"}}},
  });
}

TEST_P(Conformance, DecodeNvlCase) {
  Check({
      {"DECODE matches NULL with NULL", "select decode(null, null, 'igual', 'diferente') from dual", {{"igual"}}},
      {"DECODE of a null column",
       "select id, decode(cidade, null, '?', 'Recife', 'R', 'outra') from korva.cli order by id",
       {{"1", "R"}, {"2", "?"}, {"3", "outra"}, {"4", "R"}}},
      {"DECODE without default gives NULL", "select nvl(decode(1, 2, 'x'), 'nulo') from dual", {{"nulo"}}},
      {"DECODE returns the type of its first result: a number as text",
       "select decode(:r, 0, '< Todos >', :r) from dual", {{"120"}}, {{"R", Variant(120.0)}}},
      {"... and the text branch", "select decode(:r, 0, '< Todos >', :r) from dual", {{"< Todos >"}},
       {{"R", Variant(0.0)}}},
      {"DECODE with a number first result converts the rest",
       "select decode('a', 'a', 1, '2') + 1 from dual", {{"2"}}},
      {"DECODE filter: 0 means all",
       "select count(*) from korva.cli where id = decode(:e, 0, id, :e)", {{"4"}}, {{"E", Variant(0.0)}}},
      {"DECODE filter with a value",
       "select nome from korva.cli where id = decode(:e, 0, id, :e)", {{"bruno"}}, {{"E", Variant(2.0)}}},
      {"DECODE of an empty text bind: '' is NULL",
       "select count(*) from korva.cli where nvl(cidade, 'X') = decode(:p, '', nvl(cidade, 'X'), :p)",
       {{"4"}}, {{"P", Variant(std::string())}}},
      {"NVL", "select id, nvl(valor, 0) from korva.ped order by id",
       {{"100", "120"}, {"101", "7.5"}, {"102", "0"}, {"103", "3"}}},
      {"NVL2 and COALESCE", "select nvl2(cidade, 'tem', 'sem'), coalesce(cidade, nome, 'x') from korva.cli where id = 2",
       {{"sem", "bruno"}}},
      {"searched CASE", "select case when valor > 100 then 'alto' when valor > 5 then 'medio' else 'baixo' end from korva.ped order by id",
       {{"alto"}, {"medio"}, {"baixo"}, {"baixo"}}},
      {"simple CASE", "select case setor when 10 then 'dez' else 'outro' end from korva.cli order by id",
       {{"dez"}, {"outro"}, {"outro"}, {"dez"}}},
  });
}

TEST_P(Conformance, DatesAsText) {
  // Has to run before the ALTER SESSION below, because it checks the format a new session starts
  // with.
  Check({
      {"default NLS_DATE_FORMAT", "select data || '' from korva.ped where id = 100", {{"05-MAR-26"}}},
      {"date bind concatenated", "select :a || ' a ' || :b from dual", {{"05-MAR-26 a 31-MAR-26"}},
       {{"A", Day(2026, 3, 5)}, {"B", Day(2026, 3, 31)}}},
  });
  // Changes the state of the session, so it holds for the rest of this test. Implicit conversions
  // between date and text, and TO_DATE without a format, follow it from here on.
  Run("ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
  // Text compared by = becomes a date at midnight, which equals order 101 but would miss order 100
  // at 14:30; LIKE goes the other way and makes the date text. In a format, fm drops the leading
  // zero and the padding of month names, so 05 and March print as "5 de March". The RR and YY row
  // depends on the clock: with a current year from 2000 to 2049, 55 is 1955 by RR and 2055 by YY,
  // and 49 is 2049.
  Check({
      {"session format", "select data || '' from korva.ped where id = 101", {{"06/03/2026"}}},
      {"date bind concatenated", "select (:data_inicial || ' à ' || :data_final) p from dual",
       {{"05/03/2026 à 31/03/2026"}}, {{"DATA_INICIAL", Day(2026, 3, 5)}, {"DATA_FINAL", Day(2026, 3, 31)}}},
      {"date compared with text", "select id from korva.ped where data = '06/03/2026'", {{"101"}}},
      {"date LIKE text", "select id from korva.ped where data like '%/03/2026' order by id",
       {{"100"}, {"101"}, {"102"}}},
      {"TO_CHAR with a format", "select to_char(data, 'DD/MM/YYYY HH24:MI:SS'), to_char(data, 'fmDD \"de\" Month') from korva.ped where id = 100",
       {{"05/03/2026 14:30:00", "5 de March"}}},
      {"TO_CHAR names follow the case of the format", "select to_char(data, 'Dy MON mon') from korva.ped where id = 100",
       {{"Thu MAR mar"}}},
      {"TO_DATE", "select to_char(to_date('2026-12-15 08:05', 'YYYY-MM-DD HH24:MI'), 'DD/MM/YY HH:MI AM') from dual",
       {{"15/12/26 08:05 AM"}}},
      {"TO_DATE with the session format", "select to_char(to_date('31/01/2026') + 1, 'DD/MM') from dual", {{"01/02"}}},
      {"TRUNC of a date drops the time", "select trunc(data) || '', to_char(trunc(data, 'MM'), 'DD/MM') from korva.ped where id = 100",
       {{"05/03/2026", "01/03"}}},
      {"date arithmetic", "select to_date('10/03/2026') - to_date('05/03/2026'), to_char(data + 1, 'DD') from korva.ped where id = 101",
       {{"5", "07"}}},
      {"BETWEEN date binds includes the time of day",
       "select id from korva.ped where data between :a and :b order by id", {{"100"}, {"101"}, {"102"}},
       {{"A", Day(2026, 3, 5)}, {"B", Day(2026, 3, 31)}}},
      // Two-digit years: RR takes the century nearest this year, YY this century.
      {"RR and YY years", "select to_char(to_date('01/01/55', 'DD/MM/RR'), 'YYYY'), to_char(to_date('01/01/49', 'DD/MM/RR'), 'YYYY'),"
                          " to_char(to_date('01/01/55', 'DD/MM/YY'), 'YYYY'), to_char(to_date('01/01/1955', 'DD/MM/RR'), 'YYYY') from dual",
       {{"1955", "2049", "2055", "1955"}}},
  });
  // Changes only the names of months and days; the date format set above stays in force.
  Run("ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'");
  // MAR is the same in both languages, so the proof lies in the other names: 6 March 2026 is a
  // Friday, shown as "Sexta-feira" and "Sex", and DEZ has to be read back as month 12.
  Check({
      {"Portuguese names", "select to_char(data, 'DD MON YYYY'), to_char(data, 'fmDay, DD \"de\" Month'), to_char(data, 'Dy') from korva.ped where id = 101",
       {{"06 MAR 2026", "Sexta-feira, 6 de Março", "Sex"}}},
      {"a Portuguese month read back", "select to_char(to_date('15/DEZ/2026', 'DD/MON/YYYY'), 'DD/MM/YYYY') from dual",
       {{"15/12/2026"}}},
  });
}

TEST_P(Conformance, NumbersAndText) {
  // Several rows fail if a backend's own operators are used unchanged. SQLite and PostgreSQL
  // divide integers as integers, giving 3 for 7/2. A binary double holds 2.675 as slightly less,
  // so rounding it naively gives 2.67 and not 2.68. SQLite's LIKE ignores the case of ASCII
  // letters and would find Ana by 'a%'. In TO_CHAR a place is kept for the sign, hence the blank
  // in " 0.50", and a number too wide for its format becomes "###". Positions count characters:
  // 'ação' has 4, though UTF-8 needs 6 bytes.
  Check({
      {"division is exact", "select 7/2, 6/3, -1/4 from dual", {{"3.5", "2", "-0.25"}}},
      {"numbers become text as Oracle shows them",
       "select 120 || '', 7.5 || '', 0.5 || '', -0.25 || '', (1/3) || '' from dual",
       {{"120", "7.5", ".5", "-.25", ".333333333333333"}}},
      {"a NUMBER column as text", "select valor || ' reais' from korva.ped where id = 100", {{"120 reais"}}},
      {"TO_CHAR fm09", "select to_char(5, 'fm09'), to_char(12, 'fm09'), to_char(123, 'fm09') from dual",
       {{"05", "12", "###"}}},
      {"TO_CHAR number formats",
       "select to_char(1234.5, 'fm999G990D00'), to_char(-3, '990'), to_char(0.5, '0.99'), to_char(7) from dual",
       {{"1,234.50", "  -3", " 0.50", "7"}}},
      {"TRUNC and ROUND of numbers", "select trunc(15.79, 1), trunc(-1.5), round(2.675, 2), round(-2.5), round(1234, -2) from dual",
       {{"15.7", "-1", "2.68", "-3", "1200"}}},
      {"TO_NUMBER and implicit text to number", "select to_number('12.5') * 2, '3' + 4 from dual", {{"25", "7"}}},
      {"a NUMBER column compared with a text bind", "select nome from korva.cli where id = :1", {{"bruno"}},
       {{"1", Variant(std::string("2"))}}},
      {"text compared with a number bind compares numbers", "select id from korva.ped where to_char(id) = :n",
       {{"101"}}, {{"N", Variant(101.0)}}},
      {"SUBSTR, LENGTH, INSTR count characters",
       "select substr('Relatório', 6, 3), substr('abc', -2), length('ação'), instr('banana', 'an', 1, 2), instr('banana', 'an', -1) from dual",
       {{"óri", "bc", "4", "4", "4"}}},
      {"UPPER and LOWER for every letter", "select upper('ação é'), lower('ÇÃO Érica') from dual",
       {{"AÇÃO É", "ção érica"}}},
      {"LIKE is case-sensitive", "select count(*) from korva.cli where nome like 'a%'", {{"0"}}},
      {"LIKE with % and _", "select nome from korva.cli where nome like 'A_a' or nome like '_ã%' order by id",
       {{"Ana"}, {"Ção"}}},
      {"LIKE on a number", "select id from korva.ped where id like '10_' and id like '%1'", {{"101"}}},
      {"LPAD, RPAD, LTRIM, RTRIM", "select lpad('7', 3, '0'), rpad('ab', 4, '.'), ltrim('xxa', 'x'), rtrim('a  ') from dual",
       {{"007", "ab..", "a", "a"}}},
  });
}

// One call of every built-in function the other tables leave out, as Oracle
// answers it; and the argument checks every call goes through.
TEST_P(Conformance, BuiltinFunctions) {
  // Some results worth tracing: AVG divides 130.5 by the 3 orders that have a value, giving 43.5,
  // not by 4. greatest('10', 9) compares as text because its first argument is text, and '9' sorts
  // after '10'. ADD_MONTHS takes 31 January to 28 February and, since that is a month's end, 28
  // February to 31 March. MONTHS_BETWEEN from 1 February to 15 March is 1 + 14/31. In the SYS_GUID
  // case the row only survives its WHERE if two calls in one statement differ. The CONCAT of a
  // date shows the default format, so no case here may alter it.
  Check({
      {"AVG skips NULL", "select avg(valor) from korva.ped", {{"43.5"}}},
      {"NULLIF", "select nullif(1, 1), nullif('a', 'b') from dual", {{"<null>", "a"}}},
      {"INITCAP starts every word", "select initcap('ação DA silva-x') from dual", {{"Ação Da Silva-X"}}},
      {"ABS, CEIL, FLOOR, SIGN", "select abs(-2.5), ceil(1.2), floor(-1.2), sign(-3), sign(0) from dual",
       {{"2.5", "2", "-2", "-1", "0"}}},
      {"MOD keeps the dividend's sign; by zero gives the dividend",
       "select mod(7, 3), mod(-7, 3), mod(7, 0), mod(7.5, 2) from dual", {{"1", "-1", "7", "1.5"}}},
      {"POWER, SQRT", "select power(2, 10), sqrt(16) from dual", {{"1024", "4"}}},
      {"GREATEST and LEAST compare in the first argument's type",
       "select greatest(3, 7, 5), least('b', 'a', 'c'), greatest(1, '5'), greatest('10', 9), least(null, 1) from dual",
       {{"7", "a", "5", "9", "<null>"}}},
      {"ADD_MONTHS keeps the month's end, LAST_DAY finds it",
       "select to_char(add_months(to_date('31/01/2026', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY'), "
       "to_char(add_months(to_date('28/02/2026', 'DD/MM/YYYY'), 1), 'DD/MM/YYYY'), "
       "to_char(last_day(to_date('10/02/2024', 'DD/MM/YYYY')), 'DD/MM/YYYY') from dual",
       {{"28/02/2026", "31/03/2026", "29/02/2024"}}},
      {"MONTHS_BETWEEN: whole between month ends, else by 31-day months",
       "select months_between(to_date('31/03/2026', 'DD/MM/YYYY'), to_date('28/02/2026', 'DD/MM/YYYY')), "
       "months_between(to_date('15/03/2026', 'DD/MM/YYYY'), to_date('01/02/2026', 'DD/MM/YYYY')) from dual",
       {{"1", "1.45161290322581"}}},
      {"CHR and ASCII", "select chr(65), ascii('A') from dual", {{"A", "65"}}},
      {"CONCAT is ||", "select concat('a', 1), concat(null, 'b'), concat(data, '!') from korva.ped where id = 101",
       {{"a1", "b", "06-MAR-26!"}}},
      {"EXTRACT", "select extract(year from data), extract(month from data), extract(day from data) from korva.ped "
                  "where id = 100",
       {{"2026", "3", "5"}}},
      {"TO_CLOB", "select to_clob('x') || 'y' from dual", {{"xy"}}},
      {"SYS_GUID: 32 hexadecimal digits, new each call",
       "select length(sys_guid()), count(*) from dual where sys_guid() <> sys_guid() group by length(sys_guid())",
       {{"32", "1"}}},
  });
  // For wrong types the message names the expected type first. GREATEST takes it from its first
  // argument, so (1, sysdate) expects NUMBER and got DATE. The square root differs from the others
  // in that the type is right and the value is what fails.
  CheckErrors({
      {"too few arguments", "select mod(1) from dual", "ORA-00909: invalid number of arguments"},
      {"too many arguments", "select substr('a', 1, 2, 3) from dual", "ORA-00909: invalid number of arguments"},
      {"COUNT without an argument", "select count() from dual", "ORA-00909: invalid number of arguments"},
      {"* for another group function", "select sum(*) from dual", "ORA-00909: invalid number of arguments"},
      {"DISTINCT in a scalar function", "select upper(distinct 'a') from dual",
       "ORA-30482: DISTINCT option not allowed for this function"},
      {"a date where a number goes", "select abs(sysdate) from dual",
       "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
      {"a number where a date goes", "select add_months(1, 1) from dual",
       "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
      {"GREATEST of a number and a date", "select greatest(1, sysdate) from dual",
       "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
      {"square root of a negative number", "select sqrt(-1) from dual", "ORA-01428: argument '-1' is out of range"},
  });
}

// USER is read from the session, so the name is set on the session of whichever backend runs the
// statements, before the first of them.
TEST_P(Conformance, Pseudocolumns) {
  (server ? server->conn->Session() : b.session).user = "VENDAS";
  // Here user stands both alone and as an argument, and must not be taken for a column. The ROWID
  // case expects client 4, whose name is NULL: clients 1 and 4 share sector 10 and the later
  // insert must have the greater ROWID.
  Check({
      {"USER without parentheses", "select user, trim(user) usuario from dual", {{"VENDAS", "VENDAS"}}},
      {"SYSDATE without parentheses", "select count(*) from dual where sysdate > to_date('01/01/2020', 'DD/MM/YYYY')",
       {{"1"}}},
      {"DUAL has one row and DUMMY", "select dummy, d.dummy from dual d", {{"X", "X"}}},
      {"ROWID finds its row", "select nome from korva.cli where rowid = (select max(rowid) from korva.cli where setor = 10)",
       {{"<null>"}}},
  });
}

TEST_P(Conformance, Aggregates) {
  // NULLs are left out of COUNT(column), COUNT(DISTINCT) and SUM, so three of four orders count
  // and the clients' cities are just Recife and Natal. The date difference is a whole 5 only
  // because TRUNC removes the 14:30 from the earliest date. In the grouped subquery, client 9
  // exists in no table, so its group stays with key 10 and a NULL name, and 10 after 3 shows that
  // the key sorts as a number.
  Check({
      {"SUM COUNT MIN MAX", "select count(*), count(valor), sum(valor), min(valor), max(data) - trunc(min(data)) from korva.ped",
       {{"4", "3", "130.5", "3", "5"}}},
      {"GROUP BY with HAVING",
       "select cli, count(*) n, sum(valor) from korva.ped group by cli having count(*) > 1 order by cli",
       {{"1", "2", "127.5"}}},
      {"COUNT DISTINCT", "select count(distinct cidade) from korva.cli", {{"2"}}},
      {"grouped columns in expressions and subqueries",
       "select nvl(cli, 0) + 1, (select nome from korva.cli c where c.id = p.cli) from korva.ped p "
       "group by nvl(cli, 0), cli order by 1",
       {{"2", "Ana"}, {"3", "bruno"}, {"10", "<null>"}}},
      {"SUM of nothing is NULL", "select nvl(sum(valor), -1) from korva.ped where id > 1000", {{"-1"}}},
  });
}

TEST_P(Conformance, Subqueries) {
  // NOT IN (20) also leaves out client 3, since comparing its NULL sector gives unknown and not
  // true. The names in descending order are Ção, bruno, Ana: text sorts by character code, with Ç
  // above the lower-case letters and those above the capitals, not by the rules of a language. Set
  // operators apply from left to right, so the repeats are merged before MINUS takes Natal away,
  // and the NULL city survives as one row.
  Check({
      {"IN list", "select id from korva.cli where cidade in ('Natal', 'Olinda')", {{"3"}}},
      {"NOT IN list", "select id from korva.cli where setor not in (20) order by id", {{"1"}, {"4"}}},
      {"IN subquery", "select nome from korva.cli where id in (select cli from korva.ped where valor > 100)", {{"Ana"}}},
      {"EXISTS", "select id from korva.cli c where exists (select 1 from korva.ped p where p.cli = c.id) order by 1",
       {{"1"}, {"2"}}},
      {"scalar subquery of one row or none",
       "select (select nome from korva.cli where id = 1), nvl((select nome from korva.cli where id = 99), '-') from dual",
       {{"Ana", "-"}}},
      {"correlated scalar subquery",
       "select c.id, (select sum(p.valor) from korva.ped p where p.cli = c.id) total from korva.cli c order by c.id",
       {{"1", "127.5"}, {"2", "<null>"}, {"3", "<null>"}, {"4", "<null>"}}},
      {"inline view keeps its own ORDER BY", "select * from (select nome from korva.cli where nome is not null order by nome desc)",
       {{"Ção"}, {"bruno"}, {"Ana"}}},
      {"inline view filtered by a quoted column",
       "SELECT * FROM (\nSELECT id \"Código\", nome \"Nome\" FROM korva.cli\n)\n/* Clausula WHERE */\nWHERE Upper(\"Nome\") LIKE 'B%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"",
       {{"2", "bruno"}}},
      {"UNION ALL", "select nome from korva.cli where id = 1 union all select descr from korva.setor order by 1",
       {{"Ana"}, {"Norte"}, {"Sul"}}},
      {"UNION removes repeats, MINUS subtracts",
       "select cidade from korva.cli union select cidade from korva.cli minus select 'Natal' from dual",
       {{"<null>"}, {"Recife"}}},
  });
}

TEST_P(Conformance, OuterJoins) {
  // In the first case s joins to c although p stands between them in the FROM list; order 102
  // keeps its row with a NULL because sector 20 is missing. In the second, both (+) conditions
  // belong to the join: sector 10 matches by id but fails <> 'Norte', so each client is kept with
  // NULL. Tested after the join instead, NULL <> 'Norte' would be unknown and remove all four
  // rows.
  Check({
      {"(+) on a table two items back",
       "select p.id, s.descr from korva.cli c, korva.ped p, korva.setor s"
       " where p.cli = c.id and s.id(+) = c.setor order by p.id",
       {{"100", "Norte"}, {"101", "Norte"}, {"102", "<null>"}}},
      {"(+) reading two earlier tables",
       "select c.id, s.descr from korva.setor x, korva.cli c, korva.setor s"
       " where x.id = 10 and s.id(+) = c.setor and s.descr(+) <> x.descr order by c.id",
       {{"1", "<null>"}, {"2", "<null>"}, {"3", "<null>"}, {"4", "<null>"}}},
  });
}

TEST_P(Conformance, Ordering) {
  // Oracle treats NULL as greater than every value, while SQLite by itself sorts it as the
  // smallest. So both directions are checked, and an explicit NULLS FIRST has to win over the
  // default. The id as last key settles ties such as the two clients from Recife.
  Check({
      {"ascending puts NULLs last", "select cidade from korva.cli order by cidade, id",
       {{"Natal"}, {"Recife"}, {"Recife"}, {"<null>"}}},
      {"descending puts NULLs first", "select setor from korva.cli order by setor desc, id",
       {{"<null>"}, {"20"}, {"10"}, {"10"}}},
      {"explicit NULLS FIRST", "select cidade from korva.cli order by 1 nulls first, id",
       {{"<null>"}, {"Natal"}, {"Recife"}, {"Recife"}}},
      {"ORDER BY an alias and a position", "select nome n, id from korva.cli where id < 3 order by n desc, 2",
       {{"bruno", "2"}, {"Ana", "1"}}},
  });
}

// An ordered select list with subqueries reads them after the sort: the
// same rows in the same order, whatever the shape.
TEST_P(Conformance, SubqueriesOfAnOrderedSelectList) {
  // The sort key may be a selected column, an alias, a position or an expression over unselected
  // columns, and the subquery must still see the outer row it belongs to. In the two-table case,
  // order 100 sees 7.5, the other order of client 1, and order 101 sees 120. Where the key is the
  // subquery itself, its value is needed before the sort, so it cannot be put off. With the sort
  // descending, its three NULLs come ahead of 127.5.
  Check({
      {"correlated sum, NULLs of the key last",
       "select c.cidade, c.id, (select sum(p.valor) from korva.ped p where p.cli = c.id) total"
       " from korva.cli c order by c.cidade, c.id",
       {{"Natal", "3", "<null>"}, {"Recife", "1", "127.5"}, {"Recife", "4", "<null>"}, {"<null>", "2", "<null>"}}},
      {"descending key and an expression of columns not selected",
       "select c.nome, (select count(*) from korva.ped p where p.cli = c.id) n"
       " from korva.cli c order by nvl(c.setor, 0) desc, c.id desc",
       {{"bruno", "1"}, {"<null>", "0"}, {"Ana", "2"}, {"Ção", "0"}}},
      {"key named by alias and position; the subquery reads two outer tables",
       "select p.id k, s.descr, (select max(x.valor) from korva.ped x where x.cli = c.id and x.id <> p.id) other"
       " from korva.ped p, korva.cli c, korva.setor s where c.id = p.cli and s.id(+) = c.setor order by 2 desc, k",
       {{"102", "<null>", "<null>"}, {"100", "Norte", "7.5"}, {"101", "Norte", "120"}}},
      {"subquery inside CASE, EXISTS in the list, a bound value",
       "select c.id, case when c.setor is null then -1 else (select count(*) from korva.setor s where s.id = c.setor) end n,"
       " case when exists (select 1 from korva.ped p where p.cli = c.id and p.valor > :v) then 'S' else 'N' end big"
       " from korva.cli c order by c.id desc",
       {{"4", "1", "N"}, {"3", "-1", "N"}, {"2", "0", "N"}, {"1", "1", "S"}},
       {{"V", Variant(100.0)}}},
      {"the ORDER BY sorts by the subquery itself",
       "select c.id, (select sum(p.valor) from korva.ped p where p.cli = c.id) total from korva.cli c"
       " order by 2 desc, c.id",
       {{"2", "<null>"}, {"3", "<null>"}, {"4", "<null>"}, {"1", "127.5"}}},
      {"a date key and a subquery reading it",
       "select p.id, (select count(*) from korva.ped q where q.data < p.data) earlier from korva.ped p"
       " where p.data is not null order by p.data desc",
       {{"102", "2"}, {"101", "1"}, {"100", "0"}}},
  });
  // Client 1 has orders 100 and 101, so its subquery returns two rows. SQLite alone would quietly
  // take the first of them, so the error has to be raised on purpose, also when the subquery is
  // read after the sort.
  CheckErrors({
      {"a subquery of several rows still fails, read after the sort",
       "select c.id, (select p.id from korva.ped p where p.cli = c.id) ped from korva.cli c order by c.id",
       "ORA-01427"},
  });
}

TEST_P(BenchConformance, IdentifiersAndComments) {
  // Oracle stores unquoted names in upper case, and the folding has to cover accented letters:
  // código is found again as "CÓDIGO". Comments sit between clauses, at the end of a line and
  // after the last clause.
  Check({
      {"comments anywhere",
       "select /* a */ nome -- b\n from korva.cli /* c */ where id = 1 -- fim", {{"Ana"}}},
      {"comment between clauses and at the end", "select id from korva.cli\n/* x */\nwhere id = 2\n/* Clausula ORDER BY */\n",
       {{"2"}}},
      {"unquoted names fold to upper case", "SELECT Nome FROM KORVA.Cli WHERE ID = 1", {{"Ana"}}},
      {"... accented letters too", "select código from (select nome código from korva.cli) where \"CÓDIGO\" = 'Ana'",
       {{"Ana"}}},
  });
  // Checks the column names a caller sees: a quoted alias keeps its case, an unquoted one is
  // folded, a repeated name gets a suffix so that names stay unique, and an expression without an
  // alias is named by its own text.
  b.Run("select nome \"Nome\", nome apelido, id, id, 1+1 from korva.cli where id = 1");
  const auto& c = b.last.columns;
  // Fatal on purpose, since the lines below index into the list.
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].name, "Nome");
  EXPECT_EQ(c[1].name, "APELIDO");
  EXPECT_EQ(c[2].name, "ID");
  EXPECT_EQ(c[3].name, "ID_1");
  EXPECT_EQ(c[4].name, "1+1");
  // The table was created with an unquoted nome, so its column is NOME and the quoted lower-case
  // spelling does not match it.
  CheckErrors({
      {"a quoted name is exact", "select \"nome\" from korva.cli", "ORA-00904: \"nome\": invalid identifier"},
  });
}

// The flag must be true wherever another bind type would need other SQL. A text column compared
// with :x compares as text or as numbers depending on the bind, and :d || 'x' has to format a date
// but not a text. With the NUMBER column id, the bind is converted to a number in any case, so one
// translation serves all types.
TEST_P(BenchConformance, ParameterTypesThatChangeTheText) {
  // The engine translates again with the bound types when they matter.
  dbe::oracle::TranslateOptions none;
  EXPECT_TRUE(Translate("select id from korva.cli where nome = :x", b.catalog, none).dependsOnParamTypes);
  EXPECT_TRUE(Translate("select :d || 'x' from dual", b.catalog, none).dependsOnParamTypes);
  EXPECT_FALSE(Translate("select nome from korva.cli where id = :x", b.catalog, none).dependsOnParamTypes);
  EXPECT_FALSE(Translate("select nome from korva.cli", b.catalog, none).dependsOnParamTypes);
}

TEST_P(BenchConformance, FieldTypes) {
  // A ROWID is never NULL, so the query returns no rows and the field types have to come from the
  // statement and the catalog, not from fetched values. The bind :d has no declared type and takes
  // that of its value, a date.
  b.Run("select p.id, nome, data, obs, foto, trunc(data), sysdate, :d, valor || '', to_char(1, 'fm09') "
        "from korva.ped p, korva.cli c where c.rowid is null",
        {{"D", Day(2026, 3, 5)}});
  const auto& c = b.last.columns;
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].type, FieldType::Float);
  EXPECT_EQ(c[1].type, FieldType::Text);
  // The declared length of nome, varchar2(30), carried through to the result column.
  EXPECT_EQ(c[1].size, 30);
  EXPECT_EQ(c[2].type, FieldType::DateTime);
  EXPECT_EQ(c[3].type, FieldType::Memo);
  EXPECT_EQ(c[4].type, FieldType::Blob);
  EXPECT_EQ(c[5].type, FieldType::DateTime);
  EXPECT_EQ(c[6].type, FieldType::DateTime);
  EXPECT_EQ(c[7].type, FieldType::DateTime);
  EXPECT_EQ(c[8].type, FieldType::Text);
  EXPECT_EQ(c[8].size, 40);
  EXPECT_EQ(c[9].type, FieldType::Text);
}

TEST_P(BenchConformance, RoutinesAndBlocks) {
  // The order matters, as the cases share a session. The first block stores 5, which the getter
  // returns and which makes id * 5 = 5 pick client 1. The last block then stores 7 and empties
  // korva.setor, and the final select proves both effects at once, so cases that read sectors have
  // to come before it.
  Check({
      {"a block calls a package procedure", "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;", {},
       {{"EMPRESA", Variant(5.0)}}},
      {"package function without parentheses", "select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual", {{"5"}}},
      {"... with parentheses, in a WHERE", "select id from korva.cli where id * 5 = korva.pkg_korva.get_empresa() * 1",
       {{"1"}}},
      {"schema function with an argument", "select korva.dobro(valor) from korva.ped where id = 101", {{"15"}}},
      {"function of the default schema", "select dobro(2) from dual", {{"4"}}},
      {"a block with DML", "BEGIN  KORVA.PKG_KORVA.SET_EMPRESA(7);  DELETE KORVA.SETOR;END;", {}},
      {"... ran both steps", "select count(*), korva.pkg_korva.get_empresa from korva.setor", {{"0", "7"}}},
  });
}

TEST_P(BenchConformance, Statements) {
  // One chain of statements, each reading what earlier ones left. The first insert gives text for
  // a number and a number for text, and both are converted to the column's type; frete is not
  // named and gets its default 'N'. INSERT ... SELECT adds rows 11 and 12, the update changes just
  // those, and the delete leaves row 7 for the view to count. The value 1.005 has to be rounded as
  // a decimal to 1.01, since the nearest double lies slightly below it and would round to 1.
  Check({
      {"CREATE TABLE with Oracle types",
       "create table korva_ven.romaneio (sequencial_romaneio number(10) primary key, data date, placa_veiculo varchar2(8), "
       "frete char(1) default 'N', obs clob, foto blob)",
       {}},
      {"CREATE INDEX", "create index korva_ven.ix_romaneio_data on korva_ven.romaneio (data desc, placa_veiculo)", {}},
      {"INSERT converts to the column types", "insert into korva_ven.romaneio (sequencial_romaneio, data, placa_veiculo) values ('7', :d, 1234)",
       {}, {{"D", Day(2026, 3, 5)}}},
      {"... stored as Oracle would", "select sequencial_romaneio + 1, to_char(data, 'DD/MM/YYYY'), placa_veiculo || '', frete from korva_ven.romaneio",
       {{"8", "05/03/2026", "1234", "N"}}},
      {"INSERT ... SELECT", "insert into korva_ven.romaneio (sequencial_romaneio, placa_veiculo) select id + 10, nome from korva.cli where id < 3", {}},
      {"UPDATE with an alias", "update korva_ven.romaneio r set r.frete = 'S', placa_veiculo = upper(placa_veiculo) where r.sequencial_romaneio > 10", {}},
      {"... updated", "select sequencial_romaneio, placa_veiculo, frete from korva_ven.romaneio order by 1",
       {{"7", "1234", "N"}, {"11", "ANA", "S"}, {"12", "BRUNO", "S"}}},
      {"CREATE VIEW", "create view korva_ven.v_rom as select sequencial_romaneio seq, nvl(placa_veiculo, '-') placa from korva_ven.romaneio", {}},
      {"a view is a table", "select placa from korva_ven.v_rom where seq = 11", {{"ANA"}}},
      {"DELETE schema.table without FROM", "delete korva_ven.romaneio where sequencial_romaneio > 10", {}},
      {"... deleted", "select count(*) from korva_ven.v_rom", {{"1"}}},
      {"ALTER SESSION", "alter session set nls_date_format = 'YYYY-MM-DD'", {}},
      {"... holds", "select data || '' from korva_ven.romaneio", {{"2026-03-05"}}},
      {"NUMBER(p,s) rounds to its scale", "insert into korva.ped (id, valor) values (200, 1.005)", {}},
      {"... stored rounded", "select valor from korva.ped where id = 200", {{"1.01"}}},
      {"SET ROLE", "SET ROLE KORVA_USER IDENTIFIED BY segredo", {}},
  });
  // b.last describes the statement run last, so SET ROLE has to stay the final case of the table
  // above. The word after IDENTIFIED BY is unquoted and is folded to upper case like a name.
  EXPECT_TRUE(b.session.enabledRoles.count("KORVA_USER"));
  EXPECT_EQ(b.last.settingValue, "SEGREDO");
  // CREATE TABLE has to update the bench's catalog as well as the database, because later
  // statements are translated from it. Columns keep the order of their declaration: 0 is
  // sequencial_romaneio, 2 placa_veiculo, 3 frete.
  const auto* t = b.catalog.FindTable("KORVA_VEN", "ROMANEIO");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->columns[2].oracleType, "VARCHAR2");
  EXPECT_EQ(t->columns[2].size, 8);
  EXPECT_EQ(t->columns[3].oracleType, "CHAR");
  // The statement does not say NOT NULL for this column; it follows from PRIMARY KEY.
  EXPECT_FALSE(t->columns[0].nullable);
}

TEST_P(Conformance, Errors) {
  // Lines and columns in the messages count from 1 and point at the offending word: in the unknown
  // table case, korva starts at column 15. Some errors must be made on purpose, as SQLite itself
  // yields NULL for 1/0. The column-limit cases go just past the declared sizes: 31 characters for
  // varchar2(30) and 7 digits for number(6). A column read only inside a correlated subquery still
  // breaks the GROUP BY rule, as p.valor does. Unlike DECODE, CASE does not convert later results
  // to the type of the first.
  CheckErrors({
      {"division by zero", "select 1/0 from dual", "ORA-01476: divisor is equal to zero"},
      {"unknown table", "select * from korva.nada", "ORA-00942: table or view does not exist (line 1, column 15)"},
      {"unknown column", "select c.nada from korva.cli c", "ORA-00904: \"C\".\"NADA\": invalid identifier"},
      {"ambiguous column", "select id from korva.cli, korva.setor", "ORA-00918: column ambiguously defined"},
      {"clause out of place", "select id from korva.cli x y", "ORA-00933: SQL command not properly ended (line 1, column 28)"},
      {"text that is no number", "select 'x' + 1 from dual", "ORA-01722: invalid number"},
      {"not a GROUP BY expression", "select cli, valor from korva.ped group by cli", "ORA-00979: not a GROUP BY expression"},
      {"... also read by a subquery",
       "select cli, (select count(*) from korva.cli c where c.id = p.valor) from korva.ped p group by cli",
       "ORA-00979: not a GROUP BY expression"},
      {"group function in WHERE", "select id from korva.ped where sum(valor) > 1", "ORA-00934: group function is not allowed here"},
      {"UNION of different types", "select id from korva.cli union all select nome from korva.cli", "ORA-01790"},
      {"number against date", "select id from korva.ped where data = 1", "ORA-00932: inconsistent datatypes"},
      {"CASE results of different types", "select case when id > 1 then 1 else 'x' end from korva.cli",
       "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
      {"unsupported construct is named with its position",
       "select id from korva.cli connect by prior id = setor", "ORA-03001: unimplemented feature: hierarchical query (line 1, column 26)"},
      {"ROWNUM", "select id from korva.cli where rownum < 2", "ORA-03001: unimplemented feature: ROWNUM (line 1, column 32)"},
      {"a scalar subquery with several rows",
       "select (select nome from korva.cli where setor = 10) from dual", "ORA-01427: single-row subquery returns more than one row"},
      {"unknown procedure", "BEGIN KORVA.NADA; END;", "ORA-06550: PLS-00201: identifier 'KORVA.NADA' must be declared"},
      {"unterminated text", "select 'abc from dual", "ORA-01756: quoted string not properly terminated"},
      {"bad date format", "alter session set nls_date_format = 'DD/ZZ'", "ORA-01821: date format not recognized"},
      {"text that is no date", "select to_date('31/02/2026', 'DD/MM/YYYY') from dual", "ORA-01839"},
      {"text too long for its column", "insert into korva.cli (id, nome) values (9, rpad('x', 31, 'y'))",
       "ORA-12899: value too large for column \"KORVA\".\"CLI\".\"NOME\" (actual: 31, maximum: 30)"},
      {"number beyond its precision", "update korva.cli set id = 1234567 where id = 1",
       "ORA-01438: value larger than specified precision allowed for this column"},
      {"unknown date language", "alter session set nls_date_language = 'KLINGON'", "ORA-12705"},
  });
}

// Runs each Conformance test once per backend. The lambda makes the parameter the last part of the
// test's name, as in Backends/Conformance.Errors/postgres, so a filter on that ending picks one
// backend; the names therefore have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, Conformance, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return std::string(info.param); });
// A derived fixture is a suite of its own and does not inherit the list above. Giving it only
// "sqlite" keeps server null in these tests, which read b.last, b.catalog and b.session directly
// and would find nothing of a server run there.
INSTANTIATE_TEST_SUITE_P(Backends, BenchConformance, ::testing::Values("sqlite"),
                         [](const auto& info) { return std::string(info.param); });
