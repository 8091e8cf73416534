// The engine's error table as messages: details fill the text's "{}" in
// order and are never read as placeholders themselves; a cause follows the
// text; a construct's position closes a dialect error.
#include <gtest/gtest.h>

#include <string>

#include "oracle/Errors.h"
#include "rtl/Exceptions.h"

using namespace korva;
using namespace korva::dbe;

TEST(OraErrors, MessagesReadAsTheServerWordsThem) {
  struct {
    std::string got, want;
  } const cases[] = {
      {ora::Message(ora::k00942), "ORA-00942: table or view does not exist"},
      {ora::Message(ora::k00600, {"catalog", "disk I/O error"}),
       "ORA-00600: internal error code, arguments: [catalog], [disk I/O error]"},
      {ora::Message(ora::k12899, {"\"KORVA\".\"CLI\".\"NOME\"", "31", "30"}),
       "ORA-12899: value too large for column \"KORVA\".\"CLI\".\"NOME\" (actual: 31, maximum: 30)"},
      // A name that looks like a placeholder stays as it is.
      {ora::Message(ora::k01919Named, {"{}"}), "ORA-01919: role '{}' does not exist"},
      {ora::WithCause(ora::k04030, "no memory for the result"),
       "ORA-04030: out of process memory: no memory for the result"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(OraErrors, DialectFailuresCarryThePosition) {
  const oracle::SrcPos pos{24, 1, 25};
  try {
    oracle::Fail(ora::k00933, pos);
    FAIL() << "no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "ORA-00933: SQL command not properly ended (line 1, column 25)");
  }
  try {
    oracle::Fail(ora::k01428, {"-1"});
    FAIL() << "no error raised";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "ORA-01428: argument '-1' is out of range");
  }
}
