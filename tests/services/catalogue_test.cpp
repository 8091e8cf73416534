// Binding catalogues: the text format, the derived registration entries,
// and registering and unregistering as one step.
#include <gtest/gtest.h>
#include <string>
#include "soap/Catalogue.h"
#include "soap/Namespaces.h"

namespace {

using namespace korva::soap;

TEST(Catalogue, MalformedTextIsRefusedWithTheLineAndTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "catalogue: empty text"},
      {"interface I @dotnet", "catalogue line 1: expected \"unit <name>\""},
      {"unit U\ninterface I @nowhere", "U line 2: unknown namespace alias @nowhere"},
      {"unit U\ninterface I \"urn:x", "U line 2: unterminated quote"},
      {"unit U\nclass A urn:x base=B\nclass B urn:x", "U line 2: base class B must be declared before A"},
      {"unit U\nclass A urn:x\n\nclass A urn:y", "U line 4: Unit U declares A twice"},
      {"unit U\npair A2 A urn:x\nclass A urn:y", "U line 3: Unit U declares A twice"},
      {"unit U\nclass A urn:x\n  prop p Missing 0", "U line 3: unknown property type Missing"},
      {"unit U\nclass A urn:x\n  prop p text 1\n  prop p int 1", "U line 4: Class A already has a property p"},
      {"unit U\nclass A urn:x\n  prop p text 300", "U line 3: bad flags 300"},
      {"unit U\nclass A urn:x\n  prop p text 1 item=x", "U line 3: item= applies to array properties only"},
      {"unit U\nclass A urn:x\n  prop 9p text 1", "U line 3: \"9p\" is not an element name"},
      {"unit U\nclass A urn:x\n  prop p ArrayOfA 1 item=a<b\narray ArrayOfA urn:x of=A", "U line 3: \"a<b\" is not an element name"},
      {"unit U\nprop p text 1", "U line 2: prop outside a class"},
      {"unit U\narray L urn:x", "U line 2: an array needs of=<item type>"},
      {"unit U\narray L urn:x of=Nothing", "U line 2: unknown item type Nothing"},
      {"unit U\nclass A urn:x colour=red", "U line 2: unknown attribute colour"},
      {"unit U\nclass A urn:x\ninterface I urn:x", "U line 3: interfaces come before the types"},
      {"unit U\ninterface I urn:x\n  op o -> Nope", "U line 2: unknown type Nope"},
      {"unit U\ninterface I urn:x\n  op o -> text\n  op o -> text", "U line 4: Interface I declares o twice"},
      {"unit U\ninterface I urn:x\n    in a text", "U line 3: parameter outside an operation"},
      {"unit U\ninterface I urn:x\n  op o -> text\n    in a decimal nillable\n    in b text nillable",
       "U line 2: only booleans, decimals and dates are marked nillable (o.b)"},
      {"unit U\ninterface I urn:x\n  op o -> text\n  method o 5 \"x\"",
       "U line 2: method and paramentry lines need \"entries literal\""},
      {"unit U\ninterface I urn:x\n  entries literal\n  method nope 5 \"x\"",
       "U line 2: entry for unknown operation nope"},
      {"unit U\ninterface I urn:x\n  entries wcf\n  op o ?", "U line 2: no namespace known for the result of o"},
      {"unit U\nfrobnicate", "U line 2: unknown declaration frobnicate"},
  };
  for (const Case& c : cases) {
    try {
      // Construction alone must raise the error; no registry takes part, so a malformed text never
      // gets as far as Register.
      TBindingCatalogue catalogue(c.text);
      // A non-fatal failure, so one accepted text does not hide the results of the cases after it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ESOAPError& e) {
      EXPECT_EQ(e.Message, c.message) << c.text;
    }
  }
}

// One operation per kind of parameter, to pin the derived entries.
constexpr const char* kWcfFixture = R"(unit Fixture
interface IFixture @dotnet
  encoding utf-8
  action @dotnet "IFixture/%operationName%"
  style document
  entries wcf
  resultns @dc:VUV.WebService
  op Everything -> Retorno2
    in texto text
    in numero int
    in grande long
    in objeto Item2
    in lista ArrayOfItem
    in textos ArrayOfstring
    in tipo Tipo
    in arquivo stream
    in data dateTime
    in valor decimal nillable
  op NoResult -> none
  op Unknown ?
  op Partial ?
    in chave Item2

