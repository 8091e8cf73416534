// The deterministic demo-data generator: seeds, counts, schema fit and the
// special cases other tests rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../LocaleSupport.h"
#include "DdlColumns.h"
#include "demo/Brasil.h"
#include "demo/Generator.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::host {
namespace {

// Runs the demo generator into memory and checks what it hands over, with no database involved.
// Capture keeps the rows of each table in the order they arrive, and the tests read them back by
// column name through Col, Find and Get. Tests about the content of the data share the one set
// that Seed1 builds and must leave it unchanged; those that vary seed, size or options fill a
// Capture of their own. The checks go from repeatability and pinned counts to schema fit, special
// cases, references between tables and refused options.
struct Capture : DemoSink {
  std::map<DemoTable, std::vector<std::vector<Variant>>> rows;
  void Row(DemoTable t, const std::vector<Variant>& v) override { rows[t].push_back(v); }
};

// Turns a column name into its index in a captured row, which has the order of Shape(t).columns.
// An unknown name marks the test as failed but still returns 0, so the caller goes on with the
// first column and later failures in that test may only be an echo of this one.
int Col(DemoTable t, std::string_view name) {
  const auto& cols = Shape(t).columns;
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (cols[i] == name) return static_cast<int>(i);
  ADD_FAILURE() << "no column " << name;
  return 0;
}

struct Generated {
  Capture data;
  DemoFacts facts;
  // Scans the table from its first row and returns the first match, or nullptr if none has that
  // key. The pointer leads into data.rows, so it holds only while this object lives unchanged. A
  // table that received no row at all makes at() throw instead of giving nullptr.
  const std::vector<Variant>* Find(DemoTable t, std::string_view keyColumn, const Variant& key) const {
    const int k = Col(t, keyColumn);
    for (const auto& r : data.rows.at(t))
      if (r[k] == key) return &r;
    return nullptr;
  }
  // A missing row gives a default Variant rather than a failure. Where the row's existence itself
  // matters, call Find and check the pointer.
  Variant Get(DemoTable t, std::string_view keyColumn, const Variant& key, std::string_view column) const {
    const auto* r = Find(t, keyColumn, key);
    return r ? (*r)[Col(t, column)] : Variant();
  }
};

// Built on the first call and kept for the rest of the run, so the tests that use it pay for 1,000
// invoices once and do not depend on which of them runs first.
const Generated& Seed1() {
  static const Generated g = [] {
    Generated x;
    DemoOptions o;
    o.seed = 1;
    o.invoices = 1000;
    x.facts = GenerateDemoData(o, x.data);
    return x;
  }();
  return g;
}

// Folds the values into one 64-bit number by xor and multiply, wrapping on overflow. Tables go in
// DemoTable order and rows in order of arrival, so the same rows sent in another order give
// another result. Table names and row ends are not mixed in.
std::uint64_t Fingerprint(const Capture& c) {
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&](std::string_view s) {
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ULL;
    // Closes each value with a byte that valid UTF-8 text cannot contain, so that "ab","c" and
    // "a","bc" do not hash alike.
    h = (h ^ 0xFF) * 1099511628211ULL;
  };
  for (const auto& [t, rows] : c.rows)
    for (const auto& r : rows)
      for (const auto& v : r) {
        if (v.Type() == VarType::Bytes) mix(std::string(v.AsBytes().begin(), v.AsBytes().end()));
        else if (v.Type() == VarType::DateTime || v.Type() == VarType::Float)
          mix(korva::testing::NumberText(v.ToFloat()));
        else mix(v.ToString());
      }
  return h;
}

TEST(DemoGenerator, SameSeedSameRowsOtherSeedOtherRows) {
  DemoOptions o;
  o.invoices = 300;
  Capture a, b, c;
  // Two runs with the same options in one process: a generator that carried state over from the
  // first call would differ here.
  GenerateDemoData(o, a);
  GenerateDemoData(o, b);
  o.seed = 2;
  GenerateDemoData(o, c);
  EXPECT_EQ(Fingerprint(a), Fingerprint(b));
  EXPECT_NE(Fingerprint(a), Fingerprint(c));
}

