// The error window: the server's wording of every exception, the raw text
// kept for support, and the accounting refusal's listing.
#include "U_Erro.h"

#include <algorithm>
#include <memory>

#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "rtl/ScopeGuard.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Reader.h"
#include "ui/DataComponents.h"
#include "U_Erro.dfm.inc"

namespace ven122 {

using korva::TForm;
using korva::TObject;

TF_Erro* F_Erro = nullptr;

KORVA_REGISTER_CLASS(TF_Erro, TForm, [](auto& c) {
  c.Method("SpeedButton1Click", &TF_Erro::SpeedButton1Click);
  c.Method("Copiarinformaestcnicas1Click", &TF_Erro::Copiarinformaestcnicas1Click);
  c.Field("Image1", &TF_Erro::Image1);
  c.Field("SpeedButton1", &TF_Erro::SpeedButton1);
  c.Field("Image2", &TF_Erro::Image2);
  c.Field("Memo1", &TF_Erro::Memo1);
  c.Field("PopupMenu1", &TF_Erro::PopupMenu1);
  c.Field("Copiarinformaestcnicas1", &TF_Erro::Copiarinformaestcnicas1);
  c.Field("Fechar1", &TF_Erro::Fechar1);
})

TF_Erro::~TF_Erro() {
  // Once freed the window can no longer be the application's handler.
  auto* target = korva::Application().OnException.target<TranslateHandler>();
  if (target && target->window == this) korva::Application().OnException = nullptr;
}

namespace {

// One statement executed on its own temporary query, built the way the
// server expects it: the pieces joined without any separator.
void Executar(std::initializer_list<const char*> pieces) {
  std::string text;
  for (const char* p : pieces) text += p;
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Clear();
  q.SQL().Add(text);
  q.ExecSQL();
}

}  // namespace

std::string TF_Erro::Traduzir(const std::string& texto) {
  std::string traducao;
  {
    // Owned by the window, and gone at the end of this step on every path.
    std::unique_ptr<korva::TQuery> q(new korva::TQuery(this));
    q->SetDatabaseName("Data_Base");
    q->SQL().Add("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual");
    q->ParamByName("1").SetAsString(texto);
    q->Open();
    traducao = q->FieldByName("mensagem").AsString();
  }
  // A window with nothing to read helps nobody: the raw text says more.
  if (korva::Trim(traducao).empty()) return korva::Trim(texto);
  return traducao;
}

void TF_Erro::Exibir(const Mensagem& m) {
  Memo1->SetText(m.exibida);
  ShowModal();
}

void TF_Erro::Translate(TObject*, korva::Exception& E) {
  const std::string texto = E.Message;
  if (texto.find("CTB_ONLINE") != std::string::npos) {
    MostrarInconsistencias();
    return;
  }
  if (Modal()) {
    // The user is reading (or copying) the error shown: it keeps its texts
    // and this one follows it.
    seguintes_.push_back({Traduzir(texto), texto});
    return;
  }
  sMensagemTecnica = texto;
  Exibir({Traduzir(texto), texto});
  while (!seguintes_.empty()) {
    const Mensagem m = std::move(seguintes_.front());
    seguintes_.pop_front();
    sMensagemTecnica = m.tecnica;
    Exibir(m);
  }
}

void TF_Erro::MostrarInconsistencias() {
  Executar({"BEGIN", "  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;", "END;"});
  // Every refusal has a listing of its own, released through its own
  // reference: a refusal while another listing is shown, or before the loop
  // has freed the previous one, leaves that one alone.
  TF_ProcessarContabilizacaoInconsistencia* const anterior = F_ProcessarContabilizacaoInconsistencia;
  TF_ProcessarContabilizacaoInconsistencia* listagem = nullptr;
  ++listagens_;
  korva::ScopeGuard encerrar([&] {
    if (listagem) listagem->Release();
    const auto& forms = korva::Application().Forms();
    const bool existe = std::find(forms.begin(), forms.end(), anterior) != forms.end();
    F_ProcessarContabilizacaoInconsistencia = existe ? anterior : nullptr;
    // The rows stay while a listing under this one still shows them.
    if (--listagens_ > 0) return;
    Executar({"BEGIN", "  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;",
              "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE USUARIO = USER;", "END;"});
  });
  korva::Application().CreateForm(listagem);
  F_ProcessarContabilizacaoInconsistencia = listagem;
  korva::db::TQuery& q = *listagem->Q_Inconsistencia;
  q.Close();
  q.Open();
  if (!q.IsEmpty()) listagem->ShowModal();
}

void TF_Erro::SpeedButton1Click(TObject*) { SetModalResult(korva::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(TObject*) {
  korva::TStringList lista;
  lista.Add("****** Mensagem Exibida ******");
  lista.Add(Memo1->Text());
  lista.Add("");
  lista.Add("****** Mensagem Técnica ******");
  lista.Add(sMensagemTecnica);
  // The bytes of a message that are no text reach the clipboard as the
  // window shows them, never raw (the desktop's clipboard takes UTF-8 only).
  korva::Backend().SetClipboardText(korva::DisplayableText(lista.Text()));
}

}  // namespace ven122
