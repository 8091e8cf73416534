// The data grid and the table view.
#include "ui/DBGrid.h"
#include <algorithm>
#include <cairo.h>
#include "i18n/Language.h"
#include "rtl/SysUtils.h"
#include "ui/Form.h"
#include "ui/Reader.h"
#include "Util.h"

namespace korva {

// Shows the rows of a data view as a grid and turns key, mouse, wheel and scroll bar input into
// moves of the current row and the selected column. The current row lives in the view, while the
// grid holds the columns, the first row shown and the sideways offset in pixels. Changes in the
// view arrive through a subscription, which rebuilds generated columns when the field names differ
// and scrolls the current row into sight. Rows are probed with HasRow before they are used, so the
// known row count can grow while painting or scrolling. Painting, hit testing and the bars share
// one geometry, which starts from NeededBars and DataRect.
KORVA_REGISTER_CLASS(TCustomDBGrid, TCustomControl, [](auto&) {})
KORVA_REGISTER_CLASS(TDBGrid, TCustomDBGrid, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TDBTableView, TCustomDBGrid, [](auto& c) { c.Creatable(); })

int TColumn::Field() const {
  // The field is looked up by name on each call, so a column outlives a change of view. Callers
  // take a negative result as a column without data: it has no cell text and cannot be toggled.
  if (!grid_ || !grid_->DataView() || FieldName.empty()) return -1;
  return grid_->DataView()->FieldIndex(FieldName);
}

std::string TColumn::TitleText() const {
  // A caption set on the column wins, then the view's label for the field, then the bare field
  // name, which is what shows while no view is attached.
  if (!Title.empty()) return Title;
  int f = Field();
  return f >= 0 ? grid_->DataView()->DisplayLabel(f) : FieldName;
}

TCustomDBGrid::TCustomDBGrid(TComponent* owner) : TCustomControl(owner) {
  TabStop = true;
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
  hpart_.Vertical = false;
  // The horizontal bar counts in pixels and the vertical one in rows, so a step across needs more
  // than one unit.
  hpart_.SmallStep = 16;
  vpart_.OnScroll = [this](int p) { SetTopRow(p); };
  hpart_.OnScroll = [this](int p) { SetLeftOffset(p); };
}

TCustomDBGrid::~TCustomDBGrid() {
  // The subscribed callbacks capture this grid, so they must be withdrawn before it goes.
  if (view_ && subscription_) view_->Unsubscribe(subscription_);
}

void TCustomDBGrid::SetDataView(TDataView* v) {
  if (view_ == v) return;
  // The old subscription ends before view_ changes, because its number belongs to the old view.
  if (view_ && subscription_) view_->Unsubscribe(subscription_);
  view_ = v;
  subscription_ = v ? v->Subscribe([this] { ViewChanged(); },
                                   [this] {
                                     // This second callback drops the view without calling
                                     // Unsubscribe on it. Clearing lastFields_ together with the
                                     // generated columns matters: a later view with the same field
                                     // names would otherwise compare equal and leave the grid
                                     // without columns.
                                     view_ = nullptr;
                                     subscription_ = 0;
                                     if (!stored_) columns_.clear();
                                     lastFields_.clear();
                                     Invalidate();
                                   })
                    : 0;
  // Starting from the top lets ViewChanged scroll no further than the new view's current row
  // needs.
  top_ = 0;
  ViewChanged();
}

void TCustomDBGrid::SetDataSource(TComponent* source) {
  source_ = source;
  // Asks to be told when the source goes away; Notification then drops both the source and its
  // view.
  if (source) FreeNotification(source);
  auto* p = dynamic_cast<IDataViewProvider*>(source);
  // A null source, or one that provides no view, detaches the grid.
  SetDataView(p ? p->DataView() : nullptr);
}

void TCustomDBGrid::Notification(TComponent* c, TOperation op) {
  TCustomControl::Notification(c, op);
  // Notices about other components, a former source among them, do not match source_ and change
  // nothing here.
  if (op == TOperation::opRemove && c == source_) {
    source_ = nullptr;
    if (view_ && subscription_) view_->Unsubscribe(subscription_);
    view_ = nullptr;
    subscription_ = 0;
  }
}

void TCustomDBGrid::ViewChanged() {
  // Columns read from a form are kept as they are. Generated ones follow the view's fields, and an
  // inactive view counts as having none, so closing it empties the grid.
  if (!stored_) {
    std::vector<std::string> fields;
    if (view_ && view_->Active())
      for (int i = 0; i < view_->FieldCount(); ++i) fields.push_back(view_->FieldName(i));
    // Rebuilding just when the names differ keeps the widths a user has dragged through ordinary
    // data changes.
    if (fields != lastFields_) {
      lastFields_ = fields;
      RebuildColumns();
    }
  }
  if (view_ && view_->Active()) ScrollToRow(view_->CurrentRow());
  else top_ = 0;
  Invalidate();
}

void TCustomDBGrid::RebuildColumns() {
  stored_ = false;
  columns_.clear();
  if (view_ && view_->Active()) {
    // Display widths are in characters and are scaled by the width of a zero, held to at least 1.
    int digit = std::max(1, TextWidthOf(Font(), "0"));
    for (int i = 0; i < view_->FieldCount(); ++i) {
      TColumn* c = AddColumn();
      c->FieldName = view_->FieldName(i);
      c->Alignment = view_->FieldAlignment(i);
      // The wider of data and title wins. A display width of 10 with 7 pixel digits gives 74; a
      // title 40 pixels wide gives 44, so the column gets 74 unless the cap is lower.
      int w = std::max(view_->DisplayWidth(i) * digit + 4, TextWidthOf(TitleFont, c->TitleText()) + 4);
      c->Width = std::min(w, kMaxFittedColumnWidth);
    }
    stored_ = false;
  }
  // There may be fewer columns now: index 4 becomes 2 when three are left. With no columns it
  // becomes 0, for which SelectedColumn returns null.
  selected_ = std::clamp(selected_, 0, std::max(0, ColumnCount() - 1));
}

TColumn* TCustomDBGrid::AddColumn() {
  auto c = std::make_unique<TColumn>();
  // The back pointer lets the column reach the view through its grid. The grid owns the column, so
  // the returned pointer is valid until columns_ is cleared.
  c->grid_ = this;
  c->index_ = ColumnCount();
  columns_.push_back(std::move(c));
  return columns_.back().get();
}

TColumn* TCustomDBGrid::ColumnByField(std::string_view field) const {
  for (auto& c : columns_)
    if (SameText(c->FieldName, field)) return c.get();
  return nullptr;
}

int TCustomDBGrid::FieldCount() const {
  // Counts visible columns, not the fields of the view.
  return static_cast<int>(std::count_if(columns_.begin(), columns_.end(), [](auto& c) { return c->Visible; }));
}

void TCustomDBGrid::SetSelectedIndex(int i) {
  i = std::clamp(i, 0, std::max(0, ColumnCount() - 1));
  // The selected column is brought into view across, also when it stays.
  if (const int l = ColumnLeft(i); l != kHiddenColumn && !(Options & dgRowSelect)) {
    // With the data area ending at 300, a column from 280 to 330 raises the offset by 30. Under
    // dgRowSelect the whole row is marked, so nothing scrolls across.
    const TRect r = DataRect();
    const int right = l + Columns(i)->Width;
    if (right > r.Right) SetLeftOffset(scrollX_ + right - r.Right);
    if (l < r.Left) SetLeftOffset(scrollX_ - (r.Left - l));
  }
  // Handlers of OnColEnter hear of real changes only, not of a repeated choice of the same column.
  if (i == selected_) return;
  selected_ = i;
  Invalidate();
  if (OnColEnter) OnColEnter(this);
}

TColumn* TCustomDBGrid::SelectedColumn() const {
  return selected_ < ColumnCount() ? Columns(selected_) : nullptr;
}

int TCustomDBGrid::Row() const { return view_ && view_->Active() ? view_->CurrentRow() : -1; }

void TCustomDBGrid::SetRow(int row) {
  // A row that does not exist is ignored, not clamped; callers that want the nearest row, such as
  // the keys and the wheel, step back to it first.
  if (!view_ || !view_->Active() || row < 0 || !view_->HasRow(row)) return;
  view_->SetCurrentRow(row);
  ScrollToRow(row);
  Invalidate();
}

// Painting, hit testing, paging and the bars all divide by this height, so they have to take it
// from here.
int TCustomDBGrid::DefaultRowHeight() const { return TextHeightOf(Font()) + 4; }

int TCustomDBGrid::ColumnsWidth() const {
  int w = 0;
  for (auto& c : columns_)
    if (c->Visible) w += c->Width + ((Options & dgColLines) ? 1 : 0);
  return w;
}

// Decides from the outer size which bars are needed. DataRect and VisibleRows depend on this
// result, so calling either from here would recurse without end.
TCustomDBGrid::Bars TCustomDBGrid::NeededBars() const {
  Bars bars;
  if (!view_ || !view_->Active()) return bars;
  const int b = BorderWidth(), k = TScrollBarPart::kSize;
  auto rowsFit = [&](int height) {
    // With a height of 120, a border of 2, a title of 20, no footer and rows of 20, 96 pixels
    // remain and 4 rows fit; a fifth known row calls for the bar.
    const int rows = std::max(1, (height - 2 * b - TitleHeight() - FooterHeight()) / DefaultRowHeight());
    // Rows fit only if the grid stands at the top and the view has reached its end, so a scrolled
    // grid keeps its bar.
    return top_ == 0 && view_->AtEnd() && view_->RowsKnown() <= rows;
  };
  bars.vert = !rowsFit(Height());
  bars.horz = ColumnsWidth() > Width() - 2 * b - IndicatorWidth() - (bars.vert ? k : 0);
  // The horizontal bar takes height from the rows, which can in turn make the vertical bar
  // necessary.
  if (bars.horz && !bars.vert) bars.vert = !rowsFit(Height() - k);
  return bars;
}

TRect TCustomDBGrid::DataRect() const {
  const int b = BorderWidth();
  const Bars bars = NeededBars();
  const int k = TScrollBarPart::kSize;
  // The area left for cells once border, indicator, title, footer and bars are taken off. It does
  // not depend on the sideways offset.
  return Rect(b + IndicatorWidth(), b + TitleHeight(), Width() - b - (bars.vert ? k : 0),
              Height() - b - FooterHeight() - (bars.horz ? k : 0));
}

void TCustomDBGrid::SyncBars() {
  const Bars bars = NeededBars();
  const int b = BorderWidth(), k = TScrollBarPart::kSize;
  const TRect data = DataRect();
  vpart_.Bounds = bars.vert ? Rect(Width() - b - k, b, Width() - b, Height() - b - (bars.horz ? k : 0)) : TRect{};
  hpart_.Bounds = bars.horz ? Rect(b, Height() - b - k, Width() - b - (bars.vert ? k : 0), Height() - b) : TRect{};
  const int shown = VisibleRows();
  // Rows not read yet count as a screenful more, so the bar says there are.
  const bool active = view_ && view_->Active();
  const int known = active ? view_->RowsKnown() : 0;
  // With 50 rows known, 10 shown and the top at 0, the range is 60 until the view reports its end,
  // then 50.
  vpart_.Range = active && !view_->AtEnd() ? std::max(known, top_ + shown) + shown : std::max(known, top_ + shown);
  vpart_.Page = shown;
  vpart_.Position = top_;
  hpart_.Range = ColumnsWidth();
  hpart_.Page = data.Width();
  // Columns may have narrowed or the grid widened since the last scroll, so the offset is pulled
  // back into range before anything is placed by it.
  scrollX_ = std::clamp(scrollX_, 0, hpart_.MaxPosition());
  hpart_.Position = scrollX_;
}

void TCustomDBGrid::SetTopRow(int row) {
  if (!view_ || !view_->Active()) return;
  const int shown = VisibleRows();
  view_->HasRow(row + shown - 1);  // read what the new screen shows
  int last = view_->RowsKnown() - 1;
  // With 100 rows known and 10 shown, the top row goes no further than 90. When fewer rows exist
  // than fit, it stays at 0.
  top_ = std::clamp(row, 0, std::max(0, last - shown + 1));
  const int current = view_->CurrentRow();
  // The current row is carried along to stay on screen, since ViewChanged would otherwise scroll
  // back to it. Moving the top from 0 to 20 takes current row 5 to 20.
  const int target = std::clamp(current, top_, std::max(top_, std::min(last, top_ + shown - 1)));
  if (target != current && view_->HasRow(target)) view_->SetCurrentRow(target);
  Invalidate();
}

void TCustomDBGrid::SetLeftOffset(int x) {
  // The range and page must match the present widths before the new offset is limited by them.
  SyncBars();
  scrollX_ = std::clamp(x, 0, hpart_.MaxPosition());
  Invalidate();
}

int TCustomDBGrid::VisibleRows() const {
  TRect r = DataRect();
  // Counts whole rows only and never gives 0, so paging always moves. Paint adds one for a row cut
  // off at the bottom.
  return std::max(1, r.Height() / DefaultRowHeight());
}

void TCustomDBGrid::ScrollToRow(int row) {
  int n = VisibleRows();
  // Moves the top as little as possible: with 10 rows shown from 0, row 12 makes the top 3. A
  // negative row ends at 0.
  if (row < top_) top_ = row;
  else if (row >= top_ + n) top_ = row - n + 1;
  if (top_ < 0) top_ = 0;
}

int TCustomDBGrid::ColumnLeft(int col) const {
  TRect r = DataRect();
  // The result lies left of the data area for a column scrolled out that way. Hidden columns take
  // no space, and an index out of range gives kHiddenColumn too.
  int x = r.Left - scrollX_;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (!Columns(i)->Visible) { if (i == col) return kHiddenColumn; continue; }
    if (i == col) return x;
    x += Columns(i)->Width + ((Options & dgColLines) ? 1 : 0);
  }
  return kHiddenColumn;
}

