// Fonts, bitmaps and the drawing canvas. TCanvas draws with cairo and lays
// text out with pango over one shared context, so measuring and drawing
// agree and every window can be drawn into any cairo surface (screen, PNG).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "ui/Types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace korva {

enum : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;          // negative: character height in pixels
  TColor Color = clWindowText;
  unsigned Style = 0;

  int Size() const;          // points at 96 pixels per inch
  void SetSize(int points);
  bool operator==(const TFont&) const = default;
};

// The installed face that stands for a family named in a definition.
std::string MapFontFamily(std::string_view name);

// A 32-bit image (premultiplied ARGB, as cairo keeps it).
class TBitmap {
public:
  TBitmap() = default;
  TBitmap(int width, int height);
  TBitmap(const TBitmap& o);
  TBitmap& operator=(const TBitmap& o);
  ~TBitmap();

  int Width() const;
  int Height() const;
  bool Empty() const { return surface_ == nullptr; }
  cairo_surface_t* Surface() const { return surface_; }
  // Loads BMP (1/4/8/24/32 bits, uncompressed) or PNG data; false when unreadable.
  bool LoadFromBytes(const std::vector<std::uint8_t>& data);
  // The colour of the bottom-left pixel: the transparent colour of glyphs.
  TColor CornerColor() const;
  std::uint32_t Pixel(int x, int y) const;  // 0xAARRGGBB

private:
  cairo_surface_t* surface_ = nullptr;
};

class TCanvas {
public:
  explicit TCanvas(cairo_t* cr);
  cairo_t* Handle() const { return cr_; }

  TFont Font;
  TColor BrushColor = clWhite;

  void FillRect(const TRect& r, TColor color);
  void FillRect(const TRect& r) { FillRect(r, BrushColor); }
  void FrameRect(const TRect& r, TColor color);
  void Line(int x1, int y1, int x2, int y2, TColor color);
  void DottedRect(const TRect& r, TColor color);
  void DrawFocusRect(const TRect& r) { DottedRect(r, clBlack); }
  // Classic 3-D frames: two-pixel raised (buttons) and sunken (edits).
  void Raised(const TRect& r, bool twoPixels = true);
  void Sunken(const TRect& r, bool twoPixels = true);
  void Bevel(const TRect& r, TColor topLeft, TColor bottomRight);

  // Text at a position (top-left of the line box), in Font.
  void TextOut(int x, int y, std::string_view text);
  // Text clipped to a rectangle, aligned horizontally, centred vertically
  // unless top is given; '&' marks a mnemonic when `mnemonics`.
  enum TextFlags : unsigned { tfLeft = 0, tfRight = 1, tfCenter = 2, tfVCenter = 4,
                              tfMnemonic = 8, tfWordBreak = 16, tfEllipsis = 32 };
  void DrawText(const TRect& r, std::string_view text, unsigned flags);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // Editable text: selection (byte range) highlighted, caret (byte index,
  // -1 for none), scrolled left by scrollX; wrapped to the width when wrap.
  struct EditText {
    std::string text;
    std::size_t selFrom = 0, selTo = 0;
    long caret = -1;
    int scrollX = 0;
    int scrollY = 0;  // wrapped text: pixels scrolled up
    bool wrap = false;
    unsigned align = tfLeft;
  };
  void DrawEditText(const TRect& r, const EditText& e);

  void Draw(int x, int y, const TBitmap& bmp, bool transparent = false);
  void StretchDraw(const TRect& r, const TBitmap& bmp, bool transparent = false);
  void DrawDisabled(int x, int y, const TBitmap& bmp);

  void Save();
  void Restore();
  void Translate(int dx, int dy);
  void Clip(const TRect& r);

private:
  cairo_t* cr_;
};

// Lines of text laid out for drawing so far, by every canvas of the
// process: what a paint costs, for tests and benchmarks to read.
std::uint64_t TextLinesLaidOut();

// Measures text without a surface, with the same layout as drawing.
int TextWidthOf(const TFont& font, std::string_view text);
int TextHeightOf(const TFont& font);
// Byte offset in `text` whose caret position is nearest to pixel x.
std::size_t TextOffsetAt(const TFont& font, std::string_view text, int x);
// Pixel x of the caret before byte offset `index`.
int TextCaretX(const TFont& font, std::string_view text, std::size_t index);
// Pixel x of the caret before each character (code point) of a one-line
// text and after its last: one more entry than the text has characters.
std::vector<int> TextCaretXs(const TFont& font, std::string_view text);
// Caret rectangle and hit-testing in editable text laid out like DrawEditText.
TRect EditCaretRect(const TFont& font, std::string_view text, bool wrap, int width, std::size_t index);
std::size_t EditIndexAt(const TFont& font, std::string_view text, bool wrap, int width, int x, int y);
// Lines of `text` wrapped at word boundaries to `width` pixels.
std::vector<std::string> WrapText(const TFont& font, std::string_view text, int width);
// Text without the '&' mnemonic markers ("&&" stays one '&').
std::string StripMnemonic(std::string_view caption);
// The mnemonic letter of a caption (upper-case ASCII), 0 when none.
char32_t MnemonicOf(std::string_view caption);

// Writes an ARGB image surface to a PNG file; raises EInOutError on failure.
void WriteSurfacePng(cairo_surface_t* surface, const std::string& path);

}  // namespace korva
