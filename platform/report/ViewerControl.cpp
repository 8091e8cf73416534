// The page viewer control: painting, properties from window definitions,
// and generation of the remaining pages between the window's messages.
#include "report/ViewerControl.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdlib>
#include <iterator>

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
    FollowCurrentPage();
    Invalidate();
    if (OnPageChange) OnPageChange(this);
  };
  viewer_.OnStatusChange = [this](report::TPageViewer&) {
    if (OnStatusChange) OnStatusChange(this);
    // The report has been handed over: the rest follows between messages.
    if (!viewer_.Complete()) ScheduleGeneration();
  };
  // Layout tries several client sizes, and a size change may itself report a view change, so
  // laying_ keeps those trials from starting another layout.
  viewer_.OnViewChange = [this] {
    // A new page or zoom may need the bars, or no longer need them.
    if (!laying_) Layout();
    Invalidate();
  };
  hpart_.Vertical = false;
  vpart_.SmallStep = hpart_.SmallStep = 16;
  vpart_.OnScroll = [this](int p) { viewer_.VertScrollBar().SetPosition(p); };
  hpart_.OnScroll = [this](int p) { viewer_.HorzScrollBar().SetPosition(p); };
  opart_.SmallStep = kRowHeight;
  // The bar counts pixels and the outline whole rows, so the position rounds to the nearest row:
  // with rows of 20 pixels, 29 gives (29 + 10) / 20 = 1 and 30 gives 2.
  opart_.OnScroll = [this](int p) {
    outlineTop_ = (p + kRowHeight / 2) / kRowHeight;
    ClampOutline();
    Invalidate();
  };
}

// A generation message may still be queued with a pointer to this control; clearing the flag makes
// it return before it touches a member.
TRpViewer::~TRpViewer() {
  *alive_ = false;
  DropThumbnails();
}

// The map owns its surfaces, and an entry may hold null for a page that gave no thumbnail.
// Clearing the map afterwards leaves no pointer to a destroyed surface.
void TRpViewer::DropThumbnails() {
  for (auto& [page, s] : thumbs_)
    if (s) cairo_surface_destroy(s);
  thumbs_.clear();
}

void TRpViewer::SetReport(report::TReport* report) {
  viewer_.SetReport(report);
  Layout();
}

// Zero means no pane: there is no report, or both its outline and its thumbnails are off.
// Otherwise the pane never takes more than a third of the control, so at a width of 300 it gets at
// most 100.
int TRpViewer::PaneWidth() const {
  const report::TReport* r = viewer_.Report();
  if (!r || (!r->Outline.Enabled && !r->ThumbnailsEnabled)) return 0;
  return std::min(kPaneWidth, Width() / 3);
}

// Shares the control between the pane, the page and the page's two scroll bars. The bars are
// chosen by trying client sizes on the viewer itself, so the final size and the saved positions
// have to be set after the last trial.
void TRpViewer::Layout() {
  if (laying_) return;
  laying_ = true;
  laidPane_ = PaneWidth();
  // Trying sizes moves the positions within each size's limits: keep them.
  const int atH = viewer_.HorzScrollBar().Position(), atV = viewer_.VertScrollBar().Position();
  const int k = TScrollBarPart::kSize;
  const int w = std::max(0, Width() - PaneWidth()), h = Height();
  // Leaves the viewer at the size it tried; across picks the direction that is compared with the
  // page's range.
  auto fits = [this](int cw, int ch, bool across) {
    viewer_.SetClientSize(cw, ch);
    return across ? viewer_.HorzScrollBar().Range() <= viewer_.ClientWidth()
                  : viewer_.VertScrollBar().Range() <= viewer_.ClientHeight();
  };
  // Decided from the whole box first, so that a fit mode that shrinks the
  // page under a bar never makes the bars come and go.
  bool needV = !fits(w, h, false);
  bool needH = !fits(w - (needV ? k : 0), h, true);
  // A horizontal bar takes height from the page, which may then need the vertical bar as well.
  // With bars of 16 and a box 300 high, a page 290 high fits at first but not in the 284 left
  // over.
  if (needH && !needV) needV = !fits(w, h - k, false);
  viewer_.SetClientSize(std::max(0, w - (needV ? k : 0)), std::max(0, h - (needH ? k : 0)));
  const int left = PaneWidth();
  vpart_.Bounds = needV ? Rect(left + w - k, 0, left + w, h - (needH ? k : 0)) : TRect{};
  hpart_.Bounds = needH ? Rect(left, h - k, left + w - (needV ? k : 0), h) : TRect{};
  viewer_.HorzScrollBar().SetPosition(atH);
  viewer_.VertScrollBar().SetPosition(atV);
  laying_ = false;
  SyncBars();
}