// Pinned for seed 1 and 1,000 invoices: a change here changes every demo
// database built from now on, which tests and benchmarks compare against.
TEST(DemoGenerator, CountsForSeedOne) {
  const auto& f = Seed1().facts;
  const std::map<DemoTable, std::int64_t> expected = {
      {DemoTable::NotaSaida, 1000}, {DemoTable::NotaFiscal, 1000}, {DemoTable::Empresa, 4},
      {DemoTable::UsuarioEmpresa, 8}, {DemoTable::Romaneio, 59}, {DemoTable::Pedido, 988},
      {DemoTable::ItemPedido, 4016}, {DemoTable::Cliente, 66}, {DemoTable::Produto, 40},
      {DemoTable::Representante, 8}, {DemoTable::Funcionario, 10}, {DemoTable::InconsistenciaPendente, 7},
  };
  // Compares the generator's own tally, not the captured rows. There are 12 fewer orders than
  // invoices (988 against 1,000) because an order may be invoiced in two parts.
  for (const auto& [t, n] : expected) EXPECT_EQ(f.rows.at(t), n) << Shape(t).name;
  EXPECT_EQ(f.hiddenCompany, 4);
  EXPECT_EQ(f.visibleCompanies, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.cancelledInvoice, 5);
  // A fixed date, so the demo data do not move with the day the test runs.
  EXPECT_EQ(f.periodEnd, EncodeDate(2026, 12, 15));
}

// Holds the generated values against the declared columns for several seeds. The checks are
// ASSERTs, so the first bad value ends the test instead of repeating itself for thousands of rows.
TEST(DemoGenerator, RowsFitTheSchema) {
  const auto sizes = testing::DeclaredTextSizes();
  const auto notNull = testing::DeclaredNotNull();
  for (std::uint64_t seed : {1, 2, 3, 99}) {
    SCOPED_TRACE(seed);
    Capture data;
    DemoOptions o;
    o.seed = seed;
    o.invoices = 1500;
    GenerateDemoData(o, data);
    for (const auto& [t, rows] : data.rows) {
      const auto& shape = Shape(t);
      const std::string table(shape.name);
      ASSERT_TRUE(sizes.count(table)) << table << " is not in the schema";
      for (const auto& r : rows) {
        // Must come before the loop, which uses the row's index to look up shape.columns.
        ASSERT_EQ(r.size(), shape.columns.size()) << table;
        for (std::size_t i = 0; i < r.size(); ++i) {
          const std::string col(shape.columns[i]);
          if (notNull.at(table).count(col)) {
            ASSERT_FALSE(r[i].IsNull()) << table << "." << col;
          }
          if (r[i].Type() != VarType::String) continue;
          // Oracle stores '' as NULL, so an empty string would not come back as it was sent.
          ASSERT_FALSE(r[i].ToString().empty()) << table << "." << col << ": '' must be sent as Null";
          const auto it = sizes.at(table).find(col);
          ASSERT_NE(it, sizes.at(table).end()) << table << "." << col << " is no text column";
          // The limit counts characters, not bytes: "São" is 3 characters but 4 bytes in UTF-8.
          ASSERT_LE(Utf8Length(r[i].ToString()), static_cast<std::size_t>(it->second)) << table << "." << col;
        }
      }
    }
  }
}

