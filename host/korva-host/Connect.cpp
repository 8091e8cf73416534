// Opening a named database with the settings' password; reading a password
// from the terminal.
#include "Connect.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "data/Deployment.h"
#include "rtl/Exceptions.h"
#include "rtl/Secrets.h"
#include "rtl/SysUtils.h"

namespace korva::host {

namespace {

// The login a URL names (scheme://login[:password]@host...), as written.
std::string UrlLogin(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const auto start = scheme + 3;
  const auto end = url.find_first_of("@/", start);
  if (end == std::string::npos || url[end] != '@') return {};
  return url.substr(start, url.find_first_of(":@", start) - start);
}

}  // namespace

dbe::ConnectOptions ConnectOptionsFor(const std::string& db) {
  dbe::ConnectOptions co;
  co.create = false;
  if (!dbe::IsServerUrl(db) || !UrlPasswordSpans(db).empty()) return co;
  const ven122::DeploymentSettings& s = ven122::Deployment();
  if (s.password.empty()) return co;
  const std::string login = UrlLogin(db);
  if (db == s.serverName || (!login.empty() && SameText(login, s.userName))) co.password = s.password;
  return co;
}

std::string ReadPassword(const std::string& prompt, bool confirm) {
  if (!::isatty(STDIN_FILENO)) {
    std::string line;
    if (!std::getline(std::cin, line)) throw Exception("no password on standard input");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  auto once = [](const std::string& text) {
    std::fprintf(stderr, "%s", text.c_str());
    std::fflush(stderr);
    termios saved{};
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
      termios off = saved;
      off.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      off.c_lflag |= ECHONL;
      ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &off);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (quiet) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    if (!got) throw Exception("no password typed");
    return line;
  };
  const std::string first = once(prompt);
  if (confirm && once("Again, to be sure: ") != first) throw Exception("the two passwords differ");
  return first;
}

}  // namespace korva::host
