// Report rows straight from the cursor of a database data source.
#include "db/DataSet.h"
#include "report/DbPipeline.h"
#include "report/ReportComponents.h"

namespace korva {

std::unique_ptr<report::ReportDataSet> CursorRowsOf(TComponent* source) {
  auto* ds = dynamic_cast<db::TDataSource*>(source);
  if (!ds) return nullptr;
  return std::make_unique<report::TDataSourceRows>(ds);
}

}  // namespace korva
