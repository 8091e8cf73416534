// Lexer of the Oracle dialect: turns a statement text into tokens with their
// positions. Comments (/* */ and --) and blanks are skipped; unquoted words
// are kept as written (the parser folds them), quoted identifiers and string
// literals are unquoted. A word followed by "." is still a plain word: the
// parser builds dotted names.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "oracle/Errors.h"

namespace korva::dbe::oracle {

enum class Tok {
  End,
  Word,        // unquoted identifier or keyword (text as written)
  QuotedId,    // "identifier" (text without quotes, "" undoubled)
  String,      // 'text' (without quotes, '' undoubled); also N'..' and q'[..]'
  Number,      // 12, 1.5, .5, 1e3
  Bind,        // :name or :1 (text = name as written, without the colon)
  LParen, RParen, Comma, Dot, Semicolon,
  Plus, Minus, Star, Slash, Concat,            // + - * / ||
  Eq, Ne, Lt, Le, Gt, Ge,                      // = <> != ^= < <= > >=
  Assign,                                      // := (blocks)
  Arrow,                                       // => (named arguments)
};

struct Token {
  Tok kind = Tok::End;
  std::string text;
  SrcPos pos;
  int end = 0;          // offset just past the token
};

// Splits the whole text; throws EDatabaseError (ORA-00911, ORA-01756,
// ORA-01740) on characters or quotes that cannot start or end a token.
std::vector<Token> Tokenize(std::string_view sql);

// Upper-case form of an unquoted word, as Oracle folds it (every letter).
std::string FoldWord(std::string_view word);

}  // namespace korva::dbe::oracle
