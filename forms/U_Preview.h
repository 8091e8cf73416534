// Unit U_Preview: the report preview window. A report window hands it a
// report and waits; the first focus of the page box generates the pages
// into the viewer, and the user pages, zooms, searches and prints until
// closing it.
#pragma once
#include <string>

#include "NumEdit.h"
#include "report/ViewerControl.h"
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

namespace korva {

class TF_Preview : public TForm {
  KORVA_CLASS(TF_Preview)
public:
  using TForm::TForm;
  ~TF_Preview() override;  // defined with the unit, so linking the class links its definition

  // Shows `Report` in the viewer, modally; returns when the window closes.
  // The caller creates the window before and releases it after.
  void Execute(report::TReport* Report);

  TRpViewer* ppViewer1 = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* L_Status = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TSpeedButton* B_Sair = nullptr;
  TSpeedButton* B_Imprime = nullptr;
  TToolButton* ToolButton7 = nullptr;
  TPanel* Panel4 = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* Label2 = nullptr;
  TSpeedButton* SpeedButton3 = nullptr;
  TSpeedButton* SpeedButton4 = nullptr;
  TNumEdit* NumEdit1 = nullptr;
  TSpeedButton* SpeedButton5 = nullptr;
  TSpeedButton* SpeedButton6 = nullptr;
  TPanel* Panel3 = nullptr;
  TLabel* Label3 = nullptr;
  TComboBox* AdrockComboBox1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Imprime1 = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* Irparapgina1 = nullptr;
  TMenuItem* Zoom1 = nullptr;
  TMenuItem* Localizar1 = nullptr;
  TMenuItem* LocalizarProxima1 = nullptr;
  TMenuItem* N3 = nullptr;
  TMenuItem* Sair1 = nullptr;

  // Published handlers.
  void FormShow(TObject* Sender);
  void NumEdit1Enter(TObject* Sender);
  void NumEdit1Exit(TObject* Sender);
  void NumEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void ppViewer1PageChange(TObject* Sender);
  void ppViewer1StatusChange(TObject* Sender);
  void ppViewer1ZoomChange(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton4Click(TObject* Sender);
  void SpeedButton5Click(TObject* Sender);
  void SpeedButton6Click(TObject* Sender);
  void AdrockComboBox1Change(TObject* Sender);
  void B_ImprimeClick(TObject* Sender);
  void B_SairClick(TObject* Sender);
  void Imprime1Click(TObject* Sender);
  void Irparapgina1Click(TObject* Sender);
  void Zoom1Click(TObject* Sender);
  void Localizar1Click(TObject* Sender);
  void LocalizarProxima1Click(TObject* Sender);
  void Sair1Click(TObject* Sender);

  // The text the last search looked for.
  const std::string& SearchText() const { return searchText_; }

private:
  // Asks for the text to look for; false when the user gives up.
  bool AskSearchText();
  void FindNext();

  bool Executed = false;
  std::string searchText_;
};

// The preview window of the running report; whoever creates it stores it
// here and releases it after Execute.
extern TF_Preview* F_Preview;

}  // namespace korva
