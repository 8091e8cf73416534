// (+) outer joins: the rows Oracle returns, whatever side the (+) is written
// on and whatever the order of the FROM list, and Oracle's errors for the
// forms it refuses.
#include <gtest/gtest.h>

#include "oracle_harness.h"

using namespace korva;
using namespace korva::dbe::oracle::testing;

namespace {

// Each test gets a new fixture object and with it an empty database that SetUp fills. Order 3
// names a client that does not exist and has null for setor and rep; order 2 leads through rep 8
// to commission 80, which has no row. A lost outer join therefore shows as a missing row, a kept
// one as <null>.
class OuterJoin : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* sql : {
             "create table korva.pedido (id number, cliente number, setor number, rep number)",
             "create table korva.cliente (id number, nome varchar2(20), tipo char(1))",
             "create table korva.setor (id number, descr varchar2(20), ativo number)",
             "create table korva.rep (id number, comissao number)",
             "create table korva.comissao (id number, descr varchar2(20))",
             "insert into korva.pedido values (1, 10, 100, 7)",
             "insert into korva.pedido values (2, 11, 200, 8)",
             "insert into korva.pedido values (3, 99, null, null)",
             "insert into korva.cliente values (10, 'Ana', 'F')",
             "insert into korva.cliente values (11, 'Bia', 'J')",
             "insert into korva.setor values (100, 'Norte', 1)",
             "insert into korva.setor values (200, 'Sul', 0)",
             "insert into korva.rep values (7, 70)",
             "insert into korva.rep values (8, 80)",
             "insert into korva.comissao values (70, 'Padrao')",
         })
      b.Run(sql);
  }
  Bench b;
};

// The order of rows is compared too, so each sql needs an order by.
struct Case {
  const char* what;
  const char* sql;
  Rows rows;
};

}  // namespace

