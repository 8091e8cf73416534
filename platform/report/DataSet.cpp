// In-memory data set and the pipeline's field lookup.
#include "report/DataSet.h"

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::report {

// Keeps rows in memory, each as wide as the field list: a field added later pads the existing rows
// with Null, and a short appended row is padded the same way. A row with too many values is
// refused. Field lookup by name goes through the pipeline to whatever data set it holds.
int MemoryDataSet::AddField(std::string name, FieldKind kind) {
  fields_.push_back({std::move(name), kind});
  for (auto& r : rows_) r.resize(fields_.size(), Variant::Null());
  return static_cast<int>(fields_.size()) - 1;
}

void MemoryDataSet::AppendRow(std::vector<Variant> values) {
  if (values.size() > fields_.size())
    throw EListError("Linha com mais valores que campos (" + std::to_string(values.size()) + ")");
  values.resize(fields_.size(), Variant::Null());
  rows_.push_back(std::move(values));
}

std::string MemoryDataSet::FieldName(int index) const {
  return fields_.at(static_cast<std::size_t>(index)).name;
}

FieldKind MemoryDataSet::FieldType(int index) const {
  return fields_.at(static_cast<std::size_t>(index)).kind;
}

Variant MemoryDataSet::FieldValue(int index) const {
  // With no current row, as in an empty set, the value is Null whatever the index.
  if (row_ >= rows_.size()) return Variant::Null();
  return rows_[row_].at(static_cast<std::size_t>(index));
}

int DataPipeline::IndexOf(const std::string& field) const {
  if (!dataSet_) return -1;
  const int n = dataSet_->FieldCount();
  // The first match wins when two fields share a name.
  for (int i = 0; i < n; ++i)
    if (AnsiSameText(dataSet_->FieldName(i), field)) return i;
  return -1;
}

}  // namespace korva::report
