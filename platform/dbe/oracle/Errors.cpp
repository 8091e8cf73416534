// Builds and throws the ORA- style errors of the dialect layer.
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

std::string FormatError(std::string_view code, std::string_view text, const SrcPos* pos) {
  std::string m;
  m.reserve(code.size() + text.size() + 32);
  m.append(code).append(": ").append(text);
  if (pos) {
    m += " (line " + std::to_string(pos->line) + ", column " + std::to_string(pos->column) + ")";
  }
  return m;
}

void Fail(std::string_view code, std::string_view text, const SrcPos& pos) {
  throw EDatabaseError(FormatError(code, text, &pos));
}

void Fail(std::string_view code, std::string_view text) {
  throw EDatabaseError(FormatError(code, text, nullptr));
}

void Unsupported(std::string_view construct, const SrcPos& pos) {
  Fail("ORA-03001", "unimplemented feature: " + std::string(construct), pos);
}

void InvalidIdentifier(std::string_view dottedQuoted, const SrcPos& pos) {
  Fail("ORA-00904", std::string(dottedQuoted) + ": invalid identifier", pos);
}

}  // namespace korva::dbe::oracle
