// Name resolution of the Oracle dialect: binds every table name to the
// catalog, every column reference to the FROM item that holds it (through
// correlated scopes), every call to a built-in function or a server routine,
// numbers the bind parameters, expands "*", names result columns as Oracle
// names them and types every expression (Types.h). Oracle's errors for names
// (ORA-00942, ORA-00904, ORA-00918, ...) are raised here.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "oracle/Ast.h"
#include "oracle/Types.h"

namespace korva::dbe::oracle {

struct Scope {
  Scope* parent = nullptr;
  std::vector<TableRef*> items;   // FROM items visible in this query block
  QueryBlock* block = nullptr;
};

class Resolver {
public:
  Resolver(const Catalog& catalog, const TranslateOptions& options);

  void ResolveStatement(Statement& st);

  const std::vector<std::string>& Params() const { return params_; }
  const TypeContext& Types() const { return types_; }
  const Catalog& CatalogRef() const { return catalog_; }
  std::string DefaultSchema() const { return catalog_.DefaultSchema(); }
  // The catalog entry of a DML/DDL target (null for CREATE TABLE).
  const CatalogTable* Target() const { return target_; }

  // Used by the translator for block steps, which number their own binds.
  void ResetParams() { params_.clear(); paramIndex_.clear(); }

private:
  struct Ctx {
    bool where = false;       // (+) allowed
    bool aggregates = false;  // group functions allowed
    bool inAggregate = false;
  };

  void ResolveQuery(Query& q, Scope* parent);
  void ResolveBlock(Query& q, Scope* parent);
  void ResolveOrderBy(Query& q, Scope* blockScope);
  void ResolveFromItem(TableRef& r, Scope& s);
  void ResolveTable(TableRef& r);
  void Resolve(ExprPtr& e, Scope& s, Ctx ctx);
  void ResolveColumn(ExprPtr& e, Scope& s, Ctx ctx);
  bool ResolveRoutine(Expr& e, const std::vector<std::string>& path);
  void ResolveCall(ExprPtr& e, Scope& s, Ctx ctx);
  void ExpandSelectList(QueryBlock& b, Scope& s);
  void MakeOutputs(Query& q);
  void CheckGrouping(Query& q);
  void ResolveDml(Statement& st);
  void ResolveCreateTable(Statement& st);
  void ResolveCreateView(Statement& st);
  void ResolveProcedureCall(Statement& st);
  std::string UniqueAlias(const std::string& base);
  const CatalogTable* FindTable(const std::string& schema, const std::string& name, const SrcPos& pos,
                                bool mustExist = true);

  const Catalog& catalog_;
  const TranslateOptions& options_;
  TypeContext types_;
  std::vector<std::string> params_;
  std::map<std::string, int> paramIndex_;
  std::set<std::string> aliases_;
  const CatalogTable* target_ = nullptr;
};

// Structural equality of two resolved expressions (GROUP BY matching).
bool SameExpr(const Expr& a, const Expr& b);

// Names made unique by appending _1, _2, ... to repeats (case-insensitive,
// as SQLite compares names).
std::vector<std::string> UniqueNames(const std::vector<std::string>& names);

}  // namespace korva::dbe::oracle
