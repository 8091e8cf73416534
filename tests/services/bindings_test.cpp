// The service bindings as registered at load: interfaces, actions, styles and
// encodings, the per-operation entries, the data types, their counts, and
// the order everything is registered in.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include "services/BindingUnit.h"
#include "services/ServiceUnits.h"
#include "services/WSCTe.h"
#include "services/WSCargas.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WS_PamCard.h"
#include "soap/InterfaceRegistry.h"
#include "soap/Namespaces.h"
#include "soap/TypeRegistry.h"

namespace {

using namespace korva;
using namespace korva::soap;

// Ends in a slash, so the expected actions below append the interface or operation name directly.
const std::string kTempuri = "http://tempuri.org/";
std::string Dc(const char* clr) { return DataContractNamespace(clr); }

// Each test gets freshly loaded units, and they are unloaded again afterwards. The two references
// are bound when the fixture is built, before SetUp has registered anything; they see the entries
// because they refer to the registries and are not copies.
class Bindings : public ::testing::Test {
protected:
  void SetUp() override { services::InitializeServiceUnits(); }
  void TearDown() override { services::FinalizeServiceUnits(); }
  const TInterfaceRegistry& intfs = InterfaceRegistry();
  const TTypeRegistry& types = TypeRegistry();
};

TEST_F(Bindings, ICargasIsRegisteredWithTheDotNetNamespaceDocumentStyleAndUtf8) {
  const TIntfEntry* e = intfs.Find("ICargas");
  // ASSERT rather than EXPECT, because the lines after it dereference the entry.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Namespace, kTempuri);
  EXPECT_EQ(e->ActionPattern, kTempuri + "ICargas/%operationName%");
  // Compares the whole value, so another option set beside ioDocument would fail here too.
  EXPECT_EQ(e->InvokeOptions, unsigned(ioDocument));
  EXPECT_EQ(e->Encoding, "utf-8");
  EXPECT_EQ(e->Documentation, "");
  EXPECT_EQ(e->ExternalName, "");
  EXPECT_EQ(e->Intf->UnitName(), "WSCargas");
}

// The table is in registration order as well as being a list of expected values, so a new
// interface has to be added at its right position, not just at the end.
TEST_F(Bindings, EveryInterfaceHasItsNamespaceStyleEncodingAndOperations) {
  struct Case {
    const char* intf;
    std::string ns;
    bool document;
    const char* encoding;
    std::size_t operations;
  } cases[] = {
      {"SiviraFullWebServiceSoap", std::string(services::kRavexServiceAddress), true, "utf-8", 27},
      {"SiviraFullWebServiceHttpGet", std::string(services::kRavexServiceAddress), false, "utf-8", 11},
      {"SiviraFullWebServiceHttpPost", std::string(services::kRavexServiceAddress), false, "utf-8", 11},
      {"LeitorCarnesWS", std::string(services::kSafeTraceNamespace), true, "UTF-8", 1},
      {"ISDMCep", "urn:U_SDM-ISDMCep", false, "utf-8", 9},
      {"ICargas", kTempuri, true, "utf-8", 101},
      {"INFe", kTempuri, true, "utf-8", 34},
      {"ICTe", kTempuri, true, "utf-8", 42},
      {"IMDFe", kTempuri, true, "utf-8", 11},
      {"InvoiceCareServicesSoap", kTempuri, true, "utf-8", 2},
      {"ISDM", "urn:U_SDM-ISDM", false, "utf-8", 9},
      {"VisiLog_Rotas_PRO_WSSoap", kTempuri, true, "utf-8", 3},
      {"ISMP", kTempuri, true, "utf-8", 12},
      {"WSTransacional", std::string(services::kPamcardNamespace), true, "", 1},
      {"ATMWebSvrPortType", "urn:ATMWebSvr", false, "ISO-8859-1", 7},
  };
  // Must stop the test on a mismatch: the loop uses the table's index on Entries() and would read
  // past the end if fewer interfaces were registered.
  ASSERT_EQ(intfs.Entries().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.intf);
    EXPECT_EQ(intfs.Entries()[i]->Intf->Name(), c.intf);  // registered in this order
    const TIntfEntry* e = intfs.Find(c.intf);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Namespace, c.ns);
    // For the rows marked false this only says that the options are not exactly ioDocument; it
    // does not pin down which value they have.
    EXPECT_EQ(e->InvokeOptions == ioDocument, c.document);
    EXPECT_EQ(e->Encoding, c.encoding);
    EXPECT_EQ(e->Intf->Operations().size(), c.operations);
  }
}

