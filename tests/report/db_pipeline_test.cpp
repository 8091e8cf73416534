// The report reading a query through its data source, as report windows do.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Fixture.h"
#include "db/Database.h"
#include "db/Query.h"
#include "dbe/Engine.h"
#include "dbe/Routines.h"
#include "report/DbPipeline.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace korva;
using namespace korva::report;

namespace {

class QueryReport : public ::testing::Test {
protected:
  void SetUp() override {
    path_ = fixture::TempDir() + "/pipeline-" + std::to_string(::getpid()) + ".db";
    host_ = dbe::Connection::Open(path_);
    host_->Execute("CREATE TABLE KORVA_VEN.ROMANEIO (NUMERO NUMBER NOT NULL, PLACA VARCHAR2(20), SAIDA DATE, "
                   "PESO NUMBER)");
    struct Row {
      int numero;
      const char* placa;
      int day, hour;
      double peso;
    } rows[] = {{1, "ABC1D23", 1, 0, 1500.5}, {2, nullptr, 2, 8, 0}, {3, "XYZ9876", 3, 0, 2.25}};
    for (const auto& r : rows)
      host_->Execute("INSERT INTO KORVA_VEN.ROMANEIO (NUMERO, PLACA, SAIDA, PESO) VALUES (:n, :p, :s, :w)",
                     {{"n", r.numero},
                      {"p", r.placa ? Variant(r.placa) : Variant::Null()},
                      {"s", Variant::FromDateTime(EncodeDate(2024, 3, r.day) + EncodeTime(r.hour, 30 * (r.hour > 0), 0, 0))},
                      {"w", r.peso}});
    database_ = std::make_unique<db::TDatabase>();
    database_->Name = "Database1";
    database_->SetDatabaseName("Data_Base");
    database_->SetHandle(host_->Handle());
    query_.SetDatabaseName("Data_Base");
    query_.SQL().SetText("select numero, placa, saida, peso from korva_ven.romaneio order by numero");
    source_.SetDataSet(&query_);
    pipeline_.SetDataSource(&source_);

    report_.Pipeline = &pipeline_;
    TBand& d = report_.DetailBand();
    d.Height = 5;
    const char* fields[][2] = {{"numero", ""}, {"Placa", ""}, {"SAIDA", ""}, {"peso", "#,0.000;-#,0.000"}};
    double left = 0;
    for (const auto& f : fields) {
      auto& t = d.Add<TDBText>(f[0]);
      t.DataField = f[0];
      t.DisplayFormat = f[1];
      t.Left = left;
      t.Width = 40;
      t.Height = 4;
      left += 45;
    }
  }
  void TearDown() override {
    query_.Close();
    dbe::RoutineRegistry::Global().Remove("KORVA", "TESTE", "CONTA_LINHA");
    database_.reset();
    host_.reset();
    ::unlink(path_.c_str());
  }

  // The statement with a routine that counts the rows the database produces.
  static int& Produced() {
    static int produced = 0;
    return produced;
  }
  void CountRows() {
    Produced() = 0;
    dbe::RoutineRegistry::Global().DefineFunction("KORVA", "TESTE", "CONTA_LINHA", dbe::FieldType::Float, 1, 1,
                                                  [](dbe::CallContext& c) {
                                                    ++Produced();
                                                    return c.Arg(0);
                                                  });
    query_.SQL().SetText(
        "select korva.teste.conta_linha(numero) numero, placa, saida, peso from korva_ven.romaneio order by numero");
  }

  std::string path_;
  std::unique_ptr<dbe::Connection> host_;
  std::unique_ptr<db::TDatabase> database_;
  db::TQuery query_;
  db::TDataSource source_;
  TDBPipeline pipeline_{"ppBDE"};
  TReport report_;
};

}  // namespace

