// Every statement the module sends (tests/dbe/data/oracle_statements.sql),
// exactly as it sends it, runs through the dialect layer on a small fixture
// schema (tests/dbe/data/oracle_fixture.sql) and returns Oracle's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "oracle_harness.h"
#include "rtl/DateTime.h"
#include "rtl/FloatText.h"
#include "rtl/SysUtils.h"

using namespace korva;
using namespace korva::dbe;
using namespace korva::dbe::oracle::testing;

namespace {

struct Stmt {
  std::string name, text;
  Binds binds;
};

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// text, not an error; the count check in EveryStatementRuns notices a missing statement file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Splits type:value. num:12.5 becomes the number 12.5, date:2026-03-05 a date read at the fixed
// positions 0, 5 and 8, and other types text with the part up to the first colon removed. A num
// that does not parse also ends as text. Without a colon, npos + 1 wraps to 0 and value is the
// whole input.
Variant BindValue(const std::string& bind) {
  const std::size_t colon = bind.find(':');
  const std::string type = bind.substr(0, colon), value = bind.substr(colon + 1);
  double number = 0;
  if (type == "num" && korva::ReadFloat(value, number)) return Variant(number);
  if (type == "date")
    return Variant::FromDateTime(
        EncodeDate(std::stoi(value.substr(0, 4)), std::stoi(value.substr(5, 2)), std::stoi(value.substr(8, 2))));
  return Variant(value);
}

// A line "-- @@ name | BIND=type:value" opens a statement, "-- @@< path" pulls in the lines of
// another file, and the lines up to the next opening are the text. Plain lines before the first
// opening are skipped.
std::vector<Stmt> LoadStatements() {
  std::vector<Stmt> out;
  std::vector<std::string> lines;
  // Gives the lines collected so far to the last statement in out, so it must run before the next
  // one is pushed and once more at the end.
  auto flush = [&] {
    if (out.empty()) return;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    out.back().text = text;
    lines.clear();
  };
  for (const std::string& line : Lines(ReadFile(KORVA_SOURCE_DIR "/tests/dbe/data/oracle_statements.sql"))) {
    if (line.rfind("-- @@ ", 0) == 0) {
      flush();
      Stmt s;
      std::vector<std::string> parts;
      std::string rest = line.substr(6);
      std::size_t bar;
      // For "x | ID=num:5" this cuts off x and leaves ID=num:5, which the push after the loop
      // adds. A value cannot contain a bar between blanks.
      while ((bar = rest.find(" | ")) != std::string::npos) {
        parts.push_back(rest.substr(0, bar));
        rest = rest.substr(bar + 3);
      }
      parts.push_back(rest);
      s.name = Trim(parts[0]);
      for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        // Execute compares bind names exactly, so they are brought to one case here. The first =
        // separates; a value may contain more of them, and its trailing blanks are kept.
        s.binds.emplace_back(UpperCase(Trim(parts[i].substr(0, eq))), BindValue(TrimLeft(parts[i].substr(eq + 1))));
      }
      out.push_back(std::move(s));
    } else if (line.rfind("-- @@< ", 0) == 0) {
      for (const std::string& l : Lines(ReadFile(KORVA_SOURCE_DIR "/" + line.substr(7)))) lines.push_back(l);
    } else if (!out.empty()) {
      lines.push_back(line);
    }
  }
  flush();
  return out;
}

struct Result {
  Rows rows;
  std::vector<FieldDesc> columns;
};

