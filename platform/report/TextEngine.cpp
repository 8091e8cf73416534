// Text layout, measurement and drawing shared by every report device.
#include "report/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <hb.h>
#include <pango/pangocairo.h>

namespace korva::report {

namespace {
// A text no wider than its box by this much (points) fits it.
constexpr double kFitPt = 0.01;
constexpr double kUnitsPerPt = PANGO_SCALE;

// The characters the font's own tables lay out: Latin letters, digits and
// signs (Basic Latin, Latin-1, Latin Extended-A and -B) and the general
// punctuation and currency signs, less the controls, the soft hyphen and
// the invisible formatting marks, which pango handles.
constexpr char32_t kLatinEnd = 0x0250;
constexpr char32_t kPunctFirst = 0x2010, kPunctEnd = 0x20C0;
constexpr std::size_t kTableSize = kLatinEnd + (kPunctEnd - kPunctFirst);

int TableIndex(char32_t cp) {
  if (cp < kLatinEnd) return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD ? -1 : static_cast<int>(cp);
  if (cp >= kPunctFirst && cp < kPunctEnd && !(cp >= 0x2028 && cp <= 0x202E) && !(cp >= 0x2060 && cp <= 0x206F))
    return static_cast<int>(kLatinEnd + (cp - kPunctFirst));
  return -1;
}

// One UTF-8 character at text[i]: its code point and length, or length 0
// for a malformed sequence.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  auto cont = [&](std::size_t k) {
    return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
  };
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF && cont(1)) {
    cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
    cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
         (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 0;
  }
  return 0;  // longer sequences are never Latin: pango takes them
}

double Offset(TextAlign align, double box, double text) {
  if (align == TextAlign::Right) return box - text;
  if (align == TextAlign::Center) return (box - text) / 2;
  return 0;
}

void SetColor(cairo_t* cr, Color c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}
}  // namespace

TTextEngine& TTextEngine::Instance() {
  static TTextEngine engine;
  return engine;
}

TTextEngine::TTextEngine() {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  context_ = pango_font_map_create_context(map);
  pango_cairo_context_set_resolution(context_, kPtPerInch);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_, opts);
  cairo_font_options_destroy(opts);
  // The font's own advances: rounding them to whole points would squeeze
  // every text and cost the PDF a position per glyph.
  pango_context_set_round_glyph_positions(context_, FALSE);
}

TTextEngine::~TTextEngine() {
  for (auto& e : fonts_) {
    if (e->layout) g_object_unref(e->layout);
    if (e->font) g_object_unref(e->font);
  }
  if (context_) g_object_unref(context_);
}

