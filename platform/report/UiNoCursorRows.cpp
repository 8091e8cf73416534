// Builds without the data-access components read every data source through
// the rows it shows.
#include "report/ReportComponents.h"

namespace korva {

std::unique_ptr<report::ReportDataSet> CursorRowsOf(TComponent*) { return nullptr; }

}  // namespace korva
