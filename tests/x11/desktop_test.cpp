// The desktop as people use it, on a real X server: a private Xvfb for the
// whole program, without a window manager or, with KORVA_X11_WM=openbox,
// under one; windows on the GTK backend, real mouse and keys from xdotool,
// and what shows checked in screenshots, window-manager hints and the
// windows' state. Every wait polls with a time limit. Skipped only when
// Xvfb, xdotool (or the window manager asked for) is not installed.
#include <gtest/gtest.h>
#include <cairo.h>
#include <glib.h>
#include <gtk/gtk.h>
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
#include "ui/MaskEdit.h"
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
    // Its socket comes before it takes clients: a window manager started too
    // early gives up.
    for (int i = 0; i < 100 && std::system("xprop -root >/dev/null 2>&1") != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (const char* wm = std::getenv("KORVA_X11_WM"); wm && *wm) {
      if (!Installed(wm)) return;
      wm_ = fork();
      if (wm_ == 0) {
        execlp(wm, wm, static_cast<char*>(nullptr));
        _exit(127);
      }
      // It runs once it names itself on the root window.
      for (int i = 0; i < 100 && !WindowManagerRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!WindowManagerRunning()) return;
    }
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
    if (wm_ > 0) {
      kill(wm_, SIGTERM);
      waitpid(wm_, nullptr, 0);
    }
    if (pid_ > 0) { kill(pid_, SIGTERM); waitpid(pid_, nullptr, 0); }
  }
  static bool Ready() { return ready_; }
  static bool WindowManagerRunning() {
    return Output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
  }

private:
  pid_t pid_ = -1;
  pid_t wm_ = -1;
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

// Where a window's client area is on the screen (a window manager moves it
// into its frame).
TPoint ScreenOrigin(unsigned long xid) {
  const std::string out = Output("xwininfo -id " + std::to_string(xid));
  int x = 0, y = 0;
  if (const auto at = out.find("Absolute upper-left X:"); at != std::string::npos)
    std::sscanf(out.c_str() + at, "Absolute upper-left X: %d", &x);
  if (const auto at = out.find("Absolute upper-left Y:"); at != std::string::npos)
    std::sscanf(out.c_str() + at, "Absolute upper-left Y: %d", &y);
  return {x, y};
}

// xdotool, waited for; `Later` runs it in the background (while a modal loop runs).
void Xdo(const std::string& args) { (void)!std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }
void Later(const std::string& args) { (void)!std::system(("xdotool " + args + " >/dev/null 2>&1 &").c_str()); }
// Real keys (a window manager lets through no keys sent to a window
// directly): the window takes the keyboard, then the keys are typed.
void KeyTo(unsigned long xid, const std::string& keys) {
  Xdo("windowfocus --sync " + std::to_string(xid) + " key --delay 30 " + keys);
}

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
  KeyTo(xid, "Escape");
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
  KeyTo(xid, "F4");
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
  const TPoint at = ScreenOrigin(xid);
  const int sx = at.X + list->Left() + 20, sy = at.Y + f->Height() + 20;
  ASSERT_LT(sy, at.Y + list->Top() + list->Height());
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

// The steps run inside `form`'s modal loop (where its window holds the
// toolkit's grab), once the window is on the screen; then it closes.
void WhileModal(TCustomForm* form, std::function<void()> steps) {
  Application().PostMessage([form, steps] {
    steps();
    form->SetModalResult(mrOk);
  });
}

