// Report engine benchmarks.
//   report_bench pdf [pages]        tabular report to PDF, against the same
//                                   texts and lines drawn directly with cairo
//                                   and pango by a minimal loop
//   report_bench first [pages]      time to the first viewer page
//   report_bench memory [pages]     peak memory of a preview with every page
//   report_bench                    all three (1,000 / 10,000 / 10,000 pages)
#include <cairo-pdf.h>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pango/pangocairo.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "report/Devices.h"
#include "report/Generator.h"
#include "report/Report.h"
#include "report/Viewer.h"
#include "rtl/DateTime.h"

using namespace korva::report;
using korva::bench::Clock;
using korva::bench::PeakRssKb;
using korva::bench::Seconds;

namespace {

// Rows made up on the fly from their number, so that the data itself costs
// no memory: what is measured is the engine.
class SyntheticOrders : public ReportDataSet {
public:
  explicit SyntheticOrders(long rows) : rows_(rows) {}
  // Going back to row 0 is all a rewind takes, since no row is stored.
  void First() override { row_ = 0; }
  void Next() override { ++row_; }
  bool Eof() const override { return row_ >= rows_; }
  int FieldCount() const override { return static_cast<int>(std::size(kNames)); }
  std::string FieldName(int i) const override { return kNames[i]; }
  FieldKind FieldType(int i) const override { return kKinds[i]; }
  // Each value depends on the row number and the field index alone, so a field may be read
  // repeatedly, or again after First, with the same result.
  korva::Variant FieldValue(int i) const override {
    const long r = row_;
    switch (i) {
      // Sixty rows in succession share a manifest: rows 0 to 59 give 1000, rows 60 to 119 give
      // 1001. The driver and the plate also go by r / 60, so they stay the same within a group.
      case 0: return double(1000 + r / 60);
      case 1: return "Motorista " + std::to_string(r / 60 % 97);
      case 2: return "ABC-" + std::to_string(1000 + r / 60 % 9000);
      case 3: return std::to_string(200000 + r);
      // The three dates of a row use the same remainder, so delivery is always 3 days after issue
      // and loading 5 days after it.
      case 4: return korva::Variant::FromDateTime(45000 + r % 365);
      case 5: return korva::Variant::FromDateTime(45003 + r % 365);
      // Spreads the amounts between 1000.00 and 1999.99 without a random source: row 0 gives
      // 1000.00, row 1 gives 1079.19.
      case 6: return 1000.0 + (r * 7919 % 100000) / 100.0;
      case 7: return double(5000 + r % 3000);
      // The code and both names of a customer go by r % 3000, so they agree: row 3001 has code
      // 5001 and the names numbered 1.
      case 8: return "Fantasia " + std::to_string(r % 3000);
      case 9: return "Razão Social do Cliente " + std::to_string(r % 3000) + " Ltda";
      case 10: return (r * 31 % 5000) / 100.0;
      case 11: return r % 3 ? "Comissão normal" : "Comissão especial";
      case 12: return (r * 13 % 100000) / 1000.0;
      case 13: return korva::Variant::FromDateTime(45005 + r % 365);
      case 14: return r % 5 ? "Setor " + std::to_string(r % 17) : std::string("NÃO DEFINDO");
      case 15: return "KORVA";
      default: return korva::Variant::Null();
    }
  }

private:
  // The position in this list is the field index. kKinds and the cases of FieldValue follow the
  // same order, so a field added or moved here has to be changed in all three places.
  static constexpr const char* kNames[] = {
      "SEQUENCIAL_ROMANEIO", "NOME_MOTORISTA", "PLACA_VEICULO", "NUMERO_PEDIDO", "DATA_EMISSAO", "DATA_ENTREGA",
      "VALOR_TOTAL", "CODIGO_CLIENTE", "NOME_FANTAZIA", "RAZAO_SOCIAL_CLIENTE", "VALOR_FRETE",
      "DESCRICAO_TIPO_COMISSAO", "PESO_BRUTO", "DATA_EMBARQUE", "SETOR_ENTREGA", "USUARIO"};
  static constexpr FieldKind kKinds[] = {
      FieldKind::Float, FieldKind::Text, FieldKind::Text,  FieldKind::Text,     FieldKind::DateTime, FieldKind::DateTime,
      FieldKind::Float, FieldKind::Float, FieldKind::Text, FieldKind::Text,     FieldKind::Float,    FieldKind::Text,
      FieldKind::Float, FieldKind::DateTime, FieldKind::Text, FieldKind::Text};
  long rows_, row_ = 0;
};

FontStyle Font(double size, bool bold = false) {
  FontStyle f;
  f.Size = size;
  f.Bold = bold;
  return f;
}

// The load-assembly layout, in the same measures: A4 landscape, page header
// with labels and lines, a group per manifest with headings and sums, a
// detail line of twelve fields, a page footer.
struct TabularReport {
  // The report points to the pipeline and the pipeline to the data, so they are declared in this
  // order and destroyed in reverse. The pointers lead into this very object, which therefore must
  // not be copied or moved once built.
  SyntheticOrders data;
  DataPipeline pipeline{"Relatorio"};
  TReport report;

