// Report layouts kept in window definitions, reached by name from the
// window's code, and the page viewer control on a window.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "report/ReportComponents.h"
#include "report/ViewerControl.h"
#include "ui/Application.h"
#include "ui/DataView.h"
#include "ui/Dfm.h"
#include "ui/Form.h"
#include "ui/Reader.h"
#include "ui/ScriptedUser.h"

using namespace korva;

namespace {

// Paints an 8 by 4 image, encodes it as PNG in memory and returns the bytes as hexadecimal text,
// the form Picture.Data takes in the definition. The width of 8 is checked again once the window
// has loaded the picture.
std::string PngHex() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 4);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0, 0.5, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string bytes;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int n) {
        // Cairo may hand over the PNG in several pieces, so the callback appends to the string
        // passed as its closure.
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  // High digit first: the PNG's leading byte 0x89 gives "89". Reading the bytes as unsigned char
  // keeps values above 127 from becoming negative indexes.
  for (unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
  return hex;
}

}  // namespace

// The window class that the definition below is loaded into. Its component pointers start null and
// are filled by name from the registration, so a field's registered name has to match the object's
// name in the definition. The handlers count their calls for the tests to compare.
class TF_Relatorio : public TForm {
  KORVA_CLASS(TF_Relatorio)
public:
  using TForm::TForm;
  TDataViewSource* DS_Pedidos = nullptr;
  TRpDBPipeline* ppBDE = nullptr;
  TRpReport* ppRelatorio = nullptr;
  TRpDetailBand* ppDetailBand1 = nullptr;
  TRpGroup* ppGroup1 = nullptr;
  TRpRegion* ppRegionEndereco = nullptr;
  TRpLine* ppLine5 = nullptr;
  TRpLabel* ppLabel5 = nullptr;
  TRpImage* ppImage1 = nullptr;
  TRpViewer* ppViewer1 = nullptr;
  int headers = 0, pageChanges = 0, statusChanges = 0;
  void ppHeaderBand1BeforePrint(TObject* sender) {
    ++headers;
    // The event must come from the component the definition attached it to, found here by its name
    // in the window.
    EXPECT_EQ(sender, FindComponent("ppHeaderBand1"));
  }
  void ViewerPageChange(TObject*) { ++pageChanges; }
  void ViewerStatusChange(TObject*) { ++statusChanges; }
};

// Ties the names used in the definition to members: the methods serve the BeforePrint,
// OnPageChange and OnStatusChange entries, the fields receive the objects of the same name. A
// renamed object or handler has to be changed here as well.
KORVA_REGISTER_CLASS(TF_Relatorio, TForm, [](auto& c) {
  c.Method("ppHeaderBand1BeforePrint", &TF_Relatorio::ppHeaderBand1BeforePrint);
  c.Method("ViewerPageChange", &TF_Relatorio::ViewerPageChange);
  c.Method("ViewerStatusChange", &TF_Relatorio::ViewerStatusChange);
  c.Field("DS_Pedidos", &TF_Relatorio::DS_Pedidos);
  c.Field("ppBDE", &TF_Relatorio::ppBDE);
  c.Field("ppRelatorio", &TF_Relatorio::ppRelatorio);
  c.Field("ppDetailBand1", &TF_Relatorio::ppDetailBand1);
  c.Field("ppGroup1", &TF_Relatorio::ppGroup1);
  c.Field("ppRegionEndereco", &TF_Relatorio::ppRegionEndereco);
  c.Field("ppLine5", &TF_Relatorio::ppLine5);
  c.Field("ppLabel5", &TF_Relatorio::ppLabel5);
  c.Field("ppImage1", &TF_Relatorio::ppImage1);
  c.Field("ppViewer1", &TF_Relatorio::ppViewer1);
})

