// What a report component sees while pages are generated. The generator
// decides where bands go and when pages break; each component lays itself
// out in its band and puts its own items on the page through this context.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/Types.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

namespace korva::report {

class DataPipeline;
class TPage;
class TReport;
class TDBCalc;
class TTextEngine;

// Millimetres below which two positions are the same.
constexpr double kLayoutEps = 1e-4;

class TPrintContext {
public:
  virtual ~TPrintContext() = default;

  // The slot of a field in the rows the report reads, found once per
  // generation; -1 for a field of another pipeline, or of none.
  virtual int FieldSlot(const DataPipeline* pipeline, const std::string& field) = 0;
  // A field's value in the row being printed (in a group footer, the last
  // row of the group); a field without a slot is read where its pipeline stands.
  virtual const Variant& FieldValue(int slot, const DataPipeline* pipeline, const std::string& field) = 0;
  // A calculation the generator feeds with every row and restarts with its group.
  virtual void AddCalc(TDBCalc& calc) = 0;

  virtual const TReport& Report() const = 0;
  virtual int PageNo() const = 0;
  virtual TDateTime PrintedAt() const = 0;

  virtual TPage& Page() = 0;
  virtual TTextEngine& Text() = 0;
  // Puts one line of text on the page, keeping only the part that shows in
  // its box (the PDF's text layer then holds what the reader sees).
  virtual void AddText(double x, double y, double w, double h, const FontStyle& font, TextAlign align,
                       std::string_view text) = 0;
  // A frame of four bars `thickness` mm wide inside the box.
  void AddFrame(double x, double y, double w, double h, double thickness, Color color);
};

// A band about to print, as its components measure it: its height (grown by
// stretching memos), what must stay whole on the band's first page, and the
// memo lines a page break must fall between.
struct TBandMeasure {
  struct Lines {
    double top, height;
    std::size_t count;
  };
  double height = 0;
  double fixedBottom = 0;
  bool splittable = false;
  std::vector<Lines> lines;

  void Reset(double bandHeight) {
    height = bandHeight;
    fixedBottom = 0;
    splittable = false;
    lines.clear();
  }
  // A part that prints whole, down to `bottom` (band coordinates).
  void Fixed(double bottom) { fixedBottom = std::max(fixedBottom, bottom); }
  // A stretching memo's lines from `top`; the band grows to hold them.
  void Stretch(double top, double lineHeight, std::size_t count);
  // What the band's first page must hold.
  double FirstPart() const { return std::min(fixedBottom, height); }
};

// The part of a band that goes on the current page: band coordinates From
// to To, with the band's top left corner at Left, Top on the page (mm).
struct TBandSlice {
  double Left, Top;
  double From, To;
  bool First, Last;  // the band's first and last parts
};

}  // namespace korva::report
