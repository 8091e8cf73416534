// TButton: a push button with the classic raised face; Default answers
// Enter and Cancel answers Esc anywhere in the form; ModalResult closes a
// modal form.
#pragma once
#include "ui/Control.h"

namespace korva {

class TButton : public TWinControl {
  KORVA_CLASS(TButton)
public:
  explicit TButton(TComponent* owner);
  bool Default = false;
  bool Cancel = false;
  TModalResult ModalResult = mrNone;

  void Click() override;
  void KeyUp(Word& key, TShiftState shift) override;
  bool DialogChar(char32_t letter) override;
  void MouseEnter() override { Invalidate(); }
  void MouseLeave() override { Invalidate(); }
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

}  // namespace korva
