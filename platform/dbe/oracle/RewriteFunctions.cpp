// Rewriter, function calls: each Oracle built-in becomes a call of the SQL
// function library (ora_*) or of a SQLite built-in with the same meaning,
// with its arguments converted as Oracle converts them; server routines
// become korva_call('SCHEMA.PACKAGE.NAME', args...).
#include "oracle/Rewriter.h"

#include "oracle/Builtins.h"

namespace korva::dbe::oracle {

namespace {

ExprPtr Literal(std::string s, SrcPos pos) {
  auto e = MakeExpr(ExprKind::String, pos, std::move(s));
  // The size is taken from e->text because s has been moved from by now.
  e->type = SqlType::Of(TypeKind::Text, static_cast<int>(e->text.size()));
  return e;
}

}  // namespace

// Arguments are rewritten first, so the branches below see operands already in their SQLite form.
// Each branch converts them as needed and then replaces the node e.
void Rewriter::RewriteCall(ExprPtr& e) {
  for (auto& x : e->args) RewriteExpr(x);
  auto& a = e->args;
  const SrcPos pos = e->pos;
  const SqlType type = e->type;
  // Replacing e destroys the old node, and the reference a with it. That is why type and pos are
  // copied above, and why each branch returns right after the replacement.
  auto call = [&](const char* fn) { e = SqlCall(fn, std::move(a), type, pos); };

  // Has to come before the built-in branches, because a routine call has no builtin to read. A
  // call of HR.PAY.NET with the argument 5 becomes korva_call('HR.PAY.NET', 5), its arguments
  // passed on without conversion.
  if (e->routine) {
    std::vector<ExprPtr> args;
    args.push_back(Literal(e->routineName, pos));
    for (auto& x : a) args.push_back(std::move(x));
    e = SqlCall("korva_call", std::move(args), type, pos);
    return;
  }
  const std::string_view n = e->builtin->name;
  const std::size_t argc = a.size();
  const TypeKind t0 = argc ? a[0]->type.kind : TypeKind::Unknown;

  if (n == "COUNT" || n == "MIN" || n == "MAX" || n == "SUM" || n == "AVG") {
    if (n == "SUM" || n == "AVG") ToNumber(a[0]);
    // Saved first, since SqlCall builds a new node and both flags must be set again on it;
    // otherwise COUNT(DISTINCT X) would count repeats.
    const bool star = e->star, distinct = e->distinct;
    std::string fn(n);
    for (char& c : fn) c = static_cast<char>(c - 'A' + 'a');
    e = SqlCall(fn, std::move(a), type, pos);
    e->star = star;
    e->distinct = distinct;
    return;
  }
  if (n == "DECODE") return RewriteDecode(e);
  if (n == "NVL" || n == "COALESCE") {
    for (auto& x : a) ToType(x, type);
    // SQLite's coalesce needs at least two arguments, so a single one stands for itself.
    if (argc == 1) {
      e = std::move(a[0]);
      return;
    }
    return call("coalesce");
  }
  if (n == "NVL2") {
    // NVL2(X, 1, 0) becomes CASE WHEN X IS NOT NULL THEN 1 ELSE 0 END. The arguments of the node
    // are the test, the result and the else value, with hasElse marking the last.
    auto c = MakeExpr(ExprKind::Case, pos, "CASE");
    c->type = type;
    auto test = MakeExpr(ExprKind::IsNull, pos);
    test->negated = true;
    test->type = SqlType::Of(TypeKind::Bool);
    test->args.push_back(std::move(a[0]));
    ToType(a[1], type);
    ToType(a[2], type);
    c->args.push_back(std::move(test));
    c->args.push_back(std::move(a[1]));
    c->args.push_back(std::move(a[2]));
    c->hasElse = true;
    e = std::move(c);
    return;
  }
  if (n == "NULLIF") {
    UnifyForComparison({&a[0], &a[1]});
    return call("nullif");
  }
  if (n == "TRUNC" || n == "ROUND") {
    const bool trunc = n == "TRUNC";
    // Only an operand known to be a date takes the date form, where the second argument is a
    // format and so text. Anything else, an untyped bind included, is handled as a number with
    // numeric digits.
    if (t0 == TypeKind::Date) {
      if (argc == 2) ToText(a[1]);
      return call(trunc ? "ora_trunc_date" : "ora_round_date");
    }
    NoteBind(*a[0]);
    for (auto& x : a) ToNumber(x);
    return call(trunc ? "ora_trunc" : "ora_round");
  }
  if (n == "TO_CHAR") {
    // Without a format the conversion to text is the whole job, so no call remains.
    if (argc == 1) {
      ExprPtr x = std::move(a[0]);
      ToText(x);
      x->type = type;
      e = std::move(x);
      return;
    }
    for (std::size_t i = 1; i < argc; ++i) ToText(a[i]);
    if (t0 == TypeKind::Date) return call("ora_char_date");
    // The type is not known at translation time, so the operand is passed unconverted and the
    // choice is left to ora_char_any.
    if (t0 == TypeKind::Unknown) {
      NoteBind(*a[0]);
      return call("ora_char_any");
    }
    ToNumber(a[0]);
    return call("ora_char_num");
  }
  if (n == "TO_DATE") {
    for (auto& x : a) ToText(x);
    return call("ora_to_date");
  }
  if (n == "TO_NUMBER") {
    if (argc == 1 && t0 == TypeKind::Number) {
      e = std::move(a[0]);
      return;
    }
    for (auto& x : a) ToText(x);
    return call("ora_to_number");
  }
  if (n == "SUBSTR" || n == "INSTR" || n == "LPAD" || n == "RPAD") {
    ToText(a[0]);
    for (std::size_t i = 1; i < argc; ++i) {
      // Picks out the text arguments: the searched string of INSTR (index 1) and the padding of
      // LPAD and RPAD (index 2). Positions, lengths and counts become numbers.
      const bool textArg = (n == "INSTR" && i == 1) || ((n == "LPAD" || n == "RPAD") && i == 2);
      if (textArg) ToText(a[i]);
      else ToNumber(a[i]);
    }
    return call(n == "SUBSTR" ? "ora_substr" : n == "INSTR" ? "ora_instr" : n == "LPAD" ? "ora_lpad" : "ora_rpad");
  }
  if (n == "LENGTH" || n == "UPPER" || n == "LOWER" || n == "INITCAP" || n == "LTRIM" || n == "RTRIM" ||
      n == "REPLACE" || n == "TRANSLATE" || n == "ASCII" || n == "TO_CLOB") {
    for (auto& x : a) ToText(x);
    if (n == "TO_CLOB") {
      ExprPtr x = std::move(a[0]);
      x->type = type;
      e = std::move(x);
      return;
    }
    // TO_CLOB has returned above, so the final alternative is reached by TRANSLATE alone.
    return call(n == "LENGTH"    ? "ora_length"
                : n == "UPPER"   ? "upper"
                : n == "LOWER"   ? "lower"
                : n == "INITCAP" ? "ora_initcap"
                : n == "LTRIM"   ? "ora_ltrim"
                : n == "RTRIM"   ? "ora_rtrim"
                : n == "REPLACE" ? "ora_replace"
                : n == "ASCII"   ? "ora_ascii"
                                 : "ora_translate");
  }
  if (n == "TRIM") {
    for (auto& x : a) ToText(x);
    std::vector<ExprPtr> args;
    args.push_back(std::move(a[0]));
    // The mode goes between the operand and the optional characters, and is BOTH when the call
    // names none.
    args.push_back(Literal(e->names.size() > 1 ? e->names[1] : "BOTH", pos));
    if (argc > 1) args.push_back(std::move(a[1]));
    e = SqlCall("ora_trim", std::move(args), type, pos);
    return;
  }
  if (n == "ABS" || n == "MOD" || n == "CEIL" || n == "FLOOR" || n == "SIGN" || n == "POWER" || n == "SQRT" ||
      n == "CHR") {
    for (auto& x : a) ToNumber(x);
    std::string fn = "ora_";
    for (char c : n) fn += static_cast<char>(c - 'A' + 'a');
    e = SqlCall(fn, std::move(a), type, pos);
    return;
  }
  if (n == "GREATEST" || n == "LEAST") {
    for (auto& x : a) ToType(x, type);
    // With a single argument SQLite's max and min are aggregates, so the value itself has to be
    // returned.
    if (argc == 1) {
      e = std::move(a[0]);
      return;
    }
    return call(n == "GREATEST" ? "max" : "min");
  }
  if (n == "ADD_MONTHS" || n == "LAST_DAY" || n == "MONTHS_BETWEEN") {
    ToDate(a[0]);
    if (argc > 1) {
      if (n == "MONTHS_BETWEEN") ToDate(a[1]);
      else ToNumber(a[1]);
    }
    return call(n == "ADD_MONTHS" ? "ora_add_months" : n == "LAST_DAY" ? "ora_last_day" : "ora_months_between");
  }
  if (n == "CONCAT") {
    // Only dates are turned into text here; other operands reach ora_concat as they are.
    for (auto& x : a)
      if (x->type.kind == TypeKind::Date) ToText(x);
      else NoteBind(*x);
    return call("ora_concat");
  }
  if (n == "EXTRACT") {
    ToDate(a[0]);
    std::vector<ExprPtr> args;
    // The field name goes first: extracting YEAR from D gives ora_extract('YEAR', D).
    args.push_back(Literal(e->names.size() > 1 ? e->names[1] : "YEAR", pos));
    args.push_back(std::move(a[0]));
    e = SqlCall("ora_extract", std::move(args), type, pos);
    return;
  }
  if (n == "$DATE" || n == "$TIMESTAMP") {
    // Fixes the format regardless of session settings: $DATE over '2024-03-01' becomes
    // ora_to_date('2024-03-01', 'YYYY-MM-DD').
    a.push_back(Literal(n == "$DATE" ? "YYYY-MM-DD" : "YYYY-MM-DD HH24:MI:SS.FF", pos));
    return call("ora_to_date");
  }
  if (n == "SYS_GUID") return call("ora_sys_guid");
  // A built-in without a branch above is refused here by name, not passed through to SQLite.
  Unsupported(std::string(n), pos);
}

}  // namespace korva::dbe::oracle
