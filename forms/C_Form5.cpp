/*
 * Gives single windows their common behaviour: Enter is handed to EnterAsTab, and the exit button
 * closes the window. FormShow and FormDestroy are empty, which lets a descendant call the
 * inherited handler without checking whether it does anything.
 */
#include "C_Form5.h"
#include "EnterAsTab.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "C_Form5.dfm.inc"

namespace korva {

KORVA_REGISTER_CLASS(TF_Single_Form5, TF_Global_Form5, [](auto& c) {
  c.Method("FormCreate", &TF_Single_Form5::FormCreate);
  c.Method("FormKeyPress", &TF_Single_Form5::FormKeyPress);
  c.Method("FormShow", &TF_Single_Form5::FormShow);
  c.Method("FormDestroy", &TF_Single_Form5::FormDestroy);
  c.Method("B_SairClick", &TF_Single_Form5::B_SairClick);
  c.Method("Sair1Click", &TF_Single_Form5::Sair1Click);
  c.Field("B_Sair", &TF_Single_Form5::B_Sair);
  c.Field("PopupMenu3", &TF_Single_Form5::PopupMenu3);
  c.Field("Sair1", &TF_Single_Form5::Sair1);
})

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::FormCreate(TObject*) { Application().ProcessMessages(); }

void TF_Single_Form5::FormKeyPress(TObject*, char32_t& Key) { EnterAsTab(*this, Key); }

void TF_Single_Form5::FormShow(TObject*) {}

void TF_Single_Form5::FormDestroy(TObject*) {}

void TF_Single_Form5::B_SairClick(TObject*) { Close(); }

// Presses the button instead of calling Close, so an action a descendant binds to the button also
// runs from the menu.
void TF_Single_Form5::Sair1Click(TObject*) { B_Sair->Click(); }

}  // namespace korva
