// Pango-based text measurement and drawing shared by every report device.
#include "report/TextEngine.h"

#include <algorithm>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <vector>

namespace korva::report {

namespace {
constexpr double kUnitToMm = kMmPerInch / kPtPerInch / PANGO_SCALE;
// A text no wider than its box by this much (points) fits it.
constexpr double kFitPt = 0.01;

double Offset(TextAlign align, double box, double text) {
  if (align == TextAlign::Right) return box - text;
  if (align == TextAlign::Center) return (box - text) / 2;
  return 0;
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
}

TTextEngine::~TTextEngine() {
  for (auto& [key, entry] : fonts_)
    if (entry.layout) g_object_unref(entry.layout);
  if (context_) g_object_unref(context_);
}

TTextEngine::FontEntry& TTextEngine::Entry(const FontSpec& font) {
  for (auto& [key, entry] : fonts_)
    if (key == font) return entry;
  FontEntry e;
  e.layout = pango_layout_new(context_);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font.Name.c_str());
  pango_font_description_set_size(d, static_cast<gint>(font.Size * PANGO_SCALE + 0.5));
  pango_font_description_set_weight(d, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(e.layout, d);
  pango_font_description_free(d);
  if (font.Underline) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(e.layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_single_paragraph_mode(e.layout, TRUE);
  // A line's height is the font's, whatever the text: measure a full-height one.
  pango_layout_set_text(e.layout, "Ág", -1);
  PangoRectangle logical;
  pango_layout_get_extents(e.layout, nullptr, &logical);
  e.lineHeight = logical.height * kUnitToMm;
  fonts_.emplace_back(font, e);
  return fonts_.back().second;
}

double TTextEngine::LineHeight(const FontSpec& font) { return Entry(font).lineHeight; }

double TTextEngine::TextWidth(const FontSpec& font, std::string_view text) {
  if (text.empty()) return 0;
  PangoLayout* l = Entry(font).layout;
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  return logical.width * kUnitToMm;
}

std::vector<std::string> TTextEngine::WrapWords(const FontSpec& font, std::string_view text, double width) {
  std::vector<std::string> lines;
  const double space = TextWidth(font, " ");
  std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&Entry(font))) + '\x1f';
  const std::size_t keyLen = key.size();
  auto wordWidth = [&](std::string_view w) {
    key.resize(keyLen);
    key.append(w);
    auto it = wordWidths_.find(key);
    if (it != wordWidths_.end()) return it->second;
    double v = TextWidth(font, w);
    if (wordWidths_.size() > 20000) wordWidths_.clear();
    wordWidths_.emplace(key, v);
    return v;
  };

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
      double ww = wordWidth(word);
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

double TTextEngine::AlignedLeft(const FontSpec& font, std::string_view text, double width, TextAlign align) {
  return align == TextAlign::Left ? 0 : Offset(align, width, TextWidth(font, text));
}

double TTextEngine::AdvanceSum(FontEntry& e, std::string_view text) {
  if (e.advances.empty()) e.advances.assign(0x800, -1.0f);
  double sum = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    unsigned cp = b;
    if (b >= 0xC2 && b <= 0xDF && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      n = 2;
    } else if (b < 0x20 || b >= 0x80) {
      return -1;
    }
    float& a = e.advances[cp];
    if (a < 0) {
      pango_layout_set_text(e.layout, text.data() + i, static_cast<int>(n));
      PangoRectangle logical;
      pango_layout_get_extents(e.layout, nullptr, &logical);
      a = static_cast<float>(logical.width / double(PANGO_SCALE));
    }
    sum += a;
    i += n;
  }
  return sum;
}

VisibleRun TTextEngine::Visible(const FontSpec& font, std::string_view text, double width, TextAlign align) {
  VisibleRun run;
  run.Length = text.size();
  if (text.empty()) return run;
  FontEntry& entry = Entry(font);
  // Most texts fit their boxes: the sum of their characters' advances tells
  // so without shaping (kerning narrows Latin text, and never by this margin
  // widens it).
  const double rough = AdvanceSum(entry, text);
  if (rough >= 0 && rough * 1.02 + 0.1 <= MmToPt(width)) return run;
  PangoLayout* l = entry.layout;
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  const double textW = logical.width / double(PANGO_SCALE);  // points
  const double boxW = MmToPt(width);
  const double left = Offset(align, boxW, textW);
  if (left >= -kFitPt && left + textW <= boxW + kFitPt) return run;

  // Byte ranges of the clusters with any part inside the box.
  run.Whole = false;
  std::size_t first = text.size(), last = 0;
  double firstX = 0;
  bool any = false;
  std::vector<int> starts;
  PangoLayoutIter* it = pango_layout_get_iter(l);
  do {
    PangoRectangle ext;
    pango_layout_iter_get_cluster_extents(it, nullptr, &ext);
    const int index = pango_layout_iter_get_index(it);
    starts.push_back(index);
    const double x0 = left + ext.x / double(PANGO_SCALE), x1 = x0 + ext.width / double(PANGO_SCALE);
    if (x1 > kFitPt && x0 < boxW - kFitPt && ext.width > 0) {
      const auto i = static_cast<std::size_t>(index);
      if (!any || i < first) {
        first = i;
        firstX = x0;
      }
      last = std::max(last, i);
      any = true;
    }
  } while (pango_layout_iter_next_cluster(it));
  pango_layout_iter_free(it);
  if (!any) {
    run.Length = 0;
    return run;
  }
  // The visible part ends where the next cluster after the last one begins.
  std::size_t end = text.size();
  for (int s : starts)
    if (static_cast<std::size_t>(s) > last) end = std::min(end, static_cast<std::size_t>(s));
  run.Offset = first;
  run.Length = end - first;
  run.Left = PtToMm(firstX);
  return run;
}

void TTextEngine::DrawText(cairo_t* cr, const FontSpec& font, std::string_view text, double x, double y,
                           double w, double h, TextAlign align, double shift) {
  if (text.empty()) return;
  PangoLayout* l = Entry(font).layout;
  pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  const double textW = logical.width / double(PANGO_SCALE);  // points
  const double boxX = MmToPt(x), boxY = MmToPt(y), boxW = MmToPt(w);
  const double tx = boxX + Offset(align, boxW, textW) + MmToPt(shift);
  const bool clip = tx < boxX - kFitPt || tx + textW > boxX + boxW + kFitPt;
  if (clip) {
    cairo_save(cr);
    // A little headroom below so descenders of the last line survive.
    cairo_rectangle(cr, boxX, boxY, boxW, std::max(MmToPt(h), logical.height / double(PANGO_SCALE)));
    cairo_clip(cr);
  }
  cairo_set_source_rgb(cr, ((font.Color_ >> 16) & 0xFF) / 255.0, ((font.Color_ >> 8) & 0xFF) / 255.0,
                       (font.Color_ & 0xFF) / 255.0);
  cairo_move_to(cr, tx, boxY);
  pango_cairo_show_layout(cr, l);
  if (clip) cairo_restore(cr);
}

}  // namespace korva::report
