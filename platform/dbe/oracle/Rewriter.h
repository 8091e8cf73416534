// Rewriter of the Oracle dialect: turns a resolved tree into one whose every
// node means in SQLite what the Oracle text meant.
//   - (+) outer joins become LEFT JOINs (OuterJoin.cpp);
//   - implicit conversions become explicit calls (text compared with a
//     number, a date shown as text, ...);
//   - Oracle functions become what their rows (Builtins.h) say: calls of the
//     SQL function library (Functions.h) or of SQLite built-ins with the
//     same meaning, or other forms (DECODE: a CASE that matches NULL with
//     NULL); server routines become korva_call('SCHEMA.PACKAGE.NAME', ...);
//   - ascending ORDER BY puts NULLs last, descending first;
//   - on SQLite, ranges over parameters carry the share of rows they select
//     when the engine knows it (RangeHints.cpp).
#pragma once
#include "dbe/oracle/Translator.h"
#include "oracle/Ast.h"
#include "oracle/Types.h"

namespace korva::dbe::oracle {

// Moves the (+) conditions of the block's WHERE into ON clauses of the
// outer-joined tables and orders the FROM list so that every ON clause
// refers only to tables on its left. Raises Oracle's errors for the
// illegal forms (ORA-01719, ORA-01468, ORA-01416, ORA-25156).
void RewriteOuterJoins(QueryBlock& b);

class Rewriter {
public:
  explicit Rewriter(const TypeContext& types, Target target = Target::Sqlite) : types_(types), target_(target) {}

  Target target() const { return target_; }
  // The function a built-in's plain call prints on this rewriter's engine.
  const char* CallName(const BuiltinFunction& b) const;

  void RewriteQuery(Query& q);
  void RewriteExpr(ExprPtr& e);
  // The value converted to a column of type `target` (INSERT/UPDATE).
  void CoerceTo(ExprPtr& e, const SqlType& target);

  bool DependsOnParamTypes() const { return dependsOnParamTypes_; }
  // Ranges over parameters (RangeHints.cpp): the shares to print, and the
  // ranges met, in the order the blocks were rewritten. SQLite only.
  void SetRangeShares(std::vector<double> shares) { shares_ = std::move(shares); }
  const std::vector<ParamRange>& Ranges() const { return ranges_; }

  // Oracle's implicit conversions, spelled out (the built-ins' rules use them).
  void ToText(ExprPtr& e);
  void ToNumber(ExprPtr& e);
  void ToDate(ExprPtr& e);
  void ToType(ExprPtr& e, const SqlType& t);
  // Operands compared with each other: text converts to the number or date
  // on the other side.
  void UnifyForComparison(std::vector<ExprPtr*> operands);
  // A parameter whose bound type decides what the printed text means.
  void NoteBind(const Expr& e);

private:
  void RewriteBlock(QueryBlock& b);
  void RewriteFromItem(TableRef& r);
  void RewriteCall(ExprPtr& e);
  void RewriteCase(Expr& e);
  void HintRanges(ExprPtr& term);

  const TypeContext& types_;
  Target target_;
  bool dependsOnParamTypes_ = false;
  std::vector<double> shares_;
  std::vector<ParamRange> ranges_;
};

// A rewritten query whose select list holds subqueries and whose rows are
// ordered: the subqueries are computed after the sort, as its rows are read
// (LateSubqueries.cpp). The statement's own query only.
void ComputeSubqueriesAfterSort(Query& q, Target target);

// A new SQLite function call node: name(args...) of type t.
ExprPtr SqlCall(std::string name, std::vector<ExprPtr> args, SqlType t, SrcPos pos);
// A new text literal node.
ExprPtr TextLiteral(std::string s, SrcPos pos);

}  // namespace korva::dbe::oracle
