// Message table content and the wording rule of the error function.
#include "routines/ErrorMessages.h"

#include <array>
#include <set>

namespace korva::host {

namespace {

// Turns the raw text of a database error into the sentence a user reads, and holds the Portuguese
// messages the message table is filled with. WordError walks the text from one ORA code to the
// next through NextCode and CodeAt, and stops at the first code that yields a text:
// ApplicationText cuts it out of the error itself, or the caller's lookup supplies it.
// FirstLineWithWords serves when no code decides. WordError never reads kMessages directly, so a
// changed entry shows only where the lookup's source has been filled again.
constexpr std::array kMessages = {
    ErrorMessage{1, "Registro duplicado: já existe um registro com esta chave."},
    ErrorMessage{18, "O número máximo de sessões foi atingido. Tente novamente mais tarde."},
    ErrorMessage{28, "Sua sessão foi encerrada pelo administrador. Conecte-se novamente."},
    ErrorMessage{54, "O registro está sendo alterado por outro usuário. Aguarde e tente novamente."},
    ErrorMessage{60, "Conflito de bloqueio com outro usuário (deadlock).\nA operação foi desfeita; tente novamente."},
    ErrorMessage{904, "Coluna inválida na instrução SQL."},
    ErrorMessage{907, "Falta um parêntese na instrução SQL."},
    ErrorMessage{933, "Instrução SQL encerrada incorretamente."},
    ErrorMessage{936, "Falta uma expressão na instrução SQL."},
    ErrorMessage{942, "Tabela ou visão inexistente."},
    ErrorMessage{1008, "Nem todos os parâmetros da consulta foram informados."},
    ErrorMessage{1012, "Não há conexão com o banco de dados."},
    ErrorMessage{1013, "Operação cancelada pelo usuário."},
    ErrorMessage{1017, "Usuário ou senha inválidos."},
    ErrorMessage{1031, "Privilégios insuficientes para esta operação."},
    ErrorMessage{1033, "O banco de dados está sendo iniciado ou encerrado.\nTente novamente em alguns minutos."},
    ErrorMessage{1034, "O banco de dados não está disponível."},
    ErrorMessage{1400, "Campo obrigatório não preenchido."},
    ErrorMessage{1403, "Nenhum registro encontrado."},
    ErrorMessage{1407, "Campo obrigatório não pode ficar vazio."},
    ErrorMessage{1422, "A consulta retornou mais de um registro onde se esperava apenas um."},
    ErrorMessage{1438, "Valor numérico maior que o permitido para o campo."},
    ErrorMessage{1476, "Divisão por zero."},
    ErrorMessage{1555, "Os dados foram alterados durante a consulta.\nExecute-a novamente."},
    ErrorMessage{1722, "Número inválido."},
    ErrorMessage{1830, "Data em formato inválido: há caracteres a mais."},
    ErrorMessage{1840, "Valor de data inválido para o formato."},
    ErrorMessage{1843, "Mês inválido."},
    ErrorMessage{1847, "Dia do mês inválido."},
    ErrorMessage{1858, "Foi encontrado um caractere onde se esperava um número."},
    ErrorMessage{1861, "Data em formato inválido."},
    ErrorMessage{1924, "Papel de acesso não concedido ou inexistente."},
    ErrorMessage{1979, "Senha do papel de acesso inválida ou ausente."},
    ErrorMessage{2049, "Tempo esgotado aguardando a liberação de um registro bloqueado."},
    ErrorMessage{2290, "Valor não permitido para o campo."},
    ErrorMessage{2291, "Registro relacionado não encontrado."},
    ErrorMessage{2292, "Existem registros dependentes: a exclusão não é permitida."},
    ErrorMessage{3113, "A conexão com o banco de dados foi interrompida.\nConecte-se novamente."},
    ErrorMessage{3114, "Sem conexão com o banco de dados."},
    ErrorMessage{3135, "A conexão com o banco de dados foi perdida.\nConecte-se novamente."},
    ErrorMessage{4068, "O programa no servidor foi alterado. Repita a operação."},
    ErrorMessage{4091, "A tabela está sendo alterada e não pode ser lida neste momento."},
    ErrorMessage{6502, "Valor grande demais ou inválido para a variável."},
    ErrorMessage{12154, "Não foi possível localizar o banco de dados informado."},
    ErrorMessage{12170, "Tempo esgotado ao conectar ao banco de dados."},
    ErrorMessage{12514, "O serviço de banco de dados não está registrado no servidor."},
    ErrorMessage{12541, "Servidor de banco de dados inacessível."},
    ErrorMessage{12560, "Erro de comunicação com o banco de dados."},
    ErrorMessage{12899, "Valor grande demais para o campo.\nVerifique o tamanho do texto informado."},
    ErrorMessage{28000, "Conta de usuário bloqueada. Procure o administrador do sistema."},
    ErrorMessage{28001, "A senha do usuário expirou. Procure o administrador do sistema."},
};

// Compares against ASCII bounds, so the negative char values that UTF-8 bytes may have are simply
// no digits; std::isdigit would be undefined for them.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `end` is one past the last digit: the application text begins there and the next search resumes
// there. `value` loses leading zeros, so ORA-00942 becomes 942, the form the message table uses.
struct Code {
  int value;
  std::size_t start, end;   // of "ORA-nnnnn"
};

// "ORA-" followed by five digits (and no sixth) right at `at`.
std::optional<Code> CodeAt(std::string_view t, std::size_t at) {
  // `at` may equal the text's length, where compare sees an empty piece and finds no match; beyond
  // it compare would throw.
  if (t.compare(at, 4, "ORA-") != 0) return std::nullopt;
  std::size_t j = at + 4;
  int value = 0, digits = 0;
  while (j < t.size() && IsDigit(t[j]) && digits < 6) value = value * 10 + (t[j++] - '0'), ++digits;
  // The loop reads up to six digits so that a longer number shows itself: "ORA-009421" gives
  // digits = 6 and "ORA-942" gives 3, and both are refused. Six digits also keep value far below
  // int's limit.
  if (digits != 5) return std::nullopt;
  return Code{value, at, j};
}

// The next code at or after pos.
std::optional<Code> NextCode(std::string_view t, std::size_t pos) {
  for (;;) {
    const auto at = t.find("ORA-", pos);
    if (at == std::string_view::npos) return std::nullopt;
    if (auto c = CodeAt(t, at)) return c;
    // A false hit such as "ORA-12" is stepped over by its four-character prefix, so the search
    // moves forward and a real code later in the text is still found.
    pos = at + 4;
  }
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimRightCopy(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && Blank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// The application error's own text: after "ORA-2nnnn:" up to the next line
// that starts with an ORA code.
std::string ApplicationText(std::string_view t, const Code& c) {
  // With "ORA-20001: Saldo insuficiente\nORA-06512: ..." b ends up on the "S", and the newline
  // before ORA-06512 sets e, leaving "Saldo insuficiente". The colon is optional. Line breaks are
  // not skipped here, so a code with nothing after it on its line gives an empty text when the
  // next line starts with a code.
  std::size_t b = c.end;
  if (b < t.size() && t[b] == ':') ++b;
  while (b < t.size() && (t[b] == ' ' || t[b] == '\t')) ++b;
  std::size_t e = t.size();
  // Each line is looked at once, at its start, so a long text costs its length.
  for (std::size_t nl = t.find('\n', b); nl != std::string_view::npos; nl = t.find('\n', nl + 1)) {
    std::size_t k = nl + 1;
    while (k < t.size() && (t[k] == ' ' || t[k] == '\t')) ++k;
    // Only a code at the line's start, after spaces or tabs, ends the text; one in the middle of a
    // sentence stays part of it.
    if (CodeAt(t, k)) { e = nl; break; }
  }
  return TrimRightCopy(t.substr(b, e - b));
}

// The first line with something else than blanks.
std::string_view FirstLineWithWords(std::string_view t) {
  std::size_t start = 0;
  while (start < t.size()) {
    // Either character ends a line, so "\r\n" gives an extra empty line, which the blank test
    // passes over. The returned view points into t and lives no longer than the text behind it.
    std::size_t eol = t.find_first_of("\r\n", start);
    if (eol == std::string_view::npos) eol = t.size();
    const std::string_view line = t.substr(start, eol - start);
    for (char c : line)
      if (!Blank(c)) return line;
    start = eol + 1;
  }
  return {};
}

}  // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const ErrorMessage> StandardErrorMessages() { return kMessages; }

std::string WordError(std::string_view text, const ErrorMessageLookup& lookup) {
  // An error stack repeats its codes; the table is asked once for each.
  std::set<int> passedOver;
  for (auto c = NextCode(text, 0); c; c = NextCode(text, c->end)) {
    // Order in the text decides: a table code ahead of an application error wins if the lookup
    // knows it. An application error with no text of its own does not end the search; the next
    // code gets its turn.
    if (c->value >= 20000 && c->value <= 20999) {
      std::string own = ApplicationText(text, *c);
      if (!own.empty()) return own;
      continue;
    }
    // An empty lookup is allowed and leaves only application errors and the first line to decide.
    // A known code returns at once, so the set holds just the codes the lookup had no text for.
    if (lookup && passedOver.insert(c->value).second)
      if (auto m = lookup(c->value)) return *m;
  }
  const std::string_view line = FirstLineWithWords(text);
  return line.empty() ? std::string(kNoDescription) : std::string(line);
}

}  // namespace korva::host
