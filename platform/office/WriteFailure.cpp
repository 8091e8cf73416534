// Words a file's write failure (errno and path) in Portuguese for the user.
#include "office/WriteFailure.h"

#include <cerrno>
#include <cstring>

namespace korva::office {

namespace {

// Turns system error numbers into Portuguese causes and builds the user's message from path and
// cause. The same table serves both directions: MotivoDaFalha goes from number to clause, and
// ErroDaMensagem recovers the number from the system text ending an exception's message. The
// exception overload of MensagemDeFalha chains the two, so a known cause reads the same whichever
// way it arrived.
struct Causa {
  int error;
  const char* texto;
};

constexpr Causa kCausas[] = {
    {ENOENT, "a pasta não existe"},
    {ENOTDIR, "uma parte do caminho não é uma pasta"},
    {EACCES, "não há permissão para gravar nesse local"},
    {EPERM, "não há permissão para gravar nesse local"},
    {EROFS, "o disco só permite leitura"},
    {ENOSPC, "o disco está cheio"},
    {EDQUOT, "a cota de disco do usuário acabou"},
    {EFBIG, "o arquivo passou do tamanho permitido"},
    {EISDIR, "o caminho é de uma pasta, não de um arquivo"},
    {ENAMETOOLONG, "o nome do arquivo é longo demais"},
    {ELOOP, "o caminho tem atalhos que levam uns aos outros sem fim"},
    {EIO, "houve um erro de leitura ou gravação no disco"},
    {EEXIST, "já existe um arquivo com esse nome"},
    {ETXTBSY, "o arquivo está em uso"},
};

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string MotivoDaFalha(int error) {
  for (const Causa& c : kCausas)
    if (c.error == error) return c.texto;
  // A number outside the table keeps both its value and the system's text, so the failure can
  // still be identified.
  return std::string("erro do sistema ") + std::to_string(error) + " (" + std::strerror(error) + ")";
}

std::string MensagemDeFalha(const std::string& path, int error) {
  return "Não foi possível gravar o arquivo " + path + ": " + MotivoDaFalha(error) + ".";
}

// The match is on strerror's wording, so the message must have been made under the same message
// locale. One ending in ": " and the text for ENOSPC gives ENOSPC.
int ErroDaMensagem(const std::string& message) {
  for (const Causa& c : kCausas)
    if (EndsWith(message, std::string(": ") + std::strerror(c.error))) return c.error;
  return 0;
}

std::string MensagemDeFalha(const std::string& path, const Exception& e) {
  if (const int error = ErroDaMensagem(e.Message)) return MensagemDeFalha(path, error);
  // This ending is no strerror text, so the table cannot recognise it.
  if (EndsWith(e.Message, ": not a regular file"))
    return "Não foi possível gravar o arquivo " + path + ": o caminho não é de um arquivo comum.";
  return "Não foi possível gravar o arquivo " + path + ": " + e.Message;
}

}  // namespace korva::office