int TCustomDBGrid::ColumnAtX(int x) const {
  const TRect r = DataRect();
  if (x < r.Left || x >= r.Right) return -1;
  for (int i = 0; i < ColumnCount(); ++i) {
    int l = ColumnLeft(i);
    // The extra pixel takes in the line drawn at the column's right edge.
    if (l != kHiddenColumn && x >= l && x < l + Columns(i)->Width + 1) return i;
  }
  return -1;
}

int TCustomDBGrid::RowAtY(int y) const {
  TRect r = DataRect();
  if (y < r.Top || y >= r.Bottom) return -1;
  // The row may lie past the last one, or be the cut-off row at the bottom, so the caller has to
  // ask HasRow.
  return top_ + (y - r.Top) / DefaultRowHeight();
}

void TCustomDBGrid::BestFit() {
  // The rows on screen count even when the grid has not read them yet.
  if (view_ && view_->Active()) view_->HasRow(top_ + VisibleRows() - 1);
  // Known rows are measured without reading the rest of the view, so a longer text further down
  // does not count.
  int rows = view_ && view_->Active() ? view_->RowsKnown() : 0;
  for (auto& c : columns_) {
    if (!c->Visible) continue;
    int w = TextWidthOf(TitleFont, c->TitleText()) + 8;
    int f = c->Field();
    if (f >= 0)
      for (int r = 0; r < rows; ++r) w = std::max(w, TextWidthOf(Font(), view_->DisplayText(r, f)) + 8);
    if (c->CheckBox) w = std::max(w, 24);
    // Unlike the cell texts, a footer is worked out over the whole view, so fitting a column with
    // one reads every row.
    if (FooterVisible && c->FooterKind != TFooterKind::fkNone) w = std::max(w, TextWidthOf(Font(), FooterText(c.get())) + 10);
    c->Width = std::max(w, c->MinWidth);
  }
  Invalidate();
}

