// The host's server routines, installed into the engine's routine registry:
//   KORVA.PKG_KORVA.SET_EMPRESA(code) / GET_EMPRESA     session's current company
//   KORVA.SET_NLS_PARAMETERS                            Brazilian NLS date format
//   KORVA.PERMISSAO_EMPRESA(code)                       1 when the user may see it
//   KORVA.PKG_ERRO.MENSAGEM_ERRO(text)                  the text a user reads
//   KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL
//     .GRAVA_INCONSISTENCIA       the session user's pending inconsistencies
//                                 -> the user's rows of the work table
//     .ZERA_INCONSISTENCIA        clears the user's pending ones that are in
//                                 the work table (a listing took them)
//     .REGISTRA_INCONSISTENCIA(empresa, data, chave, especie, documento, descricao)
//                                 leaves one pending for the session's user
//     .VALIDA_CONTABILIZACAO      the accounting refusal: raises an ORA-20100
//                                 error carrying "CTB_ONLINE" when the user has
//                                 pending inconsistencies
// Pending inconsistencies and the work table's rows belong to the database
// user, so the ones the demo database ships are found by whoever connects
// as that user, and one user's listing never shows or clears another's.
#pragma once
#include <string_view>

namespace korva::dbe {
class RoutineRegistry;
class Connection;
}

namespace korva::host {

// The session package variable holding the current company.
inline constexpr std::string_view kCurrentCompanyVar = "KORVA.PKG_KORVA.EMPRESA";
// The NLS date format SET_NLS_PARAMETERS gives a session.
inline constexpr std::string_view kBrazilianDateFormat = "DD/MM/RR";
// The mark the error window looks for in an accounting refusal.
inline constexpr std::string_view kAccountingRefusalMark = "CTB_ONLINE";

void InstallHostRoutines(dbe::RoutineRegistry& registry);
// Installs them into the process-wide registry (idempotent).
void InstallHostRoutines();

// Fills korva.mensagem_erro with the standard messages (replacing its rows).
void InstallErrorMessages(dbe::Connection& connection);

}  // namespace korva::host
