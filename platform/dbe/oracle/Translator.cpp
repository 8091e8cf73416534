// Translate(): runs one Oracle statement through the dialect layer's steps
// (parse, resolve, rewrite, print) and packs the result for the engine:
// the SQLite text, the parameter names, the result columns and, for DDL,
// the catalog entry to record.
#include "dbe/oracle/Translator.h"

#include <algorithm>

#include "oracle/Parser.h"
#include "oracle/Printer.h"
#include "oracle/Resolver.h"
#include "oracle/Rewriter.h"
#include "oracle/OraDate.h"
#include "oracle/Errors.h"

namespace korva::dbe::oracle {

// Turns one Oracle statement into SQL text for the chosen engine, together with what the caller
// needs to bind parameters, describe columns and record new objects. Translate parses the text and
// gives a single statement, or each step of a block, its own StatementTranslator. Run resolves the
// statement first, then hands it to the method for its kind, which rewrites each expression or
// query before printing it. One Rewriter serves the whole statement, so its findings are copied
// into the result only after that method returns.
std::string SqliteTableName(std::string_view schema, std::string_view table) {
  std::string s(schema);
  s += '.';
  s += table;
  return s;
}

namespace {

std::string OracleTypeName(const SqlType& t, int& size) {
  size = 0;
  switch (t.kind) {
    case TypeKind::Number: return "NUMBER";
    case TypeKind::Date: return "DATE";
    case TypeKind::Clob: return "CLOB";
    case TypeKind::Blob: return "BLOB";
    // Kinds without a name of their own are described as VARCHAR2. An unknown length, given as 0,
    // becomes 4000, so a view column always gets a usable size.
    default: size = t.size > 0 ? t.size : 4000; return "VARCHAR2";
  }
}

CatalogColumn MakeCatalogColumn(const std::string& name, const std::string& oracleType, const SqlType& t,
                                int size, int precision, int scale, bool notNull) {
  CatalogColumn c;
  c.name = name;
  c.oracleType = oracleType;
  int fieldSize = 0;
  // The client field size is dropped; the catalog keeps the Oracle size passed in, so a row id or
  // long text is not described twice in different ways.
  DescribeType(t, c.type, fieldSize);
  c.size = size;
  c.precision = precision;
  c.scale = scale;
  c.nullable = !notNull;
  return c;
}

// A value stored in a column takes the column's limits as Oracle applies
// them: texts longer than VARCHAR2(n)/CHAR(n) fail (ORA-12899), numbers are
// rounded to NUMBER(p,s)'s scale and fail beyond its precision (ORA-01438).
void FitToColumn(ExprPtr& e, const CatalogColumn& c, const std::string& table) {
  if (e->kind == ExprKind::Null) return;
  std::vector<ExprPtr> args;
  const SrcPos pos = e->pos;
  const SqlType type = e->type;
  if ((c.oracleType == "VARCHAR2" || c.oracleType == "CHAR") && c.size > 0) {
    // A value known to fit needs no check at run time: VARCHAR2(20) into VARCHAR2(50) passes
    // straight through. A size of 0 proves nothing about the length, so the check stays.
    if (type.kind == TypeKind::Text && type.size > 0 && type.size <= c.size) return;
    args.push_back(std::move(e));
    auto n = MakeExpr(ExprKind::Number, pos, std::to_string(c.size));
    args.push_back(std::move(n));
    // The table text already holds the inner quotes between schema and name, so adding the outer
    // ones gives "SCHEMA"."TABLE"."COLUMN".
    args.push_back(MakeExpr(ExprKind::String, pos, "\"" + table + "\".\"" + c.name + "\""));
    e = SqlCall("ora_fit_text", std::move(args), type, pos);
  } else if (c.oracleType == "NUMBER" && (c.precision != 0 || c.scale >= 0)) {
    args.push_back(std::move(e));
    args.push_back(MakeExpr(ExprKind::Number, pos, std::to_string(c.precision > 0 ? c.precision : 38)));
    args.push_back(MakeExpr(ExprKind::Number, pos, std::to_string(c.scale >= 0 ? c.scale : 0)));
    e = SqlCall("ora_fit_num", std::move(args), type, pos);
  }
}

// Leaves out the first and last quote on purpose; FitToColumn adds them when it appends the column
// name.
std::string QuotedTableName(const CatalogTable& t) { return t.schema + "\".\"" + t.name; }

// Holds the state of one statement only: resolver_ gathers its parameters, so a block needs a new
// instance for each step.
class StatementTranslator {
public:
  StatementTranslator(const Catalog& catalog, const TranslateOptions& options)
      : catalog_(catalog), resolver_(catalog, options), target_(options.target), rangeShares_(options.rangeShares) {}

