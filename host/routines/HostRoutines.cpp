// Bodies of the host's server routines.
#include "routines/HostRoutines.h"

#include <string>
#include <vector>

#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "routines/DisplayText.h"
#include "routines/ErrorMessages.h"
#include "rtl/Exceptions.h"
#include "oracle/Errors.h"

namespace korva::host {

using dbe::CallContext;
using dbe::FieldType;

namespace {

// Carries out the server routines in C++: Install ties each body to its schema, package, name and
// argument count, and the engine calls it with a CallContext holding arguments, session and
// connection. NumberArg reads the numeric arguments, turning an empty one into NULL and an
// unconvertible one into the ORA-06502 error. The accounting routines share two tables, keyed by
// the session's user: RegistraInconsistencia adds a pending row, ValidaContabilizacao refuses
// while one is left, GravaInconsistencia copies them to the work table, and ZeraInconsistencia
// deletes those copied. ZeraInconsistencia thus has an effect only after GravaInconsistencia.
Variant NumberArg(const CallContext& c, std::size_t i) {
  const Variant& v = c.Arg(i);
  if (v.IsNullOrEmpty()) return Variant::Null();
  try {
    return Variant(v.ToFloat());
  } catch (const Exception&) {
    throw EDatabaseError(dbe::ora::Message(dbe::ora::k06502));
  }
}

Variant SetEmpresa(CallContext& c) {
  // An empty argument stores NULL, so GetEmpresa then returns NULL rather than 0. A non-numeric
  // one raises before the variable is touched, and the earlier company stays.
  c.SetPackageVar(kCurrentCompanyVar, NumberArg(c, 0));
  return Variant::Null();
}

Variant GetEmpresa(CallContext& c) { return c.PackageVar(kCurrentCompanyVar); }

Variant SetNlsParameters(CallContext& c) {
  c.session.nlsDateFormat = std::string(kBrazilianDateFormat);
  return Variant::Null();
}

Variant PermissaoEmpresa(CallContext& c) {
  const Variant code = NumberArg(c, 0);
  // No company given means no permission, answered without a query.
  if (code.IsNull()) return Variant(0.0);
  const Variant n = c.connection.QueryValue(
      "SELECT COUNT(*) FROM korva.empresas_permitidas WHERE codigo_empresa = :codigo",
      {{"codigo", code}});
  // The count is reduced to a flag: three matching rows still give 1.
  return Variant(!n.IsNull() && n.ToFloat() > 0 ? 1.0 : 0.0);
}

Variant MensagemErro(CallContext& c) {
  const Variant& arg = c.Arg(0);
  // '' arrives as NULL; it is worded too, so the user never reads nothing.
  const std::string text = arg.IsNullOrEmpty() ? std::string() : arg.ToString();
  return Variant(WordError(text, [&](int code) -> std::optional<std::string> {
    // Runs once for each distinct code WordError asks about, on the caller's own connection. A
    // missing row gives NULL, which becomes nullopt and lets WordError go on to the next code.
    const Variant m = c.connection.QueryValue(
        "SELECT mensagem FROM korva.mensagem_erro WHERE codigo_erro = :codigo", {{"codigo", Variant(code)}});
    if (m.IsNull()) return std::nullopt;
    return m.ToString();
  }));
}

Variant Displayable(const Variant& v) {
  // NULL must stay NULL: converting it to text first would store a string in a column that had no
  // value.
  if (v.IsNull()) return v;
  return Variant(DisplayableText(v.ToString()));
}

// The user's rows of the work table follow the user's pending
// inconsistencies: the ones no longer pending go, the new ones come, and the
// rows a listing already shows stay as they are (a refusal while a listing
// is shown adds to it instead of listing its rows twice). Texts are stored
// as the listing can show and print them.
Variant GravaInconsistencia(CallContext& c) {
  const Variant usuario(c.session.user);
  // With 5, 6 and 7 pending and 4 and 5 in the work table, this removes 4; the query below then
  // finds 6 and 7, and row 5 is never touched.
  c.connection.Execute(
      "DELETE FROM korva_fis.inconsistencia_contabilizacao w WHERE w.usuario = :usuario AND NOT EXISTS "
      "(SELECT 1 FROM korva_fis.inconsistencia_pendente p "
      "WHERE p.usuario = :usuario AND p.id_inconsistencia = w.id_inconsistencia)",
      {{"usuario", usuario}});
  auto novas = c.connection.Prepare(
      "SELECT p.id_inconsistencia, p.codigo_empresa, p.data, p.chave, p.especie, p.documento, p.descricao_erro "
      "FROM korva_fis.inconsistencia_pendente p WHERE p.usuario = :usuario AND NOT EXISTS "
      "(SELECT 1 FROM korva_fis.inconsistencia_contabilizacao w "
      "WHERE w.usuario = :usuario AND w.id_inconsistencia = p.id_inconsistencia) "
      "ORDER BY p.id_inconsistencia");
  novas->Bind("usuario", usuario);
  // Read whole before writing, so the inserts never meet the open cursor.
  std::vector<std::vector<Variant>> rows;
  for (auto row = novas->Open(); row->Next();) {
    rows.emplace_back();
    // The seven columns are taken by position and bound below as r[0] to r[6]. A column added to
    // the SELECT needs this bound, the binds and the INSERT changed with it.
    for (int i = 0; i < 7; ++i) rows.back().push_back(row->Value(i));
  }
  auto insert = c.connection.Prepare(
      "INSERT INTO korva_fis.inconsistencia_contabilizacao "
      "(usuario, id_inconsistencia, codigo_empresa, data, chave, especie, documento, descricao_erro) "
      "VALUES (:usuario, :id, :empresa, :data, :chave, :especie, :documento, :descricao)");
  for (const auto& r : rows) {
    insert->Bind("usuario", usuario);
    insert->Bind("id", r[0]);
    insert->Bind("empresa", r[1]);
    insert->Bind("data", r[2]);
    insert->Bind("chave", r[3]);
    // Only the three free texts pass through Displayable; the numbers and the date go in as they
    // were read.
    insert->Bind("especie", Displayable(r[4]));
    insert->Bind("documento", Displayable(r[5]));
    insert->Bind("descricao", Displayable(r[6]));
    insert->Execute();
  }
  return Variant::Null();
}

// Clears the pending inconsistencies a listing took into the work table.
// Another session of the same user may have recorded new ones since: they
// stay pending until a listing has shown them.
Variant ZeraInconsistencia(CallContext& c) {
  // If 5, 6 and 7 are pending but the work table holds only 5 and 6, then 7 survives. The work
  // rows stay for the listing; the next GravaInconsistencia removes them, since they are no longer
  // pending.
  c.connection.Execute(
      "DELETE FROM korva_fis.inconsistencia_pendente p WHERE p.usuario = :usuario AND EXISTS "
      "(SELECT 1 FROM korva_fis.inconsistencia_contabilizacao w "
      "WHERE w.usuario = :usuario AND w.id_inconsistencia = p.id_inconsistencia)",
      {{"usuario", Variant(c.session.user)}});
  return Variant::Null();
}

Variant RegistraInconsistencia(CallContext& c) {
  // The maximum runs over every user's rows, not just this user's: an empty table gives 1, a
  // highest number of 41 gives 42.
  const Variant next = c.connection.QueryValue(
      "SELECT NVL(MAX(id_inconsistencia), 0) + 1 FROM korva_fis.inconsistencia_pendente");
  c.connection.Execute(
      "INSERT INTO korva_fis.inconsistencia_pendente "
      "(id_inconsistencia, usuario, codigo_empresa, data, chave, especie, documento, descricao_erro) "
      "VALUES (:id, :usuario, :empresa, :data, :chave, :especie, :documento, :descricao)",
      {{"id", next},
       {"usuario", Variant(c.session.user)},
       {"empresa", NumberArg(c, 0)},
       {"data", c.Arg(1)},
       {"chave", NumberArg(c, 2)},
       {"especie", c.Arg(3)},
       {"documento", c.Arg(4)},
       {"descricao", c.Arg(5)}});
  return Variant::Null();
}

Variant ValidaContabilizacao(CallContext& c) {
  const Variant n = c.connection.QueryValue(
      "SELECT COUNT(*) FROM korva_fis.inconsistencia_pendente WHERE usuario = :usuario",
      {{"usuario", Variant(c.session.user)}});
  const auto count = n.IsNull() ? 0 : n.ToInt64();
  // The text is built for WordError: it drops "ORA-20100:" and the ORA-06512 line, so the user
  // reads "CTB_ONLINE - Contabilização on-line recusada: 3 inconsistências contábeis encontradas."
  // The mark therefore survives the wording.
  if (count > 0)
    throw EDatabaseError("ORA-20100: " + std::string(kAccountingRefusalMark) +
                         " - Contabilização on-line recusada: " + std::to_string(count) +
                         (count == 1 ? " inconsistência contábil encontrada."
                                     : " inconsistências contábeis encontradas.") +
                         "\nORA-06512: em \"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL\", line 212");
  return Variant::Null();
}

// An empty package name marks a stand-alone routine. The two numbers are the least and most
// arguments, equal for each routine here, and the bodies index their arguments by them. The server
// script registers the same names and counts, so a change here needs one there.
void Install(dbe::RoutineRegistry& r) {
  r.DefineProcedure("KORVA", "PKG_KORVA", "SET_EMPRESA", 1, 1, SetEmpresa);
  r.DefineFunction("KORVA", "PKG_KORVA", "GET_EMPRESA", FieldType::Float, 0, 0, GetEmpresa);
  r.DefineProcedure("KORVA", "", "SET_NLS_PARAMETERS", 0, 0, SetNlsParameters);
  r.DefineFunction("KORVA", "", "PERMISSAO_EMPRESA", FieldType::Float, 1, 1, PermissaoEmpresa);
  r.DefineFunction("KORVA", "PKG_ERRO", "MENSAGEM_ERRO", FieldType::Text, 1, 1, MensagemErro);
  const char* pkg = "PKG_INCONSISTENCIA_CONTABIL";
  r.DefineProcedure("KORVA_FIS", pkg, "GRAVA_INCONSISTENCIA", 0, 0, GravaInconsistencia);
  r.DefineProcedure("KORVA_FIS", pkg, "ZERA_INCONSISTENCIA", 0, 0, ZeraInconsistencia);
  r.DefineProcedure("KORVA_FIS", pkg, "REGISTRA_INCONSISTENCIA", 6, 6, RegistraInconsistencia);
  r.DefineProcedure("KORVA_FIS", pkg, "VALIDA_CONTABILIZACAO", 0, 0, ValidaContabilizacao);
}

// Constructed during static initialisation, which hands Install to the engine without a call from
// the host.
dbe::RoutineSetRegistrar registrar("korva-host", Install);

}  // namespace

void InstallHostRoutines(dbe::RoutineRegistry& registry) { Install(registry); }
void InstallHostRoutines() { Install(dbe::RoutineRegistry::Global()); }

void InstallErrorMessages(dbe::Connection& connection) {
  // Old rows go first, so a second run does not add the messages twice and a code taken out of
  // kMessages disappears from the table.
  connection.Execute("DELETE FROM korva.mensagem_erro");
  auto insert = connection.Prepare("INSERT INTO korva.mensagem_erro (codigo_erro, mensagem) VALUES (:codigo, :mensagem)");
  for (const auto& m : StandardErrorMessages()) {
    insert->Bind("codigo", Variant(m.code));
    insert->Bind("mensagem", Variant(std::string(m.text)));
    insert->Execute();
  }
}

}  // namespace korva::host
