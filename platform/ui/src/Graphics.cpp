// cairo + pango drawing for the window library.
#include "ui/Graphics.h"
#include <cairo.h>
#include <pango/pangocairo.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>
#include "rtl/Exceptions.h"
#include "rtl/FileReplacement.h"
#include "rtl/SysUtils.h"

// fontconfig keeps its parsed configuration and font patterns for the life
// of the process and frees some of them only through FcFini, which pango
// never calls; the leak checker is told so. Weak, so that another library
// may say the same.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  // A leak sanitizer entry is `leak:` plus a pattern matched against the stack of the leak, here
  // the library's name; the newline ends it.
  return "leak:libfontconfig.so\n";
}

namespace korva {

// The top bit marks a system colour whose index is in the low byte; these map to a fixed palette,
// and an index not listed gets the face grey. Other colours hold red in the lowest byte, so
// 0x0000FF is pure red.
RGBColor ColorToRGB(TColor c) {
  auto rgb = [](int r, int g, int b) { return RGBColor{r / 255.0, g / 255.0, b / 255.0}; };
  if (c & 0x80000000u) {
    switch (c & 0xFF) {
      case 0x05: case 0x0E: case 0x14: return rgb(255, 255, 255);   // window, highlight text, btn highlight
      case 0x08: case 0x12: case 0x07: case 0x06: case 0x17: return rgb(0, 0, 0);
      case 0x09: return rgb(255, 255, 255);                          // caption text
      case 0x02: case 0x0D: return rgb(10, 36, 106);                 // active caption, highlight
      case 0x03: return rgb(128, 128, 128);
      case 0x10: case 0x11: return rgb(128, 128, 128);               // btn shadow, gray text
      case 0x15: return rgb(64, 64, 64);
      case 0x18: return rgb(255, 255, 225);
      case 0x01: return rgb(58, 110, 165);
      default: return rgb(212, 208, 200);                            // btn face, menu, 3-D light
    }
  }
  // Tested before the bytes are split, since these two are markers and not mixes of red, green and
  // blue.
  if (c == clNone || c == clDefault) return rgb(212, 208, 200);
  return rgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Converts pixels at 96 per inch to points at 72 per inch and ignores the sign. Height -11 gives
// 8.25, so 8; SetSize(8) gives 10.67, so -11 again.
int TFont::Size() const {
  int h = Height < 0 ? -Height : Height;
  return static_cast<int>(std::lround(h * 72.0 / 96.0));
}
void TFont::SetSize(int points) { Height = -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

std::string MapFontFamily(std::string_view name) {
  static const std::pair<const char*, const char*> map[] = {
      {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
      {"Arial", "Liberation Sans"}, {"Helvetica", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"Tahoma", "DejaVu Sans"}, {"Verdana", "DejaVu Sans"}};
  for (auto& [from, to] : map)
    if (SameText(from, name)) return to;
  // Names without an entry go through unchanged, and an empty name gets the default family.
  return name.empty() ? std::string("Liberation Sans") : std::string(name);
}

// ---- text layout ----

namespace {

// One context, made on first use and kept, serves measuring and drawing alike, so measured widths
// fit the text that is drawn.
PangoContext* SharedContext() {
  static PangoContext* ctx = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    // Without metric hinting, character advances are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, fo);
    cairo_font_options_destroy(fo);
    return c;
  }();
  return ctx;
}

// The cache owns the result, and a later call may free it when the cache is emptied. Hand it to
// pango at once and do not store it.
const PangoFontDescription* Description(const TFont& f) {
  static std::map<std::tuple<std::string, int, unsigned>, PangoFontDescription*> cache;
  // Underline and strike-out are left out of the key because Layout adds them as attributes; the
  // description is the same with or without them.
  auto key = std::make_tuple(f.Name, f.Height, f.Style & (fsBold | fsItalic));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Windows use a handful of fonts; a bounded cache keeps odd input from
  // growing it (layouts copy the description, so dropping entries is safe).
  if (cache.size() >= 256) {
    for (auto& [k, d] : cache) pango_font_description_free(d);
    cache.clear();
  }
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, MapFontFamily(f.Name).c_str());
  // A negative height is the character size in pixels, a positive one the line cell, of which 85
  // percent is taken. So -11 gives 11, 16 gives 13, and 0 gives 11. A height of 1 comes out as 0
  // and is raised to 11 below.
  int px = f.Height < 0 ? -f.Height : (f.Height > 0 ? f.Height * 85 / 100 : 11);
  if (px <= 0) px = 11;
  if (px > 1000) px = 1000;
  // An absolute size is in device units, so no screen resolution enters the calculation.
  pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
  pango_font_description_set_weight(d, (f.Style & fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, (f.Style & fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  cache.emplace(key, d);
  return d;
}

// Owns one pango layout for the time of a measurement or a drawing. Copying is forbidden because
// two owners would release the same reference. mnemonicAt is a byte index into the text, or -1 for
// no underlined character.
struct Layout {
  PangoLayout* l;
  explicit Layout(const TFont& f, std::string_view text, int mnemonicAt = -1) {
    l = pango_layout_new(SharedContext());
    pango_layout_set_font_description(l, Description(f));
    pango_layout_set_text(l, text.data(), static_cast<int>(text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (f.Style & fsUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (f.Style & fsStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (mnemonicAt >= 0 && static_cast<size_t>(mnemonicAt) < text.size()) {
      PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      u->start_index = static_cast<guint>(mnemonicAt);
      size_t len = 1;
      auto c = static_cast<unsigned char>(text[static_cast<size_t>(mnemonicAt)]);
      // The first byte of a UTF-8 character tells its length: 0xC3 starts one of two bytes. The
      // underline must span the whole character, as pango's indexes count bytes.
      if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
      u->end_index = static_cast<guint>(static_cast<size_t>(mnemonicAt) + len);
      pango_attr_list_insert(attrs, u);
    }
    pango_layout_set_attributes(l, attrs);
    // The layout holds its own reference to the list, so the local one is given back. The
    // attributes themselves passed to the list when inserted.
    pango_attr_list_unref(attrs);
  }
  ~Layout() { g_object_unref(l); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  // Measures the logical extents, not the ink, so spaces at the ends count towards the width.
  int Width() const { PangoRectangle r; pango_layout_get_pixel_extents(l, nullptr, &r); return r.width; }
  int Height() const { PangoRectangle r; pango_layout_get_pixel_extents(l, nullptr, &r); return r.height; }
};

// Grows by the lines of drawn text and of the trial layouts in VisibleEnd; plain measuring does
// not count. TextLinesLaidOut reads it.
std::uint64_t linesLaidOut = 0;

int CountedLines(PangoLayout* l) {
  const int n = pango_layout_get_line_count(l);
  linesLaidOut += static_cast<std::uint64_t>(n);
  return n;
}

// Draws a layout at the current point and counts its lines.
void ShowLayout(cairo_t* cr, PangoLayout* l) {
  pango_cairo_show_layout(cr, l);
  CountedLines(l);
}

void SetSource(cairo_t* cr, TColor c) {
  RGBColor rgb = ColorToRGB(c);
  cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
}

// Text without '&' markers and the byte index of the underlined character.
std::string Strip(std::string_view caption, int* mnemonicAt) {
  // A doubled '&' becomes one, a single one is dropped and marks the next character, and one at
  // the very end stays as text. "Save && E&xit" gives "Save & Exit" with index 8, the x. Only the
  // first marker sets the index; later ones just vanish.
  std::string out;
  if (mnemonicAt) *mnemonicAt = -1;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') { out += '&'; ++i; continue; }
      if (mnemonicAt && *mnemonicAt < 0) *mnemonicAt = static_cast<int>(out.size());
      continue;
    }
    out += caption[i];
  }
  return out;
}

}  // namespace

std::string StripMnemonic(std::string_view caption) { return Strip(caption, nullptr); }

// Gives the marked character in upper case, or 0 without a marker: "E&xit" gives 'X'. Decoding
// starts at the byte index, so a letter of several bytes comes out whole.
char32_t MnemonicOf(std::string_view caption) {
  int at = -1;
  std::string s = Strip(caption, &at);
  if (at < 0) return 0;
  std::u32string u = Utf8ToUtf32(std::string_view(s).substr(static_cast<size_t>(at)));
  return u.empty() ? 0 : UnicodeUpper(u[0]);
}

namespace {
// Shared by the caret, hit test and drawing functions for edits, so that all break lines in the
// same places. The width is kept at 1 or more because pango reads a negative one as no wrapping.
// Without wrapping no width is set, and DrawEditText places aligned text itself.
void ConfigureEdit(PangoLayout* l, bool wrap, int width, unsigned align) {
  if (wrap) {
    pango_layout_set_width(l, std::max(1, width) * PANGO_SCALE);
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(l, (align & TCanvas::tfCenter) ? PANGO_ALIGN_CENTER
                                : (align & TCanvas::tfRight) ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
}
}  // namespace

// The index counts bytes and is held to the text's length. The result is relative to the start of
// the text, with no scrolling and left alignment, one pixel wide and at least one line high.
TRect EditCaretRect(const TFont& font, std::string_view text, bool wrap, int width, std::size_t index) {
  Layout lay(font, text);
  ConfigureEdit(lay.l, wrap, width, 0);
  PangoRectangle pos;
  pango_layout_index_to_pos(lay.l, static_cast<int>(std::min(index, text.size())), &pos);
  int h = std::max(PANGO_PIXELS(pos.height), TextHeightOf(font));
  return Rect(PANGO_PIXELS(pos.x), PANGO_PIXELS(pos.y), PANGO_PIXELS(pos.x) + 1, PANGO_PIXELS(pos.y) + h);
}

// Turns a point into a byte index at a character boundary, the inverse of EditCaretRect.
std::size_t EditIndexAt(const TFont& font, std::string_view text, bool wrap, int width, int x, int y) {
  Layout lay(font, text);
  ConfigureEdit(lay.l, wrap, width, 0);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(lay.l, x * PANGO_SCALE, y * PANGO_SCALE, &index, &trailing);
  size_t i = static_cast<size_t>(index);
  // `trailing` is 0 in the front half of a character and more in the back half, and counts
  // characters, not bytes. A click on the right half of a two-byte letter at 0 gives index 0 and
  // trailing 1, which ends at 2.
  while (trailing-- > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::min(i, text.size());
}

std::uint64_t TextLinesLaidOut() { return linesLaidOut; }

int TextWidthOf(const TFont& font, std::string_view text) { return Layout(font, text).Width(); }
int TextHeightOf(const TFont& font) {
  // Asked for on every move of a grid and every key in an edit: a line's
  // height is measured once per font.
  static std::map<std::tuple<std::string, int, unsigned>, int> heights;
  // The key takes the whole style, unlike the one in Description, so an underlined font has its
  // own entry.
  auto key = std::make_tuple(font.Name, font.Height, font.Style);
  if (auto it = heights.find(key); it != heights.end()) return it->second;
  if (heights.size() >= 256) heights.clear();
  const int h = Layout(font, "Xg").Height();
  heights.emplace(key, h);
  return h;
}

// The counterpart of EditIndexAt for a single line: y is fixed at 0, there is no wrapping, and the
// result is again a byte index at a character boundary.
std::size_t TextOffsetAt(const TFont& font, std::string_view text, int x) {
  Layout lay(font, text);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(lay.l, x * PANGO_SCALE, 0, &index, &trailing);
  size_t i = static_cast<size_t>(index);
  while (trailing-- > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::min(i, text.size());
}

int TextCaretX(const TFont& font, std::string_view text, std::size_t index) {
  Layout lay(font, text);
  PangoRectangle pos;
  pango_layout_index_to_pos(lay.l, static_cast<int>(std::min(index, text.size())), &pos);
  return PANGO_PIXELS(pos.x);
}

// Gives the caret position before each character and one more after the last, from a single
// layout. "aé" has three bytes but yields three entries for two characters; an empty text yields
// one.
std::vector<int> TextCaretXs(const TFont& font, std::string_view text) {
  Layout lay(font, text);
  std::vector<int> xs;
  PangoRectangle pos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A continuation byte is inside a character, where no caret can stand.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    pango_layout_index_to_pos(lay.l, static_cast<int>(i), &pos);
    xs.push_back(PANGO_PIXELS(pos.x));
  }
  pango_layout_index_to_pos(lay.l, static_cast<int>(text.size()), &pos);
  xs.push_back(PANGO_PIXELS(pos.x));
  return xs;
}

// Splits the text where pango breaks it, by words and, for a word too long for the width, by
// characters. Line breaks at the end of a piece are removed; a blank line stays as an empty
// string.
std::vector<std::string> WrapText(const TFont& font, std::string_view text, int width) {
  std::vector<std::string> lines;
  Layout lay(font, text);
  pango_layout_set_width(lay.l, std::max(1, width) * PANGO_SCALE);
  pango_layout_set_wrap(lay.l, PANGO_WRAP_WORD_CHAR);
  int n = pango_layout_get_line_count(lay.l);
  for (int i = 0; i < n; ++i) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(lay.l, i);
    std::string s(text.substr(static_cast<size_t>(line->start_index), static_cast<size_t>(line->length)));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  return lines;
}

// ---- bitmaps ----

TBitmap::TBitmap(int width, int height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
}
// The assignment releases an old surface first, so surface_ has to start as null here.
TBitmap::TBitmap(const TBitmap& o) { *this = o; }
// Copies share one surface by reference count; the pixels are not duplicated. LoadFromBytes swaps
// in a new surface instead of writing into the old one, so other copies keep their picture.
TBitmap& TBitmap::operator=(const TBitmap& o) {
  if (this == &o) return *this;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = o.surface_ ? cairo_surface_reference(o.surface_) : nullptr;
  return *this;
}
TBitmap::~TBitmap() {
  if (surface_) cairo_surface_destroy(surface_);
}
int TBitmap::Width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int TBitmap::Height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// Gives the pixel as 0xAARRGGBB, or 0 outside the picture or without one.
std::uint32_t TBitmap::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  // cairo may hold back drawing, so it is flushed before the memory is read.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::uint32_t v;
  std::memcpy(&v, data + y * stride + x * 4, 4);
  return v;
}

// The bottom left pixel, with red and blue swapped for TColor: 0xFF102030 becomes 0x302010.
TColor TBitmap::CornerColor() const {
  std::uint32_t p = Pixel(0, Height() - 1);
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

namespace {

// The top byte is widened to unsigned before the shift, as a value of 128 or more would not fit a
// signed int.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Feeds cairo's PNG reader from memory. A request for more than is left is an error, not a short
// read, so a cut-off picture is refused.
struct PngReader {
  const std::uint8_t* p;
  size_t left;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (length > r->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->p, length);
    r->p += length;
    r->left -= length;
    return CAIRO_STATUS_SUCCESS;
  }
};

// Decodes an uncompressed picture that starts at its 'BM' mark, and gives null for anything it
// does not take. Offsets and sizes come from the data and are checked against n before pixels are
// read.
cairo_surface_t* DecodeBmp(const std::uint8_t* d, size_t n) {
  // d points at the info header; pixel data offset is relative to `base`.
  if (n < 14 + 40 || d[0] != 'B' || d[1] != 'M') return nullptr;
  std::uint32_t offBits = Le32(d + 10);
  const std::uint8_t* ih = d + 14;
  std::uint32_t hsize = Le32(ih);
  if (hsize < 40 || 14 + hsize > n) return nullptr;
  std::int32_t w = static_cast<std::int32_t>(Le32(ih + 4));
  std::int32_t h = static_cast<std::int32_t>(Le32(ih + 8));
  int bpp = Le16(ih + 14);
  std::uint32_t compression = Le32(ih + 16);
  std::uint32_t used = Le32(ih + 32);
  // A negative height means that the rows are stored from the top down; otherwise the bottom row
  // comes first.
  bool topDown = h < 0;
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  if (compression != 0 && !(compression == 3 && (bpp == 32 || bpp == 16))) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  // A colour count of 0 stands for the full table, such as 16 entries at 4 bits. Each entry takes
  // four bytes: blue, green, red and one unused.
  size_t palCount = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  if (palCount > 256) return nullptr;
  const std::uint8_t* pal = ih + hsize + (compression == 3 && hsize == 40 ? 12 : 0);
  if (static_cast<size_t>(pal - d) + palCount * 4 > n) return nullptr;
  // Rows are padded to whole groups of four bytes: 5 pixels at 24 bits need 15 bytes and take 16.
  size_t rowBytes = ((static_cast<size_t>(w) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  // The offset is tested first, so n - offBits cannot wrap below zero.
  if (offBits > n || rowBytes * static_cast<size_t>(h) > n - offBits) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // For a picture stored bottom up with 10 rows, output row 0 reads stored row 9.
    const std::uint8_t* row = d + offBits + rowBytes * static_cast<size_t>(topDown ? y : h - 1 - y);
    auto* o = reinterpret_cast<std::uint32_t*>(out + y * stride);
    for (int x = 0; x < w; ++x) {
      std::uint8_t r = 0, g = 0, b = 0;
      if (bpp == 24) { b = row[x * 3]; g = row[x * 3 + 1]; r = row[x * 3 + 2]; }
      else if (bpp == 32) { b = row[x * 4]; g = row[x * 4 + 1]; r = row[x * 4 + 2]; }
      else {
        unsigned idx;
        // Several pixels share a byte below 8 bits, the leftmost in the highest bits: at 4 bits,
        // pixel 0 is the upper half and pixel 1 the lower.
        if (bpp == 8) idx = row[x];
        else if (bpp == 4) idx = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF;
        else idx = (row[x / 8] >> (7 - x % 8)) & 1;
        // An index past the table leaves the pixel black.
        if (idx < palCount) { b = pal[idx * 4]; g = pal[idx * 4 + 1]; r = pal[idx * 4 + 2]; }
      }
      // Each pixel is made opaque; the fourth byte of a 32-bit pixel is not used.
      o[x] = 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }
  }
  // The memory was written behind cairo's back, so it has to be told.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

// Accepts a PNG or a BMP, with or without a wrapper. On failure the result is false and the
// earlier picture stays.
bool TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& data) {
  const std::uint8_t* p = data.data();
  size_t n = data.size();
  // Stored pictures may start with their class name (length-prefixed) and
  // glyphs with a 32-bit size; skip those wrappers.
  if (n > 1 && p[0] > 0 && p[0] < 64 && static_cast<size_t>(p[0]) + 1 < n && p[1] == 'T') {
    // For the name "TBitmap" the first byte is 7, so 8 bytes are skipped.
    size_t len = p[0];
    p += 1 + len;
    n -= 1 + len;
  }
  if (n > 6 && p[4] == 'B' && p[5] == 'M') { p += 4; n -= 4; }
  cairo_surface_t* s = nullptr;
  static const std::uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (n >= 8 && std::memcmp(p, pngSig, 8) == 0) {
    PngReader r{p, n};
    s = cairo_image_surface_create_from_png_stream(&PngReader::Read, &r);
    // A failed read gives a surface in an error state rather than null, and it still has to be
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) { cairo_surface_destroy(s); s = nullptr; }
  } else {
    s = DecodeBmp(p, n);
  }
  if (!s) return false;
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = s;
  return true;
}

// ---- canvas ----

TCanvas::TCanvas(cairo_t* cr) : cr_(cr) {}

// An empty rectangle or the colour clNone draws nothing, so callers may pass either. Whole-number
// edges cover whole pixels, which keeps them sharp.
void TCanvas::FillRect(const TRect& r, TColor color) {
  if (r.Width() <= 0 || r.Height() <= 0 || color == clNone) return;
  SetSource(cr_, color);
  cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(cr_);
}

// Draws one pixel wide inside r. Right and Bottom lie just outside the area, so with Bottom = 5
// the lower edge is row 4.
void TCanvas::FrameRect(const TRect& r, TColor color) {
  FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1), color);
  FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), color);
  FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), color);
  FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), color);
}

// Level and upright lines are filled as rectangles without their end point: from x 2 to 5 they
// cover 2, 3 and 4.
void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color) {
  if (y1 == y2) { FillRect(Rect(std::min(x1, x2), y1, std::max(x1, x2), y1 + 1), color); return; }
  if (x1 == x2) { FillRect(Rect(x1, std::min(y1, y2), x1 + 1, std::max(y1, y2)), color); return; }
  SetSource(cr_, color);
  cairo_set_line_width(cr_, 1);
  // The half pixel puts a slanted line through the pixel centres instead of along their borders.
  cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
  cairo_stroke(cr_);
}

// Colours every second pixel along the edges, starting from the top left: a width of 5 sets
// columns 0, 2 and 4.
void TCanvas::DottedRect(const TRect& r, TColor color) {
  for (int x = r.Left; x < r.Right; x += 2) {
    FillRect(Rect(x, r.Top, x + 1, r.Top + 1), color);
    FillRect(Rect(x, r.Bottom - 1, x + 1, r.Bottom), color);
  }
  for (int y = r.Top; y < r.Bottom; y += 2) {
    FillRect(Rect(r.Left, y, r.Left + 1, y + 1), color);
    FillRect(Rect(r.Right - 1, y, r.Right, y + 1), color);
  }
}

// The `tl` lines stop one pixel short and the `br` lines run the full length, so the top right and
// bottom left corners take the `br` colour.
void TCanvas::Bevel(const TRect& r, TColor tl, TColor br) {
  Line(r.Left, r.Top, r.Right - 1, r.Top, tl);
  Line(r.Left, r.Top, r.Left, r.Bottom - 1, tl);
  Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, br);
  Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom, br);
}