namespace {

// The group's BreakComponent names ppDBText1 before that object appears, so loading has to cope
// with forward references. Field names vary in case, such as 'numero_pedido' against the view's
// NUMERO_PEDIDO, and still have to find their column. The picture's hexadecimal text is spliced in
// by PngHex while this constant is initialized.
const std::string kDefinition = R"(object F_Relatorio: TF_Relatorio
  Caption = 'TST001 - Relat'#243'rio de Teste'
  ClientWidth = 900
  ClientHeight = 700
  object ppViewer1: TRpViewer
    Align = alClient
    BevelOuter = bvNone
    Color = clBtnShadow
    DeadSpace = 30
    ZoomSetting = zsPageWidth
    ZoomPercentage = 100
    OnPageChange = ViewerPageChange
    OnStatusChange = ViewerStatusChange
  end
  object DS_Pedidos: TDataViewSource
  end
  object ppBDE: TRpDBPipeline
    DataSource = DS_Pedidos
    UserName = 'BDE'
  end
  object ppRelatorio: TRpReport
    DataPipeline = ppBDE
    DeviceType = 'Screen'
    PrinterSetup.BinName = 'Default'
    PrinterSetup.DocumentName = 'Report'
    PrinterSetup.Duplex = dpNone
    PrinterSetup.PrinterName = 'Default'
    PrinterSetup.Orientation = poLandscape
    PrinterSetup.MarginTop = 6.35
    SavePrinterSetup = False
    AllowPrintToArchive = True
    AllowPrintToFile = True
    ArchiveFileName = '($MyDocuments)\ReportArchive.raf'
    DefaultFileDeviceType = 'PDF'
    EmailSettings.ReportFormat = 'PDF'
    PDFSettings.Creator = 'Korva ERP Teste'
    TextFileName = '($MyDocuments)\Report.pdf'
    object ppHeaderBand1: TRpHeaderBand
      Height = 20
      BeforePrint = ppHeaderBand1BeforePrint
      object ppImage1: TRpImage
        Left = 1.588
        Top = 0.529
        Width = 35.454
        Height = 14.817
        Picture.Data = {)" + PngHex() + R"(}
      end
      object ppLabel5: TRpLabel
        Caption = 'Relat'#243'rio de Teste'
        Font.Name = 'Arial'
        Font.Size = 14
        Font.Style = [fsBold]
        Alignment = taRightJustify
        Left = 197.38
        Top = 5
        Width = 83.079
        Height = 5.821
      end
    end
    object ppDetailBand1: TRpDetailBand
      Height = 11.377
      object ppDBText4: TRpDBText
        DataField = 'numero_pedido'
        Font.Size = 8
        Left = 2.91
        Width = 14.023
        Height = 4.498
      end
      object ppDBText10: TRpDBText
        DataField = 'VALOR_TOTAL'
        DisplayFormat = '#,0.00;-#,0.00'
        Alignment = taRightJustify
        Left = 52.121
        Width = 14.023
        Height = 4.498
      end
      object ppRegionEndereco: TRpRegion
        Left = 16.933
        Top = 4.759
        Width = 159.015
        Height = 6.61
        Pen.Style = psClear
        object ppDBText20: TRpDBText
          DataField = 'ENDERECO'
          Left = 22.225
          Top = 5.815
          Width = 149.225
          Height = 4.498
        end
      end
    end
    object ppGroup1: TRpGroup
      BreakComponent = ppDBText1
      NewPage = True
      object ppGroupHeaderBand1: TRpGroupHeaderBand
        Height = 26
        object ppDBText1: TRpDBText
          DataField = 'ROMANEIO'
          Left = 29.104
          Top = 1.853
          Width = 58.473
          Height = 3.968
        end
        object ppLine5: TRpLine
          Top = 25.394
          Width = 284.3
          Height = 0.528
          Weight = 0.75
        end
      end
      object ppGroupFooterBand1: TRpGroupFooterBand
        Height = 11.113
        object ppDBCalc1: TRpDBCalc
          DataField = 'VALOR_TOTAL'
          DisplayFormat = '#,0.00;-#,0.00'
          ResetGroup = ppGroup1
          Left = 33.338
          Top = 2.38
          Width = 32.808
          Height = 4.498
        end
      end
    end
    object ppFooterBand1: TRpFooterBand
      Height = 4.233
      object ppSystemVariable2: TRpSystemVariable
        VarType = vtPageNoDesc
        Left = 260
        Width = 20
        Height = 3.704
      end
    end
  end
end
)";