// A click at (x, y) of a form's client area, wherever its window is.
void ClickAt(unsigned long xid, int x, int y) {
  Xdo("mousemove --window " + std::to_string(xid) + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

TEST_F(Desktop, ClicksInTheDropDownsOfAModalWindowPick) {
  auto* f = new TForm(&Application());
  f->SetCaption("Janela modal");
  f->BorderStyle = TBorderStyle::bsSingle;
  f->SetBounds(100, 100, 260, 70);
  auto* combo = new TComboBox(f);
  combo->SetParent(f);
  combo->SetBounds(10, 10, 150, 21);
  for (const char* item : {"< Todas >", "Matriz", "Filial Norte", "Filial Sul"}) combo->Items.Add(item);
  combo->SetItemIndex(0);
  auto* date = new TDateEdit(f);
  date->SetParent(f);
  date->SetBounds(10, 40, 120, 21);
  date->SetDate(EncodeDate(2026, 3, 10));
  WhileModal(f, [&] {
    const unsigned long xid = Backend().NativeWindowId(f);
    // The company list: opened by its button, an item picked by a click.
    ClickAt(xid, combo->Left() + combo->Width() - 8, combo->Top() + 10);
    ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
    const TControl* list = f->Overlay();
    ASSERT_NE(list, nullptr);
    const int row = list->Height() / 4;
    ClickAt(xid, list->Left() + 20, list->Top() + 2 * row + row / 2);
    EXPECT_TRUE(PumpUntil([&] { return !combo->DroppedDown(); })) << "the click did not reach the list";
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The calendar: the 20th of the month shown, by a click on its day.
    ClickAt(xid, date->Left() + date->Width() - 8, date->Top() + 10);
    ASSERT_TRUE(PumpUntil([&] { return date->DroppedDown(); }));
    const TControl* calendar = f->Overlay();
    ASSERT_NE(calendar, nullptr);
    const int cell = DayOfWeek(EncodeDate(2026, 3, 1)) - 1 + 19;  // Sunday first
    ClickAt(xid, calendar->Left() + 4 + (cell % 7) * 24 + 12, calendar->Top() + 40 + (cell / 7) * 18 + 9);
    EXPECT_TRUE(PumpUntil([&] { return !date->DroppedDown(); })) << "the click did not reach the calendar";
    EXPECT_EQ(date->Date(), EncodeDate(2026, 3, 20));
  });
  f->ShowModal();
  f->Free();

  // The preview's zoom list, in the preview shown modally as a report window shows it.
  fixture::OrdersReport orders{fixture::SampleOrders()};
  auto* preview = TCustomForm::Create<TF_Preview>(&Application());
  WhileModal(preview, [&] {
    const unsigned long xid = Backend().NativeWindowId(preview);
    TComboBox* zoom = preview->AdrockComboBox1;
    const TPoint o = zoom->FormOrigin();
    ClickAt(xid, o.X + zoom->Width() - 8, o.Y + zoom->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return zoom->DroppedDown(); }));
    const TControl* list = preview->Overlay();
    ASSERT_NE(list, nullptr);
    const int row = list->Height() / zoom->ItemCount();
    ClickAt(xid, list->Left() + 20, list->Top() + row + row / 2);  // "Página Inteira"
    EXPECT_TRUE(PumpUntil([&] { return preview->ppViewer1->ZoomSetting() == report::ZoomSetting::WholePage; }));
    EXPECT_EQ(zoom->ItemIndex(), 1);
  });
  preview->Execute(&orders.report);
  preview->Free();
}

