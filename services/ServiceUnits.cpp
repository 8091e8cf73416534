// The ordered list of service units.
#include "services/ServiceUnits.h"
#include "services/ApisulLog.h"
#include "services/InvoiceCareServices1.h"
#include "services/UDeDadosParaJSON.h"
#include "services/U_AverbacaoSeguroATM.h"
#include "services/U_RoterizacaoVisilogWS.h"
#include "services/WSCTe.h"
#include "services/WSCargas.h"
#include "services/WSIntegracaoRavex.h"
#include "services/WSIntegracaoSafeTrace.h"
#include "services/WSMDFe.h"
#include "services/WSNFe.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

namespace korva::services {

// Drives the load and unload of the service units from one static table. Both loops read
// ServiceUnits, so table order is load order and its reverse is unload order. The macro takes a
// unit's namespace and derives the text name and both function pointers from it.
#define KORVA_UNIT(U) TServiceUnit{#U, &U::Initialize, &U::Finalize}

std::span<const TServiceUnit> ServiceUnits() noexcept {
  static constexpr TServiceUnit units[] = {
      KORVA_UNIT(WSIntegracaoRavex),    KORVA_UNIT(WSIntegracaoSafeTrace), KORVA_UNIT(WS_CEP),
      KORVA_UNIT(WSCargas),             KORVA_UNIT(WSNFe),                 KORVA_UNIT(WSCTe),
      KORVA_UNIT(WSMDFe),               KORVA_UNIT(InvoiceCareServices1),  KORVA_UNIT(WS_MDE),
      KORVA_UNIT(U_RoterizacaoVisilogWS), KORVA_UNIT(ApisulLog),           KORVA_UNIT(WS_PamCard),
      KORVA_UNIT(U_AverbacaoSeguroATM), KORVA_UNIT(UDeDadosParaJSON),
  };
  return units;
}

#undef KORVA_UNIT

void InitializeServiceUnits() {
  auto units = ServiceUnits();
  std::size_t done = 0;
  try {
    // The counter moves on after a unit has succeeded. If units[3] throws, it is still 3, so units
    // 2, 1 and 0 are finalized and the failing one is not.
    for (; done < units.size(); ++done) units[done].Initialize();
  } catch (...) {
    while (done > 0) units[--done].Finalize();
    throw;
  }
}

void FinalizeServiceUnits() noexcept {
  auto units = ServiceUnits();
  for (std::size_t i = units.size(); i > 0; --i) units[i - 1].Finalize();
}

}  // namespace korva::services
