// Text the screen and the printed page can show: bytes that are not UTF-8
// and NUL bytes (which would end the text early wherever it is handed on
// as a C string) become U+FFFD, one for each byte; valid text is returned
// unchanged.
#pragma once
#include <string>
#include <string_view>

namespace korva::host {

std::string DisplayableText(std::string_view bytes);

}  // namespace korva::host
