// TNumEdit: a single-line edit for numbers with a fixed count of decimal
// places. Focused, it shows the plain number and filters every key;
// unfocused, it paints the number itself with thousands separators. An
// optional range is checked when the focus leaves. The value is an extended
// float, kept and formatted with up to 18 significant digits.
#pragma once
#include <cstdint>
#include "ui/Edit.h"

namespace korva {

class TNumEdit : public TCustomEdit {
  KORVA_CLASS(TNumEdit)
public:
  explicit TNumEdit(TComponent* owner);
  ~TNumEdit() override;

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment a);
  std::uint8_t Decimals() const { return FDecimals; }
  void SetDecimals(std::uint8_t d);
  bool ShowSeparator() const { return FShowSeparator; }
  void SetShowSeparator(bool v);
  long double Value() const;
  void SetValue(long double v);
  long double MinValue = 0;
  long double MaxValue = 0;
  TNotifyEvent OnOutOfRange;

  // The two text forms of a value, under the current format settings.
  std::string EditText(long double v) const;
  std::string DisplayText(long double v) const;

  void KeyPress(char32_t& key) override;
  void DoEnter() override;
  void DoExit() override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

private:
  bool WholeSelected() const;
  void SelectAllIfFocused();
  void Filter(char32_t& key);
  bool RangeOk() const;
  std::string Format(long double v, bool grouped) const;

  TAlignment FAlignment = TAlignment::taRightJustify;
  std::uint8_t FDecimals = 2;
  bool FShowSeparator = true;
};

}  // namespace korva
