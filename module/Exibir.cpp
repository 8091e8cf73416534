// Opening a window of the module: the server clock checked against the
// local one before a modal opening.
#include "module/Exibir.h"

#include <cstdlib>

#include "data/U_KORVA.h"
#include "rtl/ScopeGuard.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"

namespace ven122 {

korva::TDateTime LocalClock() {
  if (const char* fixed = std::getenv("KORVA_LOCAL_CLOCK"); fixed && *fixed) {
    korva::TFormatSettings fs;
    fs.ShortDateFormat = "dd/mm/yyyy";
    korva::TDateTime t;
    if (korva::TryStrToDateTime(fixed, t, fs)) return t;
  }
  return korva::Now();
}

void Exibir(korva::TCustomForm* form, bool modal) {
  const korva::TDateTime server = DataHoraServidor();
  const korva::TDateTime local = LocalClock();
  if (!modal) {
    form->Show();
    return;
  }
  // Three hours either way, the bounds themselves accepted.
  constexpr double kTolerance = 0.125;
  korva::ScopeGuard liberar([form] { delete form; });
  if (server - kTolerance > local || server + kTolerance < local) {
    korva::MessageDlg("Data/hora do servidor é muito diferente do computador local.",
                      korva::TMsgDlgType::mtWarning, korva::mbOK);
  } else {
    form->ShowModal();
  }
}

}  // namespace ven122
