// window_watch: what a person sees after pressing a key, in timed looks at
// the screen. It presses the key (XTest, so the window with the keyboard
// gets it as from the keyboard), then every few milliseconds looks at every
// named top-level window: a window counts as seen once it is viewable and
// what the screen shows at its top-left corner is painted (an even patch,
// not the black of a window nobody has drawn yet). It prints when each
// window is seen and gone, and the longest stretch, from the key until the
// result window is seen, in which neither the result nor the progress
// window could be seen: the user's silent wait.
//
//   window_watch [--display :N] [--seconds S] [--progress TITLE] KEY RESULT
//
// KEY is a key with modifiers ("alt+v"); RESULT and TITLE are parts of
// window titles. Exit status 0 when the result was seen, 1 otherwise.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Title(Display* d, Window w) {
  static const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
    out.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  if (out.empty()) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      out = name;
      XFree(name);
    }
  }
  return out;
}

// The named windows under the root, down to the clients a window manager
// puts inside its frames.
void Named(Display* d, Window w, int depth, std::vector<std::pair<Window, std::string>>& out) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (std::string t = Title(d, children[i]); !t.empty()) out.emplace_back(children[i], t);
    else if (depth < 3) Named(d, children[i], depth + 1, out);
  }
  if (children) XFree(children);
}

// Painted: the screen shows an even, non-black patch at the client's top-left.
bool Painted(Display* d, Window w) {
  Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 2, 2, &x, &y, &child)) return false;
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 8, 8, AllPlanes, ZPixmap);
  if (!img) return false;
  const unsigned long first = XGetPixel(img, 0, 0);
  bool even = first != 0;
  for (int j = 0; j < 8 && even; ++j)
    for (int i = 0; i < 8 && even; ++i) even = XGetPixel(img, i, j) == first;
  XDestroyImage(img);
  return even;
}

bool PressKey(Display* d, const std::string& combo) {
  std::vector<KeyCode> codes;
  std::stringstream in(combo);
  for (std::string part; std::getline(in, part, '+');) {
    const std::string name = part == "alt"     ? "Alt_L"
                             : part == "ctrl"  ? "Control_L"
                             : part == "shift" ? "Shift_L"
                                               : part;
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym ? XKeysymToKeycode(d, sym) : 0;
    if (!code) return false;
    codes.push_back(code);
  }
  for (KeyCode c : codes) XTestFakeKeyEvent(d, c, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
  XFlush(d);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* display = nullptr;
  double seconds = 30;
  std::string progress = "Aguarde";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--display" && i + 1 < argc) display = argv[++i];
    else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--progress" && i + 1 < argc) progress = argv[++i];
    else args.push_back(a);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: window_watch [--display :N] [--seconds S] [--progress TITLE] KEY RESULT\n");
    return 2;
  }
  Display* d = XOpenDisplay(display);
  if (!d) {
    std::fprintf(stderr, "window_watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows come and go while we look
  const std::string& result = args[1];
  const auto start = Clock::now();
  if (!PressKey(d, args[0])) {
    std::fprintf(stderr, "window_watch: unknown key %s\n", args[0].c_str());
    return 2;
  }
  auto ms = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  std::map<std::string, bool> seen;  // title -> seen in the last look
  double silentFrom = 0, longest = 0, resultAt = -1, progressAt = -1;
  bool feedback = false;
  while (ms() < seconds * 1000) {
    std::vector<std::pair<Window, std::string>> windows;
    Named(d, DefaultRootWindow(d), 0, windows);
    std::map<std::string, bool> now;
    for (const auto& [w, title] : windows) now[title] = now[title] || Painted(d, w);
    const double t = ms();
    for (const auto& [title, painted] : now)
      if (painted && !seen[title]) std::printf("%8.0f ms  seen  %s\n", t, title.c_str());
    for (const auto& [title, painted] : seen)
      if (painted && !now[title]) std::printf("%8.0f ms  gone  %s\n", t, title.c_str());
    seen = now;
    bool resultSeen = false, progressSeen = false;
    for (const auto& [title, painted] : now) {
      resultSeen = resultSeen || (painted && title.find(result) != std::string::npos);
      progressSeen = progressSeen || (painted && title.find(progress) != std::string::npos);
    }
    if (progressSeen && progressAt < 0) progressAt = t;
    const bool shows = resultSeen || progressSeen;
    if (shows && !feedback) longest = std::max(longest, t - silentFrom);
    if (!shows && feedback) silentFrom = t;
    feedback = shows;
    if (resultSeen) {
      resultAt = t;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (resultAt < 0) longest = std::max(longest, ms() - silentFrom);
  std::printf("progress_ms=%.0f result_ms=%.0f longest_silence_ms=%.0f\n", progressAt, resultAt, longest);
  XCloseDisplay(d);
  return resultAt >= 0 ? 0 : 1;
}
