// Message dialogs built as forms, and the file and printer dialogs.
#include "ui/Dialogs.h"
#include <cairo.h>
#include <algorithm>
#include "i18n/Language.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Reader.h"

namespace korva {

// Builds message boxes from ordinary form controls and wraps the save and print dialogs that the
// backend shows. MessageDlg, ShowMessage and MessageBox turn their arguments into one call of
// ShowDialog, which measures the text, lays out the form, runs it modally and returns its result.
// Each box is logged in ShownMessages before it opens and gets its result there after it closes.
// The save and print dialogs hold their settings themselves, and Execute finishes them only when
// the backend reports success.
KORVA_REGISTER_CLASS(TSaveDialog, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TPrintDialog, TComponent, [](auto& c) { c.Creatable(); })

std::vector<TShownMessage>& ShownMessages() {
  // Created on first use and returned by reference, so callers work on the one shared log.
  static std::vector<TShownMessage> log;
  return log;
}

std::string& CurrentPrinterName() {
  static std::string name;
  return name;
}

namespace {

// The icon of a message: a disc with its sign, drawn, not a bitmap.
class TMessageIcon : public TGraphicControl {
public:
  TMessageIcon(TComponent* owner, TMsgDlgType t) : TGraphicControl(owner), type_(t) { SetBounds(0, 0, 32, 32); }
  void Paint(TCanvas& c) override {
    cairo_t* cr = c.Handle();
    TColor fill = type_ == TMsgDlgType::mtError ? clRed
                : type_ == TMsgDlgType::mtWarning ? clYellow : clBlue;
    RGBColor k = ColorToRGB(fill);
    if (type_ == TMsgDlgType::mtWarning) {
      cairo_move_to(cr, 16, 1); cairo_line_to(cr, 31, 30); cairo_line_to(cr, 1, 30); cairo_close_path(cr);
    } else {
      cairo_arc(cr, 16, 16, 15, 0, 6.2832);
    }
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    // The fill keeps the path so that the stroke below can outline the same shape; a plain
    // cairo_fill would clear it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    c.Font.Name = "Arial";
    c.Font.Height = -20;
    c.Font.Style = fsBold;
    c.Font.Color = type_ == TMsgDlgType::mtWarning ? clBlack : clWhite;
    const char* sign = type_ == TMsgDlgType::mtError ? "X" : type_ == TMsgDlgType::mtWarning ? "!"
                     : type_ == TMsgDlgType::mtConfirmation ? "?" : "i";
    // In the triangle the text box starts 4 pixels lower, towards its wide part.
    c.DrawText(Rect(0, type_ == TMsgDlgType::mtWarning ? 6 : 2, 32, 32), sign, TCanvas::tfCenter | TCanvas::tfVCenter);
  }
private:
  TMsgDlgType type_;
};

struct ButtonInfo { unsigned bit; const char* name; const char* caption; int result; };
// Buttons appear from left to right in table order, whatever order the caller combined the flags
// in. ShowDialog falls back on entry 2, OK, by its index, so that entry has to keep its place.
const ButtonInfo kButtons[] = {
    {mbYes, "Yes", "&Yes", mrYes}, {mbNo, "No", "&No", mrNo}, {mbOK, "OK", "OK", mrOk},
    {mbCancel, "Cancel", "Cancel", mrCancel}, {mbAbort, "Abort", "&Abort", mrAbort},
    {mbRetry, "Retry", "&Retry", mrRetry}, {mbIgnore, "Ignore", "&Ignore", mrIgnore},
    {mbAll, "All", "&All", mrAll}, {mbNoToAll, "NoToAll", "N&o to All", mrNoToAll},
    {mbYesToAll, "YesToAll", "Yes to &All", mrYesToAll}, {mbHelp, "Help", "&Help", mrNone}};

// Room for a title bar's icon and buttons beside its caption.
constexpr int kTitleBarButtons = 100;

int ShowDialog(const std::string& msg, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons,
               unsigned defaultBit) {
  std::unique_ptr<TCustomForm> f(TCustomForm::CreateNew(&Application()));
  f->SetName("MessageDialog");
  f->SetCaption(caption);
  f->BorderStyle = TBorderStyle::bsDialog;
  f->Position = TPosition::poScreenCenter;
  f->KeyPreview = false;
  f->SetColor(clBtnFace);
  TFont font;
  f->SetFont(font);
  bool icon = type != TMsgDlgType::mtCustom;
  auto* label = new TLabel(f.get());
  label->SetName("Message");
  label->ShowAccelChar = false;
  label->SetParent(f.get());
  // Wrap long messages at a sensible width, as the platform does.
  std::vector<std::string> lines;
  TStringList paras;
  paras.SetText(msg);
  int textW = 0;
  for (auto& p : paras) {
    // These lines are only measured, to size the label and the form; the label gets the whole
    // message and wraps it itself. An empty paragraph is measured as a blank.
    auto w = WrapText(font, p.empty() ? " " : p, 380);
    for (auto& l : w) { lines.push_back(l); textW = std::max(textW, TextWidthOf(font, l)); }
  }
  int lineH = TextHeightOf(font);
  int textH = std::max(1, static_cast<int>(lines.size())) * lineH;
  label->AutoSize = false;
  label->WordWrap = true;
  label->SetCaption(msg);
  // The icon covers 12 to 44, so starting at 60 leaves 16 pixels between it and the text.
  int left = icon ? 60 : 12;
  label->SetBounds(left, 16, textW + 8, std::max(textH, 13));
  if (icon) {
    auto* ic = new TMessageIcon(f.get(), type);
    ic->SetParent(f.get());
    ic->SetBounds(12, 12, 32, 32);
  }
  std::vector<const ButtonInfo*> shown;
  for (auto& b : kButtons)
    if (buttons & b.bit) shown.push_back(&b);
  if (shown.empty()) shown.push_back(&kButtons[2]);
  int bw = 75, bh = 25, gap = 8;
  int total = static_cast<int>(shown.size()) * bw + (static_cast<int>(shown.size()) - 1) * gap;
  // Two buttons take 2 * 75 + 8 = 158 pixels, which makes the box at least 182 wide. A wider text
  // or caption stretches it further.
  int width = std::max(total + 24, left + textW + 24);
  // A window manager's title bar shows the caption in its own, larger bold
  // face beside its buttons: the box is wide enough not to cut it.
  TFont titleFont;
  titleFont.Name = "DejaVu Sans";
  titleFont.Height = -13;
  titleFont.Style = fsBold;
  width = std::max(width, TextWidthOf(titleFont, caption) + kTitleBarButtons);
  int top = std::max(16 + textH, icon ? 44 : 0) + 16;
  f->SetClientSize(width, top + bh + 12);
  // Cancel takes this role first, then No, then OK. With Abort, Retry and Ignore none of the three
  // is shown, so no button is marked as Cancel.
  unsigned cancelBit = (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
  // Zero means that the caller made no choice, and the first button shown becomes the default.
  if (!defaultBit) defaultBit = shown.front()->bit;
  int x = (width - total) / 2;
  for (auto* b : shown) {
    auto* btn = new TButton(f.get());
    btn->SetName(b->name);
    btn->SetCaption(i18n::Text(b->caption));
    btn->ModalResult = b->result;
    btn->Default = b->bit == defaultBit;
    btn->Cancel = b->bit == cancelBit;
    btn->SetParent(f.get());
    btn->SetBounds(x, top, bw, bh);
    if (b->bit == defaultBit) f->SetActiveControl(btn);
    x += bw + gap;
  }
  ShownMessages().push_back({caption, msg, type, mrNone});
  // Kept as an index, not a reference: another message shown while this one is open adds to the
  // vector and may move its entries. Until the box closes, its logged result is mrNone.
  size_t index = ShownMessages().size() - 1;
  int result = f->ShowModal();
  ShownMessages()[index].Result = result;
  return result;
}

const char* TypeCaption(TMsgDlgType t) {
  switch (t) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    default: return "";
  }
}

}  // namespace

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  // The custom type has no caption of its own and takes the application's title as it is; the
  // other captions are translated.
  std::string caption = type == TMsgDlgType::mtCustom ? Application().Title : i18n::Text(TypeCaption(type));
  return ShowDialog(msg, caption, type, buttons, 0);
}

