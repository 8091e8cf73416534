// Unit C_Global_Form5: the root of the module's ordinary windows - a white
// toolbar strip with its bottom rule. No code of its own.
#pragma once
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/ToolBar.h"

namespace korva {

class TF_Global_Form5 : public TForm {
  KORVA_CLASS(TF_Global_Form5)
public:
  using TForm::TForm;
  ~TF_Global_Form5() override;  // defined with the unit, so linking the class links its definition
  TPanel* Panel_ToolBar = nullptr;
  TBevel* Bevel_Panel = nullptr;
  TPanel* Panel_TopToolBar = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TPanel* Panel_Separator_1 = nullptr;
};

}  // namespace korva