TEST_F(Desktop, ThePreviewsSideBarAndOutlineScrollAsTheyShow) {
  // A manifest per page and hundreds of them: the outline runs far past its pane.
  std::vector<fixture::Order> many;
  for (int m = 0; m < 400; ++m)
    many.push_back(
        {double(1000 + m), "JOSÉ DA SILVA", "R-" + std::to_string(m), EncodeDate(2026, 6, 1), -1234567.5, 1, ""});
  fixture::OrdersReport orders(many);
  orders.group->NewPage = true;
  orders.report.Outline.Enabled = true;
  auto* w = TCustomForm::Create<TF_Preview>(&Application());
  w->Maximized = false;
  w->SetBounds(0, 0, 900, 600);
  w->ppViewer1->SetReport(&orders.report);
  const unsigned long xid = ShowAndWait(w);
  TRpViewer* v = w->ppViewer1;
  ASSERT_TRUE(PumpUntil([&] { return v->AbsolutePageNo() == 1 && v->Viewer().Complete(); }));
  PumpUntil([] { return false; }, 100);
  const TPoint o = v->FormOrigin();
  const std::string win = " --window " + std::to_string(xid) + " ";

  // Across at 150%: the bar lies along the bottom, its arrows at its ends.
  v->SetZoomPercentage(150);
  ASSERT_TRUE(PumpUntil([&] { return v->HorzBar().Visible(); }));
  const TScrollBarPart& hb = v->HorzBar();
  EXPECT_EQ(hb.LessArrow().Left, hb.Bounds.Left);
  EXPECT_EQ(hb.MoreArrow().Right, hb.Bounds.Right);
  EXPECT_EQ(hb.LessArrow().Height(), hb.Bounds.Height());
  EXPECT_LT(hb.ThumbRect().Width(), hb.Bounds.Width() - 2 * TScrollBarPart::kSize);
  // A click on its right arrow goes right; its thumb dragged to the end shows the right edge.
  const int mid = o.Y + (hb.Bounds.Top + hb.Bounds.Bottom) / 2;
  ClickAt(xid, o.X + hb.Bounds.Right - 8, mid);
  EXPECT_TRUE(PumpUntil([&] { return v->HorzScrollBar().Position() == hb.SmallStep; }))
      << v->HorzScrollBar().Position();
  const TRect t = hb.ThumbRect();
  Xdo("mousemove" + win + std::to_string(o.X + t.Left + 3) + " " + std::to_string(mid) + " mousedown 1");
  Xdo("mousemove" + win + std::to_string(o.X + hb.Bounds.Right - 2) + " " + std::to_string(mid) + " mouseup 1");
  EXPECT_TRUE(PumpUntil([&] { return v->HorzScrollBar().Position() == v->HorzScrollBar().Max(); }));
  {
    // On the screen the thumb is a raised block across the bar, at its right
    // end: its lit left edge stands in the row through the bar's middle.
    PumpUntil([] { return false; }, 100);
    const Png shot(Shot(w, "preview-across"));
    ASSERT_TRUE(shot.Ok());
    const TRect thumb = hb.ThumbRect();
    EXPECT_EQ(thumb.Right, hb.MoreArrow().Left);
    EXPECT_EQ(shot.At(o.X + thumb.Left, mid), 0xFFFFFFu);
    EXPECT_NE(shot.At(o.X + thumb.Left - 2, mid), 0xFFFFFFu);
  }

  // The outline has a bar of its own; the wheel over it scrolls it, not the page.
  const TScrollBarPart& ob = v->OutlineBar();
  ASSERT_TRUE(ob.Visible());
  const auto rows = v->Viewer().Outline().size();
  const int first = v->VisibleOutlineRows().front();
  const int page = v->VertScrollBar().Position();
  Xdo("mousemove" + win + std::to_string(o.X + 40) + " " + std::to_string(o.Y + 60) + " click --repeat 2 5");
  EXPECT_TRUE(PumpUntil([&] { return v->VisibleOutlineRows().front() == first + 2 * TRpViewer::kOutlineWheelRows; }))
      << v->VisibleOutlineRows().front();
  EXPECT_EQ(v->VertScrollBar().Position(), page);
  EXPECT_EQ(v->AbsolutePageNo(), 1);
  // Its thumb dragged to the bottom brings the last rows; a click on the last goes to the last page.
  const TRect ot = ob.ThumbRect();
  const int ox = o.X + (ot.Left + ot.Right) / 2;
  Xdo("mousemove" + win + std::to_string(ox) + " " + std::to_string(o.Y + ot.Top + 3) + " mousedown 1");
  Xdo("mousemove" + win + std::to_string(ox) + " " + std::to_string(o.Y + ob.Bounds.Bottom + 40) + " mouseup 1");
  ASSERT_TRUE(PumpUntil([&] { return v->VisibleOutlineRows().back() == static_cast<int>(rows) - 1; }));
  const int lastRow = static_cast<int>(v->VisibleOutlineRows().size()) - 1;
  ClickAt(xid, o.X + 40, o.Y + lastRow * TRpViewer::kRowHeight + TRpViewer::kRowHeight / 2);
  EXPECT_TRUE(PumpUntil([&] { return v->AbsolutePageNo() == v->Viewer().PageCount(); })) << v->AbsolutePageNo();
  w->Free();
}

