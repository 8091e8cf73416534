// Basic vocabulary of the report engine: colours, fonts, alignment and the
// page set-up. Every length in a layout is in millimetres.
#pragma once
#include <cstdint>
#include <string>

namespace korva::report {

using Color = std::uint32_t;  // 0xRRGGBB
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clNavy = 0x000080;

constexpr double kMmPerInch = 25.4;
constexpr double kPtPerInch = 72.0;
inline double MmToPt(double mm) { return mm * kPtPerInch / kMmPerInch; }
inline double PtToMm(double pt) { return pt * kMmPerInch / kPtPerInch; }
// A picture's size is in screen pixels, 96 to the inch.
constexpr double kScreenDpi = 96.0;
inline double PxToMm(double px) { return px * kMmPerInch / kScreenDpi; }

// A4 paper, as the portrait sheet (millimetres).
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct FontStyle {
  std::string Name = "Arial";
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  Color Color_ = clBlack;

  bool operator==(const FontStyle&) const = default;
};

enum class Orientation { Portrait, Landscape };

// Paper sizes are given as the portrait sheet (width below height); the
// orientation turns the sheet.
struct PageSetup {
  std::string PaperName = "A4";
  double PaperWidth = kA4Width;
  double PaperHeight = kA4Height;
  Orientation Orientation_ = Orientation::Portrait;
  double MarginTop = 6.35;
  double MarginBottom = 6.35;
  double MarginLeft = 6.35;
  double MarginRight = 6.35;

  double PageWidth() const { return Orientation_ == Orientation::Portrait ? PaperWidth : PaperHeight; }
  double PageHeight() const { return Orientation_ == Orientation::Portrait ? PaperHeight : PaperWidth; }
  double PrintableWidth() const { return PageWidth() - MarginLeft - MarginRight; }
  double PrintableHeight() const { return PageHeight() - MarginTop - MarginBottom; }

  static PageSetup A4(Orientation o = Orientation::Portrait) {
    PageSetup p;
    p.Orientation_ = o;
    return p;
  }
};

}  // namespace korva::report
