// Queries: the statement text and its parameters, run on the database
// component that the alias names.
#include "db/Query.h"

#include "db/Database.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::db {

TQuery::TQuery() {
  // The cursor is closed before the lines change, and the parameters are parsed from the new text
  // afterwards.
  sql_.OnChanging = [this] { Close(); };
  sql_.OnChange = [this] { params_.ParseSQL(sql_.Text()); };
}

// Close runs here because the base destructor could no longer reach this class's CloseCursorDone;
// an exception leaving the destructor would end the program.
TQuery::~TQuery() {
  try {
    Close();
  } catch (...) {
  }
  // Can still be set when Close did not get through CloseCursorDone; the database must not keep a
  // pointer to a destroyed query.
  if (openedOn_) openedOn_->UnregisterDataSet(this);
}

void TQuery::SetDatabaseName(std::string alias) {
  if (alias == databaseName_) return;
  Close();
  databaseName_ = std::move(alias);
}

void TQuery::SetSessionName(std::string name) {
  Close();
  sessionName_ = name.empty() ? "Default" : std::move(name);
}

TDatabase& TQuery::Database() {
  TDatabase& db = TSession::Get(sessionName_).FindDatabase(databaseName_);
  // A query on a database that is not connected makes it log in by itself.
  if (!db.Connected()) db.Open();
  return db;
}

std::unique_ptr<dbe::Statement> TQuery::PrepareBound() {
  std::string text = sql_.Text();
  if (Trim(text).empty()) throw EDatabaseError((Name.empty() ? std::string("Query") : Name) + ": No SQL statement available");
  TDatabase& db = Database();
  auto st = db.Connection().Prepare(text);
  for (int i = 0; i < params_.Count(); ++i) {
    const TParam& p = params_[i];
    st->Bind(p.Name(), p.Value());
  }
  // Set only once preparing and binding have succeeded, so a throw above leaves it as it was.
  openedOn_ = &db;
  return st;
}

std::unique_ptr<dbe::Statement> TQuery::PrepareStatement() { return PrepareBound(); }

dbe::Connection* TQuery::StatementConnection() {
  return openedOn_ && openedOn_->Connected() ? &openedOn_->Connection() : nullptr;
}

void TQuery::OpenCursorDone() {
  if (openedOn_) openedOn_->RegisterDataSet(this);
}

void TQuery::CloseCursorDone() {
  if (openedOn_) openedOn_->UnregisterDataSet(this);
  openedOn_ = nullptr;
}

void TQuery::ExecSQL() {
  Close();
  auto st = PrepareBound();
  // No cursor opens here, so the database PrepareBound noted is forgotten, before Execute so that
  // this holds even when it throws.
  openedOn_ = nullptr;
  rowsAffected_ = st->Execute();
}

}  // namespace korva::db
