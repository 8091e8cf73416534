/*
 * Runs the report preview from the moment a report is handed over until the window closes. Execute
 * attaches the report to the viewer and shows the window, FormShow resets the state of the
 * showing, and the first entry into the page box generates the pages. After that the viewer and
 * the controls keep each other in step: a page change writes the box, and leaving the box or
 * pressing Enter in it moves the viewer. Executed records that the pages exist, and both the
 * generation and the text search depend on it.
 */
#include "U_Preview.h"

#include <algorithm>
#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Reader.h"
#include "U_Preview.dfm.inc"

namespace korva {

// Ties the names, as strings, to the members. ppViewer1ZoomChange is not among them because
// FormShow connects it in code.
KORVA_REGISTER_CLASS(TF_Preview, TForm, [](auto& c) {
  c.Method("FormShow", &TF_Preview::FormShow);
  c.Method("NumEdit1Enter", &TF_Preview::NumEdit1Enter);
  c.Method("NumEdit1Exit", &TF_Preview::NumEdit1Exit);
  c.Method("NumEdit1KeyDown", &TF_Preview::NumEdit1KeyDown);
  c.Method("ppViewer1PageChange", &TF_Preview::ppViewer1PageChange);
  c.Method("ppViewer1StatusChange", &TF_Preview::ppViewer1StatusChange);
  c.Method("SpeedButton3Click", &TF_Preview::SpeedButton3Click);
  c.Method("SpeedButton4Click", &TF_Preview::SpeedButton4Click);
  c.Method("SpeedButton5Click", &TF_Preview::SpeedButton5Click);
  c.Method("SpeedButton6Click", &TF_Preview::SpeedButton6Click);
  c.Method("AdrockComboBox1Change", &TF_Preview::AdrockComboBox1Change);
  c.Method("B_ImprimeClick", &TF_Preview::B_ImprimeClick);
  c.Method("B_SairClick", &TF_Preview::B_SairClick);
  c.Method("Imprime1Click", &TF_Preview::Imprime1Click);
  c.Method("Irparapgina1Click", &TF_Preview::Irparapgina1Click);
  c.Method("Zoom1Click", &TF_Preview::Zoom1Click);
  c.Method("Localizar1Click", &TF_Preview::Localizar1Click);
  c.Method("LocalizarProxima1Click", &TF_Preview::LocalizarProxima1Click);
  c.Method("Sair1Click", &TF_Preview::Sair1Click);
  c.Field("ppViewer1", &TF_Preview::ppViewer1);
  c.Field("Panel1", &TF_Preview::Panel1);
  c.Field("L_Status", &TF_Preview::L_Status);
  c.Field("ToolBar1", &TF_Preview::ToolBar1);
  c.Field("B_Sair", &TF_Preview::B_Sair);
  c.Field("B_Imprime", &TF_Preview::B_Imprime);
  c.Field("ToolButton7", &TF_Preview::ToolButton7);
  c.Field("Panel4", &TF_Preview::Panel4);
  c.Field("Panel2", &TF_Preview::Panel2);
  c.Field("Label2", &TF_Preview::Label2);
  c.Field("SpeedButton3", &TF_Preview::SpeedButton3);
  c.Field("SpeedButton4", &TF_Preview::SpeedButton4);
  c.Field("NumEdit1", &TF_Preview::NumEdit1);
  c.Field("SpeedButton5", &TF_Preview::SpeedButton5);
  c.Field("SpeedButton6", &TF_Preview::SpeedButton6);
  c.Field("Panel3", &TF_Preview::Panel3);
  c.Field("Label3", &TF_Preview::Label3);
  c.Field("AdrockComboBox1", &TF_Preview::AdrockComboBox1);
  c.Field("PopupMenu1", &TF_Preview::PopupMenu1);
  c.Field("Imprime1", &TF_Preview::Imprime1);
  c.Field("N1", &TF_Preview::N1);
  c.Field("Irparapgina1", &TF_Preview::Irparapgina1);
  c.Field("Zoom1", &TF_Preview::Zoom1);
  c.Field("Localizar1", &TF_Preview::Localizar1);
  c.Field("LocalizarProxima1", &TF_Preview::LocalizarProxima1);
  c.Field("N3", &TF_Preview::N3);
  c.Field("Sair1", &TF_Preview::Sair1);
})

namespace {

// The zoom list's items and what each sets.
struct ZoomChoice {
  const char* text;
  int percent;  // 0: a fit mode
  report::ZoomSetting setting;
};
// Entries are found by comparing their text with the combo box item, so a caption changed on one
// side only would make that choice leave the zoom as it is.
const ZoomChoice kZoomChoices[] = {
    {"Largura da Página", 0, report::ZoomSetting::PageWidth},
    {"Página Inteira", 0, report::ZoomSetting::WholePage},
    {"Tamanho Normal", 100, report::ZoomSetting::Percentage},
    {"10%", 10, report::ZoomSetting::Percentage},
    {"25%", 25, report::ZoomSetting::Percentage},
    {"50%", 50, report::ZoomSetting::Percentage},
    {"75%", 75, report::ZoomSetting::Percentage},
    {"100%", 100, report::ZoomSetting::Percentage},
    {"150%", 150, report::ZoomSetting::Percentage},
};

}  // namespace

TF_Preview* F_Preview = nullptr;

TF_Preview::~TF_Preview() = default;

void TF_Preview::Execute(report::TReport* Report) {
  // Without a report the first focus would have nothing to generate.
  if (!Report) throw EInvalidOperation("Nenhum relatório para visualizar");
  // Must come before ShowModal: NumEdit1Enter takes the report back from the viewer to generate
  // its pages. The report has to stay alive until ShowModal returns.
  ppViewer1->SetReport(Report);
  // Each showing starts without a focused control, so the page box gets
  // its first focus, and with it the generation, again.
  SetActiveControl(nullptr);
  ShowModal();
}

// Prepares each showing afresh. With Executed cleared, the next entry into the page box generates
// again, so one window can show several reports in turn.
void TF_Preview::FormShow(TObject*) {
  Executed = false;
  AdrockComboBox1->SetItemIndex(0);  // by program: no change event
  // Ctrl+wheel goes through the list's percentages that the viewer can show.
  ppViewer1->ZoomSteps.clear();
  // Collects the percentages from 25 up, once each: 10 is left out, and 100, which stands in the
  // table twice, is added a single time.
  for (const ZoomChoice& c : kZoomChoices)
    if (c.percent >= 25 && c.setting == report::ZoomSetting::Percentage &&
        std::find(ppViewer1->ZoomSteps.begin(), ppViewer1->ZoomSteps.end(), c.percent) == ppViewer1->ZoomSteps.end())
      ppViewer1->ZoomSteps.push_back(c.percent);
  // The table lists 100 first, so the steps arrive as 100, 25, 50, 75, 150 and need sorting to 25,
  // 50, 75, 100, 150.
  std::sort(ppViewer1->ZoomSteps.begin(), ppViewer1->ZoomSteps.end());
  ppViewer1->OnZoomChange = [this](TObject* s) { ppViewer1ZoomChange(s); };
}

// Generates the pages once per showing; later entries into the box return at once.
void TF_Preview::NumEdit1Enter(TObject*) {
  if (Executed) return;
  ppViewer1->Report()->PrintToDevices();
  // Set only after the generation has succeeded: if PrintToDevices throws, the flag stays false
  // and the next entry into the box tries again.
  Executed = true;
}

// Moves the viewer to the page typed; NumEdit1KeyDown also calls it for Enter. The value passes
// through text, so a fraction such as 2.5 fails the conversion instead of being rounded. In a
// report of ten pages, typing 99 shows page 10 and the box then changes to 10. While the viewer
// has no page number above 0, the box keeps what was typed.
void TF_Preview::NumEdit1Exit(TObject*) {
  // A page number beyond the 32-bit range fails here with the conversion
  // error, which goes to the application's error handling.
  ppViewer1->GotoPage(StrToInt(FloatToStr(NumEdit1->Value())));
  // A number past either end shows the first or last page: the box follows,
  // also when that page was already the one shown.
  if (ppViewer1->AbsolutePageNo() > 0 && NumEdit1->Value() != ppViewer1->AbsolutePageNo())
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

// Lets the user scroll and turn pages while the focus stays in the page box.
void TF_Preview::NumEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  report::TViewerScrollBar& vert = ppViewer1->VertScrollBar();
  report::TViewerScrollBar& horz = ppViewer1->HorzScrollBar();
  // The state is cut down to the kShiftKeys bits and must then equal Ctrl exactly. With another
  // key of that set held as well, Home and End scroll within the page instead of changing it.
  const bool ctrlAlone = (Shift & kShiftKeys) == ssCtrl;
  // The key is left for the box: it still moves the caret.
  switch (Key) {
    case VK_RETURN:
      NumEdit1Exit(Sender);
      break;
    case VK_PRIOR:
      // At the top of a page, Page Up goes to the bottom of the one before, so reading backwards
      // continues where it left off. Max is read after the page change. Where Max and the position
      // are both 0, Page Up and Page Down turn the page at every press.
      if (vert.Position() == 0) {
        ppViewer1->PriorPage();
        vert.SetPosition(vert.Max());
      } else {
        // Ten arrow-key steps at once: with an Increment of 8 the position moves by 80.
        vert.SetPosition(vert.Position() - 10 * vert.Increment);
      }
      break;
    case VK_NEXT:
      // The mirror of Page Up: from the bottom of a page it goes to the top of the next.
      if (vert.Position() == vert.Max()) {
        ppViewer1->NextPage();
        vert.SetPosition(0);
      } else {
        vert.SetPosition(vert.Position() + 10 * vert.Increment);
      }
      break;
    case VK_HOME:
      if (ctrlAlone) ppViewer1->FirstPage();
      else vert.SetPosition(0);
      break;
    case VK_END:
      if (ctrlAlone) ppViewer1->LastPage();
      else vert.SetPosition(vert.Max());
      break;
    case VK_UP: vert.SetPosition(vert.Position() - vert.Increment); break;
    case VK_DOWN: vert.SetPosition(vert.Position() + vert.Increment); break;
    case VK_LEFT: horz.SetPosition(horz.Position() - horz.Increment); break;
    case VK_RIGHT: horz.SetPosition(horz.Position() + horz.Increment); break;
    default: break;
  }
}

// Since the box follows the viewer, leaving it without typing asks only for the page already
// shown.
void TF_Preview::ppViewer1PageChange(TObject*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

// FindNext writes to the same label, so the next status change replaces its message.
void TF_Preview::ppViewer1StatusChange(TObject*) { L_Status->SetCaption(ppViewer1->Status()); }

// The four buttons only move the viewer; the number in the page box follows through
// ppViewer1PageChange.
void TF_Preview::SpeedButton3Click(TObject*) { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click(TObject*) { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click(TObject*) { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click(TObject*) { ppViewer1->LastPage(); }

void TF_Preview::AdrockComboBox1Change(TObject*) {
  const int i = AdrockComboBox1->ItemIndex();
  // An index of -1 or one past the end matches no table entry, and the zoom stays unchanged.
  const std::string item = i >= 0 && i < AdrockComboBox1->ItemCount() ? AdrockComboBox1->ItemText(i) : std::string();
  for (const ZoomChoice& c : kZoomChoices) {
    if (item != c.text) continue;
    // "75%" sets a percentage of 75, while "Página Inteira" has percent 0 and passes its fit mode
    // instead.
    if (c.percent) ppViewer1->SetZoomPercentage(c.percent);
    else ppViewer1->SetZoomSetting(c.setting);
    break;
  }
  // Gives the focus back to the page box, where NumEdit1KeyDown handles the scrolling and paging
  // keys.
  NumEdit1->SetFocus();
}

void TF_Preview::ppViewer1ZoomChange(TObject*) {
  // Ctrl+wheel steps through the list's percentages: the box shows the one
  // reached (by program, so no change event).
  const std::string shown = IntToStr(ppViewer1->ZoomPercentage()) + "%";
  // At 100 the item "100%" is selected, not "Tamanho Normal". A percentage without an item of its
  // own leaves the selection alone.
  for (int i = 0; i < AdrockComboBox1->ItemCount(); ++i)
    if (AdrockComboBox1->ItemText(i) == shown) AdrockComboBox1->SetItemIndex(i);
}

void TF_Preview::B_ImprimeClick(TObject*) { ppViewer1->Print(); }
void TF_Preview::B_SairClick(TObject*) { Close(); }
// Goes through the button's Click, so the menu and the button share one path; Sair1Click does the
// same.
void TF_Preview::Imprime1Click(TObject*) { B_Imprime->Click(); }
void TF_Preview::Irparapgina1Click(TObject*) { NumEdit1->SetFocus(); }
void TF_Preview::Zoom1Click(TObject*) { AdrockComboBox1->SetFocus(); }
void TF_Preview::Sair1Click(TObject*) { B_Sair->Click(); }

// ---- text search ----

bool TF_Preview::AskSearchText() {
  // The form owns the controls created below and unique_ptr owns the form, so every return
  // releases them all together.
  std::unique_ptr<TCustomForm> f(TCustomForm::CreateNew(&Application()));
  f->SetName("F_Localizar");
  f->SetCaption("Localizar");
  f->BorderStyle = TBorderStyle::bsDialog;
  f->Position = TPosition::poScreenCenter;
  f->SetColor(clBtnFace);
  f->SetFont(Font());
  f->SetClientSize(300, 96);
  auto* label = new TLabel(f.get());
  label->SetName("L_Texto");
  label->SetParent(f.get());
  label->SetCaption("Texto a localizar:");
  label->SetBounds(12, 12, 200, 13);
  auto* edit = new TEdit(f.get());
  edit->SetName("edtTexto");
  edit->SetParent(f.get());
  edit->SetBounds(12, 30, 276, 21);
  edit->SetTabOrder(0);
  // Offers the previous text again, ready to be repeated or edited.
  edit->SetText(searchText_);
  auto button = [&](const char* name, const char* caption, TModalResult result, int left, int order) {
    auto* b = new TButton(f.get());
    b->SetName(name);
    b->SetCaption(caption);
    // A button with a modal result closes the dialog, and ShowModal returns that result.
    b->ModalResult = result;
    b->SetParent(f.get());
    b->SetBounds(left, 62, 75, 25);
    b->SetTabOrder(order);
    return b;
  };
  // Default makes Enter press OK, and Cancel below makes Esc press Cancelar.
  button("B_OK", "OK", mrOk, 132, 1)->Default = true;
  button("B_Cancelar", "Cancelar", mrCancel, 213, 2)->Cancel = true;
  f->SetActiveControl(edit);
  // Giving up or confirming an empty box keeps the earlier search text and the current match.
  if (f->ShowModal() != mrOk || edit->Text().empty()) return false;
  searchText_ = edit->Text();
  ppViewer1->Viewer().ClearMatch();  // a new text starts from the current page
  return true;
}

// Looks for the next occurrence of searchText_. Until the pages have been generated there is
// nothing to search, so it does nothing.
void TF_Preview::FindNext() {
  if (!Executed) return;
  using Outcome = report::TPageViewer::FindOutcome;
  switch (ppViewer1->Viewer().FindTextWrapping(searchText_)) {
    // Writing the viewer's status again removes a wrap message left by an earlier search.
    case Outcome::Found: L_Status->SetCaption(ppViewer1->Status()); break;
    case Outcome::FoundAfterWrap:
      // Past the last page the search went on from the first: the status says so.
      L_Status->SetCaption("Fim do relatório alcançado; a pesquisa continuou do início");
      break;
    case Outcome::NotFound: ShowMessage("Texto não encontrado: \"" + searchText_ + "\""); break;
  }
}

void TF_Preview::Localizar1Click(TObject*) {
  if (AskSearchText()) FindNext();
}

void TF_Preview::LocalizarProxima1Click(TObject*) {
  // With no text kept yet, the repeat command becomes a first search. The null sender does no harm
  // because Localizar1Click ignores it.
  if (searchText_.empty()) Localizar1Click(nullptr);
  else FindNext();
}

}  // namespace korva
