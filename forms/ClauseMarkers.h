// The clause-marker convention: two comment lines in a statement's text mark
// where the filter clause and the ordering clause go, so a window can
// rewrite the filter and the ordering of a query it did not write. The
// base consultation window and the search dialogs share these rules.
#pragma once
#include <string>
#include <string_view>
#include "rtl/StringList.h"

namespace korva::clause {

inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// Index of the last line containing `marker` (exact, case-sensitive). A
// marker on the first line counts as missing: 0 means "not found".
int FindMarker(const TStringList& sql, std::string_view marker);

// `name` as a quoted identifier: in double quotes, inner quotes doubled.
std::string QuoteIdentifier(std::string_view name);

// Replaces the filter: deletes the WHERE marker line and the old filter lines
// up to the ORDER BY marker, then puts the WHERE marker and `filterLine` there.
void ReplaceFilter(TStringList& sql, const std::string& filterLine);

// Replaces the ordering: deletes the ORDER BY marker line and everything
// after it, then appends the marker and `orderLine`. A statement without the
// marker keeps all its lines (nothing is deleted) and gets both appended.
void ReplaceOrdering(TStringList& sql, const std::string& orderLine);

// Title-click ordering of the consultation windows: like ReplaceOrdering,
// but a statement without an ORDER BY marker first gets a WHERE marker line.
void OrderByColumn(TStringList& sql, std::string_view fieldName);

}  // namespace korva::clause
