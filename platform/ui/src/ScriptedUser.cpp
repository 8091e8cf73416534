// The scripted user (see ScriptedUser.h).
#include "ui/ScriptedUser.h"
#include <algorithm>
#include <sstream>
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Headless.h"
#include "ui/Menus.h"

namespace korva {

// Drives the program as a person would: it finds components by name, sends mouse and key events to
// their window and raises an error when a step cannot be done. Most steps work on the window that
// is active at that moment, so the same name can mean another component once a dialog opens. A
// script is split into lines by QueueScript, which hands steps to the headless backend; each
// ordinary step later comes back through RunStep and the verb table. Lines that answer a save or
// print dialog become backend steps of their own and skip RunStep.
TScriptedUser& User() {
  static TScriptedUser u;
  return u;
}

// Asked afresh for each step instead of being kept, because a step may open or close windows.
TCustomForm* TScriptedUser::Target() const {
  TCustomForm* f = Application().ActiveForm();
  if (!f) throw EComponentError("no window is open");
  return f;
}

TComponent* TScriptedUser::Find(const std::string& name) const {
  TCustomForm* f = Target();
  // The active window's own name stands for the window itself, which lets a step act on the form.
  if (SameText(name, f->Name())) return f;
  std::string n = name;
  if (auto dot = name.find('.'); dot != std::string::npos) {
    // Form.Component names another open form.
    std::string formName = name.substr(0, dot);
    n = name.substr(dot + 1);
    f = nullptr;
    // Hidden forms are passed over, and among several visible ones of the same name the last in
    // the list is taken.
    for (TCustomForm* g : Application().Forms())
      if (SameText(g->Name(), formName) && g->Visible()) f = g;
    if (!f) throw EComponentError("no open window named " + formName);
  }
  if (TComponent* c = f->FindComponent(n)) return c;
  throw EComponentError("the window " + f->Name() + " has no component named " + n);
}

namespace {
TControl* FindControl(const TScriptedUser& u, const std::string& name) {
  // Find raises for an unknown name, so a null here means that the component exists but is not a
  // control, such as a menu item.
  auto* c = dynamic_cast<TControl*>(u.Find(name));
  if (!c) throw EComponentError(name + " is not a control");
  return c;
}
// Keeps a script from doing what a person could not: the control must be showing, and its parents
// count as well as itself when testing for enabled.
void RequireUsable(TControl* c) {
  if (!c->Showing()) throw EComponentError(c->Name() + " is not visible");
  if (!c->EnabledInChain()) throw EComponentError(c->Name() + " is disabled");
}
}  // namespace

// Takes x and y relative to the control and adds its origin, since the form dispatches the events.
// The move comes first, as a real pointer arrives before it presses.
void TScriptedUser::ClickAt(TControl* c, int x, int y, bool dbl, bool right) {
  TCustomForm* f = c->Form();
  if (!f) throw EComponentError(c->Name() + " is not on a window");
  // The form is its own origin, so no offset is added when it is the target.
  TPoint o = c == f ? TPoint{0, 0} : c->FormOrigin();
  TMouseButton b = right ? TMouseButton::mbRight : TMouseButton::mbLeft;
  TShiftState s = right ? ssRight : ssLeft;
  f->DispatchMouse(TMouseAction::maMove, b, 0, o.X + x, o.Y + y);
  f->DispatchMouse(TMouseAction::maDown, b, s, o.X + x, o.Y + y);
  f->DispatchMouse(TMouseAction::maUp, b, s, o.X + x, o.Y + y);
  // A double click is a full click followed by a second press marked ssDouble and its release, so
  // the single click is seen first.
  if (dbl) {
    f->DispatchMouse(TMouseAction::maDown, b, s | ssDouble, o.X + x, o.Y + y);
    f->DispatchMouse(TMouseAction::maUp, b, s, o.X + x, o.Y + y);
  }
}

void TScriptedUser::Focus(const std::string& name) {
  auto* w = dynamic_cast<TWinControl*>(FindControl(*this, name));
  if (!w) throw EComponentError(name + " cannot take the focus");
  RequireUsable(w);
  TCustomForm* f = w->Form();
  // Skipped when the control already has the focus, so focus handlers do not run again.
  if (f->ActiveControl() != w) GuardedCall(f, [&] { w->SetFocus(); });
}

void TScriptedUser::Type(const std::string& name, const std::string& text) {
  Focus(name);
  auto* w = dynamic_cast<TWinControl*>(FindControl(*this, name));
  // Asking for the focus does not ensure getting it. Without this check the text would go to
  // whichever control holds it.
  if (w->Form()->ActiveControl() != w) throw EComponentError(name + " did not take the focus");
  TypeText(text);
}

void TScriptedUser::TypeText(const std::string& text) {
  for (char32_t ch : Utf8ToUtf32(text)) {
    // Looked up for each character, because a handler of the previous one may have changed the
    // active window.
    TCustomForm* f = Target();
    Word key = 0;
    TShiftState shift = 0;
    // Letter keys use the upper-case code: 'a' sends key 'A' without shift, and 'A' the same key
    // with ssShift. Characters such as ',' keep key 0 and are sent as a character only, with no
    // key down or up.
    if (ch >= 'a' && ch <= 'z') key = static_cast<Word>(ch - 'a' + 'A');
    else if (ch >= 'A' && ch <= 'Z') { key = static_cast<Word>(ch); shift = ssShift; }
    else if (ch >= '0' && ch <= '9') key = static_cast<Word>(ch);
    else if (ch == ' ') key = VK_SPACE;
    bool consumed = key ? f->DispatchKeyDown(key, shift) : false;
    // A key press that a handler has consumed produces no character.
    if (!consumed) f->DispatchChar(ch);
    if (key) f->DispatchKeyUp(key, shift);
  }
}

// An empty name sends the key to the active window and leaves the focus where it is.
void TScriptedUser::Press(const std::string& name, Word key, TShiftState shift) {
  if (!name.empty()) Focus(name);
  TCustomForm* f = Target();
  bool consumed = f->DispatchKeyDown(key, shift);
  if (!consumed) {
    // Target is asked again since the key-down handler may have changed the active window.
    if (char32_t ch = CharForKey(key, shift)) Target()->DispatchChar(ch);
  }
  // Uses ActiveForm and not Target: the key may have closed the last window, which is no error,
  // and there is then nobody to receive the release.
  if (TCustomForm* g = Application().ActiveForm()) g->DispatchKeyUp(key, shift);
}

// Cuts modifiers off the front and reads what remains as one key. "Ctrl+Shift+F5" sets ssCtrl and
// ssShift, then gives VK_F1 + 4. On failure it returns false and leaves key unset, though shift
// may already have changed.
bool ParseKeys(const std::string& text, Word& key, TShiftState& shift) {
  shift = 0;
  std::string t = text;
  for (;;) {
    auto plus = t.find('+');
    // A plus sign at the start or the end does not separate a modifier, so the loop stops there.
    if (plus == std::string::npos || plus == 0 || plus + 1 >= t.size()) break;
    std::string mod = t.substr(0, plus);
    if (SameText(mod, "Shift")) shift |= ssShift;
    else if (SameText(mod, "Ctrl")) shift |= ssCtrl;
    else if (SameText(mod, "Alt")) shift |= ssAlt;
    else return false;
    t = t.substr(plus + 1);
  }
  static const std::pair<const char*, Word> names[] = {
      {"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Tab", VK_TAB}, {"Esc", VK_ESCAPE},
      {"Escape", VK_ESCAPE}, {"Space", VK_SPACE}, {"Backspace", VK_BACK}, {"BkSp", VK_BACK},
      {"Delete", VK_DELETE}, {"Del", VK_DELETE}, {"Insert", VK_INSERT}, {"Home", VK_HOME},
      {"End", VK_END}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
      {"PgUp", VK_PRIOR}, {"PageUp", VK_PRIOR}, {"PgDn", VK_NEXT}, {"PageDown", VK_NEXT}};
  for (auto& [n, k] : names)
    if (SameText(n, t)) { key = k; return true; }
  // Needs a digit after the letter, so "F" alone falls through to the single-character case; F0 or
  // F13 name no key.
  if (t.size() >= 2 && (t[0] == 'F' || t[0] == 'f')) {
    int n = StrToIntDef(t.substr(1), 0);
    if (n >= 1 && n <= 12) { key = static_cast<Word>(VK_F1 + n - 1); return true; }
  }
  if (t.size() == 1 && std::isalnum(static_cast<unsigned char>(t[0]))) {
    key = static_cast<Word>(std::toupper(static_cast<unsigned char>(t[0])));
    return true;
  }
  return false;
}

void TScriptedUser::PressKeys(const std::string& name, const std::string& keys) {
  Word key;
  TShiftState shift;
  if (!ParseKeys(keys, key, shift)) throw EConvertError("unknown key " + keys);
  Press(name, key, shift);
}

void TScriptedUser::Click(const std::string& name) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  // Aims at the middle, rounded down: 37, 12 for a control of 75 by 25.
  ClickAt(c, c->Width() / 2, c->Height() / 2, false, false);
}

