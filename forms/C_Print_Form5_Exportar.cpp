// TF_Print_Form5's exports: a query's rows into a workbook (two ways), a
// report into a PDF file, the dialog that asks which, and opening a saved
// workbook for the user. Files are written whole or not at all.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "C_Print_Form5.h"
#include "U_RelatorioExportar.h"
#include "office/Workbook.h"
#include "office/WriteFailure.h"
#include "rtl/DateTime.h"
#include "rtl/Progress.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace korva {

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

const char* const kSobrescrever = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const char* const kExportado = "Relatório exportado com sucesso";

bool ConfirmaSobrescrever(const std::string& caminho) {
  return !FileExists(caminho) || MessageDlg(kSobrescrever, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
}

// The rows an export writes, for its progress bar: the query counts them
// (the window is up while it does, should that take a while).
int TotalDeLinhas(db::TDataSet& consulta, TProgress& progresso) {
  progresso.Step(0);
  const std::int64_t total = consulta.RecordCount();
  return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::numeric_limits<int>::max()));
}

// exportar_excel2's cell for one field: by the field's type.
void CelulaPorTipo(office::TWorksheet& folha, int linha, int coluna, const db::TField& campo) {
  // A null value is an empty cell, whatever the type.
  if (campo.IsNull()) return;
  switch (campo.DataType()) {
    case db::ftFloat:
      // The value as it is, shown as the field shows it (two decimals and
      // the thousands separator for money, when the field says so).
      folha.WriteNumber(linha, coluna, campo.AsFloat(), campo.DisplayFormat());
      return;
    case db::ftInteger: {
      // A 32-bit integer; a wider one is shown as its text, as any other type.
      const double v = campo.AsFloat();
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        folha.WriteNumber(linha, coluna, std::nearbyint(v), campo.DisplayFormat());
        return;
      }
      break;
    }
    case db::ftDateTime:
      folha.WriteDateTime(linha, coluna, campo.AsDateTime());
      return;
    default:
      break;
  }
  folha.WriteText(linha, coluna, campo.DisplayText());
}

// The characters a cell of the field shows, for the column's width.
std::size_t LarguraMostrada(const db::TField& campo) {
  if (campo.IsNull()) return 0;
  if (campo.DataType() == db::ftDateTime) {
    const TDateTime v = campo.AsDateTime();
    return v != std::floor(v) ? 19 : 10;  // dd/mm/yyyy hh:mm:ss
  }
  return Utf8Length(campo.DisplayText());
}

// exportar_excel's cell for one field: by what its text reads as.
void CelulaPorTexto(office::TWorksheet& folha, int linha, int coluna, const db::TField& campo) {
  const std::string texto = campo.AsString();
  double numero;
  TDateTime data;
  if (TryStrToFloat(texto, numero) && std::isfinite(numero)) folha.WriteNumber(linha, coluna, campo.AsFloat());
  else if (TryStrToDateTime(texto, data)) folha.WriteDateTime(linha, coluna, campo.AsDateTime());
  else folha.WriteText(linha, coluna, texto);
}

}  // namespace

void TF_Print_Form5::exportar_pdf(report::TReport* Relatorio, const std::string& Caminho) {
  if (!ConfirmaSobrescrever(Caminho)) return;
  Relatorio->DeviceType = std::string(report::dtPDFFile);
  Relatorio->TextFileName = Caminho;
  Relatorio->ShowPrintDialog = false;
  try {
    Relatorio->Print();
  } catch (const EInOutError& e) {
    throw EInOutError(office::MensagemDeFalha(Caminho, e));
  }
  MessageDlg(kExportado, TMsgDlgType::mtInformation, mbOK);
}

void TF_Print_Form5::exportar_excel2(db::TDataSet* Q_Registro, const std::string& Caminho) {
  std::string causa;
  try {
    // The window's workbook: its first sheet cleared and named, one more
    // sheet appended with every export.
    XLS.Planilhas.push_back(std::string());
    XLS.Planilhas.front() = "Relatório";
    XLS.Arquivo = Caminho;
    office::TWorkbook pasta(Caminho);
    office::TWorksheet& folha = pasta.AddWorksheet(XLS.Planilhas.front());
    for (std::size_t i = 1; i < XLS.Planilhas.size(); ++i) pasta.AddWorksheet(XLS.Planilhas[i]);

    Q_Registro->First();
    const int campos = Q_Registro->FieldCount();
    // Each column as wide as its header and its widest value.
    std::vector<std::size_t> larguras(static_cast<std::size_t>(campos));
    for (int c = 0; c < campos; ++c) {
      const std::string nome = Q_Registro->Fields(c).DisplayName();
      larguras[static_cast<std::size_t>(c)] = Utf8Length(nome);
      folha.WriteText(0, c, nome);
    }
    {
      // The progress window goes with the work, before the question.
      TProgress progresso(ProgressWork::Exporting);
      const int total = TotalDeLinhas(*Q_Registro, progresso);
      for (int linha = 1; !Q_Registro->Eof(); ++linha) {
        progresso.Step(linha, total);
        for (int c = 0; c < campos; ++c) {
          const db::TField& campo = Q_Registro->Fields(c);
          CelulaPorTipo(folha, linha, c, campo);
          std::size_t& largura = larguras[static_cast<std::size_t>(c)];
          largura = std::max(largura, LarguraMostrada(campo));
        }
        Q_Registro->Next();
      }
      for (int c = 0; c < campos; ++c)
        folha.SetColumnWidth(
            c, std::max(office::kDefaultColumnWidth, static_cast<double>(larguras[static_cast<std::size_t>(c)]) + 2));
      pasta.Commit();
    }

    if (MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?", ".:: Processo Concluído ::.",
                   MB_ICONQUESTION | MB_YESNO) == IDYES)
      AbrirPlanilha(Caminho);
    return;
  } catch (const EAbort&) {
    throw;  // the user stopped it: no file, nothing to tell
  } catch (const Exception& e) {
    causa = e.Message;
  } catch (const std::exception& e) {
    causa = e.what();
  } catch (...) {}
  // The one message, with what went wrong below it.
  std::string mensagem = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.";
  if (!causa.empty()) mensagem += "\r\n\r\n" + causa;
  try {
    MessageDlg(mensagem, TMsgDlgType::mtInformation, mbOK);
  } catch (...) {
  }
}