void ShowMessage(const std::string& msg) { ShowDialog(msg, Application().Title, TMsgDlgType::mtCustom, mbOK, 0); }

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TMsgDlgButtons b;
  // The low four bits choose the buttons and the next four the icon. A button value not listed
  // gives OK alone, and an icon value not listed gives no icon.
  switch (flags & 0xF) {
    case MB_OKCANCEL: b = mbOK | mbCancel; break;
    case MB_ABORTRETRYIGNORE: b = mbAbort | mbRetry | mbIgnore; break;
    case MB_YESNOCANCEL: b = mbYes | mbNo | mbCancel; break;
    case MB_YESNO: b = mbYes | mbNo; break;
    case MB_RETRYCANCEL: b = mbRetry | mbCancel; break;
    default: b = mbOK; break;
  }
  TMsgDlgType t;
  switch (flags & 0xF0) {
    case MB_ICONERROR: t = TMsgDlgType::mtError; break;
    case MB_ICONQUESTION: t = TMsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: t = TMsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: t = TMsgDlgType::mtInformation; break;
    default: t = TMsgDlgType::mtCustom; break;
  }
  int r = ShowDialog(text, caption, t, b, 0);
  return r == mrNone ? IDCANCEL : r;  // the ID values equal the modal results
}

std::string TSaveDialog::DisplayTitle() const { return Title.empty() ? i18n::Text("Save") : Title; }

