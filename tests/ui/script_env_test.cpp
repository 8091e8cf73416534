// A program driven by a script named in KORVA_UI_SCRIPT: the headless
// backend reads it at start and plays it whenever the program waits for
// input, like a user at the keyboard.
#include <gtest/gtest.h>
#include <cstdlib>
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Headless.h"

using namespace korva;

TEST(ScriptFromEnvironment, DrivesModalWindowsAndDialogs) {
  ASSERT_NE(std::getenv("KORVA_UI_SCRIPT"), nullptr);
  ASSERT_NE(Headless(), nullptr);
  auto* f = new TForm(&Application());
  f->SetName("F_Pedido");
  auto* edit = new TEdit(f);
  edit->SetName("edtCliente");
  edit->SetParent(f);
  auto* ok = new TButton(f);
  ok->SetName("B_OK");
  ok->SetParent(f);
  ok->SetBounds(10, 40, 75, 25);
  ok->OnClick = [&](TObject*) {
    if (MessageDlg("Confirma?", TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) f->SetModalResult(mrOk);
  };
  EXPECT_EQ(f->ShowModal(), mrOk);
  EXPECT_EQ(edit->Text(), "José");
  TSaveDialog save(nullptr);
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/saida.pdf");
  EXPECT_TRUE(Application().Reports.empty());
  delete f;
}
