/*
 * Registers the toolbar strip's panels, bevel and bar under their names, so that windows derived
 * from this one inherit them without declaring them again.
 */
#include "C_Global_Form5.h"
#include "ui/Reader.h"
#include "C_Global_Form5.dfm.inc"

namespace korva {

KORVA_REGISTER_CLASS(TF_Global_Form5, TForm, [](auto& c) {
  c.Field("Panel_ToolBar", &TF_Global_Form5::Panel_ToolBar);
  c.Field("Bevel_Panel", &TF_Global_Form5::Bevel_Panel);
  c.Field("Panel_TopToolBar", &TF_Global_Form5::Panel_TopToolBar);
  c.Field("ToolBar1", &TF_Global_Form5::ToolBar1);
  c.Field("Panel_Separator_1", &TF_Global_Form5::Panel_Separator_1);
})

TF_Global_Form5::~TF_Global_Form5() = default;

}  // namespace korva
