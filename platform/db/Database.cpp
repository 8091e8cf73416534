// Database components and the sessions that find them by alias.
#include "db/Database.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "db/DataSet.h"
#include "i18n/Language.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace korva::db {

// ---------------------------------------------------------------- TDatabase

TDatabase::TDatabase() {
  // The throw from CheckInactive stops the change before it happens, so the parameters stay fixed
  // while connected. The lambda captures this and the session keeps a raw pointer, so the object
  // must stay at one address for its whole life.
  params_.OnChanging = [this] { CheckInactive("change the parameters of"); };
  TSession::Get(sessionName_).Add(this);
}

TDatabase::~TDatabase() {
  // Close runs the disconnect handlers, which may throw, and an exception leaving a destructor
  // would end the program.
  try {
    Close();
  } catch (...) {
    // Closing datasets only releases cursors; nothing is left to report to.
  }
  // Iterates over a copy because UnregisterDataSet erases from dataSets_, which would invalidate
  // the loop's iterators.
  for (TDataSet* ds : std::vector<TDataSet*>(dataSets_)) UnregisterDataSet(ds);
  // The session holds a plain pointer, so this object must leave its list before the memory goes
  // away.
  TSession::Get(sessionName_).Remove(this);
}

// Guard for changes that are legal only while closed. The text is built around the verb:
// CheckInactive("rename") on an open database named Sales gives "Cannot rename an open database
// (Sales)".
void TDatabase::CheckInactive(const char* what) const {
  if (Connected())
    throw EDatabaseError("Cannot " + std::string(what) + " an open database" +
                         (databaseName_.empty() ? std::string() : " (" + databaseName_ + ")"));
}

void TDatabase::SetDatabaseName(std::string alias) {
  // Setting the same name is accepted even while open. The comparison is case-sensitive, so going
  // from "sales" to "Sales" still counts as a rename and needs a closed database.
  if (alias == databaseName_) return;
  CheckInactive("rename");
  databaseName_ = std::move(alias);
}

void TDatabase::SetSessionName(std::string name) {
  if (name.empty()) name = "Default";
  if (SameText(name, sessionName_)) return;
  CheckInactive("move to another session");
  // Leaves the old session while sessionName_ still names it; after the assignment Get would find
  // the new session and the old one would keep a stale entry.
  TSession::Get(sessionName_).Remove(this);
  sessionName_ = std::move(name);
  TSession::Get(sessionName_).Add(this);
}

void TDatabase::Open() {
  if (Connected()) return;
  // Runs before the parameters are read, so a handler can still fill in the server, user or
  // password.
  if (BeforeConnect) BeforeConnect(this);
  std::string path = Trim(params_.Values("SERVER NAME"));
  if (path.empty())
    throw EDatabaseError(
        i18n::Text("Cannot connect %1: no connection was adopted and the parameters give no SERVER NAME",
                   {databaseName_.empty() ? std::string("database") : databaseName_}));
  dbe::ConnectOptions options;
  options.session = sessionName_;
  // A login opens an existing database; it never makes one.
  options.create = false;
  std::string user = Trim(params_.Values("USER NAME"));
  if (!user.empty()) options.user = user;
  // A server checks it; a file has none.
  options.password = params_.Values("PASSWORD");
  // If this throws, connection_ has not been set yet and AfterConnect does not run.
  own_ = dbe::Connection::Open(path, options);
  connection_ = own_.get();
  // A failing AfterConnect leaves the connection open, as the login itself
  // succeeded; the error goes to the caller.
  if (AfterConnect) AfterConnect(this);
}

void TDatabase::CloseDataSets() {
  // Works on a copy, so a dataset that unregisters itself while closing does not disturb the loop.
  for (TDataSet* ds : std::vector<TDataSet*>(dataSets_)) ds->Close();
}

void TDatabase::Close() {
  if (!Connected()) return;
  if (BeforeDisconnect) BeforeDisconnect(this);
  // Datasets close first, while the connection their cursors depend on still exists.
  CloseDataSets();
  // Cleared before own_ is released, so connection_ does not point at a destroyed object, not even
  // while the connection is being torn down.
  connection_ = nullptr;
  own_.reset();  // an adopted connection belongs to the host and stays open
  if (AfterDisconnect) AfterDisconnect(this);
}

// Adopts a connection the host opened. The current one is closed first, so a null handle simply
// detaches, and a rejected handle leaves the database closed rather than back on its former
// connection.
void TDatabase::SetHandle(dbe::DBHandle handle) {
  Close();
  if (!handle) return;
  // Checked before FromHandle turns the handle into a reference that is then read.
  if (!dbe::Connection::IsOpenHandle(handle))
    throw EDatabaseError(i18n::Text("Invalid connection handle: it is not the handle of an open connection"));
  dbe::Connection& c = dbe::Connection::FromHandle(handle);
  if (!SameText(c.SessionName(), sessionName_))
    throw EDatabaseError(
        i18n::Text("The connection handle belongs to session '%1', not to '%2'", {c.SessionName(), sessionName_}));
  // own_ stays empty, which marks the connection as adopted: Close will not destroy it, and
  // Connection() rechecks that it is still open. BeforeConnect and AfterConnect do not fire on
  // this path.
  connection_ = &c;
}

