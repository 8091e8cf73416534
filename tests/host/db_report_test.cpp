// The load assembly report's statement, as the report window keeps it in its
// definition, run through korva-sql on a demo database against a plain
// grouped query written apart: per manifest the same invoices and the same
// totals of value, freight and gross weight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "../ServerTestSupport.h"
#include "DbTestSupport.h"
#include "dbe/Engine.h"
#include "demo/DemoDatabase.h"
#include "rtl/DateTime.h"
#include "ui/Dfm.h"

namespace korva::host {
namespace {

using testing::Backend;
using testing::ParseCsv;
using testing::ScratchServerDb;
using testing::RunProgram;
using testing::ScratchDir;
using testing::Tool;

struct Totals {
  std::int64_t invoices = 0;
  double value = 0, freight = 0, weight = 0;
};
using PerManifest = std::map<std::int64_t, Totals>;

// The plain version, written apart from the report's statement: joins and
// sums only, the filters as simple conditions (the data folder keeps it, for
// every test that checks the report's totals).
std::string PlainStatement(const char* name) {
  return testing::ReadAll(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/" + name);
}

// The statement the module runs: the report window's query as its stored
// definition holds it, not a copy kept for the tests.
std::string ModuleStatement() {
  const std::string file = std::string(KORVA_SOURCE_DIR) + "/reports/U_RMontagemCargas.dfm";
  const DfmDocument doc = ParseDfm(testing::ReadAll(file), file);
  for (const auto& child : doc.root.children) {
    if (child.name != "Q_Relatorio") continue;
    for (const auto& p : child.properties) {
      if (p.name != "SQL.Strings") continue;
      std::string sql;
      for (const auto& line : p.value.list) sql += line.s + "\n";
      return sql;
    }
  }
  ADD_FAILURE() << "no Q_Relatorio.SQL in " << file;
  return {};
}

struct Filter {
  const char* name;
  double empresa = 0, romaneio = 0, motorista = 0;
  std::string placa;
  std::string from, to;   // YYYY-MM-DD[ HH:MM:SS]
};

// The same cases on a database file and on a PostgreSQL server (as the demo
// user's login), each built once.
class ReportQuery : public ::testing::TestWithParam<Backend> {
protected:
  struct Built {
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<ScratchServerDb> server;
    std::string db;
    DemoFacts facts;
  };

  void SetUp() override {
    if (GetParam() == Backend::Server && testing::AdminUrl().empty()) GTEST_SKIP() << testing::kNoServer;
    auto& b = Of(GetParam());
    if (!b) {
      b = std::make_unique<Built>();
      DemoDatabaseOptions o;
      o.data.seed = 5;
      o.data.invoices = 600;
      if (GetParam() == Backend::File) {
        b->dir = std::make_unique<ScratchDir>();
        b->db = b->dir->File("report.db");
        b->facts = BuildDemoDatabase(b->db, o);
      } else {
        b->server = std::make_unique<ScratchServerDb>("korva_report_query");
        b->facts = BuildDemoDatabase(b->server->Url(), o);
        b->db = b->server->UrlAs(o.data.user);
      }
    }
    db_ = b->db;
    facts_ = &b->facts;
  }
  static void TearDownTestSuite() {
    Of(Backend::File).reset();
    Of(Backend::Server).reset();
  }
  static std::unique_ptr<Built>& Of(Backend backend) {
    static std::unique_ptr<Built> file, server;
    return backend == Backend::File ? file : server;
  }

  static std::vector<std::string> Args(const Filter& f) {
    return {Tool("korva-sql"), "--db", db_,
            "--num", "empresa=" + std::to_string(f.empresa),
            "--num", "sequencial_romaneio=" + std::to_string(f.romaneio),
            "--num", "codigo_motorista=" + std::to_string(f.motorista),
            "--param", "placa=" + f.placa,
            "--date", "data_inicial=" + f.from, "--date", "data_final=" + f.to};
  }

  static std::vector<std::vector<std::string>> Query(const Filter& f, const std::string& sql) {
    auto args = Args(f);
    args.push_back("-c");
    args.push_back(sql);
    const auto r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return ParseCsv(r.out);
  }

  // The report's rows as CSV, the header first.
  static std::vector<std::vector<std::string>> ReportRows(const Filter& f) {
    return Query(f, ModuleStatement());
  }
  static std::size_t Col(const std::vector<std::vector<std::string>>& rows, const char* name) {
    for (std::size_t i = 0; !rows.empty() && i < rows[0].size(); ++i)
      if (rows[0][i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
  }

  static PerManifest Report(const Filter& f) {
    const auto rows = ReportRows(f);
    PerManifest out;
    if (rows.empty()) return out;
    auto col = [&](const char* name) { return Col(rows, name); };
    const auto m = col("SEQUENCIAL_ROMANEIO"), v = col("VALOR_TOTAL"), fr = col("VALOR_FRETE"), w = col("PESO_BRUTO");
    for (std::size_t i = 1; i < rows.size(); ++i) {
      Totals& t = out[std::stoll(rows[i][m])];
      ++t.invoices;
      // The group footer sums what the rows show; an empty cell adds nothing.
      auto num = [&](std::size_t c) { return rows[i][c].empty() ? 0.0 : std::stod(rows[i][c]); };
      t.value += num(v);
      t.freight += num(fr);
      t.weight += num(w);
    }
    return out;
  }

  static PerManifest Plain(const Filter& f) {
    PerManifest out;
    const auto items = Query(f, PlainStatement("ven122_totals_items.sql"));
    for (std::size_t i = 1; i < items.size(); ++i) {
      Totals& t = out[std::stoll(items[i][0])];
      t.value = std::stod(items[i][1]);
      t.weight = std::stod(items[i][2]);
    }
    const auto invoices = Query(f, PlainStatement("ven122_totals_invoices.sql"));
    for (std::size_t i = 1; i < invoices.size(); ++i) {
      Totals& t = out[std::stoll(invoices[i][0])];
      t.invoices = std::stoll(invoices[i][1]);
      t.freight = std::stod(invoices[i][2]);
    }
    return out;
  }

  static std::string Day(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

  static std::string db_;
  static DemoFacts* facts_;
};
std::string ReportQuery::db_;
DemoFacts* ReportQuery::facts_ = nullptr;

TEST_P(ReportQuery, TotalsPerManifestMatchThePlainQuery) {
  const std::string from = Day(facts_->periodStart - 10), to = Day(facts_->periodEnd) + " 23:59:59";
  const std::string monthFrom = Day(facts_->periodEnd - 30), monthTo = Day(facts_->periodEnd);
  const std::vector<Filter> filters = {
      {"everything", 0, 0, 0, "", from, to},
      {"company 1, last month", 1, 0, 0, "", monthFrom, monthTo},
      {"manifest without plate by X", 0, static_cast<double>(facts_->manifestWithoutPlate), 0, "X", from, to},
      {"one driver", 0, 0, static_cast<double>(facts_->driverEntity), "", from, to},
      {"company 2, first half", 2, 0, 0, "", from, Day((facts_->periodStart + facts_->periodEnd) / 2)},
  };
  for (const auto& f : filters) {
    SCOPED_TRACE(f.name);
    const PerManifest report = Report(f), plain = Plain(f);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(report.size(), plain.size());
    for (const auto& [manifest, p] : plain) {
      ASSERT_TRUE(report.count(manifest)) << manifest;
      const Totals& r = report.at(manifest);
      EXPECT_EQ(r.invoices, p.invoices) << manifest;
      EXPECT_NEAR(r.value, p.value, 0.005) << manifest;
      EXPECT_NEAR(r.freight, p.freight, 0.005) << manifest;
      EXPECT_NEAR(r.weight, p.weight, 0.0005) << manifest;
    }
  }
}

TEST_P(ReportQuery, FiltersThatLeaveManifestsOut) {
  const std::string from = Day(facts_->periodStart - 10), to = Day(facts_->periodEnd) + " 23:59:59";
  const PerManifest all = Report({"all", 0, 0, 0, "", from, to});
  // A manifest without a driver is listed while no driver is asked for, as
  // one without a plate is while no plate is; asking for a driver leaves it out.
  EXPECT_TRUE(all.count(facts_->manifestWithoutDriver));
  EXPECT_FALSE(Report({"one driver", 0, 0, static_cast<double>(facts_->driverEntity), "", from, to})
                   .count(facts_->manifestWithoutDriver));
  EXPECT_TRUE(all.count(facts_->manifestWithoutPlate));
  EXPECT_TRUE(all.count(facts_->manifestUnknownDriver));    // listed, with an empty driver name
  // A company the user may not see gives nothing, even when asked for by code.
  EXPECT_TRUE(Report({"hidden", static_cast<double>(facts_->hiddenCompany), 0, 0, "", from, to}).empty());
  // The plate-less manifest matches the empty plate filter and X, and no real plate.
  const double m = static_cast<double>(facts_->manifestWithoutPlate);
  EXPECT_TRUE(Report({"X", 0, m, 0, "X", from, to}).count(facts_->manifestWithoutPlate));
  EXPECT_TRUE(Report({"ABC1D23", 0, m, 0, "ABC1D23", from, to}).empty());
}

TEST_P(ReportQuery, CancelledInvoicesAndTheTimeOfDay) {
  dbe::ConnectOptions co;
  co.create = false;
  auto c = dbe::Connection::Open(db_, co);
  // A cancelled invoice the report would list but for its cancellation.
  const Variant id = c->QueryValue(
      "SELECT MIN(n.id_nota_saida) FROM korva_mat.nota_saida n, korva_ven.pedido p, korva_ven.romaneio ro "
      "WHERE p.sequencial_pedido = n.sequencial_pedido AND ro.sequencial_romaneio = p.sequencial_romaneio "
      "AND n.situacao = 'C' AND ro.codigo_motorista IS NOT NULL "
      "AND p.codigo_empresa IN (SELECT codigo_empresa FROM korva.usuario_empresa WHERE usuario = 'KORVA')");
  ASSERT_FALSE(id.IsNull());
  const dbe::ParamValues cancelled{{"id", id}};
  const std::string number = c->QueryValue("SELECT nota_saida FROM korva_mat.nota_saida WHERE id_nota_saida = :id", cancelled).ToString();
  const TDateTime issued = c->QueryValue("SELECT data_emissao FROM korva_mat.nota_saida WHERE id_nota_saida = :id", cancelled).ToDateTime();
  const std::string company = c->QueryValue(
      "SELECT e.razao_social FROM korva_mat.nota_saida n, korva_fis.empresa e "
      "WHERE e.codigo_empresa = n.codigo_empresa AND n.id_nota_saida = :id", cancelled).ToString();
  const std::string day = Day(issued);
  // Invoices carry their time of day: a final date at midnight leaves that day's invoices out.
  ASSERT_GT(issued - std::floor(issued), 0.0);
  const auto sameDayUntilMidnight = ReportRows({"midnight", 0, 0, 0, "", day, day});
  EXPECT_LE(sameDayUntilMidnight.size(), 1u);   // the header at most
  const auto wholeDay = ReportRows({"whole day", 0, 0, 0, "", day, day + " 23:59:59"});
  ASSERT_GT(wholeDay.size(), 1u);
  // The cancelled invoice is not among that day's rows, its neighbours are.
  const auto n = Col(wholeDay, "NOTA_SAIDA"), s = Col(wholeDay, "SITUACAO"), e = Col(wholeDay, "RAZAO_SOCIAL_EMPRESA");
  for (std::size_t i = 1; i < wholeDay.size(); ++i) {
    EXPECT_NE(wholeDay[i][s], "C");
    EXPECT_FALSE(wholeDay[i][n] == number && wholeDay[i][e] == company) << number;
  }
}

// The layout reads the fields by name; their text lengths follow from the
// schema's columns.
TEST_P(ReportQuery, FieldsAreNamedAsTheLayoutReadsThem) {
  struct Field { const char* name; dbe::FieldType type; int size; };
  using F = dbe::FieldType;
  const Field expected[] = {
      {"SEQUENCIAL_ROMANEIO", F::Float, 0}, {"NOME_MOTORISTA", F::Text, 60}, {"CODIGO_MOTORISTA", F::Float, 0},
      {"DATA_EMISSAO", F::DateTime, 0}, {"DATA_ENTREGA", F::DateTime, 0}, {"CODIGO_CLIENTE", F::Float, 0},
      {"RAZAO_SOCIAL_CLIENTE", F::Text, 60}, {"NOME_FANTAZIA", F::Text, 50}, {"FRETE", F::Text, 1},
      {"CNPJ_CLIENTE", F::Text, 20}, {"NOTA_SAIDA", F::Float, 0}, {"SERIE", F::Text, 3},
      {"PLACA_VEICULO", F::Text, 20}, {"PESO_BRUTO", F::Float, 0}, {"VALOR_TOTAL", F::Float, 0},
      {"LOCAL_ENTREGA", F::Float, 0}, {"SITUACAO", F::Text, 1}, {"CODBARRA", F::Text, 44},
      {"RAZAO_SOCIAL_EMPRESA", F::Text, 60}, {"CODIGO_REPRESENTANTE", F::Float, 0},
      {"DESCRICAO_ESPECIE_COBRANCA", F::Text, 30}, {"DESCRICAO_LOCAL_ENTREGA", F::Text, 211},
      {"OBSERVACAO", F::Memo, 1024}, {"P_EMPRESA", F::Text, 60}, {"P_ROMANEIO", F::Text, -1},
      {"P_PERIODO", F::Text, -1}, {"DESCRICAO_TIPO_COMISSAO", F::Text, 30}, {"DATA_EMBARQUE", F::DateTime, 0},
      {"P_EMPRESA_1", F::Text, 103}, {"P_ROMANEIO_1", F::Text, -1}, {"P_MOTORISTA", F::Text, 103},
      {"P_PLACA", F::Text, -1}, {"NUMERO_PEDIDO", F::Text, 15}, {"VALOR_FRETE", F::Float, 0},
      {"SETOR_ENTREGA", F::Text, 30}, {"USUARIO", F::Text, 30},
  };
  dbe::ConnectOptions co;
  co.create = false;
  auto c = dbe::Connection::Open(db_, co);
  auto st = c->Prepare(ModuleStatement());
  const auto& fields = st->Fields();
  ASSERT_EQ(fields.size(), std::size(expected));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fields[i].name, expected[i].name);
    // Numbers may come as integers or floats; texts and dates must be what they are.
    if (expected[i].type == F::Float) {
      EXPECT_TRUE(fields[i].type == F::Float || fields[i].type == F::Integer);
    } else {
      EXPECT_EQ(fields[i].type, expected[i].type);
    }
    // Lengths of texts made from parameters are the dialect's business, not the schema's.
    if (expected[i].size >= 0) {
      EXPECT_EQ(fields[i].size, expected[i].size);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportQuery, ::testing::Values(Backend::File, Backend::Server),
                         [](const ::testing::TestParamInfo<Backend>& i) { return std::string(testing::BackendName(i.param)); });

}  // namespace
}  // namespace korva::host
