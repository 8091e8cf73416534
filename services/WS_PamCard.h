// WS_PamCard: binding of the Pamcard freight-payment service (interface
// WSTransacional): a request is a context and a list of key/value fields,
// and so is the answer. Registered at load; the module calls none of it.
#pragma once
#include "services/BindingUnit.h"

namespace korva::services::WS_PamCard {

KORVA_BINDING_UNIT_ENTRY_POINTS

// One key/value field of a request or an answer.
class fieldTO : public soap::TRemotable {
public:
  fieldTO();  // ESOAPError when the unit is not initialized
  explicit fieldTO(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(key)
  KORVA_SOAP_TEXT(value)
};

class requestTO : public soap::TRemotable {
public:
  requestTO();  // ESOAPError when the unit is not initialized
  explicit requestTO(const soap::TRemotableClass& cls);

  KORVA_SOAP_TEXT(context)
  KORVA_SOAP_ARRAY(fields, fieldTO)
};

}  // namespace korva::services::WS_PamCard
