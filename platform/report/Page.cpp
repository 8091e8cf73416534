// Display-list storage of generated pages.
#include "report/Page.h"

#include <algorithm>

namespace korva::report {

// Stores generated pages as flat lists of drawing items and picks the outline entries belonging to
// a range of pages. An item holds no text, font or picture itself: it refers to them by offset or
// index into the page's text buffer, the font table and the page's picture list. Items must
// therefore be read with the page and font table they were made for. The outline picker reads a
// growing node list and renumbers parents as it copies.
std::uint16_t TFontTable::IndexOf(const FontStyle& f) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == f) return static_cast<std::uint16_t>(i);
  if (fonts_.size() >= 0xFFFF) return 0;  // a layout never has this many fonts
  fonts_.push_back(f);
  return static_cast<std::uint16_t>(fonts_.size() - 1);
}

void TPage::AddText(double x, double y, double w, double h, std::uint16_t font, TextAlign align,
                    std::string_view text, double shift) {
  if (text.empty()) return;
  // The offset is taken before the append; being an offset, it survives reallocation of text_.
  PageItem it{ItemKind::Text, align, font, float(x), float(y), float(w), float(h),
              static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size()), float(shift)};
  text_.append(text);
  items_.push_back(it);
}

void TPage::AddLine(double x, double y, double w, double thickness, Color color) {
  items_.push_back({ItemKind::Line, TextAlign::Left, 0, float(x), float(y), float(w), float(thickness), color, 0, 0});
}

void TPage::AddRect(double x, double y, double w, double h, Color color) {
  items_.push_back({ItemKind::Rect, TextAlign::Left, 0, float(x), float(y), float(w), float(h), color, 0, 0});
}

void TPage::AddImage(double x, double y, double w, double h, std::shared_ptr<TPicture> picture) {
  if (!picture || !picture->Surface()) return;
  std::uint32_t index = 0;
  // Compares pointers, so a logo used five times takes one entry, but two decodings of one file
  // take two.
  auto found = std::find(pictures_.begin(), pictures_.end(), picture);
  if (found == pictures_.end()) {
    index = static_cast<std::uint32_t>(pictures_.size());
    pictures_.push_back(std::move(picture));
  } else {
    index = static_cast<std::uint32_t>(found - pictures_.begin());
  }
  items_.push_back({ItemKind::Image, TextAlign::Left, 0, float(x), float(y), float(w), float(h), index, 0, 0});
}

void TPage::Seal() {
  items_.shrink_to_fit();
  text_.shrink_to_fit();
  pictures_.shrink_to_fit();
}

std::string TPage::PlainText() const {
  std::string out;
  for (const auto& it : items_) {
    if (it.Kind != ItemKind::Text) continue;
    out.append(TextOf(it));
    out.push_back('\n');
  }
  return out;
}

std::size_t TPage::MemoryUse() const {
  return sizeof(*this) + items_.capacity() * sizeof(PageItem) + text_.capacity() +
         pictures_.capacity() * sizeof(pictures_[0]);
}

const std::vector<OutlineNode>& TOutlineOfPages::Update(const std::vector<OutlineNode>& all) {
  taken_.resize(all.size(), -1);
  // Resumes at the first unseen node, so the caller's list may only grow at its end between calls.
  for (; seen_ < all.size(); ++seen_) {
    const int p = all[seen_].PageNo;
    if (p >= std::max(1, from_) && (to_ <= 0 || p <= to_)) Take(all, seen_, p, false);
  }
  return nodes_;
}

void TOutlineOfPages::Take(const std::vector<OutlineNode>& all, std::size_t i, int pageNo, bool moved) {
  if (taken_[i] >= 0) return;
  const int parent = all[i].Parent;
  // Ancestors go first, so taken_ already holds the parent's new index. With from_ 5, a page 5
  // node whose parent is on page 3 brings that parent along, moved to the top of page 5.
  if (parent >= 0 && static_cast<std::size_t>(parent) < i) Take(all, static_cast<std::size_t>(parent), pageNo, true);
  OutlineNode n = all[i];
  n.Parent = parent >= 0 && static_cast<std::size_t>(parent) < i ? taken_[static_cast<std::size_t>(parent)] : -1;
  if (moved) {
    n.PageNo = pageNo;
    n.Y = 0;
  }
  nodes_.push_back(std::move(n));
  taken_[i] = static_cast<int>(nodes_.size()) - 1;
}

}  // namespace korva::report