TEST(DemoGenerator, SpecialCasesTheReportTestsUse) {
  const auto& g = Seed1();
  const auto& f = g.facts;
  using T = DemoTable;
  // Manifests: without plate (driver set), without driver (plate set), driver without employee.
  EXPECT_TRUE(g.Get(T::Romaneio, "sequencial_romaneio", Variant(f.manifestWithoutPlate), "placa_veiculo").IsNull());
  // Also shows that the manifest exists with its driver, so the missing plate is the special case
  // and not a missing row.
  EXPECT_FALSE(g.Get(T::Romaneio, "sequencial_romaneio", Variant(f.manifestWithoutPlate), "codigo_motorista").IsNull());
  EXPECT_TRUE(g.Get(T::Romaneio, "sequencial_romaneio", Variant(f.manifestWithoutDriver), "codigo_motorista").IsNull());
  EXPECT_FALSE(g.Get(T::Romaneio, "sequencial_romaneio", Variant(f.manifestWithoutDriver), "placa_veiculo").IsNull());
  EXPECT_EQ(g.Get(T::Romaneio, "sequencial_romaneio", Variant(f.manifestUnknownDriver), "codigo_motorista"),
            Variant(f.unknownDriverCode));
  // The code stands on the manifest but leads to no employee, which a lookup of the driver's name
  // has to survive.
  EXPECT_EQ(g.Find(T::Funcionario, "codigo_funcionario", Variant(f.unknownDriverCode)), nullptr);
  // Each special manifest belongs to a company the user sees and carries orders.
  for (std::int64_t m : {f.manifestWithoutPlate, f.manifestWithoutDriver, f.manifestUnknownDriver}) {
    const Variant company = g.Get(T::Romaneio, "sequencial_romaneio", Variant(m), "codigo_empresa");
    EXPECT_NE(company, Variant(f.hiddenCompany)) << m;
    EXPECT_NE(g.Find(T::Pedido, "sequencial_romaneio", Variant(m)), nullptr) << m;
  }
  // Drivers and entities.
  const auto entityOf = [&](std::int64_t code) { return g.Get(T::Funcionario, "codigo_funcionario", Variant(code), "id_entidade"); };
  EXPECT_TRUE(entityOf(f.employeeWithoutEntity).IsNull());
  EXPECT_EQ(g.Get(T::Entidade, "id_entidade", entityOf(f.driverEntity), "ativo"), Variant(1));
  EXPECT_EQ(g.Get(T::Entidade, "id_entidade", entityOf(f.employeeInactiveEntity), "ativo"), Variant(0));
  // A cancelled invoice, and its electronic invoice cancelled as well.
  EXPECT_EQ(g.Get(T::NotaSaida, "id_nota_saida", Variant(f.cancelledInvoice), "situacao"), Variant("C"));
  // Looks up the electronic invoice by the outgoing invoice's own id, so it relies on both having
  // the same number, 5 for this seed.
  EXPECT_EQ(g.Get(T::NotaFiscal, "id_nota_fiscal", Variant(f.cancelledInvoice), "status"), Variant("C"));
  // The hidden company has manifests but no permission row for the demo user.
  for (const auto& r : g.data.rows.at(T::UsuarioEmpresa))
    if (r[0] == Variant("KORVA")) {
      EXPECT_NE(r[1], Variant(f.hiddenCompany));
    }
  bool hiddenHasManifests = false;
  // Reads the company by position: column 1 of a manifest row is codigo_empresa.
  for (const auto& r : g.data.rows.at(T::Romaneio)) hiddenHasManifests |= r[1] == Variant(f.hiddenCompany);
  EXPECT_TRUE(hiddenHasManifests);
  EXPECT_TRUE(g.Get(T::Cliente, "codigo_cliente", Variant(f.customerWithoutSector), "id_setor_entrega").IsNull());
  EXPECT_TRUE(g.Get(T::Representante, "codigo_representante", Variant(f.representativeWithoutCommission), "id_tipo_comissao").IsNull());
  EXPECT_FALSE(g.Get(T::Pedido, "sequencial_pedido", Variant(f.orderWithDeliveryPlace), "sequencial_local_entrega").IsNull());
  // Long pending inconsistencies of the demo user.
  int longOnes = 0;
  for (const auto& r : g.data.rows.at(T::InconsistenciaPendente))
    if (r[1] == Variant("KORVA") && Utf8Length(r[7].ToString()) > 250) ++longOnes;
  EXPECT_GE(longOnes, 3);
}

// Few invoices leave little room for the special manifests, so 30 seeds are tried at 120 invoices
// each.
TEST(DemoGenerator, SpecialManifestsWhateverTheSeed) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Capture c;
    DemoOptions o;
    o.seed = seed;
    o.invoices = 120;
    const DemoFacts f = GenerateDemoData(o, c);
    std::map<std::int64_t, int> orders;
    for (const auto& r : c.rows.at(DemoTable::Pedido))
      if (!r[Col(DemoTable::Pedido, "sequencial_romaneio")].IsNull()) ++orders[r[Col(DemoTable::Pedido, "sequencial_romaneio")].ToInt64()];
    for (std::int64_t m : {f.manifestWithoutPlate, f.manifestWithoutDriver, f.manifestUnknownDriver}) {
      // Has to stop the test when it fails: m - 1 is used below as an unsigned index, and 0 would
      // wrap to a huge one.
      ASSERT_GT(m, 0) << "seed " << seed;
      // A manifest that no order names is absent from the map, and [] then gives 0, which fails as
      // intended.
      EXPECT_GT(orders[m], 0) << "seed " << seed << " manifest " << m;
      // Manifests are numbered from 1 in the order they are sent, so manifest 1 is row 0.
      EXPECT_NE(c.rows.at(DemoTable::Romaneio)[static_cast<std::size_t>(m - 1)][1], Variant(f.hiddenCompany)) << "seed " << seed;
    }
    EXPECT_GT(f.cancelledInvoice, 0);
  }
}