// Single access point for the transaction methods; it throws instead of handing out a missing or
// closed adopted connection.
dbe::Connection& TDatabase::Connection() {
  if (!connection_) throw EDatabaseError(i18n::Text("Database %1 is not connected", {databaseName_}));
  // The host may have closed its connection since we adopted it.
  if (!own_ && !dbe::Connection::IsOpenHandle(connection_))
    throw EDatabaseError(i18n::Text("%1: the connection adopted is no longer open", {databaseName_}));
  return *connection_;
}

void TDatabase::StartTransaction() { Connection().StartTransaction(); }
void TDatabase::Commit() { Connection().Commit(); }
void TDatabase::Rollback() { Connection().Rollback(); }
// Tests Connected() first so that a closed database answers false instead of raising.
bool TDatabase::InTransaction() { return Connected() && Connection().InTransaction(); }

void TDatabase::RegisterDataSet(TDataSet* ds) {
  if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end()) dataSets_.push_back(ds);
}

void TDatabase::UnregisterDataSet(TDataSet* ds) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

// ---------------------------------------------------------------- TSession

namespace {
// Never destroyed: database components may outlive static destruction order.
std::map<std::string, std::unique_ptr<TSession>>& Sessions() {
  static auto* sessions = new std::map<std::string, std::unique_ptr<TSession>>();
  return *sessions;
}
}  // namespace

TSession& TSession::Get(std::string_view name) {
  // Keys are upper-cased, so "main" and "Main" reach one session, which keeps the spelling of
  // whoever asked first. An unknown name creates a session rather than failing.
  std::string key = UpperCase(name.empty() ? std::string_view("Default") : name);
  auto& all = Sessions();
  auto it = all.find(key);
  if (it == all.end())
    it = all.emplace(key, std::make_unique<TSession>(std::string(name.empty() ? "Default" : name))).first;
  return *it->second;
}

TSession::~TSession() {
  // Destroys the owned databases while the other members still exist, since ~TDatabase goes back
  // through the session registry to remove itself.
  temporary_.clear();
}

TDatabase* TSession::LookupDatabase(std::string_view alias) {
  // Unnamed databases are skipped, so an empty alias finds nothing here. With duplicate names the
  // one registered first wins.
  for (TDatabase* db : databases_)
    if (SameText(db->DatabaseName(), alias) && !db->DatabaseName().empty()) return db;
  return nullptr;
}

// A live database with that name wins over an alias. An alias is turned into a database on first
// use; later calls find that one through LookupDatabase, so its datasets share one connection.
TDatabase& TSession::FindDatabase(std::string_view alias) {
  if (TDatabase* db = LookupDatabase(alias)) return *db;
  for (const auto& [name, params] : aliases_) {
    if (SameText(name, alias)) {
      temporary_.push_back(std::make_unique<TDatabase>());
      TDatabase& db = *temporary_.back();
      // The constructor registered the database under its initial session name; this moves it
      // here, where LookupDatabase can find it. The three setters need a closed database, which a
      // new one is.
      db.SetSessionName(name_);
      db.SetDatabaseName(name);
      db.Params().Assign(params);
      return db;
    }
  }
  if (alias.empty()) throw EDatabaseError("Database name is missing");
  throw EDatabaseError("Unknown database: " + std::string(alias));
}

void TSession::AddAlias(std::string name, const TStringList& params) {
  // Replaces instead of duplicating. It also drops a database already built from the old alias, so
  // the next FindDatabase uses the new parameters.
  DeleteAlias(name);
  aliases_.emplace_back(std::move(name), params);
}

void TSession::DeleteAlias(std::string_view name) {
  aliases_.erase(std::remove_if(aliases_.begin(), aliases_.end(),
                                [&](const auto& a) { return SameText(a.first, name); }),
                 aliases_.end());
  // Destroying these closes their connections, and references FindDatabase returned for them
  // become invalid. Databases owned elsewhere are not touched, even under the same name.
  temporary_.erase(std::remove_if(temporary_.begin(), temporary_.end(),
                                  [&](const auto& d) { return SameText(d->DatabaseName(), name); }),
                   temporary_.end());
}

bool TSession::IsAlias(std::string_view name) const {
  return std::any_of(aliases_.begin(), aliases_.end(), [&](const auto& a) { return SameText(a.first, name); });
}

void TSession::Add(TDatabase* db) {
  if (std::find(databases_.begin(), databases_.end(), db) == databases_.end()) databases_.push_back(db);
}

void TSession::Remove(TDatabase* db) {
  databases_.erase(std::remove(databases_.begin(), databases_.end(), db), databases_.end());
}

}  // namespace korva::db
