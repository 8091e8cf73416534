// A scroll bar drawn inside a control (grids, memos, lists, the page
// viewer): two arrow buttons, the track and a thumb sized to the part that
// shows. The control keeps where it is scrolled; the bar paints that and
// turns clicks and drags into new positions, which it hands to OnScroll.
#pragma once
#include <algorithm>
#include <functional>
#include "ui/Graphics.h"
#include "ui/Types.h"

namespace korva {

class TScrollBarPart {
public:
  static constexpr int kSize = 16;  // thickness, and the arrows' length

  bool Vertical = true;
  TRect Bounds;                     // in the control's client pixels
  int Range = 0;                    // the whole content
  int Page = 0;                     // the part of it that shows
  int Position = 0;                 // 0 .. Range - Page
  int SmallStep = 1;                // an arrow click
  std::function<void(int position)> OnScroll;

  int MaxPosition() const { return Range > Page ? Range - Page : 0; }
  bool Visible() const { return Bounds.Width() > 0 && Bounds.Height() > 0; }
  // The thumb, the arrows and the track between them, in client pixels.
  TRect ThumbRect() const;
  TRect LessArrow() const;
  TRect MoreArrow() const;

  void Paint(TCanvas& canvas) const;
  // True when the press fell on the bar (the bar then follows the drag).
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp();
  bool Dragging() const { return dragging_; }

private:
  // The arrows' length: kSize, less on a bar too short for two of them.
  int kArrow() const { return std::min(kSize, (Vertical ? Bounds.Height() : Bounds.Width()) / 2); }
  int TrackStart() const;
  int TrackLength() const;
  int ThumbLength() const;
  void Scroll(int position);
  bool dragging_ = false;
  int dragOffset_ = 0;
};

}  // namespace korva
