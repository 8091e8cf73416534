#include "ui/DataComponents.h"
#include <algorithm>
#include "rtl/SysUtils.h"
#include "ui/Reader.h"

namespace korva {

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
  db::TQuery::Name = TComponent::Name();
  // A query stored as active opens with its window; a failure fails the creation.
  if (openWhenLoaded_) Open();
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner), view_(this) {}

TDataSource::~TDataSource() { view_.SetDataSource(nullptr); }

bool TDataSource::SetProperty(TReader& r, const std::string& n, const DfmValue& v) {
  if (SameText(n, "DataSet"))
    r.Reference(v, [this](TComponent* c) {
      auto* ds = dynamic_cast<db::TDataSet*>(c);
      if (c && !ds) throw EReadError(c->Name() + " is not a data set");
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

TDataSetView::Row TDataSetView::Snapshot() const {
  Row r;
  db::TDataSet* ds = DataSet();
  for (int i = 0; i < ds->FieldCount(); ++i) {
    r.values.push_back(ds->Fields(i).Value());
    r.texts.push_back(ds->Fields(i).DisplayText());
  }
  return r;
}

bool TDataSetView::HasRow(int row) {
  if (row < 0 || !Active()) return false;
  if (row < static_cast<int>(rows_.size())) return true;
  if (atEnd_) return false;
  db::TDataSet* ds = DataSet();
  if (ds->IsEmpty()) { atEnd_ = true; return false; }
  std::int64_t back = ds->RecNo();
  reading_ = true;
  ds->DisableControls();
  try {
    if (rows_.empty()) ds->First();
    else { ds->SetRecNo(static_cast<std::int64_t>(rows_.size())); ds->Next(); }
    while (static_cast<int>(rows_.size()) <= row) {
      if (ds->Eof() || ds->RecNo() != static_cast<std::int64_t>(rows_.size()) + 1) { atEnd_ = true; break; }
      rows_.push_back(Snapshot());
      if (static_cast<int>(rows_.size()) > row) break;
      ds->Next();
    }
    ds->SetRecNo(back);
  } catch (...) {
    ds->EnableControls();
    reading_ = false;
    throw;
  }
  ds->EnableControls();
  reading_ = false;
  return row < static_cast<int>(rows_.size());
}

int TDataSetView::CurrentRow() const {
  return Active() ? static_cast<int>(std::max<std::int64_t>(0, DataSet()->RecNo() - 1)) : 0;
}

void TDataSetView::SetCurrentRow(int row) {
  if (Active() && row >= 0) DataSet()->SetRecNo(row + 1);
}

Variant TDataSetView::Value(int row, int f) {
  if (!HasRow(row) || f < 0 || f >= static_cast<int>(rows_[static_cast<size_t>(row)].values.size())) return Variant::Null();
  return rows_[static_cast<size_t>(row)].values[static_cast<size_t>(f)];
}

std::string TDataSetView::DisplayText(int row, int f) {
  if (!HasRow(row) || f < 0 || f >= static_cast<int>(rows_[static_cast<size_t>(row)].texts.size())) return {};
  return rows_[static_cast<size_t>(row)].texts[static_cast<size_t>(f)];
}

bool TDataSetView::CanModify(int) const { return Active() && DataSet()->CachedUpdates(); }

void TDataSetView::SetValue(int row, int f, const Variant& v) {
  if (!CanModify(f)) TDataView::SetValue(row, f, v);
  db::TDataSet* ds = DataSet();
  ds->SetRecNo(row + 1);
  ds->Edit();
  ds->Fields(f).SetValue(v);
  ds->Post();
  if (row < static_cast<int>(rows_.size())) rows_[static_cast<size_t>(row)] = Snapshot();
  Changed();
}

bool TDataSetView::Statement(TStringList& lines) const {
  auto* q = dynamic_cast<db::TQuery*>(DataSet());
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

void TDataSetView::ActiveChanged() {
  rows_.clear();
  atEnd_ = false;
  Changed();
}

void TDataSetView::DataSetChanged() {
  if (reading_) return;
  Changed();
}

void TDataSetView::RecordChanged(db::TField*) {
  if (reading_ || !Active()) return;
  int row = CurrentRow();
  if (row < static_cast<int>(rows_.size())) rows_[static_cast<size_t>(row)] = Snapshot();
  Changed();
}

}  // namespace korva
