// The VEN122 report as the user prints it: Imprime to a PDF file, read back
// with pdftotext - headers, one group per manifest with totals that match
// plain sums written apart from the report, the two layout options, the
// plate filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Ven122Fixture.h"
#include "db/Query.h"
#include "report/TextEngine.h"
#include "rtl/SysUtils.h"
#include "../InkCount.h"

namespace ven122::testing {
namespace {

namespace fs = std::filesystem;
using korva::Variant;

std::string Comando(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

struct Totais {
  double valor = 0, frete = 0, peso = 0;
  int pedidos = 0;
};

class Relatorio : public Ven122Window {
protected:
  void SetUp() override {
    Ven122Window::SetUp();
    dir_ = fs::temp_directory_path() / ("ven122-report-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const auto& facts = fixture::DemoDb::Get().Facts();
    hoje_ = form_->edtDataFinal->Date();  // the window opens on today to today
    form_->cmbEmpresa->SetKeyValue(Variant(0));
    form_->edtDataInicial->SetDate(facts.periodStart);
    form_->edtDataFinal->SetDate(facts.periodEnd + 1);
  }
  void TearDown() override {
    Ven122Window::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Presses Imprime and answers the printer dialog with a file; the text of
  // the PDF, pages separated by form feeds.
  std::string Imprimir(const std::string& nome = "relatorio.pdf", bool teclado = false) {
    const std::string pdf = (dir_ / nome).string();
    korva::User().QueuePrint("", pdf);
    if (teclado) korva::User().PressKeys("", "Alt+I");
    else korva::User().Click("B_Imprime");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(fs::exists(pdf));
    return Comando("pdftotext -layout '" + pdf + "' -");
  }

  // What each manifest must total, with the window's bindings, from
  // statements written apart from the report's own (plain joins and sums in
  // the data folder): a wrong join in the report shows as a difference.
  // The plates are those of the manifests listed.
  std::map<std::int64_t, Totais> PorRomaneio(std::vector<std::string>* placas = nullptr) {
    std::map<std::int64_t, Totais> m;
    const auto ler = [&](const char* arquivo, const auto& linha) {
      std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/" + arquivo, std::ios::binary);
      std::stringstream sql;
      sql << in.rdbuf();
      korva::db::TQuery q;
      q.SetDatabaseName("Data_Base");
      q.SQL().SetText(sql.str());
      q.SetParams(form_->Q_Relatorio->Params());
      q.Open();
      for (; !q.Eof(); q.Next()) linha(q, m[static_cast<std::int64_t>(q.Fields(0).AsFloat())]);
    };
    ler("ven122_totals_items.sql", [](korva::db::TQuery& q, Totais& t) {
      t.valor = q.FieldByName("VALOR").AsFloat();
      t.peso = q.FieldByName("PESO").AsFloat();
    });
    ler("ven122_totals_invoices.sql", [&](korva::db::TQuery& q, Totais& t) {
      t.pedidos = static_cast<int>(q.FieldByName("NOTAS").AsFloat());
      t.frete = q.FieldByName("FRETE").AsFloat();
      if (placas) placas->push_back(q.FieldByName("PLACA").AsString());
    });
    return m;
  }

  static std::vector<std::string> LinhasCom(const std::string& texto, const std::string& palavra) {
    std::vector<std::string> out;
    korva::TStringList linhas(texto);
    for (int i = 0; i < linhas.Count(); ++i) {
      const std::string& l = linhas[i];
      if (l.find(palavra) != std::string::npos) out.push_back(l);
    }
    return out;
  }
  static int Paginas(const std::string& texto) {
    int n = 0;
    for (char c : texto) n += c == '\f';
    return n;
  }

  fs::path dir_;
  double hoje_ = 0;
};

TEST_F(Relatorio, EveryManifestHasItsGroupAndTotalsToTheCent) {
  const std::string texto = Imprimir();
  const auto esperado = PorRomaneio();
  ASSERT_GT(esperado.size(), 2u);

  for (const char* t : {"Relatório de Montagem de Cargas", "VEN122", "ZENTROVA Software", "Empresa: < Todas >",
                        "Romaneio: < Todos >", "Motorista: <Todos>", "Placa: <Todas>", "Endereço de Entrega",
                        "Tipo de Comissão", "Prev.Embarque"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;

  const auto totais = LinhasCom(texto, "TOTAL");
  ASSERT_EQ(totais.size(), esperado.size());
  size_t i = 0;
  for (const auto& [romaneio, t] : esperado) {
    SCOPED_TRACE("romaneio " + std::to_string(romaneio) + ": " + totais[i]);
    for (const std::string& v : {korva::FormatFloat("#,0.00;-#,0.00", t.valor),
                                 korva::FormatFloat("#,0.00;-#,0.00", t.frete),
                                 korva::FormatFloat("#,0.000;-#,0.000", t.peso)})
      EXPECT_NE(totais[i].find(v), std::string::npos) << v;
    ++i;
  }
  // One manifest per page: at least a page each; the logo was read once.
  EXPECT_GE(Paginas(texto), static_cast<int>(esperado.size()));
  EXPECT_EQ(form_->ppImage1->Tag, 1);
}

TEST_F(Relatorio, LayoutOptionsMoveTheLineHideTheAddressAndJoinManifests) {
  struct Caso {
    bool endereco, porPagina;
    double altura, linha;
  } casos[] = {{true, true, 11.377, 20.638}, {false, true, 5.377, 25.663},
               {true, false, 11.377, 20.638}, {false, false, 5.377, 25.663}};
  int paginasJuntas = 0, paginasSeparadas = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.endereco ? "address" : "no address") + (c.porPagina ? ", page each" : ", together"));
    form_->chkEnderecoEntrega->SetChecked(c.endereco);
    form_->chkExibirRomaneio->SetChecked(c.porPagina);
    const std::string texto = Imprimir();
    EXPECT_NEAR(form_->ppDetailBand1->Height, c.altura, 1e-6);
    EXPECT_NEAR(form_->ppLine5->Top, c.linha, 1e-6);
    EXPECT_EQ(form_->ppRegionEndereco->Visible, c.endereco);
    EXPECT_EQ(form_->ppRegionLblEndereco->Visible, c.endereco);
    EXPECT_EQ(form_->ppGroup1->NewPage, c.porPagina);
    EXPECT_EQ(texto.find("Endereço de Entrega") != std::string::npos, c.endereco);
    EXPECT_EQ(texto.find("CEP: ") != std::string::npos, c.endereco);
    EXPECT_EQ(LinhasCom(texto, "TOTAL").size(), PorRomaneio().size());
    if (!c.endereco) (c.porPagina ? paginasSeparadas : paginasJuntas) = Paginas(texto);
  }
  EXPECT_LT(paginasJuntas, paginasSeparadas);
}

TEST_F(Relatorio, APlateTypedWithBlanksIsTrimmedAndFiltersTheManifests) {
  // A plate among the manifests the report lists with every filter at "all".
  form_->PrepararRelatorio();
  std::vector<std::string> todas;
  PorRomaneio(&todas);
  std::string placa;
  for (const auto& p : todas)
    if (!p.empty()) placa = p;
  ASSERT_FALSE(placa.empty());
  korva::User().Type("edtPlaca", "  " + korva::AnsiLowerCase(placa) + " ");
  const std::string texto = Imprimir();
  EXPECT_EQ(form_->Q_Relatorio->ParamByName("PLACA").AsString(), placa);  // typed letters become capitals
  EXPECT_NE(texto.find("Placa: " + placa), std::string::npos);
  std::vector<std::string> placas;
  const auto esperado = PorRomaneio(&placas);
  ASSERT_FALSE(placas.empty());
  for (const auto& p : placas) EXPECT_EQ(p, placa);
  EXPECT_EQ(LinhasCom(texto, "TOTAL").size(), esperado.size());
}

TEST_F(Relatorio, NoRowsStillPrintsAndTheWindowAndAPageCanBeSeen) {
  form_->SaveToPng((dir_ / "janela.png").string());
  // The window is painted: captions and fields in ink on its face.
  const InkCount ink = CountInk((dir_ / "janela.png").string());
  ASSERT_GT(ink.width, 0);
  EXPECT_GT(ink.dark, 200);
  EXPECT_GT(ink.white, 0);  // the edit fields
  const std::string texto = Imprimir("cheio.pdf");
  Comando("pdftoppm -r 60 -f 1 -l 1 -png '" + (dir_ / "cheio.pdf").string() + "' '" + (dir_ / "pagina").string() + "'");
  if (const char* keep = std::getenv("VEN122_KEEP_IMAGES")) {
    fs::copy_file(dir_ / "janela.png", fs::path(keep) / "janela.png", fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind("pagina", 0) == 0)
        fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
  }

  // A period without invoices, printed from the keyboard.
  form_->edtDataInicial->SetDate(korva::EncodeDate(1990, 1, 1));
  form_->edtDataFinal->SetDate(korva::EncodeDate(1990, 1, 2));
  const std::string vazio = Imprimir("vazio.pdf", true);
  EXPECT_TRUE(LinhasCom(vazio, "TOTAL").empty());
  EXPECT_TRUE(PorRomaneio().empty());
}

// Lines whose words include `palavra` as a whole word.
int LinhasComPalavra(const std::string& texto, const std::string& palavra) {
  int n = 0;
  std::istringstream linhas(texto);
  for (std::string l; std::getline(linhas, l);) {
    std::istringstream palavras(l);
    for (std::string w; palavras >> w;)
      if (w == palavra) {
        ++n;
        break;
      }
  }
  return n;
}

// Invoices carry their time of day; the final date takes in its whole day,
// so the window's default (today to today) lists today's invoices. The rows
// are moved to "today" inside a transaction the test rolls back.
TEST_F(Relatorio, TheFinalDateTakesInItsWholeDay) {
  const double hoje = hoje_;
  // Invoices of single-invoice orders on manifests with a driver, of the
  // session's company, none cancelled.
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText(
      "select n.id_nota_saida, p.numero_pedido from korva_mat.nota_saida n, korva_ven.pedido p, korva_ven.romaneio ro"
      " where p.sequencial_pedido = n.sequencial_pedido and ro.sequencial_romaneio = p.sequencial_romaneio"
      "   and n.situacao <> 'C' and ro.codigo_motorista is not null and p.codigo_empresa = :empresa"
      "   and (select count(*) from korva_mat.nota_saida n2 where n2.sequencial_pedido = n.sequencial_pedido) = 1"
      " order by n.id_nota_saida");
  q.ParamByName("empresa").SetAsFloat(company_);
  q.Open();
  struct Caso {
    double emissao;
    bool listada;
  } casos[] = {{hoje - 1 + korva::EncodeTime(23, 59, 59, 0), false},
               {hoje, true},
               {hoje + korva::EncodeTime(12, 34, 56, 0), true},
               {hoje + korva::EncodeTime(23, 59, 59, 0), true},
               {hoje + 1, false}};
  std::vector<std::pair<Variant, std::string>> notas;  // the invoice, its order's number
  for (; !q.Eof() && notas.size() < std::size(casos); q.Next())
    notas.emplace_back(q.FieldByName("ID_NOTA_SAIDA").AsVariant(), q.FieldByName("NUMERO_PEDIDO").AsString());
  q.Close();
  ASSERT_EQ(notas.size(), std::size(casos));
  const std::string naqueleDia = "select count(*) from korva_mat.nota_saida where data_emissao >= :de and data_emissao < :ate";
  const korva::dbe::ParamValues dias{{"de", Variant::FromDateTime(hoje - 1)}, {"ate", Variant::FromDateTime(hoje + 2)}};
  const Variant antes = conn_->QueryValue(naqueleDia, dias);
  fixture::LoginMayChange mayChange("KORVA_MAT.NOTA_SAIDA");
  conn_->StartTransaction();
  // Nothing else is issued on these days.
  conn_->Execute("update korva_mat.nota_saida set data_emissao = data_emissao - 400"
                 " where data_emissao >= :de and data_emissao < :ate",
                 dias);
  for (size_t i = 0; i < notas.size(); ++i)
    conn_->Execute("update korva_mat.nota_saida set data_emissao = :d where id_nota_saida = :id",
                   {{"d", Variant::FromDateTime(casos[i].emissao)}, {"id", notas[i].first}});

  // The defaults the window opened with: its company, today to today.
  form_->cmbEmpresa->SetKeyValue(Variant(company_));
  form_->edtDataInicial->SetDate(hoje);
  form_->edtDataFinal->SetDate(hoje);
  const std::string texto = Imprimir();
  conn_->Rollback();
  ASSERT_EQ(conn_->QueryValue(naqueleDia, dias), antes);  // the other tests see the demo as it was

  for (size_t i = 0; i < notas.size(); ++i)
    EXPECT_EQ(LinhasComPalavra(texto, notas[i].second), casos[i].listada ? 1 : 0)
        << "order " << notas[i].second << " issued " << korva::FormatDateTime("dd/mm/yyyy hh:nn:ss", casos[i].emissao);
  // The printed period is the two dates as the user chose them.
  const std::string dia = form_->Q_Relatorio->FieldByName("P_PERIODO").AsString();
  const std::string metade = dia.substr(0, dia.find(" à "));
  EXPECT_EQ(dia, metade + " à " + metade);
  EXPECT_NE(texto.find("Período: " + dia), std::string::npos) << dia;
}

// Driver 0 means every driver, manifests without one included (with a blank
// driver in their group header); a driver code leaves them out.
TEST_F(Relatorio, DriverZeroListsManifestsWithoutADriver) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  ASSERT_TRUE(conn_->QueryValue("select codigo_motorista from korva_ven.romaneio where sequencial_romaneio = :r",
                                {{"r", Variant(facts.manifestWithoutDriver)}})
                  .IsNull());
  form_->edtRomaneio->SetValue(static_cast<double>(facts.manifestWithoutDriver));
  struct Caso {
    double motorista;
    size_t grupos;
  } casos[] = {{0, 1}, {static_cast<double>(facts.driverEntity), 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.motorista);
    form_->edtMotorista->SetValue(c.motorista);
    const std::string texto = Imprimir();
    EXPECT_EQ(LinhasCom(texto, "TOTAL").size(), c.grupos);
    if (c.grupos) {
      EXPECT_NE(texto.find("Motorista: <Todos>"), std::string::npos);
      // The group header's driver line carries no name.
      int vazias = 0;
      for (const std::string& l : LinhasCom(texto, "Motorista:")) vazias += korva::Trim(l) == "Motorista:";
      EXPECT_EQ(vazias, 1) << texto;
    }
  }
}

// A word of the PDF's text layer and its box (points) on its page.
struct Palavra {
  int pagina;
  double xMin, yMin, xMax, yMax;
  std::string texto;
};

std::vector<Palavra> Palavras(const std::string& pdf) {
  const std::string html = Comando("pdftotext -bbox '" + pdf + "' -");
  std::vector<Palavra> out;
  int pagina = 0;
  std::istringstream linhas(html);
  for (std::string l; std::getline(linhas, l);) {
    if (l.find("<page ") != std::string::npos) ++pagina;
    double x0, y0, x1, y1;
    char texto[512];
    if (std::sscanf(l.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%511[^<]", &x0, &y0, &x1,
                    &y1, texto) == 5)
      out.push_back({pagina, x0, y0, x1, y1, texto});
  }
  return out;
}

// Orders worth millions and a negative one, a freight and a weight in the
// millions, a shipping date with its time of day and a customer whose name
// fills its column: every digit and sign is printed, in its own column.
TEST_F(Relatorio, AmountsInTheMillionsAndNegativeOnesPrintWholeInTheirColumns) {
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().SetText(
      "select p.sequencial_pedido, p.numero_pedido, n.codigo_cliente from korva_mat.nota_saida n, korva_ven.pedido p,"
      " korva_ven.romaneio ro where p.sequencial_pedido = n.sequencial_pedido"
      "   and ro.sequencial_romaneio = p.sequencial_romaneio and n.situacao <> 'C' and ro.codigo_motorista is not null"
      "   and p.codigo_empresa = :empresa"
      "   and (select count(*) from korva_mat.nota_saida n2 where n2.sequencial_pedido = n.sequencial_pedido) = 1"
      " order by n.id_nota_saida");
  q.ParamByName("empresa").SetAsFloat(company_);
  q.Open();
  std::vector<std::vector<Variant>> pedidos;  // the order, its number, its customer
  for (; !q.Eof() && pedidos.size() < 2; q.Next())
    pedidos.push_back({q.FieldByName("SEQUENCIAL_PEDIDO").AsVariant(), q.FieldByName("NUMERO_PEDIDO").AsVariant(),
                       q.FieldByName("CODIGO_CLIENTE").AsVariant()});
  q.Close();
  ASSERT_EQ(pedidos.size(), 2u);
  const Variant milhoes = pedidos[0][0], negativo = pedidos[1][0];

  conn_->StartTransaction();
  // Each order gets one item of its own kind of unit ('P': the weight is the
  // quantity to invoice, the value its quantity times the unit price).
  const auto umItem = [&](const Variant& pedido, double valor, double peso) {
    const korva::dbe::ParamValues p{{"p", pedido}, {"v", Variant(valor)}, {"peso", Variant(peso)}};
    conn_->Execute(
        "delete korva_ven.item_pedido where sequencial_pedido = :p and sequencial_item_pedido >"
        " (select min(i.sequencial_item_pedido) from korva_ven.item_pedido i where i.sequencial_pedido = :p)",
        {{"p", pedido}});
    conn_->Execute(
        "update korva_ven.item_pedido set tipo_unidade_medida = 'P', expedido = 0, quantidade = 1,"
        " valor_unitario = :v, quantidade_faturar = :peso where sequencial_pedido = :p",
        p);
  };
  umItem(milhoes, 1248246.45, 1234567.891);
  umItem(negativo, -130086, 2.5);
  conn_->Execute(
      "update korva_ven.pedido set valor_frete = 1234567.89, data_embarque = :d where sequencial_pedido = :p",
      {{"d", Variant::FromDateTime(korva::EncodeDate(2026, 6, 18) + korva::EncodeTime(14, 35, 7, 0))}, {"p", milhoes}});
  conn_->Execute("update korva_ven.pedido set valor_frete = 123456.78 where sequencial_pedido = :p", {{"p", negativo}});
  conn_->Execute(
      "update korva_fin.cliente set razao_social = 'COMÉRCIO E REPRESENTAÇÕES DOIS IRMÃOS LTDA'"
      " where codigo_cliente = :c",
      {{"c", pedidos[1][2]}});
  form_->cmbEmpresa->SetKeyValue(Variant(company_));
  const std::string texto = Imprimir("milhoes.pdf");
  const auto esperado = PorRomaneio();
  conn_->Rollback();

  const auto linha = [&](const Variant& numero) {
    for (const std::string& l : LinhasCom(texto, numero.ToString()))
      if (LinhasComPalavra(l, numero.ToString())) return l;
    return std::string();
  };
  const std::string a = linha(pedidos[0][1]), b = linha(pedidos[1][1]);
  for (const char* v : {"1.248.246,45", "1.234.567,89", "1.234.567,891", "18/06/2026 14:35:07"})
    EXPECT_NE(a.find(std::string(" ") + v + " "), std::string::npos) << v << " in\n" << a;
  for (const char* v : {"-130.086,00", "123.456,78"})
    EXPECT_NE(b.find(std::string(" ") + v + " "), std::string::npos) << v << " in\n" << b;
  // The totals a reader adds up are those of the rows shown.
  const auto totais = LinhasCom(texto, "TOTAL");
  size_t achados = 0;
  for (const auto& [romaneio, t] : esperado)
    for (const std::string& l : totais)
      achados += l.find(korva::FormatFloat("#,0.00;-#,0.00", t.valor)) != std::string::npos &&
                 l.find(korva::FormatFloat("#,0.000;-#,0.000", t.peso)) != std::string::npos;
  EXPECT_EQ(achados, esperado.size());

  // The ink: every glyph before the first separator of each value is
  // painted, and the time of day ends inside its own column.
  const std::string pdf = (dir_ / "milhoes.pdf").string();
  const auto palavras = Palavras(pdf);
  const korva::report::FontStyle fonte{.Name = "Arial", .Size = 8};
  korva::report::TTextEngine& medidas = korva::report::TTextEngine::Instance();
  const double dpi = 300, k = dpi / 72;
  int recorte = 0;
  for (const char* v : {"1.248.246,45", "-130.086,00", "1.234.567,89", "1.234.567,891"}) {
    SCOPED_TRACE(v);
    const std::string valor = v;
    const Palavra* w = nullptr;
    for (const Palavra& p : palavras)
      if (p.texto == valor) w = &p;
    ASSERT_TRUE(w) << "not a word of its own in the text layer";
    const double inteira = medidas.TextWidth(fonte, valor);
    for (size_t i = 0; i < valor.find('.'); ++i) {
      const double de = medidas.TextWidth(fonte, valor.substr(0, i)) / inteira;
      const double ate = medidas.TextWidth(fonte, valor.substr(0, i + 1)) / inteira;
      const double x0 = w->xMin + (w->xMax - w->xMin) * (de + (ate - de) * 0.2);
      const double x1 = w->xMin + (w->xMax - w->xMin) * (ate - (ate - de) * 0.2);
      const std::string png = (dir_ / ("glifo-" + std::to_string(++recorte))).string();
      Comando("pdftoppm -png -singlefile -r 300 -f " + std::to_string(w->pagina) + " -l " + std::to_string(w->pagina) +
              " -x " + std::to_string(static_cast<int>(x0 * k)) + " -y " +
              std::to_string(static_cast<int>(w->yMin * k)) + " -W " +
              std::to_string(std::max(1, static_cast<int>((x1 - x0) * k))) + " -H " +
              std::to_string(static_cast<int>((w->yMax - w->yMin) * k)) + " '" + pdf + "' '" + png + "'");
      const InkCount tinta = CountInk(png + ".png");
      EXPECT_GT(tinta.width, 0);
      EXPECT_GT(tinta.dark, 0) << "no ink for '" << valor[i] << "'";
    }
  }
  const double fimDaColuna = 72 / 25.4 * (6.35 + 230.451 + 24.342);
  bool hora = false;
  for (const Palavra& p : palavras)
    if (p.texto == "14:35:07") {
      hora = true;
      EXPECT_LE(p.xMax, fimDaColuna + 0.1);
    }
  EXPECT_TRUE(hora);
}

TEST_F(Relatorio, PdfExportAsksBeforeReplacingAFile) {
  const std::string arquivo = (dir_ / "exportado.pdf").string();
  const std::string pergunta = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
  const std::string sucesso = "Relatório exportado com sucesso";
  struct Caso {
    const char* nome;
    bool existe;
    std::vector<std::string> respostas;
    bool escrito;
    std::vector<std::string> mensagens;
  } casos[] = {
      {"new file", false, {"OK"}, true, {sucesso}},
      {"existing, kept", true, {"No"}, false, {pergunta}},
      {"existing, replaced", true, {"Yes", "OK"}, true, {pergunta, sucesso}},
  };
  form_->PrepararRelatorio();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove(arquivo);
    if (c.existe) std::ofstream(arquivo) << "anterior";
    dialogs_.clear();
    AnswerDialogs(c.respostas);
    form_->exportar_pdf(form_->ppRelatorio, arquivo);
    EXPECT_EQ(dialogs_, c.mensagens);
    std::ifstream in(arquivo);
    std::string inicio(4, '\0');
    in.read(inicio.data(), 4);
    EXPECT_EQ(inicio == "%PDF", c.escrito) << inicio;
    korva::Headless()->ClearSteps();
  }
  EXPECT_EQ(form_->ppRelatorio->DeviceType, "PDFFile");
  EXPECT_NE(Comando("pdftotext '" + arquivo + "' -").find("TOTAL"), std::string::npos);
}

}  // namespace
}  // namespace ven122::testing