  explicit TabularReport(long rows) : data(rows) {
    pipeline.SetDataSet(&data);
    report.Pipeline = &pipeline;
    report.Page = PageSetup::A4(Orientation::Landscape);
    // A fixed print time keeps the output the same from run to run.
    report.PrintDateTime = korva::EncodeDate(2024, 5, 20);
    const double full = report.Page.PrintableWidth();
    // Places are in millimetres from the left and top of the band.
    auto label = [](TBand& b, const char* caption, double l, double t, double w, FontStyle f, TextAlign a) {
      auto& x = b.Add<TLabel>(caption);
      x.Caption = caption;
      x.Left = l, x.Top = t, x.Width = w, x.Height = 3.7;
      x.Font = f;
      x.Alignment = a;
    };
    // Returns the component so that the caller can keep hold of it, as the group header does for
    // its break field.
    auto field = [](TBand& b, const char* name, double l, double t, double w, FontStyle f, TextAlign a,
                    const char* fmt = "") -> TDBText& {
      auto& x = b.Add<TDBText>(name);
      x.DataField = name;
      x.Left = l, x.Top = t, x.Width = w, x.Height = 4.5;
      x.Font = f;
      x.Alignment = a;
      x.DisplayFormat = fmt;
      return x;
    };
    // The name is built from the number of components already in the band, which grows with each
    // one added, so two lines of a band never share a name.
    auto line = [&](TBand& b, double t) {
      auto& x = b.Add<TLine>("l" + std::to_string(b.Components().size()));
      x.Top = t, x.Width = full, x.Height = 0.3;
    };
    TBand& h = report.HeaderBand();
    h.Height = 37.306;
    label(h, "Relatório de Montagem de Cargas", 197.38, 9.525, 83.079, Font(14, true), TextAlign::Right);
    line(h, 15.875);
    const char* heads[] = {"Empresa:", "Romaneio:", "Motorista:", "Placa:", "Período:"};
    // Five captions 4 mm apart, from 16.7 down to 32.7, all ending at the same right edge.
    for (int i = 0; i < 5; ++i) label(h, heads[i], 10, 16.7 + 4 * i, 17.5, Font(8), TextAlign::Right);
    auto& shape = h.Add<TShape>("ppShape1");
    shape.Left = 269.877, shape.Top = 31.486, shape.Width = 14.817, shape.Height = 5.556;
    shape.BrushColor = 0xDFDFDF;
    shape.Outline = false;
    label(h, "VEN122", 272.787, 32.545, 10.319, Font(8, true), TextAlign::Right);
    line(h, 37.041);

    TGroup& g = report.AddGroup("ppGroup1");
    TBand& gh = g.Header();
    gh.Height = 25.929;
    label(gh, "Romaneio:", 12.175, 2.117, 15.346, Font(8, true), TextAlign::Right);
    // The field that prints the manifest number also decides the break: when its value changes, a
    // new group begins, here after every 60 rows.
    g.BreakComponent = &field(gh, "SEQUENCIAL_ROMANEIO", 29.104, 1.853, 58.473, Font(8), TextAlign::Left);
    label(gh, "Motorista:", 12.7, 6.615, 14.817, Font(8, true), TextAlign::Right);
    field(gh, "NOME_MOTORISTA", 29.104, 6.615, 58.473, Font(8), TextAlign::Left);
    label(gh, "Placa:", 19.319, 11.113, 8.202, Font(8, true), TextAlign::Right);
    field(gh, "PLACA_VEICULO", 29.104, 11.113, 58.473, Font(8), TextAlign::Left);
    line(gh, 15.88);
    const char* cols[] = {"Pedido", "Emissão", "Entrega", "Valor", "Cliente", "Nome Fantasia", "Razão Social",
                          "Frete", "Tipo de Comissão", "Peso Bruto", "Prev.Embarque", "Setor de Entrega"};
    // One left edge per heading, in the order of cols. The detail fields have places of their own,
    // so moving a column means changing both: "Valor" starts at 58.471, while its right-aligned
    // amounts fill 52.121 to 66.144.
    const double lefts[] = {6.879, 18.786, 34.924, 58.471, 72.231, 84.667, 124.351, 169.334, 179.387, 212.71,
                            230.451, 255.319};
    for (int i = 0; i < 12; ++i) label(gh, cols[i], lefts[i], 16.933, 20, Font(8, true), TextAlign::Left);
    line(gh, 25.394);

    TBand& d = report.DetailBand();
    // This height largely decides how many rows fit on a page. RowsFor measures that afresh, so a
    // change here needs no change there.
    d.Height = 5.377;
    field(d, "NUMERO_PEDIDO", 2.91, 0.263, 14.023, Font(8), TextAlign::Right);
    field(d, "DATA_EMISSAO", 18.783, 0.265, 14.023, Font(8), TextAlign::Left);
    field(d, "DATA_ENTREGA", 34.924, 0.265, 14.818, Font(8), TextAlign::Left);
    field(d, "VALOR_TOTAL", 52.121, 0.265, 14.023, Font(8), TextAlign::Right, "#,0.00;-#,0.00");
    field(d, "CODIGO_CLIENTE", 68.527, 0.265, 14.023, Font(8), TextAlign::Right);
    field(d, "NOME_FANTAZIA", 84.667, 0.265, 38.629, Font(8), TextAlign::Left);
    field(d, "RAZAO_SOCIAL_CLIENTE", 124.351, 0.265, 38.629, Font(8), TextAlign::Left);
    field(d, "VALOR_FRETE", 162.984, 0.265, 14.023, Font(8), TextAlign::Right, "#,0.00;-#,0.00");
    field(d, "DESCRICAO_TIPO_COMISSAO", 179.388, 0.265, 31.221, Font(8), TextAlign::Left);
    field(d, "PESO_BRUTO", 211.666, 0.265, 17.198, Font(8), TextAlign::Right, "#,0.000;-#,0.000");
    field(d, "DATA_EMBARQUE", 230.451, 0.265, 25.929, Font(8), TextAlign::Left);
    field(d, "SETOR_ENTREGA", 255.319, 0.265, 29.109, Font(8), TextAlign::Left);

    TBand& gf = g.Footer();
    gf.Height = 11.113;
    line(gf, 1.058);
    label(gf, "TOTAL", 6.879, 2.646, 9.79, Font(8, true), TextAlign::Left);
    const char* sums[][2] = {{"VALOR_TOTAL", "#,0.00;-#,0.00"}, {"VALOR_FRETE", "#,0.00;-#,0.00"},
                             {"PESO_BRUTO", "#,0.000;-#,0.000"}};
    const double sumLeft[] = {33.338, 151.342, 203.185};
    for (int i = 0; i < 3; ++i) {
      auto& c = gf.Add<TDBCalc>(std::string("calc") + char('1' + i));
      c.DataField = sums[i][0];
      c.DisplayFormat = sums[i][1];
      // Ties the sum to the group, so each footer shows the total of its own manifest, not a
      // running total of the report.
      c.ResetGroup = &g;
      c.Left = sumLeft[i], c.Top = 2.38, c.Width = 25.665, c.Height = 4.498;
      c.Font = Font(8, true);
      c.Alignment = TextAlign::Right;
    }
    line(gf, 7.415);

    TBand& f = report.FooterBand();
    f.Height = 4.233;
    line(f, 0);
    label(f, "ZENTROVA Software", 1.588, 0.529, 27.516, Font(8), TextAlign::Left);
    field(f, "USUARIO", 80.963, 1.058, 44.715, Font(8), TextAlign::Center);
    // No VarType is set, so this one keeps the component's default kind; the second is switched to
    // the page number below.
    auto& when = f.Add<TSystemVariable>("ppSystemVariable1");
    when.Left = 226.484, when.Width = 26.194, when.Height = 3.704;
    when.Font = Font(8);
    auto& page = f.Add<TSystemVariable>("ppSystemVariable2");
    page.VarType = SystemVarType::PageNoDesc;
    page.Left = 270.934, page.Width = 10.848, page.Height = 3.704;
    page.Font = Font(8);
  }
};

// Rows giving about `pages` pages, from the pages a sample gives.
long RowsFor(long pages) {
  // Generates a report of 20,000 rows, counts its pages and scales up. If the sample gave 500
  // pages, 1,000 pages would need 1000 * 20000 / 500 = 40,000 rows. Headers, sums and a
  // part-filled last page make it an estimate.
  TabularReport sample(20000);
  TPageGenerator gen(sample.report, nullptr);
  gen.Start();
  long n = 0;
  while (gen.NextPage()) ++n;
  return static_cast<long>(pages * 20000.0 / n);
}

// The pages' texts and lines as plain data, for the direct drawing.
struct PlainText {
  // Millimetres on the page, as the engine's items have them; DirectDraw converts them to points.
  double x, y, w;
  // Index into the font list handed to DirectDraw, which must keep the order of the generator's
  // font table.
  int font;
  TextAlign align;
  std::string text;
};
struct PlainPage {
  std::vector<PlainText> texts;
  std::vector<std::array<double, 4>> rects;
};

// Draws the prepared pages with as little work as possible: one layout per font, made once and
// reused for every text, and one fill per page for all its boxes. The time returned covers
// everything from creating the surface to the finished file.
double DirectDraw(const std::vector<PlainPage>& pages, const std::vector<FontStyle>& fonts, const std::string& path) {
  const auto t0 = Clock::now();
  // A4 landscape, the page the report is set up with; the positions taken from the engine fit no
  // other size.
  cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), MmToPt(297), MmToPt(210));
  cairo_t* cr = cairo_create(s);
  std::vector<PangoLayout*> layouts;
  for (const auto& f : fonts) {
    PangoLayout* l = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.Name.c_str());
    // Pango counts sizes in 1/1024 point, so 8 points become 8192.
    pango_font_description_set_size(d, int(f.Size * PANGO_SCALE));
    pango_font_description_set_weight(d, f.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(l, d);
    // The layout has made its own copy of the description, so this one can go at once.
    pango_font_description_free(d);
    layouts.push_back(l);
  }
  for (const auto& p : pages) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The boxes only gather in the path here; the single fill after the loop paints them together.
    for (const auto& r : p.rects) cairo_rectangle(cr, MmToPt(r[0]), MmToPt(r[1]), MmToPt(r[2]), MmToPt(r[3]));
    cairo_fill(cr);
    for (const auto& t : p.texts) {
      PangoLayout* l = layouts[t.font];
      pango_layout_set_text(l, t.text.data(), int(t.text.size()));
      double x = MmToPt(t.x);
      // Left-aligned text needs no measuring, which saves a layout pass for a good part of the
      // fields.
      if (t.align != TextAlign::Left) {
        int w, h;
        pango_layout_get_size(l, &w, &h);
        // The room left over in the box. With a box of 40 points and a text of 30, right alignment
        // moves the start by 10 and centring by 5. A text wider than its box gives a negative
        // value and starts left of it.
        const double slack = MmToPt(t.w) - w / double(PANGO_SCALE);
        x += t.align == TextAlign::Right ? slack : slack / 2;
      }
      // Pango takes the current point as the top left corner of the layout, not as the baseline,
      // so the item's top can be used directly.
      cairo_move_to(cr, x, MmToPt(t.y));
      pango_cairo_show_layout(cr, l);
    }
    cairo_show_page(cr);
  }
  for (auto* l : layouts) g_object_unref(l);
  cairo_destroy(cr);
  // Releasing the surface finishes the PDF and writes out what is still pending, so it has to come
  // before the clock is read.
  cairo_surface_destroy(s);
  return Seconds(t0, Clock::now());
}