// The comma expression registers the definition during static initialization, before a test
// creates the window. It must stay below kDefinition, because objects in one source file are
// initialized in the order they are written.
[[maybe_unused]] const bool registered =
    (RegisterDefinition("U_Relatorio.dfm", kDefinition.data(), kDefinition.size()), true);

// The form with its data attached. rows is declared before form and is therefore destroyed after
// it, so the view is still there while the form and its data source are taken down.
struct Window {
  TMemoryDataView rows{{"ROMANEIO", "NUMERO_PEDIDO", "VALOR_TOTAL", "ENDERECO"}};
  std::unique_ptr<TF_Relatorio> form;
  Window() {
    // The integer division splits the rows into two manifests: i from 0 to 19 gives 7 and i from
    // 20 to 39 gives 8. Rows of a manifest are adjacent, which the group break relies on.
    for (int i = 0; i < 40; ++i)
      rows.AddRow({double(7 + i / 20), "N" + std::to_string(i), 1000.5 + i, "Rua " + std::to_string(i)});
    form.reset(TCustomForm::Create<TF_Relatorio>(nullptr));
    // This has to follow Create, since DS_Pedidos is null until the definition has been read.
    form->DS_Pedidos->SetDataView(&rows);
  }
};

}  // namespace

// First checks that the report is wired to the very components the window's fields point to, by
// comparing addresses, then changes those components and looks for the changes in the generated
// pages.
TEST(ReportDefinition, WindowDefinitionBuildsTheReportAndCodeChangesItByName) {
  Window w;
  TF_Relatorio& f = *w.form;
  ASSERT_TRUE(f.ppRelatorio && f.ppDetailBand1 && f.ppGroup1 && f.ppRegionEndereco && f.ppLine5 && f.ppImage1);
  report::TReport& r = *f.ppRelatorio;
  EXPECT_EQ(r.Page.Orientation_, report::Orientation::Landscape);
  EXPECT_EQ(r.Pipeline, f.ppBDE);
  EXPECT_EQ(&r.DetailBand(), f.ppDetailBand1);
  ASSERT_EQ(r.GroupCount(), 1);
  EXPECT_EQ(&r.Groups(0), f.ppGroup1);
  EXPECT_EQ(&r.Groups(0).Header(), FindAs<TRpGroupHeaderBand>(&f, "ppGroupHeaderBand1"));
  EXPECT_EQ(f.ppGroup1->BreakComponent, FindAs<TRpDBText>(&f, "ppDBText1"));
  EXPECT_EQ(r.FindComponent("ppDBText20")->Region(), f.ppRegionEndereco);
  ASSERT_TRUE(f.ppImage1->Picture);
  EXPECT_EQ(f.ppImage1->Picture->Width(), 8);
  EXPECT_TRUE(f.ppLabel5->Font.Bold);

  // As the report window does before printing.
  f.ppRegionEndereco->Visible = false;
  // The definition starts a new page per group. Turning that off and shrinking the detail band
  // below lets the 40 rows fit on two pages.
  f.ppGroup1->NewPage = false;
  f.ppDetailBand1->Height = 5.377;
  f.ppLine5->Top = 25.663;
  f.ppLabel5->Caption = "Outro título";
  auto pages = fixture::GenerateAll(r);
  ASSERT_EQ(pages.size(), 2u);
  // BeforePrint fires once for the header of each of the two pages.
  EXPECT_EQ(f.headers, 2);
  const auto& p1 = *pages[0];
  EXPECT_TRUE(fixture::HasText(p1, "Outro título"));
  EXPECT_FALSE(fixture::HasText(p1, "Rua 0"));
  // Rows 0 to 19 add up to 20 × 1000.5 + 190 = 20,200. Rows 20 to 39 add up to 20 × 1000.5 + 590 =
  // 20,600, which also shows that the sum restarts with the group.
  EXPECT_TRUE(fixture::HasText(p1, "20.200,00"));  // the first manifest's total
  EXPECT_TRUE(fixture::HasText(*pages[1], "20.600,00"));
  const auto* n0 = fixture::FindItem(p1, "N0");
  const auto* n1 = fixture::FindItem(p1, "N1");
  ASSERT_TRUE(n0 && n1);
  // The distance between two consecutive rows is the height set above, not the 11.377 of the
  // definition.
  EXPECT_NEAR(n1->Y - n0->Y, 5.377, 1e-3);
  // The first group header begins under the page margin and the 20 high page header. With the
  // definition's margin of 6.35 that is 26.35, so the moved line is expected at 26.35 + 25.663 =
  // 52.013.
  const double groupTop = r.Page.MarginTop + 20;
  bool line = false;
  for (const auto& it : p1.Items())
    line |= it.Kind == report::ItemKind::Line && std::abs(it.Y - (groupTop + 25.663)) < 1e-3;
  EXPECT_TRUE(line);
  EXPECT_TRUE(fixture::HasText(*pages[1], "Página 2"));
}

