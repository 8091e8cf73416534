// TLabel: static text; sizes itself to its text unless AutoSize is off;
// its '&' letter focuses FocusControl.
#pragma once
#include "ui/Control.h"

namespace korva {

class TLabel : public TGraphicControl {
  KORVA_CLASS(TLabel)
public:
  explicit TLabel(TComponent* owner);
  bool AutoSize = true;
  bool Transparent = false;
  bool WordWrap = false;
  bool ShowAccelChar = true;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TWinControl* FocusControl = nullptr;

  void SetCaption(const std::string& s) override;
  bool DialogChar(char32_t letter) override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;

protected:
  void FontChanged() override;
  void Notification(TComponent* c, TOperation op) override;

private:
  void AdjustSize();
};

}  // namespace korva
