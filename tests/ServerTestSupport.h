// Tests on a PostgreSQL server: the server KORVA_PG_URL names (scripts/pg.sh
// start DIR prints one), scratch databases on it, URLs that log in as one
// ERP user, and the backend a test program was started for
// (KORVA_TEST_BACKEND=server: the demo database on the server).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "dbe/Engine.h"

namespace korva::host::testing {

enum class Backend { File, Server };

inline const char* BackendName(Backend b) { return b == Backend::File ? "file" : "server"; }

inline Backend TestBackend() {
  const char* b = std::getenv("KORVA_TEST_BACKEND");
  return b && std::string(b) == "server" ? Backend::Server : Backend::File;
}

inline std::string AdminUrl() {
  const char* url = std::getenv("KORVA_PG_URL");
  return url ? url : "";
}

inline constexpr const char* kNoServer =
    "no PostgreSQL server given: set KORVA_PG_URL (scripts/pg.sh start DIR prints one)";

// `url` logging in as `user` (its login: lower case) to database `db`.
inline std::string ServerUrl(const std::string& url, const std::string& user, const std::string& db) {
  const auto scheme = url.find("://") + 3;
  const auto slash = url.find('/', scheme);
  std::string authority = url.substr(scheme, slash == std::string::npos ? std::string::npos : slash - scheme);
  const auto at = authority.find('@');
  const std::string hostPort = at == std::string::npos ? authority : authority.substr(at + 1);
  std::string login;
  for (char c : user) login += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  std::string query;
  if (slash != std::string::npos) {
    const auto q = url.find('?', slash);
    if (q != std::string::npos) query = url.substr(q);
  }
  return url.substr(0, scheme) + (login.empty() ? "" : login + "@") + hostPort + "/" + db + query;
}

// A database of its own for a test program; dropped at the end.
class ScratchServerDb {
public:
  explicit ScratchServerDb(const std::string& name, const std::string& copyOf = "template0")
      : name_(name + "_" + std::to_string(::getpid())) {
    Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    Admin("CREATE DATABASE " + name_ + " TEMPLATE " + copyOf);
  }
  ~ScratchServerDb() {
    try {
      Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
    }
  }
  ScratchServerDb(const ScratchServerDb&) = delete;
  ScratchServerDb& operator=(const ScratchServerDb&) = delete;

  const std::string& Name() const { return name_; }
  // The administrator's URL of this database.
  std::string Url() const { return ServerUrl(AdminUrl(), AdminUser(), name_); }
  std::string UrlAs(const std::string& user) const { return ServerUrl(AdminUrl(), user, name_); }

  static void Admin(const std::string& serverSql) { dbe::Connection::Open(AdminUrl())->ExecuteServerSql(serverSql); }
  static std::string AdminUser() {
    const std::string url = AdminUrl();
    const auto scheme = url.find("://") + 3;
    const auto at = url.find('@', scheme);
    const auto slash = url.find('/', scheme);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return "";
    std::string user = url.substr(scheme, at - scheme);
    return user.substr(0, user.find(':'));
  }

private:
  std::string name_;
};

}  // namespace korva::host::testing
