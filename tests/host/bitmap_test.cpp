// The demo company logos: the bitmap file layout, its reader, the logo drawn.
#include <gtest/gtest.h>

#include "demo/Bitmap.h"
#include "rtl/Exceptions.h"

namespace korva::host {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(Bitmap, FileLayoutAndRoundTrip) {
  // Widths 1..5 cover every row padding (3, 2, 1, 0 and 3 bytes again).
  for (int w = 1; w <= 5; ++w) {
    Image img(w, 3, Rgb{255, 255, 255});
    img.Set(0, 0, Rgb{255, 0, 0});           // top left
    img.Set(w - 1, 2, Rgb{0, 0, 255});       // bottom right
    const auto bytes = EncodeBmp(img);
    const std::size_t row = (w * 3 + 3) / 4 * 4;
    ASSERT_EQ(bytes.size(), 54 + row * 3) << w;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 18), static_cast<std::uint32_t>(w));
    EXPECT_EQ(U32(bytes, 22), 3u);
    EXPECT_EQ(bytes[28], 24);
    // Rows are stored bottom-up, pixels as blue, green, red.
    EXPECT_EQ(bytes[54 + (w - 1) * 3 + 0], 255);   // bottom row first: its last pixel is blue
    EXPECT_EQ(bytes[54 + 2 * row + 2], 255);       // top row last: its first pixel is red
    EXPECT_EQ(bytes[54 + 2 * row + 0], 0);
    const Image back = DecodeBmp(bytes);
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(back.At(x, y), img.At(x, y)) << x << "," << y;
  }
}

TEST(Bitmap, DecodeRejectsWhatItCannotRead) {
  const auto good = EncodeBmp(Image(4, 4, Rgb{1, 2, 3}));
  auto truncated = good;
  truncated.resize(good.size() - 1);
  auto signature = good;
  signature[0] = 'X';
  auto eightBit = good;
  eightBit[28] = 8;
  auto huge = good;
  huge[21] = 0x7F;   // width far past the data
  for (const auto* bad : {&truncated, &signature, &eightBit, &huge})
    EXPECT_THROW(DecodeBmp(*bad), EConvertError);
  EXPECT_THROW(DecodeBmp({}), EConvertError);
}

TEST(Bitmap, CompanyLogoIsAReadableBitmapInTheCompanyColour) {
  const Rgb blue{0, 84, 166};
  for (LogoShape shape : {LogoShape::Disc, LogoShape::Diamond, LogoShape::Bars}) {
    const Image logo = DecodeBmp(CompanyLogo("SJ", blue, shape));
    EXPECT_EQ(logo.Width(), 200);
    EXPECT_EQ(logo.Height(), 80);
    int coloured = 0, white = 0;
    for (int y = 0; y < logo.Height(); ++y)
      for (int x = 0; x < logo.Width(); ++x) {
        coloured += logo.At(x, y) == blue;
        white += logo.At(x, y) == Rgb{255, 255, 255};
      }
    EXPECT_GT(coloured, 500);   // the shape is drawn
    EXPECT_GT(white, 8000);     // on a white field
  }
  // Different initials give different pictures.
  EXPECT_NE(CompanyLogo("SJ", blue, LogoShape::Disc), CompanyLogo("BE", blue, LogoShape::Disc));
}

}  // namespace
}  // namespace korva::host