// Loads small broken definitions and checks both the message and the reported position. Errors in
// a property carry the line of that property, while placement errors expect 0.
TEST(ReportDefinition, MisplacedPartsAndBadValuesAreDefinitionErrors) {
  struct Case {
    const char* body;
    int line;  // 0: a placement error, raised while the part is placed
    const char* fragment;
  } cases[] = {
      {"  object R: TRpReport\n    object L: TRpLabel\n    end\n  end\n", 0, "outside a band"},
      {"  object R: TRpReport\n    object G: TRpGroup\n      object D: TRpDetailBand\n      end\n    end\n  end\n", 0,
       "only its header and footer"},
      {"  object R: TRpReport\n    object D: TRpDetailBand\n      object L: TRpLabel\n        Alignment = taMiddle\n"
       "      end\n    end\n  end\n",
       5, "unknown value taMiddle"},
      {"  object R: TRpReport\n    object D: TRpDetailBand\n      object I: TRpImage\n        Picture.Data = {00FF}\n"
       "      end\n    end\n  end\n",
       5, "Imagem inválida"},
      {"  object R: TRpReport\n    object G: TRpGroup\n      BreakComponent = L\n    end\n    object D: TRpDetailBand\n"
       "      object L: TRpLabel\n      end\n    end\n  end\n",
       4, "not a report field text"},
      {"  object R: TRpReport\n    DataPipeline = R\n  end\n", 3, "not a report data pipeline"},
  };
  for (const auto& c : cases) {
    TComponent root(nullptr);
    const std::string text = "object Root: TComponent\n" + std::string(c.body) + "end\n";
    try {
      TReader reader(&root);
      reader.Apply(ParseDfm(text, "erro.dfm"));
      // Finish stays inside the try together with Apply, so an error raised by either of them is
      // checked.
      reader.Finish();
      ADD_FAILURE() << "no error for:\n" << text;
    } catch (const EDefinitionError& e) {
      EXPECT_EQ(e.Line, c.line) << e.Message;
      EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
    } catch (const korva::Exception& e) {
      // An exception without a position is accepted just for the cases that expect 0. A property
      // error that lost its line number would fail here.
      EXPECT_EQ(c.line, 0) << e.Message;
      EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
    }
  }
}

