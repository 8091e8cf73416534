// Printable components placed on report bands. Positions are millimetres
// relative to the band's top left corner; components inside a region keep
// band coordinates and are hidden with it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "report/Picture.h"
#include "report/Types.h"

namespace korva::report {

class TBand;
class TGroup;
class TRptRegion;
class DataPipeline;

enum class ComponentKind { Label, DBText, DBMemo, Line, Shape, Image, Region, SystemVariable, DBCalc };

class TRptComponent {
public:
  TRptComponent(ComponentKind kind, std::string name) : Name(std::move(name)), kind_(kind) {}
  // Leaves its band and region, so neither keeps a dangling pointer.
  virtual ~TRptComponent();
  TRptComponent(const TRptComponent&) = delete;
  TRptComponent& operator=(const TRptComponent&) = delete;

  ComponentKind Kind() const { return kind_; }
  TBand* Band() const { return band_; }
  TRptRegion* Region() const { return region_; }
  // Visible and not inside a hidden region.
  bool Shown() const;
  double Bottom() const { return Top + Height; }

  std::string Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;

private:
  friend class TBand;
  friend class TRptRegion;
  ComponentKind kind_;
  TBand* band_ = nullptr;
  TRptRegion* region_ = nullptr;
};

class TRptTextComponent : public TRptComponent {
public:
  using TRptComponent::TRptComponent;
  FontSpec Font;
  TextAlign Alignment = TextAlign::Left;
  bool Transparent = true;
  Color BackColor = clWhite;
  // Text wider than the box is clipped unless AutoSize lets the box grow.
  bool AutoSize = false;
};

class TRptLabel : public TRptTextComponent {
public:
  explicit TRptLabel(std::string name) : TRptTextComponent(ComponentKind::Label, std::move(name)) {}
  std::string Caption;
};

// Field components read the report's pipeline unless given their own.
class TRptDBText : public TRptTextComponent {
public:
  explicit TRptDBText(std::string name) : TRptTextComponent(ComponentKind::DBText, std::move(name)) {}
  std::string DataField;
  // Number or date pattern; empty prints the field's default text form.
  std::string DisplayFormat;
  DataPipeline* Pipeline = nullptr;
};

// A memo wraps its text at word boundaries, keeps empty lines and, with
// Stretch set in a dynamic band, grows the band downwards across pages.
class TRptDBMemo : public TRptTextComponent {
public:
  explicit TRptDBMemo(std::string name) : TRptTextComponent(ComponentKind::DBMemo, std::move(name)) {}
  std::string DataField;
  bool Stretch = true;
  DataPipeline* Pipeline = nullptr;
};

enum class LinePosition { Top, Bottom, Left, Right };

class TRptLine : public TRptComponent {
public:
  explicit TRptLine(std::string name) : TRptComponent(ComponentKind::Line, std::move(name)) {}
  double Weight = 0.75;  // points
  Color PenColor = clBlack;
  LinePosition Position = LinePosition::Top;
};

class TRptShape : public TRptComponent {
public:
  explicit TRptShape(std::string name) : TRptComponent(ComponentKind::Shape, std::move(name)) {}
  Color BrushColor = clWhite;
  bool Filled = true;
  bool Outline = true;
  Color PenColor = clBlack;
  double PenWeight = 0.75;  // points
};

class TRptImage : public TRptComponent {
public:
  explicit TRptImage(std::string name) : TRptComponent(ComponentKind::Image, std::move(name)) {}
  std::shared_ptr<TPicture> Picture;  // none prints nothing
  bool Stretch = true;
  bool MaintainAspectRatio = false;
  bool Center = true;
};

class TRptRegion : public TRptComponent {
public:
  explicit TRptRegion(std::string name) : TRptComponent(ComponentKind::Region, std::move(name)) {}
  ~TRptRegion() override;
  bool Transparent = true;
  bool Border = false;
  Color BrushColor = clWhite;
  const std::vector<TRptComponent*>& Children() const { return children_; }

private:
  friend class TBand;
  friend class TRptComponent;
  std::vector<TRptComponent*> children_;
};

enum class SystemVarType { PrintDateTime, PrintDate, PrintTime, PageNo, PageNoDesc };

class TRptSystemVariable : public TRptTextComponent {
public:
  explicit TRptSystemVariable(std::string name)
      : TRptTextComponent(ComponentKind::SystemVariable, std::move(name)) {}
  SystemVarType VarType = SystemVarType::PrintDateTime;
  std::string DisplayFormat;  // date pattern for the date and time kinds
};

enum class CalcType { Sum, Count, Minimum, Maximum, Average };

// A running calculation over the detail rows; it restarts with every
// instance of ResetGroup (or runs over the whole report without one).
class TRptDBCalc : public TRptTextComponent {
public:
  explicit TRptDBCalc(std::string name) : TRptTextComponent(ComponentKind::DBCalc, std::move(name)) {}
  std::string DataField;
  CalcType Calc = CalcType::Sum;
  std::string DisplayFormat;
  TGroup* ResetGroup = nullptr;
  DataPipeline* Pipeline = nullptr;
};

}  // namespace korva::report
