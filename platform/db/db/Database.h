// TDatabase: the component that gives queries their connection under an
// alias (DatabaseName, matched ignoring case). It either adopts a handle the
// host opened (its session is checked; releasing never closes the host's
// connection) or logs in by itself with its parameter list, and only then
// runs AfterConnect.
//
// Own login reads these parameters (names ignore case):
//   SERVER NAME  the database file
//   USER NAME    the session's user (default KORVA)
// The embedded engine authenticates by access to the file; PASSWORD is
// accepted and never stored or shown.
//
// TSession: the databases of one client session ("Default"), through which
// queries find their database by alias.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/NotifyStrings.h"
#include "dbe/Engine.h"

namespace korva::db {

class TDataSet;

class TDatabase {
public:
  TDatabase();
  ~TDatabase();  // closes its datasets; never closes an adopted connection
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  std::string Name;  // component name
  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(std::string alias);  // only while closed
  std::string DriverName;
  bool LoginPrompt = false;
  bool KeepConnection = true;
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(std::string name);    // only while closed

  // name=value lines; may change only while closed.
  TNotifyStrings& Params() { return params_; }
  const TNotifyStrings& Params() const { return params_; }

  bool Connected() const { return connection_ != nullptr; }
  void SetConnected(bool on) { on ? Open() : Close(); }
  void Open();   // own login unless already connected, then AfterConnect
  void Close();  // closes the datasets; releases an adopted handle, closes an own connection
  void CloseDataSets();

  // The handle in use (adopted or own), or null.
  dbe::DBHandle Handle() const { return connection_; }
  // Adopts a handle (closing first, checking that it is open and belongs to
  // this component's session); a null handle releases.
  void SetHandle(dbe::DBHandle handle);
  bool Adopted() const { return connection_ && !own_; }

  dbe::Connection& Connection();  // raises when not connected

  int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
  TDataSet* DataSets(int i) const { return dataSets_.at(static_cast<std::size_t>(i)); }

  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction();

  std::function<void(TDatabase*)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // Used by datasets that run on this database.
  void RegisterDataSet(TDataSet* ds);
  void UnregisterDataSet(TDataSet* ds);

private:
  void CheckInactive(const char* what) const;
  std::string databaseName_;
  std::string sessionName_ = "Default";
  TNotifyStrings params_;
  std::unique_ptr<dbe::Connection> own_;
  dbe::Connection* connection_ = nullptr;
  std::vector<TDataSet*> dataSets_;
};

class TSession {
public:
  // The session of that name (created on first use; "Default" always exists).
  static TSession& Get(std::string_view name = "Default");

  const std::string& SessionName() const { return name_; }
  // The database component of that alias (ignoring case), or a temporary
  // one made from a configured alias; raises "Unknown database: X".
  TDatabase& FindDatabase(std::string_view alias);
  TDatabase* LookupDatabase(std::string_view alias);  // components only; null when absent
  std::vector<TDatabase*> Databases() const { return databases_; }

  // Configured aliases: name and the parameters of an own login.
  void AddAlias(std::string name, const TStringList& params);
  void DeleteAlias(std::string_view name);
  bool IsAlias(std::string_view name) const;

  // Used by TDatabase.
  void Add(TDatabase* db);
  void Remove(TDatabase* db);

  explicit TSession(std::string name) : name_(std::move(name)) {}
  ~TSession();

private:
  std::string name_;
  std::vector<TDatabase*> databases_;
  std::vector<std::pair<std::string, TStringList>> aliases_;
  std::vector<std::unique_ptr<TDatabase>> temporary_;
};

// The default session.
inline TSession& Session() { return TSession::Get(); }

}  // namespace korva::db
