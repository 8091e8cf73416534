// The load assembly report's statement as the module runs it: the SQL of
// Q_Relatorio in the module's window definition, and its filters for every
// company and manifest, driver and plate over a period.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "dbe/Engine.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "ui/Dfm.h"

namespace ven122bench {

inline std::string ReportStatement() {
  const std::string path = KORVA_REPORT_DFM;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const korva::DfmDocument doc = korva::ParseDfm(text.str(), path);
  for (const auto& o : doc.root.children) {
    if (o.name != "Q_Relatorio") continue;
    for (const auto& p : o.properties) {
      if (p.name != "SQL.Strings") continue;
      std::string sql;
      for (const auto& line : p.value.list) sql += line.s + "\n";
      return sql;
    }
  }
  throw korva::Exception("no Q_Relatorio statement in " + path);
}

inline void BindEverything(korva::dbe::Statement& st, korva::TDateTime from, korva::TDateTime to) {
  using korva::Variant;
  st.Bind({{"placa", Variant("")},
           {"sequencial_romaneio", Variant(0.0)},
           {"codigo_motorista", Variant(0.0)},
           {"empresa", Variant(0.0)},
           {"data_inicial", Variant::FromDateTime(from)},
           {"data_final", Variant::FromDateTime(to + korva::EncodeTime(23, 59, 59, 0))}});
}

}  // namespace ven122bench