// SetUp registers the routines, loads the fixture tables and then runs all statements in file
// order, before each test. They share one database and one session, so a statement can depend on
// those before it, and a test body sees the state after the last one.
class ModuleStatements : public ::testing::Test {
protected:
  void SetUp() override {
    b.AddRoutine("KORVA", "PKG_KORVA", "SET_EMPRESA", false, FieldType::Unknown, 1, 1,
                 [](SessionState& s, const std::vector<Variant>& a) {
                   // The key is the link to GET_EMPRESA below, which returns null until a company
                   // is set.
                   s.packageVars["KORVA.PKG_KORVA.EMPRESA"] = a.at(0);
                   return Variant::Null();
                 });
    b.AddRoutine("KORVA", "PKG_KORVA", "GET_EMPRESA", true, FieldType::Float, 0, 0,
                 [](SessionState& s, const std::vector<Variant>&) {
                   auto it = s.packageVars.find("KORVA.PKG_KORVA.EMPRESA");
                   return it == s.packageVars.end() ? Variant::Null() : it->second;
                 });
    b.AddRoutine("KORVA", "", "SET_NLS_PARAMETERS", false, FieldType::Unknown, 0, 0,
                 [](SessionState& s, const std::vector<Variant>&) {
                   s.nlsDateFormat = "DD/MM/YYYY";
                   return Variant::Null();
                 });
    b.AddRoutine("KORVA", "", "PERMISSAO_EMPRESA", true, FieldType::Float, 1, 1,
                 [](SessionState&, const std::vector<Variant>& a) {
                   // Companies 1 and 2 are permitted; any other number gives 0.
                   const double c = a.at(0).ToFloat();
                   return Variant(c == 1 || c == 2 ? 1.0 : 0.0);
                 });
    b.AddRoutine("KORVA", "PKG_ERRO", "MENSAGEM_ERRO", true, FieldType::Text, 1, 1,
                 [](SessionState&, const std::vector<Variant>& a) { return Variant("Erro: " + a.at(0).ToString()); });
    b.AddRoutine("KORVA_FIS", "PKG_INCONSISTENCIA_CONTABIL", "GRAVA_INCONSISTENCIA", false, FieldType::Unknown, 0, 0,
                 [this](SessionState&, const std::vector<Variant>&) {
                   // Runs nested inside the statement that called the routine. K2, the later date,
                   // goes in first, so the listing test can tell sorted rows from stored order;
                   // the K1 text is padded to 300 characters to go past the listing's 250.
                   b.Run("insert into korva_fis.inconsistencia_contabilizacao values (1, to_date('02/03/2026', 'DD/MM/YYYY'), "
                         "'K2', 'NF', '22', 'segunda')");
                   b.Run("insert into korva_fis.inconsistencia_contabilizacao values (1, to_date('01/03/2026', 'DD/MM/YYYY'), "
                         "'K1', 'NF', '11', rpad('x', 300, 'y'))");
                   return Variant::Null();
                 });
    b.AddRoutine("KORVA_FIS", "PKG_INCONSISTENCIA_CONTABIL", "ZERA_INCONSISTENCIA", false, FieldType::Unknown, 0, 0,
                 [](SessionState&, const std::vector<Variant>&) { return Variant::Null(); });
    // The fixture holds one statement per line. Exceptions are not caught here, so a broken line
    // fails the test at once.
    for (const std::string& line : Lines(ReadFile(KORVA_SOURCE_DIR "/tests/dbe/data/oracle_fixture.sql")))
      if (!line.empty() && line.rfind("--", 0) != 0) b.Run(line);
    for (const Stmt& s : LoadStatements()) {
      try {
        Result r;
        r.rows = b.Run(s.text, s.binds);
        // last is read right after Run, before another statement can replace it. A repeated name
        // would overwrite the earlier result.
        r.columns = b.last.columns;
        results[s.name] = std::move(r);
      } catch (const korva::Exception& e) {
        // Failures are collected so that the remaining statements still run; EveryStatementRuns
        // reports them, and R reports a missing result where it is used.
        failures.push_back(s.name + ": " + e.Message + "\n  sqlite: " + b.last.sqlite);
      }
      order.push_back(s.name);
    }
  }

  // Adds a failure for an unknown or failed name and returns an empty result, so the caller's
  // comparisons go on. That result is static because a reference is returned.
  const Result& R(const std::string& name) {
    static const Result none;
    auto it = results.find(name);
    if (it == results.end()) {
      ADD_FAILURE() << "no result for " << name;
      return none;
    }
    return it->second;
  }
  // Sorts a copy, for statements whose row order is not part of the check.
  Rows Sorted(const std::string& name) {
    Rows r = R(name).rows;
    std::sort(r.begin(), r.end());
    return r;
  }

  Bench b;
  std::map<std::string, Result> results;
  std::vector<std::string> failures, order;
};

}  // namespace

TEST_F(ModuleStatements, EveryStatementRuns) {
  // Without this a missing or empty statement file would pass, having no failures to report. order
  // also holds the names of statements that failed.
  EXPECT_GE(order.size(), 30u);
  for (const auto& f : failures) ADD_FAILURE() << f;
}

TEST_F(ModuleStatements, SessionHandOver) {
  EXPECT_EQ(R("session-handover-read").rows,
            (Rows{{"*BDE*LANGUAGE", "2", "1"}, {"*BDE*DEFAULT COMPANY", "5", "2"}}));
  // Runs after all statements of the file, so it shows what they left in the table.
  EXPECT_EQ(b.Run("select name from korva.korva_session"), (Rows{{"X*BDE*OTHER"}}));
  EXPECT_TRUE(b.session.enabledRoles.count("KORVA_USER"));
  EXPECT_EQ(b.session.nlsDateFormat, "DD/MM/YYYY");
  EXPECT_EQ(R("current-company").rows, (Rows{{"1"}}));
  EXPECT_EQ(R("current-company").columns.at(0).name, "EMPRESA");
}

