// Data classes: published properties and their flags, optional elements and
// their specified marks, ownership and the order things are freed in.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "services/ServiceUnits.h"
#include "services/WSCargas.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"
#include "soap/Catalogue.h"
#include "soap/Remotable.h"

namespace {

using namespace korva;
using namespace korva::soap;
using services::WSIntegracaoRavex::DestinatarioProgramacao;
using services::WSIntegracaoRavex::programacao;

// Loads the service units before each test that uses generated classes and unloads them
// afterwards, since a typed object such as programacao cannot be constructed without its unit. The
// tests first compare class descriptions, read from the registered catalogue, with literal tables,
// then follow one object through assignment, replacement and destruction. Spy values write to a
// log when freed, which makes ownership and order visible. The enumeration test builds its own
// small catalogue from text, and the decimal and date tests need no units.
class Loaded : public ::testing::Test {
protected:
  void SetUp() override { services::InitializeServiceUnits(); }
  void TearDown() override { services::FinalizeServiceUnits(); }
};

// Walks the class's properties rather than the assignments, so the names come back in class order
// whatever order the caller set them in.
std::vector<std::string> StoredElements(const TRemotable& obj) {
  std::vector<std::string> out;
  for (const TPropInfo& p : obj.ClassType().Properties())
    if (obj.IsStored(p)) out.push_back(p.Name);
  return out;
}

// A plain copy of what is compared for a property. The flags stay a raw number, so a change in a
// single bit fails the comparison.
struct PropShape {
  std::string name;
  TPropKind kind;
  unsigned flags;
};

std::vector<PropShape> Shape(const TRemotableClass& cls) {
  std::vector<PropShape> out;
  for (const TPropInfo& p : cls.Properties()) out.push_back({p.Name, p.Kind, p.Flags});
  return out;
}

// Comparing two vectors of PropShape needs this. It is found through the namespace of PropShape,
// so it has to stay in the same namespace as the struct.
bool operator==(const PropShape& a, const PropShape& b) {
  return a.name == b.name && a.kind == b.kind && a.flags == b.flags;
}

// GoogleTest finds this by its name and argument type. Without it a failed comparison would print
// the bytes of each PropShape instead of a readable name, kind and flags.
void PrintTo(const PropShape& p, std::ostream* os) {
  *os << p.name << ":" << PropKindName(p.kind) << ":" << p.flags;
}

TEST_F(Loaded, TheToldClassesHaveTheirPropertiesAndFlagsInOrder) {
  using K = TPropKind;
  // The five rows with flag 1 are the ones a new programacao leaves out until they are assigned.
  // The four with 4 or 0 are the ones it writes from the start, as
  // ANewProgramacaoWritesOnlyItsRequiredElements checks.
  EXPECT_EQ(Shape(programacao().ClassType()),
            (std::vector<PropShape>{{"nrProgramacao", K::Text, 1}, {"cdProduto", K::Text, 1},
                                    {"vlPeso", K::Decimal, 4}, {"cdTipoCarga", K::Text, 1},
                                    {"nrCGCCPFLocalCarregamento", K::Text, 1}, {"dtPrevIniCarreg", K::DateTime, 0},
                                    {"dtPrevFimCarreg", K::DateTime, 0}, {"dtConfirmacao", K::DateTime, 0},
                                    {"destinatarios", K::ObjectArray, 1}}));
  EXPECT_EQ(Shape(DestinatarioProgramacao().ClassType()),
            (std::vector<PropShape>{{"nrCGCCPFLocalDescarga", K::Text, 1}, {"dsCliDestino", K::Text, 1},
                                    {"cdCidDestino", K::Text, 1}, {"dtPrevChegada", K::DateTime, 0},
                                    {"cdProdutoDestinatario", K::Text, 1}, {"vlProdutoDestinatario", K::Decimal, 4},
                                    {"nrControleProgramacao1", K::Text, 1}, {"Observacao", K::Text, 1},
                                    {"flTrocaNota", K::Text, 1}}));
  EXPECT_EQ(Shape(services::WS_PamCard::requestTO().ClassType()),
            (std::vector<PropShape>{{"context", K::Text, 9}, {"fields", K::ObjectArray, 15}}));
  EXPECT_EQ(Shape(services::WS_PamCard::fieldTO().ClassType()),
            (std::vector<PropShape>{{"key", K::Text, 9}, {"value", K::Text, 9}}));
  std::vector<PropShape> cep;
  for (const char* n : {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}) cep.push_back({n, K::Text, 0});
  EXPECT_EQ(Shape(services::WS_CEP::CepStruct().ClassType()), cep);
  std::vector<PropShape> nfe;
  for (const char* n : {"chave", "situacao", "serie", "dtautorizacao", "dtemissao", "dtcancelamento",
                        "docdestinatario", "nomedestinatario", "cnpj"})
    nfe.push_back({n, K::Text, 0});
  // Appended after the nine text rows because the comparison is by position: fourteen rows in all,
  // with nnf tenth.
  nfe.insert(nfe.end(), {{"nnf", K::Int32, 0}, {"codnf", K::Int32, 0}, {"xmldestinatario", K::Text, 0},
                         {"eventos", K::Int32, 0}, {"email", K::Text, 0}});
  EXPECT_EQ(Shape(services::WS_MDE::NFeStruct().ClassType()), nfe);
}

TEST_F(Loaded, ResultWrappersShareOneShapeAndTheElementClassInheritsIt) {
  using K = TPropKind;
  const auto& types = services::WSCargas::Catalogue().Types();
  struct Case {
    const char* cls;
    K payload;
    unsigned flags;
    const char* payloadType;
  } cases[] = {
      {"RetornoOfboolean2", K::Boolean, 1, nullptr},
      {"RetornoOfboolean", K::Boolean, 1, nullptr},
      {"RetornoOfstring2", K::Text, 5, nullptr},
      {"RetornoOfint2", K::Int32, 1, nullptr},
      {"RetornoOfCargaVQbIXuKl2", K::Object, 5, "Carga4"},
      {"RetornoOfArrayOfstringuHEDJ7Dj2", K::TextArray, 5, "ArrayOfstring"},
      {"RetornoOfArrayOfProtocolosVQbIXuKl2", K::ObjectArray, 5, "ArrayOfProtocolos2"},
      {"RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2", K::Enum, 1, "RetornoSolicitacaoCancelamento"},
  };
  // One expected table serves every case: only the kind and flags of Objeto vary. RetornoOfboolean
  // has to show the same five rows as its parent, so Properties() must include what a class
  // inherits.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const TRemotableClass* cls = types.FindClass(c.cls);
    // Stops the test here, because the lines below dereference cls.
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(Shape(*cls), (std::vector<PropShape>{{"CodigoMensagem", K::Int32, 1}, {"DataRetorno", K::Text, 5},
                                                   {"Mensagem", K::Text, 5}, {"Objeto", c.payload, c.flags},
                                                   {"Status", K::Boolean, 1}}));
    // A null payloadType means the case makes no claim about the property's type, so Type is not
    // dereferenced for it.
    if (c.payloadType) {
      EXPECT_EQ(cls->FindProperty("Objeto")->Type->Name(), c.payloadType);
    }
  }
  const TRemotableClass* element = types.FindClass("RetornoOfboolean");
  // Compares addresses: the parent must be the very description registered under that name, not
  // another with the same shape.
  EXPECT_EQ(element->Parent(), types.FindClass("RetornoOfboolean2"));
}