// Follows one viewer from the first page, shown at once, through background generation, painting,
// and navigation by outline and thumbnail. The steps build on each other: the page reached by one
// click is the starting point of the next.
TEST(ReportDefinition, ViewerControlShowsTheReportAndGeneratesTheRestBetweenMessages) {
  Window w;
  TF_Relatorio& f = *w.form;
  ASSERT_NE(f.ppViewer1, nullptr);
  f.ppViewer1->SetReport(f.ppRelatorio);
  f.ppRelatorio->PrintToDevices();
  EXPECT_EQ(f.ppViewer1->AbsolutePageNo(), 1);
  EXPECT_EQ(f.pageChanges, 1);
  EXPECT_GT(f.statusChanges, 0);
  EXPECT_EQ(f.ppViewer1->Status(), "Gerando página 2...");
  // The remaining pages are generated while messages are processed. The limit of 100 rounds makes
  // a stalled generation fail at the next check instead of hanging the test.
  for (int i = 0; i < 100 && !f.ppViewer1->Viewer().Complete(); ++i) Application().ProcessMessages();
  EXPECT_EQ(f.ppViewer1->Status(), "Página 1 de 4");  // two manifests of two pages
  EXPECT_EQ(f.ppViewer1->ZoomSetting(), report::ZoomSetting::PageWidth);
  // The side pane takes the left of the control; the page fits the rest.
  const int pane = f.ppViewer1->PaneWidth();
  EXPECT_EQ(pane, TRpViewer::kPaneWidth);
  EXPECT_EQ(f.ppViewer1->Viewer().ClientWidth(), f.ppViewer1->Width() - pane);
  // 60 is the definition's DeadSpace of 30 on both sides. The integer division drops the fraction
  // and the + 1 matches a rounded zoom as long as that fraction is at least a half, so another
  // window or pane width may need a different expression.
  EXPECT_EQ(f.ppViewer1->ZoomPercentage(), (f.ppViewer1->Width() - pane - 60) * 100 / 1123 + 1);  // rounded

  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, f.ppViewer1->Width(), f.ppViewer1->Height());
  cairo_t* cr = cairo_create(s);
  {
    // The inner scope ends the canvas before the cairo context it draws on is destroyed.
    TCanvas canvas(cr);
    f.ppViewer1->Paint(canvas);
  }
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly from memory.
  cairo_surface_flush(s);
  auto px = [&](int x, int y) {
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast, and
    // x then counts whole 32-bit pixels. The mask drops the upper byte, which RGB24 leaves unused.
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                  y * cairo_image_surface_get_stride(s))[x] & 0xFFFFFF;
  };
  RGBColor shadow = ColorToRGB(clBtnShadow);
  // The point lies in the dead space around the page. Shifting by 16 leaves the red channel, and
  // adding 0.5 rounds the colour's 0 to 1 component to the nearest of 0 to 255.
  EXPECT_EQ(px(pane + 3, 3) >> 16, static_cast<std::uint32_t>(shadow.r * 255 + 0.5));
  EXPECT_EQ(px(pane + 40, 400), 0xFFFFFFu);  // the page's left margin
  EXPECT_EQ(px(pane - 5, f.ppViewer1->Height() * 3 / 5 - 3), 0xFFFFFFu);  // the pane, below the outline rows
  cairo_surface_destroy(s);
  f.ppViewer1->NextPage();
  EXPECT_EQ(f.pageChanges, 2);

  // The outline rows: 7, its pages, 8, its pages; a click on "8" shows page 3.
  std::vector<std::string> rows;
  // VisibleOutlineRows yields indexes into the viewer's outline, not texts, so each one is looked
  // up there.
  for (int i : f.ppViewer1->VisibleOutlineRows()) rows.push_back(f.ppViewer1->Viewer().Outline()[i].Text);
  EXPECT_EQ(rows, (std::vector<std::string>{"7", "Página 1", "Página 2", "8", "Página 3", "Página 4"}));
  // Three row heights plus 4 falls inside the fourth row, "8". A manifest's row leads to its first
  // page, which is 3.
  f.ppViewer1->MouseDown(TMouseButton::mbLeft, 0, 20, 3 * TRpViewer::kRowHeight + 4);
  EXPECT_EQ(f.ppViewer1->AbsolutePageNo(), 3);
  // The thumbnails start at the current page: the second one is the next page.
  const int outlineH = f.ppViewer1->Height() * 3 / 5;
  // The offset passes the outline, a gap of 6 and one whole thumbnail, then goes 10 further into
  // the second. With page 3 current, that one is page 4.
  f.ppViewer1->MouseDown(TMouseButton::mbLeft, 0, 60, outlineH + 6 + TRpViewer::kThumbHeight + 10);
  EXPECT_EQ(f.ppViewer1->AbsolutePageNo(), 4);
  // Without the aids there is no pane.
  f.ppRelatorio->Outline.Enabled = false;
  f.ppRelatorio->ThumbnailsEnabled = false;
  EXPECT_EQ(f.ppViewer1->PaneWidth(), 0);
}

