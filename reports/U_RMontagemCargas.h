// Unit U_RMontagemCargas: the parameter window of report VEN122, the load
// assembly report. The user picks a company, a date range and optionally a
// manifest, a driver and a plate, plus two layout options, then previews,
// prints or exports the orders of each manifest with their totals.
#pragma once
#include "C_Print_Form5.h"
#include "NumEdit.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DataComponents.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/SpeedButton.h"

namespace ven122 {

class TF_RMontagemCargas : public korva::TF_Print_Form5 {
  KORVA_CLASS(TF_RMontagemCargas)
public:
  using korva::TF_Print_Form5::TF_Print_Form5;
  ~TF_RMontagemCargas() override;

  korva::TLabel* Label1 = nullptr;
  korva::TLabel* Label2 = nullptr;
  korva::TLabel* Label3 = nullptr;
  korva::TLabel* Label4 = nullptr;
  korva::TLabel* Label5 = nullptr;
  korva::TDBLookupComboBox* cmbEmpresa = nullptr;
  korva::TDateEdit* edtDataInicial = nullptr;
  korva::TDateEdit* edtDataFinal = nullptr;
  korva::TNumEdit* edtRomaneio = nullptr;
  korva::TSpeedButton* btnRomaneio = nullptr;
  korva::TLabel* txtRomaneio = nullptr;
  korva::TNumEdit* edtMotorista = nullptr;
  korva::TSpeedButton* btnMotorista = nullptr;
  korva::TLabel* txtMotorista = nullptr;
  korva::TMaskEdit* edtPlaca = nullptr;
  korva::TCheckBox* chkExibirRomaneio = nullptr;
  korva::TCheckBox* chkEnderecoEntrega = nullptr;
  korva::TQuery* Q_Empresa = nullptr;
  korva::TDataSource* DS_Empresa = nullptr;
  korva::TQuery* Q_Relatorio = nullptr;
  korva::TDataSource* DS_Relatorio = nullptr;
  korva::TRpDBPipeline* ppBDERelatorio = nullptr;
  // ppRelatorio is the base window's field, bound to this window's report.
  korva::TRpHeaderBand* ppHeaderBand1 = nullptr;
  korva::TRpDetailBand* ppDetailBand1 = nullptr;
  korva::TRpGroup* ppGroup1 = nullptr;
  korva::TRpImage* ppImage1 = nullptr;
  korva::TRpRegion* ppRegionLblEndereco = nullptr;
  korva::TRpRegion* ppRegionEndereco = nullptr;
  korva::TRpLine* ppLine5 = nullptr;

  // Published handlers.
  void FormShow(korva::TObject* Sender);
  void btnRomaneioClick(korva::TObject* Sender);
  void btnMotoristaClick(korva::TObject* Sender);
  void edtRomaneioExit(korva::TObject* Sender);
  void edtMotoristaExit(korva::TObject* Sender);
  void edtRomaneioKeyDown(korva::TObject* Sender, korva::Word& Key, korva::TShiftState Shift);
  void edtMotoristaKeyDown(korva::TObject* Sender, korva::Word& Key, korva::TShiftState Shift);
  void B_VisualizaClick(korva::TObject* Sender);
  void ppHeaderBand1BeforePrint(korva::TObject* Sender);

  // Binds the six filters, opens the report query and sets the layout for
  // the two options; B_VisualizaClick then sends the report out.
  void PrepararRelatorio();
};

}  // namespace ven122