  Translation Run(Statement& st) {
    // Has to come first, because the methods below read the target, columns and types it fills in.
    resolver_.ResolveStatement(st);
    // The rewriter keeps a reference to these types, so resolver_ must stay alive as long as w is
    // used.
    Rewriter w(resolver_.Types(), target_);
    w.SetRangeShares(rangeShares_);
    Translation t;
    t.kind = st.kind;
    switch (st.kind) {
      case StatementKind::Select: Select(st, w, t); break;
      case StatementKind::Insert: Insert(st, w, t); break;
      case StatementKind::Update: Update(st, w, t); break;
      case StatementKind::Delete: Delete(st, w, t); break;
      case StatementKind::CreateTable: CreateTable(st, w, t); break;
      case StatementKind::CreateView: CreateView(st, w, t); break;
      case StatementKind::CreateIndex: CreateIndex(st, t); break;
      case StatementKind::DropTable:
      case StatementKind::DropView: {
        // The target is dereferenced without a test, so resolving must already have found the
        // object. The names are taken from the catalog entry, not from the statement.
        const CatalogTable* target = resolver_.Target();
        t.objectSchema = target->schema;
        t.objectName = target->name;
        t.sqlite = std::string(st.kind == StatementKind::DropTable ? "DROP TABLE " : "DROP VIEW ") +
                   Printer::TableName(target->schema, target->name, target_);
        break;
      }
      case StatementKind::DropIndex: {
        // An index is not looked up here; without a schema in the statement, the session's default
        // schema is used.
        t.objectSchema = st.indexSchema.empty() ? catalog_.DefaultSchema() : st.indexSchema;
        t.objectName = st.indexName;
        t.sqlite = "DROP INDEX " + Printer::TableName(t.objectSchema, t.objectName, target_);
        break;
      }
      case StatementKind::AlterSession:
        // Checked before the result is filled in. This statement yields no SQL text, just a name
        // and value for the caller to apply.
        CheckSessionSetting(st.settingName, st.settingValue, st.pos);
        t.settingName = st.settingName;
        t.settingValue = st.settingValue;
        break;
      case StatementKind::SetRole:
        t.settingName = st.settingName;
        t.settingValue = st.settingValue;
        break;
      default:
        break;
    }
    t.params = resolver_.Params();
    t.dependsOnParamTypes = w.DependsOnParamTypes();
    if (st.kind == StatementKind::Select) t.ranges = w.Ranges();
    return t;
  }

private:
  void Select(Statement& st, Rewriter& w, Translation& t) {
    Printer p(target_);
    // A procedure call has no query to print, so the SELECT is put together by hand and no result
    // columns are described.
    if (st.procedureCall) {
      Expr& call = *st.call;
      const bool pg = target_ == Target::Postgres;
      std::string s = pg ? "SELECT " + Printer::PgRoutineName(call.routineName) + "("
                         : "SELECT korva_call(" + Printer::StringLiteral(call.routineName);
      for (std::size_t i = 0; i < call.args.size(); ++i) {
        auto& a = call.args[i];
        w.RewriteExpr(a);
        // On SQLite the routine name is the first argument, so each value is preceded by a comma.
        // On PostgreSQL the values come first, and only the second and later ones need one.
        s += pg ? (i ? ", ora_arg(" : "ora_arg(") + p.ExprText(*a) + ")" : ", " + p.ExprText(*a);
      }
      t.sqlite = s + ")";
      return;
    }
    w.RewriteQuery(*st.query);
    // Works on the rewritten query and changes its shape, so it belongs between the rewrite and
    // the printing.
    ComputeSubqueriesAfterSort(*st.query, target_);
    t.sqlite = p.QueryText(*st.query);
    for (const auto& c : st.query->columns) t.columns.push_back(FieldDesc{c.sqlName, c.field, c.fieldSize});
  }

