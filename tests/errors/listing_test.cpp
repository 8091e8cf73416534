// The accounting refusal: the server records the inconsistencies, the
// listing shows and prints them, and the work table is cleared on every
// path, also when the listing fails.
#include "ErrorsTestSupport.h"

#include <cstdio>
#include <fstream>

#include "data/U_KORVA.h"
#include "db/Query.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "ui/Graphics.h"

using namespace ven122;
using fixture::Raise;
using fixture::WhileShown;
using korva::EDatabaseError;

namespace {

// Runs pdftotext through the shell and collects its standard output, which the "-" argument
// selects. The path is wrapped in single quotes, so blanks in it are harmless but a single quote
// would end the argument early. The tool's exit status is not looked at: if it cannot run, the
// text comes back empty and the callers' searches fail.
std::string PdfText(const std::string& pdf) {
  std::string text;
  FILE* p = ::popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
  if (!p) return text;
  char buf[4096];
  // fread returns 0 at the end of the pipe, which ends the loop. The buffer carries no terminating
  // null, so the append needs the byte count.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  ::pclose(p);
  return text;
}

// Lets texts be compared whatever their column padding and line wrapping: line breaks go as well
// as spaces. The lambda takes unsigned char because isspace is undefined for the negative values
// that the bytes of accented letters have as plain char.
std::string NoBlanks(std::string s) {
  std::erase_if(s, [](unsigned char c) { return std::isspace(c); });
  return s;
}

// Counts characters instead of bytes by skipping UTF-8 continuation bytes, whose top two bits are
// 10. "ção" has 5 bytes, two of them continuations, and gives 3.
std::size_t Utf8Length(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// What the server does when a posting meets inconsistencies: it refuses
// with its marked error.
void Contabilizar() {
  // The refusal leaves ExecSQL as an exception. The tests therefore run this function inside
  // GuardedCall, which hands the exception to the application's handler as a window's event would.
  korva::db::TQuery q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.VALIDA_CONTABILIZACAO; END;");
  q.ExecSQL();
}

// The listing the user is looking at.
TF_ProcessarContabilizacaoInconsistencia* ShownListing() {
  // Goes by the active window and not by the global reference, so a step gets the listing on top
  // when two are open. The cast gives null when another window, such as the error window, is
  // active.
  return dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(korva::Application().ActiveForm());
}

// What one column of a listing's grid shows, row by row.
std::vector<std::string> GridColumn(TF_ProcessarContabilizacaoInconsistencia* l, const char* field) {
  std::vector<std::string> out;
  // A null listing gives an empty column, so a test fails on its comparison and does not crash
  // inside the step.
  if (!l) return out;
  korva::TDataView& v = *l->cxGrid1DBTableView1->DataView();
  for (int r = 0; v.HasRow(r); ++r) out.push_back(v.DisplayText(r, v.FieldIndex(field)));
  return out;
}

using Documents = std::vector<std::string>;

class Listing : public fixture::ErrorHandling {
protected:
  // Leaves a known message-path state behind, to see it is not touched.
  void EarlierError() {
    // The step has to be queued before the raise: Raise returns only after the modal error window
    // has been closed, and this click is what closes it.
    WhileShown([] { korva::User().Click("SpeedButton1"); });
    Raise(EDatabaseError("ORA-01722: invalid number"));
    // A failed ASSERT in a helper leaves the helper only; the test that called it goes on.
    ASSERT_EQ(F_Erro->Memo1->Text(), "Número inválido.");
  }
  // Searches the application's list of forms, because the global reference is already null while a
  // closed listing may still wait for its deferred release.
  bool ListingAlive() const {
    for (korva::TCustomForm* f : korva::Application().Forms())
      if (dynamic_cast<TF_ProcessarContabilizacaoInconsistencia*>(f)) return true;
    return false;
  }
};

TEST_F(Listing, RefusalShowsTheRecordedRowsPrintsThemAndClearsTheWorkTable) {
  // Twelve copies of a 48-character sentence plus a 45-character ending make 621 characters, far
  // over the 250 the grid shows. The closing mark tells whether the tail of the text reached the
  // paper.
  const std::string longa =
      korva::StringReplaceAll(std::string(12, 'x'), "x", "Lançamento sem contrapartida na conta 1.1.2.01; ") +
      "verifique o plano de contas. FIM-DA-DESCRIÇÃO";
  ASSERT_GT(Utf8Length(longa), 250u);
  // The rows are recorded in the reverse of their document numbers, and the expected order is
  // neither that one nor its opposite: 4 March comes first (DOC-2), then on 5 March CTE (DOC-1)
  // before NF (DOC-3).
  Pendente(1, "05/03/2024", 900, "NF", "DOC-3", "Conta contábil inexistente para o CFOP 5102.");
  Pendente(1, "04/03/2024", 800, "NFE", "DOC-2", longa);
  Pendente(2, "05/03/2024", 700, "CTE", "DOC-1", "Centro de custo não informado.");
  EarlierError();

  const std::string pdf = KORVA_BINARY_DIR "/errors_listing.pdf";
  const std::string png = KORVA_BINARY_DIR "/errors_listing.png";
  // A PDF left by an earlier run would satisfy the existence check below.
  std::filesystem::remove(pdf);
  bool shown = false, errorWindowHidden = false;
  std::vector<std::string> documents, descriptions;
  std::string footer, empresa, periodo, caption;
  // The inputs are used up in the order they are queued: this step reads the listing and starts
  // the print, QueuePrint answers it with the file name, and the last step closes the listing,
  // which is still open after printing.
  WhileShown([&] {
    TF_ProcessarContabilizacaoInconsistencia* l = F_ProcessarContabilizacaoInconsistencia;
    // Inside the lambda a failed ASSERT ends only this step. The test itself continues and then
    // fails on `shown`, which is still false.
    ASSERT_NE(l, nullptr);
    shown = l->Modal();
    errorWindowHidden = !F_Erro->Visible();
    caption = l->Caption();
    korva::TDataView& v = *l->cxGrid1DBTableView1->DataView();
    for (int r = 0; v.HasRow(r); ++r) {
      documents.push_back(v.DisplayText(r, v.FieldIndex("DOCUMENTO")));
      descriptions.push_back(v.DisplayText(r, v.FieldIndex("DESCRICAO")));
    }
    footer = l->cxGrid1DBTableView1->FooterText(l->cxGrid1DBTableView1CODIGO_EMPRESA);
    empresa = l->sEmpresaContabil;
    periodo = l->sPeriodoContabil;
    l->SaveToPng(png);
    korva::User().Click("B_Imprime");
  });
  korva::User().QueuePrint("", pdf);
  WhileShown([] { korva::User().PressKeys("", "Esc"); });  // closes through B_Sair
  // Comes back only once the listing has been closed, so the variables filled by the steps can be
  // checked from here on.
  korva::GuardedCall(nullptr, Contabilizar);

  EXPECT_TRUE(shown);
  EXPECT_TRUE(errorWindowHidden);
  EXPECT_EQ(caption, "Inconsistências Contábeis");
  // By date, then by kind within the date.
  EXPECT_EQ(documents, (std::vector<std::string>{"DOC-2", "DOC-1", "DOC-3"}));
  ASSERT_EQ(descriptions.size(), 3u);
  // The grid's text is cut by characters, not bytes: the accented letters in it take two bytes
  // each, so its size() is above 250. The next check shows that it is an unchanged beginning of
  // the recorded text.
  EXPECT_EQ(Utf8Length(descriptions[0]), 250u);
  EXPECT_TRUE(longa.starts_with(descriptions[0]));
  EXPECT_EQ(footer, "Total:3");
  EXPECT_EQ(empresa, "<Todas>");  // no current company in this session
  // Both ends of the period are the server's current day; the dates of the rows, 4 and 5 March
  // 2024, play no part in it.
  const std::string hoje = korva::FormatDateTime("dd/mm/yyyy", DataHoraServidor());
  EXPECT_EQ(periodo, hoje + " a " + hoje);

  // Nothing of the refusal reached a message; the error window kept the
  // texts of the earlier error; the work table is empty again and the
  // listing goes once the pending messages have run.
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_TRUE(korva::Application().Reports.empty());
  EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-01722: invalid number");
  EXPECT_EQ(F_Erro->Memo1->Text(), "Número inválido.");
  EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 0);
  // The reference is already cleared here, before the pending messages run; the window itself is
  // checked after them.
  EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
  korva::Application().ProcessMessages();
  EXPECT_FALSE(ListingAlive());

  // The printed listing: header, rows in the same order, the description
  // in full over several lines.
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Relação Inconsistências Contabilização"), std::string::npos) << text;
  // pdftotext pads the layout with blanks, so headings and labels are searched with the blanks
  // removed on both sides.
  EXPECT_NE(NoBlanks(text).find("Empresa:<Todas>"), std::string::npos) << text;
  EXPECT_NE(NoBlanks(text).find("Período:" + hoje + "a" + hoje), std::string::npos) << text;
  EXPECT_NE(NoBlanks(text).find("EmpresaDataChaveEspécieDocumentoDescrição"), std::string::npos) << text;
  const auto d2 = text.find("DOC-2"), d1 = text.find("DOC-1"), d3 = text.find("DOC-3");
  // Checking DOC-3 alone is enough. npos is the largest size_t value, so once d3 is a real
  // position, d2 < d1 < d3 can hold only if the other two were found as well.
  ASSERT_NE(d3, std::string::npos) << text;
  EXPECT_LT(d2, d1);
  EXPECT_LT(d1, d3);
  // The description is wrapped over several lines on paper, and only without blanks and line
  // breaks does it match the recorded text as one piece.
  EXPECT_NE(NoBlanks(text).find(NoBlanks(longa)), std::string::npos) << text;
  EXPECT_NE(text.find("FIM-DA-DESCRIÇÃO"), std::string::npos);
  EXPECT_NE(NoBlanks(text).find("Korva-SistemasCorporativos-RB"), std::string::npos);
  EXPECT_NE(NoBlanks(text).find("Pag.:1"), std::string::npos);
  // The issue date is compared with the program's own date, while the period above is compared
  // with the server's.
  EXPECT_NE(NoBlanks(text).find("Emissão:" + korva::FormatDateTime("dd/mm/yyyy", korva::Date())), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(png));
}

TEST_F(Listing, AnEmptyWorkTableShowsNothingAndStillClears) {
  EarlierError();
  // The marker anywhere in the text, also after the server's error code and
  // a line break; nothing pending, so the recording leaves no rows.
  for (const char* raised : {"CTB_ONLINE", "ORA-20100: erro na contabilização\nCTB_ONLINE - recusada"}) {
    SCOPED_TRACE(raised);
    // A pending row of another user makes the later count meaningful: a clearing that ignored the
    // user would bring it to 0.
    conn_->Execute("insert into korva_fis.inconsistencia_pendente (id_inconsistencia, usuario, descricao_erro) "
                   "values (99, 'OUTRO', 'de outro usuário')");
    bool anything = false;
    WhileShown([&] { anything = true; });
    // The marked error is raised directly, without the server's refusal, so the text alone has to
    // lead to the accounting path. Nothing is pending for the session's user, and no window may
    // open.
    Raise(EDatabaseError(raised));
    // The step is expected to be still queued. Left there, it would be run by the next window that
    // opens.
    headless().ClearSteps();
    EXPECT_FALSE(anything);
    EXPECT_TRUE(korva::ShownMessages().empty());
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-01722: invalid number");
    EXPECT_EQ(F_Erro->Memo1->Text(), "Número inválido.");
    EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 1);  // another user's stay
    // Resets the table for the second text, which inserts the same row with id 99 again and again
    // expects a count of exactly 1.
    conn_->Execute("delete korva_fis.inconsistencia_pendente");
    korva::Application().ProcessMessages();
    EXPECT_FALSE(ListingAlive());
  }
}

