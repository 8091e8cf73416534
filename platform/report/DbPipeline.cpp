// Report rows read from a data source's dataset.
#include "report/DbPipeline.h"

#include "db/Database.h"
#include "db/Fields.h"
#include "db/Query.h"
#include "i18n/Language.h"
#include "rtl/Exceptions.h"

namespace korva::report {

db::TDataSet& TDataSourceRows::DataSet() const {
  if (!source_ || !source_->DataSet())
    throw EDatabaseError(i18n::Text("The report's pipeline has no data source"));
  return *source_->DataSet();
}

void TDataSourceRows::First() {
  db::TDataSet& ds = DataSet();
  if (!ds.Active()) ds.Open();
  // A report walks its rows once: unless a control shows them, the dataset
  // need not keep them while it does.
  forwardOnly_ = !ds.UniDirectional() && !ds.Viewed();
  if (forwardOnly_) ds.SetUniDirectional(true);
  ds.First();
  EndWalk();
}

void TDataSourceRows::Next() {
  DataSet().Next();
  EndWalk();
}

void TDataSourceRows::EndWalk() {
  db::TDataSet& ds = DataSet();
  if (!forwardOnly_ || !ds.Eof()) return;
  forwardOnly_ = false;
  ds.SetUniDirectional(false);
}

bool TDataSourceRows::Eof() const {
  const db::TDataSet& ds = DataSet();
  return !ds.Active() || ds.Eof();
}

int TDataSourceRows::FieldCount() const {
  db::TDataSet& ds = DataSet();
  return ds.Active() ? ds.FieldCount() : 0;
}

std::string TDataSourceRows::FieldName(int index) const { return DataSet().Fields(index).FieldName(); }

FieldKind TDataSourceRows::FieldType(int index) const {
  switch (DataSet().Fields(index).DataType()) {
    case db::ftString: return FieldKind::Text;
    case db::ftInteger: return FieldKind::Integer;
    case db::ftFloat: return FieldKind::Float;
    case db::ftDateTime: return FieldKind::DateTime;
    case db::ftMemo: return FieldKind::Memo;
    case db::ftBlob: return FieldKind::Blob;
    case db::ftBoolean: return FieldKind::Boolean;
    default: return FieldKind::Unknown;
  }
}

Variant TDataSourceRows::FieldValue(int index) const { return DataSet().Fields(index).Value(); }

std::string TDataSourceRows::SessionUser() const {
  // Only an open query knows its session; asking a closed one would log in.
  auto* q = dynamic_cast<db::TQuery*>(source_ ? source_->DataSet() : nullptr);
  if (!q || !q->Active()) return {};
  return q->Database().Connection().Session().user;
}

}  // namespace korva::report