int BenchPdf(long pages) {
  const long rows = RowsFor(pages);
  const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string enginePdf = dir + "/korva-bench-engine.pdf", directPdf = dir + "/korva-bench-direct.pdf";

  // The engine: rows -> pages -> PDF, as Print with the PDF device does it.
  TabularReport r(rows);
  // The report is already built, so the engine's time covers generating the pages and writing the
  // PDF, but not setting up the layout.
  const auto t0 = Clock::now();
  WriteReportPdf(r.report, enginePdf);
  const double engine = Seconds(t0, Clock::now());

  // The same drawing without the engine.
  TabularReport again(rows);
  // The generator enters its fonts here and each text item carries an index into it. The table is
  // held by this function too, because it is read again once all pages are made.
  auto fontTable = std::make_shared<TFontTable>();
  TPageGenerator gen(again.report, fontTable);
  gen.Start();
  std::vector<PlainPage> plain;
  while (auto p = gen.NextPage()) {
    // The texts are copied into strings of their own, so the engine's page can be let go at each
    // turn. Lines and rectangles both become plain boxes, and items of any other kind are left
    // out.
    PlainPage pp;
    for (const auto& it : p->Items()) {
      if (it.Kind == ItemKind::Text)
        pp.texts.push_back({it.X, it.Y, it.W, it.Font, it.Align, std::string(p->TextOf(it))});
      else if (it.Kind == ItemKind::Line || it.Kind == ItemKind::Rect)
        pp.rects.push_back({it.X, it.Y, it.W, it.H});
    }
    plain.push_back(std::move(pp));
  }
  std::vector<FontStyle> fonts;
  // The order of the table is kept, since the items' font numbers index this list. It is read only
  // after the last page, when no more fonts can be added.
  for (std::size_t i = 0; i < fontTable->Count(); ++i) fonts.push_back((*fontTable)[static_cast<std::uint16_t>(i)]);
  // Only the drawing is timed, not the generating and copying above. The ratio thus sets the
  // engine's whole path from rows to PDF against bare drawing: 3 s against 2 s prints 1.50x.
  const double direct = DirectDraw(plain, fonts, directPdf);

  std::printf("pdf: %zu pages (%ld rows)\n", plain.size(), rows);
  std::printf("  engine  %.2f s  %.0f pages/s\n", engine, plain.size() / engine);
  std::printf("  direct  %.2f s  %.0f pages/s\n", direct, plain.size() / direct);
  std::printf("  ratio   %.2fx (target <= 1.5x)\n", engine / direct);
  std::remove(enginePdf.c_str());
  std::remove(directPdf.c_str());
  return 0;
}

