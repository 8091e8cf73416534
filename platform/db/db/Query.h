// TQuery: a statement text (as lines) run on the database named by
// DatabaseName. Changing the text closes the query and re-reads its
// parameters, keeping the values of those that remain. Open runs the query
// and stands on its first row; ExecSQL runs a statement or anonymous block.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "db/DataSet.h"
#include "db/NotifyStrings.h"
#include "db/Params.h"

namespace korva::db {

class TDatabase;

class TQuery : public TDataSet {
public:
  TQuery();
  ~TQuery() override;

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string alias);   // closes the query
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(std::string name);

  TNotifyStrings& SQL() { return sql_; }
  const TNotifyStrings& SQL() const { return sql_; }

  TParams& Params() { return params_; }
  const TParams& Params() const { return params_; }
  void SetParams(const TParams& p) { params_.AssignValues(p); }
  TParam& ParamByName(std::string_view name) { return params_.ParamByName(name); }
  int ParamCount() const { return params_.Count(); }

  void ExecSQL();
  std::int64_t RowsAffected() const { return rowsAffected_; }

  // The database component the query runs on (connecting it when needed).
  TDatabase& Database();

protected:
  std::unique_ptr<dbe::Statement> PrepareStatement() override;
  dbe::Connection* StatementConnection() override;
  void OpenCursorDone() override;
  void CloseCursorDone() override;

private:
  std::unique_ptr<dbe::Statement> PrepareBound();
  std::string databaseName_;
  std::string sessionName_ = "Default";
  TNotifyStrings sql_;
  TParams params_;
  TDatabase* openedOn_ = nullptr;
  std::int64_t rowsAffected_ = -1;
};

}  // namespace korva::db