TEST(DemoGenerator, RowsReferToEachOther) {
  const auto& g = Seed1();
  using T = DemoTable;
  for (const auto& n : g.data.rows.at(T::NotaSaida)) {
    const Variant order = n[Col(T::NotaSaida, "sequencial_pedido")];
    const auto* p = g.Find(T::Pedido, "sequencial_pedido", order);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n[Col(T::NotaSaida, "codigo_cliente")], (*p)[Col(T::Pedido, "codigo_cliente")]);
    EXPECT_EQ(n[Col(T::NotaSaida, "codigo_empresa")], (*p)[Col(T::Pedido, "codigo_empresa")]);
    const TDateTime issued = n[Col(T::NotaSaida, "data_emissao")].ToDateTime();
    // Dates count in days, so an invoice may be issued up to 8 days before the period starts.
    EXPECT_GE(issued, g.facts.periodStart - 8);
    // The end is a date at midnight. Staying below the next midnight admits any time of day on the
    // last day, 15/12/2026 here.
    EXPECT_LT(issued, g.facts.periodEnd + 1);
    // The electronic invoice's key is valid and names the company's CNPJ and the number.
    const auto* nfe = g.Find(T::NotaFiscal, "id_nota_fiscal", n[Col(T::NotaSaida, "id_nota_fiscal")]);
    ASSERT_NE(nfe, nullptr);
    const std::string key = (*nfe)[Col(T::NotaFiscal, "chave_acesso")].ToString();
    EXPECT_TRUE(IsValidAccessKey(key)) << key;
    std::string cnpj = g.Get(T::Empresa, "codigo_empresa", n[Col(T::NotaSaida, "codigo_empresa")], "cnpj").ToString();
    // The company's CNPJ may be stored with punctuation, while the key holds its 14 digits alone.
    std::erase_if(cnpj, [](char c) { return c < '0' || c > '9'; });
    // An access key begins with 2 digits for the state and 4 for year and month, so the CNPJ
    // starts at index 6.
    EXPECT_EQ(key.substr(6, 14), cnpj);
    // After the CNPJ come 2 digits of model and 3 of series: 6 + 14 + 2 + 3 = 25. Reading the 9
    // digits as a number drops the leading zeros, so "000000123" equals invoice 123.
    EXPECT_EQ(std::stoll(key.substr(25, 9)), n[Col(T::NotaSaida, "nota_saida")].ToInt64());
    // An order's manifest belongs to the order's company.
    const Variant manifest = (*p)[Col(T::Pedido, "sequencial_romaneio")];
    if (!manifest.IsNull()) {
      EXPECT_EQ(g.Get(T::Romaneio, "sequencial_romaneio", manifest, "codigo_empresa"), (*p)[Col(T::Pedido, "codigo_empresa")]);
    }
    // A delivery place is one of the order's customer's places.
    const Variant place = (*p)[Col(T::Pedido, "sequencial_local_entrega")];
    if (!place.IsNull()) {
      EXPECT_EQ(g.Get(T::LocalEntrega, "sequencial_local_entrega", place, "codigo_cliente"), (*p)[Col(T::Pedido, "codigo_cliente")]);
    }
  }
  std::set<std::int64_t> products;
  for (const auto& r : g.data.rows.at(T::Produto)) products.insert(r[0].ToInt64());
  std::set<std::string> itemKinds;
  for (const auto& r : g.data.rows.at(T::ItemPedido)) {
    EXPECT_TRUE(products.count(r[Col(T::ItemPedido, "sequencial_produto")].ToInt64()));
    // Joins unit and shipped flag into one key, such as "P" and 1 into "P1". The set compared
    // below must match exactly, so an unexpected unit fails as much as a missing one.
    itemKinds.insert(r[Col(T::ItemPedido, "tipo_unidade_medida")].ToString() + r[Col(T::ItemPedido, "expedido")].ToString());
  }
  // Every branch of the report's weight and value rules occurs.
  EXPECT_EQ(itemKinds, (std::set<std::string>{"E0", "E1", "P0", "P1", "U0", "U1"}));
}

TEST(DemoGenerator, RejectsOptionsOutOfRange) {
  Capture c;
  for (std::int64_t n : {0LL, -5LL, 10'000'001LL}) {
    DemoOptions o;
    o.invoices = n;
    EXPECT_THROW(GenerateDemoData(o, c), EConvertError) << n;
  }
  DemoOptions o;
  // The invoice count keeps its default here, so the months alone cause the refusal.
  o.months = 0;
  EXPECT_THROW(GenerateDemoData(o, c), EConvertError);
  // The same Capture served the refused calls, so its being empty shows that options are checked
  // before the first row is sent.
  EXPECT_TRUE(c.rows.empty());
}

TEST(DemoGenerator, MakesExactlyTheInvoicesAsked) {
  // Orders invoiced in two parts must not overshoot the scale.
  for (std::int64_t n : {1, 2, 3, 40, 777}) {
    Capture c;
    DemoOptions o;
    o.invoices = n;
    const DemoFacts f = GenerateDemoData(o, c);
    EXPECT_EQ(f.rows.at(DemoTable::NotaSaida), n);
  }
}

}  // namespace
}  // namespace korva::host
