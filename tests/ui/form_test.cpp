// Forms and the application: focus and exit checks, tab order, key routing
// (shortcuts, key preview, Alt mnemonics), modal runs, closing, release,
// posted messages, exception routing, the cursor.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "../FileWriteChecks.h"
#include "i18n/Language.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Headless.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/ScriptedUser.h"
#include "ui/SpeedButton.h"
#include "rtl/SysUtils.h"

using namespace korva;

namespace {

// Gives one test its own form and deletes it on leaving scope, also when an ASSERT returns early.
// The controls are built with the form as their owner, so tests keep plain pointers to them and
// never delete them.
struct Window {
  TForm* form = new TForm(&Application());
  ~Window() { delete form; }
  // Without a parent the control goes straight onto the form. The name matters because the
  // scripted user finds controls by it. A negative tabOrder leaves the order that creation gave;
  // for types not derived from TWinControl the argument is ignored, since the if constexpr drops
  // the SetTabOrder call for them.
  template <class T>
  T* Add(const std::string& name, TWinControl* parent = nullptr, int tabOrder = -1) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent ? parent : form);
    if constexpr (std::is_base_of_v<TWinControl, T>)
      if (tabOrder >= 0) c->SetTabOrder(tabOrder);
    return c;
  }
};

// The application, the headless backend and the list of shown messages outlive a test, so they are
// emptied before each one; checks such as "exactly one report" depend on that. Work area and
// language are not reset here, so a test that changes them has to put them back itself.
class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Headless()->ClearSteps();
    Application().OnException = nullptr;
    Application().Reports.clear();
    ShownMessages().clear();
    Headless()->beeps = 0;
  }
};

}  // namespace

TEST_F(FormTest, ExitHandlerThatRaisesKeepsTheFocus) {
  Window w;
  auto* a = w.Add<TEdit>("a");
  auto* b = w.Add<TEdit>("b");
  std::vector<std::string> log;
  bool refuse = true;
  // The handler logs before it throws, so a refused exit leaves a trace too. It reads refuse by
  // reference, which lets the same handler pass the second Tab.
  a->OnExit = [&](TObject*) { log.push_back("exit a"); if (refuse) throw EAbort(); };
  b->OnEnter = [&](TObject*) { log.push_back("enter b"); };
  w.form->Show();
  ASSERT_EQ(w.form->ActiveControl(), a);  // the first control in tab order
  // With an empty name no control is looked up: the key goes to the one that has the focus.
  User().Press("", VK_TAB);
  EXPECT_EQ(w.form->ActiveControl(), a);
  EXPECT_TRUE(ShownMessages().empty());   // the silent abort shows nothing
  refuse = false;
  User().Press("", VK_TAB);
  EXPECT_EQ(w.form->ActiveControl(), b);
  // One "exit a" for the refused Tab and one for the accepted Tab. "enter b" appears once because
  // the refused move never got as far as b.
  EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit a", "enter b"}));
}

TEST_F(FormTest, ActiveControlNoneRunsTheExitHandler) {
  Window w;
  auto* a = w.Add<TEdit>("a");
  int exits = 0;
  a->OnExit = [&](TObject*) { ++exits; };
  w.form->Show();
  // Moving the focus to nothing still counts as leaving a, so its exit handler must run although
  // no other control is entered.
  w.form->SetActiveControl(nullptr);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(w.form->ActiveControl(), nullptr);
}

