/*
 * Runs the toolbar of report windows. FormCreate saves the actions bound to the view, print and
 * export buttons and puts interceptors in their place; a click then passes through Executa, which
 * drops the focus, refuses a second action while one is running, and calls the saved one.
 * FormCreate also subscribes the window to language changes, which AplicarIdioma turns into
 * captions and hints, and the destructor ends that subscription. MostrarPreview stands apart from
 * the class and owns the life of a preview window from creation to release.
 */
#include "C_Print_Form5.h"

#include <algorithm>

#include "i18n/Language.h"
#include "EnterAsTab.h"
#include "U_Preview.h"
#include "ui/Application.h"
#include "ui/Reader.h"
#include "C_Print_Form5.dfm.inc"

namespace korva {

KORVA_REGISTER_CLASS(TF_Print_Form5, TForm, [](auto& c) {
  c.Method("FormCreate", &TF_Print_Form5::FormCreate);
  c.Method("FormKeyPress", &TF_Print_Form5::FormKeyPress);
  c.Method("FormShow", &TF_Print_Form5::FormShow);
  c.Method("B_VisualizaClick", &TF_Print_Form5::B_VisualizaClick);
  c.Method("B_ImprimeClick", &TF_Print_Form5::B_ImprimeClick);
  c.Method("B_SairClick", &TF_Print_Form5::B_SairClick);
  c.Method("ToolButton6Click", &TF_Print_Form5::ToolButton6Click);
  c.Method("B_ConfiguraClick", &TF_Print_Form5::B_ConfiguraClick);
  c.Field("Panel_ToolBar", &TF_Print_Form5::Panel_ToolBar);
  c.Field("Bevel_Panel", &TF_Print_Form5::Bevel_Panel);
  c.Field("Panel_TopToolBar", &TF_Print_Form5::Panel_TopToolBar);
  c.Field("ToolBar1", &TF_Print_Form5::ToolBar1);
  c.Field("B_Visualiza", &TF_Print_Form5::B_Visualiza);
  c.Field("B_Imprime", &TF_Print_Form5::B_Imprime);
  c.Field("B_Exportar", &TF_Print_Form5::B_Exportar);
  c.Field("B_Envia", &TF_Print_Form5::B_Envia);
  c.Field("B_Sair", &TF_Print_Form5::B_Sair);
  c.Field("ToolButton1", &TF_Print_Form5::ToolButton1);
  c.Field("PrintDialog1", &TF_Print_Form5::PrintDialog1);
})

namespace {

// The window's own texts: Portuguese, Spanish, English.
const i18n::TTranslationTable& Textos() {
  // Built on first use and shared by all report windows. Button keys are the component's name plus
  // ".Caption" or ".Hint", so renaming a button means renaming its keys.
  static const i18n::TTranslationTable t = [] {
    i18n::TTranslationTable x;
    x.Add("Caption", {"Relatorio", "Reporte", "Report"});
    x.Add("B_Visualiza.Caption", {"&Visualiza", "&Ver", "&View"});
    x.Add("B_Visualiza.Hint", {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
    x.Add("B_Imprime.Caption", {"&Imprime", "&Imprime", "&Print"});
    x.Add("B_Imprime.Hint", {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    // "E&xit" takes Alt+X in English.
    x.Add("B_Exportar.Caption", {"E&xportar", "E&xportar", "Expor&t"});
    x.Add("B_Exportar.Hint", {"Exportar", "Exportar", "Export"});
    x.Add("B_Envia.Caption", {"&Envia", "&Envia", "&Send"});
    x.Add("B_Envia.Hint", {"Enviar E-mail", "Enviar correo", "Send E-mail"});
    x.Add("B_Sair.Caption", {"&Sair", "&Salir", "E&xit"});
    x.Add("B_Sair.Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"});
    return x;
  }();
  return t;
}

}  // namespace

TF_Print_Form5::~TF_Print_Form5() {
  // The subscribed callback holds a pointer to this window, so it must go before the window does.
  // Zero means FormCreate never subscribed.
  if (idiomaHandle_) i18n::Dispatcher().Unsubscribe(idiomaHandle_);
}

void TF_Print_Form5::FormCreate(TObject*) {
  Application().ProcessMessages();
  // The bindings of the stored definitions, resolved on the derived class.
  EventoVisualizaFilho = B_Visualiza->OnClick;
  EventoImprimeFilho = B_Imprime->OnClick;
  // The saving above has to come before this: in the other order the interceptor would be stored
  // as its own action, and the derived window's action would never run.
  B_Visualiza->OnClick = [this](TObject* s) { InterceptaVisualiza(s); };
  B_Imprime->OnClick = [this](TObject* s) { InterceptaImprime(s); };
  // The export button is optional, and it is wrapped only when it has an action; the other two
  // must exist and are wrapped even without one.
  EventoExportarFilho = B_Exportar ? B_Exportar->OnClick : nullptr;
  if (EventoExportarFilho) B_Exportar->OnClick = [this](TObject* s) { InterceptaExportar(s); };
  BotaoClicado = false;

  if (!idiomaHandle_) idiomaHandle_ = i18n::Dispatcher().Subscribe([this](int idioma) { AplicarIdioma(idioma); });
  // The subscription reports later changes only, so a language already active is applied here.
  // Portuguese needs no pass at this point.
  if (i18n::Dispatcher().ActiveLanguage() != i18n::Portuguese) AplicarIdioma(i18n::Dispatcher().ActiveLanguage());
}

void TF_Print_Form5::AplicarIdioma(int idioma) {
  const auto& t = Textos();
  // A derived report window names itself; only the base's own caption follows the language.
  const auto& base = t.Items().at("Caption");
  // The caption is compared with all three languages, as it may have been translated before:
  // "Report" is found and becomes "Reporte" for Spanish, while a derived window's own title
  // matches none and stays.
  if (std::find(base.begin(), base.end(), Caption()) != base.end()) SetCaption(t.Get("Caption", idioma));
  for (TSpeedButton* b : {B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair}) {
    if (!b) continue;
    const std::string nome = b->Name();
    // For B_Sair in language 3 the key is "B_Sair.Caption" and the text "E&xit".
    b->SetCaption(t.Get(nome + ".Caption", idioma));
    b->Hint = t.Get(nome + ".Hint", idioma);
  }
}

void TF_Print_Form5::Executa(TObject* Sender, const TNotifyEvent& acao) {
  // Taking the focus away runs the exit check of the field being left; a
  // failed check stops the action there.
  SetActiveControl(nullptr);
  // A click that arrives while an action is still processing messages ends here. The throw lies
  // outside the try block, so the flag stays set for the action that is running.
  if (BotaoClicado) Abort();
  BotaoClicado = true;
  try {
    if (acao) acao(Sender);
  } catch (...) {
    // Without this reset a failed action would leave the flag set, and every later click would
    // abort.
    BotaoClicado = false;
    throw;
  }
  BotaoClicado = false;
}

void TF_Print_Form5::InterceptaVisualiza(TObject* Sender) { Executa(Sender, EventoVisualizaFilho); }
void TF_Print_Form5::InterceptaImprime(TObject* Sender) { Executa(Sender, EventoImprimeFilho); }
void TF_Print_Form5::InterceptaExportar(TObject* Sender) { Executa(Sender, EventoExportarFilho); }

void TF_Print_Form5::FormKeyPress(TObject*, char32_t& Key) { EnterAsTab(*this, Key); }

void TF_Print_Form5::FormShow(TObject*) {}
void TF_Print_Form5::B_VisualizaClick(TObject*) {}
void TF_Print_Form5::B_ImprimeClick(TObject*) {}
void TF_Print_Form5::B_SairClick(TObject*) { Close(); }
void TF_Print_Form5::ToolButton6Click(TObject*) { Close(); }

void TF_Print_Form5::B_ConfiguraClick(TObject*) {
  if (PrintDialog1) PrintDialog1->Execute();
}

// A null report shows nothing. The preview belongs to the application, not to this window.
void TF_Print_Form5::Preview(TObject*, report::TReport* Report) {
  if (Report) MostrarPreview(&Application(), *Report);
}

void MostrarPreview(TComponent* owner, report::TReport& report) {
  F_Preview = TCustomForm::Create<TF_Preview>(owner);
  TF_Preview* janela = F_Preview;
  // A released window waits for the pending messages; unnamed, it leaves its
  // name free for the next preview of the same owner.
  auto liberar = [janela] {
    janela->SetName("");
    janela->Release();
    // Another preview may have replaced the global while this one was open, so the local pointer
    // decides what is released and the global is cleared only if it still names this window.
    if (F_Preview == janela) F_Preview = nullptr;
  };
  try {
    janela->Execute(&report);
  } catch (...) {
    liberar();
    throw;
  }
  liberar();
}

}  // namespace korva
