// WS_CEP: binding of the postal-code (CEP) lookup service (interface
// ISDMCep) and its address record. Registered at load; the module calls
// none of it.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WS_CEP {

KORVA_BINDING_UNIT_ENTRY_POINTS

// One address found for a postal code.
class CepStruct : public soap::TRemotable {
public:
  CepStruct();  // ESOAPError when the unit is not initialized
  explicit CepStruct(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(cod_munic)
  KORVA_SOAP_TEXT(cep)
  KORVA_SOAP_TEXT(endereco)
  KORVA_SOAP_TEXT(uf)
  KORVA_SOAP_TEXT(nome_munic)
  KORVA_SOAP_TEXT(bairro)
};

}  // namespace korva::services::WS_CEP
