// The page viewer control: painting, properties from window definitions,
// and generation of the remaining pages between the window's messages.
#include "report/ViewerControl.h"

#include <chrono>

#include "report/ReportComponents.h"
#include "rtl/SysUtils.h"
#include "ui/Application.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TRpViewer, TWinControl, [](auto& c) { c.Creatable(); })

namespace {
report::Color ToReportColor(TColor c) {
  RGBColor rgb = ColorToRGB(c);
  auto byte = [](double v) { return static_cast<report::Color>(v * 255 + 0.5) & 0xFF; };
  return (byte(rgb.r) << 16) | (byte(rgb.g) << 8) | byte(rgb.b);
}
}  // namespace

TRpViewer::TRpViewer(TComponent* owner) : TWinControl(owner) {
  RegisterReportComponents();
  SetBounds(0, 0, 400, 300);
  viewer_.BackgroundColor = ToReportColor(clBtnShadow);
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

TRpViewer::~TRpViewer() { *alive_ = false; }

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

void TRpViewer::BoundsChanged() { viewer_.SetClientSize(Width(), Height()); }

void TRpViewer::Paint(TCanvas& canvas) { viewer_.Paint(canvas.Handle()); }

bool TRpViewer::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Color")) {
    SetColor(r.Color(v));
    viewer_.BackgroundColor = ToReportColor(Color());
  } else if (SameText(n, "PageColor")) {
    viewer_.PageColor = ToReportColor(r.Color(v));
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
