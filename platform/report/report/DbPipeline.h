// A report pipeline over a data source of the data-access components: the
// detail band repeats once per row of the source's dataset, and field
// components read the dataset's fields by name.
#pragma once
#include <memory>
#include <string>

#include "db/DataSet.h"
#include "report/DataSet.h"

namespace korva::report {

// The dataset behind a data source, seen as a report data set. A closed
// dataset is opened when the report starts reading it; one no control
// shows keeps no rows while the report walks it (moving back afterwards
// runs its query again).
class TDataSourceRows : public ReportDataSet {
public:
  explicit TDataSourceRows(db::TDataSource* source = nullptr) : source_(source) {}
  void SetDataSource(db::TDataSource* source) { source_ = source; }
  db::TDataSource* DataSource() const { return source_; }

  void First() override;
  void Next() override;
  bool Eof() const override;
  int FieldCount() const override;
  std::string FieldName(int index) const override;
  FieldKind FieldType(int index) const override;
  Variant FieldValue(int index) const override;
  std::string SessionUser() const override;

private:
  db::TDataSet& DataSet() const;
  void EndWalk();
  db::TDataSource* source_;
  bool forwardOnly_ = false;  // the walk made the dataset unidirectional
};

class TDBPipeline : public DataPipeline {
public:
  explicit TDBPipeline(std::string name = {}) : DataPipeline(std::move(name)) { SetDataSet(&rows_); }
  void SetDataSource(db::TDataSource* source) { rows_.SetDataSource(source); }
  db::TDataSource* DataSource() const { return rows_.DataSource(); }

private:
  TDataSourceRows rows_;
};

}  // namespace korva::report
