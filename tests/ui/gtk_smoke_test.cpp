// The GTK backend on a real X server: a private Xvfb, a window with an edit,
// real key events typed into it by xdotool (text, Backspace, Tab, Ctrl+P),
// a screenshot, and closing.
// Skipped only when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <cairo.h>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Keys.h"

using namespace korva;

namespace {

// The shell's command -v exits with 0 only when it finds the tool.
bool Installed(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Owns the server process. pid is -1 while there is none, and display is set only once the server
// is up; the destructor ends the server however the test is left.
struct Xvfb {
  pid_t pid = -1;
  int display = -1;
  // Tries displays 91 to 199, passing over those with a lock file or a socket. The server counts
  // as started when its socket appears, which is polled for up to 100 times 100 ms; otherwise the
  // next number is tried.
  bool Start() {
    for (int n = 91; n < 200; ++n) {
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      pid = fork();
      if (pid == 0) {
        std::string d = ":" + std::to_string(n);
        execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit leaves at once, without running the test program's
        // own exit handlers in the child.
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) { display = n; return true; }
        int status;
        // The child has been reaped here, so pid is forgotten; a later kill could hit another
        // process with the same number.
        if (waitpid(pid, &status, WNOHANG) == pid) { pid = -1; break; }  // lost the race for this display
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (pid > 0) { kill(pid, SIGTERM); waitpid(pid, nullptr, 0); pid = -1; }
    }
    return false;
  }
  ~Xvfb() {
    if (pid > 0) { kill(pid, SIGTERM); waitpid(pid, nullptr, 0); }
  }
};

// Events are handled only while messages are processed, so waiting must pump. A condition that is
// never true makes this a plain timed pump.
template <class F>
bool PumpUntil(F done, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    Application().ProcessMessages();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace

TEST(GtkSmoke, TypeIntoAnEditThroughRealKeysThenClose) {
  if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  if (!Installed("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  ASSERT_TRUE(x.Start()) << "could not start Xvfb";
  // Must come before the backend is created, because GTK reads DISPLAY when it opens the display.
  setenv("DISPLAY", (":" + std::to_string(x.display)).c_str(), 1);
  auto gtk = CreateGtkBackend();
  ASSERT_NE(gtk, nullptr) << "GTK cannot open the display";
  SetBackend(std::move(gtk));
  ASSERT_STREQ(Backend().Name(), "gtk");

  auto* f = new TForm(&Application());
  f->SetCaption("Smoke");
  f->BorderStyle = TBorderStyle::bsSingle;
  f->SetClientSize(240, 90);
  auto* edit = new TEdit(f);
  edit->SetName("edit");
  edit->SetParent(f);
  edit->SetBounds(10, 10, 200, 21);
  auto* ok = new TButton(f);
  ok->SetParent(f);
  ok->SetCaption("OK");
  ok->SetBounds(10, 50, 75, 25);
  f->Show();
  unsigned long xid = 0;
  // xdotool needs the native id, which stays 0 until the window exists on the server.
  ASSERT_TRUE(PumpUntil([&] { xid = Backend().NativeWindowId(f); return xid != 0; }, 5000));
  ASSERT_EQ(f->ActiveControl(), edit);

  // Runs in the background because this process has to pump the events xdotool sends; waiting for
  // it here would stop the edit from receiving them.
  std::string cmd = "xdotool windowfocus --sync " + std::to_string(xid) + " type --delay 30 'Carga 12' >/dev/null 2>&1 &";
  (void)!std::system(cmd.c_str());
  EXPECT_TRUE(PumpUntil([&] { return edit->Text() == "Carga 12"; }, 15000)) << "typed: " << edit->Text();
  (void)!std::system(("xdotool key --window " + std::to_string(xid) + " BackSpace Tab >/dev/null 2>&1 &").c_str());
  // Tab follows BackSpace, so once the focus has moved the deletion is done too and the text can
  // be checked without another wait.
  EXPECT_TRUE(PumpUntil([&] { return f->ActiveControl() == ok; }, 10000));
  EXPECT_EQ(edit->Text(), "Carga 1");
  // Ctrl+letter reaches the window's key handler as its control character.
  std::u32string pressed;
  // Set only now, so the text typed earlier does not end up in pressed.
  f->KeyPreview = true;
  f->OnKeyPress = [&](TObject*, char32_t& k) { pressed += k; };
  (void)!std::system(("xdotool key --window " + std::to_string(xid) + " ctrl+p >/dev/null 2>&1 &").c_str());
  EXPECT_TRUE(PumpUntil([&] { return !pressed.empty(); }, 10000));
  EXPECT_EQ(pressed, std::u32string(1, CtrlChar('P')));

  std::string shot = KORVA_BINARY_DIR "/gtk_smoke.png";
  // A picture left by an earlier run must not pass for this one.
  std::remove(shot.c_str());
  // Gives the window time to paint before the screenshot.
  PumpUntil([] { return false; }, 200);
  ASSERT_TRUE(Backend().SaveScreenshot(f, shot));
  cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 240);
  EXPECT_EQ(cairo_image_surface_get_height(s), 90);
  cairo_surface_destroy(s);

  f->Close();
  PumpUntil([] { return false; }, 100);
  EXPECT_FALSE(f->Visible());
  delete f;
  Application().ProcessMessages();
  // Later tests in this process expect the headless backend. The switch is made while the server
  // still runs, since x stops it only when the test returns.
  SetBackend(CreateHeadlessBackend());
}
