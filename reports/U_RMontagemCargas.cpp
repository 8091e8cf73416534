// The VEN122 window: its filters and lookups, the action guard and the
// report's header, printed from the stored definition's query and layout.
#include "U_RMontagemCargas.h"

#include <cmath>

#include "C_PesquisaGlobal5.h"
#include "data/U_KORVA.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Graphics.h"
#include "ui/Reader.h"
#include "U_RMontagemCargas.dfm.inc"

namespace ven122 {

using korva::TF_Print_Form5;
using korva::TObject;
using korva::Variant;

// Collects the report's filters, turns typed or looked-up codes into captions, and runs one query
// whose rows are printed, exported or previewed. The registration ties names in the stored window
// definition to members, so renaming a handler or field means changing its string and the
// definition too. FormShow fills the company list and the starting values; the lookup buttons
// write a code into a field and then call that field's exit handler. B_VisualizaClick calls
// PrepararRelatorio before any output, because both the data and the band layout depend on the
// current choices.
KORVA_REGISTER_CLASS(TF_RMontagemCargas, TF_Print_Form5, [](auto& c) {
  c.Method("FormShow", &TF_RMontagemCargas::FormShow);
  c.Method("btnRomaneioClick", &TF_RMontagemCargas::btnRomaneioClick);
  c.Method("btnMotoristaClick", &TF_RMontagemCargas::btnMotoristaClick);
  c.Method("edtRomaneioExit", &TF_RMontagemCargas::edtRomaneioExit);
  c.Method("edtMotoristaExit", &TF_RMontagemCargas::edtMotoristaExit);
  c.Method("edtRomaneioKeyDown", &TF_RMontagemCargas::edtRomaneioKeyDown);
  c.Method("edtMotoristaKeyDown", &TF_RMontagemCargas::edtMotoristaKeyDown);
  c.Method("B_VisualizaClick", &TF_RMontagemCargas::B_VisualizaClick);
  c.Method("ppHeaderBand1BeforePrint", &TF_RMontagemCargas::ppHeaderBand1BeforePrint);
  c.Field("Label1", &TF_RMontagemCargas::Label1);
  c.Field("Label2", &TF_RMontagemCargas::Label2);
  c.Field("Label3", &TF_RMontagemCargas::Label3);
  c.Field("Label4", &TF_RMontagemCargas::Label4);
  c.Field("Label5", &TF_RMontagemCargas::Label5);
  c.Field("cmbEmpresa", &TF_RMontagemCargas::cmbEmpresa);
  c.Field("edtDataInicial", &TF_RMontagemCargas::edtDataInicial);
  c.Field("edtDataFinal", &TF_RMontagemCargas::edtDataFinal);
  c.Field("edtRomaneio", &TF_RMontagemCargas::edtRomaneio);
  c.Field("btnRomaneio", &TF_RMontagemCargas::btnRomaneio);
  c.Field("txtRomaneio", &TF_RMontagemCargas::txtRomaneio);
  c.Field("edtMotorista", &TF_RMontagemCargas::edtMotorista);
  c.Field("btnMotorista", &TF_RMontagemCargas::btnMotorista);
  c.Field("txtMotorista", &TF_RMontagemCargas::txtMotorista);
  c.Field("edtPlaca", &TF_RMontagemCargas::edtPlaca);
  c.Field("chkExibirRomaneio", &TF_RMontagemCargas::chkExibirRomaneio);
  c.Field("chkEnderecoEntrega", &TF_RMontagemCargas::chkEnderecoEntrega);
  c.Field("Q_Empresa", &TF_RMontagemCargas::Q_Empresa);
  c.Field("DS_Empresa", &TF_RMontagemCargas::DS_Empresa);
  c.Field("Q_Relatorio", &TF_RMontagemCargas::Q_Relatorio);
  c.Field("DS_Relatorio", &TF_RMontagemCargas::DS_Relatorio);
  c.Field("ppBDERelatorio", &TF_RMontagemCargas::ppBDERelatorio);
  c.Field("ppRelatorio", &TF_RMontagemCargas::ppRelatorio);
  c.Field("ppHeaderBand1", &TF_RMontagemCargas::ppHeaderBand1);
  c.Field("ppDetailBand1", &TF_RMontagemCargas::ppDetailBand1);
  c.Field("ppGroup1", &TF_RMontagemCargas::ppGroup1);
  c.Field("ppImage1", &TF_RMontagemCargas::ppImage1);
  c.Field("ppRegionLblEndereco", &TF_RMontagemCargas::ppRegionLblEndereco);
  c.Field("ppRegionEndereco", &TF_RMontagemCargas::ppRegionEndereco);
  c.Field("ppLine5", &TF_RMontagemCargas::ppLine5);
})

namespace {

// Ex_F_RMontagemCargas asks the class table for this window by its class
// name (the module keeps the module-wide reference F_RMontagemCargas): the
// class creates it with its stored definition loaded.
const bool criavelPeloNome = [] {
  // The bool exists only so that this lambda runs during static initialization; its value carries
  // no meaning.
  const korva::TClassInfo& classe = TF_RMontagemCargas::StaticClassInfo();
  korva::DeclareClass(classe.Name, classe.ParentName).Create = [](korva::TComponent* owner) -> korva::TComponent* {
    return korva::TCustomForm::Create<TF_RMontagemCargas>(owner);
  };
  return true;
}();

// Checks the shared dialog pointer on every call, so a lookup made before the dialog exists raises
// a readable error instead of dereferencing null.
korva::TF_PesquisaGlobal5& Pesquisa() {
  if (!korva::F_PesquisaGlobal5) throw korva::Exception("O diálogo de pesquisa não foi criado");
  return *korva::F_PesquisaGlobal5;
}

// The company key as the statements quote it.
std::string EmpresaCitada(const korva::TDBLookupComboBox& combo) {
  return korva::QuotedStr(combo.KeyValue().ToString());
}

}  // namespace

TF_RMontagemCargas::~TF_RMontagemCargas() = default;

void TF_RMontagemCargas::FormShow(TObject* Sender) {
  TF_Print_Form5::FormShow(Sender);
  // Closing first makes Open run the query again, so each showing of the window reads the company
  // list afresh.
  Q_Empresa->Close();
  Q_Empresa->Open();
  // Besides "< Todas >" the list holds the user's companies: a user who may
  // see none has nothing to ask this window for, and is told so.
  if (Q_Empresa->RecordCount() <= 1) {
    korva::MessageDlg("O usuário não tem permissão para ver nenhuma empresa.", korva::TMsgDlgType::mtWarning,
                      korva::mbOK);
    Close();
    // Leaves before the company and the dates get their starting values, since the window is
    // closing.
    return;
  }
  cmbEmpresa->SetKeyValue(EmpresaAtual());
  // Two readings of the server clock, one per field, both without the time.
  edtDataFinal->SetDate(std::floor(DataHoraServidor()));
  edtDataInicial->SetDate(std::floor(DataHoraServidor()));
}

void TF_RMontagemCargas::btnRomaneioClick(TObject* Sender) {
  edtRomaneio->SetFocus();
  std::string sql =
      "SELECT r.sequencial_romaneio \"Código\",        trunc(r.data) \"Data\",        r.placa_veiculo \"Placa "
      "Veículo\"   FROM korva_ven.romaneio r ";
  // Key 0 is the "all companies" entry and adds no condition; key 3 would add WHERE
  // r.codigo_empresa = '3'.
  if (cmbEmpresa->KeyValue().ToString() != "0")
    sql += " WHERE r.codigo_empresa = " + EmpresaCitada(*cmbEmpresa);
  sql += " ORDER BY r.data DESC";
  const Variant escolhido = Pesquisa().Open(sql, 1, 2, 1, korva::pgWordSearch, "");
  // A null result leaves the field and its caption as they were.
  if (escolhido.IsNull()) return;
  edtRomaneio->SetValue(escolhido.ToFloat());
  // Called directly so the caption follows the new number at once, without waiting for the focus
  // to leave the field.
  edtRomaneioExit(Sender);
}

// Works like the manifest lookup but ignores the chosen company. The join with v_entidade drops
// employees that have no matching entity there.
void TF_RMontagemCargas::btnMotoristaClick(TObject* Sender) {
  edtMotorista->SetFocus();
  const std::string sql =
      " SELECT F.Nome \"Nome\", F.codigo_funcionario \"Código\"    FROM KORVA_RH.funcionario F, "
      "korva_ven.v_entidade e    WHERE f.id_entidade = e.id_entidade       ";
  const Variant escolhido = Pesquisa().Open(sql, 2, 2, 1, korva::pgWordSearch, "");
  if (escolhido.IsNull()) return;
  edtMotorista->SetValue(escolhido.ToFloat());
  edtMotoristaExit(Sender);
}

// Zero means no manifest filter. A number that isn't found only blanks the caption and stays in
// the field, whereas an unknown driver stops with an error.
void TF_RMontagemCargas::edtRomaneioExit(TObject*) {
  if (edtRomaneio->Value() == 0) {
    txtRomaneio->SetCaption("<Todos>");
    return;
  }
  const std::string empresa = EmpresaCitada(*cmbEmpresa);
  // With company 0 the DECODE yields CODIGO_EMPRESA itself, so the column is compared with itself
  // and the company doesn't restrict the search; with company 3 the condition amounts to
  // CODIGO_EMPRESA = 3.
  const std::string condicao = " CODIGO_EMPRESA = DECODE(" + empresa + ", 0, CODIGO_EMPRESA, " + empresa + ")";
  const Variant descricao = BuscaValor("KORVA_VEN.ROMANEIO", "DATA || ' - ' || PLACA_VEICULO", "SEQUENCIAL_ROMANEIO",
                                       condicao, Variant(edtRomaneio->Value()));
  txtRomaneio->SetCaption(descricao.IsNull() ? std::string() : descricao.ToString());
}

void TF_RMontagemCargas::edtMotoristaExit(TObject*) {
  if (edtMotorista->Value() == 0) {
    txtMotorista->SetCaption("<Todos>");
    return;
  }
  const Variant nome = BuscaValor("KORVA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", "", Variant(edtMotorista->Value()));
  if (nome.IsNull()) {
    korva::MessageDlg(
        "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
        korva::TMsgDlgType::mtError, korva::mbOK);
    // Ends the handler by exception, so the caption keeps its earlier text; the exception also
    // passes through btnMotoristaClick when the code came from the lookup.
    korva::Abort();
  }
  txtMotorista->SetCaption(nome.ToString());
}

void TF_RMontagemCargas::edtRomaneioKeyDown(TObject*, korva::Word& Key, korva::TShiftState) {
  // F3 does the same as a click on the lookup button, which is passed on as Sender.
  if (Key == korva::VK_F3) btnRomaneioClick(btnRomaneio);
}

void TF_RMontagemCargas::edtMotoristaKeyDown(TObject*, korva::Word& Key, korva::TShiftState) {
  if (Key == korva::VK_F3) btnMotoristaClick(btnMotorista);
}

// Parameters are set between Close and Open because Open runs the statement with the values bound
// by then. A zero code or an empty plate is bound as it stands; no filter is left out here.
void TF_RMontagemCargas::PrepararRelatorio() {
  Q_Relatorio->Close();
  Q_Relatorio->ParamByName("PLACA").SetAsString(korva::Trim(edtPlaca->Text()));
  Q_Relatorio->ParamByName("SEQUENCIAL_ROMANEIO").SetAsFloat(edtRomaneio->Value());
  Q_Relatorio->ParamByName("CODIGO_MOTORISTA").SetAsFloat(edtMotorista->Value());
  Q_Relatorio->ParamByName("EMPRESA").SetAsFloat(cmbEmpresa->KeyValue().ToFloat());
  // Dates count days, with the time as a fraction: the initial date is bound as the field gives
  // it, while a final date of 45000 becomes 45000 + 86399/86400, or 23:59:59 of that day.
  Q_Relatorio->ParamByName("DATA_INICIAL").SetAsDateTime(edtDataInicial->Date());
  // Invoices carry their time of day: the final date takes in its whole day.
  Q_Relatorio->ParamByName("DATA_FINAL").SetAsDateTime(std::floor(edtDataFinal->Date()) +
                                                       korva::EncodeTime(23, 59, 59, 0));
  Q_Relatorio->Open();

  const bool endereco = chkEnderecoEntrega->Checked();
  // The address heading and the address itself switch together, so neither prints without the
  // other.
  ppRegionLblEndereco->Visible = endereco;
  ppRegionEndereco->Visible = endereco;
  ppGroup1->NewPage = chkExibirRomaneio->Checked();
  // Band heights are single-precision millimetres.
  if (endereco) {
    // Both branches set the height and the line, because the same report object may run again with
    // the other choice. The band is 6 mm taller with the address. The line goes to the top of the
    // heading region when that shows and to its bottom edge otherwise: with Top 20 and Height 5,
    // at 20 or 25.
    ppDetailBand1->Height = static_cast<double>(11.377f);
    ppLine5->Top = ppRegionLblEndereco->Top;
  } else {
    ppDetailBand1->Height = static_cast<double>(5.377f);
    ppLine5->Top = ppRegionLblEndereco->Top + ppRegionLblEndereco->Height;
  }
}

// One handler serves several buttons, told apart by Sender; a sender other than B_Imprime or
// B_Exportar gets the preview. The base handler runs first, so an exception there keeps the query
// from being opened.
void TF_RMontagemCargas::B_VisualizaClick(TObject* Sender) {
  TF_Print_Form5::B_VisualizaClick(Sender);
  PrepararRelatorio();
  if (Sender == B_Imprime) {
    ppRelatorio->AllowPrintToFile = true;
    ppRelatorio->DeviceType = std::string(korva::report::dtPrinter);
    ppRelatorio->Print();
  } else if (Sender == B_Exportar) {
    // The statement's rows to a workbook, or the report to PDF, as the user picks.
    exportar_relatorio(Q_Relatorio, ppRelatorio, 0);
  } else {
    // Set again for each preview, since an earlier print leaves the same report object pointing at
    // the printer.
    ppRelatorio->DeviceType = std::string(korva::report::dtScreen);
    korva::MostrarPreview(this, *ppRelatorio);
  }
}

void TF_RMontagemCargas::ppHeaderBand1BeforePrint(TObject*) {
  // Tag serves as an "already tried" mark, so the logo is fetched once and not for every header
  // printed. A hidden image returns without setting the mark and can still load later.
  if (!ppImage1->Visible || ppImage1->Tag != 0) return;
  // Marked before the attempt, so a failed load isn't repeated on each page.
  ppImage1->Tag = 1;
  try {
    std::unique_ptr<korva::TBitmap> logo = LogotipoEmpresa();
    // A missing or empty bitmap clears the picture.
    ppImage1->Picture = logo && !logo->Empty() ? korva::report::TPicture::FromSurface(logo->Surface()) : nullptr;
  } catch (...) {
    // The page prints without a logo.
  }
}

}  // namespace ven122