TEST_F(FormTest, TabOrderCrossesNestedContainersAndSkipsWhatCannotFocus) {
  Window w;
  auto* first = w.Add<TEdit>("first", nullptr, 0);
  auto* panel = w.Add<TPanel>("panel", nullptr, 1);
  // inner2 is created before inner1 but has the higher tab order, so the expected sequence can
  // only come from the tab orders and not from creation.
  auto* inner2 = w.Add<TEdit>("inner2", panel, 1);
  auto* inner1 = w.Add<TEdit>("inner1", panel, 0);
  auto* hidden = w.Add<TEdit>("hidden", nullptr, 2);
  auto* disabled = w.Add<TEdit>("disabled", nullptr, 3);
  auto* noStop = w.Add<TEdit>("noStop", nullptr, 4);
  auto* last = w.Add<TButton>("last", nullptr, 5);
  hidden->SetVisible(false);
  disabled->SetEnabled(false);
  noStop->TabStop = false;
  w.form->Show();
  std::vector<TWinControl*> seen;
  for (int i = 0; i < 5; ++i) {
    // The focus is noted before each move, so five passes give the start, three moves and the wrap
    // from last back to first. The fifth move then leaves the focus on inner1.
    seen.push_back(w.form->ActiveControl());
    w.form->Perform(WM_NEXTDLGCTL, 0, 0);
  }
  EXPECT_EQ(seen, (std::vector<TWinControl*>{first, inner1, inner2, last, first}));
  // Going back from inner1 leaves the panel and lands on first; one more step back wraps round to
  // last, again passing over the hidden, the disabled and the no-stop edit.
  User().Press("", VK_TAB, ssShift);
  EXPECT_EQ(w.form->ActiveControl(), first);
  User().Press("", VK_TAB, ssShift);
  EXPECT_EQ(w.form->ActiveControl(), last);
}

TEST_F(FormTest, ShortcutsResolveFromTheFocusedControlOutwards) {
  Window w;
  auto* panel = w.Add<TPanel>("panel");
  auto* edit = w.Add<TEdit>("edit", panel);
  auto* other = w.Add<TEdit>("other");
  std::vector<std::string> log;
  // Builds a popup menu with a single item whose click logs the given name. The name is kept as a
  // pointer, which is fine for the string literals passed here; the form owns menu and item.
  auto menu = [&](const char* name, TShortCut sc, bool enabled = true) {
    auto* m = new TPopupMenu(w.form);
    auto* item = new TMenuItem(w.form);
    item->ShortCut = sc;
    item->Enabled = enabled;
    item->OnClick = [&log, name](TObject*) { log.push_back(name); };
    m->Items()->Add(item);
    return m;
  };
  // The edit sits in the panel and the panel on the form, and each level gets a different key, so
  // the log tells which level answered.
  edit->SetPopupMenu(menu("edit enter", VK_RETURN));
  panel->SetPopupMenu(menu("panel F3", VK_F3));
  w.form->SetPopupMenu(menu("form esc", VK_ESCAPE));
  // other lies directly on the form, so the panel's F3 is not on its way outwards and cannot stand
  // in for the disabled item.
  other->SetPopupMenu(menu("other F3 disabled", VK_F3, false));
  w.form->Show();
  User().Press("edit", VK_RETURN);
  User().Press("edit", VK_F3);
  User().Press("edit", VK_ESCAPE);
  User().Press("other", VK_RETURN);   // no menu of its own: the key passes on
  User().Press("other", VK_F3);       // its item is disabled: not a shortcut
  User().Press("other", VK_ESCAPE);
  // Six presses leave four entries: Enter and F3 pressed in other find no enabled item on the way
  // from other to the form.
  EXPECT_EQ(log, (std::vector<std::string>{"edit enter", "panel F3", "form esc", "form esc"}));
  EXPECT_EQ(edit->Text(), "");  // the shortcut consumed the Enter
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndMayConsumeThem) {
  Window w;
  auto* edit = w.Add<TEdit>("edit");
  std::string order;
  w.form->KeyPreview = true;
  // Setting the character to 0 consumes it: neither the edit's handler nor its text sees it
  // afterwards.
  w.form->OnKeyPress = [&](TObject*, char32_t& k) { order += "F"; if (k == U'x') k = 0; };
  edit->OnKeyPress = [&](TObject*, char32_t&) { order += "E"; };
  w.form->Show();
  User().Type("edit", "axb");
  EXPECT_EQ(edit->Text(), "ab");
  // a gives "FE", x only "F" because the form cleared it, and b "FE" again.
  EXPECT_EQ(order, "FEFFE");
}