// Light at the top left and dark at the bottom right makes the box stand out; `two` adds a second
// ring one pixel further in. Sunken swaps light and dark.
void TCanvas::Raised(const TRect& r, bool two) {
  Bevel(r, clBtnHighlight, cl3DDkShadow);
  if (two) Bevel(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), cl3DLight, clBtnShadow);
}

void TCanvas::Sunken(const TRect& r, bool two) {
  Bevel(r, clBtnShadow, clBtnHighlight);
  if (two) Bevel(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), cl3DDkShadow, cl3DLight);
}

// The point is the top left of the text, not its baseline.
void TCanvas::TextOut(int x, int y, std::string_view text) {
  Layout lay(Font, text);
  // The shared context takes over the transformation of this cairo context before the text is
  // drawn.
  pango_cairo_update_context(cr_, SharedContext());
  SetSource(cr_, Font.Color);
  cairo_move_to(cr_, x, y);
  ShowLayout(cr_, lay.l);
}

// Draws the text clipped to r. Word wrapping goes before the ellipsis if both flags are given.
void TCanvas::DrawText(const TRect& r, std::string_view text, unsigned flags) {
  int mn = -1;
  std::string shown = (flags & tfMnemonic) ? Strip(text, &mn) : std::string(text);
  Layout lay(Font, shown, mn);
  if (flags & tfWordBreak) {
    pango_layout_set_width(lay.l, std::max(1, r.Width()) * PANGO_SCALE);
    pango_layout_set_wrap(lay.l, PANGO_WRAP_WORD_CHAR);
  } else if (flags & tfEllipsis) {
    pango_layout_set_width(lay.l, std::max(1, r.Width()) * PANGO_SCALE);
    pango_layout_set_ellipsize(lay.l, PANGO_ELLIPSIZE_END);
  }
  if (flags & (tfWordBreak | tfEllipsis))
    pango_layout_set_alignment(lay.l, (flags & tfCenter) ? PANGO_ALIGN_CENTER : (flags & tfRight) ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  int w = lay.Width(), h = lay.Height();
  int x = r.Left;
  // With a width set, pango aligns the lines inside it and x stays at the left edge. Otherwise x
  // is worked out here: in a box from 10 to 110, a text 60 wide starts at 30 when centred and at
  // 50 when on the right.
  if (!(flags & (tfWordBreak | tfEllipsis))) {
    if (flags & tfCenter) x = r.Left + (r.Width() - w) / 2;
    else if (flags & tfRight) x = r.Right - w;
  }
  // A text higher than the box gets a y above it, and the clip then cuts it evenly at both ends.
  int y = (flags & tfVCenter) ? r.Top + (r.Height() - h) / 2 : r.Top;
  cairo_save(cr_);
  cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr_);
  pango_cairo_update_context(cr_, SharedContext());
  SetSource(cr_, Font.Color);
  cairo_move_to(cr_, x, y);
  ShowLayout(cr_, lay.l);
  cairo_restore(cr_);
}