void TF_Print_Form5::exportar_excel(db::TDataSet* Q_Registro, const std::string& Caminho, int NumeroTotalColunas) {
  if (!ConfirmaSobrescrever(Caminho)) return;
  office::TWorkbook pasta(Caminho);
  office::TWorksheet& folha = pasta.AddWorksheet();
  const int colunas = NumeroTotalColunas != 0 ? NumeroTotalColunas : Q_Registro->FieldCount();
  Q_Registro->First();
  {
    // The window's cursor shows the wait while the rows are written, and
    // comes back on every path.
    Cursor = crSQLWait;
    struct Restaura {
      TControl* janela;
      ~Restaura() { janela->Cursor = crDefault; }
    } restaura{this};
    TProgress progresso(ProgressWork::Exporting);
    const int total = TotalDeLinhas(*Q_Registro, progresso);
    for (int linha = 1; !Q_Registro->Eof(); ++linha) {
      progresso.Step(linha, total);
      // The header comes with the first row (the sheet takes rows in order).
      for (int c = 0; linha == 1 && c < colunas; ++c) {
        const std::string nome = Q_Registro->Fields(c).DisplayName();
        const double largura = static_cast<double>(Utf8Length(nome));
        if (folha.ColumnWidth(c) < largura) folha.SetColumnWidth(c, largura + 3);
        folha.WriteText(0, c, nome);
      }
      for (int c = 0; c < colunas; ++c) {
        const db::TField& campo = Q_Registro->Fields(c);
        if (!campo.IsNull()) {
          const double largura = static_cast<double>(Utf8Length(campo.AsString()));
          if (folha.ColumnWidth(c) < largura) folha.SetColumnWidth(c, largura + 10);
        }
        CelulaPorTexto(folha, linha, c, campo);
      }
      Q_Registro->Next();
    }
  }
  pasta.Commit();
  MessageDlg(kExportado, TMsgDlgType::mtInformation, mbOK);
}

void TF_Print_Form5::exportar_relatorio(db::TDataSet* Q_Registro, report::TReport* Relatorio, int NumeroTotalColunas) {
  Application().CreateForm(F_RelatorioExportar);
  TF_RelatorioExportar* dialogo = F_RelatorioExportar;
  dialogo->Q_Registro = Q_Registro;
  dialogo->ppRelatorio = Relatorio;
  dialogo->NumeroTotalColunas = NumeroTotalColunas;
  // A released window waits for the pending messages; unnamed, it leaves
  // its name free for the next dialog.
  auto liberar = [dialogo] {
    dialogo->SetName("");
    dialogo->Release();
    if (F_RelatorioExportar == dialogo) F_RelatorioExportar = nullptr;
  };
  try {
    dialogo->ShowModal();
  } catch (...) {
    liberar();
    throw;
  }
  liberar();
}

void TF_Print_Form5::AbrirExcel(const std::string& Caminho) { ExcelApp = office::AbrirComAplicativoPadrao(Caminho); }

void TF_Print_Form5::AbrirOpenOffice(const std::string& Caminho) {
  OpenOffice = office::ProgramaLibreOffice();
  OpenDesktop = office::AbrirComLibreOffice(Caminho);
  DocOpenOffice = OpenDesktop.Documento;
}

void TF_Print_Form5::AbrirPlanilha(const std::string& Caminho) {
  try {
    AbrirExcel(Caminho);
    return;
  } catch (...) {
  }
  try {
    AbrirOpenOffice(Caminho);
    return;
  } catch (...) {
  }
  try {
    MessageBox("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes softwares "
               "estão instalado!",
               ".:: Advertência ::.", MB_ICONWARNING | MB_OK);
  } catch (...) {
  }
}

}  // namespace korva
