// The progress window of long work: built as a small dialog form, opened
// late, repainted now and then from inside the work, closed with it.
#include "ui/ProgressWindow.h"

#include <algorithm>

#include "i18n/Language.h"
#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"
#include "ui/Headless.h"
#include "ui/Label.h"

namespace korva {

namespace {

// A text from the platform's table with its counts filled in.
std::string Formatted(const char* english, int a, int b = 0) {
  return i18n::Text(english, {std::to_string(a), std::to_string(b)});
}

}  // namespace

// A sunken trough with navy blocks for the share done; empty while the end
// of the work is not known.
class TProgressBarControl : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  void SetShare(int current, int total) {
    const int done = total > 0 ? std::clamp(current * 1000 / total, 0, 1000) : -1;
    if (done == done_) return;
    done_ = done;
    Invalidate();
  }
  int Share() const { return done_; }
  void Paint(TCanvas& c) override {
    const TRect r = Rect(0, 0, Width(), Height());
    c.FillRect(r, clBtnFace);
    c.Sunken(r, false);
    if (done_ <= 0) return;
    const int inner = Width() - 4, block = 9, gap = 2;
    const int right = 2 + inner * done_ / 1000;
    for (int x = 2; x < right; x += block + gap)
      c.FillRect(Rect(x, 2, std::min(x + block, right), Height() - 2), clNavy);
  }

private:
  int done_ = -1;
};

std::string ProgressText(const ProgressState& s) {
  switch (s.Work) {
    case ProgressWork::Generating:
      return s.Total > 0 ? Formatted("Generating page %1 of %2 ...", s.Current, s.Total)
                         : Formatted("Generating page %1 ...", s.Current);
    case ProgressWork::Printing:
      return s.Total > 0 ? Formatted("Printing page %1 of %2 ...", s.Current, s.Total)
                         : Formatted("Printing page %1 ...", s.Current);
    case ProgressWork::Exporting:
      return s.Total > 0 ? Formatted("Exporting record %1 of %2 ...", s.Current, s.Total)
                         : Formatted("Exporting record %1 ...", s.Current);
    case ProgressWork::Querying: return i18n::Text("Querying the database ...");
  }
  return {};
}

// The application's forms (the window's among them) are gone by the time
// this one goes.
TProgressWindow::~TProgressWindow() = default;

void TProgressWindow::Begin(const ProgressState& state) {
  state_ = state;
  running_ = true;
  cancelled_ = false;
  started_ = Clock::now();
}

void TProgressWindow::End() {
  running_ = false;
  Close();
}

bool TProgressWindow::Step(const ProgressState& state) {
  state_ = state;
  if (!running_ || cancelled_) return !cancelled_;
  const auto now = Clock::now();
  if (!form_) {
    if (now - started_ < std::chrono::milliseconds(ShowDelayMs)) return true;
    if (!ShowWithoutScreen && Headless()) return true;
    Open();
  } else if (now - painted_ < std::chrono::milliseconds(RepaintMs)) {
    return true;
  }
  Repaint();
  return !cancelled_;
}

void TProgressWindow::RequestCancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (label_) label_->SetCaption(i18n::Text("Cancelling ..."));
  if (cancel_) cancel_->SetEnabled(false);
}

void TProgressWindow::Open() {
  TCustomForm* f = TCustomForm::CreateNew(&Application());
  f->SetCaption(i18n::Text("Please wait"));
  f->BorderStyle = TBorderStyle::bsDialog;
  f->BorderIcons = biSystemMenu;  // the close box only: it cancels
  f->Position = TPosition::poScreenCenter;
  f->SetColor(clBtnFace);
  f->SetClientSize(360, 104);
  f->OnCloseQuery = [this](TObject*, bool& canClose) {
    canClose = false;
    RequestCancel();
  };
  label_ = new TLabel(f);
  label_->SetName("Etapa");
  label_->ShowAccelChar = false;
  label_->AutoSize = false;
  label_->SetParent(f);
  label_->SetBounds(14, 14, 332, 16);
  bar_ = new TProgressBarControl(f);
  bar_->SetParent(f);
  bar_->SetBounds(14, 38, 332, 18);
  cancel_ = new TButton(f);
  cancel_->SetName("Cancelar");
  cancel_->SetCaption(i18n::Text("&Cancel"));
  cancel_->Cancel = true;
  cancel_->SetParent(f);
  cancel_->SetBounds(142, 68, 75, 25);
  cancel_->OnClick = [this](TObject*) { RequestCancel(); };
  f->SetActiveControl(cancel_);
  form_ = f;
  // Modal to the application: the other windows wait (and repaint).
  Application().EnterModal();
  Backend().SetModal(f, true);
  f->Show();
}

void TProgressWindow::Close() {
  if (!form_) return;
  TCustomForm* f = form_;
  form_ = nullptr;
  label_ = nullptr;
  bar_ = nullptr;
  cancel_ = nullptr;
  f->OnCloseQuery = nullptr;
  f->Hide();
  Backend().SetModal(f, false);
  Application().LeaveModal();
  f->Free();
  Backend().DispatchPending();
}

void TProgressWindow::Repaint() {
  if (!cancelled_) label_->SetCaption(ProgressText(state_));
  bar_->SetShare(state_.Current, state_.Total);
  Backend().DispatchPending();
  painted_ = Clock::now();
  if (OnRepaint) OnRepaint(*this);
}

TProgressWindow& ApplicationProgressWindow() {
  static TProgressWindow window;
  return window;
}

}  // namespace korva
