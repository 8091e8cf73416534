// TImage: drawing a bitmap as is, centred or stretched, with its transparent colour left out.
#include "ui/Image.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

KORVA_REGISTER_CLASS(TImage, TGraphicControl, [](auto& c) { c.Creatable(); })

TImage::TImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

// Without Stretch the picture keeps its own size and Center decides the corner; a picture larger
// than the control then gets a negative x or y and is cut evenly on both sides.
void TImage::Paint(TCanvas& c) {
  if (Picture.Empty()) return;
  int w = Picture.Width(), h = Picture.Height();
  TRect r = ClientRect();
  if (Stretch) {
    if (Proportional) {
      // The smaller ratio makes both sides fit. A 210 by 100 picture in the default 105 by 105
      // control gives min(0.5, 1.05) = 0.5, so 105 by 50, and with Center y is (105 - 50) / 2 =
      // 27.
      double s = std::min(static_cast<double>(r.Width()) / w, static_cast<double>(r.Height()) / h);
      int sw = static_cast<int>(w * s), sh = static_cast<int>(h * s);
      int x = Center ? (r.Width() - sw) / 2 : 0, y = Center ? (r.Height() - sh) / 2 : 0;
      c.StretchDraw(Rect(x, y, x + sw, y + sh), Picture, Transparent);
    } else {
      c.StretchDraw(r, Picture, Transparent);
    }
    return;
  }
  int x = Center ? (r.Width() - w) / 2 : 0, y = Center ? (r.Height() - h) / 2 : 0;
  c.Draw(x, y, Picture, Transparent);
}

// AutoSize and IncrementalDisplay are accepted without effect, so forms that carry them still
// load.
bool TImage::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "Picture.Data")) {
    if (v.kind != DfmValue::Kind::Binary) r.Fail(v, "binary data expected");
    if (!Picture.LoadFromBytes(v.bytes)) r.Fail(v, "unreadable picture");
  }
  else if (SameText(n, "Stretch")) Stretch = r.Bool(v);
  else if (SameText(n, "Center")) Center = r.Bool(v);
  else if (SameText(n, "Transparent")) Transparent = r.Bool(v);
  else if (SameText(n, "Proportional")) Proportional = r.Bool(v);
  else if (SameText(n, "AutoSize") || SameText(n, "IncrementalDisplay")) {}
  else return TGraphicControl::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
