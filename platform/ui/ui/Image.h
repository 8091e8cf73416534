// TImage: a bitmap, drawn as is, centred, or stretched; Transparent leaves
// the pixels of the corner colour out.
#pragma once
#include "ui/Control.h"

namespace korva {

class TImage : public TGraphicControl {
  KORVA_CLASS(TImage)
public:
  explicit TImage(TComponent* owner);
  TBitmap Picture;
  bool Stretch = false;
  bool Center = false;
  bool Transparent = false;
  bool Proportional = false;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

}  // namespace korva