TEST_F(Loaded, ANewProgramacaoWritesOnlyItsRequiredElements) {
  programacao p;
  const std::vector<std::string> required{"vlPeso", "dtPrevIniCarreg", "dtPrevFimCarreg", "dtConfirmacao"};
  EXPECT_EQ(StoredElements(p), required);
  EXPECT_FALSE(p.IsSpecified("nrProgramacao"));

  p.nrProgramacao("");  // even the empty text marks it
  EXPECT_TRUE(p.IsSpecified("nrProgramacao"));
  std::vector<std::string> withNumber{"nrProgramacao"};
  // The number is declared first in the class, so it leads the expected list although it was
  // assigned after the object was made.
  withNumber.insert(withNumber.end(), required.begin(), required.end());
  EXPECT_EQ(StoredElements(p), withNumber);
  EXPECT_EQ(p.nrProgramacao(), "");

  p.Setdestinatarios({});  // an empty list is still an assigned one
  EXPECT_TRUE(p.IsStored("destinatarios"));
  EXPECT_FALSE(p.IsStored("cdProduto"));
  // A required element has no mark to set.
  p.vlPeso(std::make_unique<TXmlDecimal>("1.5"));
  EXPECT_FALSE(p.IsSpecified("vlPeso"));
  EXPECT_EQ(p.vlPeso()->Text(), "1.5");
}

// Objects that note when they are freed.
using Log = std::vector<std::string>;
// Derives from the real item class, so a programacao can own it like any other recipient. The
// destructor overrides a virtual one and therefore runs when the object is deleted through the
// base. The log is held by reference and must outlive the spy.
struct SpyRecipient : DestinatarioProgramacao {
  SpyRecipient(Log& log, std::string name) : log(log), name(std::move(name)) {}
  ~SpyRecipient() override { log.push_back(name); }
  Log& log;
  std::string name;
};
// Stands in for a decimal value. It carries no number of its own, since only the moment of its
// destruction matters.
struct SpyDecimal : TXmlDecimal {
  SpyDecimal(Log& log, std::string name) : log(log), name(std::move(name)) {}
  ~SpyDecimal() override { log.push_back(name); }
  Log& log;
  std::string name;
};
struct SpyDateTime : TXmlDateTime {
  SpyDateTime(Log& log, std::string name) : log(log), name(std::move(name)) {}
  ~SpyDateTime() override { log.push_back(name); }
  Log& log;
  std::string name;
};