void TScriptedUser::DblClick(const std::string& name) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  ClickAt(c, c->Width() / 2, c->Height() / 2, true, false);
}

void TScriptedUser::RightClick(const std::string& name) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  ClickAt(c, c->Width() / 2, c->Height() / 2, false, true);
}

void TScriptedUser::Hover(const std::string& name) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  TPoint o = c->FormOrigin();
  // Only a move with no button held, so the pointer rests over the control and nothing is pressed.
  c->Form()->DispatchMouse(TMouseAction::maMove, TMouseButton::mbLeft, 0, o.X + c->Width() / 2, o.Y + c->Height() / 2);
}

void TScriptedUser::Pick(const std::string& name, const std::string& item) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  // A handler that fails was still run: only a missing item is an error here.
  bool ok = false, failed = true;
  // The flag is cleared as the last act of the call, so an exception in a handler leaves it set
  // and is not reported a second time as a missing item. Row and Title work the same way.
  GuardedCall(c, [&] { ok = c->UserPickItem(item); failed = false; });
  if (!ok && !failed) throw EComponentError(name + " has no item " + item);
}

void TScriptedUser::Row(const std::string& name, int row) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  // A handler that fails was still run: only a missing item is an error here.
  bool ok = false, failed = true;
  GuardedCall(c, [&] { ok = c->UserPickRow(row); failed = false; });
  if (!ok && !failed) throw EComponentError(name + " has no row " + std::to_string(row));
}

