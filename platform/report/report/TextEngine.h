// Text measurement and drawing shared by every report device. A text is
// turned into glyphs once per use - measuring, cutting to its box and
// drawing all read the same glyphs and advances - so a page looks the same
// on screen, in the PDF and on paper. Glyphs keep the font's own advances,
// unhinted and without kerning (the way the layouts were measured when
// they were drawn), at 72 units per inch: a size in points is a size in
// user units. Results are in millimetres.
//
// Latin text whose characters the font has is laid out straight from the
// font's glyph and advance tables. Anything else (other scripts, marks,
// characters another font must supply, tabs) goes through pango, and what
// pango measured is kept in a bounded cache, since shaping is the costly
// part.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/Types.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFont PangoFont;
typedef struct hb_font_t hb_font_t;

namespace korva::report {

// A font known to the text engine (for the life of the process).
using FontId = std::uint16_t;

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
  TTextEngine(const TTextEngine&) = delete;
  TTextEngine& operator=(const TTextEngine&) = delete;

  FontId Font(const FontStyle& font);
  const FontStyle& Style(FontId font) const { return fonts_[font]->style; }

  double TextWidth(FontId font, std::string_view text);  // mm
  double LineHeight(FontId font);                        // mm
  // Splits text into lines no wider than `width`: breaks at blanks only (a
  // word wider than the line stands alone and overflows), keeps line breaks
  // and empty lines, drops the blanks a break falls on.
  std::vector<std::string> WrapWords(FontId font, std::string_view text, double width);
  // The glyphs of one line of text, aligned in a box `width` wide, that
  // show at least in part; a glyph cut by an edge stays.
  VisibleRun Visible(FontId font, std::string_view text, double width, TextAlign align);
  // Where a text starts in its box (mm from the left edge) by its alignment.
  double AlignedLeft(FontId font, std::string_view text, double width, TextAlign align);
  // How far the baseline lies below the top of a line (mm).
  double Baseline(FontId font);
  // The font at the largest size, in tenths of a point, at which the text
  // fits `width` mm; the font itself when the text fits already.
  FontStyle FontToFit(const FontStyle& font, std::string_view text, double width);

  double TextWidth(const FontStyle& f, std::string_view text) { return TextWidth(Font(f), text); }
  double LineHeight(const FontStyle& f) { return LineHeight(Font(f)); }
  std::vector<std::string> WrapWords(const FontStyle& f, std::string_view text, double width) {
    return WrapWords(Font(f), text, width);
  }
  VisibleRun Visible(const FontStyle& f, std::string_view text, double width, TextAlign align) {
    return Visible(Font(f), text, width, align);
  }
  double AlignedLeft(const FontStyle& f, std::string_view text, double width, TextAlign align) {
    return AlignedLeft(Font(f), text, width, align);
  }
  double Baseline(const FontStyle& f) { return Baseline(Font(f)); }

  // Draws one line of text in the box, aligned and moved `shift` mm to the
  // right, clipped to the box where it runs out of it; a glyph the box's
  // edge cuts is painted as its outline, so a PDF's text holds whole glyphs
  // only. `cr` is in points with the page origin at its top left. Pages
  // draw through TTextPainter.
  void DrawText(cairo_t* cr, const FontStyle& font, std::string_view text, double x, double y, double w, double h,
                TextAlign align, double shift = 0);

  // Texts pango lays out are measured once and kept, up to this many.
  static constexpr std::size_t kShapedTextCacheSize = 20000;

private:
  friend class TTextPainter;
  TTextEngine();

  // Glyph index and advance (1/PANGO_SCALE points) of one character.
  struct GlyphInfo {
    std::uint32_t glyph = 0;
    std::int32_t advance = -1;  // -1: not looked up yet
  };
  struct FontEntry {
    FontStyle style;
    PangoLayout* layout = nullptr;   // texts pango lays out
    PangoFont* font = nullptr;       // the face the font's name picks
    hb_font_t* hb = nullptr;         // its glyph tables (owned by `font`)
    cairo_scaled_font_t* scaled = nullptr;  // (owned by `font`)
    double lineHeight = 0;  // points
    double baseline = 0;    // points below the line's top
    double underlinePos = 0, underlineThickness = 0;  // points below the baseline
    std::vector<GlyphInfo> latin;    // the characters it lays out itself (TextEngine.cpp)
  };
  // What pango made of a text: its width and where each cluster lies.
  struct Shaped {
    double width = 0;  // points
    struct Cluster {
      std::uint32_t byte;  // first byte of the cluster in the text
      float x, w;          // points
    };
    std::vector<Cluster> clusters;  // in visual order
  };

  FontEntry& Entry(FontId font) { return *fonts_[font]; }
  // A text the font's tables lay out: its width (latinWidth_), and with
  // Latin its glyphs as well (glyphs_); false when pango has to lay it out.
  template <class Each>
  bool LatinGlyphs(FontEntry& e, std::string_view text, Each&& each);
  bool LatinWidth(FontEntry& e, std::string_view text);
  bool Latin(FontEntry& e, std::string_view text);
  const Shaped& ShapedText(FontId font, std::string_view text);
  double WidthPt(FontId font, std::string_view text);

  PangoContext* context_ = nullptr;
  std::vector<std::unique_ptr<FontEntry>> fonts_;
  FontId lastFont_ = 0;
  // The last Latin text: its glyphs with their pen positions (points from
  // the text's start) and first bytes, and its width.
  struct LatinGlyph {
    std::uint32_t index, byte;
    double pen;
  };
  std::vector<LatinGlyph> glyphs_;
  double latinWidth_ = 0;
  // Texts pango shaped, keyed by font id and text; when full, the older
  // half goes (the texts of recent pages stay).
  std::unordered_map<std::string, Shaped> shaped_, shapedOld_;
  std::string key_;
};

// Draws the texts of a page: glyphs of consecutive texts in one font and
// colour go to cairo as one run. Anything else drawn on the page must call
// Flush first, unless it lies clear of the texts not yet drawn.
class TTextPainter {
public:
  explicit TTextPainter(cairo_t* cr);
  ~TTextPainter();
  TTextPainter(const TTextPainter&) = delete;
  TTextPainter& operator=(const TTextPainter&) = delete;

  // As TTextEngine::DrawText.
  void Text(FontId font, std::string_view text, double x, double y, double w, double h, TextAlign align,
            double shift = 0);
  // True when the rectangle (points) overlaps a text not yet drawn.
  bool Overlaps(double x, double y, double w, double h) const;
  void Flush();

private:
  cairo_t* cr_;
  TTextEngine& engine_;
  int font_ = -1;
  std::vector<cairo_glyph_t> glyphs_;
  struct Box { double x0, y0, x1, y1; };
  std::vector<Box> boxes_;
};

}  // namespace korva::report
