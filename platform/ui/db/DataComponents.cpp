// TQuery and TDataSource as window components, and the data view they hand to grids and combos.
#include "ui/DataComponents.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

// Lets a query and a data source be built from a window definition and lets controls read the
// rows. SetProperty takes the stored properties one by one, and Loaded then copies the component
// name to the database layer and opens a query stored as active. A data source owns one view,
// which turns the zero-based rows of controls into the one-based records of the data set. Reads go
// through the data set's read-ahead and leave its current record alone, while SetCurrentRow and
// SetValue move it.
KORVA_REGISTER_CLASS(TQuery, TComponent, [](auto& c) { c.Creatable(); })
KORVA_REGISTER_CLASS(TDataSource, TComponent, [](auto& c) { c.Creatable(); })

TQuery::TQuery(TComponent* owner) : TComponent(owner) {}

bool TQuery::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DatabaseName")) SetDatabaseName(r.Str(v));
  else if (SameText(n, "SessionName")) SetSessionName(r.Str(v));
  else if (SameText(n, "SQL.Strings")) {
    TStringList lines;
    r.Strings(v, lines);
    SQL().Assign(lines);
  }
  else if (SameText(n, "Active")) openWhenLoaded_ = r.Bool(v);
  else if (SameText(n, "CachedUpdates")) SetCachedUpdates(r.Bool(v));
  else if (SameText(n, "AutoCalcFields")) AutoCalcFields = r.Bool(v);
  else if (SameText(n, "AfterOpen")) AfterOpen = r.Event<db::TDataSetNotifyEvent>(v);
  else if (SameText(n, "BeforeOpen")) BeforeOpen = r.Event<db::TDataSetNotifyEvent>(v);
  else if (SameText(n, "AfterClose")) AfterClose = r.Event<db::TDataSetNotifyEvent>(v);
  else if (SameText(n, "AfterScroll")) AfterScroll = r.Event<db::TDataSetNotifyEvent>(v);
  else if (SameText(n, "UpdateObject") || SameText(n, "ParamData") || SameText(n, "Params") ||
           SameText(n, "UniDirectional") || SameText(n, "RequestLive"))
    {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

void TQuery::Loaded() {
  TComponent::Loaded();
  // Both bases carry a name of their own. The copy comes before Open, so code run by the opening
  // already sees it.
  db::TQuery::Name = TComponent::Name();
  // A query stored as active opens with its window; a failure fails the creation.
  if (openWhenLoaded_) Open();
}

// The view can attach to this object at once, since the db::TDataSource base is built before the
// member.
TDataSource::TDataSource(TComponent* owner) : TComponent(owner), view_(this) {}

TDataSource::~TDataSource() { view_.SetDataSource(nullptr); }

bool TDataSource::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DataSet"))
    r.Reference(v, [this](TComponent* c) {
      auto* ds = dynamic_cast<db::TDataSet*>(c);
      if (c && !ds) throw EReadError(c->Name() + " is not a data set");
      // Asks to be told when the data set goes away, so that Notification can drop the pointer. A
      // null reference skips this and clears the data set.
      if (c) FreeNotification(c);
      SetDataSet(ds);
    });
  else if (SameText(n, "Enabled")) SetEnabled(r.Bool(v));
  else if (SameText(n, "AutoEdit")) {}
  else return TComponent::SetProperty(r, n, v);
  return true;
}

void TDataSource::Loaded() {
  TComponent::Loaded();
  db::TDataSource::Name = TComponent::Name();
}

void TDataSource::Notification(TComponent* c, TOperation op) {
  TComponent::Notification(c, op);
  // The last test matters when no data set is attached: a removed component of another kind casts
  // to null and would otherwise match.
  if (op == TOperation::opRemove && dynamic_cast<db::TDataSet*>(c) == DataSet() && DataSet()) SetDataSet(nullptr);
}

// ---- the view ----

int TDataSetView::FieldCount() const { return Active() ? DataSet()->FieldCount() : 0; }
std::string TDataSetView::FieldName(int f) const { return DataSet()->Fields(f).FieldName(); }
std::string TDataSetView::DisplayLabel(int f) const { return DataSet()->Fields(f).DisplayName(); }
int TDataSetView::DisplayWidth(int f) const { return DataSet()->Fields(f).DisplayWidth(); }

TAlignment TDataSetView::FieldAlignment(int f) const {
  switch (DataSet()->Fields(f).Alignment()) {
    case db::taRightJustify: return TAlignment::taRightJustify;
    case db::taCenter: return TAlignment::taCenter;
    default: return TAlignment::taLeftJustify;
  }
}

bool TDataSetView::HasRow(int row) {
  // Row 4 needs five records read. Widening before the addition keeps the largest int row from
  // overflowing.
  return row >= 0 && Active() && DataSet()->ReadAhead(static_cast<std::int64_t>(row) + 1);
}

int TDataSetView::RowsKnown() const { return Active() ? static_cast<int>(DataSet()->RecordsRead()) : 0; }

bool TDataSetView::AtEnd() const { return !Active() || DataSet()->AllRecordsRead(); }

int TDataSetView::CurrentRow() const {
  // Record 1 is row 0; a record number of 0 would give -1 and is held at 0.
  return Active() ? static_cast<int>(std::max<std::int64_t>(0, DataSet()->RecNo() - 1)) : 0;
}

void TDataSetView::SetCurrentRow(int row) {
  if (Active() && row >= 0) DataSet()->SetRecNo(row + 1);
}

Variant TDataSetView::Value(int row, int f) {
  // FieldCount() is 0 while the data set is closed, so every field index is refused then.
  if (f < 0 || f >= FieldCount() || !HasRow(row)) return Variant::Null();
  Variant v = DataSet()->RecordValue(static_cast<std::int64_t>(row) + 1, f);
  return v.IsEmpty() ? Variant::Null() : v;
}

std::string TDataSetView::DisplayText(int row, int f) {
  if (f < 0 || f >= FieldCount() || !HasRow(row)) return {};
  return DataSet()->Fields(f).DisplayTextOf(DataSet()->RecordValue(static_cast<std::int64_t>(row) + 1, f));
}

bool TDataSetView::CanModify(int) const { return Active() && DataSet()->CachedUpdates(); }

void TDataSetView::SetValue(int row, int f, const Variant& v) {
  if (!CanModify(f)) TDataView::SetValue(row, f, v);
  db::TDataSet* ds = DataSet();
  // Edit works on the current record, so the move must come first or another row would be changed.
  ds->SetRecNo(row + 1);
  ds->Edit();
  ds->Fields(f).SetValue(v);
  ds->Post();
  Changed();
}

bool TDataSetView::Statement(TStringList& lines) const {
  auto* q = dynamic_cast<db::TQuery*>(DataSet());
  // Also taken when no data set is attached; the caller's lines stay untouched.
  if (!q) return false;
  lines.Clear();
  for (int i = 0; i < q->SQL().Count(); ++i) lines.Add(q->SQL()[i]);
  return true;
}

void TDataSetView::SetStatement(const TStringList& lines) {
  auto* q = dynamic_cast<db::TQuery*>(DataSet());
  if (!q) TDataView::SetStatement(lines);
  q->SQL().Assign(lines);
}

void TDataSetView::Open() {
  if (DataSet()) DataSet()->Open();
}
void TDataSetView::Close() {
  if (DataSet()) DataSet()->Close();
}

}  // namespace korva
