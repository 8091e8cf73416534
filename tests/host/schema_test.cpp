// The demo schema script: statement splitting, indexes and text lengths.
#include <gtest/gtest.h>

#include "DdlColumns.h"
#include "rtl/Exceptions.h"
#include "schema/Schema.h"

namespace korva::host {
namespace {

// A semicolon ends a statement only outside literals, quoted names and comments. Quoted text comes
// through as written, the doubled quote in it''s does not close its literal, and stretches with
// nothing but blanks or comments yield no statement. A block comment leaves one blank behind: with
// the blank on either side of it, SELECT and 1 end up three blanks apart.
TEST(SchemaScript, SplitsAtStatementEnds) {
  struct Case { const char* script; std::vector<std::string> statements; };
  const Case cases[] = {
      {"CREATE TABLE a (x NUMBER);\nCREATE TABLE b (y NUMBER);", {"CREATE TABLE a (x NUMBER)", "CREATE TABLE b (y NUMBER)"}},
      {"INSERT INTO t VALUES ('a;b');", {"INSERT INTO t VALUES ('a;b')"}},
      {"INSERT INTO t VALUES ('it''s; fine')", {"INSERT INTO t VALUES ('it''s; fine')"}},
      {"SELECT 1 \"a;b\" FROM dual;", {"SELECT 1 \"a;b\" FROM dual"}},
      {"-- a comment; with a semicolon\nSELECT 1 FROM dual;", {"SELECT 1 FROM dual"}},
      {"SELECT /* ; */ 1 FROM dual; /* trailing */", {"SELECT   1 FROM dual"}},
      {"SELECT '--not a comment' FROM dual;", {"SELECT '--not a comment' FROM dual"}},
      {"  ;; \n -- only comments\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitStatements(c.script), c.statements) << c.script;
  // A literal, quoted name or block comment still open at the end of the script must throw, so
  // that a cut-off script is not run as if its last statement were whole.
  for (const char* bad : {"SELECT 'open FROM dual;", "SELECT \"open FROM dual;", "SELECT 1 /* open"})
    EXPECT_THROW(SplitStatements(bad), EConvertError) << bad;
}

TEST(SchemaScript, IndexesAreSetApart) {
  EXPECT_TRUE(IsCreateIndex("CREATE INDEX a.i ON a.t (x)"));
  // Case does not matter, UNIQUE may stand between the two words, and any run of blanks or line
  // breaks may part them.
  EXPECT_TRUE(IsCreateIndex("create   unique\n index a.i ON a.t (x)"));
  // The word INDEX must be what is created: a table whose name merely begins with it stays with
  // the tables.
  EXPECT_FALSE(IsCreateIndex("CREATE TABLE index_t (x NUMBER)"));
  EXPECT_FALSE(IsCreateIndex("CREATE VIEW a.v AS SELECT 1 x FROM dual"));
  const auto all = SchemaStatements(SchemaPart::All);
  const auto tables = SchemaStatements(SchemaPart::Tables);
  const auto indexes = SchemaStatements(SchemaPart::Indexes);
  // The two parts together must make up the whole script; a single statement dropped, or listed in
  // both parts, would upset this sum.
  EXPECT_EQ(all.size(), tables.size() + indexes.size());
  for (const auto& s : indexes) EXPECT_TRUE(IsCreateIndex(s)) << s;
  // The index behind the report's correlated subqueries over the order items.
  bool itemIndex = false;
  // The closing bracket belongs to the text searched for, so an index over further columns does
  // not count. The statement is lowered first, which leaves the script free in its case but not in
  // its spacing.
  for (const auto& s : indexes) itemIndex |= testing::Lower(s).find("korva_ven.item_pedido (sequencial_pedido)") != std::string::npos;
  EXPECT_TRUE(itemIndex);
}

// The report's field lengths follow from these columns; the delivery address
// text (211 characters) is their sum with the separators' 20.
TEST(SchemaScript, TextLengthsTheReportReliesOn) {
  // Sizes are looked up by "schema.table" and then by column, both in lower case as the cases
  // below spell them.
  const auto sizes = testing::DeclaredTextSizes();
  struct Case { const char* table; const char* column; int size; };
  const Case cases[] = {
      {"korva_rh.funcionario", "nome", 60},          {"korva_fin.cliente", "razao_social", 60},
      {"korva_fin.cliente", "nome_fantazia", 50},    {"korva_fin.cliente", "cgc", 20},
      {"korva_ven.romaneio", "placa_veiculo", 20},   {"korva_ven.romaneio", "frete", 1},
      {"korva_mat.nota_saida", "serie", 3},          {"korva_mat.nota_saida", "situacao", 1},
      {"korva_nfe.nota_fiscal", "chave_acesso", 44}, {"korva_fis.empresa", "razao_social", 60},
      {"korva_fin.especie_cobranca", "descricao", 30}, {"korva_fin.tipo_comissao", "descricao", 30},
      {"korva_ven.setor_entrega", "descricao", 30},  {"korva_ven.pedido", "numero_pedido", 15},
      {"korva_ven.pedido", "observacao", 1024},      {"korva_fis.inconsistencia_contabilizacao", "descricao_erro", 4000},
  };
  for (const auto& c : cases) {
    // These two are ASSERTs because the at() calls that follow would throw on a missing name; this
    // way the failure says which table or column is gone.
    ASSERT_TRUE(sizes.count(c.table)) << c.table;
    ASSERT_TRUE(sizes.at(c.table).count(c.column)) << c.table << "." << c.column;
    EXPECT_EQ(sizes.at(c.table).at(c.column), c.size) << c.table << "." << c.column;
  }
  for (const char* t : {"korva_fin.cliente", "korva_fin.local_entrega"}) {
    // Starting from the separators' 20, the seven columns must add up to 191 in both tables.
    // Widening one of them changes the address text's length, and the report's field has to
    // follow.
    int sum = 20;
    for (const char* c : {"cep", "endereco", "numero", "bairro", "cidade", "uf", "ponto_referencia"}) sum += sizes.at(t).at(c);
    EXPECT_EQ(sum, 211) << t;
  }
}

}  // namespace
}  // namespace korva::host