// Walks the view from row 0 until HasRow fails, on each call. Paint calls this for each visible
// column with a footer, so the cost grows with rows times footers.
std::string TCustomDBGrid::FooterText(const TColumn* c) {
  if (!c || c->FooterKind == TFooterKind::fkNone || !view_ || !view_->Active()) return {};
  int f = c->Field();
  double total = 0;
  int r = 0;
  while (view_->HasRow(r)) {
    if (c->FooterKind == TFooterKind::fkCount) {
      // Counting skips empty values when the column has a field, and counts every row when it has
      // none.
      if (f < 0 || !view_->Value(r, f).IsNullOrEmpty()) total += 1;
    } else if (f >= 0) {
      Variant v = view_->Value(r, f);
      if (!v.IsNullOrEmpty()) total += v.ToFloat();
    }
    ++r;
  }
  // Counts default to whole numbers and sums to two decimals with grouping; the column's own
  // format replaces either.
  std::string fmt = c->FooterFormat.empty() ? (c->FooterKind == TFooterKind::fkCount ? "0" : "#,##0.00") : c->FooterFormat;
  return FormatFloat(fmt, total);
}

bool TCustomDBGrid::WantsKey(Word key, TShiftState shift) const {
  if (key == VK_TAB && (Options & dgTabs) && !(shift & (ssCtrl | ssAlt))) {
    // Tab is taken while the selected index can still move; at the first or last column it is left
    // alone, so focus can pass on.
    if (shift & ssShift) return selected_ > 0;
    return selected_ < ColumnCount() - 1;
  }
  return key >= VK_PRIOR && key <= VK_DOWN;
}