// The characters keys bring, as both backends deliver them to OnKeyPress:
// the GTK backend takes only the control characters (text comes from its
// input method), the scripted user takes all of them.
TEST(KeyCharacters, ControlAndPlainCharactersOfKeys) {
  // control is what ControlCharForKey must return and plain what CharForKey must return; 0 means
  // the key brings no character. Ctrl with a letter gives the letter's place in the alphabet, so
  // Ctrl+P is 16, but adding Alt takes the character away.
  struct Case { const char* keys; char32_t control, plain; };
  const Case cases[] = {
      {"Ctrl+P", 16, 16},      {"Ctrl+A", 1, 1},     {"Ctrl+Z", 26, 26},  {"Ctrl+Alt+P", 0, 0},
      {"Enter", 13, 13},       {"Shift+Enter", 13, 13}, {"Esc", 27, 27},  {"Backspace", 8, 8},
      {"Tab", 9, 9},           {"Ctrl+Enter", 0, 0}, {"Alt+Enter", 0, 0}, {"Alt+V", 0, 0},
      {"P", 0, U'p'},          {"Shift+P", 0, U'P'}, {"7", 0, U'7'},     {"Shift+7", 0, 0},
      {"Space", 0, U' '},      {"F3", 0, 0},         {"Ctrl+F3", 0, 0},  {"Down", 0, 0},
  };
  for (const Case& c : cases) {
    Word key = 0;
    TShiftState shift = 0;
    // Stops the test when a key name cannot be parsed, since key and shift would then say nothing
    // about the two functions below.
    ASSERT_TRUE(ParseKeys(c.keys, key, shift)) << c.keys;
    EXPECT_EQ(ControlCharForKey(key, shift), c.control) << c.keys;
    EXPECT_EQ(CharForKey(key, shift), c.plain) << c.keys;
  }
}

TEST_F(FormTest, PressedKeysBringTheirCharactersToThePreviewHandler) {
  Window w;
  w.Add<TEdit>("edit");
  w.form->KeyPreview = true;
  std::u32string seen;
  // Every character is noted and then cleared, so the edit gets none of them.
  w.form->OnKeyPress = [&](TObject*, char32_t& k) { seen += k; k = 0; };
  w.form->Show();
  for (const char* keys : {"Ctrl+P", "Enter", "Esc", "Shift+Q", "Alt+Q"}) User().PressKeys("edit", keys);
  // Five keys bring four characters, as Alt+Q has none. VK_RETURN and VK_ESCAPE can stand for
  // characters here because their codes, 13 and 27, are also the control characters of those keys.
  EXPECT_EQ(seen, std::u32string({CtrlChar('P'), VK_RETURN, VK_ESCAPE, U'Q'}));
}

TEST_F(FormTest, AltMnemonicRunsButtonsThatAreVisibleAndEnabled) {
  Window w;
  w.Add<TEdit>("edit");
  auto* sb = w.Add<TSpeedButton>("sb");
  auto* hidden = w.Add<TSpeedButton>("hidden");
  sb->SetCaption("&Visualiza");
  hidden->SetCaption("&Imprime");
  hidden->SetVisible(false);
  int runs = 0, hiddenRuns = 0;
  sb->OnClick = [&](TObject*) { ++runs; };
  hidden->OnClick = [&](TObject*) { ++hiddenRuns; };
  w.form->Show();
  User().PressKeys("edit", "Alt+V");
  User().PressKeys("edit", "Alt+I");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(hiddenRuns, 0);
  // Both combinations were pressed in the edit. Neither may leave its letter there, not even
  // Alt+I, which ran nothing.
  EXPECT_EQ(dynamic_cast<TEdit*>(w.form->FindComponent("edit"))->Text(), "");
}