int BenchFirstPage(long pages) {
  const long rows = RowsFor(pages);
  TabularReport r(rows);
  TPageViewer viewer;
  viewer.SetClientSize(1280, 900);
  viewer.SetReport(&r.report);
  // Set before PrintToDevices, which goes by it; the viewer has been given the report by then.
  r.report.DeviceType = "Screen";
  // From the producer's call to the first page painted in the viewer's box
  // (the first paint also loads the fonts).
  cairo_surface_t* box = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 900);
  cairo_t* cr = cairo_create(box);
  const auto t0 = Clock::now();
  r.report.PrintToDevices();
  const auto t1 = Clock::now();
  viewer.Paint(cr);
  const auto t2 = Clock::now();
  cairo_destroy(cr);
  cairo_surface_destroy(box);
  // The total is the sum of its two parts, as t1 ends one and starts the other. The page count is
  // the one asked for; the rows were estimated from it.
  std::printf("first page: %.1f ms (generated %.1f ms + painted %.1f ms) for a report of ~%ld pages"
              " (%ld rows; target < 300 ms), status \"%s\"\n",
              Seconds(t0, t2) * 1000, Seconds(t0, t1) * 1000, Seconds(t1, t2) * 1000, pages, rows,
              viewer.Status().c_str());
  return 0;
}