void TCustomDBGrid::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // The base class may have cleared the key, which means it is already handled.
  if (!key || !view_ || !view_->Active()) return;
  int row = view_->CurrentRow();
  auto go = [&](int r) {
    if (r < 0) r = 0;
    while (r > 0 && !view_->HasRow(r)) --r;
    SetRow(r);
  };
  auto nextVisible = [&](int from, int step) {
    // Hidden columns are skipped. If none is found the start is returned, and Home and End start
    // outside the range, which SetSelectedIndex clamps.
    for (int i = from + step; i >= 0 && i < ColumnCount(); i += step)
      if (Columns(i)->Visible) return i;
    return from;
  };
  switch (key) {
    case VK_UP: go(row - 1); break;
    // Checking first keeps Down on the last row from setting the same row again.
    case VK_DOWN: if (view_->HasRow(row + 1)) go(row + 1); break;
    case VK_PRIOR: go(row - VisibleRows()); break;
    case VK_NEXT: go(row + VisibleRows()); break;
    case VK_HOME:
      if (shift & ssCtrl) go(0);
      else SetSelectedIndex(nextVisible(-1, 1));
      break;
    case VK_END:
      if (shift & ssCtrl) {
        // Ctrl+End has to probe row by row, because the number of rows is not known until the view
        // has reached its end.
        int r = row;
        while (view_->HasRow(r + 1)) ++r;
        go(r);
      } else {
        SetSelectedIndex(nextVisible(ColumnCount(), -1));
      }
      break;
    case VK_LEFT: SetSelectedIndex(nextVisible(selected_, -1)); break;
    case VK_RIGHT: SetSelectedIndex(nextVisible(selected_, 1)); break;
    case VK_TAB: SetSelectedIndex(nextVisible(selected_, (shift & ssShift) ? -1 : 1)); break;
    case VK_SPACE: {
      TColumn* c = SelectedColumn();
      if (c && c->CheckBox) ToggleCheck(row, c);
      break;
    }
    default: break;
  }
}

void TCustomDBGrid::ToggleCheck(int row, TColumn* c) {
  int f = c->Field();
  // A negative field also covers a missing view, so this test must come before the uses of view_.
  if (f < 0 || ReadOnly || c->ReadOnly || !view_->CanModify(f) || !view_->HasRow(row)) return;
  // The state is judged by display text, as Paint does; text equal to neither value counts as
  // unticked and becomes ValueChecked.
  bool ticked = view_->DisplayText(row, f) == c->ValueChecked;
  view_->SetValue(row, f, Variant(ticked ? c->ValueUnchecked : c->ValueChecked));
}

