// Unit U_Erro: the error window and the application's exception handler.
// The module does not word its messages: Translate hands the exception's
// text to the server, shows what the server answers and keeps the raw text
// for a support request. An accounting refusal (the text carries
// "CTB_ONLINE") shows the listing of the recorded inconsistencies instead.
#pragma once
#include <deque>
#include <string>

#include "rtl/Exceptions.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Menus.h"
#include "ui/SpeedButton.h"

namespace ven122 {

class TF_Erro : public korva::TForm {
  KORVA_CLASS(TF_Erro)
public:
  using korva::TForm::TForm;
  ~TF_Erro() override;

  korva::TImage* Image1 = nullptr;
  korva::TSpeedButton* SpeedButton1 = nullptr;
  korva::TImage* Image2 = nullptr;
  korva::TMemo* Memo1 = nullptr;
  korva::TPopupMenu* PopupMenu1 = nullptr;
  korva::TMenuItem* Copiarinformaestcnicas1 = nullptr;
  korva::TMenuItem* Fechar1 = nullptr;

  // The exception text of the last error that took the message path.
  std::string sMensagemTecnica;

  // The application's exception handler; returns once the window shown
  // (this one or the listing) has been closed. An error that comes while
  // this window is shown is worded at once and shown after it.
  void Translate(korva::TObject* Sender, korva::Exception& E);

  // Published handlers.
  void SpeedButton1Click(korva::TObject* Sender);
  void Copiarinformaestcnicas1Click(korva::TObject* Sender);

private:
  struct Mensagem {
    std::string exibida, tecnica;
  };
  std::string Traduzir(const std::string& texto);
  void Exibir(const Mensagem& m);
  void MostrarInconsistencias();

  std::deque<Mensagem> seguintes_;  // came while the window was shown
  int listagens_ = 0;               // listings of refusals being shown
};

// The module-wide reference (null outside load..LibExit).
extern TF_Erro* F_Erro;

// Translate of one window as the application's exception handler; the
// window's destructor recognises it and takes it away.
struct TranslateHandler {
  TF_Erro* window;
  void operator()(korva::TObject* Sender, korva::Exception& E) const { window->Translate(Sender, E); }
};

}  // namespace ven122