TEST_F(Listing, TheWindowOnItsOwnHeaderOfTheCurrentCompanyAndTheCountWithThousands) {
  // The company comes from the demo database's own facts, so the test does not depend on a fixed
  // code.
  const auto& facts = fixture::DemoDb::Get().Facts();
  ASSERT_FALSE(facts.companies.empty());
  const int code = facts.companies.front();
  conn_->StartTransaction();
  // 1000 is the smallest count that needs a thousands separator. The rows go straight into the
  // work table under the session's user, spread over 1 to 7 February 2024 (i % 7) and alternating
  // between company 1 and the chosen one.
  for (int i = 0; i < 1000; ++i)
    conn_->Execute("insert into korva_fis.inconsistencia_contabilizacao "
                   "(usuario, codigo_empresa, data, chave, especie, documento, descricao_erro) "
                   "values (user, :e, to_date('01/02/2024', 'dd/mm/yyyy') + :d, :c, 'NF', 'D', 'x')",
                   {{"e", korva::Variant(i % 2 ? code : 1)}, {"d", korva::Variant(i % 7)}, {"c", korva::Variant(i)}});
  conn_->Commit();
  struct Case {
    int empresa;
    std::string header;
  } cases[] = {{0, "<Todas>"}, {code, korva::AnsiUpperCase(conn_->QueryValue(
                                         "select razao_social from korva_fis.empresa where codigo_empresa = :c",
                                         {{"c", korva::Variant(code)}}).ToString())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empresa);
    // Has to come before the window is created, because the creation handler looks the company up
    // and fills the header texts.
    DataModule_Library->SetEmpresa(c.empresa);
    korva::Application().CreateForm(F_ProcessarContabilizacaoInconsistencia);
    // CreateForm sets the global reference and the smart pointer takes over the deletion, so each
    // pass frees its window before the next one is created. The check after the loop relies on the
    // destruction also clearing the global reference.
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> l(F_ProcessarContabilizacaoInconsistencia);
    EXPECT_TRUE(l->Q_Inconsistencia->Active());  // opened by its creation
    EXPECT_EQ(l->sEmpresaContabil, c.header);
    // The count is the same in both passes: the current company changes the header and not the
    // rows listed.
    EXPECT_EQ(l->cxGrid1DBTableView1->FooterText(l->cxGrid1DBTableView1CODIGO_EMPRESA), "Total:1.000");
    // The report's header takes the texts when it prints, not before.
    EXPECT_EQ(l->pplbEmpresa->Caption, "-");
    // Calls the report's event handler by hand, which fills the labels without printing anything.
    l->RelatorioBeforePrint(l->Relatorio);
    EXPECT_EQ(l->pplbEmpresa->Caption, c.header);
    EXPECT_EQ(l->pplbPeriodo->Caption, l->sPeriodoContabil);
  }
  EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(Listing, GridColumnsAndPrintedLayout) {
  korva::Application().CreateForm(F_ProcessarContabilizacaoInconsistencia);
  std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> l(F_ProcessarContabilizacaoInconsistencia);
  // The position in the array is the expected column index. A width of -1 means that the width is
  // not checked.
  struct Column {
    korva::TColumn* column;
    const char* title;
    int width;
  } columns[] = {{l->cxGrid1DBTableView1CODIGO_EMPRESA, "Empresa", 76},
                 {l->cxGrid1DBTableView1DATA, "Data", 74},
                 {l->cxGrid1DBTableView1CHAVE, "Chave", 69},
                 {l->cxGrid1DBTableView1ESPECIE, "Espécie", 126},
                 {l->cxGrid1DBTableView1DOCUMENTO, "Documento", 146},
                 {l->cxGrid1DBTableView1DESCRICAO, "Descrição", -1}};
  ASSERT_EQ(l->cxGrid1DBTableView1->ColumnCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(columns[i].title);
    ASSERT_NE(columns[i].column, nullptr);
    EXPECT_EQ(columns[i].column->Index(), i);
    EXPECT_EQ(columns[i].column->Title, columns[i].title);
    EXPECT_EQ(columns[i].column->TitleAlignment, korva::TAlignment::taCenter);
    if (columns[i].width > 0) {
      EXPECT_EQ(columns[i].column->Width, columns[i].width);
    }
  }
  EXPECT_EQ(l->cxGrid1->Top(), 37);  // below the toolbar strip
  EXPECT_EQ(l->ClientRect().Right, 885);
  EXPECT_EQ(l->ClientRect().Bottom, 560);
  korva::report::TReport& r = *l->Relatorio;
  EXPECT_DOUBLE_EQ(r.Page.PaperWidth, 210.079);
  EXPECT_DOUBLE_EQ(r.Page.PaperHeight, 296.863);
  EXPECT_DOUBLE_EQ(r.Page.MarginBottom, 19.05);
  EXPECT_FALSE(r.Outline.Enabled);
  // A band of dynamic height and a stretching memo work together: both are needed for a long
  // description to grow over several printed lines.
  EXPECT_EQ(r.DetailBand().PrintHeight_, korva::report::PrintHeight::Dynamic);
  EXPECT_EQ(r.GroupCount(), 0);
  auto* memo = r.Find<korva::report::TDBMemo>("ppDBMemo1");
  ASSERT_NE(memo, nullptr);
  // The grid's column reads DESCRICAO, the shortened text, while the report reads DESCRICAO_ERRO.
  EXPECT_EQ(memo->DataField, "DESCRICAO_ERRO");  // the whole text on paper
  EXPECT_TRUE(memo->Stretch);
}

TEST_F(Listing, EveryRefusalHasItsOwnListingAndEveryListingIsReleased) {
  // A refusal while a listing is shown: the second listing shows everything
  // pending (each row once), the first keeps its rows until it closes and
  // both windows go.
  Pendente(1, "04/03/2024", 800, "NF", "DOC-1", "Primeira recusa.");
  // The pointers are kept to compare window identities. After the windows have closed they are not
  // dereferenced.
  TF_ProcessarContabilizacaoInconsistencia *outer = nullptr, *inner = nullptr, *referenceAfter = nullptr;
  Documents outerDocs, innerDocs;
  // Starts at -1, so a step that never ran cannot pass for a count.
  long keptWhileOuterShown = -1;
  WhileShown([&] {
    outer = ShownListing();
    outerDocs = GridColumn(outer, "DOCUMENTO");
    Pendente(1, "05/03/2024", 900, "NF", "DOC-2", "Segunda recusa.");
    // Queued from within the outer listing's step, so that the second listing, opened by the
    // refusal below, is the one to take it.
    WhileShown([&] {
      inner = ShownListing();
      innerDocs = GridColumn(inner, "DOCUMENTO");
      korva::User().PressKeys("", "Esc");
    });
    // Nested call: it returns after the inner listing has closed, with the outer one still open
    // and its step still running.
    korva::GuardedCall(nullptr, Contabilizar);
    referenceAfter = F_ProcessarContabilizacaoInconsistencia;
    keptWhileOuterShown = Count("korva_fis.inconsistencia_contabilizacao");
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_TRUE(korva::Application().Reports.empty());
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, outer);
  EXPECT_EQ(outerDocs, Documents{"DOC-1"});
  EXPECT_EQ(innerDocs, (Documents{"DOC-1", "DOC-2"}));
  // Closing the inner listing gives the global reference back to the outer one; it does not leave
  // it null.
  EXPECT_EQ(referenceAfter, outer);
  // DOC-1 and DOC-2, once each. Closing the inner listing clears no rows while the outer one is
  // open; the table is empty only after the outer one closes.
  EXPECT_EQ(keptWhileOuterShown, 2);
  EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 0);
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 0);
  EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

  // Two refusals in a row, before the loop has run the deferred releases:
  // each shows its own rows.
  for (const char* doc : {"DOC-3", "DOC-4"}) {
    SCOPED_TRACE(doc);
    Pendente(1, "06/03/2024", 1000, "NF", doc, "Recusa seguinte.");
    Documents docs;
    WhileShown([&] {
      docs = GridColumn(ShownListing(), "DOCUMENTO");
      korva::User().PressKeys("", "Esc");
    });
    korva::GuardedCall(nullptr, Contabilizar);
    // With no ProcessMessages between the passes, the second listing opens before the first one's
    // deferred release has been run. A row left over from the first pass would show up here beside
    // DOC-4.
    EXPECT_EQ(docs, Documents{doc});
    EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 0);
  }
  EXPECT_TRUE(korva::ShownMessages().empty());
  korva::Application().ProcessMessages();
  EXPECT_FALSE(ListingAlive());
}

