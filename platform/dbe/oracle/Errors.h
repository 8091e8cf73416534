// Oracle-style error texts of the dialect layer. Every failure of the layer is
// an EDatabaseError whose message starts with the ORA- code, so the error
// window can have the server word it; parse and resolution errors add the
// line and column of the construct.
#pragma once
#include <string>
#include <string_view>

#include "rtl/Exceptions.h"

namespace korva::dbe::oracle {

struct SrcPos {
  int offset = 0;
  int line = 1;
  int column = 1;
};

// "ORA-00933: SQL command not properly ended (line 1, column 25)".
[[noreturn]] void Fail(std::string_view code, std::string_view text, const SrcPos& pos);
// Without a position (run-time errors of the SQL functions).
[[noreturn]] void Fail(std::string_view code, std::string_view text);

// ORA-03001 naming the construct that the layer does not translate.
[[noreturn]] void Unsupported(std::string_view construct, const SrcPos& pos);

// ORA-00904 for a (possibly dotted) name: "A"."B": invalid identifier.
[[noreturn]] void InvalidIdentifier(std::string_view dottedQuoted, const SrcPos& pos);

std::string FormatError(std::string_view code, std::string_view text, const SrcPos* pos);

}  // namespace korva::dbe::oracle