  void Insert(Statement& st, Rewriter& w, Translation& t) {
    const TableRef& target = *st.target;
    // For an INSERT these are indexes into the target's columns, one for each value: listing c and
    // a of a table (a, b, c) gives 2 and 0. CreateIndex reads the same field as DESC marks.
    const std::vector<int>& cols = st.columnDesc;
    std::string s = "INSERT INTO " + Name(target) + " (";
    for (std::size_t i = 0; i < cols.size(); ++i)
      s += (i ? ", " : "") + Printer::Ident(target.columns[cols[i]].sqlName);
    s += ") ";
    Printer p(target_);
    if (!st.query) {
      s += "VALUES (";
      for (std::size_t i = 0; i < st.values.size(); ++i) {
        // Conversion comes before the length check: a number stored in a VARCHAR2(10) column first
        // becomes text of size 40, and that size shows that ora_fit_text is needed.
        w.CoerceTo(st.values[i], target.columns[cols[i]].type);
        FitToColumn(st.values[i], target.table->columns[cols[i]], QuotedTableName(*target.table));
        s += (i ? ", " : "") + p.ExprText(*st.values[i]);
      }
      t.sqlite = s + ")";
      return;
    }
    w.RewriteQuery(*st.query);
    const std::string query = p.QueryText(*st.query);
    // Values go through the same conversions as in VALUES when their type
    // differs from the column's.
    std::string select = "SELECT ";
    bool converted = false;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // A raw piece of text stands for the query's column but carries its type, so the steps used
      // for VALUES can work on it unchanged.
      auto ref = MakeExpr(ExprKind::Raw, st.pos, "\"src\"." + Printer::Ident(st.query->columns[i].sqlName));
      ref->type = st.query->columns[i].type;
      ExprPtr e = std::move(ref);
      w.CoerceTo(e, target.columns[cols[i]].type);
      FitToColumn(e, target.table->columns[cols[i]], QuotedTableName(*target.table));
      // Both steps leave the raw node in place when there is nothing to do, so any other kind
      // means the value was wrapped.
      converted = converted || e->kind != ExprKind::Raw;
      select += (i ? ", " : "") + p.ExprText(*e);
    }
    // When no column was wrapped, the query follows the column list directly. Otherwise it becomes
    // the derived table "src", from which the converted columns are selected.
    t.sqlite = converted ? s + select + " FROM (" + query + ") AS \"src\"" : s + query;
  }

  void Update(Statement& st, Rewriter& w, Translation& t) {
    const TableRef& target = *st.target;
    Printer p(target_);
    std::string s = "UPDATE " + Name(target) + " AS " + Printer::Ident(target.sqlAlias) + " SET ";
    for (std::size_t i = 0; i < st.sets.size(); ++i) {
      auto& a = st.sets[i];
      w.CoerceTo(a.value, target.columns[a.targetColumn].type);
      FitToColumn(a.value, target.table->columns[a.targetColumn], QuotedTableName(*target.table));
      // The column on the left of the equals sign is printed without the alias, since neither
      // SQLite nor PostgreSQL accepts a qualified name there.
      s += (i ? ", " : "") + Printer::Ident(target.columns[a.targetColumn].sqlName) + " = " + p.ExprText(*a.value);
    }
    t.sqlite = s + Where(st, w);
  }

  std::string Where(Statement& st, Rewriter& w) {
    // Without a condition nothing is appended, and the UPDATE or DELETE covers the whole table.
    if (!st.where) return {};
    // This changes st.where itself, so the method may be called only once for a statement.
    w.RewriteExpr(st.where);
    return " WHERE " + Printer(target_).ExprText(*st.where);
  }

  std::string Name(const TableRef& r) const {
    return target_ == Target::Postgres ? Printer::TableName(r.table->schema, r.table->name, target_)
                                       : Printer::Ident(r.sqlName);
  }

  void Delete(Statement& st, Rewriter& w, Translation& t) {
    const TableRef& target = *st.target;
    t.sqlite = "DELETE FROM " + Name(target) + " AS " + Printer::Ident(target.sqlAlias) + Where(st, w);
  }

  void CreateTable(Statement& st, Rewriter& w, Translation& t) {
    const TableRef& target = *st.target;
    CatalogTable table;
    table.schema = target.schema;
    table.name = target.name;
    Printer p(target_);
    std::string s = "CREATE TABLE " + Printer::TableName(target.schema, target.name, target_) + " (";
    for (std::size_t i = 0; i < st.columns.size(); ++i) {
      ColumnDef& c = st.columns[i];
      CatalogColumn cc;
      cc.oracleType = c.oracleType;
      cc.size = c.size;
      // The type name and length are enough to type the column here, before its full catalog entry
      // is built below.
      const SqlType type = TypeOfColumn(cc);
      s += (i ? ", " : "") + Printer::Ident(c.name) + " " + Printer::ColumnType(c.oracleType, c.typeText, target_);
      if (c.primaryKey) s += " PRIMARY KEY";
      if (c.notNull) s += " NOT NULL";
      if (c.unique) s += " UNIQUE";
      if (c.defaultValue) {
        w.CoerceTo(c.defaultValue, type);
        // The parentheses are required by SQLite when a default is an expression, which it is once
        // a conversion call has been added.
        s += " DEFAULT (" + p.ExprText(*c.defaultValue) + ")";
      }
      table.columns.push_back(
          MakeCatalogColumn(c.name, c.oracleType, type, c.size, c.precision, c.scale, c.notNull));
    }
    for (const auto& k : st.tableConstraints) s += ", " + k;
    t.sqlite = s + ")";
    // The names are copied before the table is moved into the result.
    t.objectSchema = table.schema;
    t.objectName = table.name;
    t.created = std::move(table);
  }

