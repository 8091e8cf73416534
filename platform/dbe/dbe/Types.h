// Shared vocabulary of the database engine: field types and descriptions,
// the per-session state that SQL functions and server routines read.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "rtl/Variant.h"

namespace korva::dbe {

// Field types as clients see them (NUMBER -> Float, DATE -> DateTime,
// VARCHAR2(n)/CHAR(n) -> Text of size n, CLOB -> Memo, BLOB -> Blob).
enum class FieldType { Unknown, Integer, Float, Text, DateTime, Memo, Blob };

struct FieldDesc {
  std::string name;                 // as reported: upper case unless quoted, repeats get _1, _2
  FieldType type = FieldType::Unknown;
  int size = 0;                     // text length; 0 otherwise
};

// State that lives as long as a session: NLS settings, the user, and the
// variables that server packages keep per session (e.g. the current company).
struct SessionState {
  std::string user = "KORVA";
  std::string nlsDateFormat = "DD-MON-RR";
  std::map<std::string, Variant> packageVars;   // key "SCHEMA.PACKAGE.VAR", upper case
  std::map<std::string, bool> enabledRoles;
  std::string currentSchema;                    // unqualified names; empty means the user's schema
  std::map<std::string, std::string> nls;       // other ALTER SESSION NLS_* settings, upper-case names
  // When set, SYSDATE returns this moment instead of the clock (the host's
  // fixed date, for exercising clock-dependent behaviour).
  std::optional<double> fixedDate;
};

}  // namespace korva::dbe