TEST_F(Loaded, FreeingAProgramacaoFreesItsRecipientsThenItsValueObjectsInOrder) {
  // Declared outside the block so that it is still alive when p and everything p owns are
  // destroyed at the closing brace.
  Log log;
  {
    programacao p;
    // Assigned out of declaration order, to show the order is the class's.
    p.dtConfirmacao(std::make_unique<SpyDateTime>(log, "dtConfirmacao"));
    p.vlPeso(std::make_unique<SpyDecimal>(log, "vlPeso"));
    p.dtPrevFimCarreg(std::make_unique<SpyDateTime>(log, "dtPrevFimCarreg"));
    p.dtPrevIniCarreg(std::make_unique<SpyDateTime>(log, "dtPrevIniCarreg"));
    std::vector<std::unique_ptr<DestinatarioProgramacao>> recipients;
    for (const char* n : {"recipient 1", "recipient 2", "recipient 3"})
      recipients.push_back(std::make_unique<SpyRecipient>(log, n));
    p.Setdestinatarios(std::move(recipients));
    ASSERT_EQ(p.destinatariosCount(), 3u);
    // Indexes start at 0, so 1 is the second recipient. The cast is valid because each item in
    // this list was created as a SpyRecipient.
    EXPECT_EQ(static_cast<SpyRecipient*>(p.destinatarios(1))->name, "recipient 2");
    // Handing values and the list over must only transfer ownership. Had any spy been destroyed on
    // the way, its name would already be here.
    EXPECT_TRUE(log.empty());
  }
  // Recipients go in list order, then the values in class order. They were assigned as
  // dtConfirmacao, vlPeso, dtPrevFimCarreg, dtPrevIniCarreg, so neither that order nor its reverse
  // would match.
  EXPECT_EQ(log, (Log{"recipient 1", "recipient 2", "recipient 3", "vlPeso", "dtPrevIniCarreg", "dtPrevFimCarreg",
                      "dtConfirmacao"}));
}

TEST_F(Loaded, ReplacedValuesAreFreedAndNullClears) {
  // Declared before p, so p is destroyed first and no spy can write to a log that is gone.
  Log log;
  programacao p;
  p.vlPeso(std::make_unique<SpyDecimal>(log, "first"));
  p.vlPeso(std::make_unique<SpyDecimal>(log, "second"));
  // Only the replaced value is freed; the second stays with the object until null is assigned
  // below.
  EXPECT_EQ(log, Log{"first"});
  p.vlPeso(nullptr);
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(p.vlPeso(), nullptr);
  p.Setdestinatarios({});
  std::vector<std::unique_ptr<DestinatarioProgramacao>> one;
  one.push_back(std::make_unique<SpyRecipient>(log, "old recipient"));
  p.Setdestinatarios(std::move(one));
  // Assigning an empty list releases the items held before, just as replacing a single value does.
  p.Setdestinatarios({});
  EXPECT_EQ(log.back(), "old recipient");
}

TEST_F(Loaded, PropertiesRefuseWrongNamesKindsClassesAndRanges) {
  programacao p;
  services::WS_MDE::NFeStruct nfe;
  const auto& ravex = services::WSIntegracaoRavex::Catalogue().Types();
  EXPECT_THROW(p.GetText("nrprogramacao"), ESOAPError);                              // names are exact
  EXPECT_THROW(p.GetInt("nrProgramacao"), ESOAPError);                               // holds text
  EXPECT_THROW(p.AddItem("destinatarios", ravex.FindClass("Viagem")->Create()), ESOAPError);
  EXPECT_THROW(p.SetObject("vlPeso", std::make_unique<TXmlDateTime>()), ESOAPError);
  // The refused Viagem must not have been left in the list.
  EXPECT_EQ(p.destinatariosCount(), 0u);
  EXPECT_THROW(p.GetItem("destinatarios", 0), ESOAPError);
  // 2^31 is 2147483648, one above the largest 32-bit signed value. The setter takes a wider
  // integer, so it can refuse the value instead of wrapping it. The shift starts from a 64-bit 1
  // because an int cannot hold the result.
  EXPECT_THROW(nfe.nnf(std::int64_t{1} << 31), ESOAPError);
  // The lowest 32-bit value is still in range and must come back unchanged.
  nfe.nnf(-2147483648LL);
  EXPECT_EQ(nfe.nnf(), -2147483648LL);
  // An item made through its class is the typed class.
  p.AddItem("destinatarios", ravex.FindClass("DestinatarioProgramacao")->Create());
  ASSERT_NE(p.destinatarios(0), nullptr);
  p.destinatarios(0)->flTrocaNota("S");
  // One of the class, not made through it, is refused by the typed view.
  p.AddItem("destinatarios", std::make_unique<TRemotable>(*ravex.FindClass("DestinatarioProgramacao")));
  EXPECT_THROW(p.destinatarios(1), ESOAPError);
}

