// The page viewer control: painting, properties from window definitions,
// and generation of the remaining pages between the window's messages.
#include "report/ViewerControl.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>

#include "report/ReportComponents.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TRpViewer, TWinControl, [](auto& c) { c.Creatable(); })

TRpViewer::TRpViewer(TComponent* owner) : TWinControl(owner) {
  RegisterReportComponents();
  SetBounds(0, 0, 400, 300);
  viewer_.BackgroundColor = ReportColor(clBtnShadow);
  viewer_.OnPageChange = [this](report::TPageViewer&) {
    Invalidate();
    if (OnPageChange) OnPageChange(this);
  };
  viewer_.OnStatusChange = [this](report::TPageViewer&) {
    if (OnStatusChange) OnStatusChange(this);
    // The report has been handed over: the rest follows between messages.
    if (!viewer_.Complete()) ScheduleGeneration();
  };
  viewer_.OnViewChange = [this] { Invalidate(); };
}

TRpViewer::~TRpViewer() {
  *alive_ = false;
  DropThumbnails();
}

void TRpViewer::DropThumbnails() {
  for (auto& [page, s] : thumbs_)
    if (s) cairo_surface_destroy(s);
  thumbs_.clear();
}

void TRpViewer::SetReport(report::TReport* report) {
  viewer_.SetReport(report);
  Layout();
}

int TRpViewer::PaneWidth() const {
  const report::TReport* r = viewer_.Report();
  if (!r || (!r->Outline.Enabled && !r->ThumbnailsEnabled)) return 0;
  return std::min(kPaneWidth, Width() / 3);
}

void TRpViewer::Layout() { viewer_.SetClientSize(std::max(0, Width() - PaneWidth()), Height()); }

int TRpViewer::OutlineHeight() const {
  const report::TReport* r = viewer_.Report();
  if (!r || !r->Outline.Enabled) return 0;
  return r->ThumbnailsEnabled ? Height() * 3 / 5 : Height();
}

std::vector<int> TRpViewer::VisibleOutlineRows() const {
  const auto& nodes = viewer_.Outline();
  const int capacity = std::max(0, OutlineHeight() / kRowHeight);
  std::vector<int> rows;
  if (capacity == 0 || nodes.empty()) return rows;
  // Keep the current page's row in view, about a third down the list.
  int current = 0;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (nodes[static_cast<std::size_t>(i)].PageNo <= viewer_.AbsolutePageNo()) current = i;
  int first = std::max(0, current - capacity / 3);
  first = std::max(0, std::min(first, static_cast<int>(nodes.size()) - capacity));
  for (int i = first; i < static_cast<int>(nodes.size()) && static_cast<int>(rows.size()) < capacity; ++i)
    rows.push_back(i);
  return rows;
}

void TRpViewer::ScheduleGeneration() {
  if (scheduled_) return;
  scheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  Application().PostMessage([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    scheduled_ = false;
    // A slice of pages per message, so the window stays responsive.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (!viewer_.Complete() && std::chrono::steady_clock::now() < until) viewer_.GenerateStep();
    if (!viewer_.Complete()) ScheduleGeneration();
  });
}

void TRpViewer::BoundsChanged() { Layout(); }

void TRpViewer::Paint(TCanvas& canvas) {
  const int pane = PaneWidth();
  if (pane != Width() - viewer_.ClientWidth()) Layout();
  canvas.Save();
  canvas.Translate(pane, 0);
  canvas.Clip(Rect(0, 0, Width() - pane, Height()));
  viewer_.Paint(canvas.Handle());
  canvas.Restore();
  if (pane > 0) PaintPane(canvas);
}

