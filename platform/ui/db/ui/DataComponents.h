// The database layer's query and data source as window components: named,
// owned by the window, created from its definition ("object Q_Empresa:
// TQuery", "DataSource = DS_Empresa"). The data source hands grids and
// lookup combos a TDataView over its data set.
#pragma once
#include <vector>
#include "db/DataSet.h"
#include "db/Query.h"
#include "ui/Component.h"
#include "ui/DataView.h"

namespace korva {

class TQuery : public TComponent, public db::TQuery {
  KORVA_CLASS(TQuery)
public:
  explicit TQuery(TComponent* owner);
  using TComponent::Name;
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;

private:
  bool openWhenLoaded_ = false;
};

// Rows of a data set as the data-aware controls read them. The data set
// keeps every row it has read, so the view reads ahead through it (never
// moving its current record) and holds no copies of its own: what a grid
// paints is always what the data set holds now, edits included, and any
// change the data set announces (a move, an edit, EnableControls after bulk
// edits, a reopening) repaints it.
class TDataSetView : public TDataView, public db::TDataLink {
public:
  explicit TDataSetView(db::TDataSource* source) { SetDataSource(source); }
  ~TDataSetView() override { SetDataSource(nullptr); }

  bool Active() const override { return db::TDataLink::Active(); }
  int FieldCount() const override;
  std::string FieldName(int field) const override;
  std::string DisplayLabel(int field) const override;
  TAlignment FieldAlignment(int field) const override;
  int DisplayWidth(int field) const override;
  bool HasRow(int row) override;
  int RowsKnown() const override;
  bool AtEnd() const override;
  int CurrentRow() const override;
  void SetCurrentRow(int row) override;
  Variant Value(int row, int field) override;
  std::string DisplayText(int row, int field) override;
  bool CanModify(int field) const override;
  void SetValue(int row, int field, const Variant& v) override;
  bool Statement(TStringList& lines) const override;
  void SetStatement(const TStringList& lines) override;
  void Open() override;
  void Close() override;

  void ActiveChanged() override { Changed(); }
  void DataSetChanged() override { Changed(); }
  void RecordChanged(db::TField*) override { Changed(); }
  // The rows show where a control reads the view.
  bool ShowsRows() const override { return Subscribed(); }
};

class TDataSource : public TComponent, public db::TDataSource, public IDataViewProvider {
  KORVA_CLASS(TDataSource)
public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;
  using TComponent::Name;
  TDataView* DataView() override { return &view_; }
  bool SetProperty(TReader& r, const std::string& name, const DfmValue& v) override;
  void Loaded() override;

protected:
  void Notification(TComponent* c, TOperation op) override;

private:
  TDataSetView view_;
};

}  // namespace korva