namespace {
// How much of a wrapped text, from its start, fills `height` pixels with
// lines to spare: drawing only that looks the same as drawing it all, and a
// long text costs what the box shows, not its length.
std::size_t VisibleEnd(const TFont& font, std::string_view text, int width, int height) {
  // The spare lines cover one that is partly visible and the uncertain last line of a cut text. A
  // height of 100 with lines of 16 gives 6 + 3 = 9.
  const int need = std::max(0, height) / std::max(1, TextHeightOf(font)) + 3;
  // Each hard line takes one line at least.
  std::size_t end = 0;
  // Finds where `need` hard lines end; nothing after that point can be visible.
  for (int n = 0; n < need && end < text.size(); ++n) {
    const std::size_t nl = text.find('\n', end);
    end = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  // A long paragraph: as much of it as makes `need` lines. Lines before the
  // last one of a cut text break where they do in the whole text.
  for (std::size_t n = static_cast<std::size_t>(need) * 64;; n *= 2) {
    // The trial length doubles each round, from 576 bytes when `need` is 9, until it makes enough
    // lines or covers the hard lines, so the loop ends.
    if (n >= end) return end;
    std::size_t cut = n;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    Layout probe(font, text.substr(0, cut));
    ConfigureEdit(probe.l, true, width, 0);
    // One line more than needed must exist, because the last line of a cut text may break
    // elsewhere than in the whole.
    if (CountedLines(probe.l) > need) return cut;
  }
}
}  // namespace

// Draws an edit's text, its selection and its caret. Selection and caret are byte offsets into the
// text; an empty selection or a negative caret is not drawn.
void TCanvas::DrawEditText(const TRect& r, const EditText& e) {
  const std::string_view shown =
      e.wrap ? std::string_view(e.text).substr(0, VisibleEnd(Font, e.text, r.Width(), r.Height() + std::max(0, e.scrollY)))
             : std::string_view(e.text);
  Layout lay(Font, shown);
  ConfigureEdit(lay.l, e.wrap, r.Width(), e.align);
  if (e.selTo > e.selFrom) {
    // Layout's constructor has set a list, so this one exists and still belongs to the layout.
    // Setting it again at the end makes pango take up the added colours.
    PangoAttrList* attrs = pango_layout_get_attributes(lay.l);
    RGBColor hb = ColorToRGB(clHighlight), ht = ColorToRGB(clHighlightText);
    auto c16 = [](double v) { return static_cast<guint16>(v * 65535); };
    PangoAttribute* bg = pango_attr_background_new(c16(hb.r), c16(hb.g), c16(hb.b));
    PangoAttribute* fg = pango_attr_foreground_new(c16(ht.r), c16(ht.g), c16(ht.b));
    // Without these limits an attribute would cover the whole text.
    bg->start_index = fg->start_index = static_cast<guint>(e.selFrom);
    bg->end_index = fg->end_index = static_cast<guint>(e.selTo);
    pango_attr_list_insert(attrs, bg);
    pango_attr_list_insert(attrs, fg);
    pango_layout_set_attributes(lay.l, attrs);
  }
  cairo_save(cr_);
  cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr_);
  int x = r.Left - e.scrollX;
  // An unwrapped text has no pango width, so it is placed here. Centred or right-aligned text
  // replaces the x that includes scrollX; on the right, one pixel is left free for a caret at the
  // end.
  if (!e.wrap) {
    int w = lay.Width();
    if (e.align & tfCenter) x = r.Left + (r.Width() - w) / 2;
    else if (e.align & tfRight) x = r.Right - w - 1;
  }
  pango_cairo_update_context(cr_, SharedContext());
  SetSource(cr_, Font.Color);
  // Vertical scrolling applies to wrapped text only. VisibleEnd got the height plus scrollY, so
  // the cut text still reaches the bottom of the scrolled box.
  const int top = r.Top - (e.wrap ? std::max(0, e.scrollY) : 0);
  cairo_move_to(cr_, x, top);
  ShowLayout(cr_, lay.l);
  // A caret past what is drawn is below the box.
  if (e.caret >= 0 && static_cast<size_t>(e.caret) <= shown.size()) {
    PangoRectangle pos;
    pango_layout_index_to_pos(lay.l, static_cast<int>(e.caret), &pos);
    int cx = x + PANGO_PIXELS(pos.x), cy = top + PANGO_PIXELS(pos.y);
    int ch = std::max(PANGO_PIXELS(pos.height), lay.Height() > 0 && e.text.empty() ? lay.Height() : TextHeightOf(Font));
    SetSource(cr_, clWindowText);
    cairo_rectangle(cr_, cx, cy, 1, ch);
    cairo_fill(cr_);
  }
  cairo_restore(cr_);
}