bool TSaveDialog::Execute() {
  if (!Backend().ExecuteSaveDialog(*this)) return false;
  // Only the last part of the path is tested, so a dot in a folder name does not count. With
  // DefaultExt pdf, /a.b/report becomes /a.b/report.pdf, while report.txt stays as it is.
  if (!DefaultExt.empty() && ExtractFileExt(ExtractFileName(FileName)).empty()) {
    std::string ext = DefaultExt[0] == '.' ? DefaultExt : "." + DefaultExt;
    FileName += ext;
  }
  return true;
}

// Options and FilterIndex are accepted without effect, so definitions that hold them still load.
// Other unknown names go to the base class.
bool TSaveDialog::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "FileName")) FileName = r.Str(v);
  else if (SameText(n, "DefaultExt")) DefaultExt = r.Str(v);
  else if (SameText(n, "Filter")) Filter = r.Str(v);
  else if (SameText(n, "Title")) Title = r.Str(v);
  else if (SameText(n, "InitialDir")) InitialDir = r.Str(v);
  else if (SameText(n, "Options") || SameText(n, "FilterIndex")) {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

std::string TPrintDialog::DisplayTitle() const { return i18n::Text("Print"); }

bool TPrintDialog::Execute() {
  if (!Backend().ExecutePrintDialog(*this)) return false;
  // Set only after the dialog is accepted, so cancelling keeps the earlier printer.
  CurrentPrinterName() = PrinterName;
  return true;
}

bool TPrintDialog::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Options")) {
    // Of the whole set only poPageNums matters here. It can switch PageNumbers on, but its absence
    // does not switch it off.
    for (auto& s : r.Set(v))
      if (SameText(s, "poPageNums")) PageNumbers = true;
  }
  else if (SameText(n, "Copies")) Copies = r.Int32(v);
  else if (SameText(n, "FromPage")) FromPage = r.Int32(v);
  else if (SameText(n, "ToPage")) ToPage = r.Int32(v);
  else if (SameText(n, "MinPage") || SameText(n, "MaxPage") || SameText(n, "PrintRange")) {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
