// The page viewer as a window control: it shows the report handed to it,
// lets the rest of the report be generated while the window waits for
// input, and repaints when the page, zoom or scroll position changes.
// When the report asks for them, a side pane at the left lists the outline
// (a row per group and per page) above thumbnails of the pages from the
// current one on; a click on either goes there. The outline has a scroll bar
// of its own once it is longer than its part of the pane, and the wheel over
// it scrolls it; it follows the current page when that page's row is out of
// view. Scroll bars show where the page runs past the box; the wheel
// scrolls (Shift+wheel across, Ctrl+wheel zooms) and the page can be
// dragged with the mouse.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "report/Viewer.h"
#include "ui/Control.h"
#include "ui/ScrollBar.h"

namespace korva {

class TRpViewer : public TWinControl {
  KORVA_CLASS(TRpViewer)
public:
  explicit TRpViewer(TComponent* owner);
  ~TRpViewer() override;

  report::TReport* Report() const { return viewer_.Report(); }
  void SetReport(report::TReport* report);

  void FirstPage() { viewer_.FirstPage(); }
  void PriorPage() { viewer_.PriorPage(); }
  void NextPage() { viewer_.NextPage(); }
  void LastPage() { viewer_.LastPage(); }
  void GotoPage(int pageNo) { viewer_.GotoPage(pageNo); }
  int AbsolutePageNo() const { return viewer_.AbsolutePageNo(); }
  const std::string& Status() const { return viewer_.Status(); }
  report::ZoomSetting ZoomSetting() const { return viewer_.GetZoomSetting(); }
  void SetZoomSetting(report::ZoomSetting s) { viewer_.SetZoomSetting(s); }
  int ZoomPercentage() const { return viewer_.ZoomPercentage(); }
  void SetZoomPercentage(int percent) { viewer_.SetZoomPercentage(percent); }
  // The scroll box: its bars and client height, as the page viewer keeps them.
  report::TViewerScrollBar& HorzScrollBar() { return viewer_.HorzScrollBar(); }
  report::TViewerScrollBar& VertScrollBar() { return viewer_.VertScrollBar(); }
  int ScrollBoxClientHeight() const { return viewer_.ClientHeight(); }
  void Print() { viewer_.Print(); }

  // Everything else (outline, search, thumbnails).
  report::TPageViewer& Viewer() { return viewer_; }

  TNotifyEvent OnPageChange;
  TNotifyEvent OnStatusChange;
  // The zoom changed from the control itself (Ctrl+wheel), so whatever
  // shows the zoom can follow.
  TNotifyEvent OnZoomChange;
  // The percentages Ctrl+wheel steps through, ascending: one notch goes to
  // the next one above (below) the zoom shown.
  std::vector<int> ZoomSteps{25, 50, 75, 100, 150, 200, 250};

  void Paint(TCanvas& canvas) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  bool MouseWheel(int steps, TShiftState shift) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

  // The side pane's width (0 when the report shows neither aid).
  int PaneWidth() const;
  // Outline rows shown in the pane: indices into Viewer().Outline().
  std::vector<int> VisibleOutlineRows() const;
  static constexpr int kPaneWidth = 190, kRowHeight = 16, kThumbHeight = 120;
  // The drawn scroll bars of the page box (hidden ones have empty bounds).
  const TScrollBarPart& VertBar() const { return vpart_; }
  const TScrollBarPart& HorzBar() const { return hpart_; }
  // The outline's scroll bar (empty bounds while every row fits).
  const TScrollBarPart& OutlineBar() const { return opart_; }
  // Outline rows one notch of the wheel over the outline scrolls.
  static constexpr int kOutlineWheelRows = 3;
  // Pixels one notch of the wheel scrolls.
  static constexpr int kWheelStep = 48;

protected:
  void BoundsChanged() override;

private:
  void ScheduleGeneration();
  void Layout();
  void SyncBars();
  void PaintPane(TCanvas& canvas);
  int OutlineHeight() const;
  int OutlineCapacity() const { return OutlineHeight() / kRowHeight; }
  // Keeps the first outline row shown within the rows there are.
  void ClampOutline();
  // Brings the current page's row into view when it is out of it.
  void FollowCurrentPage();
  void SyncOutlineBar();
  report::TPageViewer viewer_;
  // Tells posted generation steps whether the control still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool scheduled_ = false;
  void DropThumbnails();
  std::map<int, cairo_surface_t*> thumbs_;  // page -> image, of generation thumbsOf_
  int thumbsOf_ = -1;
  TScrollBarPart vpart_, hpart_, opart_;
  int outlineTop_ = 0;             // the first outline row shown
  int mouseX_ = -1, mouseY_ = -1;  // where the pointer is over the control (-1: elsewhere)
  bool laying_ = false;
  int laidPane_ = -1;
  bool dragging_ = false;  // the page follows the mouse
  int dragX_ = 0, dragY_ = 0, dragH_ = 0, dragV_ = 0;
};

}  // namespace korva