int TCanvas::TextWidth(std::string_view text) const { return TextWidthOf(Font, text); }
// An empty text is measured as "Xg" to give the height of a line. Several lines give their total
// height, unlike TextHeightOf.
int TCanvas::TextHeight(std::string_view text) const { return Layout(Font, text.empty() ? "Xg" : text).Height(); }

namespace {
// A pixel at the edge of a picture drawn smoothly over its see-through
// colour is a blend of the two: it becomes the picture's colour, as
// translucent as the blend was, so no trace of the see-through colour
// (a magenta fringe) is left around the picture.
// How much of a pixel is not the see-through colour (1: none of it).
double Opacity(std::uint32_t p, std::uint32_t key) {
  // Finds the smallest opacity at which some colour over the key could give this pixel; the
  // channel that moved furthest for its range decides. With a magenta key, (128, 0, 128) has moved
  // 127 of 255, so 0.498. A channel that differs leaves its divisor above zero.
  double alpha = 0;
  for (int s : {16, 8, 0}) {
    const int c = static_cast<int>((p >> s) & 0xFF), k = static_cast<int>((key >> s) & 0xFF);
    if (c > k) alpha = std::max(alpha, (c - k) / (255.0 - k));
    else if (c < k) alpha = std::max(alpha, (k - c) / static_cast<double>(k));
  }
  return alpha;
}

std::uint32_t WithoutKey(std::uint32_t p, std::uint32_t key) {
  // For (128, 0, 128) over magenta the opacity is 0.498. The key's share is 0.502 * 255 = 128,
  // which leaves 0 in red and blue: black at alpha 127.
  const double alpha = Opacity(p, key);
  if (alpha <= 0) return 0;
  // Premultiplied, as cairo keeps it: the blend less the key's share.
  std::uint32_t out = static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24;
  for (int s : {16, 8, 0}) {
    const double c = (p >> s) & 0xFF, k = (key >> s) & 0xFF;
    // Rounding can take the result slightly out of a byte's range, hence the limits.
    out |= static_cast<std::uint32_t>(std::clamp(std::lround(c - (1 - alpha) * k), 0L, 255L)) << s;
  }
  return out;
}

// A pixel that is mostly picture may still hold some of the see-through
// colour: when it lies on the line between the key and `solid` (the most
// picture-like colour near it), it is that colour at the blend's opacity.
// A colour of its own (off that line, or `solid` itself) is kept.
std::uint32_t Unblended(std::uint32_t p, std::uint32_t solid, std::uint32_t key) {
  // Treats both colours as arrows from the key and finds how far along `solid` the pixel lies.
  // With a magenta key and black as `solid`, (51, 0, 51) lies at 0.8 and becomes black at alpha
  // 204.
  double pk[3], qk[3], qq = 0, pq = 0;
  for (int c = 0, s = 16; c < 3; ++c, s -= 8) {
    const double k = (key >> s) & 0xFF;
    pk[c] = ((p >> s) & 0xFF) - k;
    qk[c] = ((solid >> s) & 0xFF) - k;
    qq += qk[c] * qk[c];
    pq += pk[c] * qk[c];
  }
  // `solid` equals the key here, so there is no line to measure along.
  if (qq <= 0) return p;
  const double a = pq / qq;
  // Too close to either end to count as a blend, so the pixel is kept.
  if (a <= 0.05 || a >= 0.97) return p;
  double off = 0;
  // The greatest distance from the line in a single channel; above 16 the pixel is a colour of its
  // own.
  for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(pk[c] - a * qk[c]));
  if (off > 16) return p;
  std::uint32_t out = static_cast<std::uint32_t>(std::lround(a * 255)) << 24;
  for (int s : {16, 8, 0}) out |= static_cast<std::uint32_t>(std::lround(a * ((solid >> s) & 0xFF))) << s;
  return out;
}

