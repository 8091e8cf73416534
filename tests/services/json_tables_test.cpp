// The boleto API key tables: contents, lookups and their life at load/unload.
#include <gtest/gtest.h>
#include "services/UDeDadosParaJSON.h"

namespace {

using namespace korva::services::UDeDadosParaJSON;

// Builds the tables before each test and clears them after it, even when an assertion ended the
// test early. Table pointers must therefore be fetched inside a test and not kept beyond it.
class JsonTables : public ::testing::Test {
protected:
  void SetUp() override { Initialize(); }
  void TearDown() override { Finalize(); }
};

// Count, first key and last key together pin the order of each table, so an entry added, removed
// or moved to either end shows up here.
TEST_F(JsonTables, TablesHoldTheirEntriesInInsertionOrder) {
  struct Case {
    const TCamposJSON* table;
    int count;
    const char* first;
    const char* last;
  } cases[] = {
      {CamposTituloJSON(), 58, "LOCAL_PAGAMENTO", ""},
      {CamposImpressaoJSON(), 1, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO"},
      {CamposCedenteJSON(), 11, "CedenteRazaoSocial", "CedenteEmail"},
      {CamposContaJSON(), 10, "ContaCodigoBanco", "ContaImpressaoAtualizada"},
      {CamposConvenioJSON(), 15, "ConvenioNumero", "ConvenioNossoNumeroBanco"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.table, nullptr);
    EXPECT_EQ(c.table->Count(), c.count);
    EXPECT_EQ(c.table->Strings(0), c.first);
    EXPECT_EQ(c.table->Strings(c.count - 1), c.last);
  }
  // Indexes start at 0, so 57 is the last of 58 entries and 58 is the first that raises
  // std::out_of_range.
  EXPECT_EQ(CamposTituloJSON()->Objects(57)->NomeColunaAPI(), "TituloTipoCobranca");
  EXPECT_THROW(CamposTituloJSON()->Strings(58), std::out_of_range);
}

TEST_F(JsonTables, ValorMapsToTheMoneyKey) {
  const TDeDadosParaJSON* m = CamposTituloJSON()->Find("VALOR");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->NomeColunaDataSet(), "VALOR");
  EXPECT_EQ(m->NomeColunaAPI(), "TituloValor");
  EXPECT_EQ(m->TipoDoCampoJSON(), tpMoney);
  // Pins the number behind the enumerator, so reordering the enumeration fails here even where the
  // names still match.
  EXPECT_EQ(static_cast<int>(tpMoney), 6);
  // The only money entry: every other title entry is a string.
  for (int i = 0; i < CamposTituloJSON()->Count(); ++i) {
    if (CamposTituloJSON()->Strings(i) != "VALOR") {
      EXPECT_EQ(CamposTituloJSON()->Objects(i)->TipoDoCampoJSON(), tpString) << i;
    }
  }
}

// Keys need not be unique: 26 of the 58 entries have an empty one. A search by key stops at the
// first of them, index 25, so the other 25 can be reached only by index.
TEST_F(JsonTables, EmptyKeyFindsTheFirstKeylessEntry) {
  const TCamposJSON& t = *CamposTituloJSON();
  int keyless = 0;
  // The bool from empty() adds 1 or 0 to the count.
  for (int i = 0; i < t.Count(); ++i) keyless += t.Strings(i).empty();
  EXPECT_EQ(keyless, 26);
  int at = t.IndexOf("");
  EXPECT_EQ(at, 25);
  EXPECT_EQ(t.Objects(at)->NomeColunaAPI(), "TituloCodDesconto");
  EXPECT_EQ(t.Objects(at)->NomeColunaDataSet(), "");
}

// A miss is -1 from IndexOf and a null pointer from Find, never an exception. Keys are compared in
// full, so VALOR_TOTAL does not fall back to VALOR.
TEST_F(JsonTables, LookupsIgnoreCaseAndMissKeysCleanly) {
  EXPECT_EQ(CamposTituloJSON()->IndexOf("valor"), CamposTituloJSON()->IndexOf("VALOR"));
  EXPECT_EQ(CamposTituloJSON()->IndexOf("VALOR_TOTAL"), -1);
  EXPECT_EQ(CamposTituloJSON()->Find("TituloValor"), nullptr);  // keys are columns, not JSON keys
}

// These names can be looked up because they are themselves keys in the table, unlike TituloValor,
// which is only the API name of VALOR.
TEST_F(JsonTables, SomeColumnsMapOntoAKeyOfTheSameName) {
  for (const char* key : {"SacadoEnderecoPais", "SacadoTelefone", "SacadoCelular", "TituloDocEspecie",
                          "TituloCodigoMulta", "TituloDataMulta", "TituloCodProtesto"}) {
    const TDeDadosParaJSON* m = CamposTituloJSON()->Find(key);
    ASSERT_NE(m, nullptr) << key;
    EXPECT_EQ(m->NomeColunaAPI(), key);
  }
}

// One sample or more per table, covering string, integer and boolean kinds.
TEST_F(JsonTables, KeyedTablesCarryOnlyTheKind) {
  struct Case {
    const TCamposJSON* table;
    const char* key;
    TJSONTipoCampo kind;
  } cases[] = {
      {CamposImpressaoJSON(), "TIPO_IMPRESSAO_PLUGBOLETO", tpInteger},
      {CamposCedenteJSON(), "CedenteCPFCNPJ", tpString},
      {CamposContaJSON(), "ContaValidacaoAtiva", tpBoolean},
      {CamposContaJSON(), "ContaImpressaoAtualizada", tpBoolean},
      {CamposConvenioJSON(), "ConvenioReiniciarDiariamente", tpBoolean},
      {CamposConvenioJSON(), "ConvenioUtilizaVan", tpBoolean},
      {CamposConvenioJSON(), "Conta", tpInteger},
      {CamposConvenioJSON(), "ConvenioDensidaDeRemessa", tpInteger},
      {CamposConvenioJSON(), "ConvenioNossoNumeroBanco", tpBoolean},
      {CamposConvenioJSON(), "ConvenioApiSecret", tpString},
  };
  for (const Case& c : cases) {
    const TDeDadosParaJSON* m = c.table->Find(c.key);
    ASSERT_NE(m, nullptr) << c.key;
    EXPECT_EQ(m->TipoDoCampoJSON(), c.kind) << c.key;
  }
  // The print table is left out of the loop below because its entry does have an API name that
  // differs from its key.
  EXPECT_EQ(CamposImpressaoJSON()->Objects(0)->NomeColunaAPI(), "TipoImpressao");
  for (const TCamposJSON* t : {CamposCedenteJSON(), CamposContaJSON(), CamposConvenioJSON()})
    for (int i = 0; i < t->Count(); ++i) {
      EXPECT_EQ(t->Objects(i)->NomeColunaDataSet(), "");
      EXPECT_EQ(t->Objects(i)->NomeColunaAPI(), "");
    }
}

// A plain TEST in a suite of its own: the fixture would already have called Initialize, and the
// first check needs tables that are not built. It also relies on earlier fixture tests having
// cleared theirs.
TEST(JsonTablesLife, BuiltAtLoadAndClearedAtUnloadAnyNumberOfTimes) {
  EXPECT_EQ(CamposTituloJSON(), nullptr);
  // The second round proves that the tables can be built again after they were cleared.
  for (int round = 0; round < 2; ++round) {
    Initialize();
    Initialize();  // a second load keeps the same tables
    ASSERT_NE(CamposConvenioJSON(), nullptr);
    // Still 58 and not 116, so the repeated load did not append the entries twice.
    EXPECT_EQ(CamposTituloJSON()->Count(), 58);
    // One Finalize undoes both Initialize calls; loads are not counted.
    Finalize();
    EXPECT_EQ(CamposTituloJSON(), nullptr);
    EXPECT_EQ(CamposImpressaoJSON(), nullptr);
    EXPECT_EQ(CamposCedenteJSON(), nullptr);
    EXPECT_EQ(CamposContaJSON(), nullptr);
    EXPECT_EQ(CamposConvenioJSON(), nullptr);
  }
}

}  // namespace
