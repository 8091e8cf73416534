// Pixels of a painted picture (a PNG file): how many are dark ink and how
// many white paper - what a person sees on a snapshot, not its file size.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/Graphics.h"

struct InkCount {
  int dark = 0, white = 0, width = 0, height = 0;
};
inline InkCount CountInk(const std::string& png) {
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  korva::TBitmap b;
  InkCount c;
  if (!b.LoadFromBytes(bytes)) return c;
  c.width = b.Width();
  c.height = b.Height();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint32_t p = b.Pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      if (r + g + bl < 200) ++c.dark;
      else if (r > 245 && g > 245 && bl > 245) ++c.white;
    }
  return c;
}
