// The desktop as people use it, on a real X server without a window
// manager: a private Xvfb for the whole program, windows on the GTK backend,
// real mouse and keys from xdotool, and what shows checked in screenshots,
// window-manager hints and the windows' state. Every wait polls with a
// time limit. Skipped only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <cairo.h>
#include <glib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "C_Consult_Form5.h"
#include "C_Print_Form5.h"
#include "Fixture.h"
#include "U_Preview.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ProgressWindow.h"

using namespace korva;

namespace {

bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The toolkit's criticals and warnings, counted (and printed) as they come.
int g_criticals = 0;

// One X server for the program, on the first free display.
class XServer : public ::testing::Environment {
public:
  void SetUp() override {
    if (!Installed("Xvfb") || !Installed("xdotool")) return;
    for (int n = 120; n < 220 && display_ < 0; ++n) {
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      pid_ = fork();
      if (pid_ == 0) {
        const std::string d = ":" + std::to_string(n);
        execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) { display_ = n; break; }
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) { pid_ = -1; break; }  // another took it
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (display_ < 0 && pid_ > 0) { kill(pid_, SIGTERM); waitpid(pid_, nullptr, 0); pid_ = -1; }
    }
    if (display_ < 0) return;
    setenv("DISPLAY", (":" + std::to_string(display_)).c_str(), 1);
    auto gtk = CreateGtkBackend();
    if (!gtk) return;
    SetBackend(std::move(gtk));
    for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "Pango"})
      g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                        [](const gchar* d, GLogLevelFlags, const gchar* msg, gpointer) {
                          ++g_criticals;
                          std::fprintf(stderr, "%s-CRITICAL: %s\n", d, msg);
                        }, nullptr);
    ready_ = true;
  }
  void TearDown() override {
    if (ready_) SetBackend(CreateHeadlessBackend());
    if (pid_ > 0) { kill(pid_, SIGTERM); waitpid(pid_, nullptr, 0); }
  }
  static bool Ready() { return ready_; }

private:
  pid_t pid_ = -1;
  int display_ = -1;
  static inline bool ready_ = false;
};

const auto* const g_server = ::testing::AddGlobalTestEnvironment(new XServer);

