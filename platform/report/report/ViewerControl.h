// The page viewer as a window control: it shows the report handed to it,
// lets the rest of the report be generated while the window waits for
// input, and repaints when the page, zoom or scroll position changes.
#pragma once
#include <memory>

#include "report/Viewer.h"
#include "ui/Control.h"

namespace korva {

class TRpViewer : public TWinControl {
  KORVA_CLASS(TRpViewer)
public:
  explicit TRpViewer(TComponent* owner);
  ~TRpViewer() override;

  report::TReport* Report() const { return viewer_.Report(); }
  void SetReport(report::TReport* report) { viewer_.SetReport(report); }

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

  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  void BoundsChanged() override;

private:
  void ScheduleGeneration();
  report::TPageViewer viewer_;
  // Tells posted generation steps whether the control still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool scheduled_ = false;
};

}  // namespace korva
