// The page viewer without its window: the pages of a report generated
// lazily (the first page shows while the rest is still being made), page
// navigation, zoom, the scroll box's geometry, the outline, text search,
// thumbnails and printing. A window control hosts it, hands it its client
// size and keys, and has it paint into a cairo context.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report/Generator.h"
#include "report/Page.h"
#include "report/Report.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace korva::report {

enum class ZoomSetting { WholePage, PageWidth, Percentage };

class TPageViewer;

// One scroll bar of the viewer's scroll box, in screen pixels.
class TViewerScrollBar {
public:
  int Position() const { return position_; }
  void SetPosition(int value);  // kept within 0 .. Range - client size
  int Increment = 8;
  int Range() const { return range_; }
  int Max() const { return range_ > page_ ? range_ - page_ : 0; }

private:
  friend class TPageViewer;
  TPageViewer* owner_ = nullptr;
  int position_ = 0, range_ = 0, page_ = 0;
};

struct TextMatch {
  int PageNo = 0;
  int Item = -1;  // index of the text item in the page's display list
  std::size_t Offset = 0, Length = 0;  // bytes within the item's text
};

class TPageViewer : public ScreenDevice {
public:
  TPageViewer();
  ~TPageViewer() override;
  TPageViewer(const TPageViewer&) = delete;
  TPageViewer& operator=(const TPageViewer&) = delete;

  // The report shown; the viewer becomes its screen device.
  void SetReport(TReport* report);
  TReport* Report() const { return report_; }

  // ScreenDevice: the report's PrintToDevices lands here.
  void ReceiveReport(TReport& report) override;
  void FinishGeneration() override;
  void DetachReport(TReport& report) override;

  // Generates one more page; false once the report is complete. The window
  // calls it while idle so that the rest of the report follows the first page.
  bool GenerateStep();
  bool Complete() const { return !gen_; }
  // Changes whenever the pages are thrown away (a new generation).
  int Generation() const { return generation_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }  // generated so far
  // Page n (from 1), generated when needed; null beyond the last page.
  const TPage* Page(int pageNo);
  const TFontTable& Fonts() const { return *fonts_; }

  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  void GotoPage(int pageNo);  // clamped to the existing pages
  int AbsolutePageNo() const { return pageNo_; }
  const std::string& Status() const { return status_; }
  std::function<void(TPageViewer&)> OnPageChange;
  std::function<void(TPageViewer&)> OnStatusChange;
  // Anything shown changed (page, zoom, scroll position, search match).
  std::function<void()> OnViewChange;

  ZoomSetting GetZoomSetting() const { return zoomSetting_; }
  void SetZoomSetting(ZoomSetting setting);
  // The zoom in percent: the one set, or the one a fit mode works out.
  int ZoomPercentage() const;
  // Sets a percentage (limited to 25..250) and leaves the fit modes.
  void SetZoomPercentage(int percent);

  // The scroll box: the window reports its client size in pixels.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientW_; }
  int ClientHeight() const { return clientH_; }
  TViewerScrollBar& HorzScrollBar() { return hbar_; }
  TViewerScrollBar& VertScrollBar() { return vbar_; }

  // Look of the box.
  int DeadSpace = 30;
  Color BackgroundColor = 0x808080;
  Color PageColor = clWhite;
  double ScreenDpi = 96;

  // Paints the client area: background, the current page at its zoom and
  // scroll position, and the current search match.
  void Paint(cairo_t* cr);
  // A small image of a page no larger than the box given (caller destroys).
  cairo_surface_t* Thumbnail(int pageNo, int maxWidth, int maxHeight);

  // The outline as far as generated: a node per group and per page.
  const std::vector<OutlineNode>& Outline() const { return outline_; }
  void GotoOutlineNode(int index);

  // Finds the next (or previous) occurrence of `text` after the current
  // match, generating pages as the search goes; shows it and returns true,
  // or returns false (and keeps the view) when there is none.
  bool FindText(const std::string& text, bool matchCase = false, bool forward = true);
  // The same, going on from the other end of the report when the search
  // reaches one end, as desktop viewers do.
  enum class FindOutcome { NotFound, Found, FoundAfterWrap };
  FindOutcome FindTextWrapping(const std::string& text, bool matchCase = false, bool forward = true);
  const TextMatch& CurrentMatch() const { return match_; }
  void ClearMatch() { match_ = {}; }

  // Prints the pages shown through the report's print dialog (unless the
  // report says not to show it).
  void Print();

private:
  void Reset();
  bool GenerateOne();
  // Generates up to page `pageNo` (0: to the end), with a progress window
  // while it lasts; the user's Cancel raises EAbort and keeps what was made.
  void GenerateUpTo(int pageNo);
  void SetStatus(std::string s);
  void ShowPage(int pageNo, bool force = false);
  void UpdateGeometry();
  double Scale() const;  // pixels per millimetre
  double FitScale(ZoomSetting s) const;
  void ScrollToY(double mm);
  // Brings the span from `mm` to `mm + width` across the page into view.
  void ScrollToX(double mm, double width);
  // Where the current match lies on its page (mm): left, width.
  std::pair<double, double> MatchSpan(const TPage& page) const;
  void ViewChanged() {
    if (OnViewChange) OnViewChange();
  }
  friend class TViewerScrollBar;

  TReport* report_ = nullptr;
  std::shared_ptr<TFontTable> fonts_;
  std::unique_ptr<TPageGenerator> gen_;
  std::vector<std::unique_ptr<TPage>> pages_;
  std::vector<OutlineNode> outline_;
  int pageNo_ = 0;
  int generation_ = 0;
  bool generating_ = false;
  std::string status_;
  ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
  int zoomPercent_ = 100;
  int clientW_ = 800, clientH_ = 600;
  TViewerScrollBar hbar_, vbar_;
  TextMatch match_;
  // The current page drawn at the current scale, reused while scrolling.
  cairo_surface_t* cache_ = nullptr;
  int cachePage_ = 0;
  double cacheScale_ = 0;
};

}  // namespace korva::report