// Values go one way here, from the viewer to the drawn bars; a user's scroll goes back through
// OnScroll. Painting and mouse presses call this first, so the bars are drawn and hit at the
// page's present position.
void TRpViewer::SyncBars() {
  auto& v = viewer_.VertScrollBar();
  auto& hz = viewer_.HorzScrollBar();
  vpart_.Range = v.Range();
  vpart_.Page = viewer_.ClientHeight();
  vpart_.Position = v.Position();
  hpart_.Range = hz.Range();
  hpart_.Page = viewer_.ClientWidth();
  hpart_.Position = hz.Position();
}

// With thumbnails on, the outline gets the upper three fifths, so 300 of 500 pixels, and the
// thumbnails the rest. Zero means no outline, and the thumbnails then start at the top.
int TRpViewer::OutlineHeight() const {
  const report::TReport* r = viewer_.Report();
  if (!r || !r->Outline.Enabled) return 0;
  return r->ThumbnailsEnabled ? Height() * 3 / 5 : Height();
}

// Painting and clicking both use this list, so a click finds the row that was drawn. The first row
// is limited without changing outlineTop_: with 10 nodes, room for 4 and a top of 8, it gives rows
// 6 to 9.
std::vector<int> TRpViewer::VisibleOutlineRows() const {
  const auto& nodes = viewer_.Outline();
  const int capacity = std::max(0, OutlineCapacity());
  std::vector<int> rows;
  if (capacity == 0 || nodes.empty()) return rows;
  const int first = std::clamp(outlineTop_, 0, std::max(0, static_cast<int>(nodes.size()) - capacity));
  for (int i = first; i < static_cast<int>(nodes.size()) && static_cast<int>(rows.size()) < capacity; ++i)
    rows.push_back(i);
  return rows;
}

void TRpViewer::ClampOutline() {
  const int rows = static_cast<int>(viewer_.Outline().size());
  outlineTop_ = std::clamp(outlineTop_, 0, std::max(0, rows - std::max(0, OutlineCapacity())));
}

// Scrolls only when the current page's row is out of view, so paging within the visible rows
// leaves the list still. With room for 9 rows and row 40 current, the top becomes 40 - 3 = 37,
// before the clamp to the list's end.
void TRpViewer::FollowCurrentPage() {
  const auto& nodes = viewer_.Outline();
  const int capacity = OutlineCapacity();
  if (capacity <= 0 || nodes.empty()) return;
  // The current page's row: the last row at or before it.
  int current = 0;
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
    if (nodes[static_cast<std::size_t>(i)].PageNo <= viewer_.AbsolutePageNo()) current = i;
  // Out of view, it comes back about a third down the list.
  if (current < outlineTop_ || current >= outlineTop_ + capacity) outlineTop_ = current - capacity / 3;
  ClampOutline();
}

// The bar works in pixels, rows times kRowHeight, which its OnScroll turns back into rows. It gets
// an empty rectangle when every row fits or the pane is no wider than the bar, and otherwise stops
// one pixel short of the pane's edge line.
void TRpViewer::SyncOutlineBar() {
  const int pane = PaneWidth();
  const int rows = static_cast<int>(viewer_.Outline().size());
  const int capacity = std::max(0, OutlineCapacity());
  const int k = TScrollBarPart::kSize;
  if (pane <= k || capacity <= 0 || rows <= capacity) {
    opart_.Bounds = TRect{};
    return;
  }
  ClampOutline();
  opart_.Bounds = Rect(pane - 1 - k, 0, pane - 1, capacity * kRowHeight);
  opart_.Range = rows * kRowHeight;
  opart_.Page = capacity * kRowHeight;
  opart_.Position = outlineTop_ * kRowHeight;
}

