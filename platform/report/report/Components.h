// Printable components placed on report bands. Positions are millimetres
// relative to the band's top left corner; components inside a region keep
// band coordinates and are hidden with it.
//
// Each kind prints itself: when a generation starts it finds what it reads
// (BeginPrint), at each print of its band it tells how much room it takes
// (Measure) and puts its items on the page (Print). A report generates one
// set of pages at a time - its rows come from one cursor - so what a
// component keeps while printing lives with it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/Picture.h"
#include "report/Printing.h"
#include "report/Types.h"

namespace korva::report {

class TBand;
class TGroup;
class TRegion;
class DataPipeline;

enum class ComponentKind { Label, DBText, DBMemo, Line, Shape, Image, Region, SystemVariable, DBCalc };

class TPrintable {
public:
  TPrintable(ComponentKind kind, std::string name) : Name(std::move(name)), kind_(kind) {}
  // Leaves its band and region, so neither keeps a dangling pointer.
  virtual ~TPrintable();
  TPrintable(const TPrintable&) = delete;
  TPrintable& operator=(const TPrintable&) = delete;

  ComponentKind Kind() const { return kind_; }
  TBand* Band() const { return band_; }
  TRegion* Region() const { return region_; }
  // Visible and not inside a hidden region.
  bool Shown() const;
  double Bottom() const { return Top + Height; }

  std::string Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;

  virtual void BeginPrint(TPrintContext&) {}
  // The room the component takes in its band; by default its box, whole.
  virtual void Measure(TPrintContext&, TBandMeasure& band) { band.Fixed(Bottom()); }
  // A fixed component prints whole with the first part of its band.
  virtual void Print(TPrintContext& ctx, const TBandSlice& slice) {
    if (slice.First) PrintAt(ctx, slice.Left + Left, slice.Top + Top);
  }

protected:
  // Puts the component's items on the page with its top left corner at x, y.
  virtual void PrintAt(TPrintContext&, double, double) {}

private:
  friend class TBand;
  friend class TRegion;
  ComponentKind kind_;
  TBand* band_ = nullptr;
  TRegion* region_ = nullptr;
};

class TTextPrintable : public TPrintable {
public:
  using TPrintable::TPrintable;
  FontStyle Font;
  TextAlign Alignment = TextAlign::Left;
  bool Transparent = true;
  Color BackColor = clWhite;
  // Text wider than the box is clipped unless AutoSize lets the box grow;
  // a number or a date is drawn smaller instead (ShrinksToFit).
  bool AutoSize = false;

  // The text the component prints now.
  virtual std::string_view Text(TPrintContext& ctx) = 0;

protected:
  void PrintAt(TPrintContext& ctx, double x, double y) override;
  // A text wider than the box widens it, within the page's margins.
  virtual bool GrowsToText() const { return false; }
  // The text printed last is a number or a date: cut, or let out of its
  // box into the next column, it would read as another value, so a text
  // wider than the box is drawn in a smaller size of its font instead.
  virtual bool ShrinksToFit() const { return false; }
};

class TLabel : public TTextPrintable {
public:
  explicit TLabel(std::string name) : TTextPrintable(ComponentKind::Label, std::move(name)) {}
  std::string Caption;
  std::string_view Text(TPrintContext&) override { return Caption; }
};

// Field components read the report's pipeline unless given their own.
class TDBText : public TTextPrintable {
public:
  explicit TDBText(std::string name) : TTextPrintable(ComponentKind::DBText, std::move(name)) {}
  std::string DataField;
  // Number or date pattern; empty prints the field's default text form.
  std::string DisplayFormat;
  DataPipeline* Pipeline = nullptr;

  void BeginPrint(TPrintContext& ctx) override;
  std::string_view Text(TPrintContext& ctx) override;

protected:
  bool ShrinksToFit() const override;

private:
  int slot_ = -1;
  // The last value printed and its text: a value is formatted once however
  // many rows in a row print it (and the group break reads it every row).
  Variant value_;
  std::string format_, text_;
  bool known_ = false;
};

// A memo wraps its text at word boundaries, keeps empty lines and, with
// Stretch set in a dynamic band, grows the band downwards across pages.
class TDBMemo : public TTextPrintable {
public:
  explicit TDBMemo(std::string name) : TTextPrintable(ComponentKind::DBMemo, std::move(name)) {}
  std::string DataField;
  bool Stretch = true;
  DataPipeline* Pipeline = nullptr;