// A window centred on the screen is centred in the part windows may take,
// as the backend tells it; too big a window starts at its corner.
TEST_F(FormTest, CentredWindowsGoToTheMiddleOfTheWorkArea) {
  // The area is given as left, top, right, bottom. In the second row it is 1280 by 800, so a 400
  // by 300 window goes to 100 + (1280 - 400) / 2 = 540 and 50 + (800 - 300) / 2 = 300. In the
  // third row the same sum would give 100 - 360 = -260, so the area's corner is used instead.
  struct Case { TRect area; int width, height; TPoint at; };
  const Case cases[] = {
      {Rect(0, 0, 1024, 768), 400, 300, {312, 234}},
      {Rect(100, 50, 1380, 850), 400, 300, {540, 300}},
      {Rect(100, 50, 1380, 850), 2000, 1000, {100, 50}},
  };
  // The headless work area is shared by later tests. The loop uses only EXPECT, which does not
  // return, so the line that puts it back is reached after a failed case too.
  const TRect kept = Headless()->workArea;
  for (const Case& c : cases) {
    Headless()->workArea = c.area;
    Window w;
    w.form->Position = TPosition::poScreenCenter;
    // The bounds start at 0, 0, so the position checked below must come from Show.
    w.form->SetBounds(0, 0, c.width, c.height);
    w.form->Show();
    EXPECT_EQ((TPoint{w.form->Left(), w.form->Top()}), c.at) << c.area.Left << "," << c.width;
  }
  Headless()->workArea = kept;
}

TEST_F(FormTest, ModalRunEndsWithTheModalResultAndHonoursCloseQuery) {
  Window w;
  auto* ok = w.Add<TButton>("ok");
  ok->ModalResult = mrOk;
  bool allow = false;
  int closes = 0;
  w.form->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  w.form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  // ShowModal returns only when the window closes, so the clicks are queued first and run inside
  // the modal loop. The first click sets the modal result, but the query says no and the loop goes
  // on to the second step.
  User().Queue([&] { User().Click("ok"); });           // refused by the close query
  User().Queue([&] { allow = true; User().Click("ok"); });
  EXPECT_EQ(w.form->ShowModal(), mrOk);
  // The refused attempt must not reach OnClose; only the accepted one does.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(w.form->Visible());
  EXPECT_TRUE(Application().Reports.empty());
}

TEST_F(FormTest, ModalWindowWhoseScriptRunsOutIsCancelledAndReported) {
  Window w;
  w.form->SetName("Lonely");
  // No step is queued, so nobody could ever close this window. The run has to end by itself, and
  // the report must name the window so that the script at fault can be found.
  EXPECT_EQ(w.form->ShowModal(), mrCancel);
  ASSERT_EQ(Application().Reports.size(), 1u);
  EXPECT_NE(Application().Reports[0].find("Lonely"), std::string::npos);
}

TEST_F(FormTest, CloseActionFreeReleasesAfterPendingMessages) {
  // Not a Window here: the form frees itself through caFree, and the helper's destructor would
  // delete it a second time.
  auto* f = new TForm(&Application());
  bool destroyed = false;
  f->OnDestroy = [&](TObject*) { destroyed = true; };
  f->OnClose = [](TObject*, TCloseAction& a) { a = TCloseAction::caFree; };
  f->Show();
  f->Close();
  // Close only asks for the release. The form is still alive when Close returns, so code that is
  // running inside it can finish; the message loop destroys it later.
  EXPECT_FALSE(destroyed);
  Application().ProcessMessages();
  EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, PostedMessagesRunInOrderAndReleaseNeverFreesTwice) {
  std::vector<int> order;
  Application().PostMessage([&] { order.push_back(1); });
  // The failure is caught for this message alone, so the third one still runs and the order stays
  // 1, 2, 3.
  Application().PostMessage([&] { order.push_back(2); throw Exception("boom"); });
  Application().PostMessage([&] { order.push_back(3); });
  // SetUp cleared OnException, so the error appears in a modal box. Its answer must be queued
  // before the messages are processed.
  User().Queue([] { User().Answer("OK"); });  // the error shown by the default display
  Application().ProcessMessages();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(ShownMessages().size(), 1u);
  // The default display ends the text with a full stop: "boom" becomes "boom.".
  EXPECT_EQ(ShownMessages()[0].Text, "boom.");
  EXPECT_EQ(ShownMessages()[0].Type, TMsgDlgType::mtError);

  auto* f = new TForm(&Application());
  f->Release();
  f->Release();
  delete f;                              // freed by its owner before the message runs
  Application().ProcessMessages();       // the pending release must not free it again
}

