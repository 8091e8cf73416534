// What a written workbook file holds, read from its package without a
// spreadsheet library: enough for a program to say what it wrote.
#pragma once
#include <string>

namespace korva::office {

// The rows of the n-th sheet (from 1) up to its last one with cells, from
// the sheet's stored dimension: 0 for an empty sheet. -1 when the file is
// not a workbook this can read (no such sheet, not a zip package, a
// dimension missing).
long LinhasDaPlanilha(const std::string& path, int sheet = 1);

}  // namespace korva::office