  void BeginPrint(TPrintContext& ctx) override;
  std::string_view Text(TPrintContext& ctx) override;
  void Measure(TPrintContext& ctx, TBandMeasure& band) override;
  void Print(TPrintContext& ctx, const TBandSlice& slice) override;

private:
  int slot_ = -1;
  std::string text_;
  // The band print being measured: the wrapped lines and whether they stretch it.
  std::vector<std::string> lines_;
  double lineHeight_ = 0;
  bool stretch_ = false;
};

enum class LinePosition { Top, Bottom, Left, Right };

class TLine : public TPrintable {
public:
  explicit TLine(std::string name) : TPrintable(ComponentKind::Line, std::move(name)) {}
  double Weight = 0.75;  // points
  Color PenColor = clBlack;
  LinePosition Position = LinePosition::Top;

protected:
  void PrintAt(TPrintContext& ctx, double x, double y) override;
};

class TShape : public TPrintable {
public:
  explicit TShape(std::string name) : TPrintable(ComponentKind::Shape, std::move(name)) {}
  Color BrushColor = clWhite;
  bool Filled = true;
  bool Outline = true;
  Color PenColor = clBlack;
  double PenWeight = 0.75;  // points

protected:
  void PrintAt(TPrintContext& ctx, double x, double y) override;
};

class TImage : public TPrintable {
public:
  explicit TImage(std::string name) : TPrintable(ComponentKind::Image, std::move(name)) {}
  std::shared_ptr<TPicture> Picture;  // none prints nothing
  bool Stretch = true;
  bool MaintainAspectRatio = false;
  bool Center = true;

protected:
  void PrintAt(TPrintContext& ctx, double x, double y) override;
};

class TRegion : public TPrintable {
public:
  explicit TRegion(std::string name) : TPrintable(ComponentKind::Region, std::move(name)) {}
  ~TRegion() override;
  bool Transparent = true;
  bool Border = false;
  Color BrushColor = clWhite;
  const std::vector<TPrintable*>& Children() const { return children_; }

  // A region takes no room of its own: its children do.
  void Measure(TPrintContext&, TBandMeasure&) override {}

protected:
  void PrintAt(TPrintContext& ctx, double x, double y) override;

private:
  friend class TBand;
  friend class TPrintable;
  std::vector<TPrintable*> children_;
};

enum class SystemVarType { PrintDateTime, PrintDate, PrintTime, PageNo, PageNoDesc };

class TSystemVariable : public TTextPrintable {
public:
  explicit TSystemVariable(std::string name) : TTextPrintable(ComponentKind::SystemVariable, std::move(name)) {}
  SystemVarType VarType = SystemVarType::PrintDateTime;
  std::string DisplayFormat;  // date pattern for the date and time kinds

  std::string_view Text(TPrintContext& ctx) override;

protected:
  // The page number and the print date always show whole.
  bool GrowsToText() const override { return true; }

private:
  std::string text_;
};

enum class CalcType { Sum, Count, Minimum, Maximum, Average };

// A running calculation over the detail rows; it restarts with every
// instance of ResetGroup (or runs over the whole report without one).
class TDBCalc : public TTextPrintable {
public:
  explicit TDBCalc(std::string name) : TTextPrintable(ComponentKind::DBCalc, std::move(name)) {}
  std::string DataField;
  CalcType Calc = CalcType::Sum;
  std::string DisplayFormat;
  TGroup* ResetGroup = nullptr;
  DataPipeline* Pipeline = nullptr;

  void BeginPrint(TPrintContext& ctx) override;
  std::string_view Text(TPrintContext& ctx) override;
  // Adds the row being printed; starts over.
  void Accumulate(TPrintContext& ctx);
  void Restart();

protected:
  bool ShrinksToFit() const override { return true; }

private:
  int slot_ = -1;
  double sum_ = 0, min_ = 0, max_ = 0;
  long count_ = 0;
  std::string text_;
};

}  // namespace korva::report