TEST_F(FormTest, ExceptionsFromHandlersGoToTheApplication) {
  Window w;
  auto* b = w.Add<TButton>("b");
  std::string what;
  b->OnClick = [&](TObject*) { throw EConvertError(what); };
  std::vector<std::string> handled;
  w.form->Show();

  // Silent abort: nothing reaches the handler or the screen.
  b->OnClick = [](TObject*) { throw EAbort(); };
  Application().OnException = [&](TObject*, Exception& e) { handled.push_back(e.Message); };
  // EAbort is filtered out before OnException is consulted, so even an installed handler does not
  // hear of it.
  User().Click("b");
  EXPECT_TRUE(handled.empty());

  // Other library exceptions reach OnException.
  b->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  User().Click("b");
  EXPECT_EQ(handled, (std::vector<std::string>{"'x' is not a valid integer value"}));

  // A handler that fails has its own failure shown by the default display.
  Application().OnException = [](TObject*, Exception&) { throw EDatabaseError("ORA-00942"); };
  User().Queue([] { User().Answer("OK"); });
  User().Click("b");
  Application().HandleMessage();
  // The first two clicks showed no box: one was silent, the other went to OnException. The only
  // box is for the failure raised inside the handler, not for the button's exception that led to
  // it.
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].Text, "ORA-00942.");
}

TEST_F(FormTest, CursorIsRestoredOnEveryPath) {
  Screen().SetCursor(crDefault);
  try {
    // The guard lives inside the try block, so unwinding destroys it and restores the cursor
    // before the catch body is entered.
    TCursorGuard g(crHourGlass);
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    throw Exception("fails");
  } catch (const Exception&) {
  }
  EXPECT_EQ(Screen().Cursor(), crDefault);
  // Checks the backend as well as the screen object, since the restored cursor must also have been
  // passed on.
  EXPECT_EQ(Headless()->cursor, crDefault);
}

