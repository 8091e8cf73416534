// WSIntegracaoRavex: binding of the Ravex route-tracking service - its SOAP
// binding (SiviraFullWebServiceSoap) and its HTTP GET and POST bindings - and
// its data classes. Registered at load; the module calls none of it.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WSIntegracaoRavex {

KORVA_BINDING_UNIT_ENTRY_POINTS

// One recipient of a loading schedule.
class DestinatarioProgramacao : public soap::TRemotable {
public:
  DestinatarioProgramacao();  // ESOAPError when the unit is not initialized
  explicit DestinatarioProgramacao(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(nrCGCCPFLocalDescarga)
  KORVA_SOAP_TEXT(dsCliDestino)
  KORVA_SOAP_TEXT(cdCidDestino)
  KORVA_SOAP_OBJECT(dtPrevChegada, soap::TXmlDateTime)
  KORVA_SOAP_TEXT(cdProdutoDestinatario)
  KORVA_SOAP_OBJECT(vlProdutoDestinatario, soap::TXmlDecimal)
  KORVA_SOAP_TEXT(nrControleProgramacao1)
  KORVA_SOAP_TEXT(Observacao)
  KORVA_SOAP_TEXT(flTrocaNota)
};

// A loading schedule sent to the route-tracking service.
class programacao : public soap::TRemotable {
public:
  programacao();  // ESOAPError when the unit is not initialized
  explicit programacao(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(nrProgramacao)
  KORVA_SOAP_TEXT(cdProduto)
  KORVA_SOAP_OBJECT(vlPeso, soap::TXmlDecimal)
  KORVA_SOAP_TEXT(cdTipoCarga)
  KORVA_SOAP_TEXT(nrCGCCPFLocalCarregamento)
  KORVA_SOAP_OBJECT(dtPrevIniCarreg, soap::TXmlDateTime)
  KORVA_SOAP_OBJECT(dtPrevFimCarreg, soap::TXmlDateTime)
  KORVA_SOAP_OBJECT(dtConfirmacao, soap::TXmlDateTime)
  KORVA_SOAP_ARRAY(destinatarios, DestinatarioProgramacao)
};

}  // namespace korva::services::WSIntegracaoRavex