TEST(Enumerations, StartAtTheirFirstValueAndRefuseOthersWhereValuesAreKnown) {
  // tipo uses an enumeration with listed values, livre one without, so both rules are tested on
  // the same object.
  TBindingCatalogue c("unit U\nclass C urn:x\n  prop tipo Tipo 1\n  prop livre Livre 1\n"
                      "enum Tipo urn:x values=Nenhum,PDF,XML,Todos\nenum Livre urn:x\n");
  auto obj = c.Types().FindClass("C")->Create();
  // The first listed value is readable at once, yet the property still counts as unspecified.
  EXPECT_EQ(obj->GetText("tipo"), "Nenhum");
  EXPECT_FALSE(obj->IsSpecified("tipo"));
  // Values are matched with their case: PDF is listed, pdf is not.
  EXPECT_THROW(obj->SetText("tipo", "pdf"), ESOAPError);
  EXPECT_FALSE(obj->IsSpecified("tipo"));  // a refused value marks nothing
  obj->SetText("tipo", "XML");
  EXPECT_EQ(obj->GetText("tipo"), "XML");
  obj->SetText("livre", "QualquerValor");  // values not known: any text
  EXPECT_EQ(obj->GetText("livre"), "QualquerValor");
}

TEST_F(Loaded, TypedObjectsOutliveTheirUnitsUnload) {
  programacao p;
  p.cdProduto("X");
  services::FinalizeServiceUnits();
  EXPECT_EQ(p.cdProduto(), "X");  // the description stays with the object
  EXPECT_EQ(p.ClassType().UnitName(), "WSIntegracaoRavex");
  EXPECT_THROW(programacao(), ESOAPError);  // but no new one without the unit
  // Loads the units again so that the unload in TearDown has something to match.
  services::InitializeServiceUnits();
}

TEST(XmlValues, DecimalsKeepTheirLexicalForm) {
  // The text is kept, not a number: the last value has more digits than a double can hold, and its
  // leading zeros must survive as well.
  for (const char* good : {"0", "-1.50", "+.5", "12.", "00012345678901234567890.123456789"})
    EXPECT_EQ(TXmlDecimal(good).Text(), good);
  // At least one digit is required, so "12." passes above while "." fails. The braces in the check
  // matter: TXmlDecimal(bad) as a statement would declare a new variable named bad and throw
  // nothing.
  for (const char* bad : {"", ".", "+", "1e5", "1,5", "--1", " 1", "1 ", "NaN"})
    EXPECT_THROW(TXmlDecimal{bad}, ESOAPError) << bad;
}

TEST(XmlValues, DateTimesParseAndWriteTheXmlForm) {
  struct Case {
    const char* in;
    const char* out;  // null: refused
  } cases[] = {
      {"2024-02-29T13:45:10", "2024-02-29T13:45:10"},
      {"2024-01-31T10:00:00.250Z", "2024-01-31T10:00:00.250Z"},
      {"2024-01-31T10:00:00.1-03:00", "2024-01-31T10:00:00.100-03:00"},
      {"1899-12-30T00:00:00+14:00", "1899-12-30T00:00:00+14:00"},
      {"2023-02-29T00:00:00", nullptr},
      {"2024-01-31 10:00:00", nullptr},
      {"2024-01-31T24:00:00", nullptr},
      {"2024-01-31T10:00:00+15:00", nullptr},
      {"2024-01-31T10:00:00.", nullptr},
      {"2024-01-31T10:00:00Z ", nullptr},
      {"2024-1-31T10:00:00", nullptr},
  };
  // Accepted text keeps its offset rather than being converted to UTC, and a fraction is written
  // with three digits, so .1 becomes .100. The refused rows sit next to accepted ones: 29 February
  // exists in 2024 but not in 2023, and an offset of 14 hours passes while 15 does not.
  for (const Case& c : cases) {
    if (c.out) {
      EXPECT_EQ(TXmlDateTime(std::string_view(c.in)).Text(), c.out);
    } else {
      EXPECT_THROW(TXmlDateTime{std::string_view(c.in)}, ESOAPError) << c.in;
    }
  }
  // Half a day added to the date's number gives noon. A value made from a number has no offset, so
  // the text ends after the seconds.
  TXmlDateTime t(EncodeDate(2024, 5, 1) + 0.5);
  EXPECT_EQ(t.Text(), "2024-05-01T12:00:00");
  EXPECT_FALSE(t.OffsetMinutes().has_value());
}

}  // namespace
