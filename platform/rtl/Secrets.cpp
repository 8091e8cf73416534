// Finding and removing the passwords of database URLs (see Secrets.h).
#include "rtl/Secrets.h"

#include <algorithm>
#include <cstdlib>

namespace korva {

namespace {

constexpr std::size_t npos = std::string_view::npos;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct UserInfo {
  std::size_t colon = npos;    // the ':' before the password
  std::size_t libpqAt = npos;  // the '@' a reader stopping at the first '@' or '/' finds
  std::size_t wholeAt = npos;  // the '@' that ends the password as written
};

// Where the user-info of the URL starting at `start` ends, read two ways:
// as a client library reads it (up to the first '@', unless a '/' comes
// first) and as the writer meant it (up to the last '@' of the URL, when
// what precedes it is user:password with a plain user name).
UserInfo ReadUserInfo(std::string_view t, std::size_t start) {
  UserInfo u;
  std::size_t p = start;
  while (p < t.size() && t[p] != '@' && t[p] != '/') ++p;
  if (p < t.size() && t[p] == '@') u.libpqAt = p;
  const std::size_t colon = t.find(':', start);
  const std::size_t lastAt = t.rfind('@');
  if (colon == npos) return u;
  if (u.libpqAt != npos && colon < u.libpqAt) u.colon = colon;
  const std::string_view user = t.substr(start, colon - start);
  if (lastAt != npos && lastAt > colon && user.find_first_of("/@") == npos) {
    u.colon = colon;
    u.wholeAt = lastAt;
  }
  if (u.colon != npos && u.wholeAt == npos) u.wholeAt = u.libpqAt;
  return u;
}

bool IsPasswordKey(std::string_view key) {
  const std::string k = PercentDecoded(key);
  return k == "password" || k == "sslpassword";
}

}  // namespace

std::vector<SecretSpan> UrlPasswordSpans(std::string_view t) {
  std::vector<SecretSpan> spans;
  const std::size_t scheme = t.find("://");
  if (scheme == npos) return spans;
  const std::size_t start = scheme + 3;
  const UserInfo u = ReadUserInfo(t, start);
  std::size_t rest = start;
  if (u.colon != npos) {
    if (u.wholeAt > u.colon + 1) spans.push_back({u.colon + 1, u.wholeAt, u.colon, u.wholeAt});
    rest = u.wholeAt;
  } else if (u.libpqAt != npos) {
    rest = u.libpqAt;
  }
  // The parameters: after the first '?' past the user-info, split at '&'.
  const std::size_t query = t.find('?', rest);
  if (query == npos) return spans;
  for (std::size_t p = query; p < t.size();) {
    const std::size_t keyBegin = p + 1;
    std::size_t next = t.find('&', keyBegin);
    if (next == npos) next = t.size();
    const std::size_t eq = t.find('=', keyBegin);
    if (eq != npos && eq < next && IsPasswordKey(t.substr(keyBegin, eq - keyBegin))) {
      SecretSpan s{eq + 1, next, p, next};
      if (t[p] == '?') {
        // "?password=x&a=b" keeps "?a=b"; a lone "?password=x" goes whole.
        s.cutBegin = next < t.size() ? keyBegin : p;
        s.cutEnd = next < t.size() ? next + 1 : next;
      }
      spans.push_back(s);
    }
    p = next;
  }
  return spans;
}

std::string RedactUrl(std::string_view text) {
  std::string out(text);
  const auto spans = UrlPasswordSpans(text);
  for (auto it = spans.rbegin(); it != spans.rend(); ++it) out.erase(it->cutBegin, it->cutEnd - it->cutBegin);
  // A '?' left with nothing after it.
  if (!spans.empty() && !out.empty() && out.back() == '?' && text.back() != '?') out.pop_back();
  return out;
}

std::vector<std::string> UrlPasswords(std::string_view text) {
  std::vector<std::string> out;
  for (const auto& s : UrlPasswordSpans(text)) {
    const std::string raw(text.substr(s.begin, s.end - s.begin));
    out.push_back(raw);
    if (std::string decoded = PercentDecoded(raw); decoded != raw) out.push_back(std::move(decoded));
  }
  return out;
}

std::string WithoutSecrets(std::string message, const std::vector<std::string>& secrets) {
  std::vector<std::string> longestFirst(secrets);
  std::sort(longestFirst.begin(), longestFirst.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const auto& s : longestFirst) {
    if (s.empty()) continue;
    for (std::size_t p = message.find(s); p != std::string::npos; p = message.find(s, p + 3))
      message.replace(p, s.size(), "***");
  }
  return message;
}

std::string UrlPasswordFault(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == npos) return {};
  const UserInfo u = ReadUserInfo(url, scheme + 3);
  if (u.colon == npos) return {};
  if (u.libpqAt != u.wholeAt)
    return "the URL's password has a character that must be percent-encoded: write '@' as %40 and '/' as %2F "
           "(also in a parameter after the host)";
  const std::string_view password = url.substr(u.colon + 1, u.wholeAt - u.colon - 1);
  for (std::size_t i = 0; i < password.size(); ++i)
    if (password[i] == '%' &&
        (i + 2 >= password.size() || HexDigit(password[i + 1]) < 0 || HexDigit(password[i + 2]) < 0))
      return "the URL's password has a '%' that is not followed by two hexadecimal digits: write '%' as %25";
  return {};
}

const std::vector<std::string>& SecretEnvironmentVariables() {
  static const std::vector<std::string> names{"KORVA_PASSWORD", "KORVA_ROLE_PASSWORD", "PGPASSWORD"};
  return names;
}

std::vector<EnvironmentChange> ChildEnvironmentChanges() {
  std::vector<EnvironmentChange> changes;
  for (const auto& name : SecretEnvironmentVariables())
    if (std::getenv(name.c_str())) changes.push_back({name, true, {}});
  if (const char* server = std::getenv("KORVA_SERVER_NAME"); server && !UrlPasswordSpans(server).empty())
    changes.push_back({"KORVA_SERVER_NAME", false, RedactUrl(server)});
  return changes;
}

}  // namespace korva
