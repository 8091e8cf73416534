// TDataView's shared behaviour and TMemoryDataView's rows in memory.
#include "ui/DataView.h"
#include <algorithm>
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva {

// Gives data views their change notification and keeps a simple table of rows in memory. Adding,
// clearing or editing rows ends in Changed(), which calls the subscribed listeners. Every stored
// row is as wide as the field list, so a read can index it directly once both numbers are checked.
// A subscriber gets a handle for Unsubscribe, and its gone callback runs if the view is destroyed
// first.
KORVA_REGISTER_CLASS(TDataViewSource, TComponent, [](auto& c) { c.Creatable(); })

int TDataView::FieldIndex(std::string_view name) const {
  for (int i = 0; i < FieldCount(); ++i)
    if (SameText(FieldName(i), name)) return i;
  return -1;
}

void TDataView::SetValue(int, int, const Variant&) { throw EDatabaseError("Cannot modify a read-only dataset"); }

void TDataView::SetStatement(const TStringList&) { throw EDatabaseError("The data set is not a query"); }

TDataView::~TDataView() {
  // Both maps are emptied before the callbacks run, so one that calls Unsubscribe finds nothing to
  // erase and cannot disturb the loop.
  auto gone = std::move(gone_);
  gone_.clear();
  listeners_.clear();
  for (auto& [id, fn] : gone)
    if (fn) fn();
}

int TDataView::Subscribe(std::function<void()> listener, std::function<void()> gone) {
  listeners_[next_] = std::move(listener);
  if (gone) gone_[next_] = std::move(gone);
  return next_++;
}

void TDataView::Unsubscribe(int handle) {
  listeners_.erase(handle);
  gone_.erase(handle);
}

void TDataView::Changed() {
  // Walks a copy because a listener may subscribe or unsubscribe while it runs. The count test
  // skips one removed meanwhile; one added waits for the next change.
  auto copy = listeners_;
  for (auto& [id, fn] : copy)
    if (listeners_.count(id)) fn();
}

void TMemoryDataView::AddRow(std::vector<Variant> row) {
  // A short row is filled up with default Variants and a long one is cut.
  row.resize(fields_.size());
  rows_.push_back(std::move(row));
  Changed();
}

void TMemoryDataView::ClearRows() {
  rows_.clear();
  current_ = 0;
  Changed();
}

std::string TMemoryDataView::FieldName(int field) const {
  if (field < 0 || field >= FieldCount()) throw EListError("List index out of bounds (" + std::to_string(field) + ")");
  return fields_[static_cast<size_t>(field)];
}

TAlignment TMemoryDataView::FieldAlignment(int field) const {
  auto it = align_.find(field);
  return it == align_.end() ? TAlignment::taLeftJustify : it->second;
}

void TMemoryDataView::SetCurrentRow(int row) {
  if (rows_.empty()) { current_ = 0; return; }
  current_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  Changed();
}

Variant TMemoryDataView::Value(int row, int field) {
  if (!HasRow(row) || field < 0 || field >= FieldCount()) return Variant::Null();
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

std::string TMemoryDataView::DisplayText(int row, int field) { return Value(row, field).ToString(); }

bool TMemoryDataView::CanModify(int field) const {
  auto it = editable_.find(field);
  return it != editable_.end() && it->second;
}

void TMemoryDataView::SetValue(int row, int field, const Variant& v) {
  // The base method throws, so a field that is not editable ends here.
  if (!CanModify(field)) TDataView::SetValue(row, field, v);
  if (!HasRow(row)) throw EDatabaseError("No current record");
  rows_[static_cast<size_t>(row)][static_cast<size_t>(field)] = v;
  Changed();
}

}  // namespace korva
