// Company logos for the demo database: a small 24-bit image drawn in memory
// and written as a Windows bitmap file (the format the companies' LOGOTIPO
// column holds).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace korva::host {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class Image {
public:
  Image(int width, int height, Rgb background);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return px_[static_cast<std::size_t>(y) * width_ + x]; }
  void Set(int x, int y, Rgb c);                       // ignores points outside
  void FillRect(int x, int y, int w, int h, Rgb c);
  void FillDisc(int cx, int cy, int radius, Rgb c);
  void FillDiamond(int cx, int cy, int radius, Rgb c);
  // Capital letters, digits and blank in a 5x7 cell font, each dot scale x scale.
  void DrawText(int x, int y, std::string_view text, int scale, Rgb c);

private:
  int width_, height_;
  std::vector<Rgb> px_;   // top row first
};

// The file image: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, rows bottom-up
// padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(const Image& image);

// Reads back what EncodeBmp writes (24-bit, uncompressed); throws
// korva::EConvertError on anything else.
Image DecodeBmp(const std::vector<std::uint8_t>& bytes);

enum class LogoShape { Disc, Diamond, Bars };

// A company logo: a shape in the company colour and the initials beside it.
std::vector<std::uint8_t> CompanyLogo(std::string_view initials, Rgb colour, LogoShape shape);

}  // namespace korva::host
