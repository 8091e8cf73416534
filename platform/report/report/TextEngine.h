// Text measurement and drawing with pango. One shared context measures and
// draws every report text device-independently (metrics unhinted), so a page
// looks the same on screen, in the PDF and on paper. Sizes in points map to
// user units at 72 dpi; results are in millimetres.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/Types.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace korva::report {

// The part of a text that shows in a box: bytes Offset to Offset+Length,
// drawn from Left (mm from the box's left edge, negative when its first
// glyph is cut by that edge). Whole when the text fits.
struct VisibleRun {
  bool Whole = true;
  std::size_t Offset = 0, Length = 0;
  double Left = 0;
};

class TTextEngine {
public:
  // The engine of the user-interface thread.
  static TTextEngine& Instance();
  ~TTextEngine();

  double TextWidth(const FontSpec& font, std::string_view text);  // mm
  double LineHeight(const FontSpec& font);                        // mm
  // Splits text into lines no wider than `width`: breaks at blanks only (a
  // word wider than the line stands alone and overflows), keeps line breaks
  // and empty lines, drops the blanks a break falls on.
  std::vector<std::string> WrapWords(const FontSpec& font, std::string_view text, double width);

  // The glyphs of one line of text, aligned in a box `width` wide, that
  // show at least in part; a glyph cut by an edge stays.
  VisibleRun Visible(const FontSpec& font, std::string_view text, double width, TextAlign align);
  // Where a text starts in its box (mm from the left edge) by its alignment.
  double AlignedLeft(const FontSpec& font, std::string_view text, double width, TextAlign align);

  // Draws one line of text in the box, aligned and moved `shift` mm to the
  // right, clipped to the box where it runs out of it. `cr` is in points
  // with the page origin at its top left.
  void DrawText(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double y,
                double w, double h, TextAlign align, double shift = 0);

private:
  TTextEngine();
  struct FontEntry {
    PangoLayout* layout = nullptr;
    double lineHeight = 0;  // mm
    // Advances (points) of single characters below U+0800, -1 until measured.
    std::vector<float> advances;
  };
  FontEntry& Entry(const FontSpec& font);
  // The sum of the advances of a text's characters (points), a cheap
  // estimate of its width; -1 for texts outside the characters it knows.
  double AdvanceSum(FontEntry& entry, std::string_view text);
  PangoContext* context_ = nullptr;
  std::deque<std::pair<FontSpec, FontEntry>> fonts_;  // stable addresses
  // Word widths repeat a lot in memos; keyed by font index and word.
  std::unordered_map<std::string, double> wordWidths_;
};

}  // namespace korva::report