TEST_F(Listing, EachUserSeesAndClearsOnlyItsOwnRows) {
  // Another user on the same file has a listing open.
  auto outro = korva::dbe::Connection::Open(fixture::DemoDb::Get().Path(), {.user = "OUTRO", .create = false});
  outro->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA("
                 "1, to_date('03/03/2024', 'dd/mm/yyyy'), 5, 'NF', 'DOC-OUTRO', 'Do outro usuário.'); END;");
  // Copies the pending rows into the work table and leaves them pending, which is why one row is
  // expected in each table at the end.
  outro->Execute("BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
  Pendente(1, "05/03/2024", 900, "NF", "DOC-MEU", "Minha.");
  Documents docs;
  WhileShown([&] {
    docs = GridColumn(ShownListing(), "DOCUMENTO");
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_EQ(docs, Documents{"DOC-MEU"});
  // The other user's rows are still there, in the work table and pending.
  const auto theirs = [&](const char* table) {
    // Runs on the other user's connection, so `user` selects that user's rows and not those of the
    // test's session.
    return outro->QueryValue(std::string("select count(*) from ") + table + " where usuario = user").ToInt64();
  };
  EXPECT_EQ(theirs("korva_fis.inconsistencia_contabilizacao"), 1);
  EXPECT_EQ(theirs("korva_fis.inconsistencia_pendente"), 1);
  // This count covers all users. With one row belonging to OUTRO, a total of 1 means that the
  // session's own row is gone.
  EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 1);
}

// The same user in a second window of the host records an inconsistency
// while the first shows its listing: closing the listing keeps it, and the
// next refusal shows it.
TEST_F(Listing, ARowRecordedWhileTheListingIsShownStaysUntilAListingShowsIt) {
  // Opened without a user name, like the fixture's connection, so both sessions act for the same
  // user and a filter by user cannot tell their rows apart.
  auto segunda = korva::dbe::Connection::Open(fixture::DemoDb::Get().Path(), {.create = false});
  Pendente(1, "05/03/2024", 900, "NF", "DOC-VISTO", "Mostrada na primeira listagem.");
  Documents primeira, seguinte;
  WhileShown([&] {
    primeira = GridColumn(ShownListing(), "DOCUMENTO");
    // The first listing has read its rows by now, so DOC-NOVO is pending without ever having been
    // shown.
    segunda->Execute(
        "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA("
        "1, to_date('06/03/2024', 'dd/mm/yyyy'), 901, 'NF', 'DOC-NOVO', 'Registrada depois.'); END;");
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_EQ(primeira, Documents{"DOC-VISTO"});
  // Closing removes the pending rows that the listing showed, not everything the user has pending:
  // DOC-VISTO goes and DOC-NOVO stays.
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 1);

  WhileShown([&] {
    seguinte = GridColumn(ShownListing(), "DOCUMENTO");
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_EQ(seguinte, Documents{"DOC-NOVO"});
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 0);
  EXPECT_TRUE(korva::ShownMessages().empty());
}

TEST_F(Listing, BytesThatAreNoTextShowAsReplacementCharactersOnScreenAndOnPaper) {
  const std::string fffd = "\xEF\xBF\xBD";
  // The null is added as a single char because a literal with an embedded null would end there
  // when converted to std::string. Three bytes of this text need replacing: FF, E1 without its
  // continuation bytes, and the null.
  const std::string bad = std::string("Conta \xFF inv\xE1lida") + '\0' + "depois do nulo";
  // C3 opens a two-byte sequence that the end of the text cuts off, and it counts as one bad byte.
  Pendente(1, "04/03/2024", 800, "NF", "DOC-\xC3", bad);
  Pendente(1, "05/03/2024", 900, "NF", "DOC-OK", "Descrição correta.");
  const std::string pdf = KORVA_BINARY_DIR "/errors_listing_bytes.pdf";
  std::filesystem::remove(pdf);
  Documents docs, descriptions;
  WhileShown([&] {
    docs = GridColumn(ShownListing(), "DOCUMENTO");
    descriptions = GridColumn(ShownListing(), "DESCRICAO");
    korva::User().Click("B_Imprime");
  });
  korva::User().QueuePrint("", pdf);
  WhileShown([] { korva::User().PressKeys("", "Esc"); });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_TRUE(korva::Application().Reports.empty());
  EXPECT_EQ(docs, (Documents{"DOC-" + fffd, "DOC-OK"}));
  ASSERT_EQ(descriptions.size(), 2u);
  // One replacement character for each of the three bytes, and the text after the null is still
  // there.
  EXPECT_EQ(descriptions[0], "Conta " + fffd + " inv" + fffd + "lida" + fffd + "depois do nulo");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("inv" + fffd + "lida" + fffd + "depois do nulo"), std::string::npos) << text;
  EXPECT_NE(text.find("DOC-" + fffd), std::string::npos) << text;
  EXPECT_NE(text.find("Descrição correta."), std::string::npos) << text;
  EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 0);
}

TEST_F(Listing, ADescriptionWithLineBreaksShowsItsFirstLineFromTheTopOfTheCell) {
  // Row 0 stays the current one; rows 1 and 2 start with the same line.
  Pendente(1, "01/03/2024", 1, "NF", "DOC-0", "Linha única.");
  // DOC-2 below is the reference: its whole text equals the first line of this one. The breaks are
  // one LF and one CR LF, so both kinds are covered.
  Pendente(1, "02/03/2024", 2, "NF", "DOC-1", "Conta sem contrapartida\nverifique o plano\r\nterceira linha");
  Pendente(1, "03/03/2024", 3, "NF", "DOC-2", "Conta sem contrapartida");
  const std::string png = KORVA_BINARY_DIR "/errors_listing_lines.png";
  korva::TBitmap picture;
  korva::TRect cells[2];
  WhileShown([&] {
    TF_ProcessarContabilizacaoInconsistencia* l = ShownListing();
    ASSERT_NE(l, nullptr);
    korva::TDBTableView& grid = *l->cxGrid1DBTableView1;
    picture = fixture::Picture(*l, png);
    const korva::TPoint o = grid.FormOrigin();
    const int column = l->cxGrid1DBTableView1DESCRICAO->Index();
    const int left = o.X + grid.ColumnLeft(column);
    const int width = l->cxGrid1DBTableView1DESCRICAO->Width;
    const int rh = grid.DefaultRowHeight();
    for (int k = 0; k < 2; ++k) {
      // k + 1 skips row 0, so cells[0] is row 1 (DOC-1) and cells[1] is row 2 (DOC-2). With a row
      // height of 20 they start 20 and 40 pixels below the top of the data area.
      const int top = o.Y + grid.DataRect().Top + (k + 1) * rh;
      // Leaves out the cell's outermost pixels at the left, right and bottom, so that only its
      // inside is compared.
      cells[k] = korva::Rect(left + 1, top, left + width - 1, top + rh - 1);
    }
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  // Catches a step that ended early at its ASSERT, which would leave the picture and both
  // rectangles unset.
  ASSERT_FALSE(picture.Empty());
  // Both cells show the same first line, at the same place: pixel for
  // pixel alike, and with ink.
  int ink = 0, differ = 0;
  for (int y = 0; y < cells[0].Height(); ++y)
    for (int x = 0; x < cells[0].Width(); ++x) {
      // The mask drops the top byte, so only the colour is compared.
      const std::uint32_t a = picture.Pixel(cells[0].Left + x, cells[0].Top + y) & 0xFFFFFF;
      const std::uint32_t b = picture.Pixel(cells[1].Left + x, cells[1].Top + y) & 0xFFFFFF;
      differ += a != b;
      // Counts dark pixels by the lowest colour byte. Without this count two blank cells would
      // pass as alike; counting one cell is enough because the other must match it exactly.
      ink += (b & 0xFF) < 0x80;
    }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(differ, 0) << "see " << png;
}

// A test that damages its database works on its own copy.
class BrokenListing : public Listing {
protected:
  bool OwnCopy() const override { return true; }
};

TEST_F(BrokenListing, AFailedRecordingLeavesBeforeTheListingAndClearsNothing) {
  Pendente(1, "05/03/2024", 900, "NF", "DOC-3", "Conta inexistente.");
  // The row is already pending, so the refusal itself still happens; what fails is copying the
  // rows into the missing work table.
  conn_->Execute("drop table korva_fis.inconsistencia_contabilizacao");
  std::string shown;
  WhileShown([&] {
    shown = korva::Application().ActiveForm()->Name();
    korva::User().Answer("OK");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  // The recording's failure, shown by the platform (the handler failed).
  EXPECT_EQ(shown, "MessageDialog");
  ASSERT_EQ(korva::ShownMessages().size(), 1u);
  EXPECT_NE(korva::ShownMessages()[0].Text.find("ORA-00942"), std::string::npos);
  // The failure comes before any listing was shown, so the row stays pending and is not lost to
  // the user.
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 1);
  EXPECT_FALSE(ListingAlive());
}

TEST_F(BrokenListing, ALookupFailingWhileTheListingIsCreatedIsWordedAndTheWorkTableStillCleared) {
  Pendente(1, "05/03/2024", 900, "NF", "DOC-3", "Conta inexistente.");
  // The company lookup of the listing's creation handler fails. Like every
  // handler's failure it goes to the application's handler (the error
  // window, over the listing being created), and the listing opens without
  // its header texts.
  DataModule_Library->SetEmpresa(fixture::DemoDb::Get().Facts().companies.front());
  // SetEmpresa has to run before this drop, and with a real company: the first test shows that
  // without a current one the header is just "<Todas>".
  conn_->Execute("drop table korva_fis.empresa");
  // `empresa` starts as "?" so that the empty string expected below proves that the second step
  // read it from the listing.
  std::string first, second, tecnica, empresa = "?";
  // Two windows come up one after the other. This step is for the error window raised during the
  // creation, the next one for the listing that opens after it.
  WhileShown([&] {
    first = korva::Application().ActiveForm()->Name();
    tecnica = F_Erro->sMensagemTecnica;
    korva::User().Click("SpeedButton1");
  });
  WhileShown([&] {
    second = korva::Application().ActiveForm()->Name();
    if (F_ProcessarContabilizacaoInconsistencia) empresa = F_ProcessarContabilizacaoInconsistencia->sEmpresaContabil;
    korva::User().PressKeys("", "Esc");
  });
  korva::GuardedCall(nullptr, Contabilizar);
  EXPECT_EQ(first, "F_Erro");
  EXPECT_TRUE(tecnica.starts_with("ORA-00942")) << tecnica;
  EXPECT_EQ(second, "F_ProcessarContabilizacaoInconsistencia");
  EXPECT_EQ(empresa, "");
  EXPECT_TRUE(korva::ShownMessages().empty());
  EXPECT_TRUE(korva::Application().Reports.empty());
  // The failed lookup does not stop the clean-up: the listing was shown and closed, so its rows go
  // from both tables.
  EXPECT_EQ(Count("korva_fis.inconsistencia_pendente"), 0);
  EXPECT_EQ(Count("korva_fis.inconsistencia_contabilizacao"), 0);
  korva::Application().ProcessMessages();
  EXPECT_FALSE(ListingAlive());
}

}  // namespace
