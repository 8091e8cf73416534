// TSpeedButton: a button without a window (it never takes the focus), flat
// or raised, with a glyph beside or above its caption; its '&' letter runs
// it with Alt; its hint shows as a tooltip.
#pragma once
#include "ui/Control.h"

namespace korva {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
  KORVA_CLASS(TSpeedButton)
public:
  explicit TSpeedButton(TComponent* owner);
  bool Flat = false;
  bool Transparent = true;
  TBitmap Glyph;
  int NumGlyphs = 1;
  TButtonLayout Layout = TButtonLayout::blGlyphLeft;
  int Margin = -1;
  int Spacing = 4;
  int GroupIndex = 0;
  bool Down = false;
  bool AllowAllUp = false;

  bool Hot() const { return hot_; }
  bool DialogChar(char32_t letter) override;
  void MouseEnter() override { hot_ = true; Invalidate(); }
  void MouseLeave() override { hot_ = false; Invalidate(); }
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

private:
  bool hot_ = false;
};

}  // namespace korva