// At most one message is pending, however often this is called.
void TRpViewer::ScheduleGeneration() {
  if (scheduled_) return;
  scheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  Application().PostMessage([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    // Cleared before the work, because a status change during a step may call ScheduleGeneration;
    // the call after the loop then finds a message already posted and does nothing.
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
  // The report's outline and thumbnail switches can change without a call to this control, so the
  // pane's width is compared with the one last laid out.
  if (pane != laidPane_) Layout();
  canvas.Save();
  // The viewer paints from its own origin, so the page is moved right of the pane and clipped to
  // keep off the bars. The bars are placed in control coordinates and are painted after Restore.
  canvas.Translate(pane, 0);
  canvas.Clip(Rect(0, 0, viewer_.ClientWidth(), viewer_.ClientHeight()));
  viewer_.Paint(canvas.Handle());
  canvas.Restore();
  SyncBars();
  vpart_.Paint(canvas);
  hpart_.Paint(canvas);
  // With both bars showing, neither covers the square where they would meet.
  if (vpart_.Visible() && hpart_.Visible())
    canvas.FillRect(Rect(vpart_.Bounds.Left, hpart_.Bounds.Top, vpart_.Bounds.Right, hpart_.Bounds.Bottom), clBtnFace);
  if (pane > 0) PaintPane(canvas);
}

void TRpViewer::PaintPane(TCanvas& canvas) {
  const int pane = PaneWidth();
  canvas.Save();
  canvas.Clip(Rect(0, 0, pane, Height()));
  canvas.FillRect(Rect(0, 0, pane, Height()), clWindow);
  const auto& nodes = viewer_.Outline();
  const int outlineH = OutlineHeight();
  SyncOutlineBar();
  // Rows end where the outline's bar begins, which is why the bar is synced before any row is
  // drawn.
  const int rowRight = opart_.Visible() ? opart_.Bounds.Left : pane;
  int y = 0;
  for (int i : VisibleOutlineRows()) {
    const report::OutlineNode& n = nodes[static_cast<std::size_t>(i)];
    int depth = 0;
    // A top node has a negative Parent, so the steps up to it give the depth: a node two levels
    // down is indented by 4 + 24 = 28 pixels.
    for (int p = n.Parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].Parent) ++depth;
    const bool current = n.IsPage && n.PageNo == viewer_.AbsolutePageNo();
    if (current) canvas.FillRect(Rect(0, y, rowRight, y + kRowHeight), clHighlight);
    canvas.Font = Font();
    canvas.Font.Color = current ? clHighlightText : clWindowText;
    canvas.DrawText(Rect(4 + 12 * depth, y, rowRight - 2, y + kRowHeight), n.Text,
                    TCanvas::tfLeft | TCanvas::tfVCenter | TCanvas::tfEllipsis);
    y += kRowHeight;
  }
  opart_.Paint(canvas);
  if (outlineH > 0 && outlineH < Height()) canvas.Line(0, outlineH, pane, outlineH, clBtnShadow);
  // Thumbnails from the current page on, as many as fit.
  const report::TReport* r = viewer_.Report();
  if (r && r->ThumbnailsEnabled && viewer_.AbsolutePageNo() > 0) {
    // Thumbnails are kept by page number alone, so those of an earlier generation would pass for
    // pages of the new one.
    if (thumbsOf_ != viewer_.Generation()) {
      DropThumbnails();
      thumbsOf_ = viewer_.Generation();
    }
    int top = outlineH + 6;
    for (int page = viewer_.AbsolutePageNo(); top + kThumbHeight <= Height() && page <= viewer_.PageCount(); ++page) {
      auto it = thumbs_.find(page);
      if (it == thumbs_.end()) {
        // Emptying the whole map keeps it small. Thumbnails already drawn in this pass are not
        // harmed, since they are on the canvas and cairo holds its own reference to its source
        // surface.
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
  if (button != TMouseButton::mbLeft) return;
  SyncBars();
  SyncOutlineBar();
  // The bars get the press first, because the outline's bar lies over the pane and its press must
  // not also select a row.
  if (vpart_.MouseDown(x, y) || hpart_.MouseDown(x, y) || opart_.MouseDown(x, y)) return;
  if (x >= pane) {
    if (viewer_.AbsolutePageNo() > 0) {
      dragging_ = true;
      dragX_ = x, dragY_ = y;
      dragH_ = viewer_.HorzScrollBar().Position();
      dragV_ = viewer_.VertScrollBar().Position();
    }
    return;
  }
  const int outlineH = OutlineHeight();
  if (y < outlineH) {
    const auto rows = VisibleOutlineRows();
    const std::size_t row = static_cast<std::size_t>(y / kRowHeight);
    if (row < rows.size()) viewer_.GotoOutlineNode(rows[row]);
    return;
  }
  // Mirrors the painting, where the first thumbnail is the current page and starts 6 pixels under
  // the outline. With 100 pixels for each, a press 256 below the outline gives (256 - 6) / 100 =
  // 2, two pages on.
  if (viewer_.AbsolutePageNo() > 0) viewer_.GotoPage(viewer_.AbsolutePageNo() + (y - outlineH - 6) / kThumbHeight);
}

void TRpViewer::MouseMove(TShiftState shift, int x, int y) {
  TWinControl::MouseMove(shift, x, y);
  mouseX_ = x, mouseY_ = y;
  vpart_.MouseMove(x, y);
  hpart_.MouseMove(x, y);
  opart_.MouseMove(x, y);
  if (dragging_) {
    // Measured from where the drag began, not from the last move, so limits and rounding do not
    // add up. Pressed at 100 with the bar at 50, a move to 80 gives 50 - (80 - 100) = 70.
    viewer_.HorzScrollBar().SetPosition(dragH_ - (x - dragX_));
    viewer_.VertScrollBar().SetPosition(dragV_ - (y - dragY_));
  }
}

void TRpViewer::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TWinControl::MouseUp(button, shift, x, y);
  vpart_.MouseUp();
  hpart_.MouseUp();
  opart_.MouseUp();
  dragging_ = false;
}

void TRpViewer::MouseLeave() {
  TWinControl::MouseLeave();
  // The wheel event carries no position, so MouseWheel relies on the last one seen; -1 makes it
  // scroll the page and not the outline.
  mouseX_ = mouseY_ = -1;
}

bool TRpViewer::MouseWheel(int steps, TShiftState shift) {
  if (viewer_.AbsolutePageNo() <= 0) return false;
  // Over the outline the wheel scrolls the outline.
  if (mouseX_ >= 0 && mouseX_ < PaneWidth() && mouseY_ >= 0 && mouseY_ < OutlineHeight()) {
    outlineTop_ -= steps * kOutlineWheelRows;
    ClampOutline();
    Invalidate();
    return true;
  }
  if (shift & ssCtrl) {
    int zoom = viewer_.ZoomPercentage();
    for (int n = 0; n < std::abs(steps); ++n) {
      if (steps > 0) {
        // A zoom between two steps goes to the neighbour in the wheel's direction: from 110, with
        // steps at 100 and 125, up gives 125 and down gives 100. At either end of the list it
        // stays as it is.
        auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom);
        if (next != ZoomSteps.end()) zoom = *next;
      } else {
        auto prior = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), zoom);
        if (prior != ZoomSteps.begin()) zoom = *std::prev(prior);
      }
    }
    // In a fit mode an unchanged percentage still goes on, since setting it leaves that mode.
    if (zoom == viewer_.ZoomPercentage() && viewer_.GetZoomSetting() == report::ZoomSetting::Percentage) return true;
    viewer_.SetZoomPercentage(zoom);
    if (OnZoomChange) OnZoomChange(this);
    return true;
  }
  auto& bar = (shift & ssShift) ? viewer_.HorzScrollBar() : viewer_.VertScrollBar();
  // Until the report is complete, the last page generated so far also counts as having a next one:
  // on page 5 of 5 the test is 5 < 6, and NextPage is tried.
  if (!(shift & ssShift)) {
    // Past either end of the page the wheel goes on to the next (prior) one.
    if (steps < 0 && bar.Position() >= bar.Max() && viewer_.AbsolutePageNo() < viewer_.PageCount() + (viewer_.Complete() ? 0 : 1)) {
      const int page = viewer_.AbsolutePageNo();
      viewer_.NextPage();
      // NextPage may stay on the same page, and then the position must not jump back to the top.
      if (viewer_.AbsolutePageNo() != page) bar.SetPosition(0);
      return true;
    }
    if (steps > 0 && bar.Position() == 0 && viewer_.AbsolutePageNo() > 1) {
      viewer_.PriorPage();
      // Going back arrives at the bottom of the prior page; Max is read after the move, so it is
      // that page's limit.
      bar.SetPosition(bar.Max());
      return true;
    }
  }
  bar.SetPosition(bar.Position() - steps * kWheelStep);
  return true;
}

// Names handled here return true and the others go on to TWinControl.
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
    // Putting the mode back makes the order of the two properties in a window definition
    // irrelevant.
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