void TCustomDBGrid::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  // The bars' bounds are brought up to date before the hit test, as size, columns or rows may have
  // changed since the last paint.
  SyncBars();
  if (b == TMouseButton::mbLeft && (vpart_.Bounds.Contains(x, y) || hpart_.Bounds.Contains(x, y))) {
    // The bars scroll and nothing else: no click or double click of a row.
    if (!Focused() && CanFocus()) SetFocus();
    if (!vpart_.MouseDown(x, y)) hpart_.MouseDown(x, y);
    return;
  }
  TCustomControl::MouseDown(b, s, x, y);
  // The second press of a double click stops here, so a quick double click flips a check box once.
  if (b != TMouseButton::mbLeft || (s & ssDouble)) return;
  const int titleTop = BorderWidth();
  if ((Options & dgTitles) && y >= titleTop && y < titleTop + TitleHeight()) {
    // A title's right edge resizes its column.
    for (int i = 0; i < ColumnCount(); ++i) {
      int l = ColumnLeft(i);
      if (l == kHiddenColumn) continue;
      int edge = l + Columns(i)->Width;
      // A column at 40 with a width of 60 has its edge at 100 and is caught from 98 to 102.
      // Returning before titleDown_ is set keeps a resize from ending as a title click.
      if ((Options & dgColumnResize) && std::abs(x - edge) <= 2) {
        resizing_ = i;
        resizeStartX_ = x;
        resizeStartW_ = Columns(i)->Width;
        return;
      }
    }
    titleDown_ = ColumnAtX(x);
    return;
  }
  int row = RowAtY(y);
  int col = ColumnAtX(x);
  if (row >= 0 && view_ && view_->Active() && view_->HasRow(row)) {
    // The row becomes current before the column is selected, the box toggled and OnCellClick
    // raised, so the handler runs with the clicked cell in place.
    SetRow(row);
    if (col >= 0) {
      SetSelectedIndex(col);
      if (Columns(col)->CheckBox) ToggleCheck(row, Columns(col));
      if (OnCellClick) OnCellClick(Columns(col));
    }
  }
}

void TCustomDBGrid::MouseMove(TShiftState s, int x, int y) {
  TCustomControl::MouseMove(s, x, y);
  vpart_.MouseMove(x, y);
  hpart_.MouseMove(x, y);
  if (resizing_ >= 0) {
    // The width is reckoned from the press, not from the last move, so dragging past the minimum
    // and back loses nothing. Pressed at 100 with width 60 and dragged to 30 gives -10, which
    // becomes at least 4.
    Columns(resizing_)->Width = std::max({4, Columns(resizing_)->MinWidth, resizeStartW_ + x - resizeStartX_});
    Invalidate();
  }
}

void TCustomDBGrid::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  vpart_.MouseUp();
  hpart_.MouseUp();
  // The title is remembered and cleared at once, so no return below leaves it set for the next
  // release.
  int title = titleDown_;
  titleDown_ = -1;
  if (resizing_ >= 0) {
    resizing_ = -1;
    // This path skips the base MouseUp, so the pressed state is cleared here.
    pressed_ = false;
    return;
  }
  TCustomControl::MouseUp(b, s, x, y);
  // Press and release must fall on the same column; sliding from one title to another raises
  // nothing.
  if (b == TMouseButton::mbLeft && title >= 0 && title == ColumnAtX(x) && OnTitleClick) OnTitleClick(Columns(title));
}

bool TCustomDBGrid::MouseWheel(int steps, TShiftState) {
  // The wheel moves the current record, a row per step, as the grid's keys do.
  if (!view_ || !view_->Active()) return false;
  // Positive steps go up: 3 steps from row 10 give row 7. A move past the end steps back to the
  // last row, and the wheel still counts as handled there.
  int row = view_->CurrentRow() - steps;
  if (row < 0) row = 0;
  while (row > 0 && !view_->HasRow(row)) --row;
  SetRow(row);
  return true;
}

// Picks a row as a click would, with focus, but toggles no check box and raises no OnCellClick.
bool TCustomDBGrid::UserPickRow(int row) {
  if (!view_ || !view_->Active() || row < 0 || !view_->HasRow(row)) return false;
  if (!Focused() && CanFocus()) SetFocus();
  SetRow(row);
  return true;
}

bool TCustomDBGrid::UserClickTitle(const std::string& column) {
  TColumn* c = nullptr;
  int n;
  // A number is first tried as an index, which counts hidden columns too; if it is out of range,
  // the text is looked up as a field name.
  if (TryStrToInt(column, n) && n >= 0 && n < ColumnCount()) c = Columns(n);
  else c = ColumnByField(column);
  if (!c || !c->Visible) return false;
  if (OnTitleClick) OnTitleClick(c);
  return true;
}

namespace {
// The first lines of a text of several lines, as many as fit the height;
// drawn centred like a single line, a cell shows whole lines from its first.
std::string LinesThatFit(const std::string& text, const TFont& font, int height) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  const int lines = std::max(1, height / std::max(1, TextHeightOf(font)));
  std::size_t end = 0;
  for (int n = 0; n < lines; ++n) {
    end = text.find_first_of("\r\n", end);
    if (end == std::string::npos) return text;
    // Moves past the break only if another line is wanted, taking a CR LF pair as one break. On
    // the last line end stays at the break, so the cut drops it: with room for one line, "ab\ncd"
    // gives "ab".
    if (n + 1 < lines) end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
  }
  return text.substr(0, end);
}