TEST_F(ModuleStatements, SharedLookups) {
  EXPECT_EQ(R("company-name").rows, (Rows{{"Beta SA"}}));
  EXPECT_EQ(R("company-name").columns.at(0).name, "NOME");
  EXPECT_EQ(R("company-logo").rows, (Rows{{"<null>"}}));
  // The type comes from the translation and not from the value, so it is known even though the
  // cell is null.
  EXPECT_EQ(R("company-logo").columns.at(0).type, FieldType::Blob);
  EXPECT_EQ(R("lookup-driver").rows, (Rows{{"João Motorista"}}));
  EXPECT_EQ(R("lookup-manifest").rows, (Rows{{"05/03/2026 - ABC1234"}}));
  EXPECT_EQ(R("lookup-manifest-other-company").rows, Rows{});
  EXPECT_EQ(R("lookup-manifest-any-company").rows, (Rows{{"06/03/2026 - "}}));
  // The clock's value changes from run to run, so the row count, name and type are checked
  // instead. The mixed case of Data must survive.
  ASSERT_EQ(R("server-clock").rows.size(), 1u);
  EXPECT_EQ(R("server-clock").columns.at(0).name, "Data");
  EXPECT_EQ(R("server-clock").columns.at(0).type, FieldType::DateTime);
  EXPECT_EQ(R("error-wording").rows, (Rows{{"Erro: ORA-00001: unique constraint violated"}}));
  EXPECT_EQ(R("error-wording").columns.at(0).name, "MENSAGEM");
}

TEST_F(ModuleStatements, CompanyList) {
  EXPECT_EQ(R("companies").rows, (Rows{{"0", "(00) < Todas >"}, {"1", "(01) Alfa Ltda"}, {"2", "(02) Beta SA"}}));
}

TEST_F(ModuleStatements, SearchDialogs) {
  // These counts put day 0 on 30 December 1899: 1 January 2026 is 46023, and 5 March is 63 days
  // later. Cells show dates as bare numbers; the DateTime column type tells them from other
  // numbers.
  const std::string d5 = "46086", d6 = "46087";  // 05/03/2026 and 06/03/2026 as day counts
  EXPECT_EQ(R("consultation-title-click").rows,
            (Rows{{"7", "Ana Sem Entidade"}, {"5", "João Motorista"}, {"6", "Maria Silva"}}));
  EXPECT_EQ(R("manifest-search").rows, (Rows{{"120", d5, "ABC1234"}}));
  const auto& cols = R("manifest-search").columns;
  // Stops here if the count is wrong, since the lines below index cols.
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].name, "Código");
  EXPECT_EQ(cols[1].name, "Data");
  EXPECT_EQ(cols[1].type, FieldType::DateTime);
  EXPECT_EQ(cols[2].name, "Placa Veículo");
  EXPECT_EQ(R("manifest-search-all-companies").rows, (Rows{{"121", d6, "<null>"}, {"120", d5, "ABC1234"}}));
  EXPECT_EQ(R("manifest-search-date-starts").rows, (Rows{{"120", d5, "ABC1234"}}));
  EXPECT_EQ(R("manifest-search-number-equal").rows, (Rows{{"121", d6, "<null>"}}));
  EXPECT_EQ(R("manifest-search-date-from").rows, (Rows{{"121", d6, "<null>"}}));
  EXPECT_EQ(R("manifest-search-plate-contains").rows, (Rows{{"120", d5, "ABC1234"}}));
  EXPECT_EQ(Sorted("driver-search"), (Rows{{"João Motorista", "5"}, {"Maria Silva", "6"}}));
  EXPECT_EQ(R("driver-search-code-starts").rows, (Rows{{"Maria Silva", "6"}}));
  EXPECT_EQ(R("driver-search-name-ends").rows, (Rows{{"João Motorista", "5"}}));
  EXPECT_EQ(R("driver-search-code-differs").rows, (Rows{{"Maria Silva", "6"}}));
  EXPECT_EQ(Sorted("multi-selection-active"), (Rows{{"0", "5", "João Motorista", "1"}, {"0", "7", "Ana Sem Entidade", "1"}}));
  EXPECT_EQ(R("multi-selection-both").rows.size(), 3u);
  EXPECT_EQ(R("multi-selection").columns.at(0).name, "SEL");
  EXPECT_EQ(R("word-search").rows, (Rows{{"6", "Maria Silva"}}));
  EXPECT_EQ(R("word-search-ordered").rows,
            (Rows{{"6", "Maria Silva"}, {"5", "João Motorista"}, {"7", "Ana Sem Entidade"}}));
}

