// The server's wording of error texts and its message table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "routines/ErrorMessages.h"

namespace korva::host {
namespace {

std::optional<std::string> Table(int code) {
  for (const auto& m : StandardErrorMessages())
    if (m.code == code) return std::string(m.text);
  return std::nullopt;
}

TEST(ErrorWording, Cases) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      // Known codes take the table's text.
      {"ORA-00942: table or view does not exist", "Tabela ou visão inexistente."},
      {"ORA-00001: unique constraint (KORVA.PK_X) violated", "Registro duplicado: já existe um registro com esta chave."},
      {"ORA-01476: divisor is equal to zero", "Divisão por zero."},
      {"ORA-12899: value too large for column \"KORVA_VEN\".\"PEDIDO\".\"NUMERO_PEDIDO\" (actual: 20, maximum: 15)",
       "Valor grande demais para o campo.\nVerifique o tamanho do texto informado."},
      {"[Oracle][ODBC]ORA-03113: end-of-file on communication channel",
       "A conexão com o banco de dados foi interrompida.\nConecte-se novamente."},
      // An application error yields its own text, up to the error stack.
      {"ORA-20001: Pedido já faturado.\nORA-06512: at \"KORVA_VEN.PKG_PEDIDO\", line 12", "Pedido já faturado."},
      {"ORA-20999: Primeira linha\nsegunda linha\r\nORA-06512: at line 1", "Primeira linha\nsegunda linha"},
      {"ORA-20500:Sem espaço após o código", "Sem espaço após o código"},
      // Unknown codes are passed over; a later known or application code decides.
      {"ORA-06550: line 1, column 7:\nORA-00942: table or view does not exist", "Tabela ou visão inexistente."},
      {"ORA-04088: error during execution of trigger\nORA-20010: Cliente bloqueado", "Cliente bloqueado"},
      // The first code that decides wins.
      {"ORA-01476: divisor is equal to zero\nORA-20001: depois", "Divisão por zero."},
      // Nothing that decides: the first line.
      {"ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X' must be declared", "ORA-06550: line 1, column 7:"},
      {"Access violation at address 0040A2B1\r\nsecond line", "Access violation at address 0040A2B1"},
      {"ORA-009420: six digits are no code", "ORA-009420: six digits are no code"},
      {"ORA-0094: four digits are no code", "ORA-0094: four digits are no code"},
      {"ORA-20001:   \nORA-06512: at line 1", "ORA-20001:   "},   // empty own text: first line
      // Blank lines first: the first line that says something.
      {"\nValor inválido para o campo", "Valor inválido para o campo"},
      {"\r\n \t\r\n\rsegunda linha\nterceira", "segunda linha"},
      // Nothing to say at all: never an empty message.
      {"", "Ocorreu um erro sem descrição."},
      {" \r\n\n\t", "Ocorreu um erro sem descrição."},
  };
  for (const auto& c : cases) EXPECT_EQ(WordError(c.text, Table), c.expected) << c.text;
}

TEST(ErrorWording, LongTextsAreWordedWhole) {
  // An application error of many lines keeps them all, up to the stack;
  // the table is asked once per code however often it occurs.
  std::string own = "Lote recusado:";
  for (int i = 0; i < 20000; ++i) own += "\nItem " + std::to_string(i) + ": ok";
  std::string stack;
  for (int i = 0; i < 500; ++i) stack += "\nORA-06512: at line " + std::to_string(i);
  std::map<int, int> asked;
  const auto counting = [&](int code) {
    ++asked[code];
    return Table(code);
  };
  EXPECT_EQ(WordError("ORA-20001: " + own + stack, counting), own);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(WordError("ORA-06550: x" + stack + "\nORA-01476: divisor is equal to zero", counting), "Divisão por zero.");
  EXPECT_EQ(asked, (std::map<int, int>{{6512, 1}, {6550, 1}, {1476, 1}}));
}

TEST(ErrorWording, MessageTableCoversTheCommonCodesOnce) {
  std::set<int> codes;
  for (const auto& m : StandardErrorMessages()) {
    EXPECT_TRUE(codes.insert(m.code).second) << "repeated code " << m.code;
    EXPECT_FALSE(m.text.empty());
    EXPECT_LE(m.text.size(), 4000u);
    EXPECT_FALSE(m.code >= 20000 && m.code <= 20999) << "application errors carry their own text";
  }
  // No connection, table missing, unique key, value too large, divisor zero.
  for (int code : {3113, 3114, 12541, 942, 1, 12899, 1438, 1476, 1017, 1400, 2291, 2292})
    EXPECT_TRUE(codes.count(code)) << code;
}

}  // namespace
}  // namespace korva::host
