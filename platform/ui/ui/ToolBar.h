// TToolBar lays its visible controls out left to right in the order of
// their Left, hidden ones taking no room; TToolButton is its button or, as
// a divider, an etched vertical line.
#pragma once
#include "ui/Control.h"

namespace korva {

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolBar : public TCustomControl {
  KORVA_CLASS(TToolBar)
public:
  explicit TToolBar(TComponent* owner);
  int ButtonHeight = 22;
  int ButtonWidth = 23;
  bool Flat = false;
  bool Transparent = false;
  bool Wrapable = true;
  bool EdgeTop = true, EdgeBottom = false;
  int Indent = 0;

  void AlignControls() override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

class TToolButton : public TGraphicControl {
  KORVA_CLASS(TToolButton)
public:
  explicit TToolButton(TComponent* owner);
  TToolButtonStyle Style = TToolButtonStyle::tbsButton;
  int ImageIndex = -1;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

}  // namespace korva
