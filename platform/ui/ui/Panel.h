// TPanel: a container with optional raised/lowered bevels and a caption;
// TBevel: a frame or a single etched line.
#pragma once
#include "ui/Control.h"

namespace korva {

// Declares two decorative controls whose look is held in public fields: a container control with
// bevels and a border, and a graphic control for frames and lines. Each field starts at the
// default given here, SetProperty takes stored definition values through a TReader, and Paint
// draws on the canvas it is handed.
enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
  KORVA_CLASS(TPanel)
public:
  explicit TPanel(TComponent* owner);
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  TBevelCut BevelInner = TBevelCut::bvNone;
  int BevelWidth = 1;
  int BorderWidth = 0;
  bool BorderSingle = false;
  TAlignment Alignment = TAlignment::taCenter;

  // Edits the caller's rectangle in place; being const, it leaves the bevel and border fields
  // alone.
  void AdjustClientRect(TRect& r) const override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  KORVA_CLASS(TBevel)
public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape = TBevelShape::bsBox;
  TBevelStyle Style = TBevelStyle::bsLowered;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

}  // namespace korva