TEST_F(FormTest, MessageDialogsAnswerAndTranslate) {
  struct Case { TMsgDlgButtons buttons; const char* answer; int result; };
  const Case cases[] = {{mbYesNo, "No", mrNo}, {mbYesNo, "Yes", mrYes}, {mbOKCancel, "Cancel", mrCancel}, {mbOK, "OK", mrOk}};
  for (auto& c : cases) {
    // MessageDlg blocks until it is answered, so the answer has to be waiting before the call.
    User().Queue([&] { User().Answer(c.answer); });
    EXPECT_EQ(MessageDlg("Deseja continuar?", TMsgDlgType::mtConfirmation, c.buttons), c.result);
  }
  // Esc answers with the cancel button (No when there is no Cancel).
  User().Queue([] { User().Press("", VK_ESCAPE); });
  EXPECT_EQ(MessageDlg("?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(ShownMessages().back().Caption, "Confirm");
}

TEST_F(FormTest, DialogTextsFollowTheLanguage) {
  struct Case { int language; const char* caption; const char* yes; };
  // Languages 1 and 3 share the English texts. Placed after the Spanish row, the last one also
  // shows that the texts change back.
  const Case cases[] = {{1, "Warning", "&Yes"}, {2, "Advertencia", "&Sí"}, {3, "Warning", "&Yes"}};
  for (const Case& c : cases) {
    i18n::Dispatcher().SetActiveLanguage(c.language);
    std::string yesCaption;
    User().Queue([&] {
      // The button exists only while the dialog is open, so its caption is read from within the
      // queued step. It is found by the name "Yes" even when the caption is "&Sí": scripts do not
      // depend on the language.
      yesCaption = dynamic_cast<TControl*>(User().Find("Yes"))->Caption();
      User().Answer("No");
    });
    MessageDlg("?", TMsgDlgType::mtWarning, mbYesNo);
    EXPECT_EQ(ShownMessages().back().Caption, c.caption);
    EXPECT_EQ(yesCaption, c.yes);
  }
  // The active language belongs to the whole process and SetUp leaves it alone.
  i18n::Dispatcher().SetActiveLanguage(1);
}

TEST_F(FormTest, FileAndPrinterDialogTitlesFollowTheLanguage) {
  struct Case { int language; const char* save; const char* print; };
  const Case cases[] = {{i18n::Portuguese, "Salvar", "Imprimir"}, {i18n::Spanish, "Guardar", "Imprimir"},
                        {i18n::English, "Save", "Print"}};
  for (const Case& c : cases) {
    i18n::Dispatcher().SetActiveLanguage(c.language);
    TSaveDialog save(nullptr);
    // An empty path cancels the dialog. The backend has noted the title by then, which is all this
    // test needs.
    User().QueueSave("");
    save.Execute();
    EXPECT_EQ(Headless()->dialogTitle, c.save);
    // Both dialogs are made anew on each pass, so this title does not carry over into the next
    // language.
    save.Title = "Exportar";
    User().QueueSave("");
    save.Execute();
    EXPECT_EQ(Headless()->dialogTitle, "Exportar");  // a title of its own is kept
    TPrintDialog print(nullptr);
    User().QueuePrint("", "", false);
    print.Execute();
    EXPECT_EQ(Headless()->dialogTitle, c.print);
  }
  i18n::Dispatcher().SetActiveLanguage(i18n::Portuguese);
}

TEST_F(FormTest, FileAndPrinterDialogsTakeScriptedAnswers) {
  TSaveDialog save(nullptr);
  save.DefaultExt = "xlsx";
  // The path has no extension, so DefaultExt is added to it.
  User().QueueSave("/tmp/relatorio");
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/relatorio.xlsx");
  User().QueueSave("");
  EXPECT_FALSE(save.Execute());
  EXPECT_FALSE(save.Execute());  // no answer at all: cancelled and reported
  // Only the call without an answer is reported; the cancel asked for by the empty path is not.
  EXPECT_EQ(Application().Reports.size(), 1u);

  TPrintDialog print(nullptr);
  User().QueuePrint("Laser", "");
  ASSERT_TRUE(print.Execute());
  EXPECT_EQ(CurrentPrinterName(), "Laser");
  EXPECT_FALSE(print.PrintToFile);

  // "file" alone keeps the file the dialog offers; with a path, that path.
  struct Case {
    const char* step;
    const char* file;
  } cases[] = {{"print file", "/tmp/oferecido.pdf"}, {"print Laser file", "/tmp/oferecido.pdf"},
               {"print file /tmp/outro.pdf", "/tmp/outro.pdf"}};
  for (const auto& c : cases) {
    // One dialog object serves all cases, so what the case before left in it is set back first.
    print.PrintToFile = false;
    print.FileName = "/tmp/oferecido.pdf";
    User().QueueScript(c.step, "print.script");
    ASSERT_TRUE(print.Execute()) << c.step;
    EXPECT_TRUE(print.PrintToFile) << c.step;
    EXPECT_EQ(print.FileName, c.file) << c.step;
  }
}

TEST_F(FormTest, ScriptedPrintAnswersChooseThePrinterTheCopiesAndAFile) {
  // What a step leaves out keeps its default: no printer name, one copy, no file. Quotes let a
  // path contain a space.
  const struct {
    const char* step;
    bool accepted;
    const char* printer;
    int copies;
    const char* file;
  } casos[] = {
      {"print Laser copies 3", true, "Laser", 3, ""},
      {"print copies 2 file \"/tmp/com espaço.pdf\"", true, "", 2, "/tmp/com espaço.pdf"},
      {"print Laser file /tmp/a.pdf", true, "Laser", 1, "/tmp/a.pdf"},
      {"print cancel", false, "", 1, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.step);
    User().QueueScript(c.step, "print.script");
    TPrintDialog print(nullptr);
    EXPECT_EQ(print.Execute(), c.accepted);
    EXPECT_EQ(print.PrinterName, c.printer);
    EXPECT_EQ(print.Copies, c.copies);
    // A file in the table means printing to file: the first character of an empty string is 0.
    EXPECT_EQ(print.PrintToFile, *c.file != 0);
    EXPECT_EQ(print.FileName, c.file);
  }
  // A wrong step is refused when the script is queued, not when it would run: a missing number,
  // zero copies, a word in place of a number, and an unknown word.
  for (const char* wrong : {"print copies", "print copies 0", "print copies x", "print Laser copies 2 cores 3"}) {
    EXPECT_THROW(User().QueueScript(wrong, "print.script"), EConvertError) << wrong;
    // Drops whatever the refused script may have queued, so the next one starts from nothing.
    Headless()->ClearSteps();
  }
}

// With a transcript, a failure that reaches the application's handling is
// written down with its message (what a program driven from outside
// cannot read off the window showing it); the silent abort is not.
TEST_F(FormTest, TheTranscriptTellsTheFailuresTheApplicationHandled) {
  // The process id keeps test runs going on at the same time from sharing one file.
  const std::string path = std::filesystem::temp_directory_path() / ("korva-transcript-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  Headless()->transcript = path;
  std::vector<std::string> handled;
  Application().OnException = [&](TObject*, Exception& e) { handled.push_back(e.Message); };
  GuardedCall(nullptr, [] { throw EConvertError("'31/02/2026' Data inválida"); });
  GuardedCall(nullptr, [] { throw EAbort(); });
  GuardedCall(nullptr, [] { throw EInOutError("duas\nlinhas \"entre aspas\""); });
  // An empty path turns the transcript off again, so later tests do not write to it.
  Headless()->transcript.clear();
  EXPECT_EQ(handled.size(), 2u);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Line breaks and quotes inside a message are escaped, so each failure takes exactly one line
  // and a reader can split the file by lines.
  EXPECT_EQ(text.str(), "error EConvertError \"'31/02/2026' Data inválida\"\n"
                        "error EInOutError \"duas\\nlinhas \\\"entre aspas\\\"\"\n");
  std::filesystem::remove(path);
}

TEST_F(FormTest, ScriptFilesDriveWindowsByName) {
  Window w;
  w.form->SetName("Janela");
  auto* edit = w.Add<TEdit>("edtNome");
  auto* ok = w.Add<TButton>("B_OK");
  ok->ModalResult = mrOk;
  ok->SetBounds(10, 40, 75, 25);
  // The steps wait until ShowModal runs them. type takes the rest of the line, spaces included.
  // Home puts the caret before the M and Shift+Right selects that one letter, which SelText shows
  // below; the last click ends the modal run.
  User().QueueScript(
      "# fill in and confirm\n"
      "type edtNome Maria da Silva\n"
      "press edtNome Home\n"
      "press Shift+Right\n"
      "snapshot " KORVA_BINARY_DIR "/script_snapshot.png\n"
      "click B_OK\n",
      "fill.script");
  EXPECT_EQ(w.form->ShowModal(), mrOk);
  EXPECT_EQ(edit->Text(), "Maria da Silva");
  EXPECT_EQ(edit->SelText(), "M");
  EXPECT_TRUE(FileExists(KORVA_BINARY_DIR "/script_snapshot.png"));
  EXPECT_TRUE(Application().Reports.empty());

  EXPECT_THROW(User().QueueScript("type\nfly away\n", "bad.script"), EConvertError);
  try {
    // The first line is valid, so the error must come from the second, and its message has to give
    // the script's name and that line number.
    User().QueueScript("click B_OK\nfly away\n", "bad.script");
  } catch (const EConvertError& e) {
    EXPECT_NE(e.Message.find("bad.script:2"), std::string::npos);
  }
}

TEST_F(FormTest, WindowPicturesAreWrittenLikeAnyUserFile) {
  Window w;
  w.form->SetBounds(0, 0, 120, 80);
  // mkdtemp writes the chosen name over the Xs in place, so this has to be a string that can be
  // changed; dir then holds the real name.
  std::string dir = (std::filesystem::temp_directory_path() / "korva-ui-png-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  // The last argument is how a PNG file begins. The helper receives the saving as a callback and
  // picks the path itself.
  korva::testing::ExpectWrittenLikeAnyFile(dir, [&](const std::string& p) { w.form->SaveToPng(p); }, "\x89PNG");
  std::filesystem::remove_all(dir);
}