// Glyph transparency: pixels of the corner colour become clear, and so do
// the blends around them: from the clear pixels outwards, each neighbour
// that is mostly a blend loses what it took from the see-through colour,
// and the search goes on through those that are mostly that colour (a thin
// sliver of blends).
cairo_surface_t* MaskedCopy(const TBitmap& bmp) {
  int w = bmp.Width(), h = bmp.Height();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // The bottom left pixel is the key. Alpha is forced to full here and in the comparisons, so only
  // the colour decides.
  std::uint32_t key = bmp.Pixel(0, h - 1) | 0xFF000000u;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
  // A marked pixel is not looked at again, so each enters `open` at most once and the search ends.
  std::vector<char> done(px.size(), 0);
  std::vector<int> open;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      px[i] = bmp.Pixel(x, y);
      if ((px[i] | 0xFF000000u) == key) {
        px[i] = 0;
        done[i] = 1;
        open.push_back(static_cast<int>(i));
      }
    }
  // px changes during the search, so the nearby solid colour is looked up in this untouched copy.
  std::vector<std::uint32_t> orig(px.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) orig[static_cast<std::size_t>(y) * w + x] = bmp.Pixel(x, y);
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    const int x0 = at % w, y0 = at / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = x0 + dx, y = y0 + dy;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        // Pixels that are already translucent keep the transparency they came with.
        if (done[i] || (px[i] >> 24) != 0xFF) continue;
        done[i] = 1;
        // Three quarters or more of a colour of its own: a colour of the
        // picture (a brown is a quarter magenta by this measure), or the
        // outer ring of a smoothed edge, told apart by the colours inside.
        const double alpha = Opacity(px[i], key);
        if (alpha >= 0.75) {
          // Within two pixels each way, the colour furthest from the key in squared distance is
          // taken as the picture's own. The pixel itself is the first candidate.
          std::uint32_t solid = px[i];
          double far = -1;
          for (int sy = std::max(0, y - 2); sy <= std::min(h - 1, y + 2); ++sy)
            for (int sx = std::max(0, x - 2); sx <= std::min(w - 1, x + 2); ++sx) {
              const std::uint32_t q = orig[static_cast<std::size_t>(sy) * w + sx];
              if ((q | 0xFF000000u) == key) continue;
              double d = 0;
              for (int c : {16, 8, 0}) d += std::pow(static_cast<double>((q >> c) & 0xFF) - ((key >> c) & 0xFF), 2);
              if (d > far) {
                far = d;
                solid = q;
              }
            }
          px[i] = Unblended(orig[i], solid, key);
          // Not queued: the search ends at the picture and does not run through it.
          continue;
        }
        px[i] = WithoutKey(px[i], key);
        // Below 0.5 the pixel is mostly key colour, so its neighbours may be blends too. From 0.5
        // to 0.75 it is cleaned, but the search stops there.
        if (alpha < 0.5) open.push_back(static_cast<int>(i));
      }
  }
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Copied row by row, as cairo's rows may be longer than w * 4 bytes.
  for (int y = 0; y < h; ++y)
    std::memcpy(out + y * stride, &px[static_cast<std::size_t>(y) * w], static_cast<std::size_t>(w) * 4);
  cairo_surface_mark_dirty(s);
  return s;
}
}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& bmp, bool transparent) {
  if (bmp.Empty()) return;
  StretchDraw(Rect(x, y, x + bmp.Width(), y + bmp.Height()), bmp, transparent);
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bmp, bool transparent) {
  if (bmp.Empty() || r.Width() <= 0 || r.Height() <= 0) return;
  // Either a new surface or one more reference to the bitmap's own, so the single destroy at the
  // end fits both cases.
  cairo_surface_t* src = transparent ? MaskedCopy(bmp) : cairo_surface_reference(bmp.Surface());
  cairo_save(cr_);
  cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr_);
  cairo_translate(cr_, r.Left, r.Top);
  // The origin is moved to the corner of r first and the scale applies from there: a 16 by 16
  // bitmap in a 32 by 32 box is scaled by 2.
  cairo_scale(cr_, static_cast<double>(r.Width()) / bmp.Width(), static_cast<double>(r.Height()) / bmp.Height());
  cairo_set_source_surface(cr_, src, 0, 0);
  // The filter belongs to the source pattern, so it is set after the source. Nearest keeps pixels
  // hard and does not mix neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(src);
}

