// Unit C_Form5: TF_Single_Form5, the base of single windows - the exit
// button, Esc through it, and Enter moving to the next field.
#pragma once
#include "C_Global_Form5.h"
#include "ui/Menus.h"
#include "ui/SpeedButton.h"

namespace korva {

class TF_Single_Form5 : public TF_Global_Form5 {
  KORVA_CLASS(TF_Single_Form5)
public:
  using TF_Global_Form5::TF_Global_Form5;
  ~TF_Single_Form5() override;  // defined with the unit, so linking the class links its definition
  TSpeedButton* B_Sair = nullptr;
  TPopupMenu* PopupMenu3 = nullptr;
  TMenuItem* Sair1 = nullptr;

  // Published handlers.
  void FormCreate(TObject* Sender);
  void FormKeyPress(TObject* Sender, char32_t& Key);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void B_SairClick(TObject* Sender);
  void Sair1Click(TObject* Sender);
};

}  // namespace korva