int BenchMemory(long pages) {
  const long rows = RowsFor(pages);
  // Taken after RowsFor, so the sample report is already part of this peak. As a peak never falls,
  // the later figure can only be equal or higher.
  const long before = PeakRssKb();
  TabularReport r(rows);
  TPageViewer viewer;
  viewer.SetReport(&r.report);
  r.report.DeviceType = "Screen";
  const auto t0 = Clock::now();
  r.report.PrintToDevices();
  // PrintToDevices may return before the whole report is made, so the rest is generated here;
  // without it the page count and the rate would not stand for the full report.
  viewer.FinishGeneration();
  const double all = Seconds(t0, Clock::now());
  viewer.LastPage();
  std::size_t lists = 0;
  // Pages are numbered from 1. The sum is the size of the display lists alone, to be set against
  // the peak of the whole process.
  for (int i = 1; i <= viewer.PageCount(); ++i) lists += viewer.Page(i)->MemoryUse();
  const long peak = PeakRssKb();
  std::printf("preview memory: %d pages generated in %.2f s (%.0f pages/s); display lists %.1f MB;"
              " peak RSS %.1f MB (%.1f MB before; target < 300 MB)\n",
              viewer.PageCount(), all, viewer.PageCount() / all, lists / 1048576.0, peak / 1024.0, before / 1024.0);
  return 0;
}