FontId TTextEngine::Font(const FontStyle& font) {
  if (lastFont_ < fonts_.size() && fonts_[lastFont_]->style == font) return lastFont_;
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i]->style == font) return lastFont_ = static_cast<FontId>(i);
  auto e = std::make_unique<FontEntry>();
  e->style = font;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font.Name.c_str());
  pango_font_description_set_size(d, static_cast<gint>(font.Size * PANGO_SCALE + 0.5));
  pango_font_description_set_weight(d, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  e->layout = pango_layout_new(context_);
  pango_layout_set_font_description(e->layout, d);
  PangoAttrList* attrs = pango_attr_list_new();
  // No kerning and no optional ligatures, as in the texts the font's
  // tables lay out.
  pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (font.Underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(e->layout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_single_paragraph_mode(e->layout, TRUE);
  // A line's height and baseline are the font's, whatever the text.
  pango_layout_set_text(e->layout, "Ág", -1);
  PangoRectangle logical;
  pango_layout_get_extents(e->layout, nullptr, &logical);
  e->lineHeight = logical.height / kUnitsPerPt;
  e->baseline = pango_layout_get_baseline(e->layout) / kUnitsPerPt;

  e->font = pango_font_map_load_font(pango_context_get_font_map(context_), context_, d);
  pango_font_description_free(d);
  if (e->font) {
    e->hb = pango_font_get_hb_font(e->font);
    if (PANGO_IS_CAIRO_FONT(e->font)) e->scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(e->font));
    PangoFontMetrics* m = pango_font_get_metrics(e->font, nullptr);
    e->underlinePos = -pango_font_metrics_get_underline_position(m) / kUnitsPerPt;
    e->underlineThickness = pango_font_metrics_get_underline_thickness(m) / kUnitsPerPt;
    pango_font_metrics_unref(m);
  }
  // Without its glyph tables every text of the font goes through pango.
  if (e->hb && e->scaled) e->latin.assign(kTableSize, GlyphInfo{});
  fonts_.push_back(std::move(e));
  return lastFont_ = static_cast<FontId>(fonts_.size() - 1);
}

template <class Each>
bool TTextEngine::LatinGlyphs(FontEntry& e, std::string_view text, Each&& each) {
  if (e.latin.empty()) return false;
  std::int64_t pen = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t n = Decode(text, i, cp);
    const int index = n ? TableIndex(cp) : -1;
    if (index < 0) return false;
    GlyphInfo& g = e.latin[static_cast<std::size_t>(index)];
    if (g.advance == -1) {
      hb_codepoint_t glyph = 0;
      if (hb_font_get_nominal_glyph(e.hb, cp, &glyph) && glyph != 0) {
        g.glyph = glyph;
        g.advance = hb_font_get_glyph_h_advance(e.hb, glyph);
      } else {
        g.advance = -2;  // another font has it: pango picks that font
      }
    }
    if (g.advance < 0) return false;
    each(g.glyph, pen, i);
    pen += g.advance;
    i += n;
  }
  latinWidth_ = pen / kUnitsPerPt;
  return true;
}

bool TTextEngine::LatinWidth(FontEntry& e, std::string_view text) {
  return LatinGlyphs(e, text, [](std::uint32_t, std::int64_t, std::size_t) {});
}

bool TTextEngine::Latin(FontEntry& e, std::string_view text) {
  glyphs_.clear();
  return LatinGlyphs(e, text, [this](std::uint32_t glyph, std::int64_t pen, std::size_t byte) {
    glyphs_.push_back({glyph, static_cast<std::uint32_t>(byte), pen / kUnitsPerPt});
  });
}

const TTextEngine::Shaped& TTextEngine::ShapedText(FontId font, std::string_view text) {
  key_.assign(reinterpret_cast<const char*>(&font), sizeof font);
  key_.append(text);
  if (auto it = shaped_.find(key_); it != shaped_.end()) return it->second;
  if (auto it = shapedOld_.find(key_); it != shapedOld_.end()) {
    auto node = shapedOld_.extract(it);
    return shaped_.insert(std::move(node)).position->second;
  }
  if (shaped_.size() >= kShapedTextCacheSize / 2) {
    shapedOld_ = std::move(shaped_);
    shaped_.clear();
  }
  Shaped s;
  PangoLayout* l = Entry(font).layout;
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  s.width = logical.width / kUnitsPerPt;
  PangoLayoutIter* it = pango_layout_get_iter(l);
  do {
    PangoRectangle ext;
    pango_layout_iter_get_cluster_extents(it, nullptr, &ext);
    s.clusters.push_back({static_cast<std::uint32_t>(pango_layout_iter_get_index(it)),
                          static_cast<float>(ext.x / kUnitsPerPt), static_cast<float>(ext.width / kUnitsPerPt)});
  } while (pango_layout_iter_next_cluster(it));
  pango_layout_iter_free(it);
  return shaped_.emplace(key_, std::move(s)).first->second;
}

double TTextEngine::WidthPt(FontId font, std::string_view text) {
  if (text.empty()) return 0;
  if (LatinWidth(Entry(font), text)) return latinWidth_;
  return ShapedText(font, text).width;
}

double TTextEngine::TextWidth(FontId font, std::string_view text) { return PtToMm(WidthPt(font, text)); }

double TTextEngine::LineHeight(FontId font) { return PtToMm(Entry(font).lineHeight); }

double TTextEngine::Baseline(FontId font) { return PtToMm(Entry(font).baseline); }

