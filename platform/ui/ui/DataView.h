// What data-aware controls read: a small, row-addressed view of a result
// set. The database layer's data sets are adapted to it; TMemoryDataView
// holds rows in memory (lists, tests). Rows may arrive as they are read:
// HasRow(n) fetches up to row n, so a grid over a large result shows its
// first rows at once.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "rtl/StringList.h"
#include "rtl/Variant.h"
#include "ui/Component.h"
#include "ui/Types.h"

namespace korva {

class TDataView {
public:
  TDataView() = default;
  TDataView(const TDataView&) = delete;
  TDataView& operator=(const TDataView&) = delete;
  // Tells the listeners' owners that the view is gone.
  virtual ~TDataView();

  virtual bool Active() const = 0;
  virtual int FieldCount() const = 0;
  virtual std::string FieldName(int field) const = 0;
  virtual std::string DisplayLabel(int field) const { return FieldName(field); }
  virtual TAlignment FieldAlignment(int field) const { return TAlignment::taLeftJustify; }
  virtual int DisplayWidth(int field) const { return 10; }  // in characters
  // Index of a field by name ignoring case; -1 when absent.
  virtual int FieldIndex(std::string_view name) const;

  // Fetches as needed; true when row `row` (from 0) exists.
  virtual bool HasRow(int row) = 0;
  // Rows read so far (all rows once the end has been reached).
  virtual int RowsKnown() const = 0;
  virtual bool AtEnd() const = 0;
  virtual int CurrentRow() const = 0;
  virtual void SetCurrentRow(int row) = 0;
  virtual Variant Value(int row, int field) = 0;
  virtual std::string DisplayText(int row, int field) = 0;

  // Edits kept by the view (check-box columns); the default view is read-only.
  virtual bool CanModify(int field) const { return false; }
  virtual void SetValue(int row, int field, const Variant& v);

  // For windows that rewrite the statement they show (clause markers):
  // reads the statement's lines (false when the view has no statement) and
  // replaces them (which closes the view); Open runs it again.
  virtual bool Statement(TStringList& lines) const { return false; }
  virtual void SetStatement(const TStringList& lines);
  virtual void Open() {}
  virtual void Close() {}

  // Listeners hear of every change: opened, closed, moved, edited; `gone`
  // runs when the view is destroyed while still subscribed.
  int Subscribe(std::function<void()> listener, std::function<void()> gone = nullptr);
  void Unsubscribe(int handle);
  bool Subscribed() const { return !listeners_.empty(); }

protected:
  void Changed();

private:
  std::map<int, std::function<void()>> listeners_;
  std::map<int, std::function<void()>> gone_;
  int next_ = 1;
};

// A component that hands a view to data-aware controls named in a window
// definition ("DataSource = DS_Empresa").
class IDataViewProvider {
public:
  virtual ~IDataViewProvider() = default;
  virtual TDataView* DataView() = 0;
};

// The plain provider: holds a view set by code.
class TDataViewSource : public TComponent, public IDataViewProvider {
  KORVA_CLASS(TDataViewSource)
public:
  explicit TDataViewSource(TComponent* owner) : TComponent(owner) {}
  TDataView* DataView() override { return view_; }
  void SetDataView(TDataView* v) { view_ = v; }
private:
  TDataView* view_ = nullptr;
};

// Rows held in memory.
class TMemoryDataView : public TDataView {
public:
  TMemoryDataView() = default;
  explicit TMemoryDataView(std::vector<std::string> fields) : fields_(std::move(fields)), active_(true) {}

  void SetFields(std::vector<std::string> fields) { fields_ = std::move(fields); Changed(); }
  void AddRow(std::vector<Variant> row);
  void ClearRows();
  void SetActive(bool a) { active_ = a; current_ = 0; Changed(); }
  void SetEditable(int field, bool e) { editable_[field] = e; }
  void SetAlignment(int field, TAlignment a) { align_[field] = a; }

  bool Active() const override { return active_; }
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  std::string FieldName(int field) const override;
  TAlignment FieldAlignment(int field) const override;
  bool HasRow(int row) override { return active_ && row >= 0 && row < static_cast<int>(rows_.size()); }
  int RowsKnown() const override { return active_ ? static_cast<int>(rows_.size()) : 0; }
  bool AtEnd() const override { return true; }
  int CurrentRow() const override { return current_; }
  void SetCurrentRow(int row) override;
  Variant Value(int row, int field) override;
  std::string DisplayText(int row, int field) override;
  bool CanModify(int field) const override;
  void SetValue(int row, int field, const Variant& v) override;

  bool Statement(TStringList& lines) const override { lines.Assign(statement_); return true; }
  void SetStatement(const TStringList& lines) override { Close(); statement_.Assign(lines); }
  TStringList& StatementLines() { return statement_; }
  void Open() override { ++opens_; SetActive(true); }
  void Close() override { SetActive(false); }
  int Opens() const { return opens_; }

private:
  std::vector<std::string> fields_;
  std::vector<std::vector<Variant>> rows_;
  std::map<int, bool> editable_;
  std::map<int, TAlignment> align_;
  TStringList statement_;
  bool active_ = false;
  int current_ = 0;
  int opens_ = 0;
};

}  // namespace korva