TEST_F(QueryReport, DetailRepeatsPerRowWithFieldsFoundByNameIgnoringCase) {
  for (bool openFirst : {false, true}) {  // a closed query is opened by the report
    if (openFirst) {
      query_.Open();
      query_.Last();  // the report reads from the first row whatever the position
    }
    auto pages = fixture::GenerateAll(report_);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(fixture::Texts(*pages[0]),
              (std::vector<std::string>{"1", "ABC1D23", "01/03/2024", "1.500,500", "2", "02/03/2024 08:30:00",
                                        "0,000", "3", "XYZ9876", "03/03/2024", "2,250"}));
    EXPECT_TRUE(query_.Active());
  }
}

// A report walks its rows once: a query no control shows keeps none of them
// for it (reading it again afterwards runs it again); one a grid shows
// keeps them, as the grid reads back.
TEST_F(QueryReport, AQueryNoControlShowsKeepsNoRowsWhileTheReportWalksIt) {
  struct Grid : db::TDataLink {};
  CountRows();
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown in a grid" : "shown nowhere");
    Grid grid;
    if (shown) grid.SetDataSource(&source_);
    query_.Close();
    query_.Open();
    auto pages = fixture::GenerateAll(report_);
    EXPECT_TRUE(fixture::HasText(*pages.at(0), "XYZ9876"));
    EXPECT_TRUE(query_.Eof());
    EXPECT_FALSE(query_.UniDirectional());  // as the report found it
    const int walked = Produced();
    query_.First();
    EXPECT_EQ(query_.FieldByName("NUMERO").AsInteger(), 1);
    if (shown) EXPECT_EQ(Produced(), walked);
    else EXPECT_GT(Produced(), walked);
  }
}

TEST_F(QueryReport, EmptyResultAndMissingSourceBehave) {
  query_.SQL().SetText("select numero, placa, saida, peso from korva_ven.romaneio where numero < 0");
  auto pages = fixture::GenerateAll(report_);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(fixture::Texts(*pages[0]).empty());

  pipeline_.SetDataSource(nullptr);
  EXPECT_THROW(fixture::GenerateAll(report_), EDatabaseError);
}

TEST_F(QueryReport, ThePdfNamesTheSessionsUserAsItsAuthor) {
  host_->Session().user = "ANA_LIMA";
  const std::string pdf = fixture::TempDir() + "/autor.pdf";
  report_.DeviceType = "PDFFile";
  report_.TextFileName = pdf;
  report_.Print();  // the report opens the query, and with it learns the session
  EXPECT_NE(fixture::Run("pdfinfo '" + pdf + "'").find("Author:          ANA_LIMA"), std::string::npos);
}

#ifdef KORVA_REPORT_UI_DB
#include "report/ReportComponents.h"
#include "ui/DataComponents.h"

TEST_F(QueryReport, WindowPipelineReadsADatabaseSourceStraightFromItsCursor) {
  TComponent window(nullptr);
  auto* q = new korva::TQuery(&window);
  q->SetDatabaseName("Data_Base");
  q->SQL().SetText("select numero, placa, saida, peso from korva_ven.romaneio order by numero desc");
  auto* ds = new korva::TDataSource(&window);
  ds->SetDataSet(q);
  auto* p = new TRpDBPipeline(&window);
  p->SetDataSource(ds);
  EXPECT_NE(dynamic_cast<TDataSourceRows*>(p->DataSet()), nullptr);  // not the rows a grid keeps
  report_.Pipeline = p;
  auto pages = fixture::GenerateAll(report_);
  auto texts = fixture::Texts(*pages.at(0));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "3");

  // The window's data source lends its rows to the report without keeping
  // them, unless a control reads them through its view.
  CountRows();
  q->SQL().SetText(query_.SQL().Text());
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "a control reads the view" : "no control");
    const int handle = shown ? ds->DataView()->Subscribe([] {}) : 0;
    q->Close();
    q->Open();
    fixture::GenerateAll(report_);
    const int walked = Produced();
    q->First();
    if (shown) EXPECT_EQ(Produced(), walked);
    else EXPECT_GT(Produced(), walked);
    if (shown) ds->DataView()->Unsubscribe(handle);
  }

  delete ds;  // the pipeline forgets a data source that goes away
  EXPECT_EQ(p->DataSource(), nullptr);
  EXPECT_THROW(fixture::GenerateAll(report_), EDatabaseError);
}
#endif