  void CreateView(Statement& st, Rewriter& w, Translation& t) {
    const TableRef& target = *st.target;
    w.RewriteQuery(*st.query);
    Printer p(target_);
    CatalogTable view;
    view.schema = target.schema;
    view.name = target.name;
    view.isView = true;
    const std::string name = Printer::TableName(target.schema, target.name, target_);
    std::string s = "CREATE VIEW " + name + " (";
    for (std::size_t i = 0; i < st.query->columns.size(); ++i) {
      const OutputColumn& c = st.query->columns[i];
      s += (i ? ", " : "") + Printer::Ident(c.name);
      int size = 0;
      const std::string ot = OracleTypeName(c.type, size);
      // Precision 0 and scale -1 record a column without numeric limits, since a type inferred
      // from an expression has none to offer.
      view.columns.push_back(MakeCatalogColumn(c.name, ot, c.type, size, 0, -1, c.notNull));
    }
    s += ") AS " + p.QueryText(*st.query);
    t.objectSchema = view.schema;
    t.objectName = view.name;
    const CatalogTable* existing = catalog_.FindTable(view.schema, view.name);
    if (existing) {
      // CREATE OR REPLACE of an existing view: drop it, then create it.
      Translation drop;
      drop.kind = StatementKind::DropView;
      drop.sqlite = "DROP VIEW " + name;
      drop.objectSchema = view.schema;
      drop.objectName = view.name;
      Translation create;
      create.kind = StatementKind::CreateView;
      create.sqlite = s;
      create.objectSchema = view.schema;
      create.objectName = view.name;
      create.created = std::move(view);
      // Replacement takes two statements, so the result changes from a view to a block. Only the
      // create step carries the catalog entry, and its names are copied before the entry is moved.
      t.kind = StatementKind::Block;
      t.steps.push_back(std::move(drop));
      t.steps.push_back(std::move(create));
      return;
    }
    t.sqlite = s;
    t.created = std::move(view);
  }

  void CreateIndex(Statement& st, Translation& t) {
    const CatalogTable* table = resolver_.Target();
    t.objectSchema = st.indexSchema.empty() ? table->schema : st.indexSchema;
    t.objectName = st.indexName;
    // A PostgreSQL index lives in its table's schema: its name is not qualified.
    const std::string index = target_ == Target::Postgres
                                  ? Printer::Ident(t.objectName)
                                  : Printer::Ident(SqliteTableName(t.objectSchema, t.objectName));
    std::string s = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " + index + " ON " +
                    Printer::TableName(table->schema, table->name, target_) + " (";
    for (std::size_t i = 0; i < st.columnNames.size(); ++i)
      s += (i ? ", " : "") + Printer::Ident(st.columnNames[i]) + (st.columnDesc[i] ? " DESC" : "");
    t.sqlite = s + ")";
  }

  // The NLS values the SQL functions read must make sense before they are set.
  static void CheckSessionSetting(const std::string& name, const std::string& value, const SrcPos& pos) {
    if (name == "NLS_DATE_FORMAT") {
      std::string error;
      if (!ValidDateFormat(value, &error)) throw EDatabaseError(FormatError(error, &pos));
    } else if (name == "NLS_DATE_LANGUAGE" || name == "NLS_LANGUAGE") {
      DateLanguage lang;
      if (!DateLanguageOf(value, lang)) Fail(ora::k12705, pos);
    } else if (name == "NLS_NUMERIC_CHARACTERS") {
      // The value is the decimal character followed by the group separator. They must differ and
      // must not be digits, signs or angle brackets, or numbers written with them could not be
      // read back: ",." passes and ".." fails.
      const std::string bad = "0123456789+-<>";
      if (value.size() != 2 || value[0] == value[1] || bad.find(value[0]) != std::string::npos ||
          bad.find(value[1]) != std::string::npos)
        Fail(ora::k12705, pos);
    }
  }

  // Kept by reference, so the catalog has to outlive the translator.
  const Catalog& catalog_;
  Resolver resolver_;
  Target target_;
  std::vector<double> rangeShares_;
};

}  // namespace

Translation Translate(std::string_view oracleSql, const Catalog& catalog, const TranslateOptions& options) {
  StatementPtr st = ParseStatement(oracleSql);
  if (st->kind != StatementKind::Block) return StatementTranslator(catalog, options).Run(*st);
  Translation t;
  t.kind = StatementKind::Block;
  for (auto& step : st->steps) {
    // Each step is resolved against the same catalog as it was passed in; what an earlier step
    // creates is not added to it here.
    Translation s = StatementTranslator(catalog, options).Run(*step);
    // The block lists each parameter once, in order of first use: steps with A, B and B, C give A,
    // B, C. Each step also keeps its own list.
    for (const auto& name : s.params)
      if (std::find(t.params.begin(), t.params.end(), name) == t.params.end()) t.params.push_back(name);
    t.dependsOnParamTypes = t.dependsOnParamTypes || s.dependsOnParamTypes;
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace korva::dbe::oracle
