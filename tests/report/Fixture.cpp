// Builds the orders-by-manifest report the report tests share (Fixture.h).
#include "Fixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "rtl/DateTime.h"

namespace fixture {

// Seventy-four orders in three manifests. Rows of one manifest stand together because the report's
// group breaks on that number. The preview tests depend on this data too: Q-70 must stay the last
// order, and the rows must fill at least four pages.
std::vector<Order> SampleOrders() {
  using korva::EncodeDate;
  using korva::EncodeTime;
  std::vector<Order> v;
  v.push_back({101, "Ana Lima", "P-1", EncodeDate(2024, 3, 5), 1234.5, 10.25, ""});
  // A date and a time are added into one value, whole days plus a fraction of a day. This is also
  // the only row with a negative amount.
  v.push_back({101, "Ana Lima", "P-2", EncodeDate(2024, 3, 6) + EncodeTime(14, 30, 5, 0), -12.3, 0.5, "Entregar pela manhã"});
  v.push_back({101, "Ana Lima", "P-3", EncodeDate(2024, 3, 7), 1000000, 1.125, ""});
  // 0.005 lies halfway between two amounts of two decimals. The note has three lines, the middle
  // one empty.
  v.push_back({102, "Bruno Sá", "P-4", EncodeDate(2024, 3, 8), 0.005, 2,
               "Primeira linha\n\nDepois de uma linha vazia"});
  // Enough rows to carry one manifest over several pages. The dates start over every twenty rows:
  // Q-20 is dated 20 April, Q-21 is back on 1 April.
  for (int i = 0; i < 70; ++i)
    v.push_back({103, "Carla Reis", "Q-" + std::to_string(i + 1), EncodeDate(2024, 4, 1) + (i % 20), 100.0 + i, 1.5, ""});
  return v;
}

// The caller owns the data set. Field order matters here, since the rows below are filled by
// position, not by name.
std::unique_ptr<MemoryDataSet> MakeDataSet(const std::vector<Order>& orders) {
  auto ds = std::make_unique<MemoryDataSet>();
  ds->AddField("SEQUENCIAL_ROMANEIO", FieldKind::Float);
  ds->AddField("NOME_MOTORISTA", FieldKind::Text);
  ds->AddField("NUMERO_PEDIDO", FieldKind::Text);
  ds->AddField("DATA_EMISSAO", FieldKind::DateTime);
  ds->AddField("VALOR_TOTAL", FieldKind::Float);
  ds->AddField("PESO_BRUTO", FieldKind::Float);
  ds->AddField("OBSERVACAO", FieldKind::Memo);
  ds->AddField("USUARIO", FieldKind::Text);
  ds->AddField("ENDERECO", FieldKind::Text);
  for (const auto& o : orders) {
    // An order without a note gets Null rather than an empty text. The last two fields do not come
    // from the order as such: the user is constant and the address is built from the number, "Rua
    // P-1" for P-1.
    ds->AppendRow({o.manifest, o.driver, o.number, korva::Variant::FromDateTime(o.issued), o.value, o.weight,
                   o.note.empty() ? korva::Variant::Null() : korva::Variant(o.note), "KORVA",
                   "Rua " + o.number});
  }
  return ds;
}

namespace {
// Adds the component to the band, inside `region` when one is given, and returns a reference so
// the caller can set the rest. Positions are the band's even inside a region.
template <class T>
T& Place(TBand& band, const std::string& name, double l, double t, double w, double h, TRegion* region = nullptr) {
  T& c = band.Add<T>(name, region);
  c.Left = l;
  c.Top = t;
  c.Width = w;
  c.Height = h;
  return c;
}

FontStyle Font(double size, bool bold = false, bool italic = false) {
  FontStyle f;
  f.Size = size;
  f.Bold = bold;
  f.Italic = italic;
  return f;
}
}  // namespace

// The pipeline and the report hold plain addresses of this object's own members, so the fixture
// must stay where it was built for as long as the report is used.
OrdersReport::OrdersReport(const std::vector<Order>& orders) : data(MakeDataSet(orders)) {
  pipeline.SetDataSet(data.get());
  report.Pipeline = &pipeline;
  report.Page = PageSetup::A4(Orientation::Portrait);
  // A fixed print time keeps the footer the same on every run.
  report.PrintDateTime = korva::EncodeDate(2024, 5, 20) + korva::EncodeTime(9, 15, 0, 0);
  const double full = report.Page.PrintableWidth();

  TBand& h = report.HeaderBand();
  h.Height = 22;
  logo = &Place<TImage>(h, "imgLogo", 1, 1, 30, 12);
  auto& title = Place<TLabel>(h, "lblTitulo", 100, 4, 96, 6);
  title.Caption = "Relatório de Pedidos";
  title.Font = Font(14, true);
  title.Alignment = TextAlign::Right;
  Place<TLine>(h, "linTopo", 0, 15, full, 0.3);
  auto& shape = Place<TShape>(h, "shpCodigo", 180, 16, 15, 5);
  shape.BrushColor = 0xDFDFDF;
  shape.Outline = false;
  auto& code = Place<TLabel>(h, "lblCodigo", 181, 17, 13, 4);
  code.Caption = "TST001";
  code.Font = Font(8, true);
  code.Alignment = TextAlign::Right;

  // Kept in a member because the totals reset on it and the tests change its settings.
  group = &report.AddGroup("grpRomaneio");
  TBand& gh = group->Header();
  gh.Height = 16;
  auto& lr = Place<TLabel>(gh, "lblRomaneio", 2, 1, 16, 4);
  lr.Caption = "Romaneio:";
  lr.Font = Font(8, true);
  auto& dr = Place<TDBText>(gh, "txtRomaneio", 20, 1, 40, 4);
  dr.DataField = "sequencial_romaneio";  // case ignored
  dr.Font = Font(8);
  // A change in this component's value from one row to the next starts a new group.
  group->BreakComponent = &dr;
  auto& dm = Place<TDBText>(gh, "txtMotorista", 62, 1, 60, 4);
  dm.DataField = "NOME_MOTORISTA";
  dm.Font = Font(8);
  const char* heads[] = {"Pedido", "Emissão", "Valor", "Peso"};
  // These must match the left edges given to the detail columns below, or the headings drift off
  // their data.
  const double lefts[] = {2, 22, 60, 95};
  for (int i = 0; i < 4; ++i) {
    auto& l = Place<TLabel>(gh, std::string("lblCol") + std::to_string(i), lefts[i], 6, 30, 4);
    l.Caption = heads[i];
    l.Font = Font(8, true);
  }
  // The region spans 10.5 to 15.5 within a header 16 high; the label at 11 to 15 therefore lies
  // inside it.
  addressRegion = &Place<TRegion>(gh, "rgnEndereco", 2, 10.5, 80, 5);
  auto& la = Place<TLabel>(gh, "lblEndereco", 4, 11, 40, 4, addressRegion);
  la.Caption = "Endereço de Entrega";
  la.Font = Font(8, true);

  TBand& d = report.DetailBand();
  d.Height = 5;
  // Height is worked out for each row instead of staying at 5, which matters for notes of several
  // lines such as P-4's.
  d.PrintHeight_ = PrintHeight::Dynamic;
  auto text = [&](const char* name, const char* field, double l, double w, TextAlign a, const char* fmt) {
    auto& t = Place<TDBText>(d, name, l, 0.3, w, 4.5);
    t.DataField = field;
    t.Font = Font(8);
    t.Alignment = a;
    t.DisplayFormat = fmt;
  };
  text("txtPedido", "NUMERO_PEDIDO", 2, 18, TextAlign::Left, "");
  text("txtEmissao", "DATA_EMISSAO", 22, 36, TextAlign::Left, "");
  // The part after the semicolon formats negative amounts: -12.3 shows as -12,30 under Brazilian
  // separators.
  text("txtValor", "VALOR_TOTAL", 60, 30, TextAlign::Right, "#,0.00;-#,0.00");
  text("txtPeso", "PESO_BRUTO", 95, 25, TextAlign::Right, "#,0.000;-#,0.000");
  auto& memo = Place<TDBMemo>(d, "memObs", 125, 0.3, 70, 4.5);
  memo.DataField = "OBSERVACAO";
  memo.Font = Font(8);

  TBand& gf = group->Footer();
  gf.Height = 8;
  Place<TLine>(gf, "linTotal", 0, 0.5, full, 0.3);
  auto& lt = Place<TLabel>(gf, "lblTotal", 2, 1.5, 20, 4);
  lt.Caption = "TOTAL";
  lt.Font = Font(8, true);
  // Without ResetGroup the totals would run on from one manifest into the next. Left and width
  // repeat those of the detail column, so both right edges fall together, at 60 + 30 = 90 for the
  // amounts.
  auto calc = [&](const char* name, const char* field, double l, double w, const char* fmt) {
    auto& c = Place<TDBCalc>(gf, name, l, 1.5, w, 4.5);
    c.DataField = field;
    c.DisplayFormat = fmt;
    c.ResetGroup = group;
    c.Font = Font(8, true);
    c.Alignment = TextAlign::Right;
  };
  calc("calValor", "VALOR_TOTAL", 60, 30, "#,0.00;-#,0.00");
  calc("calPeso", "PESO_BRUTO", 95, 25, "#,0.000;-#,0.000");

  TBand& f = report.FooterBand();
  f.Height = 6;
  Place<TLine>(f, "linRodape", 0, 0, full, 0.3);
  auto& lf = Place<TLabel>(f, "lblEmpresa", 1, 1, 40, 4);
  lf.Caption = "Korva Sistemas";
  lf.Font = Font(8);
  auto& du = Place<TDBText>(f, "txtUsuario", 80, 1, 40, 4);
  // Every row holds the same user, so it makes no difference which row is current when the footer
  // prints.
  du.DataField = "usuario";
  du.Font = Font(8);
  du.Alignment = TextAlign::Center;
  auto& when = Place<TSystemVariable>(f, "varData", 130, 1, 35, 4);
  when.VarType = SystemVarType::PrintDateTime;
  when.Font = Font(8);
  auto& pg = Place<TSystemVariable>(f, "varPagina", 175, 1, 20, 4);
  pg.VarType = SystemVarType::PageNoDesc;
  pg.Font = Font(8);
}

// Start must come before the first NextPage, and a null page ends the run. The generator is gone
// on return; the pages belong to the caller.
std::vector<std::unique_ptr<TPage>> GenerateAll(TReport& report, std::shared_ptr<TFontTable> fonts) {
  TPageGenerator gen(report, std::move(fonts));
  gen.Start();
  std::vector<std::unique_ptr<TPage>> pages;
  while (auto p = gen.NextPage()) pages.push_back(std::move(p));
  return pages;
}

// Copies the texts in item order, leaving out items of other kinds.
std::vector<std::string> Texts(const TPage& page) {
  std::vector<std::string> out;
  for (const auto& it : page.Items())
    if (it.Kind == ItemKind::Text) out.emplace_back(page.TextOf(it));
  return out;
}

bool HasText(const TPage& page, const std::string& text) { return FindItem(page, text) != nullptr; }

// The whole text must match, case included; the first match wins. The pointer leads into the page,
// so it is good only while the page lives.
const PageItem* FindItem(const TPage& page, const std::string& text) {
  for (const auto& it : page.Items())
    if (it.Kind == ItemKind::Text && page.TextOf(it) == text) return &it;
  return nullptr;
}

std::string TempDir() {
  // One folder per test process, removed when it ends.
  static const std::string dir = [] {
    std::string pattern = "/tmp/korva-report-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a zero byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    std::string d = buf.data();
    // Statics are destroyed in reverse order of completion, so `dir` goes before this object does;
    // hence its own copy of the path. Setting KORVA_KEEP_TEST_FILES to any value keeps the folder.
    static struct Cleanup {
      std::string path;
      ~Cleanup() { if (!std::getenv("KORVA_KEEP_TEST_FILES")) std::filesystem::remove_all(path); }
    } cleanup{d};
    return d;
  }();
  return dir;
}

// Returns what the command writes to standard output. The exit status is dropped, so a command
// that fails shows only in its output; the exception covers just a failed popen.
std::string Run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

}  // namespace fixture

// The font libraries keep their caches for the life of the process (the
// default font map is never released); the leak checker counts them.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker looks this function up by its C name. Each line of the string is one pattern,
  // and leaks with a matching library in their stack are left out of the report.
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\n";
}
