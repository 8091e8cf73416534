// A generated page as a display list: text runs, lines, rectangles and
// images in millimetres from the page's top left, in drawing order. Items
// are small fixed-size records; texts live in one buffer per page and fonts
// in a table the whole document shares, so thousands of pages stay cheap.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/Picture.h"
#include "report/Types.h"

namespace korva::report {

enum class ItemKind : std::uint8_t { Text, Line, Rect, Image };

struct PageItem {
  ItemKind Kind;
  TextAlign Align;   // text only
  std::uint16_t Font;  // text: index in the font table
  float X, Y, W, H;  // the box; a line's H is its thickness
  std::uint32_t A;   // text: offset in the page text; rect/line: colour; image: picture index
  std::uint32_t B;   // text: length in bytes
  // Text: how far (mm) the text starts right of where its alignment puts
  // it; a text cut by its box keeps only its visible part, placed this way.
  float Shift = 0;
};

class TFontTable {
public:
  std::uint16_t IndexOf(const FontStyle& f);
  const FontStyle& operator[](std::uint16_t i) const { return fonts_[i]; }
  std::size_t Count() const { return fonts_.size(); }

private:
  std::vector<FontStyle> fonts_;
};

class TPage {
public:
  TPage(int pageNo, double width, double height) : PageNo(pageNo), Width(width), Height(height) {}

  int PageNo;           // absolute page number, from 1
  double Width, Height; // millimetres

  const std::vector<PageItem>& Items() const { return items_; }
  std::string_view TextOf(const PageItem& item) const {
    return std::string_view(text_).substr(item.A, item.B);
  }
  const TPicture* PictureOf(const PageItem& item) const { return pictures_.at(item.A).get(); }

  // The text is drawn clipped to its box when it runs out of it.
  void AddText(double x, double y, double w, double h, std::uint16_t font, TextAlign align, std::string_view text,
               double shift = 0);
  void AddLine(double x, double y, double w, double thickness, Color color);
  void AddRect(double x, double y, double w, double h, Color color);
  void AddImage(double x, double y, double w, double h, std::shared_ptr<TPicture> picture);
  // Gives back spare capacity once the page is complete.
  void Seal();

  // All text runs of the page, one per line, in drawing order.
  std::string PlainText() const;
  std::size_t MemoryUse() const;

private:
  std::vector<PageItem> items_;
  std::string text_;
  std::vector<std::shared_ptr<TPicture>> pictures_;
};

// An outline node: a group instance or a page. Parent is the index of the
// parent node in the outline list, -1 for a top-level node.
struct OutlineNode {
  int Parent = -1;
  std::string Text;
  int PageNo = 1;
  double Y = 0;  // millimetres from the page top
  bool IsPage = false;
};

// The outline of some of the pages (From to To, 0 meaning from the first /
// to the last): the nodes on those pages, each under the groups it belongs
// to; a group that began before the range points at the first of its pages
// in it. Fed the whole outline as it grows; what it has given stays.
class TOutlineOfPages {
public:
  TOutlineOfPages(int from, int to) : from_(from), to_(to) {}
  const std::vector<OutlineNode>& Update(const std::vector<OutlineNode>& all);

private:
  void Take(const std::vector<OutlineNode>& all, std::size_t i, int pageNo, bool moved);
  int from_, to_;
  std::size_t seen_ = 0;
  std::vector<int> taken_;  // node of `all` -> its index here, -1 when left out
  std::vector<OutlineNode> nodes_;
};

}  // namespace korva::report