void DrawCheck(TCanvas& cv, const TRect& cell, bool ticked) {
  // Centres a box of 13 pixels: in a cell 24 wide it starts 5 pixels in.
  int x = cell.Left + (cell.Width() - 13) / 2, y = cell.Top + (cell.Height() - 13) / 2;
  TRect box = Rect(x, y, x + 13, y + 13);
  cv.FillRect(box, clWindow);
  cv.FrameRect(box, clBtnShadow);
  if (ticked) {
    static const int pts[7][2] = {{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
    // Each point is drawn as a bar one pixel wide and three high; the bars step down to the third
    // and then climb to the right, forming the tick.
    for (auto& p : pts) cv.FillRect(Rect(x + p[0], y + p[1], x + p[0] + 1, y + p[1] + 3), clWindowText);
  }
}
}  // namespace

void TCustomDBGrid::Paint(TCanvas& cv) {
  TRect all = ClientRect();
  cv.FillRect(all, EffectiveColor());
  if (Office) cv.FrameRect(all, clBtnShadow);
  else cv.Sunken(all);
  // Before anything is measured: the rows on screen are read, so the
  // bars know whether there are more.
  if (view_ && view_->Active()) view_->HasRow(top_ + VisibleRows());
  SyncBars();
  TRect data = DataRect();
  int rh = DefaultRowHeight();
  bool focused = Focused();
  bool lines = (Options & dgColLines) != 0;
  const int border = BorderWidth();
  cv.Save();
  cv.Clip(Rect(border, border, Width() - border, Height() - border));
  // Columns scroll across under the title row's indicator corner.
  const TRect columnsClip = Rect(data.Left, border, data.Right, data.Bottom + FooterHeight());
  // Title row.
  if (Options & dgTitles) {
    int y = border;
    if (Options & dgIndicator) {
      TRect ind = Rect(border, y, border + IndicatorWidth(), y + rh);
      cv.FillRect(ind, clBtnFace);
      cv.Bevel(ind, clBtnHighlight, clBtnShadow);
    }
    cv.Save();
    cv.Clip(columnsClip);
    for (int i = 0; i < ColumnCount(); ++i) {
      TColumn* c = Columns(i);
      int l = ColumnLeft(i);
      if (l == kHiddenColumn) continue;
      TRect t = Rect(l, y, l + c->Width + (lines ? 1 : 0), y + rh);
      cv.FillRect(t, clBtnFace);
      if (Office) cv.Line(t.Right - 1, t.Top, t.Right - 1, t.Bottom, clBtnShadow), cv.Line(t.Left, t.Bottom - 1, t.Right, t.Bottom - 1, clBtnShadow);
      else cv.Bevel(t, clBtnHighlight, clBtnShadow);
      cv.Font = TitleFont;
      unsigned al = c->TitleAlignment == TAlignment::taCenter ? TCanvas::tfCenter
                  : c->TitleAlignment == TAlignment::taRightJustify ? TCanvas::tfRight : TCanvas::tfLeft;
      cv.DrawText(Rect(t.Left + 2, t.Top, t.Right - 3, t.Bottom), c->TitleText(), al | TCanvas::tfVCenter | TCanvas::tfEllipsis);
    }
    cv.Restore();
  }
  // Rows.
  bool active = view_ && view_->Active();
  int current = active ? view_->CurrentRow() : -1;
  // One row more than fits whole, so the strip at the bottom shows the top of the next row.
  int visible = VisibleRows() + 1;
  for (int k = 0; k < visible && active; ++k) {
    int row = top_ + k;
    if (!view_->HasRow(row)) break;
    int y = data.Top + k * rh;
    if (Options & dgIndicator) {
      // The indicator is drawn outside the columns' clip, so it stays put while they scroll
      // across. For a cut-off row it can reach below the data area, where the footer and bars,
      // painted later, cover it.
      TRect ind = Rect(border, y, border + IndicatorWidth(), y + rh);
      cv.FillRect(ind, clBtnFace);
      cv.Bevel(ind, clBtnHighlight, clBtnShadow);
      if (row == current) {
        cairo_t* cr = cv.Handle();
        cairo_set_source_rgb(cr, 0, 0, 0);
        int cx = ind.Left + 3, cy = y + rh / 2;
        cairo_move_to(cr, cx, cy - 4);
        cairo_line_to(cr, cx + 4, cy);
        cairo_line_to(cr, cx, cy + 4);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
    }
    cv.Save();
    cv.Clip(Rect(data.Left, data.Top, data.Right, data.Bottom));
    for (int i = 0; i < ColumnCount(); ++i) {
      TColumn* c = Columns(i);
      int l = ColumnLeft(i);
      if (l == kHiddenColumn) continue;
      // The cell leaves out the pixels of its lines, which are drawn after the content, so neither
      // the fill nor a handler's drawing inside the cell hides them.
      TRect cell = Rect(l, y, l + c->Width, y + rh - ((Options & dgRowLines) ? 1 : 0));
      bool selected = row == current && ((Options & dgRowSelect) || i == selected_) &&
                      (focused || (Options & dgAlwaysShowSelection));
      cv.Font = Font();
      cv.FillRect(cell, selected ? clHighlight : EffectiveColor());
      if (selected) cv.Font.Color = clHighlightText;
      bool done = false;
      if (OnDrawCell) {
        cv.Save();
        // The background is already filled. A handler that sets done replaces the text or check
        // box, while the lines and focus frame still follow.
        OnDrawCell(this, cv, cell, row, c, selected, done);
        cv.Restore();
        // The handler may have changed the font colour, and a selected cell needs the highlight
        // colour for text drawn below.
        if (selected) cv.Font.Color = clHighlightText;
      }
      if (!done) {
        int f = c->Field();
        std::string text = f >= 0 ? view_->DisplayText(row, f) : std::string();
        if (c->CheckBox) DrawCheck(cv, cell, text == c->ValueChecked);
        else {
          TAlignment a = c->Alignment;
          unsigned al = a == TAlignment::taCenter ? TCanvas::tfCenter : a == TAlignment::taRightJustify ? TCanvas::tfRight : TCanvas::tfLeft;
          cv.DrawText(Rect(cell.Left + 2, cell.Top, cell.Right - 2, cell.Bottom),
                      LinesThatFit(text, cv.Font, cell.Height()), al | TCanvas::tfVCenter);
        }
      }
      if (lines) cv.Line(cell.Right, y, cell.Right, y + rh, clSilver);
      if (Options & dgRowLines) cv.Line(cell.Left, y + rh - 1, cell.Right + 1, y + rh - 1, clSilver);
      if (selected && focused && !(Options & dgRowSelect)) cv.DrawFocusRect(cell);
    }
    cv.Restore();
  }
  if (!active || !view_->HasRow(0)) {
    // An empty grid says so in the table views.
    if (Office) {
      cv.Font = Font();
      cv.Font.Color = clGrayText;
      cv.DrawText(Rect(data.Left + 4, data.Top + 4, data.Right, data.Top + 4 + rh), i18n::ControlText("GridNoData"), TCanvas::tfLeft);
    }
  }
  // Footer.
  if (FooterVisible) {
    TRect fr = Rect(border, data.Bottom, Width() - border, data.Bottom + FooterHeight());
    cv.FillRect(fr, clBtnFace);
    cv.Line(fr.Left, fr.Top, fr.Right, fr.Top, clBtnShadow);
    cv.Save();
    cv.Clip(columnsClip);
    for (int i = 0; i < ColumnCount(); ++i) {
      TColumn* c = Columns(i);
      int l = ColumnLeft(i);
      if (l == kHiddenColumn || c->FooterKind == TFooterKind::fkNone) continue;
      cv.Font = Font();
      TRect cell = Rect(l + 1, fr.Top + 2, l + c->Width - 1, fr.Bottom - 1);
      cv.Bevel(cell, clBtnShadow, clBtnHighlight);
      unsigned al = c->TitleAlignment == TAlignment::taCenter ? TCanvas::tfCenter : TCanvas::tfLeft;
      cv.DrawText(Rect(cell.Left + 2, cell.Top, cell.Right - 2, cell.Bottom), FooterText(c), al | TCanvas::tfVCenter);
    }
    cv.Restore();
  }
  vpart_.Paint(cv);
  hpart_.Paint(cv);
  // With both bars shown, the square where they meet belongs to neither and is filled here.
  if (vpart_.Visible() && hpart_.Visible())
    cv.FillRect(Rect(vpart_.Bounds.Left, hpart_.Bounds.Top, vpart_.Bounds.Right, hpart_.Bounds.Bottom), clBtnFace);
  cv.Restore();
}

namespace {
TFooterKind ReadFooter(TReader& r, const DfmValue& v) {
  return r.Enum<TFooterKind>(v, {{"fkNone", TFooterKind::fkNone}, {"fkCount", TFooterKind::fkCount}, {"fkSum", TFooterKind::fkSum}});
}
TAlignment ReadAlign(TReader& r, const DfmValue& v) {
  return r.Enum<TAlignment>(v, {{"taLeftJustify", TAlignment::taLeftJustify}, {"taRightJustify", TAlignment::taRightJustify},
                                {"taCenter", TAlignment::taCenter}});
}
}  // namespace

bool TCustomDBGrid::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DataSource")) r.Reference(v, [this](TComponent* c) {
    // Clearing the reference is allowed, but a component that provides no view is refused with a
    // read error instead of leaving an empty grid.
    if (c && !dynamic_cast<IDataViewProvider*>(c)) throw EReadError(c->Name() + " is not a data source");
    SetDataSource(c);
  });
  else if (SameText(n, "Options")) {
    static const std::pair<const char*, unsigned> names[] = {
        {"dgEditing", dgEditing}, {"dgTitles", dgTitles}, {"dgIndicator", dgIndicator},
        {"dgColumnResize", dgColumnResize}, {"dgColLines", dgColLines}, {"dgRowLines", dgRowLines},
        {"dgTabs", dgTabs}, {"dgRowSelect", dgRowSelect}, {"dgAlwaysShowSelection", dgAlwaysShowSelection},
        {"dgConfirmDelete", dgConfirmDelete}, {"dgCancelOnExit", dgCancelOnExit},
        {"dgTitleClick", dgTitleClick}, {"dgTitleHotTrack", dgTitleHotTrack},
        {"dgAlwaysShowEditor", 0}, {"dgMultiSelect", 0}};
    // The set read replaces the defaults in full. Names paired with 0 are accepted without effect,
    // and a name not in the table is reported as an error.
    Options = 0;
    for (auto& s : r.Set(v)) {
      bool known = false;
      for (auto& [name, bit] : names)
        if (SameText(name, s)) { Options |= bit; known = true; }
      if (!known) r.Fail(v, "unknown grid option " + s);
    }
  }
  else if (SameText(n, "ReadOnly")) ReadOnly = r.Bool(v);
  else if (SameText(n, "FooterVisible")) FooterVisible = r.Bool(v);
  else if (constexpr std::string_view prefix = "TitleFont."; StartsWithNoCase(n, prefix)) {
    // The part after the prefix is handed on, so "TitleFont.Height" is read as "Height"; what the
    // font reader does not take goes to the base class.
    if (!ReadFontProperty(r, TitleFont, n.substr(prefix.size()), v)) return TCustomControl::SetProperty(r, n, v);
  }
  else if (SameText(n, "Columns")) {
    if (v.kind != DfmValue::Kind::Collection) r.Fail(v, "collection expected");
    // Columns read here replace those present, and earlier column pointers end with them.
    columns_.clear();
    for (auto& item : v.items) {
      TColumn* c = AddColumn();
      for (auto& p : item) {
        const std::string& k = p.name;
        if (SameText(k, "FieldName")) c->FieldName = r.Str(p.value);
        else if (SameText(k, "Title.Caption") || SameText(k, "Caption")) c->Title = r.Str(p.value);
        else if (SameText(k, "Title.Alignment") || SameText(k, "HeaderAlignmentHorz")) c->TitleAlignment = ReadAlign(r, p.value);
        else if (SameText(k, "Alignment")) { c->Alignment = ReadAlign(r, p.value); c->AlignmentSet = true; }
        else if (SameText(k, "Width")) c->Width = r.Int32(p.value);
        else if (SameText(k, "MinWidth")) c->MinWidth = r.Int32(p.value);
        else if (SameText(k, "Visible")) c->Visible = r.Bool(p.value);
        else if (SameText(k, "ReadOnly")) c->ReadOnly = r.Bool(p.value);
        else if (SameText(k, "CheckBox")) c->CheckBox = r.Bool(p.value);
        else if (SameText(k, "ValueChecked")) c->ValueChecked = r.Str(p.value);
        else if (SameText(k, "ValueUnchecked")) c->ValueUnchecked = r.Str(p.value);
        else if (SameText(k, "FooterKind")) c->FooterKind = ReadFooter(r, p.value);
        else if (SameText(k, "FooterFormat")) c->FooterFormat = r.Str(p.value);
        else if (SameText(k, "Expanded") || StartsWithNoCase(k, "Title.Font.") || SameText(k, "Color")) {}
        else r.Fail(p.line, "unknown column property " + k);
      }
    }
    // An empty collection leaves the grid free to generate its columns from the view's fields.
    stored_ = !columns_.empty();
  }
  else if (SameText(n, "OnTitleClick")) OnTitleClick = r.Event<TDBGridClickEvent>(v);
  else if (SameText(n, "OnCellClick")) OnCellClick = r.Event<TDBGridClickEvent>(v);
  else if (SameText(n, "OnColEnter")) OnColEnter = r.Event<TNotifyEvent>(v);
  else if (SameText(n, "OnDrawCell")) OnDrawCell = r.Event<TDrawCellEvent>(v);
  else if (SameText(n, "BorderStyle") || SameText(n, "FixedColor") || SameText(n, "DefaultRowHeight")) {}
  else return TCustomControl::SetProperty(r, n, v);
  return true;
}