pair Retorno2 Retorno @dc:VUV.WebService
pair Item2 Item @dc:Fixture.Itens
array ArrayOfItem @dc:Fixture.Itens of=Item2
array ArrayOfstring @arrays of=text
enum Tipo @dc:Fixture.Enumeradores values=A,B
)";

// Register turns the fixture's operations into method and parameter entries, and the test reads
// them back from the interface registry. The fixture gives no entry lines of its own, so whatever
// is found here was derived from the declared types and the resultns line.
TEST(Catalogue, TheWcfRuleDerivesOneEntryPerParameterKind) {
  TInterfaceRegistry interfaces;
  TTypeRegistry types;
  TBindingCatalogue catalogue(kWcfFixture);
  catalogue.Register(interfaces, types);
  const TIntfEntry* e = interfaces.Find("IFixture");
  ASSERT_NE(e, nullptr);
  // Held as a std::string so that + below joins text to the base.
  const std::string dc = std::string(kDataContractBase);
  struct Expected {
    const char* op;
    const char* param;
    unsigned flags;
    std::string info;
  };
  // The ten parameters of Everything give seven entries: numero, grande and data, which are plain
  // int, long and dateTime, get none, while valor gets one because it is marked nillable. With its
  // result that makes eight, Unknown adds one and Partial two, eleven in all. NoResult adds none.
  // The order is that of declaration, each result after the parameters of its operation.
  const std::vector<Expected> expected = {
      {"Everything", "texto", 4, ""},
      {"Everything", "objeto", 4, "[Namespace=\"" + dc + "Fixture.Itens\"]"},
      {"Everything", "lista", 4, "[Namespace=\"" + dc + "Fixture.Itens\", ArrayItemName=\"Item\"]"},
      {"Everything", "textos", 4,
       "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", ArrayItemName=\"string\"]"},
      {"Everything", "tipo", 0, "[Namespace=\"" + dc + "Fixture.Enumeradores\"]"},
      {"Everything", "arquivo", 0, "[Namespace=\"http://schemas.microsoft.com/Message\"]"},
      {"Everything", "valor", 4, ""},
      {"Everything", "EverythingResult", 4, "[Namespace=\"" + dc + "VUV.WebService\"]"},
      {"Unknown", "UnknownResult", 4, "[Namespace=\"" + dc + "VUV.WebService\"]"},
      // The known parameters of an operation whose result is not known.
      {"Partial", "chave", 4, "[Namespace=\"" + dc + "Fixture.Itens\"]"},
      {"Partial", "PartialResult", 4, "[Namespace=\"" + dc + "VUV.WebService\"]"},
  };
  // Fatal on a mismatch, because the loop below indexes Params by the length of the expected list.
  ASSERT_EQ(e->Params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(e->Params[i].Operation, expected[i].op) << i;
    EXPECT_EQ(e->Params[i].Param, expected[i].param) << i;
    EXPECT_EQ(e->Params[i].Flags, expected[i].flags) << i;
    EXPECT_EQ(e->Params[i].Info, expected[i].info) << i;
  }
  // Unlike parameters, every operation has a method entry, in declaration order, so index 1 is
  // NoResult. It carries a ReturnName even though it returns nothing.
  ASSERT_EQ(e->Methods.size(), 4u);
  EXPECT_EQ(e->Methods[1].ReturnInfo, "[ReturnName=\"NoResultResult\"]");
  EXPECT_EQ(e->Methods[1].Flags, 5u);
  EXPECT_EQ(e->Params[1].Namespace(), dc + "Fixture.Itens");
  // The item name comes from the XML name of the item type, not from its class: lista is an array
  // of Item2, which is paired with Item and therefore appears as Item.
  EXPECT_EQ(e->Params[2].ArrayItemName(), "Item");
  // The action is a template whose %operationName% is replaced by the name of the operation, here
  // giving IFixture/Unknown behind the address that @dotnet stands for. An operation or interface
  // that is not registered raises an error instead of giving a made-up action.
  EXPECT_EQ(interfaces.ActionOf("IFixture", "Unknown"), "http://tempuri.org/IFixture/Unknown");
  EXPECT_THROW(interfaces.ActionOf("IFixture", "Missing"), ESOAPError);
  EXPECT_THROW(interfaces.ActionOf("INothing", "Everything"), ESOAPError);
}