// Runs one mode in a new process and returns its exit code. execl does not search PATH, so self
// has to be a path that is valid from the current directory.
int RunChild(const char* self, const char* mode, const char* pages) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(self, self, mode, pages, static_cast<char*>(nullptr));
    // Leaves without running exit handlers or flushing the output buffers copied from the parent,
    // which would otherwise be printed twice.
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code of its own and counts as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("FONTCONFIG_FILE", KORVA_FONTS_CONF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  // A missing or unreadable number gives 0, and each mode below then takes its own default.
  const long pages = argc > 2 ? std::atol(argv[2]) : 0;
  if (mode == "pdf") return BenchPdf(pages > 0 ? pages : 1000);
  if (mode == "first") return BenchFirstPage(pages > 0 ? pages : 10000);
  if (mode == "memory") return BenchMemory(pages > 0 ? pages : 10000);
  if (!mode.empty()) {
    std::fprintf(stderr, "usage: %s [pdf|first|memory] [pages]\n", argv[0]);
    return 2;
  }
  // Each figure in its own process, so that one's memory does not colour the next.
  int rc = RunChild(argv[0], "pdf", "1000");
  // The codes are or-ed, so a failure in one mode does not stop the others but still makes the
  // result non-zero.
  rc |= RunChild(argv[0], "first", "10000");
  rc |= RunChild(argv[0], "memory", "10000");
  return rc;
}