template <class F>
bool PumpUntil(F done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Application().ProcessMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// xdotool, waited for; `Later` runs it in the background (while a modal loop runs).
void Xdo(const std::string& args) { (void)!std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
void Later(const std::string& args) { (void)!std::system(("xdotool " + args + " >/dev/null 2>&1 &").c_str()); }

class Desktop : public ::testing::Test {
protected:
  void SetUp() override {
    if (!XServer::Ready()) GTEST_SKIP() << "no X server (Xvfb and xdotool are needed)";
    g_criticals = 0;
  }
  void TearDown() override {
    Application().ProcessMessages();
    EXPECT_EQ(g_criticals, 0) << "the toolkit complained; see the output above";
  }
  // Shows a form and waits until its window is on the screen and painted.
  unsigned long ShowAndWait(TCustomForm* f) {
    f->Show();
    unsigned long xid = 0;
    EXPECT_TRUE(PumpUntil([&] { xid = Backend().NativeWindowId(f); return xid != 0; }));
    EXPECT_TRUE(PumpUntil([&] { return Output("xwininfo -id " + std::to_string(xid)).find("IsViewable") != std::string::npos; }));
    PumpUntil([] { return false; }, 100);
    return xid;
  }
  std::string Shot(TCustomForm* f, const std::string& name) {
    const std::string path = KORVA_BINARY_DIR "/x11-" + name + ".png";
    std::remove(path.c_str());
    EXPECT_TRUE(Backend().SaveScreenshot(f, path));
    return path;
  }
};

struct Png {
  cairo_surface_t* s;
  explicit Png(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(s); }
  bool Ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
  int W() const { return cairo_image_surface_get_width(s); }
  int H() const { return cairo_image_surface_get_height(s); }
  std::uint32_t At(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

// The window-manager hints of a window: functions and decorations.
std::pair<unsigned, unsigned> MotifHints(unsigned long xid) {
  const std::string out = Output("xprop -id " + std::to_string(xid) + " _MOTIF_WM_HINTS");
  unsigned flags = 0, functions = 0, decorations = 0;
  const auto eq = out.find('=');
  if (eq == std::string::npos || std::sscanf(out.c_str() + eq + 1, " %x, %x, %x", &flags, &functions, &decorations) != 3)
    return {0, 0};
  return {functions, decorations};
}

constexpr unsigned kResize = 2, kMinimise = 8, kMaximise = 16, kClose = 32;

TEST_F(Desktop, TheWheelAndTheScrollBarsMoveThePreview) {
  fixture::OrdersReport orders{fixture::SampleOrders()};
  orders.group->NewPage = true;
  auto* w = TCustomForm::Create<TF_Preview>(&Application());
  w->Maximized = false;
  w->SetBounds(0, 0, 900, 600);
  w->ppViewer1->SetReport(&orders.report);
  const unsigned long xid = ShowAndWait(w);
  ASSERT_TRUE(PumpUntil([&] { return w->ppViewer1->AbsolutePageNo() == 1; }));
  TRpViewer* v = w->ppViewer1;
  auto& vert = v->VertScrollBar();
  ASSERT_TRUE(v->VertBar().Visible());
  const TPoint o = v->FormOrigin();
  const std::string win = " --window " + std::to_string(xid) + " ";
  // Two notches of the wheel over the page.
  Xdo("mousemove" + win + std::to_string(o.X + 300) + " " + std::to_string(o.Y + 200) + " click --repeat 2 5");
  EXPECT_TRUE(PumpUntil([&] { return vert.Position() == 2 * TRpViewer::kWheelStep; })) << vert.Position();
  // The thumb dragged to the end of the bar shows the foot of the page.
  const TRect t = v->VertBar().ThumbRect();
  const int tx = o.X + (t.Left + t.Right) / 2;
  Xdo("mousemove" + win + std::to_string(tx) + " " + std::to_string(o.Y + t.Top + 3) + " mousedown 1");
  Xdo("mousemove" + win + std::to_string(tx) + " " + std::to_string(o.Y + v->Height() - 5) + " mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return vert.Position() == vert.Max(); })) << vert.Position() << " of " << vert.Max();
  // Shift+wheel goes across at 150%, where the page is wider than the box.
  v->SetZoomPercentage(150);
  ASSERT_TRUE(PumpUntil([&] { return v->HorzBar().Visible(); }));
  Xdo("mousemove" + win + std::to_string(o.X + 300) + " " + std::to_string(o.Y + 200) + " keydown shift click 5 keyup shift");
  EXPECT_TRUE(PumpUntil([&] { return v->HorzScrollBar().Position() == TRpViewer::kWheelStep; }));
  const Png shot(Shot(w, "preview"));
  ASSERT_TRUE(shot.Ok());
  // The bars are on the screen: the corner between them is button face.
  EXPECT_EQ(shot.At(o.X + v->Width() - 4, o.Y + v->Height() - 4), 0xD4D0C8u);
  // Esc closes it (through the window's menu shortcut) with no complaint.
  Xdo("key" + win + "Escape");
  EXPECT_TRUE(PumpUntil([&] { return !w->Showing(); }));
  w->Free();
}

TEST_F(Desktop, FixedWindowsOfferNoResizingAndOnlyTheirIcons) {
  auto* report = TCustomForm::Create<TF_Print_Form5>(&Application());
  auto* consult = TCustomForm::Create<TF_Consult_Form5>(&Application());
  consult->Position = TPosition::poDesigned;
  const unsigned long r = ShowAndWait(report);
  const unsigned long c = ShowAndWait(consult);
  const auto [rf, rd] = MotifHints(r);
  EXPECT_TRUE(rf & kClose);
  EXPECT_FALSE(rf & (kMinimise | kMaximise | kResize)) << std::hex << rf;
  const auto [cf, cd] = MotifHints(c);
  EXPECT_EQ(cf & (kMinimise | kMaximise | kResize | kClose), kMinimise | kMaximise | kResize | kClose) << std::hex << cf;
  // A fixed size stays fixed: the smallest and largest sizes are its own.
  const std::string normal = Output("xprop -id " + std::to_string(r) + " WM_NORMAL_HINTS");
  const std::string size = std::to_string(report->Width()) + " by " + std::to_string(report->Height());
  EXPECT_NE(normal.find("minimum size: " + size), std::string::npos) << normal;
  EXPECT_NE(normal.find("maximum size: " + size), std::string::npos) << normal;
  // The toolbar's buttons show their pictures: navy ink above each caption.
  const Png shot(Shot(report, "report-window"));
  ASSERT_TRUE(shot.Ok());
  for (TSpeedButton* b : {report->B_Visualiza, report->B_Sair}) {
    ASSERT_NE(b, nullptr);
    const TPoint o = b->FormOrigin();
    int navy = 0;
    for (int y = o.Y; y < o.Y + 12; ++y)
      for (int x = o.X; x < o.X + b->Width(); ++x) navy += shot.At(x, y) == 0x000080u;
    EXPECT_GT(navy, 10) << b->Name();
  }
  report->Free();
  consult->Free();
}

TEST_F(Desktop, ADropDownOpensInAWindowOfItsOwnBeyondItsForm) {
  auto* f = new TForm(&Application());
  f->SetCaption("Lista");
  f->BorderStyle = TBorderStyle::bsSingle;
  f->SetBounds(100, 100, 220, 40);
  auto* combo = new TComboBox(f);
  combo->SetParent(f);
  combo->SetBounds(10, 10, 150, 21);
  for (const char* item : {"um", "dois", "três", "quatro", "cinco", "seis"}) combo->Items.Add(item);
  combo->SetItemIndex(0);
  const unsigned long xid = ShowAndWait(f);
  ASSERT_EQ(f->ActiveControl(), combo);
  Xdo("key --window " + std::to_string(xid) + " F4");
  ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
  const TControl* list = f->Overlay();
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->Top() + list->Height(), f->Height());  // it runs past the form's bottom
  PumpUntil([] { return false; }, 200);
  // On the screen below the form, where the list lies, the list's window paints.
  const std::string root = KORVA_BINARY_DIR "/x11-dropdown-root.png";
  std::remove(root.c_str());
  (void)!std::system(("import -window root " + root + " >/dev/null 2>&1").c_str());
  const Png screen(root);
  ASSERT_TRUE(screen.Ok());
  const int sx = 100 + list->Left() + 20, sy = 100 + f->Height() + 20;
  ASSERT_LT(sy, 100 + list->Top() + list->Height());
  EXPECT_NE(screen.At(sx, sy), 0x000000u) << "nothing painted below the form";
  // A click on an item there picks it.
  const int row = (f->Height() + 20 - list->Top()) / (list->Height() / 6);
  Xdo("mousemove " + std::to_string(sx) + " " + std::to_string(sy) + " click 1");
  EXPECT_TRUE(PumpUntil([&] { return !combo->DroppedDown(); }));
  EXPECT_EQ(combo->ItemIndex(), row);
  f->Free();
}

TEST_F(Desktop, TheKeyboardComesBackToTheWindowThatOpenedADialog) {
  auto* f = new TForm(&Application());
  f->SetCaption("Janela");
  f->SetBounds(50, 50, 260, 80);
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  edit->SetBounds(10, 10, 200, 21);
  const unsigned long xid = ShowAndWait(f);
  Xdo("windowfocus --sync " + std::to_string(xid));
  // A message box, answered with Enter by the keyboard.
  Later("search --sync --onlyvisible --name '^Aviso$' windowfocus --sync %1 key --delay 50 Return");
  MessageBox("Texto", "Aviso", MB_OK);
  // Keys typed now, with no window named, reach the edit again.
  Later("type --delay 40 abc");
  EXPECT_TRUE(PumpUntil([&] { return edit->Text() == "abc"; })) << edit->Text();
  f->Free();
}

TEST_F(Desktop, ThePrintDialogKeepsEveryRangeAndTheFormat) {
  TPrintDialog d(nullptr);
  d.PageNumbers = true;
  d.Ranges = {{1, 1}, {3, 3}};
  d.PrintToFile = true;
  d.PostScript = true;
  d.FileName = fixture::TempDir() + "/x11-print.ps";
  // Enter, once a second while the dialog is there (its Print button waits
  // for the printer list).
  (void)!std::system("for i in $(seq 20); do sleep 0.5; xdotool search --onlyvisible --name '^Imprimir$' "
              "windowfocus --sync %1 key --window %1 Return >/dev/null 2>&1; done &");
  ASSERT_TRUE(d.Execute());
  EXPECT_TRUE(d.PrintToFile);
  EXPECT_TRUE(d.PostScript);
  EXPECT_EQ(d.Ranges, (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}}));
}

TEST_F(Desktop, ALongPrintShowsItsProgressAndCancelStopsItWithNoFile) {
  // The window the user printed from, with a field to type in afterwards.
  auto* f = new TForm(&Application());
  f->SetCaption("Relatório");
  f->SetBounds(40, 40, 300, 80);
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  edit->SetBounds(10, 10, 200, 21);
  const unsigned long xid = ShowAndWait(f);
  Xdo("windowfocus --sync " + std::to_string(xid));

  std::vector<fixture::Order> orders;
  for (int m = 0; m < 20000; ++m)
    orders.push_back({double(m), "Motorista", "R-" + std::to_string(m), EncodeDate(2024, 1, 1), 10.0, 1, ""});
  fixture::OrdersReport report(orders);
  report.group->NewPage = true;
  const std::string pdf = fixture::TempDir() + "/x11-cancelado.pdf";
  std::remove(pdf.c_str());
  report.report.DeviceType = "PDFFile";
  report.report.TextFileName = pdf;

  // Two looks at the window while it works: the step's text has moved on.
  TProgressWindow& progress = ApplicationProgressWindow();
  std::vector<std::string> shots, texts;
  progress.OnRepaint = [&](TProgressWindow& w) {
    if (shots.size() >= 2 || w.CancelRequested()) return;
    const std::string path = KORVA_BINARY_DIR "/x11-progress-" + std::to_string(shots.size()) + ".png";
    if (!Backend().NativeWindowId(w.Form())) return;
    if (Output("xwininfo -id " + std::to_string(Backend().NativeWindowId(w.Form()))).find("IsViewable") ==
        std::string::npos)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Backend().DispatchPending();
    if (Backend().SaveScreenshot(w.Form(), path)) {
      shots.push_back(path);
      texts.push_back(w.Label()->Caption());
    }
  };
  // The user clicks Cancel on the window, wherever it is placed.
  Later("search --sync --onlyvisible --name 'Aguarde' sleep 1 mousemove --window %1 179 80 click 1");
  bool aborted = false;
  try {
    report.report.Print();
  } catch (const EAbort&) {
    aborted = true;
  }
  progress.OnRepaint = nullptr;
  EXPECT_TRUE(aborted) << "the report ran to its end";
  EXPECT_FALSE(Exists(pdf));
  EXPECT_EQ(progress.Form(), nullptr);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_EQ(texts[0].rfind("Gerando página ", 0), 0u) << texts[0];
  // On the screen: the two looks differ where the step's text is, and the
  // text is drawn in ink on the dialog's face.
  const Png first(shots[0]), second(shots[1]);
  ASSERT_TRUE(first.Ok() && second.Ok());
  int ink = 0, changed = 0;
  for (int y = 14; y < 30; ++y)
    for (int x = 14; x < 346; ++x) {
      ink += first.At(x, y) < 0x505050u;
      changed += first.At(x, y) != second.At(x, y);
    }
  EXPECT_GT(ink, 60);
  EXPECT_GT(changed, 0);
  // The window the print came from takes the keyboard again.
  Later("type --delay 40 abc");
  EXPECT_TRUE(PumpUntil([&] { return edit->Text() == "abc"; })) << edit->Text();
  f->Free();
}

}  // namespace