TDBTableView::TDBTableView(TComponent* owner) : TCustomDBGrid(owner) {
  Office = true;
  // Replaces the inherited options: whole rows are selected and the indicator is off until the
  // Indicator property turns it on.
  Options = dgTitles | dgColLines | dgRowLines | dgColumnResize | dgRowSelect | dgTitleClick;
}

void TDBTableView::Paint(TCanvas& canvas) {
  if (ColumnAutoWidth) {
    // Share the width among the visible columns, in proportion to their own.
    int total = 0, n = 0;
    for (auto& c : columns_) if (c->Visible) { total += c->Width; ++n; }
    // Takes one pixel per visible column for its line. Widths are settled before the base class
    // paints, since its bars and cells are measured from them.
    int room = DataRect().Width() - n;
    if (total > 0 && room > 0) {
      int used = 0, seen = 0;
      for (auto& c : columns_) {
        if (!c->Visible) continue;
        ++seen;
        // The last visible column takes what rounding leaves: widths 50, 50 and 100 in a room of
        // 301 become 75, 75 and 151. Minimum widths may push the sum past the room.
        int w = seen == n ? room - used : c->Width * room / total;
        c->Width = std::max({w, c->MinWidth, 4});
        used += c->Width;
      }
    }
  }
  TCustomDBGrid::Paint(canvas);
}

bool TDBTableView::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  // Indicator changes one bit of Options, whereas reading Options starts from 0, so the two depend
  // on the order in which they are read.
  if (SameText(n, "ColumnAutoWidth")) ColumnAutoWidth = r.Bool(v);
  else if (SameText(n, "Indicator")) { if (r.Bool(v)) Options |= dgIndicator; else Options &= ~static_cast<unsigned>(dgIndicator); }
  else return TCustomDBGrid::SetProperty(r, n, v);
  return true;
}

}  // namespace korva
