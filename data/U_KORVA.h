// Small database routines that the module's windows share: the session
// parameter hand-over, a company's name and logo, a one-value lookup by key,
// the session's current company and the server clock. Each call runs its own
// temporary query in the host's session; nothing is cached.
#pragma once
#include <memory>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace korva { class TBitmap; }

namespace ven122 {

// Reads the "*BDE*" rows the host left in the session table (ordered by
// n_value), returns them as name=value lines (every "*BDE*" removed from the
// name) and deletes them.
std::string ParametrosSessao();

// The company's legal name in upper case; "<Todas>" for codes <= 0 (no query).
std::string NomeEmpresa(double Codigo);

// The current company's logo, or null (no row, no logo, unreadable image,
// any failure: never raises).
std::unique_ptr<korva::TBitmap> LogotipoEmpresa();

// SELECT Campo FROM Tabela WHERE Chave = :1 [AND (Condicao)]: the first
// column of the first row, or Null. Tabela, Campo, Chave and Condicao are
// constants of the calling code, never user text.
korva::Variant BuscaValor(const std::string& Tabela, const std::string& Campo,
                          const std::string& Chave, const std::string& Condicao,
                          const korva::Variant& Valor);

// The session's current company as a 32-bit integer variant (0 when unset).
korva::Variant EmpresaAtual();

// The server's date and time.
korva::TDateTime DataHoraServidor();

}  // namespace ven122