FontStyle TTextEngine::FontToFit(const FontStyle& font, std::string_view text, double width) {
  const double boxW = MmToPt(width) + kFitPt;
  const double textW = WidthPt(Font(font), text);
  if (textW <= boxW) return font;
  // Advances grow with the size, so the proportional size is close; the
  // steps below it catch what rounding the size leaves over. Sizes are
  // whole tenths of a point, so a page uses few of them.
  FontStyle f = font;
  auto tenths = static_cast<int>(std::floor(font.Size * 10 * boxW / textW));
  for (;; --tenths) {
    f.Size = std::max(tenths, 1) / 10.0;
    if (tenths <= 1 || WidthPt(Font(f), text) <= boxW) return f;
  }
}

double TTextEngine::AlignedLeft(FontId font, std::string_view text, double width, TextAlign align) {
  return align == TextAlign::Left ? 0 : Offset(align, width, TextWidth(font, text));
}

std::vector<std::string> TTextEngine::WrapWords(FontId font, std::string_view text, double width) {
  std::vector<std::string> lines;
  const double space = TextWidth(font, " ");
  std::size_t pos = 0;
  while (true) {
    // One paragraph per source line; CR LF, LF and CR all end a line.
    std::size_t end = text.find_first_of("\r\n", pos);
    std::string_view para = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    std::string line;
    double lineW = 0;
    bool any = false;
    std::size_t i = 0;
    while (i < para.size()) {
      while (i < para.size() && (para[i] == ' ' || para[i] == '\t')) ++i;
      if (i >= para.size()) break;
      std::size_t j = i;
      while (j < para.size() && para[j] != ' ' && para[j] != '\t') ++j;
      std::string_view word = para.substr(i, j - i);
      const double ww = TextWidth(font, word);
      if (any && lineW + space + ww > width + 1e-6) {
        lines.push_back(std::move(line));
        line.clear();
        lineW = 0;
        any = false;
      }
      if (any) {
        line.push_back(' ');
        lineW += space;
      }
      line.append(word);
      lineW += ww;
      any = true;
      i = j;
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    if (pos >= text.size()) break;  // a final line break adds no empty line
  }
  return lines;
}

VisibleRun TTextEngine::Visible(FontId font, std::string_view text, double width, TextAlign align) {
  VisibleRun run;
  run.Length = text.size();
  if (text.empty()) return run;
  FontEntry& e = Entry(font);
  const bool latin = LatinWidth(e, text);
  const Shaped* shaped = latin ? nullptr : &ShapedText(font, text);
  const double textW = latin ? latinWidth_ : shaped->width;
  const double boxW = MmToPt(width);
  const double left = Offset(align, boxW, textW);
  if (left >= -kFitPt && left + textW <= boxW + kFitPt) return run;
  if (latin) Latin(e, text);

  // Byte ranges of the clusters with any part inside the box.
  run.Whole = false;
  std::size_t first = text.size(), last = 0;
  double firstX = 0;
  bool any = false;
  auto consider = [&](std::size_t byte, double x, double w) {
    const double x0 = left + x, x1 = x0 + w;
    if (x1 > kFitPt && x0 < boxW - kFitPt && w > 0) {
      if (!any || byte < first) {
        first = byte;
        firstX = x0;
      }
      last = std::max(last, byte);
      any = true;
    }
  };
  if (latin) {
    for (std::size_t i = 0; i < glyphs_.size(); ++i)
      consider(glyphs_[i].byte, glyphs_[i].pen, (i + 1 < glyphs_.size() ? glyphs_[i + 1].pen : latinWidth_) - glyphs_[i].pen);
  } else {
    for (const auto& c : shaped->clusters) consider(c.byte, c.x, c.w);
  }
  if (!any) {
    run.Length = 0;
    return run;
  }
  // The visible part ends where the next cluster after the last one begins.
  std::size_t end = text.size();
  if (latin) {
    for (const auto& g : glyphs_)
      if (g.byte > last) end = std::min<std::size_t>(end, g.byte);
  } else {
    for (const auto& c : shaped->clusters)
      if (c.byte > last) end = std::min<std::size_t>(end, c.byte);
  }
  run.Offset = first;
  run.Length = end - first;
  run.Left = PtToMm(firstX);
  return run;
}

void TTextEngine::DrawText(cairo_t* cr, const FontStyle& font, std::string_view text, double x, double y, double w,
                           double h, TextAlign align, double shift) {
  TTextPainter painter(cr);
  painter.Text(Font(font), text, x, y, w, h, align, shift);
}

// ---- drawing

TTextPainter::TTextPainter(cairo_t* cr) : cr_(cr), engine_(TTextEngine::Instance()) { glyphs_.reserve(1024); }

TTextPainter::~TTextPainter() { Flush(); }

bool TTextPainter::Overlaps(double x, double y, double w, double h) const {
  for (const Box& b : boxes_)
    if (x < b.x1 && x + w > b.x0 && y < b.y1 && y + h > b.y0) return true;
  return false;
}

void TTextPainter::Flush() {
  if (!glyphs_.empty()) {
    const TTextEngine::FontEntry& e = engine_.Entry(static_cast<FontId>(font_));
    cairo_set_scaled_font(cr_, e.scaled);
    SetColor(cr_, e.style.Color_);
    cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
  }
  glyphs_.clear();
  boxes_.clear();
}

void TTextPainter::Text(FontId font, std::string_view text, double x, double y, double w, double h, TextAlign align,
                        double shift) {
  if (text.empty()) return;
  TTextEngine::FontEntry& e = engine_.Entry(font);
  const bool latin = engine_.Latin(e, text);
  const double textW = latin ? engine_.latinWidth_ : engine_.ShapedText(font, text).width;
  const double boxX = MmToPt(x), boxY = MmToPt(y), boxW = MmToPt(w);
  const double tx = boxX + Offset(align, boxW, textW) + MmToPt(shift);
  const bool clip = tx < boxX - kFitPt || tx + textW > boxX + boxW + kFitPt;
  const double baseline = boxY + e.baseline;

  if (latin && !clip && !e.style.Underline) {
    if (font_ != font) {
      Flush();
      font_ = font;
    }
    for (const auto& g : engine_.glyphs_) glyphs_.push_back({g.index, tx + g.pen, baseline});
    boxes_.push_back({tx, boxY, tx + textW, boxY + e.lineHeight});
    return;
  }

  // Cut by its box, underlined or laid out by pango: drawn on its own.
  Flush();
  cairo_save(cr_);
  if (clip) {
    // A little headroom below so descenders of the last line survive.
    cairo_rectangle(cr_, boxX, boxY, boxW, std::max(MmToPt(h), e.lineHeight));
    cairo_clip(cr_);
  }
  SetColor(cr_, e.style.Color_);
  if (latin) {
    cairo_set_scaled_font(cr_, e.scaled);
    const auto& all = engine_.glyphs_;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const cairo_glyph_t g{all[i].index, tx + all[i].pen, baseline};
      const double end = tx + (i + 1 < all.size() ? all[i + 1].pen : engine_.latinWidth_);
      // A glyph the box's edge cuts is painted as its outline: the reader
      // sees its part inside the box, and the PDF's text, where it would
      // reach past the edge into the next column's words, does not hold it.
      if (clip && (g.x < boxX - kFitPt || end > boxX + boxW + kFitPt)) {
        cairo_glyph_path(cr_, &g, 1);
        cairo_fill(cr_);
      } else {
        glyphs_.push_back(g);
      }
    }
    cairo_show_glyphs(cr_, glyphs_.data(), static_cast<int>(glyphs_.size()));
    glyphs_.clear();
    if (e.style.Underline) {
      cairo_rectangle(cr_, tx, baseline + e.underlinePos, textW, e.underlineThickness);
      cairo_fill(cr_);
    }
  } else {
    pango_layout_set_text(e.layout, text.data(), static_cast<int>(text.size()));
    cairo_move_to(cr_, tx, boxY);
    pango_cairo_show_layout(cr_, e.layout);
  }
  cairo_restore(cr_);
}

}  // namespace korva::report
