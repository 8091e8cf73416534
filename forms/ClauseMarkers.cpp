#include "ClauseMarkers.h"

namespace korva::clause {

int FindMarker(const TStringList& sql, std::string_view marker) {
  int found = 0;
  for (int i = 0; i < sql.Count(); ++i)
    if (sql[i].find(marker) != std::string::npos) found = i;
  return found;
}

std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void ReplaceFilter(TStringList& sql, const std::string& filterLine) {
  int w = FindMarker(sql, kWhereMarker);
  int o = FindMarker(sql, kOrderByMarker);
  if (o > w)
    for (int i = 0; i < o - w; ++i) sql.Delete(w);
  sql.Insert(w, kWhereMarker);
  sql.Insert(w + 1, filterLine);
}

void ReplaceOrdering(TStringList& sql, const std::string& orderLine) {
  int o = FindMarker(sql, kOrderByMarker);
  if (o > 0)
    while (sql.Count() > o) sql.Delete(sql.Count() - 1);
  sql.Add(kOrderByMarker);
  sql.Add(orderLine);
}

void OrderByColumn(TStringList& sql, std::string_view fieldName) {
  int o = FindMarker(sql, kOrderByMarker);
  if (o > 0)
    while (sql.Count() > o) sql.Delete(sql.Count() - 1);
  else
    sql.Add(kWhereMarker);
  sql.Add(kOrderByMarker);
  sql.Add("ORDER BY " + QuoteIdentifier(fieldName));
}

}  // namespace korva::clause
