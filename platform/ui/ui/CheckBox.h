// TCheckBox and TRadioButton. Changing Checked (by the user or in code)
// fires OnClick, as the platform does; radio buttons of one parent form a
// group in which checking one unchecks the others.
#pragma once
#include "ui/Control.h"

namespace korva {

class TButtonControl : public TWinControl {
  KORVA_CLASS(TButtonControl)
public:
  explicit TButtonControl(TComponent* owner);
  bool Checked() const { return checked_; }
  virtual void SetChecked(bool v);
  TAlignment Alignment = TAlignment::taRightJustify;  // caption right of the box
  bool DialogChar(char32_t letter) override;
  void KeyUp(Word& key, TShiftState shift) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

protected:
  virtual void Toggle() = 0;
  void PaintCaption(TCanvas& c, int boxSize);
  bool checked_ = false;
};

class TCheckBox : public TButtonControl {
  KORVA_CLASS(TCheckBox)
public:
  using TButtonControl::TButtonControl;
  void Paint(TCanvas& canvas) override;
protected:
  void Toggle() override { SetChecked(!checked_); }
};

class TRadioButton : public TButtonControl {
  KORVA_CLASS(TRadioButton)
public:
  using TButtonControl::TButtonControl;
  void SetChecked(bool v) override;
  void Paint(TCanvas& canvas) override;
protected:
  void Toggle() override { if (!checked_) SetChecked(true); }
};

}  // namespace korva