// A pair declares two classes that share one XML name. The first is registered under its class
// name with the XML name as external name, the second directly under the XML name: Nota4 becomes
// Nota4 with external name Nota, and Nota2 becomes Nota. A single class or array with xml= follows
// the rule of the first.
TEST(Catalogue, PairsAreRegisteredUnderOneXmlNameWithTheNamingRule) {
  TInterfaceRegistry interfaces;
  TTypeRegistry types;
  TBindingCatalogue catalogue(
      "unit U\npair Nota4 Nota2 urn:a xml=Nota\n  prop numero int 1\n"
      "pair Nota3 Nota urn:b\nclass Solta urn:a xml=Livre\narray ArrayOfNota2 urn:a xml=ArrayOfNota of=Nota4\n");
  catalogue.Register(interfaces, types);
  struct Case {
    const char* cls;
    const char* name;
    const char* ext;
    const char* xml;
  } cases[] = {
      {"Nota4", "Nota4", "Nota", "Nota"}, {"Nota2", "Nota", "", "Nota"}, {"Nota3", "Nota3", "Nota", "Nota"},
      {"Nota", "Nota", "", "Nota"},       {"Solta", "Solta", "Livre", "Livre"},
      {"ArrayOfNota2", "ArrayOfNota2", "ArrayOfNota", "ArrayOfNota"},
  };
  for (const Case& c : cases) {
    // The entry is reached through the class itself, so Nota2 is found although it is registered
    // under the name Nota.
    const TTypeEntry* e = types.EntryOf(*catalogue.Types().Find(c.cls));
    ASSERT_NE(e, nullptr) << c.cls;
    EXPECT_EQ(e->Name, c.name) << c.cls;
    EXPECT_EQ(e->ExternalName, c.ext) << c.cls;
    EXPECT_EQ(e->XmlName(), c.xml) << c.cls;
  }
  // A lookup by XML name and namespace returns both halves of a pair, in declaration order.
  // Callers must expect more than one class for a name.
  auto inA = types.FindClasses("Nota", "urn:a");
  ASSERT_EQ(inA.size(), 2u);
  EXPECT_EQ(inA[0]->Name(), "Nota4");
  EXPECT_EQ(inA[1]->Name(), "Nota2");
  // The second class of a pair descends from the first, which is how it comes to have the property
  // numero declared once for the pair.
  EXPECT_TRUE(inA[1]->InheritsFrom(*inA[0]));
  EXPECT_NE(inA[1]->FindProperty("numero"), nullptr);  // the element class adds nothing of its own
  // The same XML name in another namespace is a separate pair: urn:b yields its own two classes
  // and none from urn:a.
  EXPECT_EQ(types.FindClasses("Nota", "urn:b").size(), 2u);
  EXPECT_TRUE(types.FindClasses("Nota", "urn:c").empty());
  // Compares pointers: the registry hands back the catalogue's own type object, not a copy.
  EXPECT_EQ(types.FindType("ArrayOfNota", "urn:a"), catalogue.Types().Find("ArrayOfNota2"));
}

TEST(Catalogue, RegistrationIsAllOrNothingAndEndsWithTheCatalogue) {
  // Declared before the catalogues and so destroyed after them. This order matters because a
  // catalogue that is still registered takes its entries out of the registries when it is
  // destroyed, as first does at the end of this test.
  TInterfaceRegistry interfaces;
  TTypeRegistry types;
  TBindingCatalogue first("unit A\ninterface IShared urn:a\nclass Uma urn:a\n");
  first.Register(interfaces, types);
  // A second Register of the same catalogue is refused, and the checks below show that the entries
  // of the first call survive the refusal.
  EXPECT_THROW(first.Register(interfaces, types), ESOAPError);
  {
    // IOther is new and comes first, IShared clashes with the one from unit A. The failure
    // therefore strikes after an entry could already have been made, which is what puts the
    // rollback to the test.
    TBindingCatalogue second("unit B\ninterface IOther urn:b\ninterface IShared urn:b\nclass Outra urn:b\n");
    EXPECT_THROW(second.Register(interfaces, types), ESOAPError);
    EXPECT_FALSE(second.Registered());
    EXPECT_EQ(interfaces.Find("IOther"), nullptr);  // rolled back
    EXPECT_EQ(interfaces.Find("IShared")->Namespace, "urn:a");
    // Only Uma from unit A is left; Outra was not kept.
    EXPECT_EQ(types.Entries().size(), 1u);
  }
  {
    // Registers a class named Outra again, which works only if the failed attempt left nothing
    // behind.
    TBindingCatalogue third("unit C\ninterface IThird urn:c\nclass Outra urn:c\n");
    third.Register(interfaces, types);
    EXPECT_EQ(types.Entries().size(), 2u);
  }  // freed: its entries go with it
  EXPECT_EQ(interfaces.Find("IThird"), nullptr);
  EXPECT_EQ(types.Entries().size(), 1u);
  // Unregister does by hand what destruction does, but leaves the catalogue usable for another
  // Register.
  first.Unregister();
  EXPECT_TRUE(interfaces.Entries().empty());
  EXPECT_TRUE(types.Entries().empty());
  first.Register(interfaces, types);  // and again
  EXPECT_NE(interfaces.Find("IShared"), nullptr);
}

