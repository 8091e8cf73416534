// Unit C_Consult_Form5: TF_Consult_Form5, the base of consultation windows -
// locate, details, print and chart buttons, a printer dialog, and
// re-ordering a grid by a click on a column title.
#pragma once
#include "C_Form5.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"

namespace korva {

class TF_Consult_Form5 : public TF_Single_Form5 {
  KORVA_CLASS(TF_Consult_Form5)
public:
  using TF_Single_Form5::TF_Single_Form5;
  ~TF_Consult_Form5() override;  // defined with the unit, so linking the class links its definition
  TToolButton* ToolButton1 = nullptr;
  TSpeedButton* B_Localiza = nullptr;
  TSpeedButton* b_detalhe = nullptr;
  TSpeedButton* b_imprime = nullptr;
  TSpeedButton* b_grafico = nullptr;
  TPrintDialog* PrintDialog1 = nullptr;

  void B_LocalizaClick(TObject* Sender);
  // Bound by descendants as a data grid's title click.
  void CliqueTitulo(TColumn* Column);
};

}  // namespace korva
