// TDBGrid: a data grid over a TDataView. Its columns follow the view's
// fields unless the definition stores columns; it has a title row (title
// click, column resizing by dragging a title edge), a row indicator, a
// current row and a selected column, keyboard scrolling, scroll bars where
// the rows or the columns run past the grid, and double click.
// TDBTableView adds what the table views of the search and listing windows
// need: a check-box column, custom cell drawing, footer summaries and best
// fit.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "ui/Control.h"
#include "ui/DataView.h"
#include "ui/ScrollBar.h"

namespace korva {

class TCustomDBGrid;

enum class TFooterKind { fkNone, fkCount, fkSum };

class TColumn {
public:
  std::string FieldName;
  std::string Title;          // empty: the field's display label
  int Width = 64;
  bool Visible = true;
  bool ReadOnly = false;
  TAlignment Alignment = TAlignment::taLeftJustify;
  TAlignment TitleAlignment = TAlignment::taLeftJustify;
  bool AlignmentSet = false;
  int MinWidth = 0;
  // Check-box editor: the cell shows a box, ticked when the text is ValueChecked.
  bool CheckBox = false;
  std::string ValueChecked = "1", ValueUnchecked = "0";
  TFooterKind FooterKind = TFooterKind::fkNone;
  std::string FooterFormat;   // a number format, e.g. "Total:,0"

  int Index() const { return index_; }
  TCustomDBGrid* Grid() const { return grid_; }
  int Field() const;          // index of its field in the view, -1 when none
  std::string TitleText() const;

private:
  friend class TCustomDBGrid;
  TCustomDBGrid* grid_ = nullptr;
  int index_ = 0;
};

using TDBGridClickEvent = std::function<void(TColumn* Column)>;
// Custom cell drawing: fill the background (and set the canvas font) and
// set Done to leave nothing to the grid, or leave the text to it.
using TDrawCellEvent = std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& Rect, int Row,
                                          TColumn* Column, bool Selected, bool& Done)>;

enum : unsigned {
  dgEditing = 1, dgTitles = 2, dgIndicator = 4, dgColumnResize = 8, dgColLines = 16, dgRowLines = 32,
  dgTabs = 64, dgRowSelect = 128, dgAlwaysShowSelection = 256, dgConfirmDelete = 512,
  dgCancelOnExit = 1024, dgTitleClick = 2048, dgTitleHotTrack = 4096
};

class TCustomDBGrid : public TCustomControl {
  KORVA_CLASS(TCustomDBGrid)
public:
  explicit TCustomDBGrid(TComponent* owner);
  ~TCustomDBGrid() override;

  TDataView* DataView() const { return view_; }
  void SetDataView(TDataView* v);
  TComponent* DataSource() const { return source_; }
  void SetDataSource(TComponent* source);

  unsigned Options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                     dgTabs | dgConfirmDelete | dgCancelOnExit;
  bool ReadOnly = false;
  TFont TitleFont;
  bool FooterVisible = false;
  int DefaultRowHeight() const;

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TColumn* Columns(int i) const { return columns_.at(static_cast<size_t>(i)).get(); }
  TColumn* AddColumn();
  TColumn* ColumnByField(std::string_view field) const;
  bool StoredColumns() const { return stored_; }
  // Columns follow the view's fields again (drops stored columns).
  void RebuildColumns();
  int FieldCount() const;   // visible columns

  int SelectedIndex() const { return selected_; }
  void SetSelectedIndex(int i);
  TColumn* SelectedColumn() const;
  int Row() const;          // the view's current row
  void SetRow(int row);
  int TopRow() const { return top_; }
  // Scrolls the rows (the scroll bar's work): the current row stays on
  // screen, moved onto it when it would leave.
  void SetTopRow(int row);
  int VisibleRows() const;
  // Pixels the columns are scrolled to the left.
  int LeftOffset() const { return scrollX_; }
  void SetLeftOffset(int x);
  // The scroll bars as drawn (hidden ones have empty bounds).
  const TScrollBarPart& VertBar() const { return vpart_; }
  const TScrollBarPart& HorzBar() const { return hpart_; }

  // Sizes every visible column to its title and the rows read so far, the
  // rows on screen always among them.
  void BestFit();
  // The footer text of a column ("" when it has no summary).
  std::string FooterText(const TColumn* c);

  TDBGridClickEvent OnTitleClick;
  TDBGridClickEvent OnCellClick;
  TNotifyEvent OnColEnter;
  TDrawCellEvent OnDrawCell;

  void KeyDown(Word& key, TShiftState shift) override;
  bool WantsKey(Word key, TShiftState shift) const override;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void MouseMove(TShiftState s, int x, int y) override;
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override;
  bool FocusOnClick() const override { return true; }
  bool MouseWheel(int steps, TShiftState shift) override;
  void Paint(TCanvas& canvas) override;
  bool UserPickRow(int row) override;
  bool UserClickTitle(const std::string& column) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;

  // Geometry, in client pixels.
  TRect DataRect() const;
  static constexpr int kHiddenColumn = -1000000;
  int ColumnLeft(int col) const;         // kHiddenColumn when hidden
  int ColumnAtX(int x) const;            // -1 outside
  int RowAtY(int y) const;               // data row, -1 outside

protected:
  void Notification(TComponent* c, TOperation op) override;
  void ViewChanged();
  void ScrollToRow(int row);
  void ToggleCheck(int row, TColumn* c);
  int TitleHeight() const { return (Options & dgTitles) ? DefaultRowHeight() : 0; }
  int IndicatorWidth() const { return (Options & dgIndicator) ? 11 : 0; }
  int FooterHeight() const { return FooterVisible ? DefaultRowHeight() + 2 : 0; }
  int ColumnsWidth() const;  // all visible columns side by side
  struct Bars { bool vert = false, horz = false; };
  Bars NeededBars() const;
  void SyncBars();
  bool Office = false;       // flat titles, no outer bevel
  // The frame around the grid: one flat line, or the two of a sunken bevel.
  int BorderWidth() const { return Office ? 1 : 2; }
  // A column fitted to its field is at most this wide, so one long text
  // field does not push the other columns out of sight (the user can still
  // widen it).
  static constexpr int kMaxFittedColumnWidth = 250;

  std::vector<std::unique_ptr<TColumn>> columns_;
  bool stored_ = false;
  TDataView* view_ = nullptr;
  TComponent* source_ = nullptr;
  int subscription_ = 0;
  int selected_ = 0;
  int top_ = 0;
  int resizing_ = -1, resizeStartX_ = 0, resizeStartW_ = 0;
  int titleDown_ = -1;
  int scrollX_ = 0;
  TScrollBarPart vpart_, hpart_;
  std::vector<std::string> lastFields_;
};

class TDBGrid : public TCustomDBGrid {
  KORVA_CLASS(TDBGrid)
public:
  using TCustomDBGrid::TCustomDBGrid;
};

class TDBTableView : public TCustomDBGrid {
  KORVA_CLASS(TDBTableView)
public:
  explicit TDBTableView(TComponent* owner);
  // Fit the columns to the grid's width instead of their own widths.
  bool ColumnAutoWidth = false;
  void Paint(TCanvas& canvas) override;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
};

}  // namespace korva
