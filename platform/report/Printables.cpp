// How each kind of report component prints itself: the text it shows, the
// room it takes in its band and the display-list items it puts on the page.
#include <algorithm>

#include "report/Band.h"
#include "report/Components.h"
#include "report/Page.h"
#include "report/Report.h"
#include "report/TextEngine.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

namespace {
// The border of a region is a plain black line of this weight (points).
constexpr double kRegionBorderPt = 0.75;

// Turns report components into items on the current page. Data-bound components look up their
// field slot in BeginPrint, then fetch and format the value when asked for their text, which they
// return as a view into a buffer of their own; the next request may overwrite it. Single-line
// texts fit font or box to that text as they print. Memos work in two steps: Measure wraps the
// text and reports its height to the band, and Print puts out the lines that fall in each slice,
// so Measure must come first.
std::string FormatValue(const Variant& v, const std::string& format) {
  if (v.IsNullOrEmpty()) return {};
  if (!format.empty()) {
    if (v.IsNumeric()) return FormatFloat(format, v.ToFloat());
    if (v.Type() == VarType::DateTime) return FormatDateTime(format, v.ToDateTime());
  }
  return v.ToString();
}

std::string FormatNumber(double v, const std::string& format) {
  return format.empty() ? FloatToStr(v) : FormatFloat(format, v);
}
}  // namespace

// The four bars lie inside the box: at 20 by 10 with t 0.5, the bottom bar starts at y + 9.5 and
// the right one at x + 19.5.
void TPrintContext::AddFrame(double x, double y, double w, double h, double t, Color color) {
  TPage& page = Page();
  page.AddRect(x, y, w, t, color);
  page.AddRect(x, y + h - t, w, t, color);
  page.AddRect(x, y, t, h, color);
  page.AddRect(x + w - t, y, t, h, color);
}

void TBandMeasure::Stretch(double top, double lineHeight, std::size_t count) {
  // With top 5, line height 4 and 3 lines the band needs at least 17; a taller component already
  // measured keeps its height.
  height = std::max(height, top + static_cast<double>(count) * lineHeight);
  if (count > 1) splittable = true;
  Fixed(top + lineHeight);  // its first line stays with the fixed part
  lines.push_back({top, lineHeight, count});
}

// ---- texts

void TTextPrintable::PrintAt(TPrintContext& ctx, double x, double y) {
  // Must run before ShrinksToFit: TDBText answers that from the value this call has just cached.
  const std::string_view s = Text(ctx);
  double w = Width, textY = y;
  const FontStyle* font = &Font;
  FontStyle smaller;
  if (!s.empty() && !AutoSize && ShrinksToFit()) {
    // It keeps a blank's room on the side it is not aligned to, so it never
    // runs up against the text of the column beside it.
    smaller = ctx.Text().FontToFit(Font, s, w - ctx.Text().TextWidth(Font, " "));
    if (smaller.Size != Font.Size) {
      // On the baseline of the texts beside it.
      textY += ctx.Text().Baseline(Font) - ctx.Text().Baseline(smaller);
      font = &smaller;
    }
  } else if (!s.empty() && (AutoSize || GrowsToText())) {
    const double textW = ctx.Text().TextWidth(Font, s);
    // AutoSize also narrows the box, while GrowsToText alone only widens it.
    if (AutoSize || textW > w) {
      // The box keeps its aligned edge (both for centred texts) and takes
      // the text's width; a grown page number or date stays within the margins.
      const double stored = w;
      w = textW;
      // A right-aligned box of 30 with text of 40 moves x by -10, keeping its right edge; a
      // centred one moves by -5.
      if (Alignment == TextAlign::Right) x += stored - w;
      else if (Alignment == TextAlign::Center) x += (stored - w) / 2;
      if (GrowsToText()) {
        const PageSetup& ps = ctx.Report().Page;
        // The left margin is applied last, so it wins when the text is wider than the printable
        // area.
        x = std::max(ps.MarginLeft, std::min(x, ps.PageWidth() - ps.MarginRight - w));
      }
    }
  }
  // The background follows the adjusted x and width but keeps the original y; only the text moves
  // down for a smaller font.
  if (!Transparent) ctx.Page().AddRect(x, y, w, Height, BackColor);
  ctx.AddText(x, textY, w, Height, *font, Alignment, s);
}

