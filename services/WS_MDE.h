// WS_MDE: binding of the recipient-manifest (MD-e) service (interface ISDM)
// and its invoice record. Registered at load; the module calls none of it.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WS_MDE {

KORVA_BINDING_UNIT_ENTRY_POINTS

// One invoice addressed to the company.
class NFeStruct : public soap::TRemotable {
public:
  NFeStruct();  // ESOAPError when the unit is not initialized
  explicit NFeStruct(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(chave)
  KORVA_SOAP_TEXT(situacao)
  KORVA_SOAP_TEXT(serie)
  KORVA_SOAP_TEXT(dtautorizacao)
  KORVA_SOAP_TEXT(dtemissao)
  KORVA_SOAP_TEXT(dtcancelamento)
  KORVA_SOAP_TEXT(docdestinatario)
  KORVA_SOAP_TEXT(nomedestinatario)
  KORVA_SOAP_TEXT(cnpj)
  KORVA_SOAP_INT(nnf)
  KORVA_SOAP_INT(codnf)
  KORVA_SOAP_TEXT(xmldestinatario)
  KORVA_SOAP_INT(eventos)
  KORVA_SOAP_TEXT(email)
};

}  // namespace korva::services::WS_MDE
