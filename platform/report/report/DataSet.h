// The data a report reads: an abstract forward cursor over rows with named,
// typed fields. Data-access components plug in through an adapter; tests and
// tools use the in-memory set below.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rtl/Variant.h"

namespace korva::report {

enum class FieldKind { Unknown, Integer, Float, Text, Memo, DateTime, Boolean, Blob };

class ReportDataSet {
public:
  virtual ~ReportDataSet() = default;

  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;

  virtual int FieldCount() const = 0;
  virtual std::string FieldName(int index) const = 0;
  virtual FieldKind FieldType(int index) const = 0;
  // The value of a field in the current row (Null when the field is empty).
  virtual Variant FieldValue(int index) const = 0;
  // The user of the database session the rows come from; empty when unknown.
  virtual std::string SessionUser() const { return {}; }
};

// Rows kept in memory; handy for fixtures, tools and small listings.
class MemoryDataSet : public ReportDataSet {
public:
  int AddField(std::string name, FieldKind kind);
  // A row holds one value per field, in field order (missing values are Null).
  void AppendRow(std::vector<Variant> values);
  std::size_t RowCount() const { return rows_.size(); }

  void First() override { row_ = 0; }
  void Next() override { if (row_ < rows_.size()) ++row_; }
  bool Eof() const override { return row_ >= rows_.size(); }
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  std::string FieldName(int index) const override;
  FieldKind FieldType(int index) const override;
  Variant FieldValue(int index) const override;

private:
  struct Field { std::string name; FieldKind kind; };
  std::vector<Field> fields_;
  std::vector<std::vector<Variant>> rows_;
  std::size_t row_ = 0;
};

// The report's view of a data set: the detail band repeats once per row and
// field components find their fields by name, ignoring case.
class DataPipeline {
public:
  explicit DataPipeline(std::string name = {}) : Name(std::move(name)) {}

  std::string Name;
  std::string UserName;

  void SetDataSet(ReportDataSet* ds) { dataSet_ = ds; }
  ReportDataSet* DataSet() const { return dataSet_; }

  // Index of the field named `field` (case ignored), -1 when there is none.
  int IndexOf(const std::string& field) const;

private:
  ReportDataSet* dataSet_ = nullptr;
};

}  // namespace korva::report