void TRpViewer::PaintPane(TCanvas& canvas) {
  const int pane = PaneWidth();
  canvas.Save();
  canvas.Clip(Rect(0, 0, pane, Height()));
  canvas.FillRect(Rect(0, 0, pane, Height()), clWindow);
  const auto& nodes = viewer_.Outline();
  const int outlineH = OutlineHeight();
  int y = 0;
  for (int i : VisibleOutlineRows()) {
    const report::OutlineNode& n = nodes[static_cast<std::size_t>(i)];
    int depth = 0;
    for (int p = n.Parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].Parent) ++depth;
    const bool current = n.IsPage && n.PageNo == viewer_.AbsolutePageNo();
    if (current) canvas.FillRect(Rect(0, y, pane, y + kRowHeight), clHighlight);
    canvas.Font = Font();
    canvas.Font.Color = current ? clHighlightText : clWindowText;
    canvas.DrawText(Rect(4 + 12 * depth, y, pane - 2, y + kRowHeight), n.Text, TCanvas::tfLeft | TCanvas::tfVCenter |
                                                                                TCanvas::tfEllipsis);
    y += kRowHeight;
  }
  if (outlineH > 0 && outlineH < Height()) canvas.Line(0, outlineH, pane, outlineH, clBtnShadow);
  // Thumbnails from the current page on, as many as fit.
  const report::TReport* r = viewer_.Report();
  if (r && r->ThumbnailsEnabled && viewer_.AbsolutePageNo() > 0) {
    if (thumbsOf_ != viewer_.Generation()) {
      DropThumbnails();
      thumbsOf_ = viewer_.Generation();
    }
    int top = outlineH + 6;
    for (int page = viewer_.AbsolutePageNo(); top + kThumbHeight <= Height() && page <= viewer_.PageCount(); ++page) {
      auto it = thumbs_.find(page);
      if (it == thumbs_.end()) {
        if (thumbs_.size() > 64) DropThumbnails();
        it = thumbs_.emplace(page, viewer_.Thumbnail(page, pane - 20, kThumbHeight - 6)).first;
      }
      if (cairo_surface_t* s = it->second) {
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int x = (pane - w) / 2;
        cairo_t* cr = canvas.Handle();
        cairo_set_source_surface(cr, s, x, top);
        cairo_paint(cr);
        canvas.FrameRect(Rect(x - 1, top - 1, x + w + 1, top + h + 1),
                         page == viewer_.AbsolutePageNo() ? clHighlight : clBtnShadow);
      }
      top += kThumbHeight;
    }
  }
  canvas.Line(pane - 1, 0, pane - 1, Height(), clBtnShadow);
  canvas.Restore();
}

void TRpViewer::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseDown(button, shift, x, y);
  const int pane = PaneWidth();
  if (button != TMouseButton::mbLeft || x >= pane) return;
  const int outlineH = OutlineHeight();
  if (y < outlineH) {
    const auto rows = VisibleOutlineRows();
    const std::size_t row = static_cast<std::size_t>(y / kRowHeight);
    if (row < rows.size()) viewer_.GotoOutlineNode(rows[row]);
    return;
  }
  if (viewer_.AbsolutePageNo() > 0) viewer_.GotoPage(viewer_.AbsolutePageNo() + (y - outlineH - 6) / kThumbHeight);
}

bool TRpViewer::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Color")) {
    SetColor(r.Color(v));
    viewer_.BackgroundColor = ReportColor(Color());
  } else if (SameText(n, "PageColor")) {
    viewer_.PageColor = ReportColor(r.Color(v));
  } else if (SameText(n, "DeadSpace")) {
    viewer_.DeadSpace = r.Int32(v);
  } else if (SameText(n, "ZoomSetting")) {
    viewer_.SetZoomSetting(r.Enum<report::ZoomSetting>(v, {{"zsPageWidth", report::ZoomSetting::PageWidth},
                                                           {"zsWholePage", report::ZoomSetting::WholePage},
                                                           {"zsPercentage", report::ZoomSetting::Percentage}}));
  } else if (SameText(n, "ZoomPercentage")) {
    // Stored with a fit mode, the percentage waits until the mode is left.
    const auto setting = viewer_.GetZoomSetting();
    viewer_.SetZoomPercentage(r.Int32(v));
    if (setting != report::ZoomSetting::Percentage) viewer_.SetZoomSetting(setting);
  } else if (SameText(n, "BevelOuter") || SameText(n, "BevelInner") || SameText(n, "BorderStyle")) {
  } else if (SameText(n, "OnPageChange")) {
    OnPageChange = r.Event<TNotifyEvent>(v);
  } else if (SameText(n, "OnStatusChange")) {
    OnStatusChange = r.Event<TNotifyEvent>(v);
  } else {
    return TWinControl::SetProperty(r, n, v);
  }
  return true;
}

}  // namespace korva