// Uses only the transparency of the masked copy, as a stencil for the shadow colour; the picture's
// own colours do not show.
void TCanvas::DrawDisabled(int x, int y, const TBitmap& bmp) {
  if (bmp.Empty()) return;
  cairo_surface_t* src = MaskedCopy(bmp);
  RGBColor sh = ColorToRGB(clBtnShadow);
  cairo_save(cr_);
  cairo_set_source_rgb(cr_, sh.r, sh.g, sh.b);
  cairo_mask_surface(cr_, src, x, y);
  cairo_restore(cr_);
  cairo_surface_destroy(src);
}

void TCanvas::Save() { cairo_save(cr_); }
void TCanvas::Restore() { cairo_restore(cr_); }
void TCanvas::Translate(int dx, int dy) { cairo_translate(cr_, dx, dy); }
// Narrows the clip that is already set and cannot widen it; a Save before and a Restore after
// bring the earlier one back.
void TCanvas::Clip(const TRect& r) {
  cairo_rectangle(cr_, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr_);
}

void WriteSurfacePng(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  TFileReplacement file(path);
  // cairo takes a plain C function here, so the lambda captures nothing and gets the file through
  // `closure`.
  auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<TFileReplacement*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
  };
  const cairo_status_t st = cairo_surface_write_to_png_stream(surface, write, &file);
  // A write error is the file's to report (it knows the cause).
  if (st != CAIRO_STATUS_SUCCESS && st != CAIRO_STATUS_WRITE_ERROR)
    throw EInOutError("Cannot write image " + path + ": " + cairo_status_to_string(st));
  // Also reached after a write error, so that the file can raise it. An image error throws above
  // and skips the commit.
  file.Commit();
}

}  // namespace korva
