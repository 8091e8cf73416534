// Writing the hand-over rows.
#include "routines/SessionHandOver.h"

#include "dbe/Engine.h"
#include "rtl/Exceptions.h"

namespace korva::host {

void LeaveHandOverRows(dbe::Connection& connection,
                       const std::vector<std::pair<std::string, std::string>>& parameters) {
  for (const auto& [name, value] : parameters)
    if (name.empty() || name.find('=') != std::string::npos)
      throw EDatabaseError("Invalid hand-over parameter name '" + name + "'");
  // The rows are this session's alone: simultaneous runs on one file never
  // read or delete each other's, and a file the user may only read takes them.
  connection.KeepRowsInSession("KORVA", "KORVA_SESSION");
  const bool own = !connection.InTransaction();
  if (own) connection.StartTransaction();
  try {
    // LIKE would take "_" and "%" in the prefix as wildcards; it has none,
    // and "*" is an ordinary character.
    connection.Execute("DELETE FROM korva.korva_session WHERE name LIKE '*BDE*%'");
    auto insert = connection.Prepare("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:name, :valor, :ordem)");
    int order = 0;
    for (const auto& [name, value] : parameters) {
      insert->Bind("name", Variant(kHandOverPrefix + name));
      insert->Bind("valor", value.empty() ? Variant::Null() : Variant(value));
      insert->Bind("ordem", Variant(++order));
      insert->Execute();
    }
    if (own) connection.Commit();
  } catch (...) {
    if (own) connection.Rollback();
    throw;
  }
}

}  // namespace korva::host
