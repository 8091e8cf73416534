// The clause-marker convention: two comment lines in a statement's text mark
// where the filter clause and the ordering clause go, so a window can
// rewrite the filter and the ordering of a query it did not write. The
// base consultation window and the search dialogs share these rules. They
// work on any list of lines with Count, [], Delete, Insert and Add (a
// string list or a query's statement lines).
#pragma once
#include <string>
#include <string_view>

namespace korva::clause {

inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// Index of the last line containing `marker` (exact, case-sensitive). A
// marker on the first line counts as missing: 0 means "not found".
template <class Lines>
int FindMarker(const Lines& sql, std::string_view marker) {
  int found = 0;
  for (int i = 0; i < sql.Count(); ++i)
    if (std::string_view(sql[i]).find(marker) != std::string_view::npos) found = i;
  return found;
}

// `name` as a quoted identifier: in double quotes, inner quotes doubled.
std::string QuoteIdentifier(std::string_view name);

// Replaces the filter: deletes the WHERE marker line and the old filter lines
// up to the ORDER BY marker, then puts the WHERE marker and `filterLine` there.
template <class Lines>
void ReplaceFilter(Lines& sql, const std::string& filterLine) {
  int w = FindMarker(sql, kWhereMarker);
  int o = FindMarker(sql, kOrderByMarker);
  if (o > w)
    for (int i = 0; i < o - w; ++i) sql.Delete(w);
  sql.Insert(w, kWhereMarker);
  sql.Insert(w + 1, filterLine);
}

// Replaces the ordering: deletes the ORDER BY marker line and everything
// after it, then appends the marker and `orderLine`. A statement without the
// marker keeps all its lines (nothing is deleted) and gets both appended.
template <class Lines>
void ReplaceOrdering(Lines& sql, const std::string& orderLine) {
  int o = FindMarker(sql, kOrderByMarker);
  if (o > 0)
    while (sql.Count() > o) sql.Delete(sql.Count() - 1);
  sql.Add(kOrderByMarker);
  sql.Add(orderLine);
}

// Title-click ordering of the consultation windows: like ReplaceOrdering,
// but a statement without an ORDER BY marker first gets a WHERE marker line.
template <class Lines>
void OrderByColumn(Lines& sql, std::string_view fieldName) {
  int o = FindMarker(sql, kOrderByMarker);
  if (o > 0)
    while (sql.Count() > o) sql.Delete(sql.Count() - 1);
  else
    sql.Add(kWhereMarker);
  sql.Add(kOrderByMarker);
  sql.Add("ORDER BY " + QuoteIdentifier(fieldName));
}

}  // namespace korva::clause