// Destroys the window while a generation step is still waiting in the message queue, then lets the
// queue run.
TEST(ReportDefinition, ClosingTheWindowWhileGeneratingLeavesNothingBehind) {
  {
    Window w;
    w.form->ppViewer1->SetReport(w.form->ppRelatorio);
    w.form->ppRelatorio->PrintToDevices();
    // Makes sure there is unfinished work when the window goes. With a completed report the rest
    // of the test would prove nothing.
    EXPECT_FALSE(w.form->ppViewer1->Viewer().Complete());
  }
  // The pending step finds the viewer gone: it does nothing, fails nothing
  // and does not come back (under the sanitizer build, touching the freed
  // viewer would stop the test here).
  std::vector<std::string> failures;
  const auto before = Application().OnException;
  Application().OnException = [&](TObject*, Exception& e) { failures.push_back(e.Message); };
  // Several rounds, so that a step which queued itself again would get the chance to run.
  for (int i = 0; i < 3; ++i) Application().ProcessMessages();
  // The handler captures the local list by reference, so the previous one is put back before the
  // test ends.
  Application().OnException = before;
  EXPECT_EQ(failures, std::vector<std::string>{});
}

namespace {

// HOME and XDG_CONFIG_HOME pointed at a folder of the test's own.
struct FakeHome {
  std::string home, config;
  std::string oldHome, oldConfig;
  // Tells an unset variable from an empty one, so that the destructor can remove XDG_CONFIG_HOME
  // again instead of leaving it empty.
  bool hadConfig;
  explicit FakeHome(const std::string& name) {
    const std::string base = fixture::TempDir() + "/" + name;
    home = base + "/casa";
    config = base + "/config";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(config);
    // The old values are copied into strings before the setenv calls below, which may invalidate
    // the pointers getenv returned.
    oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    hadConfig = std::getenv("XDG_CONFIG_HOME") != nullptr;
    oldConfig = hadConfig ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  ~FakeHome() {
    ::setenv("HOME", oldHome.c_str(), 1);
    if (hadConfig) ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  void UserDirs(const std::string& documents) const {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // "$HOME" is written literally and left for the reader of the file to expand.
    std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                              << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
  }
};

// Returns the first n bytes, or an empty string when the file is missing or shorter than that, so
// a truncated file can't match by accident.
std::string Head(const std::string& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), static_cast<std::streamsize>(n));
  return in ? s : std::string();
}

}  // namespace

// The title comes from the form's Caption and the creator from PDFSettings.Creator. The UTF-8
// option keeps the accent in the title comparable with the literal here.
TEST(ReportDefinition, ThePdfIsTitledByTheReportsWindowAndNamesItsMaker) {
  Window w;
  const std::string pdf = fixture::TempDir() + "/janela.pdf";
  w.form->ppRelatorio->DeviceType = "PDFFile";
  w.form->ppRelatorio->TextFileName = pdf;
  w.form->ppRelatorio->Print();
  const std::string info = fixture::Run("pdfinfo -enc UTF-8 '" + pdf + "'");
  EXPECT_NE(info.find("Title:           TST001 - Relatório de Teste\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Korva ERP Teste\n"), std::string::npos) << info;
  EXPECT_EQ(info.find("Author:"), std::string::npos) << info;  // rows of no database session
}

