// The shared database routines of the module's windows (hand-over, company
// name and logo, lookups, current company, server clock).
#include "data/U_KORVA.h"

#include "db/Query.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Graphics.h"

namespace ven122 {

using korva::Variant;
using korva::db::TQuery;

// Runs small queries against the host's session, each on a local TQuery that ends with its call,
// even when an exception passes through. Exceptions reach the caller except in LogotipoEmpresa,
// which answers null instead. The hand-over deletes its rows only after the loop has copied them
// all, so a failed read leaves them in place. The logo and EmpresaAtual depend on the company set
// through PKG_KORVA, while NomeEmpresa takes its code as an argument.
std::string ParametrosSessao() {
  TQuery q;
  q.SetDatabaseName("data_base");
  q.SQL().SetText("select * from korva.korva_session where name like '*BDE*%' order by n_value");
  q.Open();
  korva::TStringList list;
  while (!q.Eof()) {
    const std::string name = korva::StringReplaceAll(q.FieldByName("name").AsString(), "*BDE*", "");
    list.Add(name + "=" + q.FieldByName("c_value").AsString());
    q.Next();
  }
  q.Close();
  q.SQL().SetText("delete korva.korva_session where name like '*BDE*%'");
  q.ExecSQL();
  return list.Text();
}

std::string NomeEmpresa(double Codigo) {
  if (Codigo <= 0) return "<Todas>";
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
  q.ParamByName("empresa").SetAsFloat(Codigo);
  q.Open();
  const std::string nome = q.FieldByName("NOME").AsString();
  q.Close();
  return korva::AnsiUpperCase(nome);
}

std::unique_ptr<korva::TBitmap> LogotipoEmpresa() {
  try {
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL().Add("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA");
    q.SQL().Add(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA");
    q.Open();
    if (q.IsEmpty()) return nullptr;
    korva::db::TField& f = q.FieldByName("LOGOTIPO");
    if (f.IsNull()) return nullptr;
    auto logo = std::make_unique<korva::TBitmap>();
    // The image is built from the field's bytes while the query is still open; bytes that do not
    // load give null, like a missing row.
    if (!logo->LoadFromBytes(f.AsBytes())) return nullptr;
    return logo;
  } catch (...) {
    return nullptr;
  }
}

Variant BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                   const std::string& Condicao, const Variant& Valor) {
  TQuery q;
  q.SetDatabaseName("data_base");
  q.SQL().Clear();
  // Names cannot be bound as parameters, so they are joined into the statement; only Valor is
  // bound, and as a string whatever its type.
  q.SQL().Add("SELECT " + Campo + " FROM " + Tabela + " WHERE " + Chave + " = :1");
  // The parentheses keep an OR inside Condicao from widening the match beyond the key.
  if (!Condicao.empty()) q.SQL().Add("AND (" + Condicao + ")");
  q.ParamByName("1").SetAsString(Valor.ToString());
  q.Open();
  // A caller cannot tell a missing row from a null column, as both come back as Null.
  if (q.IsEmpty()) return Variant::Null();
  return q.Fields(0).AsVariant();
}

Variant EmpresaAtual() {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
  q.Open();
  return Variant(q.FieldByName("EMPRESA").AsInteger());
}

korva::TDateTime DataHoraServidor() {
  TQuery q;
  q.SetDatabaseName("Data_Base");
  // The quotes keep the alias in mixed case; Oracle would fold an unquoted one to upper case.
  q.SQL().Add("SELECT SYSDATE \"Data\" FROM DUAL");
  q.Open();
  const korva::TDateTime d = q.FieldByName("Data").AsDateTime();
  q.Close();
  return d;
}

}  // namespace ven122