void TDBText::BeginPrint(TPrintContext& ctx) {
  slot_ = ctx.FieldSlot(Pipeline, DataField);
  // Forces the first Text of a new run to format afresh.
  known_ = false;
}

std::string_view TDBText::Text(TPrintContext& ctx) {
  const Variant& v = ctx.FieldValue(slot_, Pipeline, DataField);
  // Formats again only if something changed. The type counts too, since FormatValue chooses the
  // format by type, and so does DisplayFormat.
  if (!known_ || v.Type() != value_.Type() || v != value_ || format_ != DisplayFormat) {
    text_ = FormatValue(v, DisplayFormat);
    value_ = v;
    format_ = DisplayFormat;
    known_ = true;
  }
  return text_;
}

bool TDBText::ShrinksToFit() const { return known_ && (value_.IsNumeric() || value_.Type() == VarType::DateTime); }

std::string_view TSystemVariable::Text(TPrintContext& ctx) {
  const TFormatSettings& fs = FormatSettings();
  const std::string& pattern = DisplayFormat;
  switch (VarType) {
    case SystemVarType::PrintDateTime:
      text_ = FormatDateTime(pattern.empty() ? fs.ShortDateFormat + " " + fs.LongTimeFormat : pattern, ctx.PrintedAt());
      break;
    case SystemVarType::PrintDate:
      text_ = FormatDateTime(pattern.empty() ? fs.ShortDateFormat : pattern, ctx.PrintedAt());
      break;
    case SystemVarType::PrintTime:
      text_ = FormatDateTime(pattern.empty() ? fs.LongTimeFormat : pattern, ctx.PrintedAt());
      break;
    // Page numbers ignore DisplayFormat; it applies to the date and time kinds only.
    case SystemVarType::PageNo: text_ = IntToStr(ctx.PageNo()); break;
    case SystemVarType::PageNoDesc: text_ = ctx.Report().PageNoCaption + " " + IntToStr(ctx.PageNo()); break;
  }
  return text_;
}

void TDBCalc::BeginPrint(TPrintContext& ctx) {
  slot_ = ctx.FieldSlot(Pipeline, DataField);
  Restart();
  ctx.AddCalc(*this);
}

void TDBCalc::Restart() {
  // These zeros are placeholders: count_ at 0 marks the minimum and maximum as not yet set.
  sum_ = min_ = max_ = 0;
  count_ = 0;
}

void TDBCalc::Accumulate(TPrintContext& ctx) {
  // Count takes in every call without reading the field, so empty values count as well; the other
  // kinds skip them.
  if (Calc == CalcType::Count) {
    ++count_;
    return;
  }
  const Variant& v = ctx.FieldValue(slot_, Pipeline, DataField);
  if (v.IsNullOrEmpty()) return;
  double d = 0;
  try {
    // Conversion comes before any total changes, so a value that throws leaves them all untouched.
    d = v.ToFloat();
  } catch (const Exception&) {
    return;  // text that is no number does not count
  }
  sum_ += d;
  // count_ is still the old count here, so the first value replaces the placeholder. For 5 then 8
  // the minimum is 5; comparing with the initial 0 would leave 0.
  min_ = count_ ? std::min(min_, d) : d;
  max_ = count_ ? std::max(max_, d) : d;
  ++count_;
}

std::string_view TDBCalc::Text(TPrintContext&) {
  switch (Calc) {
    case CalcType::Sum: text_ = FormatNumber(sum_, DisplayFormat); break;
    case CalcType::Count: text_ = FormatNumber(double(count_), DisplayFormat); break;
    case CalcType::Minimum: text_ = count_ ? FormatNumber(min_, DisplayFormat) : std::string(); break;
    case CalcType::Maximum: text_ = count_ ? FormatNumber(max_, DisplayFormat) : std::string(); break;
    // Without values this stays blank and avoids dividing by zero, whereas Sum and Count print
    // zero. For 10, empty, 20 the average is 30 / 2 = 15.
    case CalcType::Average: text_ = count_ ? FormatNumber(sum_ / double(count_), DisplayFormat) : std::string(); break;
  }
  return text_;
}

// ---- memos

void TDBMemo::BeginPrint(TPrintContext& ctx) { slot_ = ctx.FieldSlot(Pipeline, DataField); }

std::string_view TDBMemo::Text(TPrintContext& ctx) {
  text_ = ctx.FieldValue(slot_, Pipeline, DataField).ToString();
  return text_;
}