TEST_F(ModuleStatements, AccountingListing) {
  const Rows& rows = R("accounting-listing").rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][2], "K1");  // ordered by date
  EXPECT_EQ(rows[1][2], "K2");
  // The stored text has 300 characters. Utf8Length counts characters, not bytes.
  EXPECT_EQ(Utf8Length(rows[0][6]), 250u);   // DESCRICAO: first 250 characters
  EXPECT_EQ(rows[1][6], "segunda");
  EXPECT_EQ(R("accounting-listing").columns.at(6).name, "DESCRICAO");
  EXPECT_EQ(R("accounting-listing-after-clear").rows, Rows{});
}

TEST_F(ModuleStatements, LoadReport) {
  const Result& all = R("load-report");
  const char* names[] = {"SEQUENCIAL_ROMANEIO", "NOME_MOTORISTA", "CODIGO_MOTORISTA", "DATA_EMISSAO", "DATA_ENTREGA",
                         "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "NOME_FANTAZIA", "FRETE", "CNPJ_CLIENTE",
                         "NOTA_SAIDA", "SERIE", "PLACA_VEICULO", "PESO_BRUTO", "VALOR_TOTAL", "LOCAL_ENTREGA",
                         "SITUACAO", "CODBARRA", "RAZAO_SOCIAL_EMPRESA", "CODIGO_REPRESENTANTE",
                         "DESCRICAO_ESPECIE_COBRANCA", "DESCRICAO_LOCAL_ENTREGA", "OBSERVACAO", "P_EMPRESA",
                         "P_ROMANEIO", "P_PERIODO", "DESCRICAO_TIPO_COMISSAO", "DATA_EMBARQUE", "P_EMPRESA_1",
                         "P_ROMANEIO_1", "P_MOTORISTA", "P_PLACA", "NUMERO_PEDIDO", "VALOR_FRETE", "SETOR_ENTREGA",
                         "USUARIO"};
  // The loops below index up to 35, so a different count must end the test.
  ASSERT_EQ(all.columns.size(), 36u);
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(all.columns[i].name, names[i]) << i;
  EXPECT_EQ(all.columns[0].type, FieldType::Float);
  EXPECT_EQ(all.columns[1].type, FieldType::Text);
  EXPECT_EQ(all.columns[1].size, 60);
  EXPECT_EQ(all.columns[3].type, FieldType::DateTime);
  EXPECT_EQ(all.columns[22].type, FieldType::Memo);   // OBSERVACAO, VARCHAR2(1024)
  EXPECT_EQ(all.columns[22].size, 1024);
  EXPECT_EQ(all.columns[23].size, 60);                // P_EMPRESA
  EXPECT_EQ(all.columns[24].size, 40);                // P_ROMANEIO
  // 103 equals a 40-wide number text, the three characters of " - " and a 60-wide name, which is
  // the shape of "1 - Alfa Ltda".
  EXPECT_EQ(all.columns[28].size, 103);               // P_EMPRESA_1
  EXPECT_EQ(all.columns[30].size, 103);               // P_MOTORISTA
  EXPECT_EQ(all.columns[32].type, FieldType::Text);   // NUMERO_PEDIDO
  EXPECT_EQ(all.columns[35].size, 30);                // USUARIO

  // Invoice 2 went out at 18:00 on the final date: outside the period.
  // Invoice 4 is cancelled.
  ASSERT_EQ(all.rows.size(), 2u);
  // Finds a cell by column name, and gives ? for an unknown name so that the comparison fails. It
  // takes positions from all.columns also for rows of load-report-filtered, so both reports must
  // have the same column order.
  auto col = [&](const Row& r, const char* name) {
    for (std::size_t i = 0; i < 36; ++i)
      if (all.columns[i].name == name) return r[i];
    return std::string("?");
  };
  const Row& first = all.rows[0];
  EXPECT_EQ(col(first, "SEQUENCIAL_ROMANEIO"), "120");
  EXPECT_EQ(col(first, "NOME_MOTORISTA"), "João Motorista");
  EXPECT_EQ(col(first, "NOTA_SAIDA"), "1");
  EXPECT_EQ(col(first, "PESO_BRUTO"), "6.5");
  EXPECT_EQ(col(first, "VALOR_TOTAL"), "38");
  EXPECT_EQ(col(first, "LOCAL_ENTREGA"), "3");
  EXPECT_EQ(col(first, "DESCRICAO_LOCAL_ENTREGA"), "CEP: 50100-000 Rua A, 10 - Derby - Recife - PE - Perto da praça");
  EXPECT_EQ(col(first, "DESCRICAO_ESPECIE_COBRANCA"), "Boleto");
  EXPECT_EQ(col(first, "DESCRICAO_TIPO_COMISSAO"), "Normal");
  // Without a filter these columns show a text for all. P_EMPRESA and P_ROMANEIO have blanks
  // inside the brackets and the _1 pair has none, and the checks keep the two apart.
  EXPECT_EQ(col(first, "P_EMPRESA"), "< Todas >");
  EXPECT_EQ(col(first, "P_ROMANEIO"), "< Todos >");
  EXPECT_EQ(col(first, "P_PERIODO"), "01/03/2026 à 31/03/2026");
  EXPECT_EQ(col(first, "P_EMPRESA_1"), "<Todas>");
  EXPECT_EQ(col(first, "P_ROMANEIO_1"), "<Todos>");
  EXPECT_EQ(col(first, "P_MOTORISTA"), "<Todos>");
  EXPECT_EQ(col(first, "P_PLACA"), "<Todas>");
  EXPECT_EQ(col(first, "VALOR_FRETE"), "10");
  EXPECT_EQ(col(first, "SETOR_ENTREGA"), "Centro");
  EXPECT_EQ(col(first, "USUARIO"), "KORVA");
  const Row& second = all.rows[1];
  EXPECT_EQ(col(second, "SEQUENCIAL_ROMANEIO"), "121");
  EXPECT_EQ(col(second, "NOME_MOTORISTA"), "Maria Silva");
  EXPECT_EQ(col(second, "PLACA_VEICULO"), "<null>");
  EXPECT_EQ(col(second, "PESO_BRUTO"), "1");
  EXPECT_EQ(col(second, "VALOR_TOTAL"), "100");
  EXPECT_EQ(col(second, "LOCAL_ENTREGA"), "0");
  // The address ends in its separator: Oracle's concatenation reads null as empty text and does
  // not turn the whole string into null.
  EXPECT_EQ(col(second, "DESCRICAO_LOCAL_ENTREGA"), "CEP: 50000-000 Rua Cliente, 1 - Boa Vista - Recife - PE - ");
  EXPECT_EQ(col(second, "DESCRICAO_ESPECIE_COBRANCA"), "<null>");
  EXPECT_EQ(col(second, "DESCRICAO_TIPO_COMISSAO"), "<null>");
  EXPECT_EQ(col(second, "VALOR_FRETE"), "2.5");

  // With the period up to 01/04 the 18:00 invoice of 31/03 is in.
  const Result& one = R("load-report-filtered");
  ASSERT_EQ(one.rows.size(), 2u);
  const Row& other = one.rows[1];
  EXPECT_EQ(col(other, "NOTA_SAIDA"), "2");
  EXPECT_EQ(col(other, "PESO_BRUTO"), "10");
  EXPECT_EQ(col(other, "VALOR_TOTAL"), "7.5");
  EXPECT_EQ(col(other, "SETOR_ENTREGA"), "NÃO DEFINDO");
  EXPECT_EQ(col(other, "DESCRICAO_LOCAL_ENTREGA"), "CEP: 59000-000 Av Dois, 2 - Centro - Natal - RN - Esquina");
  const Row& r = one.rows[0];
  EXPECT_EQ(col(r, "NOTA_SAIDA"), "1");
  // With filters set, the same columns show the chosen values; P_EMPRESA_1 and P_MOTORISTA put the
  // code before the name.
  EXPECT_EQ(col(r, "P_EMPRESA"), "Alfa Ltda");
  EXPECT_EQ(col(r, "P_ROMANEIO"), "120");
  EXPECT_EQ(col(r, "P_PERIODO"), "01/03/2026 à 01/04/2026");
  EXPECT_EQ(col(r, "P_EMPRESA_1"), "1 - Alfa Ltda");
  EXPECT_EQ(col(r, "P_ROMANEIO_1"), "120");
  EXPECT_EQ(col(r, "P_MOTORISTA"), "5 - João Motorista");
  EXPECT_EQ(col(r, "P_PLACA"), "ABC1234");
}