TEST_F(Desktop, ThePreviewShowsPaintedAndTakesTheMouseWhileTheRestIsGenerated) {
  std::vector<fixture::Order> many;
  for (int m = 0; m < 6000; ++m)
    many.push_back({double(m), "MARIA APARECIDA", "R-" + std::to_string(m), EncodeDate(2026, 1, 2), 9876543.21, 1, ""});
  fixture::OrdersReport orders(many);
  orders.group->NewPage = true;
  auto* w = TCustomForm::Create<TF_Preview>(&Application());
  TRpViewer* v = w->ppViewer1;
  bool generatingWhenShown = false, generatingWhenPaged = false;
  int toolbarFace = 0;
  // Once in the modal loop: the window is painted; a click on "next page"
  // is sent and the loop goes on.
  Application().PostMessage([&] {
    generatingWhenShown = !v->Viewer().Complete();
    const Png shot(Shot(w, "preview-shown"));
    for (int x = 0; shot.Ok() && x < 60; ++x) toolbarFace += shot.At(w->ToolBar1->Width() - 1 - x, 3) == 0xD4D0C8u;
    const TPoint n = w->SpeedButton5->FormOrigin();
    Later("mousemove --window " + std::to_string(Backend().NativeWindowId(w)) + " " + std::to_string(n.X + 12) + " " +
          std::to_string(n.Y + 12) + " click 1");
  });
  w->ppViewer1->OnPageChange = [&](TObject*) {
    if (v->AbsolutePageNo() != 2) return;
    generatingWhenPaged = !v->Viewer().Complete();
    w->SetModalResult(mrOk);
  };
  w->Execute(&orders.report);
  EXPECT_TRUE(generatingWhenShown);
  EXPECT_EQ(toolbarFace, 60) << "the window was not painted when the work began";
  EXPECT_TRUE(generatingWhenPaged) << "the click waited for the whole report";
  w->Free();
}

TEST_F(Desktop, MessageBoxesShowTheirWholeTitleAndAFrameWithoutAWindowManager) {
  const std::string title = ".:: Processo Concluído ::.";
  int width = 0;
  std::string shot;
  Application().PostMessage([&] {
    TCustomForm* box = Application().ActiveForm();
    ASSERT_NE(box, nullptr);
    width = box->Width();
    shot = Shot(box, "question");
    box->SetModalResult(mrNo);
  });
  MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?", title, MB_ICONQUESTION | MB_YESNO);
  // Wide enough for the title in a title bar's bold face, beside its buttons.
  TFont bold;
  bold.Name = "DejaVu Sans";
  bold.Height = -13;
  bold.Style = fsBold;
  EXPECT_GT(width, TextWidthOf(bold, title) + 60);
  // Without a window manager the box draws its own raised frame; with one, the manager's frame is outside.
  const Png png(shot);
  ASSERT_TRUE(png.Ok());
  const bool framed = png.At(0, 0) == 0xFFFFFFu && png.At(png.W() - 1, png.H() - 1) != 0xD4D0C8u;
  EXPECT_EQ(framed, !XServer::WindowManagerRunning());
}