void TDBMemo::Measure(TPrintContext& ctx, TBandMeasure& band) {
  lines_ = ctx.Text().WrapWords(Font, Text(ctx), Width);
  lineHeight_ = ctx.Text().LineHeight(Font);
  // Kept for Print, which must treat the box the same way as it was measured. Stretch has no
  // effect unless the band's height is dynamic.
  stretch_ = Stretch && Band() && Band()->PrintHeight_ == PrintHeight::Dynamic;
  if (stretch_) band.Stretch(Top, lineHeight_, lines_.size());
  else band.Fixed(Bottom());
}

void TDBMemo::Print(TPrintContext& ctx, const TBandSlice& s) {
  const double x = s.Left + Left;
  if (s.First && !Transparent) {
    const double h = stretch_ ? std::max(Height, static_cast<double>(lines_.size()) * lineHeight_) : Height;
    // The fill stops at the slice's end: 4 lines of 4 need 16, but with Top 2 and To 12 only 10 is
    // filled.
    ctx.Page().AddRect(x, s.Top + Top, Width, std::min(h, s.To - Top), BackColor);
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const double lt = Top + static_cast<double>(i) * lineHeight_;
    // The first line prints even when the box is too low for it.
    if (!stretch_ && i > 0 && lt + lineHeight_ > Bottom() + kLayoutEps) break;  // fixed box: clip
    if (lt < s.From - kLayoutEps) continue;
    // A line crossing the slice's end waits for the next slice; in the last one it still prints if
    // it starts before the end. With Top 2, line height 4 and To 12, the lines at 2 and 6 print
    // and the one at 10 waits. The tolerance keeps rounding from pushing out a line that just
    // fits.
    if (lt + lineHeight_ > s.To + kLayoutEps && !(s.Last && lt < s.To)) break;
    ctx.AddText(x, s.Top + lt, Width, lineHeight_, Font, Alignment, lines_[i]);
  }
}

// ---- lines, shapes, regions, images

void TLine::PrintAt(TPrintContext& ctx, double x, double y) {
  const double t = PtToMm(Weight);
  TPage& page = ctx.Page();
  switch (Position) {
    case LinePosition::Top: page.AddLine(x, y, Width, t, PenColor); break;
    case LinePosition::Bottom: page.AddLine(x, y + Height - t, Width, t, PenColor); break;
    // AddLine only takes a horizontal length, so upright lines are thin filled rectangles. Right
    // and bottom lines are set back by their thickness to stay inside the box.
    case LinePosition::Left: page.AddRect(x, y, t, Height, PenColor); break;
    case LinePosition::Right: page.AddRect(x + Width - t, y, t, Height, PenColor); break;
  }
}

void TShape::PrintAt(TPrintContext& ctx, double x, double y) {
  if (Filled) ctx.Page().AddRect(x, y, Width, Height, BrushColor);
  // Added after the fill, which covers the whole box and would otherwise come later in the list
  // than its outline.
  if (Outline) ctx.AddFrame(x, y, Width, Height, PtToMm(PenWeight), PenColor);
}

void TRegion::PrintAt(TPrintContext& ctx, double x, double y) {
  if (!Transparent) ctx.Page().AddRect(x, y, Width, Height, BrushColor);
  if (Border) ctx.AddFrame(x, y, Width, Height, PtToMm(kRegionBorderPt), clBlack);
}

void TImage::PrintAt(TPrintContext& ctx, double x, double y) {
  if (!Picture || !Picture->Surface()) return;
  const double pw = PxToMm(Picture->Width()), ph = PxToMm(Picture->Height());
  double w = Width, h = Height;
  if (Stretch && MaintainAspectRatio && pw > 0 && ph > 0) {
    // The smaller ratio makes both sides fit: 40 by 20 in a box of 30 by 30 gives k = 0.75, so 30
    // by 15, and Center then adds 7.5 to y. The size check above prevents a division by zero.
    const double k = std::min(Width / pw, Height / ph);
    w = pw * k;
    h = ph * k;
  } else if (!Stretch) {
    w = std::min(pw, Width);
    h = std::min(ph, Height);
  }
  if (Center) {
    x += (Width - w) / 2;
    y += (Height - h) / 2;
  }
  // Passes the shared pointer itself, so repeated prints on one page share a single picture entry.
  ctx.Page().AddImage(x, y, w, h, Picture);
}

}  // namespace korva::report