// Calls the registries directly. The catalogue serves only as a source of metadata and is never
// registered itself, so each entry must come from the calls below and their order is what is
// tested: interface, then method, then result parameter.
TEST(Catalogue, EntriesRefuseUnknownOperationsParametersAndProperties) {
  TInterfaceRegistry interfaces;
  TTypeRegistry types;
  TBindingCatalogue c("unit U\ninterface I urn:x\n  op o -> text\n    in a text\nclass K urn:x\n  prop p text 1\n");
  const TIntfMetaData& intf = *c.FindInterface("I");
  EXPECT_THROW(interfaces.RegisterMethodInfo(intf, "o", "", "", 0), ESOAPError);  // not registered yet
  interfaces.RegisterInterface(intf, "urn:x", "utf-8");
  EXPECT_THROW(interfaces.RegisterInterface(intf, "urn:x", "utf-8"), ESOAPError);
  EXPECT_THROW(interfaces.RegisterMethodInfo(intf, "p", "", "", 0), ESOAPError);
  EXPECT_THROW(interfaces.RegisterParamInfo(intf, "o", "b", "", "", 0), ESOAPError);
  // The result is not a declared parameter. Its name becomes known through the ReturnName of the
  // method entry, so the same call succeeds after RegisterMethodInfo.
  EXPECT_THROW(interfaces.RegisterParamInfo(intf, "o", "oResult", "", "", 0), ESOAPError);  // no return name yet
  interfaces.RegisterMethodInfo(intf, "o", "", "[ReturnName=\"oResult\"]", 5);
  interfaces.RegisterParamInfo(intf, "o", "oResult", "", "", 4);
  interfaces.RegisterParamInfo(intf, "o", "a", "", "", 4);
  EXPECT_EQ(interfaces.FindParamEntry("I", "o", "oResult")->Flags, 4u);
  const TRemotableClass& k = *c.Types().FindClass("K");
  EXPECT_THROW(types.RegisterPropertyInfo(k, "p", "[ArrayItemName=\"x\"]"), ESOAPError);  // class first
  types.RegisterClass(k, "urn:x", "K");
  // The class itself is the key: another namespace does not allow a second entry.
  EXPECT_THROW(types.RegisterClass(k, "urn:y", "K"), ESOAPError);
  EXPECT_THROW(types.RegisterPropertyInfo(k, "q", "[ArrayItemName=\"x\"]"), ESOAPError);
  types.Unregister(k);
  EXPECT_TRUE(types.FindClasses("K", "urn:x").empty());
}

// A key must match as a whole, so XNamespace does not answer for Namespace, and a value counts
// only if its closing quote is there.
TEST(Catalogue, InformationTextsAreReadByKey) {
  EXPECT_EQ(InfoValue("[Namespace=\"urn:a\", ArrayItemName=\"fields\"]", "Namespace"), "urn:a");
  EXPECT_EQ(InfoValue("[Namespace=\"urn:a\", ArrayItemName=\"fields\"]", "ArrayItemName"), "fields");
  EXPECT_EQ(InfoValue("[ArrayItemName=\"fields\"]", "Namespace"), "");
  EXPECT_EQ(InfoValue("[XNamespace=\"urn:a\"]", "Namespace"), "");
  EXPECT_EQ(InfoValue("[Namespace=\"unterminated]", "Namespace"), "");
  EXPECT_EQ(InfoValue("", "ReturnName"), "");
}

}  // namespace