TEST_F(Desktop, TheToolkitsDialogsSpeakTheSessionsLanguageAndRememberTheLastPrint) {
  // What the toolkit's dialog shows, read from its widgets while it is open,
  // then answered (`answer` returns the response, or 0 to keep it open).
  struct Look {
    std::vector<std::string> buttons;
    std::function<int(GtkWidget*)> answer;
  } look;
  auto collect = [](GtkWidget* w, auto& self, std::vector<std::string>& out) -> void {
    if (GTK_IS_BUTTON(w) && gtk_widget_get_visible(w))
      if (const gchar* l = gtk_button_get_label(GTK_BUTTON(w))) out.emplace_back(l);
    if (GTK_IS_CONTAINER(w)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* c = children; c; c = c->next) self(GTK_WIDGET(c->data), self, out);
      g_list_free(children);
    }
  };
  g_timeout_add(
      200,
      [](gpointer p) -> gboolean {
        auto* l = static_cast<Look*>(p);
        GList* tops = gtk_window_list_toplevels();
        GtkWidget* dialog = nullptr;
        for (GList* t = tops; t; t = t->next)
          if (GTK_IS_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data))) dialog = GTK_WIDGET(t->data);
        g_list_free(tops);
        if (!dialog || !l->answer) return G_SOURCE_CONTINUE;
        const int response = l->answer(dialog);
        if (response) gtk_dialog_response(GTK_DIALOG(dialog), response);
        return G_SOURCE_CONTINUE;
      },
      &look);
  auto buttonsOf = [&](GtkWidget* dialog) {
    look.buttons.clear();
    collect(dialog, collect, look.buttons);
  };

  // The file dialog's buttons.
  look.answer = [&](GtkWidget* d) {
    buttonsOf(d);
    return static_cast<int>(GTK_RESPONSE_CANCEL);
  };
  TSaveDialog save(nullptr);
  EXPECT_FALSE(save.Execute());
  EXPECT_NE(std::find(look.buttons.begin(), look.buttons.end(), "_Salvar"), look.buttons.end());
  EXPECT_NE(std::find(look.buttons.begin(), look.buttons.end(), "_Cancelar"), look.buttons.end());

  // The print dialog offers the page on the screen and keeps the last choice.
  GtkWidget* currentPage = nullptr;
  look.answer = [&](GtkWidget* d) -> int {
    buttonsOf(d);
    std::function<void(GtkWidget*)> find = [&](GtkWidget* w) {
      if (GTK_IS_RADIO_BUTTON(w))
        if (const gchar* l = gtk_button_get_label(GTK_BUTTON(w));
            l && std::string(l).find("atual") != std::string::npos)
          currentPage = w;
      if (GTK_IS_CONTAINER(w)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* c = children; c; c = c->next) find(GTK_WIDGET(c->data));
        g_list_free(children);
      }
    };
    find(d);
    if (!currentPage || !gtk_widget_get_sensitive(currentPage)) return GTK_RESPONSE_CANCEL;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(currentPage), TRUE);
    return GTK_RESPONSE_OK;
  };
  TPrintDialog first(nullptr);
  first.PageNumbers = true;
  first.PrintToFile = true;
  first.FileName = fixture::TempDir() + "/x11-pagina.pdf";
  first.CurrentPage = 7;
  ASSERT_TRUE(first.Execute()) << "no current page offered";
  EXPECT_EQ(first.Ranges, (std::vector<std::pair<int, int>>{{7, 7}}));
  EXPECT_NE(std::find(look.buttons.begin(), look.buttons.end(), "_Imprimir"), look.buttons.end());
  // The next one, on page 3, starts from that choice: the file, the current page.
  bool remembered = false;
  look.answer = [&](GtkWidget* d) -> int {
    currentPage = nullptr;
    std::function<void(GtkWidget*)> find = [&](GtkWidget* w) {
      if (GTK_IS_RADIO_BUTTON(w))
        if (const gchar* l = gtk_button_get_label(GTK_BUTTON(w));
            l && std::string(l).find("atual") != std::string::npos)
          remembered = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
      if (GTK_IS_CONTAINER(w)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* c = children; c; c = c->next) find(GTK_WIDGET(c->data));
        g_list_free(children);
      }
    };
    find(d);
    return GTK_RESPONSE_OK;
  };
  TPrintDialog second(nullptr);
  second.PageNumbers = true;
  second.CurrentPage = 3;
  ASSERT_TRUE(second.Execute());
  EXPECT_TRUE(remembered);
  EXPECT_TRUE(second.PrintToFile);
  EXPECT_EQ(second.FileName, first.FileName);
  EXPECT_EQ(second.Ranges, (std::vector<std::pair<int, int>>{{3, 3}}));
  look.answer = nullptr;
}

// A window's size on the screen, as xwininfo says.
std::pair<int, int> ScreenSize(unsigned long xid) {
  const std::string out = Output("xwininfo -id " + std::to_string(xid));
  int w = 0, h = 0;
  if (const auto at = out.find("Width:"); at != std::string::npos) std::sscanf(out.c_str() + at, "Width: %d", &w);
  if (const auto at = out.find("Height:"); at != std::string::npos) std::sscanf(out.c_str() + at, "Height: %d", &h);
  return {w, h};
}

TEST_F(Desktop, TheMaximisedPreviewFillsTheScreenWithOrWithoutAWindowManager) {
  fixture::OrdersReport orders{fixture::SampleOrders()};
  auto* w = TCustomForm::Create<TF_Preview>(&Application());
  ASSERT_TRUE(w->Maximized);
  w->ppViewer1->SetReport(&orders.report);
  const unsigned long xid = ShowAndWait(w);
  // The screen is 1024 x 768; a window manager's title bar may take a little of its height.
  std::pair<int, int> size;
  EXPECT_TRUE(PumpUntil([&] {
    size = ScreenSize(xid);
    return size.first >= 1016 && size.second >= 730;
  })) << size.first
      << " x " << size.second;
  EXPECT_EQ(w->Width(), size.first);
  w->Free();
}