void TScriptedUser::Title(const std::string& name, const std::string& column) {
  TControl* c = FindControl(*this, name);
  RequireUsable(c);
  // A handler that fails was still run: only a missing item is an error here.
  bool ok = false, failed = true;
  GuardedCall(c, [&] { ok = c->UserClickTitle(column); failed = false; });
  if (!ok && !failed) throw EComponentError(name + " has no column " + column);
}

void TScriptedUser::Menu(const std::string& item) {
  auto* m = dynamic_cast<TMenuItem*>(Find(item));
  if (!m) throw EComponentError(item + " is not a menu item");
  // Looks at the item's own flags and not at those of its parent items.
  if (!m->Enabled || !m->Visible) throw EComponentError(item + " is not available");
  // Runs the item's handler directly; the menu does not have to be open.
  GuardedCall(m, [&] { m->Click(); });
}

void TScriptedUser::Answer(const std::string& button) {
  TCustomForm* f = Target();
  // Takes the first showing control, in component order, whose name or caption fits. A caption is
  // compared without its mnemonic mark, so "Cancel" finds "&Cancel". If that control is disabled
  // the step raises and does not look further.
  for (int i = 0; i < f->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TControl*>(f->Components(i));
    if (!c || !c->Showing()) continue;
    if (SameText(c->Name(), button) || SameText(StripMnemonic(c->Caption()), button)) {
      RequireUsable(c);
      ClickAt(c, c->Width() / 2, c->Height() / 2, false, false);
      return;
    }
  }
  throw EComponentError("the window " + f->Name() + " has no button " + button);
}

void TScriptedUser::Snapshot(const std::string& path) { Target()->SaveToPng(path); }

void TScriptedUser::Queue(std::function<void()> step, std::string where) {
  auto* h = Headless();
  if (!h) throw EInvalidOperation("queued steps need the headless backend");
  THeadlessBackend::Step s;
  s.action = std::move(step);
  // Goes along with the action so that the step can be traced to its script line.
  s.where = std::move(where);
  h->Push(std::move(s));
}

void TScriptedUser::QueueSave(const std::string& path) {
  auto* h = Headless();
  if (!h) throw EInvalidOperation("queued steps need the headless backend");
  THeadlessBackend::Step s;
  s.kind = THeadlessBackend::Step::Save;
  // An empty path stands for cancelling the dialog.
  s.accept = !path.empty();
  s.path = path;
  h->Push(std::move(s));
}