// Setor 200 has ativo 0. With ativo(+) = 1 the condition is part of the join, so order 2 stays
// with a null setor; with ativo = 1 it filters joined rows and takes out orders 2 and 3. In the
// mixed case the plain c.id = p.cliente drops order 3, while commission 70 fails the (+) test > 75
// without costing order 1 its row.
TEST_F(OuterJoin, KeepsTheRowsOracleKeeps) {
  const std::vector<Case> cases = {
      {"(+) on the right", "select p.id, c.nome from korva.pedido p, korva.cliente c where p.cliente = c.id(+) order by p.id",
       {{"1", "Ana"}, {"2", "Bia"}, {"3", "<null>"}}},
      {"(+) on the left", "select p.id, c.nome from korva.pedido p, korva.cliente c where c.id (+) = p.cliente order by p.id",
       {{"1", "Ana"}, {"2", "Bia"}, {"3", "<null>"}}},
      {"blanks inside ( + ) and the outer table first in FROM",
       "select p.id, c.nome from korva.cliente c, korva.pedido p where c.id( + ) = p.cliente order by 1",
       {{"1", "Ana"}, {"2", "Bia"}, {"3", "<null>"}}},
      {"several outer tables",
       "select p.id, c.nome, s.descr from korva.pedido p, korva.cliente c, korva.setor s "
       "where p.cliente = c.id(+) and s.id(+) = p.setor order by 1",
       {{"1", "Ana", "Norte"}, {"2", "Bia", "Sul"}, {"3", "<null>", "<null>"}}},
      {"a (+) column compared with a constant belongs to the ON clause",
       "select p.id, s.descr from korva.pedido p, korva.setor s where s.id(+) = p.setor and s.ativo(+) = 1 order by 1",
       {{"1", "Norte"}, {"2", "<null>"}, {"3", "<null>"}}},
      {"... while without (+) it filters the joined rows",
       "select p.id, s.descr from korva.pedido p, korva.setor s where s.id(+) = p.setor and s.ativo = 1 order by 1",
       {{"1", "Norte"}}},
      {"a chain: the outer table of one join is the inner of the next, listed in reverse",
       "select p.id, m.descr from korva.comissao m, korva.rep r, korva.pedido p "
       "where m.id(+) = r.comissao and r.id(+) = p.rep order by 1",
       {{"1", "Padrao"}, {"2", "<null>"}, {"3", "<null>"}}},
      {"inner and outer joins mixed, with a correlated subquery",
       "select p.id, c.nome, (select count(*) from korva.setor x where x.id = p.setor) n "
       "from korva.pedido p, korva.cliente c, korva.rep r where c.id = p.cliente and r.id(+) = p.rep and r.comissao(+) > 75 "
       "order by 1",
       {{"1", "Ana", "1"}, {"2", "Bia", "1"}}},
      {"an expression on the outer side", "select p.id, c.nome from korva.pedido p, korva.cliente c where c.id(+) = p.cliente + 0 and p.id < 3 order by 1",
       {{"1", "Ana"}, {"2", "Bia"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.sql);
    Rows rows;
    // A statement that throws is noted and the loop goes on, so one run reports all failing forms.
    try {
      rows = b.Run(c.sql);
    } catch (const korva::Exception& e) {
      ADD_FAILURE() << e.Message;
      continue;
    }
    EXPECT_EQ(rows, c.rows) << b.last.sqlite;
  }
}

// Covers (+) under OR and in an IN list, two outer tables in one predicate, a pair joined both
// ways, a mix with ANSI joins, (+) in the select list and (+) on a column of the enclosing query.
TEST_F(OuterJoin, RefusesOraclesIllegalForms) {
  // Column 68 is where c.id(+) begins, counted from 1, not where the OR stands.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"select p.id from korva.pedido p, korva.cliente c where p.cliente = c.id(+) or p.id = 1",
       "ORA-01719: outer join operator (+) not allowed in operand of OR or IN (line 1, column 68)"},
      {"select p.id from korva.pedido p, korva.cliente c where p.cliente = c.id(+) and c.tipo(+) in ('F', 'J')",
       "ORA-01719"},
      {"select p.id from korva.pedido p, korva.cliente c, korva.setor s where p.id = c.id(+) + s.id(+)",
       "ORA-01468: a predicate may reference only one outer-joined table"},
      {"select p.id from korva.pedido p, korva.cliente c where p.cliente(+) = c.id and c.id(+) = p.cliente",
       "ORA-01416: two tables cannot be outer-joined to each other"},
      {"select p.id from korva.pedido p join korva.cliente c on c.id = p.cliente, korva.setor s where s.id(+) = p.setor",
       "ORA-25156"},
      {"select c.id(+) from korva.cliente c", "ORA-30563: outer join operator (+) is not allowed here"},
      {"select p.id from korva.pedido p where exists (select 1 from korva.cliente c where c.id = p.cliente(+))",
       "ORA-01705"},
  };
  for (const auto& [sql, error] : cases) {
    SCOPED_TRACE(sql);
    // An accepted statement gives an empty text, which cannot equal the expected error.
    const std::string e = b.ErrorOf(sql);
    // The message is cut to the length of the expected text, so an entry with the bare code checks
    // the code alone.
    EXPECT_EQ(e.substr(0, std::string(error).size()), error) << e;
  }
}

// Joins apply from left to right: the left join keeps order 3, then the inner join on its null rep
// drops it. In the second query ativo = 1 sits in ON, so all three orders are counted.
TEST_F(OuterJoin, AnsiJoinsRunAsWritten) {
  EXPECT_EQ(b.Run("select p.id, c.nome from korva.pedido p left join korva.cliente c on c.id = p.cliente "
                  "join korva.rep r on r.id = p.rep order by 1"),
            (Rows{{"1", "Ana"}, {"2", "Bia"}}));
  EXPECT_EQ(b.Run("select count(*) from korva.pedido p left outer join korva.setor s on s.id = p.setor and s.ativo = 1"),
            (Rows{{"3"}}));
}
