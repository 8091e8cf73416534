// The VEN122 parameter window: its defaults, the manifest and driver
// lookups behind the code fields, the searches, the toolbar's guard, and
// its texts in the other languages.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../LocaleSupport.h"
#include "C_PesquisaGlobal5.h"
#include "U_RelatorioExportar.h"
#include "data/Deployment.h"
#include "Ven122Fixture.h"
#include "i18n/Language.h"
#include "module/Exports.h"
#include "rtl/Exceptions.h"

namespace ven122::testing {
namespace {

using korva::Variant;

// Fixture for the window's tests. The inherited form_ is the open window, conn_ the session's
// connection and company_ its company. A test calls AnswerDialogs before the action that brings up
// a message, then reads the message in dialogs_; what reached the application's handler is in
// errors_. Tests that need another opening delete form_ and assign a new window to it.
class Janela : public Ven122Window {
protected:
  // A manifest with a plate, and its company.
  std::pair<std::int64_t, int> ManifestoComPlaca() {
    // min() makes the pick repeatable on the same data. As an aggregate it gives one row even when
    // no manifest matches, and its value is then null.
    auto r = conn_->QueryValue(
        "select min(sequencial_romaneio) from korva_ven.romaneio where placa_veiculo is not null and codigo_empresa = :c",
        {{"c", Variant(company_)}});
    return {r.ToInt64(), company_};
  }
  // Focus comes first because the field's check runs when focus leaves it. After this call, moving
  // to another field or clicking an action sets the check off, which SetValue alone does not.
  void Digitar(korva::TNumEdit* edit, double v) {
    edit->SetFocus();
    edit->SetValue(v);
  }
};

TEST_F(Janela, OpensOnTheSessionCompanyAndTheServerDateWithEverythingElseAtAll) {
  EXPECT_EQ(form_->Caption(), "VEN122 - Relatório de Montagem de Cargas");
  EXPECT_EQ(form_->Width(), 587);
  EXPECT_EQ(form_->Height(), 287);
  EXPECT_EQ(form_->cmbEmpresa->KeyValue().ToInt(), company_);
  // Company 1 gives "(01) ", five characters and the terminator. Eight bytes hold codes of up to
  // four digits; snprintf would cut a longer one.
  char code[8];
  std::snprintf(code, sizeof code, "(%02d) ", company_);
  const std::string shown = form_->cmbEmpresa->ItemText(form_->cmbEmpresa->ItemIndex());
  // rfind with position 0 can match at the start alone, so this tests that the text begins with
  // the code.
  EXPECT_EQ(shown.rfind(code, 0), 0u) << shown;
  // The whole part is the day and the fraction the time, so floor leaves the bare date that the
  // two date fields hold.
  const double today = std::floor(fixture::DemoDb::Get().Facts().periodEnd);
  EXPECT_EQ(form_->edtDataInicial->Date(), today);
  EXPECT_EQ(form_->edtDataFinal->Date(), today);
  EXPECT_EQ(form_->edtRomaneio->Value(), 0);
  EXPECT_EQ(form_->edtMotorista->Value(), 0);
  EXPECT_EQ(form_->txtRomaneio->Caption(), "<Todos>");
  EXPECT_EQ(form_->txtMotorista->Caption(), "<Todos>");
  EXPECT_EQ(form_->edtPlaca->Text(), "");
  EXPECT_TRUE(form_->chkExibirRomaneio->Checked());
  EXPECT_TRUE(form_->chkEnderecoEntrega->Checked());
  // Exportar is the installation's to offer (EXPORT BUTTON), hidden by default.
  EXPECT_FALSE(form_->B_Exportar->Visible());
  EXPECT_FALSE(form_->B_Envia->Visible());
  // The combo lists "all companies" first.
  ASSERT_GT(form_->cmbEmpresa->ItemCount(), 1);
  // Tests that want every company select this entry through its key, 0.
  EXPECT_EQ(form_->cmbEmpresa->ItemText(0), "(00) < Todas >");
}

// On a Brazilian desktop (GTK sets the C library's locale from it) the
// window opens the same: the company list holds every company, on the
// session's one.
TEST_F(Janela, UnderTheUsersLocaleTheCompanyListShowsTheSessionCompany) {
  // Set before the new window is created, because the company list is filled during opening, and
  // held until the test ends.
  const korva::testing::ScopedLocale br("pt_BR.UTF-8");
  ASSERT_TRUE(br.Ok()) << "pt_BR.UTF-8 is not generated on this machine (scripts/install-deps.sh does it)";
  // Counted on the window the fixture opened before the locale changed, to compare with the one
  // opened under it.
  const int listed = form_->cmbEmpresa->ItemCount();
  delete form_;
  form_ = korva::TCustomForm::Create<TF_RMontagemCargas>(&korva::Application());
  form_->Show();
  EXPECT_EQ(form_->cmbEmpresa->ItemCount(), listed);
  // Index 0 is the "all companies" entry and a negative index means no selection. It is an ASSERT
  // because the next line uses the index to fetch the text.
  ASSERT_GE(form_->cmbEmpresa->ItemIndex(), 1);
  const std::string shown = form_->cmbEmpresa->ItemText(form_->cmbEmpresa->ItemIndex());
  char code[8];
  std::snprintf(code, sizeof code, "(%02d) ", company_);
  EXPECT_EQ(shown.rfind(code, 0), 0u) << shown;
  // The prefix alone, such as "(01) ", would pass the check above, so at least one more character
  // is required.
  EXPECT_GT(shown.size(), std::string(code).size()) << "the company's name is missing";
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

// Every caption stands the same few pixels from its field: measured on the
// painted window, from the caption's last inked column.
TEST_F(Janela, EveryCaptionStandsTheSameGapFromItsField) {
  korva::TBitmap b(form_->Width(), form_->Height());
  cairo_t* cr = cairo_create(b.Surface());
  {
    // The inner block ends the canvas before the cairo context it draws on is destroyed.
    korva::TCanvas c(cr);
    form_->PaintTo(c);
  }
  cairo_destroy(cr);
  // Pending drawing must reach the surface's memory before the pixels are read directly.
  cairo_surface_flush(b.Surface());
  const std::pair<korva::TLabel*, korva::TControl*> rows[] = {{form_->Label2, form_->cmbEmpresa},
                                                              {form_->Label5, form_->edtDataInicial},
                                                              {form_->Label1, form_->edtRomaneio},
                                                              {form_->Label3, form_->edtMotorista},
                                                              {form_->Label4, form_->edtPlaca}};
  for (const auto& [label, field] : rows) {
    SCOPED_TRACE(label->Caption());
    const korva::TPoint l = label->FormOrigin(), f = field->FormOrigin();
    // Stays -1 when no dark pixel turns up, which the assertion after the scan catches before a
    // gap is worked out from it.
    int lastInk = -1;
    // Columns run left to right, so the last one stored is the rightmost with ink. The scan stops
    // before the field's left edge, which keeps its border from counting as caption.
    for (int x = l.X; x < f.X; ++x)
      for (int y = l.Y; y < l.Y + label->Height(); ++y) {
        const std::uint32_t p = b.Pixel(x, y);
        // The three channels are summed: black gives 0 and counts as ink, while a face of D4D0C8
        // gives 212 + 208 + 200 = 620 and does not. Pale edge pixels of the letters are left out
        // the same way.
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) lastInk = x;
      }
    ASSERT_GE(lastInk, l.X) << "no caption painted";
    // Counts the blank columns between the two: with the last ink in column 95 and the field at
    // 100, columns 96 to 99 are free and the gap is 4.
    const int gap = f.X - 1 - lastInk;
    EXPECT_GE(gap, 3);
    EXPECT_LE(gap, 5);
  }
}

// A user who may see no company is told so, and the window closes; one who
// may see only some opens on the first of them.
TEST_F(Janela, AUserWhoMaySeeNoCompanyIsToldSoAndTheWindowCloses) {
  // The window goes before its connection is closed, and form_ is cleared so that it does not
  // point at a deleted window meanwhile.
  delete form_;
  form_ = nullptr;
  auto& db = DataModule_Library->Database1;
  db.Close();
  conn_ = OpenAs("NINGUEM");
  // The library's database must hold the new user's session before the window is created, since
  // the company list is read through it while opening.
  db.SetHandle(conn_->Handle());
  // The answer is set up before Show because the message appears during the opening.
  AnswerDialogs(1);
  form_ = korva::TCustomForm::Create<TF_RMontagemCargas>(&korva::Application());
  form_->Show();
  EXPECT_EQ(dialogs_, std::vector<std::string>{"O usuário não tem permissão para ver nenhuma empresa."});
  EXPECT_FALSE(form_->Visible());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Janela, TabGoesCompanyDatesManifestDriverToolbarOptionsPlate) {
  form_->cmbEmpresa->SetFocus();
  std::vector<std::string> order;
  for (int i = 0; i < 8; ++i) {
    // The name is noted before Tab is pressed, so the first entry is the starting field and the
    // target of the eighth Tab is not checked. No active control gives an empty name, which fails
    // the comparison instead of crashing.
    order.push_back(form_->ActiveControl() ? form_->ActiveControl()->Name() : "");
    korva::User().PressKeys("", "Tab");
  }
  const std::vector<std::string> expected = {"cmbEmpresa", "edtDataInicial", "edtDataFinal", "edtRomaneio",
                                             "edtMotorista", "chkExibirRomaneio", "chkEnderecoEntrega", "edtPlaca"};
  EXPECT_EQ(order, expected);
}

TEST_F(Janela, ManifestDescriptionFollowsTheCompanyFilter) {
  const auto [manifesto, empresa] = ManifestoComPlaca();
  // Takes the last company unless the manifest belongs to it, then the first: with 1, 2 and 3, a
  // manifest of 3 gives 1 and a manifest of 1 gives 3. The demo data must hold at least two
  // companies, or the "another company" case would use the manifest's own.
  const std::string outra = std::to_string(fixture::DemoDb::Get().Facts().companies.back() == empresa
                                               ? fixture::DemoDb::Get().Facts().companies.front()
                                               : fixture::DemoDb::Get().Facts().companies.back());
  struct Caso {
    const char* nome;
    double romaneio;
    Variant empresa;
    bool descrito;
  } casos[] = {
      {"its company", double(manifesto), Variant(empresa), true},
      {"all companies", double(manifesto), Variant(0), true},
      {"another company", double(manifesto), Variant(std::stoi(outra)), false},
      {"unknown manifest", 987654321.0, Variant(0), false},
  };
  const std::string placa =
      conn_->QueryValue("select placa_veiculo from korva_ven.romaneio where sequencial_romaneio = :r",
                        {{"r", Variant(manifesto)}}).ToString();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The company is set before the exit handler runs, because the lookup filters by it.
    form_->cmbEmpresa->SetKeyValue(c.empresa);
    form_->edtRomaneio->SetValue(c.romaneio);
    // Setting the value does not leave the field, so the handler is called directly.
    form_->edtRomaneioExit(form_->edtRomaneio);
    if (c.descrito) {
      EXPECT_NE(form_->txtRomaneio->Caption().find(" - " + placa), std::string::npos) << form_->txtRomaneio->Caption();
    } else {
      EXPECT_EQ(form_->txtRomaneio->Caption(), "");
    }
  }
  form_->edtRomaneio->SetValue(0);
  form_->edtRomaneioExit(form_->edtRomaneio);
  EXPECT_EQ(form_->txtRomaneio->Caption(), "<Todos>");
}

TEST_F(Janela, UnknownDriverShowsItsMessageAndKeepsTheFocusAndCaption) {
  const auto& facts = fixture::DemoDb::Get().Facts();
  const std::string nome = conn_->QueryValue("select nome from korva_rh.funcionario where codigo_funcionario = :c",
                                             {{"c", Variant(facts.driverEntity)}}).ToString();
  Digitar(form_->edtMotorista, double(facts.driverEntity));
  // Leaving the driver field runs the lookup, which fills in the name before the focus arrives
  // here.
  form_->edtPlaca->SetFocus();
  EXPECT_EQ(form_->txtMotorista->Caption(), nome);
  EXPECT_EQ(form_->ActiveControl(), form_->edtPlaca);

  Digitar(form_->edtMotorista, double(facts.unknownDriverCode));
  AnswerDialogs(1);
  // The check shows its message and then aborts. The exception comes out through SetFocus, so the
  // focus change is not completed.
  EXPECT_THROW(form_->edtPlaca->SetFocus(), korva::EAbort);
  ASSERT_EQ(dialogs_.size(), 1u);
  EXPECT_EQ(dialogs_[0],
            "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
  EXPECT_EQ(form_->ActiveControl(), form_->edtMotorista);
  EXPECT_EQ(form_->txtMotorista->Caption(), nome);  // kept from before

  // The check runs on every exit until the code is corrected; 0 means all.
  form_->edtMotorista->SetValue(0);
  // With 0 in the field the same move succeeds: the earlier failure has not left the focus locked.
  form_->edtPlaca->SetFocus();
  EXPECT_EQ(form_->txtMotorista->Caption(), "<Todos>");
}

TEST_F(Janela, AFailedDriverCheckStopsTheActionAndReleasesTheGuard) {
  Digitar(form_->edtMotorista, double(fixture::DemoDb::Get().Facts().unknownDriverCode));
  AnswerDialogs(1);
  korva::User().Click("B_Visualiza");
  EXPECT_EQ(dialogs_.size(), 1u);
  // The query is still closed, so the action stopped at the check, before opening the report's
  // data.
  EXPECT_FALSE(form_->Q_Relatorio->Active());
  EXPECT_FALSE(form_->Ocupado());
  // The abort ends the action quietly: the user has already seen the message, and nothing is
  // reported as an error on top of it.
  EXPECT_TRUE(errors_.empty());
}

// Where the installation offers Exportar, it runs like the other two
// actions: the field checks first, then the export dialog over the
// statement with the window's filters bound.
TEST_F(Janela, ExportarShowsTheExportDialogOverTheFilteredStatementAfterTheChecks) {
  ::setenv("KORVA_EXPORT_BUTTON", "yes", 1);
  // The setting is read again here, and the window must be created while it is in force.
  ReloadDeployment();
  delete form_;
  form_ = korva::TCustomForm::Create<TF_RMontagemCargas>(&korva::Application());
  form_->Show();
  ::unsetenv("KORVA_EXPORT_BUTTON");
  // Restores the default for the tests that follow. The button is checked after this, so its
  // visibility was settled when the window opened.
  ReloadDeployment();
  ASSERT_TRUE(form_->B_Exportar->Visible());
  Digitar(form_->edtMotorista, double(fixture::DemoDb::Get().Facts().unknownDriverCode));
  AnswerDialogs(1);
  korva::User().Click("B_Exportar");
  EXPECT_EQ(dialogs_.size(), 1u);
  EXPECT_FALSE(form_->Q_Relatorio->Active());
  EXPECT_FALSE(form_->Ocupado());

  form_->edtMotorista->SetValue(0);
  bool visto = false;
  // Queued before the key press, because the dialog is modal and PressKeys does not return until
  // it closes. The step runs while the dialog is up.
  korva::User().Queue([&] {
    auto* d = korva::F_RelatorioExportar;
    // A failed ASSERT leaves this lambda, not the test; visto then stays false and the check after
    // the key press fails too.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(korva::Application().ActiveForm(), d);
    EXPECT_EQ(d->Q_Registro, form_->Q_Relatorio);
    EXPECT_EQ(d->ppRelatorio, form_->ppRelatorio);
    EXPECT_TRUE(form_->Q_Relatorio->Active());
    EXPECT_EQ(form_->Q_Relatorio->ParamByName("EMPRESA").Value().ToInt(), company_);
    EXPECT_TRUE(form_->Ocupado());
    visto = true;
    korva::User().Click("B_Sair");
  });
  // Alt+X is the access key marked in the caption "E&xportar".
  korva::User().PressKeys("", "Alt+X");
  EXPECT_TRUE(visto);
  EXPECT_FALSE(form_->Ocupado());
  EXPECT_EQ(errors_, std::vector<std::string>{});
  korva::Application().ProcessMessages();
}

TEST_F(Janela, F3OpensTheSearchOnlyInTheCodeFieldsAndCancellingChangesNothing) {
  struct Caso {
    const char* campo;
    bool abre;
  } casos[] = {{"edtMotorista", true}, {"edtRomaneio", true}, {"edtPlaca", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    std::string aberta;
    korva::User().Queue([&aberta] {
      korva::TCustomForm* f = korva::Application().ActiveForm();
      aberta = f ? f->Name() : "";
      // Cancel is clicked just when the search is the active window. In the plate field, F3 opens
      // nothing and there is no such dialog to close.
      if (aberta == "F_PesquisaGlobal5") korva::User().Click("B_Cancela");
    });
    korva::User().Focus(c.campo);
    korva::User().PressKeys(c.campo, "F3");
    // Lets the queued step run even when F3 opened no modal window.
    korva::Application().ProcessMessages();
    EXPECT_EQ(aberta == "F_PesquisaGlobal5", c.abre) << aberta;
    EXPECT_EQ(form_->txtMotorista->Caption(), "<Todos>");
    EXPECT_EQ(form_->txtRomaneio->Caption(), "<Todos>");
    // A step still waiting would run in the next case, and it holds a reference to this round's
    // aberta, which is about to go out of scope.
    korva::Headless()->ClearSteps();
  }
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(Janela, ManifestSearchListsTheChosenCompanyNewestFirst) {
  struct Caso {
    int empresa;
    const char* contagem;
  } casos[] = {{company_, "select count(*) from korva_ven.romaneio where codigo_empresa = :c"},
               {0, "select count(*) from korva_ven.romaneio where :c = 0"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.empresa);
    form_->cmbEmpresa->SetKeyValue(Variant(c.empresa));
    // Stays 0 if the search does not open, so the count comparison also proves that the step ran.
    // That matters because ordenado starts out true.
    std::int64_t linhas = 0;
    bool ordenado = true;
    korva::User().Queue([&] {
      auto& q = *korva::F_PesquisaGlobal5->Query;
      // Larger than a real date, so the first row passes the order check.
      double anterior = 1e300;
      for (q.First(); !q.Eof(); q.Next()) {
        const double data = q.FieldByName("Data").AsFloat();
        // Equal dates are accepted; a later date after an earlier one is not.
        ordenado = ordenado && data <= anterior;
        anterior = data;
        ++linhas;
      }
      // The walk ended past the last row. Going back to the first makes OK confirm the newest
      // manifest.
      q.First();
      korva::User().Click("B_OK");
    });
    korva::User().Click("btnRomaneio");
    EXPECT_EQ(linhas, conn_->QueryValue(c.contagem, {{"c", Variant(c.empresa)}}).ToInt64());
    EXPECT_TRUE(ordenado);
    // The newest manifest was confirmed, and its description follows.
    EXPECT_NE(form_->edtRomaneio->Value(), 0);
    EXPECT_NE(form_->txtRomaneio->Caption(), "<Todos>");
    EXPECT_NE(form_->txtRomaneio->Caption(), "");
  }
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(Janela, TheReportStatementIsTheOneTheHostKeeps) {
  // Binary mode keeps the stored bytes as they are. If the file cannot be opened the text is empty
  // and the count of 102 below fails.
  std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/tests/host/data/ven122_relatorio.sql", std::ios::binary);
  std::stringstream guardado;
  guardado << in.rdbuf();
  const korva::TStringList esperado(guardado.str());
  const auto& sql = form_->Q_Relatorio->SQL();
  ASSERT_EQ(sql.Count(), 102);
  ASSERT_EQ(esperado.Count(), 102);
  // One known difference: the driver filter guards against a manifest
  // without a driver, as the plate filter does, so that driver 0 lists it.
  constexpr int kFiltroMotorista = 97;
  EXPECT_EQ(esperado[kFiltroMotorista - 1],
            "             and ro.codigo_motorista            = decode( :codigo_motorista ,0 , ro.codigo_motorista , "
            ":codigo_motorista ) ");
  // With nvl on both sides a missing driver becomes 0 = 0 and the manifest is listed. For driver 5
  // the right side is 5, so a missing driver, read as 0, is still left out.
  EXPECT_EQ(sql[kFiltroMotorista - 1],
            "             and nvl(ro.codigo_motorista, 0 )   = decode( :codigo_motorista ,0 , "
            "nvl(ro.codigo_motorista, 0 ) , :codigo_motorista ) ");
  for (int i = 0; i < sql.Count(); ++i) {
    if (i == kFiltroMotorista - 1) continue;
    EXPECT_EQ(sql[i], esperado[i]) << "line " << i + 1;
  }
  EXPECT_EQ(form_->Q_Relatorio->ParamCount(), 6);
}

// The module asks for the window by its class name; it comes with its
// stored definition loaded, as the module's other windows do.
TEST_F(Janela, TheModuleCreatesThisWindowForItsExport) {
  // Created with no owner, so the unique_ptr is what frees it.
  std::unique_ptr<korva::TCustomForm> janela(CreateReportWindow(nullptr));
  auto* criada = dynamic_cast<TF_RMontagemCargas*>(janela.get());
  ASSERT_NE(criada, nullptr);
  EXPECT_EQ(criada->Caption(), form_->Caption());
  ASSERT_NE(criada->Q_Relatorio, nullptr);
  // An equal statement shows that the stored definition was loaded, since a window built without
  // it would lack the text.
  EXPECT_EQ(criada->Q_Relatorio->SQL().Text(), form_->Q_Relatorio->SQL().Text());
}

// Modeless openings while another window of the class is open: each opening
// shows a window of its own and the module-wide reference follows the latest.
TEST_F(Janela, EachModelessOpeningHasItsWindowAndTheReferenceTheLatest) {
  OpenReportWindow(false);
  // The reference must be taken right after each opening, as the next one overwrites it. The
  // unique_ptr then frees the window, which closing would merely hide.
  std::unique_ptr<korva::TCustomForm> primeira(F_RMontagemCargas);
  OpenReportWindow(false);
  std::unique_ptr<korva::TCustomForm> segunda(F_RMontagemCargas);
  ASSERT_NE(primeira, segunda);
  for (korva::TCustomForm* f : {static_cast<korva::TCustomForm*>(form_), primeira.get(), segunda.get()}) {
    EXPECT_TRUE(f->Visible()) << f->Name();
    EXPECT_NE(dynamic_cast<TF_RMontagemCargas*>(f), nullptr) << f->Name();
  }
  // Both have the same class but need distinct names.
  EXPECT_NE(primeira->Name(), segunda->Name());
  EXPECT_EQ(errors_, std::vector<std::string>{});
  // Closing a modeless window only hides it; the reference keeps pointing at it.
  segunda->Close();
  EXPECT_FALSE(segunda->Visible());
  EXPECT_EQ(F_RMontagemCargas, segunda.get());
}

TEST_F(Janela, TheBaseWindowAloneHasItsToolbarAndTranslatesItsCaption) {
  std::unique_ptr<korva::TF_Print_Form5> base(korva::TCustomForm::Create<korva::TF_Print_Form5>(&korva::Application()));
  EXPECT_EQ(base->Caption(), "Relatorio");
  EXPECT_EQ(base->Width(), 481);
  EXPECT_EQ(base->Height(), 199);
  struct Botao {
    korva::TSpeedButton* b;
    const char* caption;
    bool visivel;
  } botoes[] = {{base->B_Visualiza, "&Visualiza", true}, {base->B_Imprime, "&Imprime", true},
                {base->B_Exportar, "E&xportar", false}, {base->B_Envia, "&Envia", false},
                {base->B_Sair, "&Sair", true}};
  for (const Botao& b : botoes) {
    EXPECT_EQ(b.b->Caption(), b.caption);
    EXPECT_EQ(b.b->Visible(), b.visivel) << b.caption;
  }
  // The hidden buttons take no room on the toolbar.
  EXPECT_EQ(base->B_Visualiza->Left(), 0);
  EXPECT_EQ(base->B_Imprime->Left(), 65);
  // Visible buttons stand 65 apart, so the third is at 2 x 65 = 130.
  EXPECT_EQ(base->B_Sair->Left(), 130);
  EXPECT_TRUE(base->PrintDialog1->PageNumbers);
  // Its own actions do nothing, and run under the guard.
  base->Show();
  base->B_Visualiza->Click();
  base->B_Imprime->Click();
  EXPECT_FALSE(base->Ocupado());
  // Indexed by the language constant, so the order here must follow their values. The empty first
  // entry fills index 0, which the loop does not use.
  const char* titulos[] = {"", "Relatorio", "Reporte", "Report"};
  // Portuguese comes last, so the shared dispatcher is left in the language the windows open in.
  for (int idioma : {korva::i18n::Spanish, korva::i18n::English, korva::i18n::Portuguese}) {
    korva::i18n::Dispatcher().SetActiveLanguage(idioma);
    EXPECT_EQ(base->Caption(), titulos[idioma]);
  }
  base->B_Sair->Click();
  EXPECT_FALSE(base->Visible());
}

TEST_F(Janela, DriverChosenInTheSearchFillsCodeAndName) {
  // Accepts the row the search opens on. It is queued first because the click on the button
  // returns after the search has closed.
  korva::User().Queue([] { korva::User().Click("B_OK"); });
  korva::User().Click("btnMotorista");
  // The streamed message is evaluated on failure alone, so front() is not called on an empty list.
  ASSERT_TRUE(errors_.empty()) << errors_.front();
  ASSERT_NE(form_->edtMotorista->Value(), 0);
  // The name is looked up from the code the search filled in, so the test does not depend on which
  // driver comes first.
  const Variant nome = conn_->QueryValue("select nome from korva_rh.funcionario where codigo_funcionario = :c",
                                         {{"c", Variant(form_->edtMotorista->Value())}});
  EXPECT_EQ(form_->txtMotorista->Caption(), nome.ToString());
}

TEST_F(Janela, ASecondClickWhileTheActionRunsIsDroppedAndAFailureLeavesTheWindowUsable) {
  int previews = 0;
  bool dropped = false;
  // The preview is modal: while it is up, the action is still running.
  korva::User().Queue([&] {
    ++previews;
    EXPECT_TRUE(form_->Ocupado());
    try {
      // Called on the button itself rather than through the simulated user, so the abort that
      // drops the second click arrives here and can be caught.
      form_->B_Visualiza->Click();
    } catch (const korva::EAbort&) {
      dropped = true;
    }
    // Closing the preview ends its modal loop; without this the outer click would not return.
    korva::Application().ActiveForm()->Close();
  });
  korva::User().Click("B_Visualiza");
  EXPECT_EQ(previews, 1);
  EXPECT_TRUE(dropped);
  EXPECT_FALSE(form_->Ocupado());

  // A database failure reaches the application's handler; the next click runs.
  const std::string original = form_->Q_Relatorio->SQL().Text();
  // A statement that fails when the query opens, inside the guarded action. The original text is
  // put back further down, before the window is used again.
  form_->Q_Relatorio->SQL().SetText("select nada from tabela_que_nao_existe");
  korva::User().Click("B_Visualiza");
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(form_->Ocupado());
  form_->Q_Relatorio->SQL().SetText(original);
  korva::User().Queue([&] { ++previews; korva::Application().ActiveForm()->Close(); });
  korva::User().PressKeys("", "Alt+V");
  EXPECT_EQ(previews, 2);
  // Still the one error from the broken statement: the second preview added none.
  EXPECT_EQ(errors_.size(), 1u) << errors_.back();
}

TEST_F(Janela, ButtonsFollowTheLanguageButTheWindowKeepsItsOwnCaption) {
  // The access keys must differ within each language. In English the x goes to "E&xit", so export
  // uses t, while in Spanish and Portuguese it keeps x.
  struct Caso {
    int idioma;
    const char *visualiza, *imprime, *exportar, *sair, *dica;
  } casos[] = {{korva::i18n::English, "&View", "&Print", "Expor&t", "E&xit", "Close the window"},
               {korva::i18n::Spanish, "&Ver", "&Imprime", "E&xportar", "&Salir", "Cierre la ventana"},
               {korva::i18n::Portuguese, "&Visualiza", "&Imprime", "E&xportar", "&Sair", "Fechar a janela"}};
  for (const Caso& c : casos) {
    korva::i18n::Dispatcher().SetActiveLanguage(c.idioma);
    EXPECT_EQ(form_->B_Visualiza->Caption(), c.visualiza);
    EXPECT_EQ(form_->B_Imprime->Caption(), c.imprime);
    // The button is hidden in this window, yet its caption is translated like the others.
    EXPECT_EQ(form_->B_Exportar->Caption(), c.exportar);
    EXPECT_EQ(form_->B_Sair->Caption(), c.sair);
    EXPECT_EQ(form_->B_Sair->Hint, c.dica);
    // The base window translates its own caption, but this one's must stay the same after each
    // change of language.
    EXPECT_EQ(form_->Caption(), "VEN122 - Relatório de Montagem de Cargas");
  }
}

TEST_F(Janela, EnterMovesToTheNextFieldAndEscDoesNothing) {
  form_->edtDataInicial->SetFocus();
  korva::User().PressKeys("", "Enter");
  EXPECT_EQ(form_->ActiveControl(), form_->edtDataFinal);
  // Sent with a field focused, to show that Esc does not close the window from there.
  korva::User().PressKeys("", "Esc");
  EXPECT_TRUE(form_->Visible());
}

}  // namespace
}  // namespace ven122::testing