#ifdef KORVA_HOST_EXE
// `korva-host run ARGS` as the menu starts it, with no terminal: its output
// goes to `log`.
pid_t StartHost(std::vector<std::string> args, const std::string& log) {
  args.insert(args.begin(), {KORVA_HOST_EXE, "run", "--module", KORVA_MODULE});
  const pid_t pid = fork();
  if (pid == 0) {
    if (FILE* out = std::freopen(log.c_str(), "w", stderr)) ::dup2(::fileno(out), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The first window shown whose name matches `name` (an expression), waited for; 0 if none came.
unsigned long WaitForWindow(const std::string& name, int ms = 20000) {
  for (int waited = 0; waited < ms; waited += 100) {
    const std::string ids = Output("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null");
    if (!ids.empty()) return std::stoul(ids);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return 0;
}

// The program's exit status, waited for; -1 (and the program stopped) if it did not end in time.
int WaitExit(pid_t pid, int ms = 10000) {
  int status = 0;
  for (int waited = 0; waited < ms; waited += 50) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

std::string Property(unsigned long xid, const std::string& name) {
  return Output("xprop -id " + std::to_string(xid) + " " + name + " 2>&1");
}

TEST_F(Desktop, TheProgramFromTheMenuShowsItsFailureAndWearsItsEntrysClassAndIcon) {
  const std::string log = KORVA_BINARY_DIR "/x11-host.log";
  // A failure before the report's window opens (no such database): a
  // message window says it, with the entry's class, and waits for the user.
  pid_t host = StartHost({"--db", "/nao/existe/empresa.db"}, log);
  const unsigned long box = WaitForWindow("^Relatório de Montagem de Cargas$");
  ASSERT_NE(box, 0u) << Output("cat " + log);
  EXPECT_NE(Property(box, "WM_CLASS").find("\"korva-ven122\""), std::string::npos) << Property(box, "WM_CLASS");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(::waitpid(host, nullptr, WNOHANG), 0) << "the program did not wait for the message to be read";
  KeyTo(box, "Return");
  EXPECT_EQ(WaitExit(host), 1);
  EXPECT_NE(Output("cat " + log).find("/nao/existe/empresa.db does not exist"), std::string::npos);

  // The report's window: grouped with the menu entry, showing its icon.
  const std::string db = KORVA_BINARY_DIR "/x11-host-demo.db";
  ASSERT_EQ(
      std::system(
          (std::string(KORVA_HOST_EXE) + " demo-db --force --seed 3 --scale 60 " + db + " >/dev/null 2>&1").c_str()),
      0);
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  host = StartHost({"--db", db}, log);
  unsetenv("LC_ALL");
  const unsigned long window = WaitForWindow("^VEN122");
  ASSERT_NE(window, 0u) << Output("cat " + log);
  EXPECT_NE(Property(window, "WM_CLASS").find("\"korva-ven122\", \"korva-ven122\""), std::string::npos)
      << Property(window, "WM_CLASS");
  const std::string icon = Property(window, "_NET_WM_ICON");
  EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL)"), std::string::npos) << icon.substr(0, 200);
  EXPECT_NE(icon.find("Icon (48 x 48)"), std::string::npos);
  // Under the desktop's locale (decimal comma) the report runs for a period
  // and its preview opens: numbers the program writes for itself keep the point.
  KeyTo(window, "Home Tab");
  Xdo("type --delay 20 01012000");
  Xdo("key Tab");
  Xdo("type --delay 20 31122030");
  Xdo("key Tab alt+v");
  EXPECT_NE(WaitForWindow("^Visualização$"), 0u)
      << "no preview; on the screen: " << Output("xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null");
  ::kill(host, SIGTERM);
  WaitExit(host);
  // The menu entry names that class.
  std::ifstream entry(KORVA_SOURCE_DIR "/packaging/korva-ven122.desktop");
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nStartupWMClass=korva-ven122\n"), std::string::npos);
}
#endif

}  // namespace
