// What the user reads when a file of theirs cannot be written: the path and
// the cause in Portuguese ("o disco está cheio", "a pasta não existe"),
// never a system text in another language and never silence.
#pragma once
#include <string>

#include "rtl/Exceptions.h"

namespace korva::office {

// The cause of a system error number, as a clause: "o disco está cheio".
std::string MotivoDaFalha(int error);

// "Não foi possível gravar o arquivo <path>: <cause>."
std::string MensagemDeFalha(const std::string& path, int error);

// The same for a failure the file layer reported (rtl/FileReplacement.h
// names the path and the system's text for the error); a message that
// names no known cause is kept after the path.
std::string MensagemDeFalha(const std::string& path, const Exception& e);

// The system error number a file-layer message ends with; 0 when none.
int ErroDaMensagem(const std::string& message);

}  // namespace korva::office