TEST(ReportDefinition, StoredPrinterSettingsAreCarriedAndPrintingToAFileOffersTheDocumentsFolder) {
  Window w;
  report::TReport& r = *w.form->ppRelatorio;
  // "Default" printer and tray: the system's; one-sided; choices not kept.
  EXPECT_EQ(r.PrinterSetup.PrinterName, "");
  EXPECT_EQ(r.PrinterSetup.BinName, "");
  EXPECT_EQ(r.PrinterSetup.Sides, report::Duplex::Simplex);
  EXPECT_FALSE(r.SavePrinterSetup);
  EXPECT_TRUE(r.AllowPrintToArchive);
  EXPECT_EQ(r.DefaultFileDeviceType, "PDF");
  EXPECT_EQ(r.EmailReportFormat, "PDF");
  // The placeholder is stored unexpanded, so the same report can resolve to a different folder in
  // each case below.
  EXPECT_EQ(r.ArchiveFileName, "($MyDocuments)\\ReportArchive.raf");
  r.DeviceType = "Printer";

  // The folder named in user-dirs.dirs wins if it exists, even beside a Documents folder. If it is
  // missing or no file names one, Documents under the home folder is used, and without that the
  // home folder itself.
  struct Case {
    const char* name;
    std::string userDirs;           // XDG_DOCUMENTS_DIR, empty: no user-dirs.dirs
    std::vector<std::string> dirs;  // folders made under the home folder ("/..." under the test's folder)
    std::string documents;          // the folder the file lands in, from the home folder
  } cases[] = {
      {"desktop", "$HOME/Documentos", {"Documentos", "Documents"}, "/Documentos"},
      {"absolute", "ABS/papeis", {"Documents"}, "ABS/papeis"},
      {"missing", "$HOME/Sumiu", {"Documents"}, "/Documents"},
      {"plain", "", {"Documents"}, "/Documents"},
      {"home", "", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew inside the loop, so its destructor restores the environment before the next case
    // starts.
    FakeHome h(c.name);
    const std::string abs = fixture::TempDir() + "/" + c.name + "-abs";
    // "ABS" stands for a folder outside the fake home: "ABS/papeis" becomes the test folder's
    // "absolute-abs/papeis". Other values are appended to the home folder, so an empty one gives
    // the home folder.
    auto resolve = [&](std::string s) { return s.rfind("ABS", 0) == 0 ? abs + s.substr(3) : h.home + s; };
    for (const auto& d : c.dirs) std::filesystem::create_directories(h.home + "/" + d);
    if (c.documents.rfind("ABS", 0) == 0) std::filesystem::create_directories(resolve(c.documents));
    if (!c.userDirs.empty()) h.UserDirs(c.userDirs.rfind("ABS", 0) == 0 ? resolve(c.userDirs) : c.userDirs);
    const std::string folder = resolve(c.documents);
    EXPECT_EQ(report::DocumentsFolder(), folder);
    // Expansion also turns the definition's backslash into a slash.
    EXPECT_EQ(report::ExpandFileName(r.ArchiveFileName), folder + "/ReportArchive.raf");

    // The user picks "print to a file" and keeps the name the dialog offers.
    User().QueuePrintToOfferedFile();
    r.Print();
    EXPECT_EQ(Head(folder + "/Report.pdf", 5), "%PDF-");
    // The same report serves all the cases, so a kept name would carry this case's folder into the
    // next one.
    EXPECT_EQ(r.PrinterSetup.FileName, "");  // the choice was not kept
    EXPECT_FALSE(r.PrinterSetup.PrintToFile);
  }

  // With the set-up saved, the dialog's choices stay with the report.
  r.SavePrinterSetup = true;
  const std::string chosen = fixture::TempDir() + "/escolhido.pdf";
  // The path is given outright this time, so it can be told apart from the offered Report.pdf when
  // the set-up is checked afterwards.
  User().QueuePrint("", chosen);
  r.Print();
  EXPECT_EQ(Head(chosen, 5), "%PDF-");
  EXPECT_TRUE(r.PrinterSetup.PrintToFile);
  EXPECT_EQ(r.PrinterSetup.FileName, chosen);
}