// ActionOf puts the operation's name in place of %operationName% in the interface's pattern, so
// GerarEncaixeRetira turns "ICargas/%operationName%" into "ICargas/GerarEncaixeRetira". The
// separator belongs to the pattern: some interfaces use a slash, the urn ones a "#". Four of the
// interfaces are expected to give an empty action.
TEST_F(Bindings, TheActionOfAnOperationIsThePatternWithItsName) {
  const std::string ravex(services::kRavexServiceAddress);
  struct Case {
    const char* intf;
    const char* op;
    std::string action;
  } cases[] = {
      {"ICargas", "GerarEncaixeRetira", kTempuri + "ICargas/GerarEncaixeRetira"},
      {"ICTe", "BuscarCTes", kTempuri + "ICTe/BuscarCTes"},
      {"INFe", "VincularNotaFiscal", kTempuri + "INFe/VincularNotaFiscal"},
      {"IMDFe", "EnviarMDFeAquaviario", kTempuri + "IMDFe/EnviarMDFeAquaviario"},
      {"ISMP", "InsereSMP", kTempuri + "ISMP/InsereSMP"},
      {"InvoiceCareServicesSoap", "ObterDadosNFe", kTempuri + "ObterDadosNFe"},
      {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer", kTempuri + "getRotasPer"},
      {"SiviraFullWebServiceSoap", "Autenticar", ravex + "/Autenticar"},
      {"ISDMCep", "ConsultaCep", "urn:U_SDM-ISDMCep#ConsultaCep"},
      {"ISDM", "AS_GetRecords", "urn:U_SDM-ISDM#AS_GetRecords"},
      {"ATMWebSvrPortType", "averbaATM", "urn:ATMWebSvr#averbaATM"},
      {"SiviraFullWebServiceHttpGet", "Autenticar", ""},
      {"SiviraFullWebServiceHttpPost", "GravarLog", ""},
      {"LeitorCarnesWS", "xml", ""},
      {"WSTransacional", "execute", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(intfs.ActionOf(c.intf, c.op), c.action) << c.intf << "." << c.op;
}

// Result elements are counted among the parameter entries. IMDFe has 28 of them for 11 operations,
// so 11 are results and 17 belong to parameters. The interfaces with 0 and 0 do have operations;
// they just register no entries for them.
TEST_F(Bindings, MethodAndParameterEntriesPerInterface) {
  struct Case {
    const char* intf;
    std::size_t methods, params;
  } cases[] = {
      {"IMDFe", 11, 28}, {"INFe", 34, 82}, {"ISMP", 12, 23}, {"WSTransacional", 1, 2},
      // ICargas has 187 parameter entries and ICTe 110; the parameter lists
      // of most of their operations are not known here, so only the entries
      // of the known ones and of every result element are registered.
      {"ICargas", 101, 124}, {"ICTe", 42, 64},
      {"SiviraFullWebServiceSoap", 0, 0}, {"ISDM", 0, 0}, {"ATMWebSvrPortType", 0, 0},
  };
  for (const Case& c : cases) {
    const TIntfEntry* e = intfs.Find(c.intf);
    ASSERT_NE(e, nullptr) << c.intf;
    EXPECT_EQ(e->Methods.size(), c.methods) << c.intf;
    EXPECT_EQ(e->Params.size(), c.params) << c.intf;
  }
}

// These five interfaces follow one naming rule: operation X returns its value in an element called
// XResult. That element has to be known in two places, as the return name of the method entry and
// as a parameter entry of its own, and the two carry different flags (5 and 4).
TEST_F(Bindings, EveryTransportOperationNamesItsResultAfterItself) {
  for (const char* name : {"ICargas", "INFe", "ICTe", "IMDFe", "ISMP"}) {
    const TIntfEntry* e = intfs.Find(name);
    for (const TOperationInfo& op : e->Intf->Operations()) {
      // The lookup goes by name for each declared operation, so an operation added to the
      // interface without its method entry fails here, even if the totals elsewhere were adjusted.
      const TMethodEntry* m = intfs.FindMethodEntry(name, op.Name);
      ASSERT_NE(m, nullptr) << op.Name;
      EXPECT_EQ(m->ReturnName(), op.Name + "Result");
      EXPECT_EQ(m->Flags, 5u);
      EXPECT_EQ(m->ExternalName, "");
      const TParamEntry* r = intfs.FindParamEntry(name, op.Name, op.Name + "Result");
      ASSERT_NE(r, nullptr) << op.Name;
      EXPECT_EQ(r->Flags, 4u);
    }
  }
}

// Samples the different shapes an entry can take: with or without a namespace, with or without an
// array item name, and with flags 0, 4 or 8. In this table the array parameters name their item,
// such as "string" or "int", and the enumeration tipoDocumentoRetorno has flags 0 where class and
// array parameters have 4.
TEST_F(Bindings, ParameterEntriesFollowTheParameterTypes) {
  const std::string message = "http://schemas.microsoft.com/Message";
  struct Case {
    const char* intf;
    const char* op;
    const char* param;
    unsigned flags;
    // An empty text here means that the entry gives no namespace, and an empty item below means
    // that it names no array element.
    std::string ns;
    const char* item;
  } cases[] = {
      // The result element of BuscarCTes: nillable, in the wrappers' contract.
      {"ICTe", "BuscarCTes", "BuscarCTesResult", 4, Dc("VUV.WebService"), ""},
      {"ICTe", "EnviarArquivoXMLCTe", "arquivo", 0, message, ""},
      {"IMDFe", "EnviarArquivoXMLMDFe", "arquivo", 0, message, ""},
      {"INFe", "EnviarStreamImagemCanhoto", "imagem", 0, message, ""},
      {"ICTe", "BuscarCTes", "protocolo", 4, Dc("Dominio.ObjetosDeValor.WebService.Carga"), ""},
      {"ICTe", "BuscarCTes", "tipoDocumentoRetorno", 0, Dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), ""},
      {"ICTe", "VerificarSituacaoCTe", "chavesCTe", 4, "http://schemas.microsoft.com/2003/10/Serialization/Arrays",
       "string"},
      {"ICTe", "IntegrarCTesAnteriores", "TokensXMLCtes", 4, Dc("Dominio.ObjetosDeValor.Embarcador.CTe"), "TokenCte"},
      {"ICargas", "AverbarCarga", "forma", 0, Dc("Dominio.Enumeradores"), ""},
      {"ICargas", "AgruparCargas", "ProtocoloCargas", 4,
       "http://schemas.microsoft.com/2003/10/Serialization/Arrays", "int"},
      {"ICargas", "GerarEncaixeRetira", "carregamentoIntegracao", 4,
       Dc("Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira"), ""},
      {"ICargas", "BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", 4, "", ""},
      {"ICargas", "IniciarViagem", "chaveCTe", 4, "", ""},
      // Known parameter of an operation whose full signature is not.
      {"ICargas", "BuscarDocumentacao", "protocolo", 4, Dc("Dominio.ObjetosDeValor.Embarcador.Documentos"), ""},
      {"INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", 4, "", ""},
      {"INFe", "IntegrarNotasFiscaisComAverbacaoeValePedagio", "ValePedagio", 4, Dc("Dominio.ObjetosDeValor.MDFe"), ""},
      {"INFe", "IntegrarNotasFiscaisComAverbacaoeValePedagio", "Averbacao", 4,
       Dc("Dominio.ObjetosDeValor.Embarcador.Carga"), ""},
      {"INFe", "VincularNotaFiscal", "listaNotasFiscaisChaves", 4, Dc("Dominio.ObjetosDeValor.Embarcador.NFe"),
       "NotaFiscalChave"},
      {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "statusMDFe", 0, Dc("Dominio.Enumeradores"), ""},
      {"ISMP", "InserePontoSMP", "listPontoSMP", 4, Dc("ApisulLog.Integracao.Modelo"), "SMPPontoModeloIntegracao"},
      {"ISMP", "BuscaSMPPlanoViagem", "buscaSMPPlanoViagem", 4, Dc("ApisulLog.Integracao.Modelo.Chamada"), ""},
      {"ISMP", "InserePreSMP", "preSMP", 4, Dc("ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP"), ""},
      {"ISMP", "InsereSMP", "InsereSMPResult", 4, Dc("ApisulLog.Integracao.Modelo.Retorno"), ""},
      {"ISMP", "InserePreSMP", "InserePreSMPResult", 4, Dc("ApisulLog.Negocio.Integracao.Modelo.Retorno"), ""},
      {"WSTransacional", "execute", "arg0", 8, "", ""},
      {"WSTransacional", "execute", "return", 8, "", "fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.intf) + "." + c.op + "." + c.param);
    const TParamEntry* p = intfs.FindParamEntry(c.intf, c.op, c.param);
    // Ends the whole test at the first missing entry, so the rows after it are not checked in that
    // run.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Flags, c.flags);
    EXPECT_EQ(p->Namespace(), c.ns);
    EXPECT_EQ(p->ArrayItemName(), c.item);
    EXPECT_EQ(p->ExternalName, "");
  }
  // The checks above read entries through their accessors; these look at the stored text itself.
  // ReturnInfo is written as [ReturnName="..."], and ReturnName() gives back the part between the
  // quotes.
  const TMethodEntry* buscar = intfs.FindMethodEntry("ICTe", "BuscarCTes");
  EXPECT_EQ(buscar->ReturnInfo, "[ReturnName=\"BuscarCTesResult\"]");
  // Together with the check for 5 on the transport operations, this ties that number to pfOptional
  // and pfNillable combined.
  EXPECT_EQ(buscar->Flags, unsigned(pfOptional | pfNillable));
  EXPECT_EQ(intfs.FindParamEntry("WSTransacional", "execute", "return")->Info, "[ArrayItemName=\"fields\"]");
  // An entry with nothing to say holds an empty text, not an empty pair of brackets.
  EXPECT_EQ(intfs.FindParamEntry("WSTransacional", "execute", "arg0")->Info, "");
  const TMethodEntry* execute = intfs.FindMethodEntry("WSTransacional", "execute");
  EXPECT_EQ(execute->ReturnName(), "return");
  // 9 is the 8 that arg0 and return carry, plus 1.
  EXPECT_EQ(execute->Flags, 9u);
}

// Both operations take the same parameters, yet only the update has entries for faixaInicial and
// faixaFinal. Whether a parameter has an entry therefore can't be worked out from its name and
// type; it has to be stated for each operation.
TEST_F(Bindings, FaixaTemperaturaEntriesDifferBetweenCreateAndUpdate) {
  // Collects the names in the order of the Params list, so the comparisons below check the order
  // of registration as well as the set of names. The result element comes last.
  auto entries = [&](const char* op) {
    std::vector<std::string> names;
    for (const TParamEntry& p : intfs.Find("ICargas")->Params)
      if (p.Operation == op) names.push_back(p.Param);
    return names;
  };
  EXPECT_EQ(entries("CriarFaixaTemperatura"),
            (std::vector<std::string>{"codigoIntegracao", "descricao", "CriarFaixaTemperaturaResult"}));
  EXPECT_EQ(entries("AtualizarFaixaTemperatura"),
            (std::vector<std::string>{"codigoIntegracao", "descricao", "faixaInicial", "faixaFinal",
                                      "AtualizarFaixaTemperaturaResult"}));
  // Same parameters, same types: only the entries differ.
  const TIntfMetaData& meta = *intfs.Find("ICargas")->Intf;
  const auto& criar = meta.FindOperation("CriarFaixaTemperatura")->Params;
  const auto& atualizar = meta.FindOperation("AtualizarFaixaTemperatura")->Params;
  // Guards the loop, which uses one index for both lists.
  ASSERT_EQ(criar.size(), atualizar.size());
  for (std::size_t i = 0; i < criar.size(); ++i) {
    EXPECT_EQ(criar[i].Name, atualizar[i].Name);
    EXPECT_EQ(criar[i].Kind, atualizar[i].Kind);
  }
}

// A parameter without an entry is a normal state, and FindParamEntry answers it with null. The
// parameter is still part of the operation's signature.
TEST_F(Bindings, IntegerParametersHaveNoEntry) {
  struct Case {
    const char* intf;
    const char* op;
    const char* param;
  } cases[] = {
      {"ICTe", "BuscarCTePorProtocolo", "protocoloCTe"}, {"ICTe", "GerarCCe", "protocoloCTe"},
      {"ICTe", "BuscarCTes", "inicio"},                  {"ISMP", "InsereSMP", "token"},
      {"ISMP", "InserePontoSMP", "idSMP"},               {"INFe", "EnviarImagemCanhoto", "usuario"},
      {"ICargas", "InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada"},
      {"ICargas", "CriarFaixaTemperatura", "faixaInicial"},
      {"ICTe", "QuitarTituloCTe", "valorAcrescimo"},
  };
  for (const Case& c : cases) {
    const TOperationInfo* op = intfs.Find(c.intf)->Intf->FindOperation(c.op);
    ASSERT_NE(op, nullptr) << c.op;
    // Proves first that the operation has this parameter. Without it, a misspelled name in the
    // table would pass, since a lookup for a name that does not exist finds no entry either.
    EXPECT_TRUE(std::any_of(op->Params.begin(), op->Params.end(), [&](const TParamInfo& p) { return p.Name == c.param; }));
    EXPECT_EQ(intfs.FindParamEntry(c.intf, c.op, c.param), nullptr) << c.op << "." << c.param;
  }
  const TParamInfo& protocolo = intfs.Find("ICTe")->Intf->FindOperation("BuscarCTePorProtocolo")->Params[0];
  EXPECT_EQ(protocolo.Kind, TParamKind::Int);
}

// Parameters are checked by position as well as by name, because several checks index Params
// directly. For AS_ApplyUpdates the size is asserted first, so that indexes 3 and 4 exist.
TEST_F(Bindings, OperationSignaturesAsDeclared) {
  const TIntfMetaData& isdm = *intfs.Find("ISDM")->Intf;
  const TOperationInfo* apply = isdm.FindOperation("AS_ApplyUpdates");
  ASSERT_EQ(apply->Params.size(), 5u);
  EXPECT_EQ(apply->Params[3].Name, "OwnerData");
  EXPECT_EQ(apply->Params[3].Mode, TParamMode::InOut);
  EXPECT_EQ(apply->Params[3].Kind, TParamKind::Variant);
  EXPECT_EQ(apply->Params[4].Mode, TParamMode::Out);
  // An operation without a result is told by HasResult, not by an empty type name.
  EXPECT_FALSE(isdm.FindOperation("AS_Execute")->HasResult);
  EXPECT_EQ(isdm.FindOperation("XmlArmazenado")->Result.Kind, TParamKind::UnsignedByte);
  EXPECT_EQ(isdm.FindOperation("ConsultaNotasDestinadas")->Result.TypeName, "NFeStructArray");
  // The HTTP bindings take every parameter as text and return the classes
  // without the trailing "2".
  const TOperationInfo* soapCancel = intfs.Find("SiviraFullWebServiceSoap")->Intf->FindOperation("CancelarViagem");
  const TOperationInfo* getCancel = intfs.Find("SiviraFullWebServiceHttpGet")->Intf->FindOperation("CancelarViagem");
  // Index 2 is the same parameter in both bindings: a number in the SOAP one, text in the HTTP
  // one.
  EXPECT_EQ(soapCancel->Params[2].Kind, TParamKind::Int);
  EXPECT_EQ(getCancel->Params[2].Kind, TParamKind::Text);
  EXPECT_EQ(soapCancel->Result.TypeName, "Retorno2");
  EXPECT_EQ(getCancel->Result.TypeName, "Retorno");
  EXPECT_FALSE(intfs.Find("SiviraFullWebServiceHttpPost")->Intf->FindOperation("GravarLog")->HasResult);
  const TOperationInfo* averba = intfs.Find("ATMWebSvrPortType")->Intf->FindOperation("averbaATM");
  // With 49 parameters only the count, one early name and the last name are compared, which is
  // enough to notice one dropped or added.
  ASSERT_EQ(averba->Params.size(), 49u);
  EXPECT_EQ(averba->Params[2].Name, "codatm");
  EXPECT_EQ(averba->Params.back().Name, "TipoDeViagem");
  // Operations whose parameters are not known keep their place and name.
  const TIntfMetaData& cargas = *intfs.Find("ICargas")->Intf;
  EXPECT_EQ(cargas.Operations().front().Name, "GerarEncaixeRetira");
  EXPECT_EQ(cargas.Operations().back().Name, "AtualizarPrevisaoEntrega");
  // Described is the flag that tells "takes no parameters" from "parameters not known"; an empty
  // Params list alone could mean either.
  EXPECT_FALSE(cargas.FindOperation("AtualizarPrevisaoEntrega")->Described);
}

// A pair of XML name and namespace can belong to several classes, so FindClasses returns a list.
// Its order matters: within WSCargas, Protocolos4 must come before Protocolos2, which derives from
// it.
TEST_F(Bindings, ProtocolosLooksUpBothClassesOfWSCargas) {
  auto found = types.FindClasses("Protocolos", Dc("Dominio.ObjetosDeValor.WebService.Carga"));
  std::vector<std::string> cargas;
  for (const TRemotableClass* c : found)
    if (c->UnitName() == "WSCargas") cargas.push_back(c->Name());
  EXPECT_EQ(cargas, (std::vector<std::string>{"Protocolos4", "Protocolos2"}));
  // The other units that declare the type have their own classes for it.
  EXPECT_EQ(found.size(), 6u);
  // The same XML name in another namespace is a different pair.
  auto documentos = types.FindClasses("Protocolos", Dc("Dominio.ObjetosDeValor.Embarcador.Documentos"));
  ASSERT_EQ(documentos.size(), 2u);
  EXPECT_EQ(documentos[0]->Name(), "Protocolos3");
  EXPECT_EQ(documentos[1]->Name(), "Protocolos");
  // The unit's catalogue is searched by class name, the registry by XML name. That is how
  // Protocolos2 can be fetched here although its entry is called "Protocolos".
  const TRemotableClass& p2 = *services::WSCargas::Catalogue().Types().FindClass("Protocolos2");
  EXPECT_EQ(types.EntryOf(p2)->Name, "Protocolos");
  EXPECT_EQ(types.EntryOf(p2)->ExternalName, "");
  // Parent and child are both found as "Protocolos", but by different routes: the child by its
  // entry's Name, the parent by its ExternalName, because its Name is still the class name
  // Protocolos4.
  EXPECT_EQ(types.EntryOf(*p2.Parent())->Name, "Protocolos4");
  EXPECT_EQ(types.EntryOf(*p2.Parent())->ExternalName, "Protocolos");
}

// Tallies what the registry holds by unit and compares it with a fixed table, so a type lost or
// registered twice shows up under the unit it belongs to.
TEST_F(Bindings, TypeCountsPerUnit) {
  struct Count {
    // other takes the kinds that are neither class nor array: enumerations, texts and bytes. items
    // counts property entries, which are kept apart from the types.
    std::size_t classes = 0, arrays = 0, other = 0, items = 0;
  };
  std::map<std::string, Count> counts;
  for (const auto& e : types.Entries()) {
    Count& c = counts[e->Type->UnitName()];
    switch (e->Type->Kind()) {
      case TTypeKind::Class: ++c.classes; break;
      case TTypeKind::Array: ++c.arrays; break;
      default: ++c.other; break;
    }
  }
  for (const auto& p : types.PropertyEntries()) ++counts[p->Class->UnitName()].items;
  struct Case {
    const char* unit;
    // publishedItems is an upper limit, not an expected count. For WSCargas 10 entries are
    // registered out of 117, and items may grow towards that number as more element lists become
    // known.
    std::size_t classes, arrays, other, items, publishedItems;
  } cases[] = {
      // Array-item entries belong to properties; where a unit's element lists
      // are not known here, only the known properties' entries exist.
      {"WSCargas", 468, 89, 91, 10, 117},
      {"WSNFe", 174, 29, 51, 0, 32},
      {"WSCTe", 238, 48, 63, 2, 53},
      {"WSMDFe", 94, 16, 33, 0, 21},
      {"ApisulLog", 88, 19, 0, 0, 29},
      {"WSIntegracaoRavex", 35, 16, 0, 1, 6},
      {"WS_PamCard", 2, 1, 0, 1, 1},
      {"WS_CEP", 1, 1, 0, 0, 0},
      {"WS_MDE", 1, 1, 0, 0, 0},
      {"InvoiceCareServices1", 0, 0, 2, 0, 0},
  };
  std::size_t classes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    // operator[] creates a zero count for a unit that registered nothing, so a missing unit fails
    // on its numbers instead of crashing the test.
    const Count& n = counts[c.unit];
    EXPECT_EQ(n.classes, c.classes);
    EXPECT_EQ(n.arrays, c.arrays);
    EXPECT_EQ(n.other, c.other);
    EXPECT_EQ(n.items, c.items);
    EXPECT_LE(n.items, c.publishedItems);
    classes += n.classes;
  }
  // The sum runs over the table's rows: 468 + 174 + 238 + 94 + 88 + 35 + 2 + 1 + 1 + 0 = 1101.
  // When a row's class count changes, this total has to change with it.
  EXPECT_EQ(classes, 1101u);
  // These units register no types. count() is used because operator[] would create the key that is
  // being looked for.
  for (const char* unit : {"WSIntegracaoSafeTrace", "U_RoterizacaoVisilogWS", "U_AverbacaoSeguroATM"})
    EXPECT_EQ(counts.count(unit), 0u) << unit;
}

// Interfaces, entries and types take their sequence numbers from one common run, which is what
// makes them comparable here. Each step of a unit becomes a span of lowest and highest number, and
// the spans must follow one another without overlapping, first within the unit and then from unit
// to unit.
TEST_F(Bindings, RegistrationFollowsTheUnitOrderAndEachUnitsSteps) {
  // Per unit: interfaces, then operation entries, then types.
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> intfSpan, entrySpan, typeSpan;
  // Stretches a unit's span to take in one more number. Given 7, then 5, then 9, the span goes
  // from (7, 7) to (5, 7) to (5, 9), so the entries may be visited in whatever order they are
  // stored.
  auto widen = [](auto& spans, const std::string& unit, std::uint64_t seq) {
    auto [it, fresh] = spans.emplace(unit, std::make_pair(seq, seq));
    if (!fresh) it->second = {std::min(it->second.first, seq), std::max(it->second.second, seq)};
  };
  for (const auto& e : intfs.Entries()) {
    widen(intfSpan, e->Intf->UnitName(), e->Seq);
    for (const auto& m : e->Methods) widen(entrySpan, e->Intf->UnitName(), m.Seq);
    for (const auto& p : e->Params) widen(entrySpan, e->Intf->UnitName(), p.Seq);
  }
  for (const auto& e : types.Entries()) widen(typeSpan, e->Type->UnitName(), e->Seq);
  for (const auto& p : types.PropertyEntries()) widen(typeSpan, p->Class->UnitName(), p->Seq);
  // Starting from 0 with a strict comparison also requires the first sequence number to be above
  // 0.
  std::uint64_t previousEnd = 0;
  for (const services::TServiceUnit& u : services::ServiceUnits()) {
    std::string unit(u.Name);
    if (!intfSpan.count(unit)) continue;  // the key tables register nothing
    SCOPED_TRACE(unit);
    // Compares this unit's lowest number with the highest one of the unit before it, so a single
    // interface registered too early is enough to fail.
    EXPECT_GT(intfSpan[unit].first, previousEnd);
    std::uint64_t end = intfSpan[unit].second;
    // Some units have interfaces but no operation entries. Their step is skipped, and the types
    // are then compared with the end of the interfaces.
    if (entrySpan.count(unit)) {
      EXPECT_GT(entrySpan[unit].first, end);
      end = entrySpan[unit].second;
    }
    if (typeSpan.count(unit)) {
      EXPECT_GT(typeSpan[unit].first, end);
      end = typeSpan[unit].second;
    }
    previousEnd = end;
  }
  // Per operation, in declaration order: method entry, parameters, result.
  const TIntfEntry& cargas = *intfs.Find("ICargas");
  std::vector<std::pair<std::uint64_t, std::string>> seq;
  // The suffixes keep the two sorts of entry apart: "#method" for a method entry, a dot and the
  // parameter's name for the others. The checks below rely on both forms.
  for (const auto& m : cargas.Methods) seq.emplace_back(m.Seq, m.Operation + "#method");
  for (const auto& p : cargas.Params) seq.emplace_back(p.Seq, p.Operation + "." + p.Param);
  // Pairs compare by their first member, so this sorts by sequence number and brings methods and
  // parameters into one list.
  std::sort(seq.begin(), seq.end());
  std::vector<std::string> averbar;
  for (const auto& [s, what] : seq)
    if (what.starts_with("AverbarCarga")) averbar.push_back(what);
  EXPECT_EQ(averbar, (std::vector<std::string>{"AverbarCarga#method", "AverbarCarga.numeroBooking",
                                               "AverbarCarga.numeroOrgemServico", "AverbarCarga.forma",
                                               "AverbarCarga.AverbarCargaResult"}));
  // Only ever moves forward through the declared operations. An entry that belongs to an operation
  // already passed finds no match ahead, the index runs to the end and the assertion below fails.
  // Operations without entries are simply stepped over.
  std::size_t opIndex = 0;
  const auto& ops = cargas.Intf->Operations();
  for (const auto& [s, what] : seq) {
    // The "#" or "." after the name makes the match exact; with the bare name, AverbarCarga would
    // also match a longer name that begins with it.
    while (opIndex < ops.size() && !what.starts_with(ops[opIndex].Name + "#") &&
           !what.starts_with(ops[opIndex].Name + "."))
      ++opIndex;
    ASSERT_LT(opIndex, ops.size()) << what << " is out of declaration order";
  }
}

// Property entries are registered right after their class, before the next type, and the exact
// difference of 1 in the sequence numbers checks this for a class whose first property entry is
// the one looked up.
TEST_F(Bindings, AClassesPropertyEntryFollowsItsClassEntry) {
  const auto& pamcard = services::WS_PamCard::Catalogue().Types();
  const TTypeEntry* request = types.EntryOf(*pamcard.FindClass("requestTO"));
  const TPropertyEntry* fields = types.FindPropertyEntry(*pamcard.FindClass("requestTO"), "fields");
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->Seq, request->Seq + 1);
  EXPECT_EQ(fields->Info, "[ArrayItemName=\"fields\"]");
  const auto& ravex = services::WSIntegracaoRavex::Catalogue().Types();
  const TRemotableClass& prog = *ravex.FindClass("programacao");
  EXPECT_EQ(types.FindPropertyEntry(prog, "destinatarios")->Seq, types.EntryOf(prog)->Seq + 1);
  EXPECT_EQ(types.ArrayItemName(prog, "destinatarios"), "DestinatarioProgramacao");
  EXPECT_EQ(types.EntryOf(prog)->Namespace, services::kRavexServiceAddress);
  // The element class of a pair comes after its type class and inherits the
  // item names registered for it.
  const auto& cargas = services::WSCargas::Catalogue().Types();
  const TRemotableClass& element = *cargas.FindClass("RetornoOfArrayOfCargaVQbIXuKl");
  // The entry for Objeto is registered on the parent class, not on the element class, so the
  // parent and its property entries must already be there when the element is registered.
  EXPECT_GT(types.EntryOf(element)->Seq, types.FindPropertyEntry(*element.Parent(), "Objeto")->Seq);
  // Asked about the element class, ArrayItemName finds the name registered on its parent. A
  // property without an item name gives an empty text, as the next line shows, and not an error.
  EXPECT_EQ(types.ArrayItemName(element, "Objeto"), "Carga");
  EXPECT_EQ(types.ArrayItemName(element, "Mensagem"), "");
}

// Looks up arrays, texts, bytes and enumerations by XML name and namespace. A type's namespace
// need not be that of the interface using it: NFeStructArray is in "urn:U_SDM", while ISDM, which
// returns it, is registered under "urn:U_SDM-ISDM".
TEST_F(Bindings, SimpleTypesAndNamespacesOfTheSmallUnits) {
  struct Case {
    const char* xml;
    std::string ns;
    TTypeKind kind;
  } cases[] = {
      {"CepStructArray", "urn:ActionWebService", TTypeKind::Array},
      {"NFeStructArray", "urn:U_SDM", TTypeKind::Array},
      {"responseTO", std::string(services::kPamcardNamespace), TTypeKind::Array},
      {"ObterDadosNFeResult", kTempuri, TTypeKind::Text},
      {"ObterListagemNFeResult", kTempuri, TTypeKind::Text},
      {"StreamBody", "http://schemas.microsoft.com/Message", TTypeKind::Bytes},
      {"ArrayOfanyType", "http://schemas.microsoft.com/2003/10/Serialization/Arrays", TTypeKind::Array},
      {"TipoDocumentoRetorno", Dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"), TTypeKind::Enumeration},
      {"UnidadeMedida", Dc("Dominio.Enumeradores"), TTypeKind::Enumeration},
  };
  for (const Case& c : cases) {
    const TSimpleType* t = types.FindType(c.xml, c.ns);
    ASSERT_NE(t, nullptr) << c.xml;
    EXPECT_EQ(t->Kind(), c.kind) << c.xml;
  }
  // Values are compared as an ordered list, so a change of order fails just as a missing value
  // does.
  EXPECT_EQ(types.FindType("TipoDocumentoRetorno", Dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores"))->Values,
            (std::vector<std::string>{"Nenhum", "PDF", "XML", "Todos"}));
  EXPECT_EQ(types.FindType("UnidadeMedida", Dc("Dominio.Enumeradores"))->Values,
            (std::vector<std::string>{"M3", "KG", "TON", "UN", "LT", "MMBTU", "M3_ST"}));
  EXPECT_EQ(types.FindType("responseTO", std::string(services::kPamcardNamespace))->ItemType->Name(), "fieldTO");
  EXPECT_EQ(types.FindClasses("CepStruct", "urn:ActionWebService").size(), 1u);
  EXPECT_EQ(types.FindClasses("programacao", std::string(services::kRavexServiceAddress)).size(), 1u);
}

// Needs no loaded units, since it reads constants only. It checks what follows the host and leaves
// the host itself open, so a different host with the same path still passes.
TEST(BindingNamespaces, TheUnconfirmedOnesKeepTheirShape) {
  std::string_view ravex = services::kRavexServiceAddress, pamcard = services::kPamcardNamespace,
                   safetrace = services::kSafeTraceNamespace;
  // Returns the text from the first slash after the host, or nothing when there is none. The
  // search starts 3 characters after the scheme to skip the two slashes of "://", which would
  // otherwise be taken for the start of the path.
  auto afterHost = [](std::string_view uri) {
    std::size_t scheme = uri.find("://");
    // EXPECT does not stop the lambda. Without a scheme, npos + 3 wraps round to 2, which is still
    // a valid place to start the search, so the test reports the failure and goes on.
    EXPECT_NE(scheme, std::string_view::npos) << uri;
    std::size_t slash = uri.find('/', scheme + 3);
    return slash == std::string_view::npos ? std::string_view() : uri.substr(slash);
  };
  EXPECT_EQ(afterHost(ravex), "/sivirafull/Service.asmx");
  EXPECT_EQ(afterHost(pamcard), "");
  EXPECT_EQ(afterHost(safetrace), "/");
  EXPECT_TRUE(services::kRestClientNamespace.starts_with(
      DataContractNamespace("Dominio.ObjetosDeValor.WebService.Rest.")));
}

// Does not use the fixture, because it has to see the registries before loading and after
// unloading. It relies on earlier tests having unloaded their units.
TEST(BindingLife, UnitsLoadAndUnloadRepeatedlyAndLeaveNothingBehind) {
  EXPECT_TRUE(InterfaceRegistry().Entries().empty());
  // A unit's catalogue and its classes exist only between Initialize and Finalize; asking for them
  // outside that time throws instead of returning something empty.
  EXPECT_THROW(services::WSCargas::Catalogue(), ESOAPError);
  EXPECT_THROW(services::WSIntegracaoRavex::programacao(), ESOAPError);
  std::size_t typesAtFirstLoad = 0;
  for (int round = 0; round < 3; ++round) {
    services::InitializeServiceUnits();
    services::WSCTe::Initialize();  // already loaded: nothing happens
    EXPECT_EQ(InterfaceRegistry().Entries().size(), 15u);
    // The first round sets the number to compare with, so the check below says something only from
    // the second round on: a reload must register as many types as the first load, with none left
    // over or doubled.
    if (round == 0) typesAtFirstLoad = TypeRegistry().Entries().size();
    EXPECT_EQ(TypeRegistry().Entries().size(), typesAtFirstLoad);
    services::FinalizeServiceUnits();
    // Types and property entries are checked apart from the interfaces, because they are held in a
    // registry of their own and could be left behind separately.
    EXPECT_TRUE(InterfaceRegistry().Entries().empty());
    EXPECT_TRUE(TypeRegistry().Entries().empty());
    EXPECT_TRUE(TypeRegistry().PropertyEntries().empty());
  }
  // One unit alone, and the list in order.
  services::WS_PamCard::Initialize();
  EXPECT_NE(InterfaceRegistry().Find("WSTransacional"), nullptr);
  // Exactly one interface: loading this unit by itself must not bring in the others.
  EXPECT_EQ(InterfaceRegistry().Entries().size(), 1u);
  // A unit started by itself must also be finished by itself, or its interface would still be
  // registered when the next test begins.
  services::WS_PamCard::Finalize();
  std::vector<std::string_view> names;
  for (const auto& u : services::ServiceUnits()) names.push_back(u.Name);
  // This is the order the units are listed in, and the registration order test walks the same
  // list. Moving a unit therefore changes the sequence numbers and the positions expected in the
  // interface table as well.
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "WSIntegracaoRavex", "WSIntegracaoSafeTrace", "WS_CEP", "WSCargas", "WSNFe", "WSCTe",
                       "WSMDFe", "InvoiceCareServices1", "WS_MDE", "U_RoterizacaoVisilogWS", "ApisulLog",
                       "WS_PamCard", "U_AverbacaoSeguroATM", "UDeDadosParaJSON"}));
}

}  // namespace
