// The drawn scroll bar: geometry, painting in the classic raised style and
// the mouse (arrows step, the track pages, the thumb drags).
#include "ui/ScrollBar.h"
#include <cairo.h>
#include <algorithm>

namespace korva {

// Turns a position within a range into arrow, track and thumb rectangles, and turns mouse presses
// back into positions. Painting and hit testing use the same rectangles, so what is drawn is what
// responds. Arrow steps, paging and dragging pass through Scroll, which limits the position and
// reports real changes. A drag lives from a press on the thumb until MouseUp.
int TScrollBarPart::TrackStart() const { return (Vertical ? Bounds.Top : Bounds.Left) + kArrow(); }
int TScrollBarPart::TrackLength() const {
  return std::max(0, (Vertical ? Bounds.Height() : Bounds.Width()) - 2 * kArrow());
}

int TScrollBarPart::ThumbLength() const {
  const int track = TrackLength();
  // A page that covers the range fills the track; this test also keeps a zero Range out of the
  // division below.
  if (Range <= 0 || Page >= Range) return track;
  // The thumb keeps at least 8 pixels: track 100, Page 5, Range 1000 gives 0, raised to 8. On a
  // shorter track the minimum shrinks with it, since std::clamp needs its low bound not above the
  // high one.
  return std::clamp(static_cast<int>(static_cast<long long>(track) * Page / Range), std::min(8, track), track);
}

TRect TScrollBarPart::ThumbRect() const {
  const int len = ThumbLength(), room = TrackLength() - len, max = MaxPosition();
  // With room 75 and a maximum of 150, position 30 puts the thumb 15 pixels into the track.
  const int at = TrackStart() + (max > 0 ? static_cast<int>(static_cast<long long>(room) * std::clamp(Position, 0, max) / max) : 0);
  return Vertical ? Rect(Bounds.Left, at, Bounds.Right, at + len) : Rect(at, Bounds.Top, at + len, Bounds.Bottom);
}

TRect TScrollBarPart::LessArrow() const {
  const int a = kArrow();
  return Vertical ? Rect(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Top + a)
                  : Rect(Bounds.Left, Bounds.Top, Bounds.Left + a, Bounds.Bottom);
}

TRect TScrollBarPart::MoreArrow() const {
  const int a = kArrow();
  return Vertical ? Rect(Bounds.Left, Bounds.Bottom - a, Bounds.Right, Bounds.Bottom)
                  : Rect(Bounds.Right - a, Bounds.Top, Bounds.Right, Bounds.Bottom);
}

void TScrollBarPart::Paint(TCanvas& c) const {
  if (!Visible()) return;
  c.FillRect(Bounds, cl3DLight);
  const bool enabled = MaxPosition() > 0;
  auto arrow = [&](const TRect& r, bool less) {
    c.FillRect(r, clBtnFace);
    c.Raised(r);
    cairo_t* cr = c.Handle();
    RGBColor k = ColorToRGB(enabled ? clBtnText : clGrayText);
    cairo_set_source_rgb(cr, k.r, k.g, k.b);
    const double cx = r.Left + r.Width() / 2.0, cy = r.Top + r.Height() / 2.0, s = 3.5;
    if (Vertical) {
      const double d = less ? -1 : 1;
      cairo_move_to(cr, cx - s, cy - d * s / 2);
      cairo_line_to(cr, cx + s, cy - d * s / 2);
      cairo_line_to(cr, cx, cy + d * s / 2 + 0.5);
    } else {
      const double d = less ? -1 : 1;
      cairo_move_to(cr, cx - d * s / 2, cy - s);
      cairo_line_to(cr, cx - d * s / 2, cy + s);
      cairo_line_to(cr, cx + d * s / 2 + 0.5, cy);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  arrow(LessArrow(), true);
  arrow(MoreArrow(), false);
  if (enabled) {
    const TRect t = ThumbRect();
    c.FillRect(t, clBtnFace);
    c.Raised(t);
  }
}

void TScrollBarPart::Scroll(int position) {
  // Callers may pass positions beyond either end, as stepping and paging do.
  position = std::clamp(position, 0, MaxPosition());
  if (position == Position) return;
  // Stored before the callback, so a handler reading Position sees the new value.
  Position = position;
  if (OnScroll) OnScroll(position);
}

bool TScrollBarPart::MouseDown(int x, int y) {
  if (!Visible() || !Bounds.Contains(x, y)) return false;
  // The press is still consumed when there is nothing to scroll.
  if (MaxPosition() <= 0) return true;
  if (LessArrow().Contains(x, y)) Scroll(Position - SmallStep);
  else if (MoreArrow().Contains(x, y)) Scroll(Position + SmallStep);
  else {
    const TRect t = ThumbRect();
    if (t.Contains(x, y)) {
      dragging_ = true;
      dragOffset_ = Vertical ? y - t.Top : x - t.Left;
    } else {
      // The track pages towards the press.
      const bool before = Vertical ? y < t.Top : x < t.Left;
      // Paging keeps one SmallStep of the old view: Page 10 and SmallStep 1 move by 9.
      Scroll(Position + (before ? -1 : 1) * std::max(1, Page - SmallStep));
    }
  }
  return true;
}

void TScrollBarPart::MouseMove(int x, int y) {
  if (!dragging_) return;
  const int room = TrackLength() - ThumbLength();
  if (room <= 0) return;
  const int at = (Vertical ? y : x) - dragOffset_ - TrackStart();
  // Adding half of room rounds to the nearest position, undoing the truncation in ThumbRect. With
  // room 75 and maximum 10, position 1 is drawn at 7; (70 + 37) / 75 gives 1 again, where plain
  // division would give 0.
  Scroll(static_cast<int>((static_cast<long long>(std::clamp(at, 0, room)) * MaxPosition() + room / 2) / room));
}

void TScrollBarPart::MouseUp() { dragging_ = false; }

}  // namespace korva
