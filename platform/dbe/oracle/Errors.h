// The engine's errors, Oracle-style: one table of codes and their wording,
// and the failures of the dialect layer built from it. Every failure of the
// layer is an EDatabaseError whose message starts with the ORA- code, so the
// error window can have the server word it; parse and resolution errors add
// the line and column of the construct.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "rtl/Exceptions.h"

namespace korva::dbe {

// An error's code and text. "{}" in the text stands for a detail (a name, a
// value) given when the error is raised, in order.
struct OraError {
  // Both members are views that own nothing, so the characters they point at must outlive the
  // OraError. The constants below meet this by naming string literals; one built from a temporary
  // std::string would be left dangling.
  std::string_view code;
  // Holds the wording alone. Message puts the code and ": " in front, so a code repeated here
  // would be printed twice.
  std::string_view text;
};

namespace ora {

// "ORA-00942: table or view does not exist"; details fill the text's "{}".
inline std::string Message(const OraError& e, std::initializer_list<std::string_view> details = {}) {
  std::string m;
  // The 2 is for the ": " between code and text. Details are not counted, so long ones may still
  // make the string grow.
  m.reserve(e.code.size() + e.text.size() + 2);
  m.append(e.code).append(": ");
  // `d` moves on only when a placeholder is filled, which ties the details to the "{}" marks by
  // order. A wrong number of details raises nothing: with too few, the later "{}" stay in the
  // message as written; with too many, the extra ones are dropped.
  auto d = details.begin();
  for (std::size_t i = 0; i < e.text.size(); ++i) {
    // The check for a remaining detail comes first, so `*d` is not read past the end of the list.
    // At the last character compare() sees one character instead of two, which cannot equal "{}",
    // so the text is not overrun either.
    if (d != details.end() && e.text.compare(i, 2, "{}") == 0) {
      // The detail goes straight to the output and is not scanned again, so a name or value that
      // itself contains "{}" is printed as it is and uses up no further detail.
      m.append(*d++);
      // Steps over the "}" while the loop's own increment steps over the "{". In k01428 the mark
      // starts at index 10: `i` becomes 11 here, then 12 in the loop, and copying goes on with the
      // closing quote.
      ++i;
    } else {
      m += e.text[i];
    }
  }
  return m;
}

// The error followed by what the server or the system said of it.
inline std::string WithCause(const OraError& e, std::string_view cause) {
  // No details are passed on, so an error whose text has a "{}" would show it unfilled; this suits
  // the texts without one. k01653 with the cause "disk full" gives "ORA-01653: unable to extend
  // table: disk full".
  return Message(e).append(": ").append(cause);
}

// Named by code; a code worded more than one way has a suffix per wording.
inline constexpr OraError k00001{"ORA-00001", "unique constraint ({}) violated"};
// `inline constexpr` lets every source file that includes this header share one object per error,
// with nothing to initialise at run time, so the constants can be used even while other static
// objects are being built.
inline constexpr OraError k00028{"ORA-00028", "your session has been killed"};
inline constexpr OraError k00054{"ORA-00054", "resource busy and acquire with NOWAIT specified or timeout expired"};
inline constexpr OraError k00060{"ORA-00060", "deadlock detected while waiting for resource"};
// Takes two details. Pass an empty string for an argument that has no value: "x" and "" give "[x],
// []", while "x" alone would leave "[x], [{}]".
inline constexpr OraError k00600{"ORA-00600", "internal error code, arguments: [{}], [{}]"};
inline constexpr OraError k00900{"ORA-00900", "invalid SQL statement"};
inline constexpr OraError k00901{"ORA-00901", "invalid CREATE command"};
inline constexpr OraError k00902{"ORA-00902", "invalid datatype"};
inline constexpr OraError k00903{"ORA-00903", "invalid table name"};
// The name is printed exactly as given, which fits a name that is already quoted, dotted or not.
// InvalidIdentifier raises this one.
inline constexpr OraError k00904{"ORA-00904", "{}: invalid identifier"};
// Adds the quotes itself, so the detail must be the bare name: EMP gives "EMP" in quotes, and a
// name quoted beforehand would show them twice.
inline constexpr OraError k00904Named{"ORA-00904", "\"{}\": invalid identifier"};
// The whole wording comes from the detail; the table adds only the code in front. Raised without a
// detail, the message would read "ORA-00904: {}".
inline constexpr OraError k00904Server{"ORA-00904", "{}"};
inline constexpr OraError k00905{"ORA-00905", "missing keyword"};
inline constexpr OraError k00906{"ORA-00906", "missing left parenthesis"};
inline constexpr OraError k00907{"ORA-00907", "missing right parenthesis"};
inline constexpr OraError k00908{"ORA-00908", "missing NULL keyword"};
inline constexpr OraError k00909{"ORA-00909", "invalid number of arguments"};
inline constexpr OraError k00910{"ORA-00910", "specified length too long for its datatype"};
inline constexpr OraError k00911{"ORA-00911", "invalid character"};
inline constexpr OraError k00913{"ORA-00913", "too many values"};
inline constexpr OraError k00917{"ORA-00917", "missing comma"};
inline constexpr OraError k00918{"ORA-00918", "column ambiguously defined"};
inline constexpr OraError k00920{"ORA-00920", "invalid relational operator"};
inline constexpr OraError k00921{"ORA-00921", "unexpected end of SQL command"};
inline constexpr OraError k00922{"ORA-00922", "missing or invalid option"};
inline constexpr OraError k00923{"ORA-00923", "FROM keyword not found where expected"};
inline constexpr OraError k00925{"ORA-00925", "missing INTO keyword"};
inline constexpr OraError k00926{"ORA-00926", "missing VALUES keyword"};
inline constexpr OraError k00928{"ORA-00928", "missing SELECT keyword"};
// Order matters: the expected type is the first detail and the type found is the second. DATE and
// NUMBER give "expected DATE got NUMBER"; swapped, the message would say the opposite.
inline constexpr OraError k00932{"ORA-00932", "inconsistent datatypes: expected {} got {}"};
inline constexpr OraError k00933{"ORA-00933", "SQL command not properly ended"};
inline constexpr OraError k00934{"ORA-00934", "group function is not allowed here"};
inline constexpr OraError k00936{"ORA-00936", "missing expression"};
inline constexpr OraError k00942{"ORA-00942", "table or view does not exist"};
inline constexpr OraError k00947{"ORA-00947", "not enough values"};
inline constexpr OraError k00955{"ORA-00955", "name is already used by an existing object"};
inline constexpr OraError k00957{"ORA-00957", "duplicate column name"};
inline constexpr OraError k00960{"ORA-00960", "ambiguous column naming in select list"};
inline constexpr OraError k00971{"ORA-00971", "missing SET keyword"};
inline constexpr OraError k00979{"ORA-00979", "not a GROUP BY expression"};
inline constexpr OraError k00988{"ORA-00988", "missing or invalid password(s)"};
inline constexpr OraError k00998{"ORA-00998", "must name this expression with a column alias"};
inline constexpr OraError k01013{"ORA-01013", "user requested cancel of current operation"};
inline constexpr OraError k01017{"ORA-01017", "invalid username/password; logon denied"};
inline constexpr OraError k01031{"ORA-01031", "insufficient privileges"};
// The text ends in a space and has no "{}", so a detail given to Message would be dropped. Text
// appended directly to the result is already set apart from the word "file".
inline constexpr OraError k01157{"ORA-01157", "cannot identify/lock data file "};
// The parentheses belong to the text, as they do in k00001 and k02290, so the detail is the name
// without them.
inline constexpr OraError k01400{"ORA-01400", "cannot insert NULL into ({})"};
inline constexpr OraError k01416{"ORA-01416", "two tables cannot be outer-joined to each other"};
inline constexpr OraError k01424{"ORA-01424", "missing or illegal character following the escape character"};
inline constexpr OraError k01425{"ORA-01425", "escape character must be character string of length 1"};
inline constexpr OraError k01426{"ORA-01426", "numeric overflow"};
inline constexpr OraError k01427{"ORA-01427", "single-row subquery returns more than one row"};
inline constexpr OraError k01428{"ORA-01428", "argument '{}' is out of range"};
// The same code as k01428 for use when the offending value is not at hand; with k01428 and no
// detail the message would show '{}'.
inline constexpr OraError k01428Server{"ORA-01428", "argument is out of range"};
inline constexpr OraError k01438{"ORA-01438", "value larger than specified precision allowed for this column"};
inline constexpr OraError k01446{"ORA-01446",
                                 "cannot select ROWID from, or sample, a view with DISTINCT, GROUP BY, etc."};
inline constexpr OraError k01468{"ORA-01468", "a predicate may reference only one outer-joined table"};
inline constexpr OraError k01476{"ORA-01476", "divisor is equal to zero"};
inline constexpr OraError k01481{"ORA-01481", "invalid number format model"};
inline constexpr OraError k01489{"ORA-01489", "result of string concatenation is too long"};
inline constexpr OraError k01578{"ORA-01578", "data block corrupted"};
inline constexpr OraError k01653{"ORA-01653", "unable to extend table"};
inline constexpr OraError k01702{"ORA-01702", "a view is not appropriate here"};
inline constexpr OraError k01705{"ORA-01705", "an outer join cannot be specified on a correlation column"};
inline constexpr OraError k01719{"ORA-01719", "outer join operator (+) not allowed in operand of OR or IN"};
inline constexpr OraError k01722{"ORA-01722", "invalid number"};
inline constexpr OraError k01730{"ORA-01730", "invalid number of column names specified"};
inline constexpr OraError k01740{"ORA-01740", "missing double quote in identifier"};
inline constexpr OraError k01741{"ORA-01741", "illegal zero-length identifier"};
inline constexpr OraError k01742{"ORA-01742", "comment not properly terminated"};
inline constexpr OraError k01745{"ORA-01745", "invalid host/bind variable name"};
inline constexpr OraError k01756{"ORA-01756", "quoted string not properly terminated"};
inline constexpr OraError k01785{"ORA-01785", "ORDER BY item must be the number of a SELECT-list expression"};
inline constexpr OraError k01789{"ORA-01789", "query block has incorrect number of result columns"};
inline constexpr OraError k01790{"ORA-01790", "expression must have same datatype as corresponding expression"};
inline constexpr OraError k01791{"ORA-01791", "not a SELECTed expression"};
inline constexpr OraError k01820{"ORA-01820", "format code cannot appear in date input format"};
inline constexpr OraError k01821{"ORA-01821", "date format not recognized"};
inline constexpr OraError k01830{"ORA-01830", "date format picture ends before converting entire input string"};
// Oracle keeps two day errors apart: February 30 is a possible day number that the month lacks and
// gives this one, while day 32 fits no month and gives ORA-01847.
inline constexpr OraError k01839{"ORA-01839", "date not valid for month specified"};
inline constexpr OraError k01841{"ORA-01841", "(full) year must be between -4713 and +9999, and not be 0"};
inline constexpr OraError k01843{"ORA-01843", "not a valid month"};
inline constexpr OraError k01846{"ORA-01846", "not a valid day of the week"};
inline constexpr OraError k01847{"ORA-01847", "day of month must be between 1 and last day of month"};
inline constexpr OraError k01848{"ORA-01848", "day of year must be between 1 and 365 (366 for leap year)"};
// The range for the 12-hour clock; k01850 is the one for the 24-hour clock. Hour 0 or 13 is wrong
// under this one and right under the other.
inline constexpr OraError k01849{"ORA-01849", "hour must be between 1 and 12"};
inline constexpr OraError k01850{"ORA-01850", "hour must be between 0 and 23"};
inline constexpr OraError k01851{"ORA-01851", "minutes must be between 0 and 59"};
inline constexpr OraError k01852{"ORA-01852", "seconds must be between 0 and 59"};
inline constexpr OraError k01853{"ORA-01853", "seconds in day must be between 0 and 86399"};
inline constexpr OraError k01855{"ORA-01855", "AM/A.M. or PM/P.M. required"};
inline constexpr OraError k01856{"ORA-01856", "BC/B.C. or AD/A.D. required"};
inline constexpr OraError k01858{"ORA-01858", "a non-numeric character was found where a numeric was expected"};
inline constexpr OraError k01861{"ORA-01861", "literal does not match format string"};
inline constexpr OraError k01919{"ORA-01919", "role does not exist"};
// Use this wording when the role's name is known and k01919 when it is not. The text supplies the
// single quotes.
inline constexpr OraError k01919Named{"ORA-01919", "role '{}' does not exist"};
inline constexpr OraError k01921{"ORA-01921", "role name '{}' conflicts with another user or role name"};
inline constexpr OraError k01924{"ORA-01924", "role '{}' not granted or does not exist"};
inline constexpr OraError k01935{"ORA-01935", "missing user or role name"};
inline constexpr OraError k01937{"ORA-01937", "missing or invalid role name"};
inline constexpr OraError k01979{"ORA-01979", "missing or invalid password for role '{}'"};
inline constexpr OraError k02248{"ORA-02248", "invalid option for ALTER SESSION"};
inline constexpr OraError k02260{"ORA-02260", "table can have only one primary key"};
inline constexpr OraError k02290{"ORA-02290", "check constraint ({}) violated"};
inline constexpr OraError k02291{"ORA-02291", "integrity constraint violated - parent key not found"};
inline constexpr OraError k02292{"ORA-02292", "integrity constraint violated - child record found"};
// Unsupported fills the detail with the construct it was given, so the caller's wording reaches
// the user unchanged.
inline constexpr OraError k03001{"ORA-03001", "unimplemented feature: {}"};
inline constexpr OraError k03001OnFile{"ORA-03001", "unimplemented feature on the embedded database file"};
inline constexpr OraError k03113{"ORA-03113", "end-of-file on communication channel"};
inline constexpr OraError k03114{"ORA-03114", "not connected to ORACLE"};
inline constexpr OraError k04030{"ORA-04030", "out of process memory"};
inline constexpr OraError k06502{"ORA-06502", "PL/SQL: numeric or value error: character to number conversion error"};
inline constexpr OraError k06512{"ORA-06512", "unknown failure in a server routine"};
inline constexpr OraError k06550Call{"ORA-06550", "korva_call needs the routine's name first"};
// The message carries two codes: ORA-06550 leads, and the PLS- number is part of the text. Code
// that looks only at the start of the message sees the same ORA-06550 for all four of these
// entries.
inline constexpr OraError k06550Pls00201{"ORA-06550", "PLS-00201: identifier '{}' must be declared"};
inline constexpr OraError k06550Pls00221{"ORA-06550", "PLS-00221: '{}' is not a procedure or is undefined"};
inline constexpr OraError k06550Pls00306{"ORA-06550", "PLS-00306: wrong number or types of arguments in call to '{}'"};
// Worded like k06550Pls00221 but under another ORA- code and with the PLS number written without
// its zeros, so a search for "PLS-00221" does not find this message.
inline constexpr OraError k06553Pls221{"ORA-06553", "PLS-221: '{}' is not a procedure or is undefined"};
inline constexpr OraError k06553Pls306{"ORA-06553", "PLS-306: wrong number or types of arguments in call to '{}'"};
inline constexpr OraError k12154{"ORA-12154", "no database file given"};
// Needs two details, set apart by a colon in the text, like k12541 below. With only one, the
// message would end in ": {}".
inline constexpr OraError k12514{"ORA-12514", "TNS:listener does not currently know of service requested - {}: {}"};
inline constexpr OraError k12541{"ORA-12541", "TNS:no listener - {}: {}"};
// Shares its code with k12541 but takes no details, so the two cannot be told apart by code, only
// by the text.
inline constexpr OraError k12541Role{"ORA-12541", "TNS:no listener - the role's password could not be checked"};
inline constexpr OraError k12702{"ORA-12702", "invalid NLS parameter string used in SQL function"};
inline constexpr OraError k12705{"ORA-12705", "Cannot access NLS data files or invalid environment specified"};
// Takes three details in the order column, actual size, maximum. Details are string views, so
// sizes must be turned into text first; a std::to_string result written inside the call lives
// until the call ends. NAME, 12 and 10 give "column NAME (actual: 12, maximum: 10)".
inline constexpr OraError k12899{"ORA-12899", "value too large for column {} (actual: {}, maximum: {})"};
inline constexpr OraError k16000{"ORA-16000", "database or pluggable database open for read-only access"};
inline constexpr OraError k24374{"ORA-24374", "the statement returns no rows to fetch"};
inline constexpr OraError k25156{"ORA-25156", "old style outer join (+) cannot be used with ANSI joins"};
inline constexpr OraError k30001{"ORA-30001", "trim set should have only one character"};
inline constexpr OraError k30482{"ORA-30482", "DISTINCT option not allowed for this function"};
inline constexpr OraError k30563{"ORA-30563", "outer join operator (+) is not allowed here"};

// These entries have a PLS- code of their own, so Message starts them with "PLS-00103: " and a
// test for a leading "ORA-" does not match them.
inline constexpr OraError kPls00103EndOfFile{"PLS-00103", "Encountered the symbol \"end-of-file\""};
inline constexpr OraError kPls00103EndOfFileNoSemicolon{"PLS-00103",
                                                        "Encountered the symbol \"end-of-file\" when expecting \";\""};
// The double quotes are in the text, so pass the bare symbol: END gives "Encountered the symbol
// "END"". When there is no symbol to show, kPls00103Unexpected needs no detail.
inline constexpr OraError kPls00103Symbol{"PLS-00103", "Encountered the symbol \"{}\""};
inline constexpr OraError kPls00103Unexpected{"PLS-00103", "Encountered an unexpected symbol"};
inline constexpr OraError kPls00103UnexpectedNoSemicolon{"PLS-00103",
                                                         "Encountered an unexpected symbol when expecting \";\""};
}  // namespace ora

namespace oracle {

struct SrcPos {
  // FormatError prints only the line and column; the offset does not appear in messages.
  int offset = 0;
  int line = 1;
  int column = 1;
};

// "ORA-00933: SQL command not properly ended (line 1, column 25)".
[[noreturn]] void Fail(const OraError& e, const SrcPos& pos);
// Details come before the position, and the position is added after they are filled in, so it
// stands at the very end. As with the other overloads, control does not come back: an
// EDatabaseError is thrown, and callers need no return after the call.
[[noreturn]] void Fail(const OraError& e, std::initializer_list<std::string_view> details, const SrcPos& pos);
// Without a position (run-time errors of the SQL functions).
[[noreturn]] void Fail(const OraError& e, std::initializer_list<std::string_view> details = {});

// ORA-03001 naming the construct that the layer does not translate.
[[noreturn]] void Unsupported(std::string_view construct, const SrcPos& pos);

// ORA-00904 for a (possibly dotted) name: "A"."B": invalid identifier.
[[noreturn]] void InvalidIdentifier(std::string_view dottedQuoted, const SrcPos& pos);

// The message with the construct's position added, when there is one.
std::string FormatError(std::string_view message, const SrcPos* pos);

}  // namespace oracle
}  // namespace korva::dbe
