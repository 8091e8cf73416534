// Wording of database errors for users: the message table's content and the
// rule korva.pkg_erro.mensagem_erro applies to an exception text.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korva::host {

struct ErrorMessage {
  int code;                  // the number after "ORA-"
  std::string_view text;     // Portuguese; may have several lines
};

// The rows korva.mensagem_erro is installed with.
std::span<const ErrorMessage> StandardErrorMessages();

// Looks up a code in the message table; nullopt when it has no row.
using ErrorMessageLookup = std::function<std::optional<std::string>(int code)>;

// What a text with nothing to say is worded as.
inline constexpr std::string_view kNoDescription = "Ocorreu um erro sem descrição.";

// The rule: the ORA codes of the text are taken in order of appearance; an
// application error (ORA-20000 to ORA-20999) yields its own text, without the
// code, up to the next line that starts with an ORA code (the error stack);
// a code of the message table yields the table's text; other codes are
// passed over (the table is asked once per code). With no code that decides,
// the result is the text's first line that is not blank, and kNoDescription
// when there is none: the result is never empty.
std::string WordError(std::string_view text, const ErrorMessageLookup& lookup);

}  // namespace korva::host
