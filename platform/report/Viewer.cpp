// The page viewer's behaviour: lazy generation, navigation, zoom and the
// scroll box, painting, outline, search and printing.
#include "report/Viewer.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <optional>

#include "i18n/Language.h"
#include "report/Devices.h"
#include "report/TextEngine.h"
#include "rtl/Exceptions.h"
#include "rtl/Progress.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

namespace korva::report {

// Shows a report one page at a time: pages are made as they are asked for, kept in pages_, and
// drawn from a cached image of the current one. Forward navigation, search and thumbnails go
// through Page(), which runs the generator as far as needed. Zoom and size changes go through
// UpdateGeometry(), which sets the ranges of the scroll bars, and these report moves back to their
// owner. Pages, font table, outline, match and cached image belong together, so Reset() drops them
// all before another run starts.
void TViewerScrollBar::SetPosition(int value) {
  const int old = position_;
  position_ = std::clamp(value, 0, Max());
  if (position_ != old && owner_) owner_->ViewChanged();
}

TPageViewer::TPageViewer() : fonts_(std::make_shared<TFontTable>()) {
  hbar_.owner_ = this;
  vbar_.owner_ = this;
}

// The report holds a pointer to its screen device, so it is cleared here, but only if it still
// points to this viewer; another device may have taken its place.
TPageViewer::~TPageViewer() {
  if (report_ && report_->GetScreenDevice() == this) report_->SetScreenDevice(nullptr);
  if (cache_) cairo_surface_destroy(cache_);
}

// The old report is released and its pages dropped before the pointer changes, because the
// generator in gen_ was built for the old report.
void TPageViewer::SetReport(TReport* report) {
  if (report == report_) return;
  if (report_ && report_->GetScreenDevice() == this) report_->SetScreenDevice(nullptr);
  Reset();
  report_ = report;
  if (report_) report_->SetScreenDevice(this);
}

// For a report that is letting go of the viewer: unlike SetReport(), it makes no call back into
// the report. A report other than the current one is ignored.
void TPageViewer::DetachReport(TReport& report) {
  if (&report != report_) return;
  Reset();
  report_ = nullptr;
}

void TPageViewer::Reset() {
  ++generation_;
  gen_.reset();
  pages_.clear();
  outline_.clear();
  // A new table rather than an emptied one, as the old one was shared with the generator. Font
  // numbers in page items index this table, so it is replaced together with the pages.
  fonts_ = std::make_shared<TFontTable>();
  match_ = {};
  // Page numbers count from 1; 0 means no page is shown, and the methods that index pages_ by
  // pageNo_ test for it.
  pageNo_ = 0;
  if (cache_) cairo_surface_destroy(cache_);
  cache_ = nullptr;
  cachePage_ = 0;
}

void TPageViewer::SetStatus(std::string s) {
  if (s == status_) return;
  status_ = std::move(s);
  if (OnStatusChange) OnStatusChange(*this);
}

// Starts a fresh run and makes just the first page, so the reader sees something at once; later
// pages come from GenerateStep() or Page().
void TPageViewer::ReceiveReport(TReport& report) {
  if (&report != report_) SetReport(&report);
  Reset();
  gen_ = std::make_unique<TPageGenerator>(report, fonts_);
  try {
    gen_->Start();
  } catch (...) {
    // A generator that failed to start is dropped so that no later call goes on with it. The
    // exception still reaches the caller.
    gen_.reset();
    SetStatus(i18n::Text("The report could not be generated"));
    throw;
  }
  GenerateOne();
  ShowPage(1, true);
}

// Makes at most one page and returns whether it got one. The generator is dropped when it finishes
// or throws; pages made before a failure stay in pages_.
bool TPageViewer::GenerateOne() {
  if (!gen_) return false;
  SetStatus(i18n::Text("Generating page %1...", {IntToStr(PageCount() + 1)}));
  std::unique_ptr<TPage> page;
  try {
    page = gen_->NextPage();
  } catch (...) {
    gen_.reset();
    SetStatus(i18n::Text("The report could not be generated"));
    throw;
  }
  const auto& nodes = gen_->Outline();
  for (std::size_t i = outline_.size(); i < nodes.size(); ++i) {
    // The generator may already know nodes of later pages. They wait until their page is made, so
    // with page 3 just added a node for page 4 stays out. With no page left, the rest are all
    // taken over.
    if (page && nodes[i].PageNo > page->PageNo) break;
    outline_.push_back(nodes[i]);
  }
  const bool got = page != nullptr;
  if (got) pages_.push_back(std::move(page));
  if (!got || gen_->Finished()) {
    gen_.reset();
    SetStatus(pageNo_ > 0 ? i18n::Text("Page %1 of %2", {IntToStr(pageNo_), IntToStr(PageCount())}) : std::string());
  } else {
    SetStatus(i18n::Text("Generating page %1...", {IntToStr(PageCount() + 1)}));
  }
  return got;
}

bool TPageViewer::GenerateStep() {
  // While a progress window lets the screen repaint, the pages are already
  // being made by whoever showed it.
  if (generating_) return !Complete();
  GenerateOne();
  return !Complete();
}

// Zero or less means the whole report. The flag refuses a nested run, which could start while the
// progress window lets events through, and the guard clears it even when a page throws.
void TPageViewer::GenerateUpTo(int pageNo) {
  if (generating_) throw EInvalidOperation(i18n::Text("The report is already being generated"));
  generating_ = true;
  ScopeGuard done([this] { generating_ = false; });
  // One page is quick; more are long work the user may watch and stop.
  std::optional<TProgress> progress;
  // With 3 pages made, asking for page 4 gives 4 - 3 = 1 and shows no progress, while page 5 gives
  // 2 and does.
  if (pageNo <= 0 || pageNo - PageCount() > 1) progress.emplace(ProgressWork::Generating);
  while ((pageNo <= 0 || PageCount() < pageNo) && !Complete()) {
    // A total of 0 is passed when the whole report is wanted, since the number of pages is not
    // known beforehand.
    if (progress) progress->Step(PageCount() + 1, pageNo > 0 ? pageNo : 0);
    GenerateOne();
  }
}

void TPageViewer::FinishGeneration() { GenerateUpTo(0); }

// Returns null for a number below 1 or past the end of the finished report. The page stays owned
// by pages_, so the pointer holds until the next Reset(), even while more pages are added.
const TPage* TPageViewer::Page(int pageNo) {
  if (pageNo < 1) return nullptr;
  if (PageCount() < pageNo && !Complete()) GenerateUpTo(pageNo);
  return pageNo <= PageCount() ? pages_[static_cast<std::size_t>(pageNo - 1)].get() : nullptr;
}

void TPageViewer::ShowPage(int pageNo, bool force) {
  if (PageCount() == 0) return;
  // Clamps to the pages made so far and generates none itself. That is why NextPage() and
  // GotoPage() call Page() first, and why going back from page 1 does nothing.
  pageNo = std::clamp(pageNo, 1, PageCount());
  if (pageNo == pageNo_ && !force) return;
  pageNo_ = pageNo;
  UpdateGeometry();
  vbar_.SetPosition(0);
  ViewChanged();
  if (Complete()) SetStatus(i18n::Text("Page %1 of %2", {IntToStr(pageNo_), IntToStr(PageCount())}));
  if (OnPageChange) OnPageChange(*this);
}

void TPageViewer::FirstPage() { ShowPage(1); }
void TPageViewer::PriorPage() { ShowPage(pageNo_ - 1); }
void TPageViewer::NextPage() {
  Page(pageNo_ + 1);
  ShowPage(pageNo_ + 1);
}
void TPageViewer::LastPage() {
  FinishGeneration();
  ShowPage(PageCount());
}
void TPageViewer::GotoPage(int pageNo) {
  Page(pageNo);
  ShowPage(pageNo);
}

// Without a page on show the report's own paper size is used, and without a report A4. The lower
// limit keeps the scale positive when the window is smaller than its margins.
double TPageViewer::FitScale(ZoomSetting s) const {
  double wmm = kA4Width, hmm = kA4Height;
  if (pageNo_ > 0) {
    wmm = pages_[static_cast<std::size_t>(pageNo_ - 1)]->Width;
    hmm = pages_[static_cast<std::size_t>(pageNo_ - 1)]->Height;
  } else if (report_) {
    wmm = report_->Page.PageWidth();
    hmm = report_->Page.PageHeight();
  }
  const double px = ScreenDpi / kMmPerInch;
  double k = (clientW_ - 2.0 * DeadSpace) / (wmm * px);
  if (s == ZoomSetting::WholePage) k = std::min(k, (clientH_ - 2.0 * DeadSpace) / (hmm * px));
  return std::max(k, 0.01);
}

int TPageViewer::ZoomPercentage() const {
  if (zoomSetting_ == ZoomSetting::Percentage) return zoomPercent_;
  return static_cast<int>(std::lround(FitScale(zoomSetting_) * 100));
}

void TPageViewer::SetZoomSetting(ZoomSetting setting) {
  zoomSetting_ = setting;
  UpdateGeometry();
}

void TPageViewer::SetZoomPercentage(int percent) {
  zoomPercent_ = std::clamp(percent, 25, 250);
  zoomSetting_ = ZoomSetting::Percentage;
  UpdateGeometry();
}

// Pixels per millimetre. At 50 percent on a 96 dpi screen this is 0.5 * 96 / 25.4, about 1.89.
double TPageViewer::Scale() const {
  double k = zoomSetting_ == ZoomSetting::Percentage ? zoomPercent_ / 100.0 : FitScale(zoomSetting_);
  return k * ScreenDpi / kMmPerInch;
}

void TPageViewer::SetClientSize(int width, int height) {
  clientW_ = std::max(0, width);
  clientH_ = std::max(0, height);
  UpdateGeometry();
}

void TPageViewer::UpdateGeometry() {
  double wmm = 0, hmm = 0;
  if (pageNo_ > 0) {
    wmm = pages_[static_cast<std::size_t>(pageNo_ - 1)]->Width;
    hmm = pages_[static_cast<std::size_t>(pageNo_ - 1)]->Height;
  }
  const double s = Scale();
  hbar_.range_ = pageNo_ > 0 ? static_cast<int>(std::lround(wmm * s)) + 2 * DeadSpace : 0;
  vbar_.range_ = pageNo_ > 0 ? static_cast<int>(std::lround(hmm * s)) + 2 * DeadSpace : 0;
  hbar_.page_ = clientW_;
  vbar_.page_ = clientH_;
  // Setting each bar to its own position clamps it again after the ranges changed. An unchanged
  // position reports nothing, hence the explicit ViewChanged() below.
  hbar_.SetPosition(hbar_.position_);
  vbar_.SetPosition(vbar_.position_);
  ViewChanged();
}

// Puts the spot a third of the way down the window. At 2 pixels per mm, 200 mm in a 600 pixel
// window gives 400 - 200 = 200 plus the margin; SetPosition() clamps the result.
void TPageViewer::ScrollToY(double mm) {
  vbar_.SetPosition(static_cast<int>(std::lround(mm * Scale())) + DeadSpace - clientH_ / 3);
}

void TPageViewer::ScrollToX(double mm, double width) {
  if (hbar_.Range() <= clientW_) return;  // the whole width shows, centred
  const double s = Scale();
  const int from = static_cast<int>(std::lround(mm * s)) + DeadSpace;
  const int to = static_cast<int>(std::lround((mm + width) * s)) + DeadSpace;
  // A span already in full view leaves the bar alone; otherwise its middle goes to the middle of
  // the window. A span from 900 to 1000 in a 600 pixel window scrolls to 950 - 300 = 650.
  if (from >= hbar_.Position() && to <= hbar_.Position() + clientW_) return;
  hbar_.SetPosition((from + to) / 2 - clientW_ / 2);
}

// Needs a valid match_.Item on the given page. Right-aligned text 30 mm wide in a 50 mm box starts
// 20 mm in; if the text before the match takes 5 mm and up to its end 12 mm, the span starts at 25
// mm from the box's left, plus any shift, and is 7 mm wide.
std::pair<double, double> TPageViewer::MatchSpan(const TPage& page) const {
  const PageItem& it = page.Items()[static_cast<std::size_t>(match_.Item)];
  static const FontStyle fallback;
  const FontStyle& font = it.Font < fonts_->Count() ? (*fonts_)[it.Font] : fallback;
  const std::string_view text = page.TextOf(it);
  TTextEngine& engine = TTextEngine::Instance();
  const double start = it.X + engine.AlignedLeft(font, text, it.W, it.Align) + it.Shift;
  const double before = engine.TextWidth(font, text.substr(0, match_.Offset));
  const double upTo = engine.TextWidth(font, text.substr(0, match_.Offset + match_.Length));
  return {start + before, upTo - before};
}

void TPageViewer::Paint(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, ((BackgroundColor >> 16) & 0xFF) / 255.0, ((BackgroundColor >> 8) & 0xFF) / 255.0,
                       (BackgroundColor & 0xFF) / 255.0);
  cairo_paint(cr);
  if (pageNo_ > 0) {
    const TPage& page = *pages_[static_cast<std::size_t>(pageNo_ - 1)];
    const double s = Scale();
    const double pw = page.Width * s, ph = page.Height * s;
    double px = DeadSpace - hbar_.Position();
    if (hbar_.Range() <= clientW_) px = (clientW_ - pw) / 2;
    const double py = DeadSpace - vbar_.Position();
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_rectangle(cr, px + 3, py + 3, pw, ph);
    cairo_fill(cr);
    // Scrolling reuses the image; only another page or scale renders it again. The match is
    // painted over it afterwards, so moving the highlight costs no rendering.
    if (!cache_ || cachePage_ != pageNo_ || std::fabs(cacheScale_ - s) > 1e-9) {
      if (cache_) cairo_surface_destroy(cache_);
      // Turns pixels per millimetre into pixels per point: at 96 dpi and 100 percent, 3.78 * 25.4
      // / 72 is about 1.33.
      cache_ = RenderPageImage(page, *fonts_, s * kMmPerInch / kPtPerInch);
      cachePage_ = pageNo_;
      cacheScale_ = s;
    }
    cairo_set_source_surface(cr, cache_, std::round(px), std::round(py));
    cairo_paint(cr);
    if (match_.PageNo == pageNo_ && match_.Item >= 0) {
      const PageItem& it = page.Items()[static_cast<std::size_t>(match_.Item)];
      const auto [x, w] = MatchSpan(page);
      cairo_set_source_rgba(cr, 1, 0.85, 0, 0.45);
      cairo_rectangle(cr, std::round(px) + x * s, std::round(py) + it.Y * s, w * s, it.H * s);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// May generate pages up to the one asked for. The smaller ratio keeps the page's proportions
// inside the limits. The viewer keeps no hold on the surface, so the caller has to destroy it.
cairo_surface_t* TPageViewer::Thumbnail(int pageNo, int maxWidth, int maxHeight) {
  const TPage* page = Page(pageNo);
  if (!page || maxWidth <= 0 || maxHeight <= 0) return nullptr;
  double k = std::min(maxWidth / MmToPt(page->Width), maxHeight / MmToPt(page->Height));
  return RenderPageImage(*page, *fonts_, k);
}

void TPageViewer::GotoOutlineNode(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= outline_.size()) return;
  const OutlineNode& n = outline_[static_cast<std::size_t>(index)];
  GotoPage(n.PageNo);
  if (!n.IsPage) ScrollToY(n.Y);
}

bool TPageViewer::FindText(const std::string& text, bool matchCase, bool forward) {
  if (text.empty() || pageNo_ == 0) return false;
  const std::string needle = matchCase ? text : AnsiUpperCase(text);
  int pageNo = match_.PageNo > 0 ? match_.PageNo : pageNo_;
  // The search resumes beside the last match: after item 4 it goes on at 5 forwards or 3
  // backwards. The value -2 stands for the last item of a page not yet loaded; -1 cannot, because
  // stepping back from item 0 gives it and must lead to the previous page.
  int item = match_.PageNo > 0 ? match_.Item + (forward ? 1 : -1) : (forward ? 0 : -2);
  while (true) {
    const TPage* page = Page(pageNo);
    if (!page) return false;
    const auto& items = page->Items();
    const int n = static_cast<int>(items.size());
    if (item == -2) item = n - 1;  // backwards from the end of a page
    for (; forward ? item < n : item >= 0; item += forward ? 1 : -1) {
      const PageItem& it = items[static_cast<std::size_t>(item)];
      if (it.Kind != ItemKind::Text) continue;
      std::string hay(page->TextOf(it));
      if (!matchCase) hay = AnsiUpperCase(hay);
      std::size_t at = hay.find(needle);
      if (at == std::string::npos) continue;
      // Texts of the page keep only what shows in their boxes, so a match
      // is always something the reader can see.
      match_ = {pageNo, item, at, needle.size()};
      ShowPage(pageNo);
      // ShowPage() returns early when the match is on the page already shown, so the new highlight
      // needs its own repaint. Scrolling comes after it, since a page change moves the view to the
      // top.
      ViewChanged();
      ScrollToY(it.Y);
      const auto [x, w] = MatchSpan(*page);
      ScrollToX(x, w);
      return true;
    }
    pageNo += forward ? 1 : -1;
    if (pageNo < 1) return false;
    item = forward ? 0 : -2;
  }
}

TPageViewer::FindOutcome TPageViewer::FindTextWrapping(const std::string& text, bool matchCase, bool forward) {
  if (FindText(text, matchCase, forward)) return FindOutcome::Found;
  if (text.empty() || pageNo_ == 0) return FindOutcome::NotFound;
  // The search reached an end (so the report is complete when going
  // forward): once more from the other end.
  const TextMatch before = match_;
  if (forward) {
    // A position just before the first item, as FindText() steps on by one before it looks.
    // Backwards, the item count serves the same way just past the last item.
    match_ = {1, -1, 0, 0};
  } else {
    FinishGeneration();
    const TPage* last = Page(PageCount());
    if (!last) return FindOutcome::NotFound;
    match_ = {PageCount(), static_cast<int>(last->Items().size()), 0, 0};
  }
  if (FindText(text, matchCase, forward)) return FindOutcome::FoundAfterWrap;
  // A failed second pass puts the old match back, so the highlight and the next search start stay
  // as they were.
  match_ = before;
  return FindOutcome::NotFound;
}

void TPageViewer::Print() {
  if (!report_) throw EInvalidOperation(i18n::Text("No report in the viewer"));
  // All pages are made before the settings are asked for, so that the whole report can be printed.
  // The list below only borrows the pages, which pages_ goes on owning.
  FinishGeneration();
  if (pages_.empty()) throw EInvalidOperation(i18n::Text("The report has not been generated yet"));
  PrintSettings settings;
  settings.CurrentPage = pageNo_;
  if (!report_->AskPrintSettings(settings)) return;
  std::vector<const TPage*> pages;
  pages.reserve(pages_.size());
  for (const auto& p : pages_) pages.push_back(p.get());
  PrintPages(pages, *fonts_, outline_, *report_, settings);
}

}  // namespace korva::report
