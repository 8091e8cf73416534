// Builds and throws the ORA- style errors of the dialect layer.
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

std::string FormatError(std::string_view message, const SrcPos* pos) {
  std::string m(message);
  if (pos) {
    m += " (line " + std::to_string(pos->line) + ", column " + std::to_string(pos->column) + ")";
  }
  return m;
}

void Fail(const OraError& e, const SrcPos& pos) { throw EDatabaseError(FormatError(ora::Message(e), &pos)); }

void Fail(const OraError& e, std::initializer_list<std::string_view> details, const SrcPos& pos) {
  throw EDatabaseError(FormatError(ora::Message(e, details), &pos));
}

void Fail(const OraError& e, std::initializer_list<std::string_view> details) {
  throw EDatabaseError(ora::Message(e, details));
}

void Unsupported(std::string_view construct, const SrcPos& pos) { Fail(ora::k03001, {construct}, pos); }

// Takes k00904, whose text adds no quotes of its own, because the name comes in quoted;
// k00904Named would put a second pair around it.
void InvalidIdentifier(std::string_view dottedQuoted, const SrcPos& pos) { Fail(ora::k00904, {dottedQuoted}, pos); }

}  // namespace korva::dbe::oracle
