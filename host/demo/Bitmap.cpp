// In-memory image, the 5x7 lettering of the logos and the BMP file codec.
#include "demo/Bitmap.h"

#include <array>
#include <cstring>

#include "rtl/Exceptions.h"

namespace korva::host {

namespace {

// 5x7 glyphs, one byte per row, bit 4 the leftmost dot.
struct Glyph { char c; std::array<std::uint8_t, 7> rows; };
// Searched by character in FindGlyph, so the order of entries carries no meaning. As a worked row,
// the top of 'A' is 0x0E, binary 01110, which lights the three middle dots. Blank has no entry,
// and neither have lower-case letters.
constexpr std::array kGlyphs = {
    Glyph{'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, Glyph{'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    Glyph{'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, Glyph{'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    Glyph{'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, Glyph{'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    Glyph{'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, Glyph{'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    Glyph{'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, Glyph{'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    Glyph{'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, Glyph{'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    Glyph{'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, Glyph{'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    Glyph{'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, Glyph{'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    Glyph{'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, Glyph{'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    Glyph{'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, Glyph{'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    Glyph{'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, Glyph{'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    Glyph{'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, Glyph{'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    Glyph{'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, Glyph{'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    Glyph{'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, Glyph{'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    Glyph{'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, Glyph{'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    Glyph{'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, Glyph{'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    Glyph{'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, Glyph{'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    Glyph{'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, Glyph{'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

// Returns a pointer into the static table, so nobody frees it. Null means the character has no
// glyph, which DrawText treats as an empty cell.
const Glyph* FindGlyph(char c) {
  for (const auto& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t x) {
  v[at] = x & 0xFF; v[at + 1] = x >> 8;
}
// Stores the low byte first, as BMP fields require, whatever the host's byte order: 40 becomes 28
// 00 00 00 in hex. The vector must already reach at + 4, since nothing here grows it or checks the
// index.
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = (x >> (8 * i)) & 0xFF;
}
std::uint32_t Get32(const std::vector<std::uint8_t>& v, std::size_t at) {
  std::uint32_t x = 0;
  // Starts at the highest byte so that each shift makes room for the next lower one, undoing
  // Put32.
  for (int i = 3; i >= 0; --i) x = (x << 8) | v[at + i];
  return x;
}
std::uint16_t Get16(const std::vector<std::uint8_t>& v, std::size_t at) {
  return static_cast<std::uint16_t>(v[at] | (v[at + 1] << 8));
}

// File header plus info header, 54 bytes. EncodeBmp also uses it as the offset of the first pixel.
constexpr std::size_t kHeaderSize = 14 + 40;

}  // namespace

Image::Image(int width, int height, Rgb background)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height, background) {}

void Image::Set(int x, int y, Rgb c) {
  // The shapes and the text draw through Set and rely on this clipping. Without it, x equal to the
  // width would land on the first pixel of the next row.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  px_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// The right and bottom ends are exclusive, and a zero or negative w or h draws nothing.
void Image::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// Tests squared distances, so no root or rounding is involved. With r = 9 the offset (6, 6) is
// drawn because 72 <= 81, while (7, 6) is not because 85 > 81. The disc spans 2r + 1 pixels.
void Image::FillDisc(int cx, int cy, int r, Rgb c) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r) Set(cx + i, cy + j, c);
}

// The sum of the absolute offsets is at most r: for r = 14, (10, 4) is inside and (10, 5) is
// outside.
void Image::FillDiamond(int cx, int cy, int r, Rgb c) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if ((i < 0 ? -i : i) + (j < 0 ? -j : j) <= r) Set(cx + i, cy + j, c);
}

void Image::DrawText(int x, int y, std::string_view text, int scale, Rgb c) {
  for (char ch : text) {
    if (const Glyph* g = FindGlyph(ch)) {
      // Shifting 0x10 right by col tests the dots from left to right, and each lit dot becomes a
      // scale x scale square.
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x10 >> col)) FillRect(x + col * scale, y + row * scale, scale, scale, c);
    }
    // Five dots of glyph plus one of spacing. It also runs for characters without a glyph, which
    // is how a blank leaves its gap.
    x += 6 * scale;
  }
}

std::vector<std::uint8_t> EncodeBmp(const Image& img) {
  // Rounds the row up to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16,
  // while 200 pixels take 600 and need no padding.
  const std::size_t rowBytes = (static_cast<std::size_t>(img.Width()) * 3 + 3) & ~std::size_t{3};
  const std::size_t dataSize = rowBytes * img.Height();
  // The zero fill also supplies the row padding and the header fields that are not written below.
  std::vector<std::uint8_t> out(kHeaderSize + dataSize, 0);
  out[0] = 'B'; out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, kHeaderSize);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(img.Width()));
  Put32(out, 22, static_cast<std::uint32_t>(img.Height()));   // positive: bottom-up
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 30, 0);                                          // BI_RGB
  Put32(out, 34, static_cast<std::uint32_t>(dataSize));
  Put32(out, 38, 3780);                                       // 96 dpi
  Put32(out, 42, 3780);
  for (int y = 0; y < img.Height(); ++y) {
    // Image row 0 goes into the last slot of the file, to match the positive height in the header.
    std::size_t at = kHeaderSize + rowBytes * (img.Height() - 1 - y);
    for (int x = 0; x < img.Width(); ++x) {
      const Rgb c = img.At(x, y);
      out[at++] = c.b; out[at++] = c.g; out[at++] = c.r;
    }
  }
  return out;
}

Image DecodeBmp(const std::vector<std::uint8_t>& in) {
  // The size test comes first, so the header reads below stay inside the buffer.
  if (in.size() < kHeaderSize || in[0] != 'B' || in[1] != 'M')
    throw EConvertError("Not a bitmap file");
  const auto offset = Get32(in, 10);
  const auto width = static_cast<std::int32_t>(Get32(in, 18));
  const auto height = static_cast<std::int32_t>(Get32(in, 22));
  // A longer info header is accepted, because the pixels are located through the stored offset and
  // not by assuming 54.
  if (Get32(in, 14) < 40 || Get16(in, 26) != 1 || Get16(in, 28) != 24 || Get32(in, 30) != 0)
    throw EConvertError("Unsupported bitmap format");
  // The lower limit on height also keeps the negation below from overflowing.
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384)
    throw EConvertError("Invalid bitmap size");
  const int h = height < 0 ? -height : height;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // Each row must be present with its padding, the last one included.
  if (offset < kHeaderSize || in.size() < offset + rowBytes * h)
    throw EConvertError("Truncated bitmap file");
  Image img(width, h, Rgb{});
  for (int y = 0; y < h; ++y) {
    // A negative height marks rows stored top-down, which are read in file order; a positive one
    // is read from the last slot backwards.
    std::size_t at = offset + rowBytes * (height > 0 ? h - 1 - y : y);
    for (int x = 0; x < width; ++x, at += 3) img.Set(x, y, Rgb{in[at + 2], in[at + 1], in[at]});
  }
  return img;
}

std::vector<std::uint8_t> CompanyLogo(std::string_view initials, Rgb colour, LogoShape shape) {
  constexpr int W = 200, H = 80;
  const Rgb white{255, 255, 255};
  const Rgb dark{static_cast<std::uint8_t>(colour.r / 2), static_cast<std::uint8_t>(colour.g / 2),
                 static_cast<std::uint8_t>(colour.b / 2)};
  Image img(W, H, white);
  switch (shape) {
    case LogoShape::Disc:
      // Painted from the outside in, since each disc covers the middle of the one before and
      // leaves a ring.
      img.FillDisc(40, 40, 32, colour);
      img.FillDisc(40, 40, 16, white);
      img.FillDisc(40, 40, 9, dark);
      break;
    case LogoShape::Diamond:
      img.FillDiamond(40, 40, 34, colour);
      img.FillDiamond(40, 40, 14, white);
      break;
    case LogoShape::Bars:
      // Height grows by the 14 pixels that the top rises, so the four bars share a baseline: 62 +
      // 10 and 20 + 52 both give 72.
      for (int i = 0; i < 4; ++i) img.FillRect(10 + i * 16, 62 - i * 14, 12, 10 + i * 14, i % 2 ? dark : colour);
      break;
  }
  // Initials beyond the third are dropped. At scale 6 a letter advances 36 pixels, so three end at
  // 86 + 72 + 30 = 188, inside the 200-pixel width.
  img.DrawText(86, 19, initials.substr(0, 3), 6, dark);
  img.FillRect(84, 66, 108, 5, colour);
  // A thin frame, so the stretched logo keeps a visible edge on the page.
  img.FillRect(0, 0, W, 1, dark);
  img.FillRect(0, H - 1, W, 1, dark);
  img.FillRect(0, 0, 1, H, dark);
  img.FillRect(W - 1, 0, 1, H, dark);
  return EncodeBmp(img);
}

}  // namespace korva::host