void TScriptedUser::QueuePrint(const std::string& printer, const std::string& file, bool accept, int copies) {
  auto* h = Headless();
  if (!h) throw EInvalidOperation("queued steps need the headless backend");
  THeadlessBackend::Step s;
  s.kind = THeadlessBackend::Step::Print;
  s.accept = accept;
  s.printer = printer;
  s.path = file;
  s.copies = copies;
  // Derived from the path: naming a file is what makes this a print to file.
  s.toFile = !file.empty();
  h->Push(std::move(s));
}

void TScriptedUser::QueuePrintToOfferedFile(const std::string& printer, int copies) {
  auto* h = Headless();
  if (!h) throw EInvalidOperation("queued steps need the headless backend");
  THeadlessBackend::Step s;
  s.kind = THeadlessBackend::Step::Print;
  s.printer = printer;
  s.copies = copies;
  // Asks for a file but leaves the path empty, which QueuePrint cannot express because there an
  // empty file means the printer.
  s.toFile = true;
  h->Push(std::move(s));
}

void TScriptedUser::QueuePrintPages(const std::string& file, const std::string& pages, bool postScript) {
  auto* h = Headless();
  if (!h) throw EInvalidOperation("queued steps need the headless backend");
  THeadlessBackend::Step s;
  s.kind = THeadlessBackend::Step::Print;
  s.path = file;
  s.toFile = true;
  s.postScript = postScript;
  std::size_t start = 0;
  // For "1-3, 5" the first round cuts "1-3" and adds 1 to 3, the second cuts " 5" and adds 5 to 5;
  // start is then 7, past the size of 6, and the loop ends. It runs at least once, so an empty
  // string reaches StrToInt as well.
  while (start <= pages.size()) {
    const std::size_t comma = std::min(pages.find(',', start), pages.size());
    const std::string t = Trim(pages.substr(start, comma - start));
    start = comma + 1;
    const auto dash = t.find('-');
    const int from = StrToInt(Trim(t.substr(0, dash)));
    const int to = dash == std::string::npos ? from : StrToInt(Trim(t.substr(dash + 1)));
    s.ranges.emplace_back(from, to);
  }
  // Pushed only after every range was read, so a bad number queues nothing.
  h->Push(std::move(s));
}

namespace {
// First word and the rest of a line; "..." keeps blanks.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
  std::string t = TrimLeft(s);
  // A quoted first word may contain blanks: "Main form" x gives Main form and x. With no closing
  // quote the text is split at the first blank, quote included.
  if (!t.empty() && t[0] == '"') {
    auto end = t.find('"', 1);
    if (end != std::string::npos) return {t.substr(1, end - 1), Trim(t.substr(end + 1))};
  }
  auto sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, ""};
  return {t.substr(0, sp), TrimLeft(t.substr(sp + 1))};
}
std::string Unquote(const std::string& s) {
  // Needs both quotes, so a single quote character alone stays as it is.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}
}  // namespace

namespace {
// The steps a script runs when the program waits for input ("save" and
// "print" answer dialogs instead and are read in QueueScript). A step gets
// the rest of its line and a check that raises when the line is incomplete.
using NeedFn = const std::function<void(bool)>&;
struct ScriptVerb {
  const char* name;
  // A plain function pointer, so the entries below cannot capture anything; the user object and
  // the check come in as arguments.
  void (*run)(TScriptedUser& u, const std::string& rest, NeedFn need);
};
const ScriptVerb kScriptVerbs[] = {
    {"type", [](TScriptedUser& u, const std::string& rest, NeedFn need) {
       auto [name, text] = SplitWord(rest);
       need(!name.empty());
       // Only the name is required. Without text the step just moves the focus.
       u.Type(name, Unquote(text));
     }},
    {"press", [](TScriptedUser& u, const std::string& rest, NeedFn need) {
       auto [a, b] = SplitWord(rest);
       need(!a.empty());
       // One word is the key itself, for whatever has the focus; with two, the first names the
       // control and the second the key.
       if (b.empty()) u.PressKeys("", a);
       else u.PressKeys(a, b);
     }},
    {"click", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.Click(rest); }},
    {"dblclick", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.DblClick(rest); }},
    {"rightclick", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.RightClick(rest); }},
    {"hover", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.Hover(rest); }},
    {"pick", [](TScriptedUser& u, const std::string& rest, NeedFn need) {
       auto [name, item] = SplitWord(rest);
       need(!name.empty());
       u.Pick(name, Unquote(item));
     }},
    {"row", [](TScriptedUser& u, const std::string& rest, NeedFn need) {
       auto [name, n] = SplitWord(rest);
       need(!name.empty() && !n.empty());
       u.Row(name, StrToInt(n));
     }},
    {"title", [](TScriptedUser& u, const std::string& rest, NeedFn need) {
       auto [name, col] = SplitWord(rest);
       need(!name.empty() && !col.empty());
       u.Title(name, Unquote(col));
     }},
    {"menu", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.Menu(rest); }},
    {"answer", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.Answer(Unquote(rest)); }},
    {"snapshot", [](TScriptedUser& u, const std::string& rest, NeedFn need) { need(!rest.empty()); u.Snapshot(Unquote(rest)); }},
    {"wait", [](TScriptedUser&, const std::string&, NeedFn) { Application().ProcessMessages(); }},
};
const ScriptVerb* FindVerb(const std::string& verb) {
  for (const ScriptVerb& v : kScriptVerbs)
    if (SameText(v.name, verb)) return &v;
  // Null tells the caller that the verb is unknown, and each caller raises with its own script
  // position.
  return nullptr;
}
}  // namespace

void TScriptedUser::RunStep(const std::string& line, const std::string& where) {
  auto [verb, rest] = SplitWord(line);
  const ScriptVerb* v = FindVerb(verb);
  if (!v) throw EConvertError(where + ": unknown step " + verb);
  // The check is called by the verb before it acts, so an incomplete line raises without having
  // done anything.
  v->run(*this, rest, [&](bool ok) { if (!ok) throw EConvertError(where + ": incomplete step: " + line); });
}

// Reads the whole script at once but runs none of it. An error in a line raises immediately, while
// the steps of earlier lines are already queued.
void TScriptedUser::QueueScript(const std::string& text, const std::string& fileName) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the position in messages matches the
    // file.
    ++n;
    // getline leaves the carriage return of Windows line ends in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::string where = fileName + ":" + std::to_string(n);
    auto [verb, rest] = SplitWord(t);
    if (SameText(verb, "save")) {
      if (rest.empty()) throw EConvertError(where + ": save needs a path or cancel");
      // The quotes are still on the text here, so a quoted "cancel" is a file of that name and the
      // bare word cancels.
      QueueSave(SameText(rest, "cancel") ? std::string() : Unquote(rest));
      continue;
    }
    if (SameText(verb, "print")) {
      if (SameText(rest, "cancel")) { QueuePrint("", "", false); continue; }
      std::string printer, file;
      bool toFile = false;
      int copies = 1;
      bool first = true;
      // Takes one option per round. For Laser copies 2 file out.pdf it reads the printer, then the
      // count 2, then the path. The loop header clears first after each round, so a printer is
      // accepted only as the very first word.
      for (std::string more = rest; !more.empty(); first = false) {
        auto [word, after] = SplitWord(more);
        if (SameText(word, "file")) {
          toFile = true;
          // The path is all the rest of the line, so "file" has to be the last option.
          file = Unquote(after);
          break;
        }
        if (SameText(word, "copies")) {
          auto [n, next] = SplitWord(after);
          if (!TryStrToInt(n, copies) || copies < 1)
            throw EConvertError(where + ": print copies needs a number of copies from 1");
          more = next;
        } else if (first) {
          printer = word;
          more = after;
        } else {
          throw EConvertError(where + ": print takes a printer, 'copies N' and 'file [PATH]'");
        }
      }
      // The word "file" without a path accepts the file name that the dialog offers.
      if (toFile && file.empty()) QueuePrintToOfferedFile(printer, copies);
      else QueuePrint(printer, file, true, copies);
      continue;
    }
    // Checked now, so a misspelt verb shows up while queueing and not halfway through the run.
    // Missing arguments are found only when the step runs.
    if (!FindVerb(verb)) throw EConvertError(where + ": unknown step " + verb);
    // The line and its position are copied into the step, since these locals are gone when it
    // runs. The user object is held by pointer and must outlive the queue.
    Queue([this, t, where] { RunStep(t, where); }, where);
  }
}

}  // namespace korva
